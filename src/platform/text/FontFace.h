#pragma once
// The rasteriser state of one font at one size: metrics in pixels and a cache
// of rendered glyphs.
//
// Fixed rendering settings, chosen once so that every run draws the same
// pixels (golden images depend on it):
//   - outlines only (embedded bitmaps ignored), light hinting (vertical only:
//     stems stay crisp, glyph shapes and positions stay as designed);
//   - 8-bit grey coverage, blended linearly; NONANTIALIASED_QUALITY renders
//     with monochrome hinting and full coverage instead;
//   - advances are whole pixels per glyph: the design advance scaled to the
//     size and rounded half up, no kerning, so a string's width is the sum of
//     its characters' widths as on the original platform;
//   - synthetic bold widens every stroke and advance by whole pixels;
//     synthetic italic shears by 0.2.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/WinTypes.h"
#include "platform/text/FontResolver.h"

struct FT_FaceRec_;

namespace win {

struct Glyph {
  int advance = 0;         // pixels the pen moves
  int left = 0;            // bitmap's left edge, from the pen position
  int top = 0;             // bitmap rows above the baseline
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;  // width * height, rows from the top, 0..255
};

class FontFace {
 public:
  // The face that draws `lf`, shared by every font with the same file, size and
  // style. Null only when not even the fallback face can be loaded.
  static std::shared_ptr<FontFace> ForLogFont(const LOGFONT& lf);
  // The face of an already resolved file at the size and quality of `lf`
  // (the resolution's synthetic flags decide the style). Null if unreadable.
  static std::shared_ptr<FontFace> ForResolved(const ResolvedFont& source, const LOGFONT& lf);
  // The face name that `lf` asks for (an empty name picks one by pitch and family).
  static std::string RequestedName(const LOGFONT& lf);

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The file and family first loaded for this key; faces asked for by other
  // names may share it, so names and genres come from the resolver instead.
  const ResolvedFont& Source() const { return source_; }
  int Em() const { return em_; }
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int Height() const { return ascent_ + descent_; }
  int InternalLeading() const { return Height() - em_; }
  int ExternalLeading() const { return externalLeading_; }
  int AveCharWidth() const { return aveCharWidth_; }
  int MaxCharWidth() const { return maxCharWidth_; }
  bool FixedPitch() const { return fixedPitch_; }
  int UnderlineOffset() const { return underlineOffset_; }     // rows below the baseline to the line's top
  int UnderlineThickness() const { return underlineThickness_; }
  int StrikeoutOffset() const { return strikeoutOffset_; }     // rows above the baseline to the line's top
  int StrikeoutThickness() const { return strikeoutThickness_; }

  int Advance(char32_t cp);
  const Glyph& GlyphOf(char32_t cp);

 private:
  struct Metrics;
  FontFace(const ResolvedFont& source, FT_FaceRec_* face, const Metrics& m);

  ResolvedFont source_;
  FT_FaceRec_* face_ = nullptr;
  int em_ = 0, xEm_ = 0, ascent_ = 0, descent_ = 0, externalLeading_ = 0;
  int aveCharWidth_ = 0, maxCharWidth_ = 0;
  bool fixedPitch_ = false, mono_ = false;
  int boldStrength_ = 0;  // extra pixels of synthetic bold
  int underlineOffset_ = 1, underlineThickness_ = 1, strikeoutOffset_ = 0, strikeoutThickness_ = 1;
  std::unordered_map<char32_t, int> advances_;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace win
