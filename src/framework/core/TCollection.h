#pragma once
// TCollection and TCollectionItem: an owned, ordered list of items of one
// class, stored in a layout as "Prop = < item ... end >".
//
// An item belongs to at most one collection; creating an item with a
// collection adds it there, deleting it removes it. The collection frees its
// items. Changes reach Update (nullptr: the whole collection changed) unless
// the collection is between BeginUpdate and EndUpdate; EndUpdate reports one
// change for all of them.
#include <vector>

#include "framework/core/TPersistent.h"

class TCollection;

class TCollectionItem : public TPersistent {
  UG_CLASS(TCollectionItem, TPersistent)

  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  // Moves the item to another collection (nullptr: none).
  void SetCollection(TCollection* collection);
  int ID() const { return FID; }
  int Index() const;
  void SetIndex(int index);
  virtual std::string DisplayName();

  TPersistent* GetOwner() override;
  std::string GetNamePath() override;

 protected:
  // Reports a change of this item (allItems: of everything in the collection).
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollection : public TPersistent {
  UG_CLASS(TCollection, TPersistent)

  // `itemClass` is the class of the items Add creates; `owner` the object the
  // collection is a property of.
  explicit TCollection(TClass itemClass, TPersistent* owner = nullptr);
  ~TCollection() override;

  TClass ItemClass() const { return FItemClass; }
  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError "List index out of bounds (%d)" outside 0..Count-1.
  TCollectionItem* Items(int index) const;
  template <class T> T* ItemAs(int index) const { return static_cast<T*>(Items(index)); }

  // A new item of ItemClass at the end.
  TCollectionItem* Add();
  template <class T> T* AddItem() { return static_cast<T*>(Add()); }
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  TCollectionItem* FindItemID(int id) const;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // Replaces the items with copies of a source collection's (each new item
  // is Assign-ed its source item).
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() override { return FOwner; }
  std::string GetNamePath() override;
  // The property name of this collection in its owner, for name paths.
  void SetPropName(std::string name) { FPropName = std::move(name); }

 protected:
  // A change: `item` changed, or everything when nullptr.
  virtual void Update(TCollectionItem* item);
  virtual void Notify(TCollectionItem* item, TCollectionNotification action);
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);

  TClass FItemClass;
  TPersistent* FOwner;
  std::vector<TCollectionItem*> FItems;
  int FNextID = 0;
  int FUpdateCount = 0;
  std::string FPropName;
};
