// HRGN functions over the Region class.
#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"

namespace win {

namespace {

RECT Normalized(int left, int top, int right, int bottom) {
  return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

HRGN AddRegion(Region region) {
  auto o = std::make_unique<GdiObject>();
  o->type = OBJ_REGION;
  o->region = std::move(region);
  return AddGdiObject<HRGN>(std::move(o));
}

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

// Each scan line is cut in by the corner ellipse (wEllipse x hEllipse) at the
// height of the line's centre.
Region RoundRectRegion(const RECT& r, int wEllipse, int hEllipse) {
  int width = r.right - r.left, height = r.bottom - r.top;
  wEllipse = std::min(std::abs(wEllipse), width);
  hEllipse = std::min(std::abs(hEllipse), height);
  if (wEllipse < 2 || hEllipse < 2 || width <= 0 || height <= 0) return Region(r);
  double rx = wEllipse / 2.0, ry = hEllipse / 2.0;
  std::vector<RECT> rows;
  rows.reserve(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    double yc = std::min(y, height - 1 - y) + 0.5;  // distance of the line's centre from the nearer edge
    int inset = 0;
    if (yc < ry) {
      double dy = (ry - yc) / ry;
      double ex = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
      inset = static_cast<int>(std::lround(rx - ex));
    }
    if (r.left + inset < r.right - inset) rows.push_back(RECT{r.left + inset, r.top + y, r.right - inset, r.top + y + 1});
  }
  return Region::FromRects(rows);
}

}  // namespace gdi

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int wEllipse, int hEllipse) {
  return AddRegion(gdi::RoundRectRegion(Normalized(left, top, right, bottom), wEllipse, hEllipse));
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  GdiObject* o = LookupRegion(rgn);
  if (!o) return FALSE;
  o->region = Region(Normalized(left, top, right, bottom));
  return TRUE;
}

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
  return ra->region == rb->region ? TRUE : FALSE;
}

}  // namespace win
