#include "skin/TvlNameIndex.h"

// Each byte is cast to unsigned char before the XOR, so names with bytes of 128 or more hash the
// same whatever the signedness of char.
std::uint64_t TvlNameIndex::Hash(std::string_view name) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::size_t TvlNameIndex::SlotOf(std::string_view name, std::uint64_t hash) const {
  // Sizes are always powers of two (256, then doubling), so the mask replaces a modulo. For
  // example, hash 0x1234 with 256 slots starts probing at slot 0x34.
  const std::size_t mask = FSlots.size() - 1;
  // The loop always ends on an empty or matching slot, because Add keeps at least half of the
  // slots empty.
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const int entry = FSlots[slot];
    if (entry == 0 || FNames[static_cast<std::size_t>(entry - 1)] == name) return slot;
  }
}

int TvlNameIndex::Find(std::string_view name) const {
  // There are no slots before the first Add, so an empty index finds nothing.
  if (FSlots.empty()) return -1;
  return FSlots[SlotOf(name, Hash(name))] - 1;
}

int TvlNameIndex::Add(std::string_view name) {
  // At most half the slots are used, so that a search ends soon on an empty one.
  if (2 * (FNames.size() + 1) > FSlots.size()) Grow();
  const std::size_t slot = SlotOf(name, Hash(name));
  if (FSlots[slot] != 0) return FSlots[slot] - 1;
  FNames.emplace_back(name);
  FSlots[slot] = static_cast<int>(FNames.size());
  return FSlots[slot] - 1;
}

void TvlNameIndex::Grow() {
  // Rehashes every name into the larger table. Numbers do not change, since they come from the
  // order of FNames.
  FSlots.assign(FSlots.empty() ? 256 : 2 * FSlots.size(), 0);
  for (std::size_t i = 0; i < FNames.size(); ++i) FSlots[SlotOf(FNames[i], Hash(FNames[i]))] = static_cast<int>(i + 1);
}
