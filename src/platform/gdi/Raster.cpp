// Pixel spans and ternary raster operations over clipped areas of a surface.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiInternal.h"

namespace win::gdi {

// Packs the pixel's bytes with the first byte in bits 0-7, the second in bits 8-15 and the third
// in bits 16-23. For example, the bytes 0x10 0x20 0x30 become 0x302010. At 24 bits the top byte
// stays zero; at 32 bits it holds the fourth byte.
Pixel ReadPixel(const Surface& s, int x, int y) {
  const std::uint8_t* p = s.Row(y) + static_cast<std::ptrdiff_t>(x) * s.BytesPerPixel();
  Pixel v = static_cast<Pixel>(p[0]) | (static_cast<Pixel>(p[1]) << 8) | (static_cast<Pixel>(p[2]) << 16);
  if (s.BitsPerPixel() == 32) v |= static_cast<Pixel>(p[3]) << 24;
  return v;
}

// Does the reverse of ReadPixel. At 24 bits, bits 24-31 of v are dropped.
void WritePixel(Surface& s, int x, int y, Pixel v) {
  std::uint8_t* p = s.Row(y) + static_cast<std::ptrdiff_t>(x) * s.BytesPerPixel();
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  if (s.BitsPerPixel() == 32) p[3] = static_cast<std::uint8_t>(v >> 24);
}

// Nothing is bounds-checked: the caller keeps x..x+n inside row y. At 32 bits the row's bytes are
// copied straight into the Pixel array.
void ReadSpan(const Surface& s, int x, int y, int n, Pixel* out) {
  const std::uint8_t* p = s.Row(y);
  if (s.BitsPerPixel() == 32) {
    std::memcpy(out, p + static_cast<std::ptrdiff_t>(x) * 4, static_cast<std::size_t>(n) * 4);
    return;
  }
  p += static_cast<std::ptrdiff_t>(x) * 3;
  for (int i = 0; i < n; ++i, p += 3)
    out[i] = static_cast<Pixel>(p[0]) | (static_cast<Pixel>(p[1]) << 8) | (static_cast<Pixel>(p[2]) << 16);
}

void WriteSpan(Surface& s, int x, int y, int n, const Pixel* in) {
  std::uint8_t* p = s.Row(y);
  if (s.BitsPerPixel() == 32) {
    std::memcpy(p + static_cast<std::ptrdiff_t>(x) * 4, in, static_cast<std::size_t>(n) * 4);
    return;
  }
  p += static_cast<std::ptrdiff_t>(x) * 3;
  for (int i = 0; i < n; ++i, p += 3) {
    p[0] = static_cast<std::uint8_t>(in[i]);
    p[1] = static_cast<std::uint8_t>(in[i] >> 8);
    p[2] = static_cast<std::uint8_t>(in[i] >> 16);
  }
}

// At 32 bits the row is filled as Pixel words. At 24 bits the three low bytes of v are repeated
// across the span.
void FillSpan(Surface& s, int x, int y, int n, Pixel v) {
  std::uint8_t* p = s.Row(y);
  if (s.BitsPerPixel() == 32) {
    Pixel* q = reinterpret_cast<Pixel*>(p) + x;
    std::fill(q, q + n, v);
    return;
  }
  p += static_cast<std::ptrdiff_t>(x) * 3;
  std::uint8_t b = static_cast<std::uint8_t>(v), g = static_cast<std::uint8_t>(v >> 8),
               r = static_cast<std::uint8_t>(v >> 16);
  for (int i = 0; i < n; ++i, p += 3) p[0] = b, p[1] = g, p[2] = r;
}

// Applies ternary raster code op to n pixels, writing the result into D, which also supplies the
// destination value. P or S may be null; the cases listed here read only the arrays their formulas
// name.
void ApplyRop(std::uint8_t op, const Pixel* P, const Pixel* S, Pixel* D, int n) {
  switch (op) {
    case 0x00: std::fill(D, D + n, 0u); return;                                   // BLACKNESS
    case 0xFF: std::fill(D, D + n, 0xFFFFFFFFu); return;                          // WHITENESS
    case 0xCC: std::copy(S, S + n, D); return;                                    // SRCCOPY
    case 0xF0: std::copy(P, P + n, D); return;                                    // PATCOPY
    case 0x33: for (int i = 0; i < n; ++i) D[i] = ~S[i]; return;                  // NOTSRCCOPY
    case 0x55: for (int i = 0; i < n; ++i) D[i] = ~D[i]; return;                  // DSTINVERT
    case 0x88: for (int i = 0; i < n; ++i) D[i] &= S[i]; return;                  // SRCAND
    case 0xEE: for (int i = 0; i < n; ++i) D[i] |= S[i]; return;                  // SRCPAINT
    case 0x66: for (int i = 0; i < n; ++i) D[i] ^= S[i]; return;                  // SRCINVERT
    case 0x44: for (int i = 0; i < n; ++i) D[i] = S[i] & ~D[i]; return;           // SRCERASE
    case 0x11: for (int i = 0; i < n; ++i) D[i] = ~(S[i] | D[i]); return;         // NOTSRCERASE
    case 0xC0: for (int i = 0; i < n; ++i) D[i] = P[i] & S[i]; return;            // MERGECOPY
    case 0xBB: for (int i = 0; i < n; ++i) D[i] = ~S[i] | D[i]; return;           // MERGEPAINT
    case 0x5A: for (int i = 0; i < n; ++i) D[i] ^= P[i]; return;                  // PATINVERT
    case 0xFB: for (int i = 0; i < n; ++i) D[i] = P[i] | ~S[i] | D[i]; return;    // PATPAINT
    case 0xAA: return;                                                            // the destination
    default: break;
  }
  // Any other operation: OR the minterms of its truth table.
  for (int i = 0; i < n; ++i) {
    Pixel p = P ? P[i] : 0, s = S ? S[i] : 0, d = D[i], r = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if (!((op >> bit) & 1)) continue;
      r |= ((bit & 4) ? p : ~p) & ((bit & 2) ? s : ~s) & ((bit & 1) ? d : ~d);
    }
    D[i] = r;
  }
}

