// Fills, frames, lines, polygons, rectangles, ellipses and single pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"

namespace win {

namespace {

using gdi::Paint;
using gdi::Pen;
using gdi::Pixel;
using gdi::Target;

Region LogicalRegionToSurface(const DeviceContext& dc, Region r) {
  POINT shift = gdi::SurfacePoint(dc, 0, 0);
  r.Offset(shift.x, shift.y);
  return r;
}

Region Frame(const RECT& r, int w, int h) {
  Region outer(r);
  RECT inner{r.left + w, r.top + h, r.right - w, r.bottom - h};
  return outer.Subtract(Region(inner));
}

// Pixels of r whose neighbours up to `reach` pixels away to the left and to
// the right are in r too. A band's spans are maximal runs, so that is each
// span cut by the reach at both ends.
Region ErodeRows(const Region& r, long long reach) {
  if (reach <= 0) return r;
  std::vector<RECT> kept;
  for (const RECT& s : r.Rects())
    if (static_cast<long long>(s.right) - s.left > 2 * reach)
      kept.push_back(RECT{static_cast<LONG>(s.left + reach), s.top, static_cast<LONG>(s.right - reach), s.bottom});
  return Region::FromRects(kept);
}

// The same up and down a column, where the rows of a region do not line up:
// the reach doubles each round, so a tall frame costs a few region operations.
Region ErodeColumns(const Region& r, long long reach) {
  Region e = r;
  for (long long done = 0; done < reach && !e.IsEmpty();) {
    int step = static_cast<int>(std::min(done + 1, reach - done));
    Region plus = e, minus = e;
    plus.Offset(0, step);
    minus.Offset(0, -step);
    e = e.Intersect(plus).Intersect(minus);
    done += step;
  }
  return e;
}

// The part of `r` within (w, h) pixels of its outside.
Region RegionFrame(const Region& r, int w, int h) {
  return r.Subtract(ErodeColumns(ErodeRows(r, w), h));
}

// On/off run lengths of the cosmetic pen styles.
const std::vector<int>& DashPattern(UINT style) {
  static const std::vector<int> solid, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return solid;
  }
}

// Draws the line from a to b (surface pixels), the end point excluded. Pixel k
// along the major axis has its minor coordinate rounded from the exact line,
// which is what Bresenham's stepping produces; computing it directly lets the
// loop start and stop at the visible part.
void DrawLine(Target& t, const Pen& pen, POINT a, POINT b) {
  if (pen.none || !t.surface || t.clip.IsEmpty()) return;
  long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
  long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  long long steps = std::max(adx, ady);
  if (steps == 0) return;
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  bool xMajor = adx >= ady;
  long long minorLen = xMajor ? ady : adx;

  RECT bounds = t.clip.Bounds();
  long long lo = (xMajor ? bounds.left : bounds.top) - pen.width, hi = (xMajor ? bounds.right : bounds.bottom) + pen.width;
  long long start = xMajor ? a.x : a.y;
  int dir = xMajor ? sx : sy;
  long long k0 = dir > 0 ? lo - start : start - hi + 1, k1 = dir > 0 ? hi - start : start - lo + 1;
  k0 = std::max<long long>(k0, 0);
  k1 = std::min(k1, steps);

  const std::vector<int>& dashes = DashPattern(pen.style);
  long long period = 0;
  for (int d : dashes) period += d;
  std::vector<RECT> stamps;
  for (long long k = k0; k < k1; ++k) {
    if (period > 0) {
      long long phase = k % period, run = 0;
      bool on = true;
      for (std::size_t i = 0; i < dashes.size(); ++i) {
        run += dashes[i];
        if (phase < run) {
          on = i % 2 == 0;
          break;
        }
      }
      if (!on) continue;
    }
    long long minor = (2 * k * minorLen + steps) / (2 * steps);
    int x = static_cast<int>(a.x + (xMajor ? sx * k : sx * minor));
    int y = static_cast<int>(a.y + (xMajor ? sy * minor : sy * k));
    if (pen.width <= 1) {
      gdi::PlotPixel(t, x, y, pen.color);
    } else {
      int back = (pen.width - 1) / 2;
      stamps.push_back(RECT{x - back, y - back, x - back + pen.width, y - back + pen.width});
    }
  }
  if (!stamps.empty()) {
    Paint paint;
    paint.kind = Paint::Kind::Solid;
    paint.color = pen.color;
    gdi::FillRegionWith(t, Region::FromRects(stamps), paint);
  }
}

// Pixels whose centres lie inside the polygon by the alternate (even-odd) rule.
// Only rows and columns inside `bounds` are built.
Region PolygonInterior(const std::vector<POINT>& pts, const RECT& bounds) {
  std::vector<RECT> rows;
  if (pts.size() < 3) return Region();
  LONG top = pts[0].y, bottom = pts[0].y;
  for (const POINT& p : pts) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  top = std::max(top, bounds.top);
  bottom = std::min(bottom, bounds.bottom);
  std::vector<double> xs;
  for (LONG y = top; y < bottom; ++y) {
    double yc = y + 0.5;
    xs.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
      POINT a = pts[i], b = pts[(i + 1) % pts.size()];
      if ((a.y <= yc) == (b.y <= yc)) continue;
      xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      auto column = [&](double x) {
        return static_cast<LONG>(std::clamp(std::ceil(x - 0.5), bounds.left - 1.0, bounds.right + 1.0));
      };
      LONG x0 = column(xs[i]), x1 = column(xs[i + 1]);
      if (x0 < x1) rows.push_back(RECT{x0, y, x1, y + 1});
    }
  }
  return Region::FromRects(rows);
}

