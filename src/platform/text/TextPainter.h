#pragma once
// Draws runs of text on a DC: glyphs in the text colour, opaque boxes in the
// background colour, underlines and strike-outs, all inside the DC's clip and
// an optional extra rectangle.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/gdi/DeviceContext.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextRaster.h"

namespace win {

// The font a DC draws text with: the selected font, else the system font.
struct DcFont {
  std::shared_ptr<FontFace> face;
  LOGFONT lf;
};
// False when no face can be loaded at all (no usable font on the machine).
bool FontOfDC(DeviceContext& dc, DcFont& out);

class TextPainter {
 public:
  // extraClip: a rectangle in logical units that drawing must also stay inside.
  TextPainter(DeviceContext& dc, const DcFont& font, const RECT* extraClip);

  // Fills a logical rectangle with the DC's background colour.
  void FillBackground(const RECT& logical);

  struct Run {
    std::u32string_view chars;
    const int* advances = nullptr;         // one per character
    const std::uint8_t* underlined = nullptr;  // one per character, or null: access-key underlines
    bool glyphs = true;     // false: only the access-key underlines (DT_PREFIXONLY)
  };
  // Draws a run whose character cell has its top-left corner at logical (x, top).
  void Draw(const Run& run, int x, int top);

 private:
  DeviceContext& dc_;
  const DcFont& font_;
  std::optional<TextRaster> raster_;  // none when the DC has no surface
};

}  // namespace win
