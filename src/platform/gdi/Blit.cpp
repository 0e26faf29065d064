// Block transfers: BitBlt, StretchBlt and PatBlt.
#include <algorithm>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"

namespace win {

namespace {

using gdi::Pixel;

}  // namespace

namespace gdi {

// Shared by StretchBlt, PatBlt and StretchDIBits. It resolves the DC and clamps every extent and
// source position. For operations with a source, it resamples that source row by row into each
// clip rectangle and applies the raster operation to runs of valid samples.
bool StretchFromSurface(HDC hdc, int x, int y, int w, int h, const Surface* src, int xs, int ys, int ws, int hs,
                        DWORD rop, bool halftone) {
  Target t;
  if (!GetTarget(hdc, t)) return false;
  std::uint8_t op = RopIndex(rop);
  bool usesSrc = RopNeedsSource(op);
  // A missing source fails; no surface or a zero destination extent succeeds without drawing.
  if (usesSrc && !src) return false;
  if (!t.surface || w == 0 || h == 0) return true;
  w = ClampCoord(w), h = ClampCoord(h), ws = ClampCoord(ws), hs = ClampCoord(hs);
  xs = ClampCoord(xs), ys = ClampCoord(ys);
  RECT d = SurfaceRectXYWH(*t.dc, x, y, w, h);
  Paint pattern;
  if (RopNeedsPattern(op)) {
    pattern = SelectedBrush(*t.dc);
    // A null brush means a pattern operation draws nothing but still succeeds.
    if (pattern.kind == Paint::Kind::None) return true;
  }
  if (!usesSrc) {
    RopRect(t, d, op, &pattern, nullptr, 0, 0);
    return true;
  }
  if (ws == 0 || hs == 0) return true;
  // Reading from the surface being written needs a snapshot of it.
  SurfacePtr snapshot;
  if (src == t.surface) {
    // The copy keeps overlapping reads from seeing pixels this call has already written.
    snapshot = CopySurface(*src, src->BitsPerPixel(), true);
    src = snapshot.get();
  }
  bool box = halftone || t.dc->state.stretchMode == HALFTONE;
  // Only the part of the destination that the clip shows is resampled.
  RECT visible = IntersectRects(t.clip.Bounds(), d);
  if (IsRectEmptyValue(visible)) return true;
  // The signs of the extents decide the mirroring.
  int wd = d.right - d.left, hd = d.bottom - d.top;
  // The destination extents keep the caller's signs so the resampler can mirror; the last argument
  // is the visible part, relative to the destination's corner.
  Resampler resampler(*src, xs, ys, ws, hs, w < 0 ? -wd : wd, h < 0 ? -hd : hd, box, false,
                      OffsetRectValue(visible, -d.left, -d.top));
  bool usesPat = RopNeedsPattern(op), usesDst = RopNeedsDest(op);
  std::vector<Pixel> sbuf, pbuf, dbuf;
  std::vector<std::uint8_t> valid;
  for (const RECT& c : t.clip.Rects()) {
    // Clip rectangles come in order of their tops, so the first one starting below the destination
    // ends the loop.
    if (c.top >= d.bottom) break;
    RECT piece = IntersectRects(c, d);
    if (IsRectEmptyValue(piece)) continue;
    int n = piece.right - piece.left;
    sbuf.resize(n);
    pbuf.resize(n);
    dbuf.resize(n);
    valid.resize(n);
    for (int row = piece.top; row < piece.bottom; ++row) {
      resampler.Row(row - d.top, piece.left - d.left, n, sbuf.data(), valid.data());
      // Samples the resampler marks invalid are skipped. Each run of valid ones is combined with
      // the pattern and the existing pixels and written back as one span.
      for (int i = 0; i < n;) {
        if (!valid[i]) {
          ++i;
          continue;
        }
        int j = i;
        while (j < n && valid[j]) ++j;
        int len = j - i, x0 = piece.left + i;
        if (usesPat) pattern.Row(x0, row, len, pbuf.data());
        if (usesDst) ReadSpan(*t.surface, x0, row, len, dbuf.data());
        ApplyRop(op, pbuf.data(), sbuf.data() + i, dbuf.data(), len);
        WriteSpan(*t.surface, x0, row, len, dbuf.data());
        i = j;
      }
    }
  }
  return true;
}

}  // namespace gdi

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, DWORD rop) {
  gdi::Target t;
  if (!gdi::GetTarget(dst, t)) return FALSE;
  std::uint8_t op = gdi::RopIndex(rop);
  const DeviceContext* s = nullptr;
  if (gdi::RopNeedsSource(op)) {
    s = LookupDC(src);
    if (!s) return FALSE;
    if (!s->surface) return TRUE;
  }
  if (!t.surface) return TRUE;
  long long lx = x, ly = y, lw = w, lh = h, lxs = xSrc, lys = ySrc;
  // A negative extent becomes a positive one by moving both the destination and source corners
  // back by the same amount, so BitBlt never mirrors.
  if (lw < 0) lx += lw, lxs += lw, lw = -lw;
  if (lh < 0) ly += lh, lys += lh, lh = -lh;
  RECT d = gdi::SurfaceRect(*t.dc, lx, ly, lx + lw, ly + lh);
  gdi::Paint pattern;
  if (gdi::RopNeedsPattern(op)) pattern = gdi::SelectedBrush(*t.dc);
  if (!s) {
    gdi::RopRect(t, d, op, &pattern, nullptr, 0, 0);
    return TRUE;
  }
  // Where the rectangle's corner comes from, from the unclamped corner.
  POINT sp = gdi::SurfacePoint(*s, lxs, lys);
  POINT dp = gdi::SurfacePoint(*t.dc, lx, ly);
  gdi::RopRect(t, d, op, &pattern, s->surface.get(), sp.x - dp.x, sp.y - dp.y);
  return TRUE;
}

// A negative extent covers [x + w, x) and mirrors the picture along that axis;
// negative extents on both sides cancel out. COLORONCOLOR and the two older
// modes sample the nearest pixel, HALFTONE averages the covered area.
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
  // Equal extents go straight to BitBlt, including two equal negative extents, which BitBlt
  // normalizes without mirroring.
  if (w == wSrc && h == hSrc) return BitBlt(dst, x, y, w, h, src, xSrc, ySrc, rop);
  if (!LookupDC(dst)) return FALSE;
  std::uint8_t op = gdi::RopIndex(rop);
  if (!gdi::RopNeedsSource(op)) return gdi::StretchFromSurface(dst, x, y, w, h, nullptr, 0, 0, 0, 0, rop) ? TRUE : FALSE;
  const DeviceContext* s = LookupDC(src);
  if (!s) return FALSE;
  if (!s->surface) return TRUE;
  POINT sp = gdi::SurfacePoint(*s, xSrc, ySrc);
  return gdi::StretchFromSurface(dst, x, y, w, h, s->surface.get(), sp.x, sp.y, wSrc, hSrc, rop) ? TRUE : FALSE;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  std::uint8_t op = gdi::RopIndex(rop);
  // PatBlt refuses operations that read a source.
  if (gdi::RopNeedsSource(op)) return FALSE;
  return gdi::StretchFromSurface(hdc, x, y, w, h, nullptr, 0, 0, 0, 0, rop) ? TRUE : FALSE;
}

}  // namespace win
