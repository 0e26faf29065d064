#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

#include "platform/core/WinFlags.h"

namespace win {

namespace {

// Light hinting fits stems to the pixel grid vertically only, so shapes keep
// their designed widths and the integer advances below stay honest.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;
constexpr FT_Int32 kMonoLoadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP;
constexpr int kDefaultEm = 11;    // lfHeight 0 draws like the system font
constexpr int kMaxPixels = 1024;  // beyond this a glyph bitmap is megabytes

FT_Library Library() {
  // Never released: faces live in process-wide caches whose destruction order
  // at exit is not ours to choose.
  static FT_Library library = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return library;
}

// Rounds num / den half up for num >= 0, and symmetrically for num < 0.
long long RoundDiv(long long num, long long den) {
  if (den <= 0) return 0;
  return num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den));
}

// Font-unit values that decide the pixel metrics of every size of a face.
struct Design {
  long long upem = 2048;
  long long winAscent = 0, winDescent = 0;  // the cell: what the platform measures a line with
  long long lineAscent = 0, lineDescent = 0, lineGap = 0;  // the typographic line, for external leading
  long long aveWidth = 0, maxAdvance = 0;
  long long underlinePosition = 0, underlineThickness = 0;
  long long strikeoutPosition = 0, strikeoutSize = 0;
  bool fixedPitch = false;
};

long long AdvanceUnits(FT_Face face, FT_ULong cp) {
  FT_UInt gi = FT_Get_Char_Index(face, cp);
  if (gi == 0) return -1;
  FT_Fixed units = 0;
  return FT_Get_Advance(face, gi, FT_LOAD_NO_SCALE, &units) == 0 ? static_cast<long long>(units) : -1;
}

// The average width that the platform reports: lowercase letters and the space
// weighted by their frequency in English text. Faces without a full lowercase
// alphabet fall back to the font's own average, then to half an em.
long long WeightedAverageWidth(FT_Face face, const TT_OS2* os2) {
  static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                       56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2, 166};
  long long sum = 0;
  bool complete = true;
  for (int i = 0; i < 27 && complete; ++i) {
    long long a = AdvanceUnits(face, i < 26 ? static_cast<FT_ULong>('a' + i) : ' ');
    if (a < 0) complete = false;
    sum += a * kWeights[i];
  }
  if (complete) return RoundDiv(sum, 1000);
  if (os2 && os2->xAvgCharWidth > 0) return os2->xAvgCharWidth;
  return face->units_per_EM / 2;
}

Design ReadDesign(FT_Face face) {
  Design d;
  d.upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  d.lineAscent = hhea ? hhea->Ascender : face->ascender;
  d.lineDescent = hhea ? -hhea->Descender : -face->descender;
  d.lineGap = hhea ? hhea->Line_Gap : 0;
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    d.winAscent = os2->usWinAscent;
    d.winDescent = os2->usWinDescent;
  } else {
    d.winAscent = d.lineAscent;
    d.winDescent = d.lineDescent;
  }
  if (d.winAscent + d.winDescent <= 0) {  // a face with no usable vertical metrics
    d.winAscent = d.upem * 4 / 5;
    d.winDescent = d.upem / 5;
  }
  d.aveWidth = WeightedAverageWidth(face, os2);
  d.maxAdvance = face->max_advance_width;
  d.underlinePosition = face->underline_position;
  d.underlineThickness = face->underline_thickness;
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    d.strikeoutPosition = os2->yStrikeoutPosition;
    d.strikeoutSize = os2->yStrikeoutSize;
  } else {
    d.strikeoutPosition = d.winAscent * 3 / 10;
    d.strikeoutSize = d.underlineThickness;
  }
  d.fixedPitch = FT_IS_FIXED_WIDTH(face);
  return d;
}

FT_Face OpenFace(const ResolvedFont& source) {
  if (source.file.empty() || !Library()) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), source.file.c_str(), source.index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  return face;
}

