/*
 * Builds the fixed list of skin pieces, places each one in its bitmap and writes each as a
 * reference string. MakeTable lists the pieces through small helpers, each of which fixes the kind
 * character and the mask and border fields. Build sorts the Master pieces by laid-out height, and
 * LayOut packs them into rows; a piece of another file gets a rectangle at the origin instead.
 * SkinPieces builds this table on its first call and caches it, and ImageSize and SkinReferences
 * read only that cached copy, so every rectangle is set before any reference is formatted.
 * Piece::reference writes the fields as zero-padded digit columns separated by the kind character,
 * and it throws when a value does not fit its column.
 */
#include "PieceTable.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "Palette.h"
#include "PieceArt.h"

using namespace art;

namespace {

// LayOut throws on any Master piece that is wider than this, because such a piece cannot be placed
// even on a row of its own.
constexpr int kMasterWidth = 256;  // the layout wraps rows here
// The gap is added after each piece in a row and between rows, but not after the last piece or the
// last row.
constexpr int kGap = 2;            // see-through pixels between pieces

// Fields for a stretch mode of a border mask.
constexpr int kStretchSides = 1, kOnlyWhenHot = 2, kDrawCentre = 4;
// Tiling modes of a texture.
constexpr int kTileStretch = 1, kTileTopRow = 2, kTileLeftColumn = 3, kTileAll = 0;

// Mask type 1 doubles the height the piece takes in the bitmap, since layout uses h * (maskType +
// 1): a 13x13 glyph with count 3 takes 39x26. The values in braces follow the order of Piece's
// members: the four side widths, stretch and border width come after maskType.
Piece Glyph(const char* section, const char* key, int w, int h, int count, DrawFn draw) {
  return {section, key, '@', SkinFile::Master, w, h, count, 1, 0, 0, 0, 0, 0, 0, std::move(draw)};
}

// Glyphs without a mask row: see-through is magenta alone (corner images).
Piece PlainGlyph(const char* section, const char* key, int w, int h, int count, DrawFn draw) {
  // With mask type 0 the piece takes only h rows, so a 4x4 corner with count 2 takes 8x4.
  return {section, key, '@', SkinFile::Master, w, h, count, 0, 0, 0, 0, 0, 0, 0, std::move(draw)};
}

// All four side widths are equal and the border width stays 0. For example, FORM with edge 4,
// count 2 and mask 0 takes a 24x12 strip.
Piece Border(const char* section, const char* key, int w, int h, int count, int maskType,
             int width, int stretch, DrawFn draw) {
  return {section, key, '^',   SkinFile::Master, w,       h, count, maskType,
          width,   width, width, width,           stretch, 0, std::move(draw)};
}

// BUTTON, at 12x16 with count 3 and mask 1, takes 36x32, with sides of 4, 7, 4 and 7.
Piece BorderLTRB(const char* section, const char* key, int w, int h, int count, int maskType,
                 int wl, int wt, int wr, int wb, int stretch, DrawFn draw) {
  return {section, key, '^', SkinFile::Master, w,  h, count, maskType, wl, wt, wr, wb,
          stretch, 0,   std::move(draw)};
}

// A texture has one image and no mask row, and its tiling mode goes into the stretch field, which
// reference writes as two digits.
Piece Texture(const char* section, const char* key, int w, int h, int mode, DrawFn draw) {
  return {section, key, '~', SkinFile::Master, w, h, 1, 0, 0, 0, 0, 0, mode, 0, std::move(draw)};
}

// The table. Order matters only for the layout of Master.bmp and for reading.
std::vector<Piece> MakeTable() {
  // These mixed colours are computed once, so the combo, scroll button and scroll thumb gradients
  // share the same values.
  const Rgb faceTop = Mix(pal::face, pal::light, 0.22), faceLow = Mix(pal::face, pal::dark, 0.12);
  const Rgb hotTop = Mix(pal::face, pal::light, 0.38), hotLow = Mix(pal::face, pal::light, 0.05);
  const Rgb trackEdge = Mix(pal::well, pal::dark, 0.35), trackHot = Mix(pal::well, pal::face, 0.35);
  const Rgb goldTop = Mix(pal::gold, pal::face, 0.25), goldLow = Mix(pal::gold, pal::dark, 0.45);

  // Ties in the height sort keep this order, so reordering entries of equal height moves their
  // rectangles in Master.bmp.
  std::vector<Piece> t = {
      // Check boxes and radio buttons: normal, hot, pressed.
      Glyph("GLOBALINFO", "BOXCHECKED", 13, 13, 3, CheckBox(Check::Checked)),
      Glyph("GLOBALINFO", "BOXUNCHECKED", 13, 13, 3, CheckBox(Check::Unchecked)),
      Glyph("GLOBALINFO", "BOXGRAYED", 13, 13, 3, CheckBox(Check::Grayed)),
      Glyph("GLOBALINFO", "RADIOCHECKED", 13, 13, 3, RadioButton(Check::Checked)),
      Glyph("GLOBALINFO", "RADIOUNCHECKED", 13, 13, 3, RadioButton(Check::Unchecked)),
      Glyph("GLOBALINFO", "RADIOGRAYED", 13, 13, 3, RadioButton(Check::Grayed)),
      Glyph("GLOBALINFO", "SMALLCHECKED", 9, 9, 3, CheckBox(Check::Checked)),
      Glyph("GLOBALINFO", "SMALLUNCHECKED", 9, 9, 3, CheckBox(Check::Unchecked)),
      Glyph("GLOBALINFO", "SMALLGRAYED", 9, 9, 3, CheckBox(Check::Grayed)),
      Glyph("GLOBALINFO", "GRIPIMAGE", 13, 13, 1, SizeGrip()),
      // Title buttons: the big set for ordinary frames, the small one for tool windows.
      Glyph("GLOBALINFO", "TITLEBUTTON", 18, 18, 3, TitleButton(TitleSymbol::None)),
      Glyph("GLOBALINFO", "BICONCLOSE", 18, 18, 3, TitleButton(TitleSymbol::Close)),
      Glyph("GLOBALINFO", "BICONMAX", 18, 18, 3, TitleButton(TitleSymbol::Max)),
      Glyph("GLOBALINFO", "BICONMIN", 18, 18, 3, TitleButton(TitleSymbol::Min)),
      Glyph("GLOBALINFO", "BICONNORM", 18, 18, 3, TitleButton(TitleSymbol::Norm)),
      Glyph("GLOBALINFO", "BICONHELP", 18, 18, 3, TitleButton(TitleSymbol::Help)),
      Glyph("GLOBALINFO", "SICONCLOSE", 14, 14, 3, TitleButton(TitleSymbol::Close)),
      Glyph("GLOBALINFO", "SICONMAX", 14, 14, 3, TitleButton(TitleSymbol::Max)),
      Glyph("GLOBALINFO", "SICONMIN", 14, 14, 3, TitleButton(TitleSymbol::Min)),
      Glyph("GLOBALINFO", "SICONNORM", 14, 14, 3, TitleButton(TitleSymbol::Norm)),
      Glyph("GLOBALINFO", "SICONHELP", 14, 14, 3, TitleButton(TitleSymbol::Help)),

      // Window frames: inactive, active. Corners are rounded by see-through pixels.
      Border("FORM", "BORDERSMASK", 12, 12, 2, 0, 4, 0, WindowFrame(4)),
      BorderLTRB("FORM", "TITLEBAR", 24, 24, 2, 1, 8, 4, 8, 4, kDrawCentre, TitleButtonWell()),
      PlainGlyph("FORM", "IMGTOPLEFT", 4, 4, 2, WindowCorner(Corner::TopLeft, 2, 4)),
      PlainGlyph("FORM", "IMGTOPRIGHT", 4, 4, 2, WindowCorner(Corner::TopRight, 2, 4)),
      PlainGlyph("FORM", "IMGBTMLEFT", 4, 4, 2, WindowCorner(Corner::BottomLeft, 2, 4)),
      PlainGlyph("FORM", "IMGBTMRIGHT", 4, 4, 2, WindowCorner(Corner::BottomRight, 2, 4)),
      Border("DIALOG", "BORDERSMASK", 12, 12, 2, 0, 3, 0, WindowFrame(3)),
      BorderLTRB("DIALOG", "TITLEBAR", 24, 24, 2, 1, 8, 4, 8, 4, kDrawCentre, TitleButtonWell()),
      BorderLTRB("FORMTITLE", "BORDERSMASK", 12, 8, 2, 0, 4, 2, 4, 1, 0, TitleEdge()),

      // Buttons: normal, hot, pressed, with the face in the middle.
      // Tall top and bottom borders carry the face's sheen; the short middle repeats.
      BorderLTRB("BUTTON", "BORDERSMASK", 12, 16, 3, 1, 4, 7, 4, 7, kDrawCentre, PushButton(3, 1)),
      BorderLTRB("BUTTON_BIG", "BORDERSMASK", 18, 24, 3, 1, 6, 10, 6, 10, kDrawCentre, PushButton(5, 2)),
      Border("SPEEDBUTTON", "BORDERSMASK", 12, 12, 3, 1, 4, kOnlyWhenHot | kDrawCentre,
             FlatButton()),
      Border("COMBOBTN", "BORDERSMASK", 12, 12, 3, 1, 3, 0, HollowButton(2)),
      Texture("COMBOBTN", "PATTERN", 2, 16, kTileStretch, GradientAcross(false, faceTop, pal::face, faceLow)),
      Texture("COMBOBTN", "HOTPATTERN", 2, 16, kTileStretch, GradientAcross(false, hotTop, Mix(pal::face, pal::light, 0.2), hotLow)),
      Glyph("COMBOBOX", "GLYPHMASK", 9, 9, 3, Arrow(Side::Bottom)),

      Border("EDIT", "BORDERSMASK", 6, 6, 2, 0, 2, 0, EditWell()),
      Border("GROUPBOX", "BORDERSMASK", 9, 9, 1, 1, 3, 0, EtchedFrame()),
      Border("PANEL", "BORDERSMASK", 6, 6, 1, 1, 2, 0, FlatBevel(false)),
      Border("PANEL_LOW", "BORDERSMASK", 6, 6, 1, 1, 2, 0, FlatBevel(true)),
      Border("STATUSBAR", "STATUSPANELMASK", 6, 6, 1, 1, 2, 0, FlatBevel(true)),
      Border("PAGECONTROL", "BORDERSMASK", 9, 9, 1, 1, 3, 0, PageFrame()),
      Border("PAGECONTROLBOTTOM", "BORDERSMASK", 9, 9, 1, 1, 3, 0, PageFrame()),
      // Tabs: normal, hot, selected; open towards their page.
      Border("TABTOP", "BORDERSMASK", 12, 12, 3, 1, 4, kDrawCentre, Tab(Side::Bottom)),
      Border("TABBOTTOM", "BORDERSMASK", 12, 12, 3, 1, 4, kDrawCentre, Tab(Side::Top)),
      Border("TABLEFT", "BORDERSMASK", 12, 12, 3, 1, 4, kDrawCentre, Tab(Side::Right)),
      Border("TABRIGHT", "BORDERSMASK", 12, 12, 3, 1, 4, kDrawCentre, Tab(Side::Left)),
      Border("COLHEADER", "BORDERSMASK", 9, 9, 3, 1, 3, 0, HeaderItem()),
      Border("MAINMENU", "BORDERSMASK", 6, 6, 1, 0, 2, kDrawCentre, MenuFrame()),
      Border("MENUITEM", "BORDERSMASK", 12, 12, 3, 1, 4, kOnlyWhenHot | kDrawCentre,
             MenuHighlight()),
      Border("HINT", "BORDERSMASK", 3, 3, 1, 1, 1, 0, HintFrame()),

      Border("GAUGE", "BORDERSMASK", 9, 9, 1, 1, 3, 0, GaugeWell()),
      Texture("PROGRESSH", "PATTERN", 2, 16, kTileStretch, GradientAcross(false, goldTop, Mix(pal::gold, pal::face, 0.45), goldLow)),
      Texture("PROGRESSV", "PATTERN", 16, 2, kTileStretch, GradientAcross(true, goldTop, Mix(pal::gold, pal::face, 0.45), goldLow)),
      Border("TRACKBAR", "SLIDERCHANNEL", 9, 7, 1, 1, 3, kDrawCentre, SliderChannel()),
      Glyph("TRACKBAR", "SLIDERMASK", 11, 19, 3, SliderThumb(false)),
      Glyph("TRACKBAR", "SLIDERVMASK", 19, 11, 3, SliderThumb(true)),
      Glyph("TRACKBAR", "TICKHORZ", 3, 5, 1, Tick(false)),
      Glyph("TRACKBAR", "TICKVERT", 5, 3, 1, Tick(true)),

      Texture("DIVIDER", "PATTERN", 4, 2, kTileTopRow, EtchedLine(false)),
      Texture("DIVIDERV", "PATTERN", 2, 4, kTileLeftColumn, EtchedLine(true)),
      Texture("GRIPH", "PATTERN", 4, 4, kTileAll, Dots()),

      // Scroll bars: arrow buttons take their face from a texture under a hollow bevel.
      Border("SCROLLBTNLEFT", "BORDERSMASK", 16, 16, 3, 1, 3, 0, HollowButton(2)),
      Texture("SCROLLBTNLEFT", "PATTERN", 2, 16, kTileStretch, GradientAcross(false, faceTop, pal::face, faceLow)),
      Texture("SCROLLBTNLEFT", "HOTPATTERN", 2, 16, kTileStretch, GradientAcross(false, hotTop, Mix(pal::face, pal::light, 0.2), hotLow)),
      Glyph("SCROLLBTNLEFT", "GLYPHMASK", 9, 9, 3, Arrow(Side::Left)),
      Glyph("SCROLLBTNRIGHT", "GLYPHMASK", 9, 9, 3, Arrow(Side::Right)),
      Glyph("SCROLLBTNTOP", "GLYPHMASK", 9, 9, 3, Arrow(Side::Top)),
      Glyph("SCROLLBTNBOTTOM", "GLYPHMASK", 9, 9, 3, Arrow(Side::Bottom)),
      Border("SCROLLSLIDERH", "BORDERSMASK", 16, 16, 3, 1, 4, 0, HollowButton(3)),
      Texture("SCROLLSLIDERH", "PATTERN", 2, 16, kTileStretch, GradientAcross(false, faceTop, pal::face, faceLow)),
      Texture("SCROLLSLIDERH", "HOTPATTERN", 2, 16, kTileStretch, GradientAcross(false, hotTop, Mix(pal::face, pal::light, 0.2), hotLow)),
      Glyph("SCROLLSLIDERH", "GLYPHMASK", 7, 7, 3, ThumbGrip(false)),
      Texture("SCROLLSLIDERV", "PATTERN", 16, 2, kTileStretch, GradientAcross(true, faceTop, pal::face, faceLow)),
      Texture("SCROLLSLIDERV", "HOTPATTERN", 16, 2, kTileStretch, GradientAcross(true, hotTop, Mix(pal::face, pal::light, 0.2), hotLow)),
      Glyph("SCROLLSLIDERV", "GLYPHMASK", 7, 7, 3, ThumbGrip(true)),
      Texture("SCROLLBAR1H", "PATTERN", 2, 16, kTileStretch, GradientAcross(false, trackEdge, pal::well, Mix(pal::well, pal::body, 0.4))),
      Texture("SCROLLBAR1H", "HOTPATTERN", 2, 16, kTileStretch, GradientAcross(false, pal::well, trackHot, pal::well)),
      Texture("SCROLLBAR1V", "PATTERN", 16, 2, kTileStretch, GradientAcross(true, trackEdge, pal::well, Mix(pal::well, pal::body, 0.4))),
      Texture("SCROLLBAR1V", "HOTPATTERN", 16, 2, kTileStretch, GradientAcross(true, pal::well, trackHot, pal::well)),

      // The big button lives in a bitmap of its own; its border widths are the defaults.
      {"BUTTON_HUGE", "BORDERSMASK", '!', SkinFile::ButtonHuge, 30, 30, 3, 1, 0, 0, 0, 0, 0, 0,
       PushButton(8, 3)},
  };
  (void)kStretchSides;
  return t;
}

// The pointers in master refer into table, which is not resized after they are taken; LayOut
// writes each rect through them before table is returned.
std::vector<Piece> Build() {
  std::vector<Piece> table = MakeTable();
  std::vector<Piece*> master;
  for (Piece& p : table) {
    if (p.file == SkinFile::Master) {
      master.push_back(&p);
    } else {
      // A piece outside Master covers its whole bitmap from the origin. BUTTON_HUGE, at 30x30 with
      // count 3 and mask 1, gets {0, 0, 90, 60}.
      p.rect = {0, 0, p.w * p.count, p.h * (p.maskType + 1)};
    }
  }
  // Taller pieces first keeps the rows of the layout tight; the sort is stable.
  std::stable_sort(master.begin(), master.end(), [](const Piece* a, const Piece* b) {
    // The key is the laid-out height. BUTTON_BIG (24 × 2 = 48) sorts before BUTTON (16 × 2 = 32),
    // and pieces of equal height keep their table order.
    return a->h * (a->maskType + 1) > b->h * (b->maskType + 1);
  });
  // The size returned here is dropped; ImageSize recomputes the extent from the rectangles later.
  LayOut(master, kMasterWidth, kGap);
  return table;
}

// Pads v with zeros to n columns: v = 37 with n = 4 gives "0037". A value needing more columns
// makes the string longer, so v = 12 with n = 1 gives "12" and throws. Negative values are
// rejected outright.
std::string Digits(int v, int n, const Piece& p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", n, v);
  if (v < 0 || int(std::string(buf).size()) != n)
    throw std::runtime_error(p.name() + ": value " + std::to_string(v) + " does not fit " +
                             std::to_string(n) + " column(s)");
  return buf;
}

}  // namespace