// Writes n pattern pixels for the run starting at (x, y). A solid paint, a paint that is not a
// tile, or a tile with no size gives color. Otherwise the tile is repeated from org.
void Paint::Row(int x, int y, int n, Pixel* out) const {
  if (kind != Kind::Tile || !tile || tile->Width() == 0 || tile->Height() == 0) {
    std::fill(out, out + n, color);
    return;
  }
  int tw = tile->Width(), th = tile->Height();
  // The double modulo keeps the index non-negative left of or above the origin. For example, y -
  // org.y = -3 with th = 8 gives (-3 + 8) % 8 = 5.
  int ty = ((y - org.y) % th + th) % th;
  int tx = ((x - org.x) % tw + tw) % tw;
  for (int i = 0; i < n; ++i) {
    // The fourth byte of tile pixels is cleared, so 32-bit tiles match the zero top byte of 24-bit
    // ones.
    out[i] = ReadPixel(*tile, tx, ty) & 0x00FFFFFF;
    if (++tx == tw) tx = 0;
  }
}

namespace {

// Runs op over one rectangle that is already inside the clip and, when there
// is a source, already inside the source.
void RopPiece(Surface& dst, const RECT& r, std::uint8_t op, const Paint* pattern, const Surface* src, int dx, int dy,
              std::vector<Pixel>& pbuf, std::vector<Pixel>& sbuf, std::vector<Pixel>& dbuf) {
  int n = r.right - r.left;
  if (n <= 0) return;
  bool usesSrc = src && RopNeedsSource(op);
  bool usesPat = RopNeedsPattern(op);
  bool usesDst = RopNeedsDest(op);
  // The fast path is used when the depths match: whole rows of bytes are moved with no unpacking.
  if (op == kRopSrcCopy && usesSrc && src->BitsPerPixel() == dst.BitsPerPixel()) {
    int bpp = dst.BytesPerPixel();
    for (int y = r.top; y < r.bottom; ++y)
      std::memmove(dst.Row(y) + static_cast<std::ptrdiff_t>(r.left) * bpp,
                   src->Row(y + dy) + static_cast<std::ptrdiff_t>(r.left + dx) * bpp, static_cast<std::size_t>(n) * bpp);
    return;
  }
  // A solid pattern copy needs no buffers and only fills each row.
  if (op == kRopPatCopy && pattern && pattern->kind == Paint::Kind::Solid) {
    for (int y = r.top; y < r.bottom; ++y) FillSpan(dst, r.left, y, n, pattern->color);
    return;
  }
  // The three buffers belong to the caller and are reused across every piece of one call, so each
  // grows only to the widest piece.
  pbuf.resize(n);
  sbuf.resize(n);
  dbuf.resize(n);
  for (int y = r.top; y < r.bottom; ++y) {
    if (usesPat) pattern->Row(r.left, y, n, pbuf.data());
    if (usesSrc) ReadSpan(*src, r.left + dx, y + dy, n, sbuf.data());
    if (usesDst) ReadSpan(dst, r.left, y, n, dbuf.data());
    ApplyRop(op, usesPat ? pbuf.data() : nullptr, usesSrc ? sbuf.data() : nullptr, dbuf.data(), n);
    WriteSpan(dst, r.left, y, n, dbuf.data());
  }
}

// True when op reads a pattern but there is none, or the paint's kind is None.
bool PatternMissing(std::uint8_t op, const Paint* pattern) {
  return RopNeedsPattern(op) && (!pattern || pattern->kind == Paint::Kind::None);
}

}  // namespace

