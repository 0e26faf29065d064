/*
 * Tests the region engine in two ways: through the HRGN calls (CombineRgn, GetRgnBox, PtInRegion,
 * OffsetRgn and the RECT helpers) and through the Region class that stands behind those handles.
 * RectsOf reaches from a handle to its Region in order to check the exact rectangle list. That
 * list must be canonical: rectangles sorted into horizontal bands, with touching spans merged. A
 * seeded random test compares every set operation pixel by pixel against plain boolean logic.
 * Other tests pin down how coordinates saturate at the ends of the 32-bit range.
 */
#include "platform/gdi/Region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "GdiTestCanvas.h"

namespace win {
namespace {

// Looks the handle up as a region object and returns its rectangle list; an unknown handle, or one
// that is not a region, yields an empty list.
std::vector<RECT> RectsOf(HRGN rgn) {
  GdiObject* o = LookupGdiObject(MakeHandle<HGDIOBJ>(HandleValue(rgn)), OBJ_REGION);
  return o ? o->region.Rects() : std::vector<RECT>{};
}

// One CombineRgn case: the operands, the mode, the complexity code it must return, and the exact
// canonical rectangles it must produce.
struct CombineCase {
  const char* name;
  RECT a, b;
  int mode;
  int complexity;
  std::vector<RECT> rects;
};

TEST(Region, CombineRgnModesGiveCanonicalRects) {
  // a and b overlap in the square 5..10. For OR, for example, the band y 0..5 holds only a's span
  // 0..10, the band 5..10 merges 0..10 with 5..15 into 0..15, and the band 10..15 holds only b's
  // span 5..15.
  const RECT a{0, 0, 10, 10}, b{5, 5, 15, 15};
  const std::vector<CombineCase> cases = {
      {"and", a, b, RGN_AND, SIMPLEREGION, {{5, 5, 10, 10}}},
      {"or", a, b, RGN_OR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
      {"xor", a, b, RGN_XOR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
      {"diff", a, b, RGN_DIFF, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}}},
      {"copy", a, b, RGN_COPY, SIMPLEREGION, {a}},
      {"and disjoint", a, {20, 0, 30, 10}, RGN_AND, NULLREGION, {}},
      {"diff covering", a, {-1, -1, 11, 11}, RGN_DIFF, NULLREGION, {}},
      {"or side by side merges", a, {10, 0, 20, 10}, RGN_OR, SIMPLEREGION, {{0, 0, 20, 10}}},
      {"or stacked merges", a, {0, 10, 10, 20}, RGN_OR, SIMPLEREGION, {{0, 0, 10, 20}}},
      {"xor equal is empty", a, a, RGN_XOR, NULLREGION, {}},
      {"diff hole", a, {3, 3, 6, 6}, RGN_DIFF, COMPLEXREGION,
       {{0, 0, 10, 3}, {0, 3, 3, 6}, {6, 3, 10, 6}, {0, 6, 10, 10}}},
  };
  for (const CombineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // dst starts empty, so its content comes only from the combine.
    HRGN ra = CreateRectRgnIndirect(&c.a), rb = CreateRectRgnIndirect(&c.b), dst = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(dst, ra, rb, c.mode), c.complexity);
    EXPECT_EQ(RectsOf(dst), c.rects);
    // The destination may be one of the operands.
    EXPECT_EQ(CombineRgn(ra, ra, rb, c.mode), c.complexity);
    // The in-place result must hold the same pixels as the one written into the separate
    // destination.
    EXPECT_TRUE(EqualRgn(ra, dst));
    DeleteObject(ra);
    DeleteObject(rb);
    DeleteObject(dst);
  }
}

// Random rectangle sets on a small grid, every operation checked pixel by
// pixel against a plain bitmap model, and every result checked canonical.
TEST(Region, OperationsMatchAPixelModelAndStayCanonical) {
  // A fixed seed makes every run draw the same 200 pairs, so any failure can be reproduced from
  // its round number.
  constexpr int kGrid = 24;
  std::uint32_t seed = 12345;
  auto next = [&](int n) {
    // A linear congruential step; the result is taken from the upper bits of the seed, reduced
    // modulo n.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  auto randomRegion = [&]() {
    std::vector<RECT> rects;
    int count = 1 + next(5);
    for (int i = 0; i < count; ++i) {
      int l = next(kGrid), t = next(kGrid);
      // Width is 1 + next(kGrid - l), which is between 1 and kGrid - l, so every rectangle is
      // non-empty and never reaches past kGrid; the same holds for the height.
      rects.push_back(RECT{l, t, l + 1 + next(kGrid - l), t + 1 + next(kGrid - t)});
    }
    return Region::FromRects(rects);
  };
  // Canonical means: no empty rectangle; rectangles sharing a top also share a bottom and leave a
  // gap between them; and a new band starts no higher than the previous band's bottom.
  auto checkCanonical = [](const Region& r) {
    const auto& v = r.Rects();
    for (std::size_t i = 0; i < v.size(); ++i) {
      ASSERT_FALSE(IsRectEmptyValue(v[i]));
      if (i == 0) continue;
      const RECT& p = v[i - 1];
      if (p.top == v[i].top) {
        ASSERT_EQ(p.bottom, v[i].bottom);
        ASSERT_LT(p.right, v[i].left);  // touching spans are merged
      } else {
        ASSERT_LE(p.bottom, v[i].top);  // bands never overlap
      }
    }
  };
  for (int round = 0; round < 200; ++round) {
    Region a = randomRegion(), b = randomRegion();
    const Region results[] = {a.Union(b), a.Intersect(b), a.Subtract(b), a.Xor(b)};
    for (int op = 0; op < 4; ++op) {
      checkCanonical(results[op]);
      // The scan runs from -1 to kGrid inclusive, one pixel beyond the grid on each side, so any
      // result that leaks past the inputs is caught.
      for (int y = -1; y <= kGrid; ++y)
        for (int x = -1; x <= kGrid; ++x) {
          bool ia = a.Contains(x, y), ib = b.Contains(x, y);
          // op indexes results: 0 is union, 1 intersection, 2 subtraction, 3 xor.
          bool expected = op == 0 ? (ia || ib) : op == 1 ? (ia && ib) : op == 2 ? (ia && !ib) : (ia != ib);
          ASSERT_EQ(results[op].Contains(x, y), expected) << "round " << round << " op " << op << " at " << x << ","
                                                          << y;
        }
    }
    // The same pixels built another way compare equal.
    EXPECT_EQ(a.Xor(b).Xor(b), a);
    EXPECT_EQ(a.Subtract(b).Union(a.Intersect(b)), a);
  }
}

TEST(Region, SamePixelsCompareEqualWhateverTheirConstruction) {
  // An L shape cut into rows or into columns.
  Region byRows = Region::FromRects({{0, 0, 4, 2}, {0, 2, 2, 6}});
  Region byColumns = Region::FromRects({{0, 0, 2, 6}, {2, 0, 4, 2}});
  EXPECT_EQ(byRows, byColumns);
  Region quarters = Region::FromRects({{0, 0, 5, 5}, {5, 0, 10, 5}, {0, 5, 5, 10}, {5, 5, 10, 10}});
  EXPECT_EQ(quarters, Region(RECT{0, 0, 10, 10}));
  // The four quarters merge into one rectangle, so the region counts as simple.
  EXPECT_EQ(quarters.Complexity(), SIMPLEREGION);
}

// Coordinates saturate at the ends of the range: what is pushed past an end
// is gone, and what remains is still one canonical region that later
// operations read correctly.
TEST(Region, AnOffsetPastTheEndOfTheRangeKeepsWhatRemains) {
  constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
  Region up = Region::FromRects({{0, -20, 10, -10}, {0, -10, 20, 10}});
  // A shift of kMin+5 moves the first rectangle's y -20..-10 to below kMin, where both edges clamp
  // to kMin and it vanishes; the second, y -10..10, becomes kMin..kMin+15.
  up.Offset(0, kMin + 5);
  EXPECT_EQ(up, Region(RECT{0, kMin, 20, kMin + 15}));
  // Intersecting with the largest representable rectangle must leave the saturated region
  // unchanged.
  EXPECT_EQ(up.Intersect(Region(RECT{kMin, kMin, kMax, kMax})), up);

  // Two bands that differ only in what falls off become one.
  Region right = Region::FromRects({{0, 0, 30, 5}, {0, 5, 25, 10}});
  // The right edges 30 and 25 both pass kMax and clamp to it, leaving two bands with identical
  // spans, which must merge into one rectangle.
  right.Offset(kMax - 20, 0);
  EXPECT_EQ(right, Region(RECT{kMax - 20, 0, kMax, 10}));

  Region gone(RECT{0, 0, 10, 10});
  // The left edge moves to kMax and the right edge clamps there too, so nothing is left.
  gone.Offset(kMax, 0);
  EXPECT_TRUE(gone.IsEmpty());
  EXPECT_EQ(gone.Complexity(), NULLREGION);
}

TEST(Region, CreateAndQuery) {
  // The corners are given swapped; the region normalizes them to 0,0 to 10,10.
  HRGN swapped = CreateRectRgn(10, 10, 0, 0);
  RECT box;
  EXPECT_EQ(GetRgnBox(swapped, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  EXPECT_TRUE(PtInRegion(swapped, 0, 0));
  // Right and bottom edges are exclusive, so x 10 lies outside.
  EXPECT_FALSE(PtInRegion(swapped, 10, 5));
  RECT probe{9, 9, 20, 20}, away{10, 0, 20, 10};
  // RectInRegion needs only some overlap: probe shares the single pixel 9,9.
  EXPECT_TRUE(RectInRegion(swapped, &probe));
  // away starts at x 10 and only touches the region's right edge, so nothing overlaps.
  EXPECT_FALSE(RectInRegion(swapped, &away));
  EXPECT_EQ(OffsetRgn(swapped, 5, -5), SIMPLEREGION);
  GetRgnBox(swapped, &box);
  EXPECT_EQ(box, (RECT{5, -5, 15, 5}));
  // Setting an empty rectangle makes the region null, which GetRgnBox then reports.
  EXPECT_TRUE(SetRectRgn(swapped, 0, 0, 0, 0));
  EXPECT_EQ(GetRgnBox(swapped, &box), NULLREGION);
  DeleteObject(swapped);

  // A 20x16 rectangle with 8x8 corner ellipses: the corner pixel is cut off, while the middles of
  // the edges remain.
  HRGN round = CreateRoundRectRgn(0, 0, 20, 16, 8, 8);
  EXPECT_EQ(GetRgnBox(round, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 20, 16}));
  EXPECT_FALSE(PtInRegion(round, 0, 0));
  EXPECT_TRUE(PtInRegion(round, 10, 0));
  EXPECT_TRUE(PtInRegion(round, 0, 8));
  EXPECT_TRUE(PtInRegion(round, 2, 2));
  // The region must be symmetric about both centre lines; x maps to 19 - x and y to 15 - y.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      ASSERT_EQ(PtInRegion(round, x, y), PtInRegion(round, 19 - x, y)) << x << "," << y;
      ASSERT_EQ(PtInRegion(round, x, y), PtInRegion(round, x, 15 - y)) << x << "," << y;
    }
  DeleteObject(round);
}

TEST(Region, RectHelpers) {
  RECT r, a{0, 0, 10, 10}, b{5, 5, 15, 15}, far{20, 20, 30, 30};
  EXPECT_TRUE(IntersectRect(&r, &a, &b));
  EXPECT_EQ(r, (RECT{5, 5, 10, 10}));
  // When the rectangles do not meet, IntersectRect fails and leaves r all zero.
  EXPECT_FALSE(IntersectRect(&r, &a, &far));
  EXPECT_EQ(r, RECT{});
  EXPECT_TRUE(UnionRect(&r, &a, &far));
  EXPECT_EQ(r, (RECT{0, 0, 30, 30}));
  // SubtractRect only cuts when what is left is one rectangle.
  RECT top{0, 0, 10, 4}, middle{2, 2, 8, 8};
  EXPECT_TRUE(SubtractRect(&r, &a, &top));
  EXPECT_EQ(r, (RECT{0, 4, 10, 10}));
  // A hole in the middle would leave a ring, which is not one rectangle, so r becomes a unchanged
  // while the call still returns TRUE.
  EXPECT_TRUE(SubtractRect(&r, &a, &middle));
  EXPECT_EQ(r, a);
  // Subtracting a from itself leaves nothing, and only that empty result returns FALSE.
  EXPECT_FALSE(SubtractRect(&r, &a, &a));
  RECT inverted{10, 10, 0, 0};
  // A rectangle with its edges reversed counts as empty.
  EXPECT_TRUE(IsRectEmpty(&inverted));
  EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 0}));
  EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
}

}  // namespace
}  // namespace win
