// Device contexts: the table, memory and surface DCs, saved states, the
// viewport origin, clipping and the text and stretching state.
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"

namespace win {

namespace {

// What "the whole device" is when a clip operation needs it and no clip is
// selected: the surface in device coordinates, or a very large rectangle for
// a memory DC that has no bitmap yet.
RECT DeviceArea(const DeviceContext& dc) {
  // Surface bounds moved back by the DC origin give device coordinates.
  if (dc.surface) return OffsetRectValue(dc.surface->Bounds(), -dc.origin.x, -dc.origin.y);
  constexpr LONG kHuge = 1 << 27;
  return RECT{-kHuge, -kHuge, kHuge, kHuge};
}

// With no clip selected, the whole device area is used, so intersecting or subtracting a rectangle
// starts from everything.
Region CurrentClip(const DeviceContext& dc) { return dc.state.clip ? *dc.state.clip : Region(DeviceArea(dc)); }

// The complexity that clip calls report: of the effective clip when the DC has
// a surface, else of the selected clip alone.
int ClipComplexity(const DeviceContext& dc) {
  if (dc.surface) return dc.EffectiveClip().Complexity();
  return CurrentClip(dc).Complexity();
}

// Corners are reordered so that left <= right and top <= bottom, then moved by the viewport origin
// and clamped, giving device coordinates, the space the stored clip uses.
RECT LogicalToDevice(const DeviceContext& dc, int left, int top, int right, int bottom) {
  auto device = [](long long v, LONG org) { return gdi::ClampCoord(v + org); };
  return RECT{device(std::min(left, right), dc.state.viewportOrg.x), device(std::min(top, bottom), dc.state.viewportOrg.y),
              device(std::max(left, right), dc.state.viewportOrg.x), device(std::max(top, bottom), dc.state.viewportOrg.y)};
}

// Applies the saved state's bitmap to a memory DC: the bitmap must still exist
// and be free (or already ours), else the DC falls back to its default bitmap.
void AdoptBitmap(HDC self, DeviceContext& dc) {
  // Only memory DCs hold a bitmap.
  if (!dc.memoryDC) return;
  GdiObject* bmp = LookupGdiObject(dc.state.bitmap, OBJ_BITMAP);
  if (!bmp || (bmp->selectedInto && bmp->selectedInto != self)) {
    dc.state.bitmap = gdi::AsObject(gdi::DefaultBitmap());
    bmp = LookupGdiObject(dc.state.bitmap, OBJ_BITMAP);
  }
  // Stock bitmaps are never marked as selected, so several DCs can hold the default bitmap at
  // once.
  if (bmp && !gdi::IsStockObject(dc.state.bitmap)) bmp->selectedInto = self;
  dc.surface = bmp ? bmp->surface : nullptr;
}

}  // namespace

// One table for the whole process, created on first use.
HandleTable<DeviceContext>& DeviceContexts() {
  static HandleTable<DeviceContext> table(kTagDC);
  return table;
}

DeviceContext* LookupDC(HDC h) { return DeviceContexts().Get(HandleValue(h)); }

// The surface bounds, cut by the window's visible region and by the selected clip moved into
// surface coordinates by origin; empty when there is no surface.
Region DeviceContext::EffectiveClip() const {
  if (!surface) return Region();
  Region r(surface->Bounds());
  if (visible) r = r.Intersect(*visible);
  if (state.clip) {
    Region c = *state.clip;
    c.Offset(origin.x, origin.y);
    r = r.Intersect(c);
  }
  return r;
}

RECT DeviceContext::ToSurface(const RECT& r) const {
  // Logical to surface: the viewport origin, then the DC origin.
  return OffsetRectValue(r, state.viewportOrg.x + origin.x, state.viewportOrg.y + origin.y);
}

namespace {

HDC AddDC(std::unique_ptr<DeviceContext> dc) {
  // Every new DC starts with a white brush, a black pen and the system font.
  dc->state.brush = gdi::StockObject(WHITE_BRUSH);
  dc->state.pen = gdi::StockObject(BLACK_PEN);
  dc->state.font = gdi::StockObject(SYSTEM_FONT);
  return MakeHandle<HDC>(DeviceContexts().Add(std::move(dc)));
}

}  // namespace

HDC CreateSurfaceDC(SurfacePtr surface, POINT origin, const Region& visible, HWND window) {
  auto dc = std::make_unique<DeviceContext>();
  dc->surface = std::move(surface);
  dc->origin = origin;
  dc->visible = visible;
  dc->window = window;
  return AddDC(std::move(dc));
}

SurfacePtr SurfaceOfDC(HDC h) {
  DeviceContext* dc = LookupDC(h);
  return dc ? dc->surface : nullptr;
}

SurfacePtr SurfaceOfBitmap(HBITMAP h) {
  GdiObject* o = LookupGdiObject(gdi::AsObject(h), OBJ_BITMAP);
  return o ? o->surface : nullptr;
}

HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !LookupDC(hdc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto dc = std::make_unique<DeviceContext>();
  dc->memoryDC = true;
  // Only state.bitmap is set here; surface is left empty, so drawing through this DC finds no
  // surface.
  dc->state.bitmap = gdi::AsObject(gdi::DefaultBitmap());
  return AddDC(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
  // Removing the DC first makes the handle invalid before its objects are released.
  std::unique_ptr<DeviceContext> dc = DeviceContexts().Remove(HandleValue(hdc));
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The bitmap is freed for other DCs only if this DC is the one holding it.
  if (GdiObject* bmp = LookupGdiObject(dc->state.bitmap, OBJ_BITMAP); bmp && bmp->selectedInto == hdc)
    bmp->selectedInto = nullptr;
  gdi::ReleaseStateObjects(dc->state);
  // Objects held by saved states are released as well.
  for (const DcState& s : dc->saved) gdi::ReleaseStateObjects(s);
  return TRUE;
}

int SaveDC(HDC hdc) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return 0;
  // Returns the new depth, 1 for the first save; RestoreDC accepts that number.
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  // Negative values count back from the top: with three saved states, -1 restores state 3 and -3
  // restores state 1.
  int target = saved < 0 ? depth + saved + 1 : saved;
  if (saved == 0 || target < 1 || target > depth) return FALSE;
  DcState previous = dc->state;
  dc->state = dc->saved[target - 1];
  // States above the target are discarded and the target itself is popped, so restoring 2 of 3
  // leaves one saved state.
  std::vector<DcState> dropped(dc->saved.begin() + (target - 1) + 1, dc->saved.end());
  dc->saved.resize(target - 1);

  // A memory DC whose bitmap changed gives up the old one and takes the restored one if it is
  // still free; otherwise AdoptBitmap falls back to the default bitmap.
  if (dc->memoryDC && previous.bitmap != dc->state.bitmap) {
    if (GdiObject* bmp = LookupGdiObject(previous.bitmap, OBJ_BITMAP); bmp && bmp->selectedInto == hdc)
      bmp->selectedInto = nullptr;
    AdoptBitmap(hdc, *dc);
  }
  // Released only after the restored state is in place.
  gdi::ReleaseStateObjects(previous);
  for (const DcState& s : dropped) gdi::ReleaseStateObjects(s);
  return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.viewportOrg;
  dc->state.viewportOrg = POINT{x, y};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* org) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !org) return FALSE;
  *org = dc->state.viewportOrg;
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* old) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.viewportOrg;
  dc->state.viewportOrg.x += dx;
  dc->state.viewportOrg.y += dy;
  return TRUE;
}

