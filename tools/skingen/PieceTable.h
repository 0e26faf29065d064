#pragma once
// The one table of the internal skin's images. Every piece is an image of one section
// ("BUTTON.BORDERSMASK"): where it lies in which bitmap, how the options file refers to it,
// and the function that draws one of its state images. The bitmaps and the references in
// Options.dat are both made from this table, so they cannot drift apart.
#include <functional>
#include <string>
#include <vector>

#include "Raster.h"

enum class SkinFile { Master, ButtonHuge };

const char* FileName(SkinFile f);       // "Master.bmp", "ButtonHuge.bmp"
const char* FileNameUpper(SkinFile f);  // as the options file writes it

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// Draws state image `state` (0-based, left to right) into a sprite of the piece's image size.
// Alpha 0 is see-through; with mask type 1 other alphas become grey levels of the mask row.
using DrawFn = std::function<void(Sprite&, int state)>;

struct Piece {
  std::string section;  // "BUTTON"
  std::string key;      // "BORDERSMASK"
  char kind;            // '@' glyph, '^' border mask, '~' texture, '!' external image
  SkinFile file;        // Master for '@', '^', '~'
  int w, h;             // one state image
  int count;            // state images side by side
  int maskType;         // 0 images only, 1 a mask row below them
  int wl = 0, wt = 0, wr = 0, wb = 0;  // border widths ('^'; '!' writes them when set)
  int stretch = 0;      // '^' bit flags, '~' tiling mode
  int borderWidth = 0;  // '^' single-character common width
  DrawFn draw;
  Rect rect{};  // placed by the layout

  std::string name() const { return section + "." + key; }
  std::string reference() const;
};

// The whole table with every piece placed. Built once, in a fixed order.
const std::vector<Piece>& SkinPieces();

// Size of the bitmap a file holds after layout.
struct Size {
  int w = 0, h = 0;
};
Size ImageSize(SkinFile f);

// The (section, key, value) triples the options file must hold, in table order.
struct Reference {
  std::string section, key, value;
};
std::vector<Reference> SkinReferences();

// Lays out pieces of one file in rows from the top, in table order, wrapping at `width`.
// Exposed so the layout rules can be checked on their own.
Size LayOut(std::vector<Piece*>& pieces, int width, int gap);
