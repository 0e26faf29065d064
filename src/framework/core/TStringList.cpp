/*
 * Keeps lines and their object pointers as text/object pairs in one vector and implements the
 * TStrings operations directly on it. Each change calls Changing before and Changed after, and
 * these fire OnChanging and OnChange only while no update is open. In a sorted list, Find's binary
 * search under CompareStrings picks where Add inserts and lets IndexOf skip the linear scan. Put
 * and Insert are refused in a sorted list because they place text by index. With OwnsObjects set,
 * Delete, Clear and the destructor delete the objects.
 */
#include "framework/core/TStringList.h"

#include <algorithm>

#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"

UG_IMPLEMENT_CLASS(TStringList)
void TStringList::Publish(TClassBuilder<TStringList>&) {}

TStringList::~TStringList() {
  OnChange = nullptr;
  OnChanging = nullptr;
  // Objects are deleted here directly rather than through Clear, so no change notification is
  // sent.
  if (FOwnsObjects)
    for (TItem& item : FItems) delete std::exchange(item.Object, nullptr);
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= GetCount()) Error(SListIndexError, index);
}

std::string TStringList::Get(int index) const {
  CheckIndex(index);
  return FItems[static_cast<std::size_t>(index)].Text;
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return FItems[static_cast<std::size_t>(index)].Object;
}

void TStringList::Put(int index, const std::string& s) {
  // PutObject stays allowed in a sorted list because it cannot break the order.
  if (FSorted) throw EStringListError(SSortedListError);
  CheckIndex(index);
  Changing();
  FItems[static_cast<std::size_t>(index)].Text = s;
  Changed();
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  Changing();
  FItems[static_cast<std::size_t>(index)].Object = object;
  Changed();
}

void TStringList::Insert(int index, const std::string& s) {
  if (FSorted) throw EStringListError(SSortedListError);
  // An index equal to the count is accepted and appends the line.
  if (index < 0 || index > GetCount()) Error(SListIndexError, index);
  InsertItem(index, s, nullptr);
}

void TStringList::InsertItem(int index, const std::string& s, TObject* object) {
  Changing();
  FItems.insert(FItems.begin() + index, TItem{s, object});
  Changed();
}

int TStringList::Add(const std::string& s) {
  int index;
  if (!FSorted) {
    index = GetCount();
  } else if (Find(s, index)) {
    switch (FDuplicates) {
      case dupIgnore: return index;
      case dupError: throw EStringListError(SDuplicateString);
      case dupAccept: break;
    }
  }
  InsertItem(index, s, nullptr);
  return index;
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  // The pointer is taken before the erase and deleted after it, so the list no longer holds the
  // object when it is freed.
  TObject* object = FItems[static_cast<std::size_t>(index)].Object;
  FItems.erase(FItems.begin() + index);
  if (FOwnsObjects) delete object;
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list sends no notification.
  if (FItems.empty()) return;
  Changing();
  std::vector<TItem> items;
  // Items are swapped out first, so the list is already empty while the objects are deleted.
  items.swap(FItems);
  if (FOwnsObjects)
    for (TItem& item : items) delete item.Object;
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(FItems[static_cast<std::size_t>(index1)], FItems[static_cast<std::size_t>(index2)]);
  Changed();
}

bool TStringList::Find(const std::string& s, int& index) const {
  int lo = 0, hi = GetCount() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareStrings(FItems[static_cast<std::size_t>(mid)].Text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // Without dupAccept, setting lo = mid makes lo exceed hi and stops at this match. With
        // dupAccept the search keeps narrowing left, so lo ends at the first equal line: in
        // [a,b,b,c], searching for b gives 1.
        if (FDuplicates != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

int TStringList::IndexOf(const std::string& s) const {
  if (!FSorted) return TStrings::IndexOf(s);
  int index;
  return Find(s, index) ? index : -1;
}

void TStringList::Sort() {
  // The lambda captures nothing, so it converts to the function pointer that CustomSort takes; it
  // compares through CompareStrings, so the current case rule applies.
  CustomSort([](TStringList& list, int a, int b) {
    return list.CompareStrings(list.FItems[static_cast<std::size_t>(a)].Text,
                               list.FItems[static_cast<std::size_t>(b)].Text);
  });
}

void TStringList::CustomSort(int (*compare)(TStringList& list, int index1, int index2)) {
  if (GetCount() < 2) return;
  Changing();
  // Sort a permutation, since the compare function addresses lines by index.
  std::vector<int> order(FItems.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // stable_sort keeps equal lines in their existing relative order. The indices given to compare
  // refer to the untouched FItems, which is replaced only once the permutation is complete.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<TItem> sorted;
  sorted.reserve(FItems.size());
  // An order of {2,0,1} builds the new list from old items 2, 0 and 1.
  for (int i : order) sorted.push_back(std::move(FItems[static_cast<std::size_t>(i)]));
  FItems = std::move(sorted);
  Changed();
}

void TStringList::SetSorted(bool sorted) {
  if (FSorted == sorted) return;
  // Sort runs before the flag is set, so turning sorting on reorders existing lines, while turning
  // it off keeps the current order.
  if (sorted) Sort();
  FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (FCaseSensitive == caseSensitive) return;
  FCaseSensitive = caseSensitive;
  // The order depends on the comparison, so a sorted list is sorted again under the new case rule.
  if (FSorted) Sort();
}

// BeginUpdate calls this before raising its count, and EndUpdate calls it after lowering the count
// to 0. The outermost pair therefore sends one OnChanging and one OnChange around the whole batch.
void TStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
  return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

void TStringList::Changed() {
  if (UpdateCount() == 0) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0) OnChanging(this);
}
