#pragma once
// TvlNameIndex: numbers for names, found again by name. An open-addressed
// table over a power-of-two number of slots, for the few hundred section and
// key names of an options file, which are looked up thousands of times per
// load. Names are compared as given: the caller folds their case.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TvlNameIndex {
 public:
  // The number of `name`, -1 when it has none.
  int Find(std::string_view name) const;
  // The number of `name`, which is given the next free number (Count())
  // when it has none yet.
  int Add(std::string_view name);
  int Count() const { return static_cast<int>(FNames.size()); }

 private:
  static std::uint64_t Hash(std::string_view name);
  // The slot holding `name`, or the empty slot where it belongs.
  std::size_t SlotOf(std::string_view name, std::uint64_t hash) const;
  void Grow();

  std::vector<std::string> FNames;  // by number
  std::vector<int> FSlots;          // number + 1; 0 for an empty slot
};
