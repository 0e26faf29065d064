/*
 * Keeps an ordered list of item pointers, and each item keeps a back-pointer to the collection it
 * sits in. An item joins or leaves only through SetCollection, which calls the collection's
 * private InsertItem and RemoveItem; the item's constructor and destructor go through it too, so
 * an item in a collection is always listed there. Every insertion, removal and move reports a
 * change through Changed or TCollectionItem::Changed, and these reach Update only while
 * FUpdateCount is zero. The collection's destructor, Delete and Clear free items with delete, and
 * each destructor takes its item out of FItems.
 */
#include "framework/core/TCollection.h"

#include <algorithm>

#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"

// ---- TCollectionItem -----------------------------------------------------

UG_IMPLEMENT_CLASS(TCollectionItem)
void TCollectionItem::Publish(TClassBuilder<TCollectionItem>&) {}

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* collection) {
  // Returning early keeps an item from being listed twice. FCollection itself is set and cleared
  // by InsertItem and RemoveItem, not here.
  if (collection == FCollection) return;
  if (FCollection != nullptr) FCollection->RemoveItem(this);
  if (collection != nullptr) collection->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (FCollection == nullptr) return -1;
  auto& items = FCollection->FItems;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// Moving within the list is a no-op for an item outside any collection. The range is 0..Count-1
// because the item is still counted. For example, with [A,B,C], A.SetIndex(2) erases A to give
// [B,C] and inserts it at 2, giving [B,C,A].
void TCollectionItem::SetIndex(int index) {
  int current = Index();
  if (current < 0 || index == current) return;
  auto& items = FCollection->FItems;
  if (index < 0 || index >= static_cast<int>(items.size())) throw EListError(SListIndexError, {index});
  items.erase(items.begin() + current);
  items.insert(items.begin() + index, this);
  Changed(true);
}

std::string TCollectionItem::DisplayName() { return ClassName(); }

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

// For example, owner path "Form1", property name "Items" and index 2 give "Form1.Items[2]".
std::string TCollectionItem::GetNamePath() {
  if (FCollection == nullptr) return ClassName();
  return FCollection->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

void TCollectionItem::Changed(bool allItems) {
  // A change made while the collection is updating is dropped, not queued; EndUpdate reports the
  // whole collection instead.
  if (FCollection != nullptr && FCollection->FUpdateCount == 0) FCollection->Update(allItems ? nullptr : this);
}

// ---- TCollection ---------------------------------------------------------

UG_IMPLEMENT_CLASS(TCollection)
void TCollection::Publish(TClassBuilder<TCollection>&) {}

TCollection::TCollection(TClass itemClass, TPersistent* owner) : FItemClass(itemClass), FOwner(owner) {}

// Each delete runs the item's destructor, which removes it from FItems, so the loop ends. Virtual
// calls made from here reach TCollection's own Update and Notify.
TCollection::~TCollection() {
  FUpdateCount = 1;  // no change reports while the collection goes
  while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(SListIndexError, {index});
  return FItems[static_cast<std::size_t>(index)];
}

TCollectionItem* TCollection::Add() {
  // This throws when the collection was built without an item class.
  if (FItemClass == nullptr) throw EConvertError("Collection " + ClassName() + " has no item class");
  return FItemClass->CreateItem(this);
}

// Count+1 places are valid before the item is added. With 3 items, Insert(3) adds a fourth item
// whose SetIndex(3) leaves it at the end, and Insert(0) moves it to the front.
TCollectionItem* TCollection::Insert(int index) {
  if (index < 0 || index > Count()) throw EListError(SListIndexError, {index});
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) {
  TCollectionItem* item = Items(index);
  // Notify receives cnDeleting first, then cnExtracting when the item's destructor calls
  // RemoveItem.
  Notify(item, cnDeleting);
  delete item;
}

void TCollection::Clear() {
  // An empty collection returns without any change report.
  if (FItems.empty()) return;
  // Each removal's report is suppressed, so the single EndUpdate reports one whole-collection
  // change. The catch restores the count if a destructor throws.
  BeginUpdate();
  try {
    while (!FItems.empty()) delete FItems.back();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// IDs come from FNextID and are never reused. An item moved in from another collection gets a new
// ID.
TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == id) return item;
  return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  // An unbalanced call stays at zero and still reports a change.
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TCollection*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Without this check, Clear would free the source items while they are being copied.
  if (other == this) return;
  BeginUpdate();
  try {
    // Clear's own BeginUpdate and EndUpdate nest inside this one, so only the final EndUpdate
    // reports. The copies take this collection's item class.
    Clear();
    for (TCollectionItem* item : other->FItems) Add()->Assign(item);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TCollection::GetNamePath() {
  TPersistent* owner = GetOwner();
  if (owner == nullptr || FPropName.empty()) return ClassName();
  std::string path = owner->GetNamePath();
  return path.empty() ? FPropName : path + "." + FPropName;
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

// Notify and Changed run only after the item is listed and carries its collection and ID.
void TCollection::InsertItem(TCollectionItem* item) {
  FItems.push_back(item);
  item->FCollection = this;
  item->FID = FNextID++;
  Notify(item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // Notify runs while the item is still listed.
  Notify(item, cnExtracting);
  std::erase(FItems, item);
  item->FCollection = nullptr;
  Changed();
}