// Runs op over area, limited by the target's clip. When a source is used, dx and dy map
// destination coordinates to source coordinates.
void RopRect(Target& t, const RECT& area, std::uint8_t op, const Paint* pattern, const Surface* source, int dx,
             int dy) {
  if (!t.surface || IsRectEmptyValue(area)) return;
  // A hollow brush paints nothing in operations that need a pattern.
  if (PatternMissing(op, pattern)) return;
  bool usesSrc = source && RopNeedsSource(op);
  RECT bounds = area;
  // This empty placeholder lives until the function returns, so src may point at it during the
  // clip loop.
  Surface temp(0, 0, 24);
  const Surface* src = usesSrc ? source : nullptr;
  if (src) {
    // The source bounds moved by -dx, -dy are where source pixels exist in destination space. For
    // example, a source 100 wide with dx = 20 covers destination x from -20 to 80.
    bounds = IntersectRects(bounds, OffsetRectValue(src->Bounds(), -dx, -dy));
    if (IsRectEmptyValue(bounds)) return;
    if (src == t.surface) {
      // Same surface: copy the source first so that overlapping pieces read
      // what was there before the call.
      RECT sr = OffsetRectValue(bounds, dx, dy);
      temp = Surface(sr.right - sr.left, -(sr.bottom - sr.top), src->BitsPerPixel());
      int bpp = src->BytesPerPixel();
      for (int y = sr.top; y < sr.bottom; ++y)
        std::memcpy(temp.Row(y - sr.top), src->Row(y) + static_cast<std::ptrdiff_t>(sr.left) * bpp,
                    static_cast<std::size_t>(sr.right - sr.left) * bpp);
      src = &temp;
      // Rebasing the offsets makes r.left + dx index into temp. For example, with sr.left = 50 and
      // dx = 20, destination x 30 maps to source x 50; the new dx is -30, giving temp x 0.
      dx -= sr.left;
      dy -= sr.top;
    }
  }
  std::vector<Pixel> pbuf, sbuf, dbuf;
  for (const RECT& c : t.clip.Rects()) {
    // Clip rectangles are sorted by top, so once one starts at or below bounds.bottom, none of the
    // rest can overlap.
    if (c.top >= bounds.bottom) break;
    RECT piece = IntersectRects(c, bounds);
    if (IsRectEmptyValue(piece)) continue;
    RopPiece(*t.surface, piece, op, pattern, src, dx, dy, pbuf, sbuf, dbuf);
  }
}

// Applies a source-free op to the part of area inside the clip. The intersection is made once,
// then each of its rectangles is painted.
void RopRegion(Target& t, const Region& area, std::uint8_t op, const Paint* pattern) {
  if (!t.surface || area.IsEmpty()) return;
  if (PatternMissing(op, pattern)) return;
  Region clipped = t.clip.Intersect(area);
  std::vector<Pixel> pbuf, sbuf, dbuf;
  for (const RECT& r : clipped.Rects()) RopPiece(*t.surface, r, op, pattern, nullptr, 0, 0, pbuf, sbuf, dbuf);
}

void FillRegionWith(Target& t, const Region& area, const Paint& paint) { RopRegion(t, area, kRopPatCopy, &paint); }

// Writes p only when the target has a surface and (x, y) is inside the clip.
void PlotPixel(Target& t, int x, int y, Pixel p) {
  if (t.surface && t.clip.Contains(x, y)) WritePixel(*t.surface, x, y, p);
}

}  // namespace win::gdi
