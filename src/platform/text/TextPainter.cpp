/*
 * Finds the font a DC draws with and paints runs of text onto the DC's surface. FontOfDC tries the
 * DC's selected font, then the stock system font, then a built-in fallback description. It loads a
 * face from that font when none is loaded yet. A TextPainter is built with that DcFont and works
 * out its clip once, as the DC's clip narrowed by an optional extra rectangle. Drawing maps
 * logical positions to surface pixels, puts the baseline at top plus ascent and moves the pen by
 * the caller's advances. Without a surface every method does nothing.
 */
#include "platform/text/TextPainter.h"

#include <algorithm>
#include <cstdio>

#include "platform/gdi/Gdi.h"

namespace win {

bool FontOfDC(DeviceContext& dc, DcFont& out) {
  GdiObject* object = LookupGdiObject(dc.state.font, OBJ_FONT);
  if (!object) object = LookupGdiObject(GetStockObject(SYSTEM_FONT), OBJ_FONT);
  if (object) {
    // The face is loaded on first use and kept on the GDI object, so later draws with the same
    // font reuse it.
    if (!object->face) object->face = FontFace::ForLogFont(object->font);
    out.face = object->face;
    out.lf = object->font;
  } else {
    // No stock font to lean on: draw with what the system font would be.
    static const LOGFONT systemFont = [] {
      LOGFONT lf;
      lf.lfHeight = -11;
      lf.lfWeight = FW_NORMAL;
      std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "MS Sans Serif");
      return lf;
    }();
    // Loaded once per process from systemFont; the return below reports whether any face was
    // obtained.
    static const std::shared_ptr<FontFace> systemFace = FontFace::ForLogFont(systemFont);
    out.face = systemFace;
    out.lf = systemFont;
  }
  return out.face != nullptr;
}

TextPainter::TextPainter(DeviceContext& dc, const DcFont& font, const RECT* extraClip) : dc_(dc), font_(font) {
  if (!dc.surface) return;
  Region clip = dc.EffectiveClip();
  // The extra rectangle is turned into surface pixels so that it is in the same space as the DC's
  // clip before the two are intersected.
  if (extraClip) clip = clip.Intersect(Region(dc.ToSurface(*extraClip)));
  raster_.emplace(*dc.surface, clip);
}

void TextPainter::FillBackground(const RECT& logical) {
  if (raster_) raster_->Fill(dc_.ToSurface(logical), dc_.state.bkColor & 0xFFFFFF);
}

void TextPainter::Draw(const Run& run, int x, int top) {
  if (!raster_) return;
  FontFace& face = *font_.face;
  // The mask keeps the three colour bytes of the COLORREF and drops its top byte.
  const COLORREF color = dc_.state.textColor & 0xFFFFFF;
  const POINT origin = dc_.ToSurface(POINT{x, top});
  // A glyph's top is its height above the baseline, so its bitmap starts at baseline - g.top.
  const int baseline = origin.y + face.Ascent();
  const int underlineTop = baseline + face.UnderlineOffset();
  int pen = origin.x;
  for (std::size_t i = 0; i < run.chars.size(); ++i) {
    const int advance = run.advances[i];
    if (run.glyphs) {
      const Glyph& g = face.GlyphOf(run.chars[i]);
      raster_->Blend(pen + g.left, baseline - g.top, g.coverage.data(), g.width, g.height, color);
    }
    if (run.underlined && run.underlined[i])
      raster_->Fill(RECT{pen, underlineTop, pen + advance, underlineTop + face.UnderlineThickness()}, color);
    pen += advance;
  }
  // A prefix-only run draws no font underline or strike-out, only the access-key marks drawn
  // above.
  if (!run.glyphs) return;
  const int left = std::min(origin.x, pen), right = std::max(origin.x, pen);  // negative dx may run leftwards
  if (font_.lf.lfUnderline)
    raster_->Fill(RECT{left, underlineTop, right, underlineTop + face.UnderlineThickness()}, color);
  if (font_.lf.lfStrikeOut) {
    const int strikeTop = baseline - face.StrikeoutOffset();
    raster_->Fill(RECT{left, strikeTop, right, strikeTop + face.StrikeoutThickness()}, color);
  }
}

}  // namespace win
