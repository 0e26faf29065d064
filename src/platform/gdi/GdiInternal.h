#pragma once
// Internals shared by the GDI implementation files: pixel spans, ternary raster
// operations, brushes and pens made ready for drawing, and the drawing target of
// a DC (its surface and effective clip). Nothing outside platform/gdi includes it.
#include <cstdint>

#include "platform/core/WinFlags.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace win::gdi {

template <class H>
HGDIOBJ AsObject(H h) {
  return MakeHandle<HGDIOBJ>(HandleValue(h));
}

// Coordinates are carried to the surface in 64-bit arithmetic and clamped to
// +-2^29, so that no later sum or product overflows whatever a caller passed,
// and loops only ever run over what the clip lets through.
constexpr long long kCoordLimit = 1LL << 29;
constexpr LONG ClampCoord(long long v) {
  return static_cast<LONG>(v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v);
}
POINT SurfacePoint(const DeviceContext& dc, long long x, long long y);
RECT SurfaceRect(const DeviceContext& dc, long long left, long long top, long long right, long long bottom);
inline RECT SurfaceRect(const DeviceContext& dc, const RECT& r) {
  return SurfaceRect(dc, r.left, r.top, r.right, r.bottom);
}
// x, y, w, h with negative extents turned around: [x + w, x) when w < 0.
RECT SurfaceRectXYWH(const DeviceContext& dc, long long x, long long y, long long w, long long h);

// A pixel as a 32-bit surface stores it: blue in the low byte, then green, red
// and the fourth byte. Pixels read from 24-bit surfaces have a fourth byte of 0.
using Pixel = std::uint32_t;