// Any value other than Master maps to the ButtonHuge name.
const char* FileName(SkinFile f) { return f == SkinFile::Master ? "Master.bmp" : "ButtonHuge.bmp"; }
const char* FileNameUpper(SkinFile f) {
  return f == SkinFile::Master ? "MASTER.BMP" : "BUTTONHUGE.BMP";
}

// Master kinds begin with the rectangle as four 4-digit columns, each preceded by the kind
// character. A glyph at {0, 40, 39, 66} with count 3 and mask 1 gives "@0000@0040@0039@0066@3@1".
std::string Piece::reference() const {
  const Rect& r = rect;
  const std::string m(1, kind);
  auto four = [&](int v) { return Digits(v, 4, *this); };
  auto one = [&](int v) { return Digits(v, 1, *this); };
  const std::string box = m + four(r.left) + m + four(r.top) + m + four(r.right) + m + four(r.bottom);
  switch (kind) {
    case '@':
      // Count and mask type each take one column, so either one above 9 throws.
      return box + m + one(count) + m + one(maskType);
    case '^':
      // The side widths follow the rectangle, and then come count, mask type, stretch and border
      // width in single columns. Stretch is a sum of the flag bits: kOnlyWhenHot | kDrawCentre
      // writes as 6.
      return box + m + four(wl) + m + four(wt) + m + four(wr) + m + four(wb) + m + one(count) + m +
             one(maskType) + m + one(stretch) + m + one(borderWidth);
    case '~':
      // The tiling mode takes two columns, so kTileStretch writes as "01".
      return box + m + Digits(stretch, 2, *this) + m + one(maskType);
    // This kind names the bitmap instead of a rectangle and writes unpadded numbers. BUTTON_HUGE
    // gives "!BUTTONHUGE.BMP!3!1!0".
    case '!': {
      std::string s = m + FileNameUpper(file) + m + std::to_string(count) + m +
                      std::to_string(maskType) + m + "0";  // kind 0: a border mask
      // The side widths are written only when at least one of them is nonzero; otherwise the
      // reader's defaults apply.
      if (wl || wt || wr || wb)
        s += m + std::to_string(wl) + m + std::to_string(wt) + m + std::to_string(wr) + m +
             std::to_string(wb);
      return s;
    }
  }
  // Reached only for a kind character outside the four that are handled.
  throw std::runtime_error(name() + ": unknown reference kind");
}

