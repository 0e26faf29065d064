#pragma once
// Image references of the options file: the value of a key that names a
// piece of the master image or an image file.
//
//   @LLLL@TTTT@RRRR@BBBB@C@M                       glyph cut from the master image
//   ^LLLL^TTTT^RRRR^BBBB^WLLL^WTTT^WRRR^WBBB^C^M^S^W  border mask cut from the master image
//   ~LLLL~TTTT~RRRR~BBBB~SS~M                      texture cut from the master image
//   !FILE.BMP!C!M!K[!WL!WT!WR!WB]                  an image file of its own
//   FILE.BMP                                       an image file, with fixed settings
//   <name> (L,T,R,B) (C,M,W,S)                     "#" form: a piece of the master image
//
// "@", "^" and "~" are read by fixed character columns; a column that is not
// an integer (or lies past the end of the value) raises EConvertError, which
// aborts the load. JPEG names (".JPG", ".JPEG") are patterns, read by a pass
// of their own.
#include <cstdint>
#include <string>
#include <string_view>

#include "skin/SkinTables.h"

enum TvlReferenceKind {
  rkNone,      // not an image
  rkGlyph,     // "@"
  rkBorder,    // "^"
  rkTexture,   // "~"
  rkExternal,  // "!"
  rkFile,      // a plain ".BMP" file name
  rkMaster     // the "#" form
};

struct TvlImageReference {
  TvlReferenceKind Kind = rkNone;
  // rkExternal: the name as written; rkFile: upper-cased.
  std::string FileName;
  // The rectangle in the master image (all kinds but rkExternal and rkFile,
  // whose rectangle is their whole bitmap).
  win::RECT R;
  std::int32_t ImageCount = 1, MaskType = 0, BorderWidth = 0, StretchMode = 0;
  TvlImgType ImgType = itisaBorder;
  std::int32_t WL = 0, WT = 0, WR = 0, WB = 0;
  // The default border widths apply once the rectangle is known.
  bool DefaultWidths = false;
  // Section and property names are stored upper-cased.
  bool UpperNames = false;
};

// Classifies `value` of the key `propertyName`. Values that are not images
// ("N/A", empty, numbers, texts) give rkNone.
TvlImageReference ParseImageReference(std::string_view propertyName, std::string_view value);

// The "#" form alone, whatever the value's first character (the common
// sections take every value holding "#" this way).
TvlImageReference ParseMasterReference(std::string_view propertyName, std::string_view value);

// Whether the value names a JPEG (its upper-cased text holds ".JPG" or ".JPEG").
bool IsJpegReference(std::string_view value);

// left = right = W div (C * 3), top = bottom = H div ((M + 1) * 3) of the
// mask's rectangle; a count or mask type that would divide by zero counts as
// one image, one row.
void SetDefaultBorderWidths(TsMaskData& mask);

// A 32-bit value in a 16-bit field of the tables, limited rather than wrapped.
std::int16_t ClampToInt16(std::int32_t value);
