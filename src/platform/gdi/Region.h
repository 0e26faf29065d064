#pragma once
// A set of pixels made of rectangles: the value behind HRGN, clip regions,
// update regions and window regions.
//
// Kept canonical: y-x banded, non-overlapping rectangles sorted by top then left,
// with touching rectangles of a band merged and equal neighbouring bands merged,
// so two regions covering the same pixels compare equal.
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r);

  static Region FromRects(const std::vector<RECT>& rects);  // any rectangles, overlaps allowed

  bool IsEmpty() const { return rects_.empty(); }
  const std::vector<RECT>& Rects() const { return rects_; }
  RECT Bounds() const;                      // {0,0,0,0} when empty
  int Complexity() const;                   // NULLREGION, SIMPLEREGION or COMPLEXREGION
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& r) const;

  Region Union(const Region& other) const;
  Region Intersect(const Region& other) const;
  Region Subtract(const Region& other) const;
  Region Xor(const Region& other) const;
  void Offset(int dx, int dy);

  bool operator==(const Region& other) const;

 private:
  std::vector<RECT> rects_;
};

// Rectangle helpers shared by every part of the platform.
bool IsRectEmptyValue(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);  // empty {0,0,0,0} when disjoint
RECT UnionRects(const RECT& a, const RECT& b);
RECT OffsetRectValue(RECT r, int dx, int dy);

}  // namespace win