const std::optional<Design>& DesignOf(const ResolvedFont& source) {
  static std::map<std::pair<std::string, int>, std::optional<Design>> cache;
  auto key = std::make_pair(source.file, source.index);
  auto it = cache.find(key);
  if (it == cache.end()) {
    std::optional<Design> design;
    if (FT_Face face = OpenFace(source)) {
      design = ReadDesign(face);
      FT_Done_Face(face);
    }
    it = cache.emplace(key, design).first;
  }
  return it->second;
}

}  // namespace

std::string FontFace::RequestedName(const LOGFONT& lf) {
  std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  if (!name.empty()) return name;
  // No name: the pitch and family bits pick the kind of face, as on the platform.
  const int family = lf.lfPitchAndFamily & 0xF0;
  if ((lf.lfPitchAndFamily & 0x3) == 1 /* FIXED_PITCH */ || family == 0x30 /* FF_MODERN */) return "Courier New";
  if (family == 0x10 /* FF_ROMAN */) return "Times New Roman";
  return name;
}

struct FontFace::Metrics {
  int em, xEm, ascent, descent, externalLeading, aveCharWidth, maxCharWidth;
  int underlineOffset, underlineThickness, strikeoutOffset, strikeoutThickness;
  int boldStrength;
  bool fixedPitch, mono;
};

FontFace::FontFace(const ResolvedFont& source, FT_FaceRec_* face, const Metrics& m)
    : source_(source),
      face_(face),
      em_(m.em),
      xEm_(m.xEm),
      ascent_(m.ascent),
      descent_(m.descent),
      externalLeading_(m.externalLeading),
      aveCharWidth_(m.aveCharWidth),
      maxCharWidth_(m.maxCharWidth),
      fixedPitch_(m.fixedPitch),
      mono_(m.mono),
      boldStrength_(m.boldStrength),
      underlineOffset_(m.underlineOffset),
      underlineThickness_(m.underlineThickness),
      strikeoutOffset_(m.strikeoutOffset),
      strikeoutThickness_(m.strikeoutThickness) {}

FontFace::~FontFace() {
  if (face_) FT_Done_Face(face_);
}

std::shared_ptr<FontFace> FontFace::ForLogFont(const LOGFONT& lf) {
  const bool bold = lf.lfWeight >= FW_SEMIBOLD;
  const bool italic = lf.lfItalic != 0;
  const std::string name = RequestedName(lf);
  std::shared_ptr<FontFace> face = ForResolved(FontResolver::Resolve(name, bold, italic), lf);
  // A file that fontconfig lists but FreeType cannot read: draw with the UI face.
  if (!face && !name.empty()) face = ForResolved(FontResolver::Resolve("", bold, italic), lf);
  return face;
}