Paint SolidPaint(Pixel color) {
  Paint p;
  p.kind = Paint::Kind::Solid;
  p.color = color;
  return p;
}

// Interior with the brush, the outline `pen.width` pixels wide with the pen.
void FillAndOutline(Target& t, const Region& shape) {
  Pen pen = gdi::SelectedPen(*t.dc);
  Paint brush = gdi::SelectedBrush(*t.dc);
  if (pen.none) {
    gdi::FillRegionWith(t, shape, brush);
    return;
  }
  Region ring = RegionFrame(shape, pen.width, pen.width);
  gdi::FillRegionWith(t, shape.Subtract(ring), brush);
  gdi::FillRegionWith(t, ring, SolidPaint(pen.color));
}

}  // namespace

int FillRect(HDC hdc, const RECT* r, HBRUSH brush) {
  Target t;
  Paint paint;
  if (!r || !gdi::GetTarget(hdc, t) || !gdi::ResolveBrush(*t.dc, brush, paint)) return 0;
  gdi::RopRect(t, gdi::SurfaceRect(*t.dc, *r), gdi::kRopPatCopy, &paint, nullptr, 0, 0);
  return 1;
}

int FrameRect(HDC hdc, const RECT* r, HBRUSH brush) {
  Target t;
  Paint paint;
  if (!r || !gdi::GetTarget(hdc, t) || !gdi::ResolveBrush(*t.dc, brush, paint)) return 0;
  if (IsRectEmptyValue(*r)) return 1;
  gdi::FillRegionWith(t, Frame(gdi::SurfaceRect(*t.dc, *r), 1, 1), paint);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* r) {
  Target t;
  if (!r || !gdi::GetTarget(hdc, t)) return FALSE;
  gdi::RopRect(t, gdi::SurfaceRect(*t.dc, *r), gdi::kRopDstInvert, nullptr, nullptr, 0, 0);
  return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
  Target t;
  Paint paint;
  GdiObject* o = LookupGdiObject(MakeHandle<HGDIOBJ>(HandleValue(rgn)), OBJ_REGION);
  if (!o || !gdi::GetTarget(hdc, t) || !gdi::ResolveBrush(*t.dc, brush, paint)) return FALSE;
  gdi::FillRegionWith(t, LogicalRegionToSurface(*t.dc, o->region), paint);
  return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h) {
  Target t;
  Paint paint;
  GdiObject* o = LookupGdiObject(MakeHandle<HGDIOBJ>(HandleValue(rgn)), OBJ_REGION);
  if (!o || !gdi::GetTarget(hdc, t) || !gdi::ResolveBrush(*t.dc, brush, paint)) return FALSE;
  Region ring = RegionFrame(o->region, std::max(0, w), std::max(0, h));
  gdi::FillRegionWith(t, LogicalRegionToSurface(*t.dc, ring), paint);
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
  Target t;
  GdiObject* o = LookupGdiObject(MakeHandle<HGDIOBJ>(HandleValue(rgn)), OBJ_REGION);
  if (!o || !gdi::GetTarget(hdc, t)) return FALSE;
  gdi::FillRegionWith(t, LogicalRegionToSurface(*t.dc, o->region), gdi::SelectedBrush(*t.dc));
  return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.penPos;
  dc->state.penPos = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  Target t;
  if (!gdi::GetTarget(hdc, t)) return FALSE;
  DrawLine(t, gdi::SelectedPen(*t.dc), gdi::SurfacePoint(*t.dc, t.dc->state.penPos.x, t.dc->state.penPos.y), gdi::SurfacePoint(*t.dc, x, y));
  t.dc->state.penPos = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
  Target t;
  if (!pts || count < 2 || !gdi::GetTarget(hdc, t)) return FALSE;
  Pen pen = gdi::SelectedPen(*t.dc);
  for (int i = 0; i + 1 < count; ++i) DrawLine(t, pen, gdi::SurfacePoint(*t.dc, pts[i].x, pts[i].y), gdi::SurfacePoint(*t.dc, pts[i + 1].x, pts[i + 1].y));
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
  Target t;
  if (!pts || count < 2 || !gdi::GetTarget(hdc, t)) return FALSE;
  std::vector<POINT> s(pts, pts + count);
  for (POINT& p : s) p = gdi::SurfacePoint(*t.dc, p.x, p.y);
  gdi::FillRegionWith(t, PolygonInterior(s, t.clip.Bounds()), gdi::SelectedBrush(*t.dc));
  Pen pen = gdi::SelectedPen(*t.dc);
  for (int i = 0; i < count; ++i) DrawLine(t, pen, s[i], s[(i + 1) % count]);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Target t;
  if (!gdi::GetTarget(hdc, t)) return FALSE;
  RECT r = gdi::SurfaceRect(*t.dc, std::min(left, right), std::min(top, bottom), std::max(left, right),
                            std::max(top, bottom));
  // Without a pen the platform fills one pixel less to the right and bottom.
  if (gdi::SelectedPen(*t.dc).none) --r.right, --r.bottom;
  FillAndOutline(t, Region(r));
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  Target t;
  if (!gdi::GetTarget(hdc, t)) return FALSE;
  RECT r = gdi::SurfaceRect(*t.dc, std::min(left, right), std::min(top, bottom), std::max(left, right),
                            std::max(top, bottom));
  Pen pen = gdi::SelectedPen(*t.dc);
  if (pen.none) --r.right, --r.bottom;
  // Rows beyond the clip (with room for the outline) are left out.
  RECT visible = t.clip.Bounds();
  FillAndOutline(t, gdi::RoundRectRegion(r, r.right - r.left, r.bottom - r.top, visible.top - pen.width - 1,
                                         visible.bottom + pen.width + 1));
  return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  Target t;
  if (!gdi::GetTarget(hdc, t) || !t.surface) return CLR_INVALID;
  POINT p = gdi::SurfacePoint(*t.dc, x, y);
  if (!t.clip.Contains(p.x, p.y)) return CLR_INVALID;
  return gdi::ColorFromPixel(gdi::ReadPixel(*t.surface, p.x, p.y));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Target t;
  if (!gdi::GetTarget(hdc, t) || !t.surface) return CLR_INVALID;
  POINT p = gdi::SurfacePoint(*t.dc, x, y);
  if (!t.clip.Contains(p.x, p.y)) return CLR_INVALID;
  gdi::WritePixel(*t.surface, p.x, p.y, gdi::PixelFromColor(color));
  return color & 0x00FFFFFF;
}

}  // namespace win
