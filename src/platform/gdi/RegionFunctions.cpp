// HRGN functions over the Region class.
#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"

namespace win {

namespace {

// Orders each pair of coordinates, so (10, 5, 2, 8) becomes {2, 5, 10, 8}.
RECT Normalized(int left, int top, int right, int bottom) {
  return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Wraps the region in a new region object and returns its handle.
HRGN AddRegion(Region region) {
  auto o = std::make_unique<GdiObject>();
  o->type = OBJ_REGION;
  o->region = std::move(region);
  return AddGdiObject<HRGN>(std::move(o));
}

// Callers treat a null result as a bad handle.
GdiObject* LookupRegion(HRGN h) { return LookupGdiObject(MakeHandle<HGDIOBJ>(HandleValue(h)), OBJ_REGION); }

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return AddRegion(Region(Normalized(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
  if (!r) return nullptr;
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

namespace gdi {

// Each scan line of the corner zones is cut in by the corner ellipse
// (wEllipse x hEllipse) at the height of the line's centre; the rows between
// the zones are one rectangle.
Region RoundRectRegion(const RECT& rect, int wEllipse, int hEllipse, LONG rowsFrom, LONG rowsTo) {
  RECT r{ClampCoord(rect.left), ClampCoord(rect.top), ClampCoord(rect.right), ClampCoord(rect.bottom)};
  int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return Region();
  // The corner ellipse's size is taken as an absolute value and capped at the rectangle's size, so
  // a negative or oversized corner still gives a sensible shape.
  long long we = std::min<long long>(std::llabs(static_cast<long long>(wEllipse)), width);
  long long he = std::min<long long>(std::llabs(static_cast<long long>(hEllipse)), height);
  RECT rows{r.left, std::max(r.top, rowsFrom), r.right, std::min(r.bottom, rowsTo)};
  // A corner narrower than two pixels leaves a plain rectangle, limited to the requested rows.
  if (we < 2 || he < 2) return Region(IntersectRects(r, rows));
  double rx = we / 2.0, ry = he / 2.0;
  // For example, hEllipse = 10 gives ry = 5 and a zone of ceil(4.5) = 5 rows. The zone is capped
  // at half the height, rounded up, so the top and bottom zones never overlap.
  int zone = static_cast<int>(std::ceil(ry - 0.5));  // rows whose centre lies above the corner centre
  zone = std::min(zone, (height + 1) / 2);
  // For example, with rx = ry = 5 and row 0: yc = 0.5, dy = 0.9 and ex is about 2.18, so the inset
  // is 3 pixels on each side.
  auto insetAt = [&](int y) {
    double yc = std::min(y, height - 1 - y) + 0.5;  // distance of the line's centre from the nearer edge
    if (yc >= ry) return 0;
    double dy = (ry - yc) / ry;
    double ex = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    return static_cast<int>(std::lround(rx - ex));
  };
  // rowsFrom and rowsTo are turned into row offsets from the top, clamped to 0..height, with last
  // never before first.
  int first = static_cast<int>(std::clamp<long long>(static_cast<long long>(rowsFrom) - r.top, 0, height));
  int last = static_cast<int>(std::clamp<long long>(static_cast<long long>(rowsTo) - r.top, first, height));
  std::vector<RECT> out;
  auto add = [&](int y0, int y1, int inset) {
    if (y0 >= y1 || r.left + inset >= r.right - inset) return;
    if (!out.empty() && out.back().bottom == r.top + y0 && out.back().left == r.left + inset)
      out.back().bottom = r.top + y1;  // same span as the row above
    else
      out.push_back(RECT{r.left + inset, r.top + y0, r.right - inset, r.top + y1});
  };
  // The top zone is one strip per row, the middle band is one rectangle, and the bottom zone is
  // one strip per row. Strips whose insets match are joined by add.
  for (int y = first; y < std::min(last, zone); ++y) add(y, y + 1, insetAt(y));
  add(std::max(first, zone), std::min(last, height - zone), 0);
  for (int y = std::max({first, zone, height - zone}); y < last; ++y) add(y, y + 1, insetAt(y));
  // FromRects puts the strips into the region's canonical banded form.
  return Region::FromRects(out);
}

}  // namespace gdi

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int wEllipse, int hEllipse) {
  // Corners wider than any screen are not worth millions of scan lines.
  constexpr int kMaxCorner = 1 << 16;
  // Both corner sizes are clamped to ±65536 before the region is built.
  return AddRegion(gdi::RoundRectRegion(Normalized(left, top, right, bottom), std::clamp(wEllipse, -kMaxCorner, kMaxCorner),
                                        std::clamp(hEllipse, -kMaxCorner, kMaxCorner)));
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  GdiObject* o = LookupRegion(rgn);
  if (!o) return FALSE;
  o->region = Region(Normalized(left, top, right, bottom));
  return TRUE;
}

// Stores a op b in dst and returns the result's complexity, or ERROR for a bad handle or mode.
// RGN_COPY reads only a, so b is looked up only for the other modes.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  GdiObject* d = LookupRegion(dst);
  GdiObject* ra = LookupRegion(a);
  if (!d || !ra) return ERROR;
  if (mode == RGN_COPY) {
    d->region = ra->region;
    return d->region.Complexity();
  }
  GdiObject* rb = LookupRegion(b);
  if (!rb) return ERROR;
  switch (mode) {
    case RGN_AND: d->region = ra->region.Intersect(rb->region); break;
    case RGN_OR: d->region = ra->region.Union(rb->region); break;
    case RGN_XOR: d->region = ra->region.Xor(rb->region); break;
    case RGN_DIFF: d->region = ra->region.Subtract(rb->region); break;
    default: return ERROR;
  }
  return d->region.Complexity();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  GdiObject* o = LookupRegion(rgn);
  if (!o) return ERROR;
  // The region's own Offset saturates at the ends of the 32-bit range instead of wrapping.
  o->region.Offset(dx, dy);
  return o->region.Complexity();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  GdiObject* o = LookupRegion(rgn);
  return o && o->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* r) {
  GdiObject* o = LookupRegion(rgn);
  if (!o || !r) return FALSE;
  return o->region.Intersects(Normalized(r->left, r->top, r->right, r->bottom)) ? TRUE : FALSE;
}

// Returns the region's complexity. An empty region gives a box of {0,0,0,0}.
int GetRgnBox(HRGN rgn, RECT* r) {
  GdiObject* o = LookupRegion(rgn);
  if (!o || !r) return ERROR;
  *r = o->region.Bounds();
  return o->region.Complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  GdiObject* ra = LookupRegion(a);
  GdiObject* rb = LookupRegion(b);
  if (!ra || !rb) return ERROR;  // the platform reports a bad handle as ERROR (0)
  // Regions are kept canonical, so comparing their rectangle lists tells whether they cover the
  // same pixels.
  return ra->region == rb->region ? TRUE : FALSE;
}

}  // namespace win
