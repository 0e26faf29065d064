/*
 * Stores a set of enumeration values as one 64-bit mask, in which bit N stands for the enumerator
 * whose underlying value is N. Every operation is a bitwise operation on that mask, and each
 * returns either a new set or the changed set by reference.
 */
#pragma once
// TSet<E>: a set over an enumeration whose values run from 0 to at most 63,
// the framework's "set of" type (font styles, component states, anchors).
#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <class E> class TSet {
  static_assert(std::is_enum_v<E>, "TSet holds values of an enumeration");

 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) FBits |= Bit(e);
  }
  // Takes the raw mask unchanged, so bits with no matching enumerator are kept and still count in
  // Empty, == and <=.
  static constexpr TSet FromBits(std::uint64_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }

  constexpr std::uint64_t Bits() const { return FBits; }
  constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E e) {
    FBits |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    FBits &= ~Bit(e);
    return *this;
  }

  constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
  // Set difference: masks 0b011 - 0b110 give 0b011 & ~0b110 = 0b001.
  constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
  constexpr TSet operator+(E e) const { return FromBits(FBits | Bit(e)); }
  constexpr TSet operator-(E e) const { return FromBits(FBits & ~Bit(e)); }
  // Compound forms reuse the binary operators and assign the result back, returning *this so that
  // calls can chain.
  constexpr TSet& operator+=(TSet o) { return *this = *this + o; }
  constexpr TSet& operator-=(TSet o) { return *this = *this - o; }
  constexpr TSet& operator*=(TSet o) { return *this = *this * o; }
  constexpr TSet& operator+=(E e) { return Include(e); }
  constexpr TSet& operator-=(E e) { return Exclude(e); }
  constexpr bool operator==(const TSet&) const = default;
  // a <= b: every member of a is in b.
  constexpr bool operator<=(TSet o) const { return (FBits & ~o.FBits) == 0; }

 private:
  // A shift by 64 or more is undefined, so every member that takes an E needs that enumerator's
  // value to be below 64.
  static constexpr std::uint64_t Bit(E e) { return std::uint64_t{1} << static_cast<unsigned>(e); }
  std::uint64_t FBits = 0;
};
