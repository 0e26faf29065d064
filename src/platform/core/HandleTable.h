#pragma once
// A table of objects addressed by opaque handle values.
//
// A handle value packs a table tag, a slot index and the slot's generation, so
// a handle of another table, a freed handle or a made-up number finds nothing
// instead of another object. Values are never 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace win {

template <class T>
class HandleTable {
 public:
  // tag: 1..15, distinct per table, so that handles of different kinds never collide.
  explicit HandleTable(unsigned tag) : tag_(tag & 0xF) {}

  std::uintptr_t Add(std::unique_ptr<T> object) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.generation = (slot.generation + 1) & kGenerationMask;
    if (slot.generation == 0) slot.generation = 1;
    slot.object = std::move(object);
    return Encode(index, slot.generation);
  }

  T* Get(std::uintptr_t handle) const {
    std::uint32_t index;
    if (!Decode(handle, index)) return nullptr;
    return slots_[index].object.get();
  }

  // Takes the object out of the table; the handle goes stale at once.
  std::unique_ptr<T> Remove(std::uintptr_t handle) {
    std::uint32_t index;
    if (!Decode(handle, index)) return nullptr;
    free_.push_back(index);
    return std::move(slots_[index].object);
  }

  // Visits every live object in slot order. The visitor must not add or remove.
  void ForEach(const std::function<void(std::uintptr_t, T&)>& visit) const {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].object) visit(Encode(i, slots_[i].generation), *slots_[i].object);
  }

  std::size_t Count() const { return slots_.size() - free_.size(); }

 private:
  static constexpr std::uint32_t kIndexBits = 16;
  static constexpr std::uint32_t kGenerationMask = 0x7FF;  // 11 bits

  struct Slot {
    std::unique_ptr<T> object;
    std::uint32_t generation = 0;
  };

  std::uintptr_t Encode(std::uint32_t index, std::uint32_t generation) const {
    // Bit 31 stays clear so values survive a round trip through a signed LONG.
    return (static_cast<std::uintptr_t>(tag_) << 27) | (static_cast<std::uintptr_t>(generation) << kIndexBits) |
           (index + 1);
  }

  bool Decode(std::uintptr_t handle, std::uint32_t& index) const {
    if (handle == 0 || (handle >> 31) != 0 || ((handle >> 27) & 0xF) != tag_) return false;
    std::uint32_t low = static_cast<std::uint32_t>(handle & ((1u << kIndexBits) - 1));
    std::uint32_t generation = static_cast<std::uint32_t>((handle >> kIndexBits) & kGenerationMask);
    if (low == 0 || low > slots_.size()) return false;
    index = low - 1;
    const Slot& slot = slots_[index];
    return slot.object && slot.generation == generation;
  }

  unsigned tag_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

// Table tags, one per handle kind.
enum HandleTag : unsigned {
  kTagWindow = 1,
  kTagGdiObject = 2,
  kTagDC = 3,
  kTagIcon = 4,
  kTagHook = 5,
  kTagMenu = 6,
  kTagKernel = 7,
  kTagClipboard = 8,
};

}  // namespace win
