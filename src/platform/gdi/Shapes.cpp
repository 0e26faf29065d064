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
  r.Offset(dc.state.viewportOrg.x + dc.origin.x, dc.state.viewportOrg.y + dc.origin.y);
  return r;
}

Region Frame(const RECT& r, int w, int h) {
  Region outer(r);
  RECT inner{r.left + w, r.top + h, r.right - w, r.bottom - h};
  return outer.Subtract(Region(inner));
}

// The part of `r` within (w, h) pixels of its outside.
Region RegionFrame(const Region& r, int w, int h) {
  Region inner = r;
  for (int d = 1; d <= w; ++d) {
    Region a = r, b = r;
    a.Offset(d, 0);
    b.Offset(-d, 0);
    inner = inner.Intersect(a).Intersect(b);
  }
  for (int d = 1; d <= h; ++d) {
    Region a = r, b = r;
    a.Offset(0, d);
    b.Offset(0, -d);
    inner = inner.Intersect(a).Intersect(b);
  }
  return r.Subtract(inner);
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

// Draws the line from a to b (surface pixels), the end point excluded.
void DrawLine(Target& t, const Pen& pen, POINT a, POINT b) {
  if (pen.none || !t.surface) return;
  const std::vector<int>& dashes = DashPattern(pen.style);
  int period = 0;
  for (int d : dashes) period += d;
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x, y = a.y;
  std::vector<RECT> stamps;
  for (int step = 0; x != b.x || y != b.y; ++step) {
    bool on = true;
    if (period > 0) {
      int phase = step % period, run = 0;
      for (std::size_t i = 0; i < dashes.size(); ++i) {
        run += dashes[i];
        if (phase < run) {
          on = i % 2 == 0;
          break;
        }
      }
    }
    if (on) {
      if (pen.width <= 1) {
        gdi::PlotPixel(t, x, y, pen.color);
      } else {
        int lo = (pen.width - 1) / 2;
        stamps.push_back(RECT{x - lo, y - lo, x - lo + pen.width, y - lo + pen.width});
      }
    }
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
  if (!stamps.empty()) {
    Paint paint;
    paint.kind = Paint::Kind::Solid;
    paint.color = pen.color;
    gdi::FillRegionWith(t, Region::FromRects(stamps), paint);
  }
}

// Pixels whose centres lie inside the polygon by the alternate (even-odd) rule.
Region PolygonInterior(const std::vector<POINT>& pts) {
  std::vector<RECT> rows;
  if (pts.size() < 3) return Region();
  LONG top = pts[0].y, bottom = pts[0].y;
  for (const POINT& p : pts) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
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
      LONG x0 = static_cast<LONG>(std::ceil(xs[i] - 0.5)), x1 = static_cast<LONG>(std::ceil(xs[i + 1] - 0.5));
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
  gdi::RopRect(t, t.dc->ToSurface(*r), gdi::kRopPatCopy, &paint, nullptr, 0, 0);
  return 1;
}

int FrameRect(HDC hdc, const RECT* r, HBRUSH brush) {
  Target t;
  Paint paint;
  if (!r || !gdi::GetTarget(hdc, t) || !gdi::ResolveBrush(*t.dc, brush, paint)) return 0;
  if (IsRectEmptyValue(*r)) return 1;
  gdi::FillRegionWith(t, Frame(t.dc->ToSurface(*r), 1, 1), paint);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* r) {
  Target t;
  if (!r || !gdi::GetTarget(hdc, t)) return FALSE;
  gdi::RopRect(t, t.dc->ToSurface(*r), gdi::kRopDstInvert, nullptr, nullptr, 0, 0);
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
  DrawLine(t, gdi::SelectedPen(*t.dc), t.dc->ToSurface(t.dc->state.penPos), t.dc->ToSurface(POINT{x, y}));
  t.dc->state.penPos = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
  Target t;
  if (!pts || count < 2 || !gdi::GetTarget(hdc, t)) return FALSE;
  Pen pen = gdi::SelectedPen(*t.dc);
  for (int i = 0; i + 1 < count; ++i) DrawLine(t, pen, t.dc->ToSurface(pts[i]), t.dc->ToSurface(pts[i + 1]));
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
  Target t;
  if (!pts || count < 2 || !gdi::GetTarget(hdc, t)) return FALSE;
  std::vector<POINT> s(pts, pts + count);
  for (POINT& p : s) p = t.dc->ToSurface(p);
  gdi::FillRegionWith(t, PolygonInterior(s), gdi::SelectedBrush(*t.dc));
  Pen pen = gdi::SelectedPen(*t.dc);
  for (int i = 0; i < count; ++i) DrawLine(t, pen, s[i], s[(i + 1) % count]);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Target t;
  if (!gdi::GetTarget(hdc, t)) return FALSE;
  RECT r = t.dc->ToSurface(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                                std::max(top, bottom)});
  // Without a pen the platform fills one pixel less to the right and bottom.
  if (gdi::SelectedPen(*t.dc).none) --r.right, --r.bottom;
  FillAndOutline(t, Region(r));
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  Target t;
  if (!gdi::GetTarget(hdc, t)) return FALSE;
  RECT r = t.dc->ToSurface(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                                std::max(top, bottom)});
  if (gdi::SelectedPen(*t.dc).none) --r.right, --r.bottom;
  FillAndOutline(t, gdi::RoundRectRegion(r, r.right - r.left, r.bottom - r.top));
  return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  Target t;
  if (!gdi::GetTarget(hdc, t) || !t.surface) return CLR_INVALID;
  POINT p = t.dc->ToSurface(POINT{x, y});
  if (!t.clip.Contains(p.x, p.y)) return CLR_INVALID;
  return gdi::ColorFromPixel(gdi::ReadPixel(*t.surface, p.x, p.y));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Target t;
  if (!gdi::GetTarget(hdc, t) || !t.surface) return CLR_INVALID;
  POINT p = t.dc->ToSurface(POINT{x, y});
  if (!t.clip.Contains(p.x, p.y)) return CLR_INVALID;
  gdi::WritePixel(*t.surface, p.x, p.y, gdi::PixelFromColor(color));
  return color & 0x00FFFFFF;
}

}  // namespace win
