#pragma once
// TStringList: the framework's list of lines with objects, optionally kept
// sorted (with a policy for duplicates), telling OnChanging/OnChange about
// every change outside BeginUpdate/EndUpdate.
#include <vector>

#include "framework/core/TStrings.h"

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
  UG_CLASS(TStringList, TStrings)

  TStringList() = default;
  ~TStringList() override;

  std::string Get(int index) const override;
  int GetCount() const override { return static_cast<int>(FItems.size()); }
  TObject* GetObject(int index) const override;
  void Put(int index, const std::string& s) override;
  void PutObject(int index, TObject* object) override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const std::string& s) override;
  void Exchange(int index1, int index2) override;
  int IndexOf(const std::string& s) const override;

  // In a sorted list: whether `s` is there, and the index where it is or
  // would go.
  bool Find(const std::string& s, int& index) const;
  void Sort();
  // Sorts with `compare(list, i, j)` (< 0: line i goes first).
  void CustomSort(int (*compare)(TStringList& list, int index1, int index2));

  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive);
  // Deleting a line (or clearing, or destroying the list) frees its object.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool owns) { FOwnsObjects = owns; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  void SetUpdateState(bool updating) override;
  int CompareStrings(const std::string& a, const std::string& b) const override;
  virtual void Changed();
  virtual void Changing();

 private:
  struct TItem {
    std::string Text;
    TObject* Object = nullptr;
  };
  void InsertItem(int index, const std::string& s, TObject* object);
  void CheckIndex(int index) const;

  std::vector<TItem> FItems;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
};
