/*
 * Writes text pixels into a surface: solid rectangles with Fill and coverage-weighted glyph masks
 * with Blend. The constructor narrows the clip to the surface bounds, so every pixel written lies
 * inside the surface. Both methods go through each clip rectangle, intersect it with the target
 * box and touch only the bytes at offsets 0 to 2 of a pixel, in blue, green, red order.
 */
#include "platform/text/TextRaster.h"

namespace win {

TextRaster::TextRaster(Surface& surface, const Region& clip)
    : surface_(surface), clip_(clip.Intersect(Region(surface.Bounds()))) {}

void TextRaster::Fill(const RECT& r, COLORREF color) {
  if (IsRectEmptyValue(r)) return;
  const std::uint8_t red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
  const int bpp = surface_.BytesPerPixel();
  for (const RECT& c : clip_.Rects()) {
    RECT part = IntersectRects(c, r);
    if (IsRectEmptyValue(part)) continue;
    for (int y = part.top; y < part.bottom; ++y) {
      std::uint8_t* p = surface_.Row(y) + static_cast<std::ptrdiff_t>(part.left) * bpp;
      for (int x = part.left; x < part.right; ++x, p += bpp) {
        p[0] = blue;
        p[1] = green;
        p[2] = red;
      }
    }
  }
}

void TextRaster::Blend(int x, int y, const std::uint8_t* coverage, int w, int h, COLORREF color) {
  if (w <= 0 || h <= 0 || !coverage) return;
  const RECT box{x, y, x + w, y + h};
  const int channel[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
  const int bpp = surface_.BytesPerPixel();
  for (const RECT& c : clip_.Rects()) {
    RECT part = IntersectRects(c, box);
    if (IsRectEmptyValue(part)) continue;
    for (int row = part.top; row < part.bottom; ++row) {
      // The offset into the mask is the clipped row's distance from the mask top times w, plus the
      // clipped column's distance from x. A box cut at the top or left therefore starts in the
      // middle of the mask.
      const std::uint8_t* src = coverage + static_cast<std::ptrdiff_t>(row - y) * w + (part.left - x);
      std::uint8_t* p = surface_.Row(row) + static_cast<std::ptrdiff_t>(part.left) * bpp;
      for (int col = part.left; col < part.right; ++col, ++src, p += bpp) {
        const int a = *src;
        if (a == 0) continue;
        // Integer blend rounded to nearest by the +127. For example a=128 over p=0 with channel
        // 255 gives (0*127 + 255*128 + 127)/255 = 128, and a=255 gives the channel exactly.
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>((p[k] * (255 - a) + channel[k] * a + 127) / 255);
      }
    }
  }
}

}  // namespace win