// Fills rows from the left and starts a new row below the tallest piece so far. With width 256 and
// gap 2, pieces 39 wide land at x = 0, 41, 82, 123, 164 and 205; the next one, at 246, would end
// at 285, so it wraps to x = 0.
Size LayOut(std::vector<Piece*>& pieces, int width, int gap) {
  int x = 0, y = 0, rowHeight = 0, usedWidth = 0;
  for (Piece* p : pieces) {
    const int w = p->w * p->count, h = p->h * (p->maskType + 1);
    if (w > width) throw std::runtime_error(p->name() + " is wider than the image");
    // The x > 0 test keeps a row from wrapping before anything has been placed in it.
    if (x > 0 && x + w > width) {
      y += rowHeight + gap;
      x = 0, rowHeight = 0;
    }
    p->rect = {x, y, x + w, y + h};
    usedWidth = std::max(usedWidth, x + w);
    // x can pass width here after the trailing gap; the next piece then wraps.
    x += w + gap;
    rowHeight = std::max(rowHeight, h);
  }
  // Width is the rightmost piece edge, without a trailing gap. An empty list gives {0, 0}.
  return {usedWidth, y + rowHeight};
}

// If Build throws, the static is not initialised, and the next call tries to build it again.
const std::vector<Piece>& SkinPieces() {
  static const std::vector<Piece> table = Build();
  return table;
}

// A file with no pieces yields a Size left as its default construction makes it.
Size ImageSize(SkinFile f) {
  Size s;
  for (const Piece& p : SkinPieces())
    if (p.file == f) s = {std::max(s.w, p.rect.right), std::max(s.h, p.rect.bottom)};
  return s;
}

std::vector<Reference> SkinReferences() {
  std::vector<Reference> refs;
  // References follow table order, not layout order, and any formatting error from reference
  // propagates out of this loop.
  for (const Piece& p : SkinPieces()) refs.push_back({p.section, p.key, p.reference()});
  return refs;
}