BOOL GetDCOrgEx(HDC hdc, POINT* org) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !org) return FALSE;
  *org = dc->origin;
  return TRUE;
}

BOOL LPtoDP(HDC hdc, POINT* pts, int count) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || (!pts && count > 0)) return FALSE;
  // Logical and device points differ only by the viewport origin here.
  for (int i = 0; i < count; ++i) pts[i].x += dc->state.viewportOrg.x, pts[i].y += dc->state.viewportOrg.y;
  return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* pts, int count) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || (!pts && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) pts[i].x -= dc->state.viewportOrg.x, pts[i].y -= dc->state.viewportOrg.y;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Clipping

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return ERROR;
  // The rectangle is given in logical coordinates, while the stored clip is kept in device
  // coordinates.
  dc->state.clip = CurrentClip(*dc).Intersect(Region(LogicalToDevice(*dc, left, top, right, bottom)));
  // The result is the complexity of the clip after the change.
  return ClipComplexity(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return ERROR;
  dc->state.clip = CurrentClip(*dc).Subtract(Region(LogicalToDevice(*dc, left, top, right, bottom)));
  return ClipComplexity(*dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return ERROR;
  // A null region removes the clip, but only in RGN_COPY mode.
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    dc->state.clip.reset();
    return ClipComplexity(*dc);
  }
  GdiObject* r = LookupGdiObject(gdi::AsObject(rgn), OBJ_REGION);
  if (!r) return ERROR;
  const Region& add = r->region;
  switch (mode) {
    case RGN_COPY: dc->state.clip = add; break;
    case RGN_AND: dc->state.clip = CurrentClip(*dc).Intersect(add); break;
    case RGN_OR: dc->state.clip = CurrentClip(*dc).Union(add); break;
    case RGN_XOR: dc->state.clip = CurrentClip(*dc).Xor(add); break;
    case RGN_DIFF: dc->state.clip = CurrentClip(*dc).Subtract(add); break;
    default: return ERROR;
  }
  return ClipComplexity(*dc);
}