std::shared_ptr<FontFace> FontFace::ForResolved(const ResolvedFont& source, const LOGFONT& lf) {
  const std::optional<Design>& design = DesignOf(source);
  if (!design) return nullptr;
  const Design& d = *design;
  const long long cellUnits = d.winAscent + d.winDescent;

  Metrics m{};
  const long long requested = lf.lfHeight;
  if (requested > 0) {
    // A positive height is the cell; the em follows from the face's proportions.
    const long long cell = std::min<long long>(requested, kMaxPixels);
    m.em = static_cast<int>(std::clamp<long long>(RoundDiv(cell * d.upem, cellUnits), 1, kMaxPixels));
    m.ascent = static_cast<int>(RoundDiv(cell * d.winAscent, cellUnits));
    m.descent = static_cast<int>(cell) - m.ascent;
  } else {
    const long long em = requested < 0 ? std::min<long long>(-requested, kMaxPixels) : kDefaultEm;
    m.em = static_cast<int>(em);
    m.ascent = static_cast<int>(RoundDiv(d.winAscent * em, d.upem));
    m.descent = static_cast<int>(RoundDiv(d.winDescent * em, d.upem));
  }
  m.xEm = m.em;
  if (lf.lfWidth > 0 && d.aveWidth > 0)  // a width asks for that average character width
    m.xEm = static_cast<int>(
        std::clamp<long long>(RoundDiv(std::min<long long>(lf.lfWidth, kMaxPixels) * d.upem, d.aveWidth), 1, kMaxPixels));
  m.boldStrength = source.syntheticBold ? std::max(1, m.em / 16) : 0;
  m.mono = lf.lfQuality == NONANTIALIASED_QUALITY;
  m.fixedPitch = d.fixedPitch;

  const long long typographic = d.lineAscent + d.lineDescent + d.lineGap;
  m.externalLeading = static_cast<int>(RoundDiv(std::max<long long>(0, typographic - cellUnits) * m.em, d.upem));
  m.aveCharWidth = std::max(1, static_cast<int>(RoundDiv(d.aveWidth * m.xEm, d.upem))) + m.boldStrength;
  m.maxCharWidth = std::max(1, static_cast<int>(RoundDiv(d.maxAdvance * m.xEm, d.upem))) + m.boldStrength;

  m.underlineThickness = std::max(1, static_cast<int>(RoundDiv(d.underlineThickness * m.em, d.upem)));
  int below = static_cast<int>(RoundDiv(-d.underlinePosition * m.em, d.upem)) - m.underlineThickness / 2;
  // At least one row clear of the baseline, and inside the cell when the descent allows.
  m.underlineOffset = std::min(std::max(below, std::min(1, m.descent)), std::max(0, m.descent - m.underlineThickness));
  m.strikeoutThickness = std::max(1, static_cast<int>(RoundDiv(d.strikeoutSize * m.em, d.upem)));
  m.strikeoutOffset = static_cast<int>(RoundDiv(d.strikeoutPosition * m.em, d.upem));

  using Key = std::tuple<std::string, int, int, int, int, int, bool, bool, bool>;
  static std::map<Key, std::shared_ptr<FontFace>> cache;
  Key key{source.file, source.index, m.em, m.xEm, m.ascent, m.descent, source.syntheticBold, source.syntheticItalic,
          m.mono};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;

  FT_Face face = OpenFace(source);
  if (!face) return nullptr;
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(m.xEm), static_cast<FT_UInt>(m.em)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  std::shared_ptr<FontFace> result(new FontFace(source, face, m));
  cache.emplace(key, result);
  return result;
}

int FontFace::Advance(char32_t cp) {
  auto it = advances_.find(cp);
  if (it != advances_.end()) return it->second;
  int px = 0;
  // Control characters take no room: a stray CR or LF in a single line of text
  // must not show up as a box.
  if (cp >= 0x20) {
    FT_UInt gi = FT_Get_Char_Index(face_, cp);  // 0: the face's missing-glyph box
    FT_Fixed units = 0;
    if (FT_Get_Advance(face_, gi, FT_LOAD_NO_SCALE, &units) == 0)
      px = static_cast<int>(RoundDiv(static_cast<long long>(units) * xEm_, face_->units_per_EM)) + boldStrength_;
  }
  advances_.emplace(cp, px);
  return px;
}

const Glyph& FontFace::GlyphOf(char32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  g.advance = Advance(cp);
  if (cp >= 0x20) {
    FT_UInt gi = FT_Get_Char_Index(face_, cp);
    if (FT_Load_Glyph(face_, gi, mono_ ? kMonoLoadFlags : kLoadFlags) == 0) {
      FT_GlyphSlot slot = face_->glyph;
      if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (source_.syntheticItalic) {
          FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};
          FT_Outline_Transform(&slot->outline, &shear);
        }
        if (boldStrength_ > 0) FT_Outline_EmboldenXY(&slot->outline, boldStrength_ * 64, 0);
      }
      if (FT_Render_Glyph(slot, mono_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
        for (int y = 0; y < g.height; ++y) {
          const int row = bm.pitch >= 0 ? y : y - (g.height - 1);  // negative pitch: the bottom row comes first
          const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
          std::uint8_t* dst = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
          if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < g.width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
          } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(dst, src, static_cast<std::size_t>(g.width));
          }
        }
      }
    }
  }
  return glyphs_.emplace(cp, std::move(g)).first->second;
}

}  // namespace win
