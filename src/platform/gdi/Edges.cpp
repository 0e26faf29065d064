// DrawEdge and DrawFocusRect in the classic 3-D look of the system colours.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/SysColors.h"

namespace win {

namespace gdi {

namespace {

Pixel Sys(int index) { return PixelFromColor(GetSysColor(index)); }

// Colours of one border layer: top-left and bottom-right lines.
struct LayerColors {
  Pixel topLeft, bottomRight;
};

// The classic scheme, per layer:
//
//   layer          top-left                bottom-right
//   raised outer   3DLIGHT (soft: HILIGHT) 3DDKSHADOW
//   raised inner   3DHILIGHT (soft: LIGHT) 3DSHADOW
//   sunken outer   3DSHADOW (soft: DKSHADOW) 3DHILIGHT
//   sunken inner   3DDKSHADOW (soft: SHADOW) 3DLIGHT
//   flat           outer BTNSHADOW, inner BTNFACE on every side
//   mono           outer WINDOWFRAME, inner WINDOW on every side
LayerColors OuterColors(UINT edge, UINT flags) {
  if (flags & BF_MONO) return {Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME)};
  if (flags & BF_FLAT) return {Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW)};
  bool soft = flags & BF_SOFT;
  if (edge & BDR_RAISEDOUTER)
    return {Sys(soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW)};
  return {Sys(soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW), Sys(COLOR_3DHILIGHT)};
}

LayerColors InnerColors(UINT edge, UINT flags) {
  if (flags & BF_MONO) return {Sys(COLOR_WINDOW), Sys(COLOR_WINDOW)};
  if (flags & BF_FLAT) return {Sys(COLOR_BTNFACE), Sys(COLOR_BTNFACE)};
  bool soft = flags & BF_SOFT;
  if (edge & BDR_RAISEDINNER)
    return {Sys(soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT), Sys(COLOR_3DSHADOW)};
  return {Sys(soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT)};
}

// Top and left first, then right and bottom over them, so the top-right and
// bottom-left corner pixels take the bottom-right colour.
void DrawLayer(Target& t, RECT& r, const LayerColors& c, UINT flags) {
  if (IsRectEmptyValue(r)) return;
  if (flags & BF_LEFT) FillSurfaceRect(t, RECT{r.left, r.top, r.left + 1, r.bottom}, c.topLeft);
  if (flags & BF_TOP) FillSurfaceRect(t, RECT{r.left, r.top, r.right, r.top + 1}, c.topLeft);
  if (flags & BF_RIGHT) FillSurfaceRect(t, RECT{r.right - 1, r.top, r.right, r.bottom}, c.bottomRight);
  if (flags & BF_BOTTOM) FillSurfaceRect(t, RECT{r.left, r.bottom - 1, r.right, r.bottom}, c.bottomRight);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

}  // namespace

void FillSurfaceRect(Target& t, const RECT& r, Pixel color) {
  Paint p;
  p.kind = Paint::Kind::Solid;
  p.color = color;
  RopRect(t, r, kRopPatCopy, &p, nullptr, 0, 0);
}

void DrawEdgeOnSurface(Target& t, RECT& r, UINT edge, UINT flags) {
  RECT inner = r;
  if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) DrawLayer(t, inner, OuterColors(edge, flags), flags);
  if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) DrawLayer(t, inner, InnerColors(edge, flags), flags);
  if ((flags & BF_MIDDLE) && !IsRectEmptyValue(inner))
    FillSurfaceRect(t, inner, Sys((flags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_BTNFACE));
  if (flags & BF_ADJUST) r = inner;
}

}  // namespace gdi

BOOL DrawEdge(HDC hdc, RECT* r, UINT edge, UINT flags) {
  gdi::Target t;
  if (!r || !gdi::GetTarget(hdc, t)) return FALSE;
  RECT s = gdi::SurfaceRect(*t.dc, *r);
  RECT before = s;
  gdi::DrawEdgeOnSurface(t, s, edge, flags);
  if (flags & BF_ADJUST) {
    r->left += s.left - before.left;
    r->top += s.top - before.top;
    r->right += s.right - before.right;
    r->bottom += s.bottom - before.bottom;
  }
  return TRUE;
}

// A dotted frame one pixel wide, inverted through a checkerboard aligned to
// the surface, so drawing it twice removes it.
BOOL DrawFocusRect(HDC hdc, const RECT* r) {
  gdi::Target t;
  if (!r || !gdi::GetTarget(hdc, t)) return FALSE;
  if (!t.surface || IsRectEmptyValue(*r)) return TRUE;
  RECT s = gdi::SurfaceRect(*t.dc, *r);
  Region frame = Region(s).Subtract(Region(RECT{s.left + 1, s.top + 1, s.right - 1, s.bottom - 1}));
  gdi::Paint checker;
  checker.kind = gdi::Paint::Kind::Tile;
  checker.tile = std::make_shared<Surface>(2, -2, 24);
  gdi::WritePixel(*checker.tile, 0, 0, 0xFFFFFF);
  gdi::WritePixel(*checker.tile, 1, 1, 0xFFFFFF);
  gdi::RopRegion(t, frame, gdi::kRopPatInvert, &checker);
  return TRUE;
}

}  // namespace win
