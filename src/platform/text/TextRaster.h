#pragma once
// Pixel work of text on a surface: solid boxes (opaque backgrounds, underlines)
// and anti-aliased glyph coverage, both limited to a clip in surface pixels.
// The fourth byte of a 32-bit surface is left as it is.
#include <cstdint>

#include "platform/core/WinTypes.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace win {

class TextRaster {
 public:
  TextRaster(Surface& surface, const Region& clip);

  void Fill(const RECT& r, COLORREF color);
  // A coverage mask of w x h bytes (rows of `w`) with its top-left corner at (x, y).
  void Blend(int x, int y, const std::uint8_t* coverage, int w, int h, COLORREF color);

 private:
  Surface& surface_;
  Region clip_;
};

}  // namespace win