constexpr Pixel PixelFromColor(COLORREF c) {
  return static_cast<Pixel>(GetBValue(c)) | (static_cast<Pixel>(GetGValue(c)) << 8) |
         (static_cast<Pixel>(GetRValue(c)) << 16);
}
constexpr COLORREF ColorFromPixel(Pixel p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
constexpr int PixelB(Pixel p) { return p & 0xFF; }
constexpr int PixelG(Pixel p) { return (p >> 8) & 0xFF; }
constexpr int PixelR(Pixel p) { return (p >> 16) & 0xFF; }
constexpr int PixelA(Pixel p) { return (p >> 24) & 0xFF; }
constexpr Pixel MakePixel(int r, int g, int b, int a = 0) {
  return static_cast<Pixel>(b & 0xFF) | (static_cast<Pixel>(g & 0xFF) << 8) | (static_cast<Pixel>(r & 0xFF) << 16) |
         (static_cast<Pixel>(a & 0xFF) << 24);
}

Pixel ReadPixel(const Surface& s, int x, int y);
void WritePixel(Surface& s, int x, int y, Pixel p);
void ReadSpan(const Surface& s, int x, int y, int n, Pixel* out);
void WriteSpan(Surface& s, int x, int y, int n, const Pixel* in);
void FillSpan(Surface& s, int x, int y, int n, Pixel p);

// Ternary raster operations, by the operation's index byte (bits 16..23 of the
// DWORD code). The index is the truth table over pattern 0xF0, source 0xCC and
// destination 0xAA.
constexpr std::uint8_t RopIndex(DWORD rop) { return static_cast<std::uint8_t>((rop >> 16) & 0xFF); }
constexpr bool RopNeedsSource(std::uint8_t op) { return ((op >> 2) & 0x33) != (op & 0x33); }
constexpr bool RopNeedsPattern(std::uint8_t op) { return ((op >> 4) & 0x0F) != (op & 0x0F); }
constexpr bool RopNeedsDest(std::uint8_t op) { return ((op >> 1) & 0x55) != (op & 0x55); }
constexpr std::uint8_t kRopSrcCopy = 0xCC, kRopPatCopy = 0xF0, kRopPatInvert = 0x5A, kRopDstInvert = 0x55,
                       kRopSrcAnd = 0x88, kRopSrcInvert = 0x66;
// dst[i] = op(pat[i], src[i], dst[i]); pat or src may be null when the op does not use them.
void ApplyRop(std::uint8_t op, const Pixel* pat, const Pixel* src, Pixel* dst, int n);

// A brush made ready for drawing.
struct Paint {
  enum class Kind { None, Solid, Tile };
  Kind kind = Kind::None;
  Pixel color = 0;
  SurfacePtr tile;  // pattern and hatch brushes
  POINT org;        // surface pixel on which the tile's (0,0) lands
  // Pattern pixels of surface row y from column x on.
  void Row(int x, int y, int n, Pixel* out) const;
};

// A brush handle, a (COLOR_xxx + 1) value or DC_BRUSH, for drawing on `dc`.
// False for a stale or foreign handle.
bool ResolveBrush(const DeviceContext& dc, HBRUSH brush, Paint& out);
// The brush selected into `dc`.
Paint SelectedBrush(const DeviceContext& dc);

struct Pen {
  bool none = false;
  Pixel color = 0;
  int width = 1;
  UINT style = PS_SOLID;
};
Pen SelectedPen(const DeviceContext& dc);

// Where a DC draws: its surface and the effective clip in surface pixels.
struct Target {
  HDC hdc = nullptr;
  DeviceContext* dc = nullptr;
  Surface* surface = nullptr;  // null: a memory DC without a bitmap, nothing is drawn
  Region clip;
};
// False for a stale or foreign handle.
bool GetTarget(HDC hdc, Target& out);

// Applies op over the pixels of `area` (surface pixels) inside the target's clip.
// With a source, source pixel = destination pixel + (dx, dy); destination pixels
// whose source lies outside the source surface are left alone. The source may be
// the target surface itself.
void RopRect(Target& t, const RECT& area, std::uint8_t op, const Paint* pattern, const Surface* source, int dx,
             int dy);
void RopRegion(Target& t, const Region& area, std::uint8_t op, const Paint* pattern);
void FillRegionWith(Target& t, const Region& area, const Paint& paint);
// Sets single pixels (surface coordinates) that lie inside the clip.
void PlotPixel(Target& t, int x, int y, Pixel p);

// StretchBlt from a surface (coordinates in its pixels; null when the operation
// needs no source), by the destination DC's stretch mode unless `halftone` is set.
bool StretchFromSurface(HDC dst, int x, int y, int w, int h, const Surface* src, int xs, int ys, int ws, int hs,
                        DWORD rop, bool halftone = false);

// Resamples a source rectangle (extents may be negative to mirror) onto a
// destination of w x h pixels, one destination row at a time.
// Nearest neighbour samples each destination pixel's centre; box averages every
// source pixel the destination pixel covers, weighted by the covered area.
class Resampler {
 public:
  // Only destination pixels inside `window` (destination pixel indexes; empty:
  // all of them) can be asked for.
  Resampler(const Surface& source, int xSrc, int ySrc, int wSrc, int hSrc, int wDst, int hDst, bool box,
            bool premultiplied = false, RECT window = RECT{});
  // Destination pixels [x0, x0 + n) of row y; valid[i] is 0 where the pixel's
  // source lies outside the source surface.
  void Row(int y, int x0, int n, Pixel* out, std::uint8_t* valid) const;

 private:
  struct Taps {
    std::vector<int> first;  // per destination index: start in index/weight, size n + 1
    std::vector<int> index;
    std::vector<std::int64_t> weight;
  };
  static Taps BuildTaps(int srcStart, int srcLen, bool flip, int dstLen, int srcLimit, bool box, int from, int to);

  const Surface& src_;
  int xFrom_ = 0, yFrom_ = 0;
  Taps xs_, ys_;
  bool premultiplied_;
};

// Rows of a rectangle with corners rounded by a w x h ellipse (w = width and
// h = height of the rectangle give an ellipse).
// Only rows in [rowsFrom, rowsTo) are built, so that a huge shape costs only
// what is visible.
Region RoundRectRegion(const RECT& r, int w, int h, LONG rowsFrom = -kCoordLimit, LONG rowsTo = kCoordLimit);

// DrawEdge on a rectangle in surface pixels; with BF_ADJUST `r` shrinks by
// what was drawn.
void DrawEdgeOnSurface(Target& t, RECT& r, UINT edge, UINT flags);
void FillSurfaceRect(Target& t, const RECT& r, Pixel color);

// Stock objects and the deferred deletion of selected objects.
HGDIOBJ StockObject(int which);
HBITMAP DefaultBitmap();  // the 1x1 bitmap every new memory DC starts with
bool IsStockObject(HGDIOBJ h);
// Deletes an object that DeleteObject marked while a DC still used it, once no
// DC uses it any more.
void ReleaseIfUnused(HGDIOBJ h);
void ReleaseStateObjects(const DcState& state);

// Surfaces and bitmaps.
HBITMAP CreateBitmapObject(SurfacePtr surface);
SurfacePtr CopySurface(const Surface& s, int bitsPerPixel, bool topDown);

// Stock icons and cursors, drawn on first use.
SurfacePtr DrawStockIcon(int id);    // 32x32, 32 bits with alpha; null for an unknown id
SurfacePtr DrawStockCursor(int id);  // 32x32 arrow-like images
POINT StockCursorHotspot(int id);

}  // namespace win::gdi