int GetClipBox(HDC hdc, RECT* r) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !r) return ERROR;
  RECT box;
  int complexity;
  if (dc->surface) {
    Region eff = dc->EffectiveClip();
    // The clip is moved from surface to device coordinates by origin, then to logical by the
    // viewport origin; an empty clip reports an all-zero box.
    box = OffsetRectValue(eff.Bounds(), -dc->origin.x, -dc->origin.y);
    complexity = eff.Complexity();
  } else {
    Region c = CurrentClip(*dc);
    box = c.Bounds();
    complexity = c.Complexity();
  }
  *r = complexity == NULLREGION ? RECT{} : OffsetRectValue(box, -dc->state.viewportOrg.x, -dc->state.viewportOrg.y);
  return complexity;
}

int GetClipRgn(HDC hdc, HRGN rgn) {
  DeviceContext* dc = LookupDC(hdc);
  GdiObject* r = LookupGdiObject(gdi::AsObject(rgn), OBJ_REGION);
  if (!dc || !r) return -1;
  // Returns 0 and leaves the region untouched when no clip is selected.
  if (!dc->state.clip) return 0;
  r->region = *dc->state.clip;
  return 1;
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return ERROR;
  // Offsets are in device units and move only the selected clip.
  if (dc->state.clip) dc->state.clip->Offset(dx, dy);
  return ClipComplexity(*dc);
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DeviceContext* dc = LookupDC(hdc);
  // An unknown DC gives -1 rather than FALSE.
  if (!dc) return -1;
  POINT p = gdi::SurfacePoint(*dc, x, y);
  return dc->EffectiveClip().Contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* r) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !r) return FALSE;
  // The rectangle is normalized first, so reversed corners test the same area.
  RECT n = gdi::SurfaceRect(*dc, std::min(r->left, r->right), std::min(r->top, r->bottom), std::max(r->left, r->right),
                            std::max(r->top, r->bottom));
  return dc->EffectiveClip().Intersects(n) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Text, background and stretching state

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return CLR_INVALID;
  // Colours keep only their low 24 bits, and the previous value is returned.
  return std::exchange(dc->state.textColor, color & 0x00FFFFFF);
}

COLORREF GetTextColor(HDC hdc) {
  DeviceContext* dc = LookupDC(hdc);
  return dc ? dc->state.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->state.bkColor, color & 0x00FFFFFF);
}

COLORREF GetBkColor(HDC hdc) {
  DeviceContext* dc = LookupDC(hdc);
  return dc ? dc->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->state.bkMode, mode);
}

int GetBkMode(HDC hdc) {
  DeviceContext* dc = LookupDC(hdc);
  return dc ? dc->state.bkMode : 0;
}

UINT SetTextAlign(HDC hdc, UINT align) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return 0xFFFFFFFF;  // GDI_ERROR
  return std::exchange(dc->state.textAlign, align);
}

UINT GetTextAlign(HDC hdc) {
  DeviceContext* dc = LookupDC(hdc);
  return dc ? dc->state.textAlign : 0xFFFFFFFF;
}

int SetStretchBltMode(HDC hdc, int mode) {
  DeviceContext* dc = LookupDC(hdc);
  // Modes outside BLACKONWHITE..HALFTONE are refused with 0.
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(dc->state.stretchMode, mode);
}

int GetStretchBltMode(HDC hdc) {
  DeviceContext* dc = LookupDC(hdc);
  return dc ? dc->state.stretchMode : 0;
}

COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->state.dcBrushColor, color & 0x00FFFFFF);
}

COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->state.dcPenColor, color & 0x00FFFFFF);
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.brushOrg;
  dc->state.brushOrg = POINT{x, y};
  return TRUE;
}

namespace gdi {

POINT SurfacePoint(const DeviceContext& dc, long long x, long long y) {
  // The logical point plus the viewport origin plus the DC origin, with each sum clamped to a
  // coordinate.
  return POINT{ClampCoord(x + dc.state.viewportOrg.x + dc.origin.x), ClampCoord(y + dc.state.viewportOrg.y + dc.origin.y)};
}

RECT SurfaceRect(const DeviceContext& dc, long long left, long long top, long long right, long long bottom) {
  POINT a = SurfacePoint(dc, left, top), b = SurfacePoint(dc, right, bottom);
  return RECT{a.x, a.y, b.x, b.y};
}

RECT SurfaceRectXYWH(const DeviceContext& dc, long long x, long long y, long long w, long long h) {
  // A negative width or height is folded into a normalized rectangle.
  return SurfaceRect(dc, std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h));
}

bool GetTarget(HDC hdc, Target& out) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return false;
  out.hdc = hdc;
  out.dc = dc;
  out.surface = dc->surface.get();
  // The clip is worked out once here, and drawing through this target uses that copy.
  out.clip = dc->EffectiveClip();
  return true;
}

}  // namespace gdi

}  // namespace win
