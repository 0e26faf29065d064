// DrawFrameControl: caption buttons, scroll arrows and the size grip, push
// buttons, check boxes, radio buttons and menu glyphs in the classic look.
#include <algorithm>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/SysColors.h"

namespace win {

namespace {

using gdi::Pixel;
using gdi::Target;

// Converts a system colour index into the surface pixel layout (blue in the low byte) that the
// fill helpers take.
Pixel Sys(int index) { return gdi::PixelFromColor(GetSysColor(index)); }

// A glyph as rows of '#' (ink) and '.' (nothing).
struct Glyph {
  // Row strings indexed as rows[y][x]; every row must be as long as rows[0], because Width()
  // measures only the first row and DrawGlyph reads that many characters from each row.
  const char* const* rows;
  int height;
  int Width() const { return static_cast<int>(std::strlen(rows[0])); }
};

const char* const kCloseRows[] = {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
const char* const kMinRows[] = {"......", "......", "......", "......", "......", "######", "######"};
const char* const kMaxRows[] = {"#########", "#########", "#.......#", "#.......#", "#.......#",
                                "#.......#", "#.......#", "#.......#", "#########"};
const char* const kRestoreRows[] = {"..######", "..######", "..#....#", "######.#", "######.#",
                                    "#....###", "#....#..", "#....#..", "######.."};
const char* const kHelpRows[] = {"..###..", ".##.##.", ".##.##.", "....##.", "...##..",
                                 "..##...", "..##...", ".......", "..##..."};
const char* const kCheckRows[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
const char* const kBulletRows[] = {".##.", "####", "####", ".##."};

// Heights are given by hand and must equal the number of strings in each row array, or DrawGlyph
// reads past the array or leaves rows undrawn.
const Glyph kClose{kCloseRows, 7}, kMin{kMinRows, 7}, kMax{kMaxRows, 9}, kRestore{kRestoreRows, 9},
    kHelp{kHelpRows, 9}, kCheck{kCheckRows, 7}, kBullet{kBulletRows, 4};

// Draws a glyph centred in `box`, scaled by whole pixels to use the room there is.
void DrawGlyph(Target& t, const RECT& box, const Glyph& g, Pixel color, int dx = 0, int dy = 0) {
  int gw = g.Width(), gh = g.height;
  int bw = box.right - box.left, bh = box.bottom - box.top;
  // Leaves room for one glyph cell plus a pixel on each side. For an 8x7 glyph in a 16x14 box,
  // (14)/(10)=1 and (12)/(9)=1 give scale 1; in a 32x32 box, 30/10=3 and 30/9=3 give scale 3. The
  // floor of 1 means a box too small still gets the glyph at scale 1, spilling past the box.
  int scale = std::max(1, std::min((bw - 2) / (gw + 2), (bh - 2) / (gh + 2)));
  // Integer halving puts any odd leftover pixel right and below: an 8-wide glyph at scale 1 in a
  // 16-wide box starts 4 pixels in.
  int x0 = box.left + (bw - gw * scale) / 2 + dx, y0 = box.top + (bh - gh * scale) / 2 + dy;
  // Each '#' becomes a filled scale x scale square; '.' cells are left untouched, so the face
  // below shows through.
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x)
      if (g.rows[y][x] == '#')
        gdi::FillSurfaceRect(t, RECT{x0 + x * scale, y0 + y * scale, x0 + (x + 1) * scale, y0 + (y + 1) * scale}, color);
}

// Inactive glyphs are embossed: a highlight copy one pixel down-right under a
// shadow copy.
void DrawStateGlyph(Target& t, const RECT& box, const Glyph& g, UINT state, int shift) {
  // The highlight copy goes first so the shadow copy covers it, leaving only its right and bottom
  // fringe visible.
  if (state & DFCS_INACTIVE) {
    DrawGlyph(t, box, g, Sys(COLOR_BTNHIGHLIGHT), shift + 1, shift + 1);
    DrawGlyph(t, box, g, Sys(COLOR_BTNSHADOW), shift, shift);
  } else {
    DrawGlyph(t, box, g, Sys(COLOR_BTNTEXT), shift, shift);
  }
}

// A filled triangle pointing in one direction, centred in `box`.
void DrawArrow(Target& t, const RECT& box, UINT direction, Pixel color, int dx, int dy) {
  int bw = box.right - box.left, bh = box.bottom - box.top;
  // A quarter of the shorter side gives the number of rows, at least one: a 16x16 box gives 4
  // rows, each 2i+1 pixels wide.
  int height = std::max(1, std::min(bw, bh) / 4);
  bool vertical = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLDOWN || direction == DFCS_SCROLLCOMBOBOX;
  int cx = box.left + bw / 2 + dx, cy = box.top + bh / 2 + dy;
  for (int i = 0; i < height; ++i) {
    // Row i of the triangle counted from its tip is 2i+1 pixels long.
    int along = i - height / 2;
    RECT r;
    if (vertical) {
      int y = direction == DFCS_SCROLLUP ? cy + along - 1 : cy - along;
      r = RECT{cx - i - 1, y, cx + i, y + 1};
    } else {
      // DFCS_SCROLLLEFT moves right as rows widen, tipping left; every other horizontal kind tips
      // right.
      int x = direction == DFCS_SCROLLLEFT ? cx + along - 1 : cx - along;
      r = RECT{x, cy - i - 1, x + 1, cy + i};
    }
    gdi::FillSurfaceRect(t, r, color);
  }
}

RECT CenteredSquare(const RECT& r, int side) {
  int w = r.right - r.left, h = r.bottom - r.top;
  // The side is clamped to the rectangle: asking for 13 in a 20x10 area gives a 10x10 square, 5
  // pixels in from the left.
  side = std::min({side, w, h});
  int x = r.left + (w - side) / 2, y = r.top + (h - side) / 2;
  return RECT{x, y, x + side, y + side};
}

// The face of a raised button, or of a pressed one.
void DrawButtonFace(Target& t, RECT& r, UINT state) {
  // BF_ADJUST shrinks `r` past the drawn border in every branch, so the caller's rectangle ends as
  // the inner face. The flat case draws one BTNSHADOW layer and then fills the face itself, since
  // it passes no BF_MIDDLE.
  if (state & DFCS_FLAT) {
    gdi::DrawEdgeOnSurface(t, r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_ADJUST);
    gdi::FillSurfaceRect(t, r, Sys(COLOR_BTNFACE));
  } else if (state & DFCS_PUSHED) {
    gdi::DrawEdgeOnSurface(t, r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST);
  } else {
    gdi::DrawEdgeOnSurface(t, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT | BF_ADJUST);
  }
}

void DrawPushButton(Target& t, RECT r, UINT state) {
  // A checked button that is also pushed draws simply as pushed; only the checked, unpushed state
  // is latched and dithered.
  bool checked = (state & DFCS_CHECKED) && !(state & DFCS_PUSHED);
  DrawButtonFace(t, r, checked ? (state | DFCS_PUSHED) : state);
  if (checked && !IsRectEmptyValue(r)) {
    // A latched button shows a dithered face.
    gdi::Paint dither;
    dither.kind = gdi::Paint::Kind::Tile;
    // 2x2 tile alternating highlight and face colours, laid over the sunken face that
    // DrawButtonFace left in `r`.
    dither.tile = std::make_shared<Surface>(2, -2, 24);
    gdi::WritePixel(*dither.tile, 0, 0, Sys(COLOR_BTNHIGHLIGHT));
    gdi::WritePixel(*dither.tile, 1, 1, Sys(COLOR_BTNHIGHLIGHT));
    gdi::WritePixel(*dither.tile, 1, 0, Sys(COLOR_BTNFACE));
    gdi::WritePixel(*dither.tile, 0, 1, Sys(COLOR_BTNFACE));
    gdi::FillRegionWith(t, Region(r), dither);
  }
}

void DrawCheckBox(Target& t, const RECT& area, UINT state) {
  // A 13-pixel square, or the largest square that fits, in the middle of the area. The edge
  // shrinks `box` to its interior before the fill.
  RECT box = CenteredSquare(area, 13);
  if (state & DFCS_FLAT)
    gdi::DrawEdgeOnSurface(t, box, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_ADJUST);
  else
    gdi::DrawEdgeOnSurface(t, box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // Pushed or inactive boxes get the button face colour inside instead of the window colour.
  bool dim = state & (DFCS_PUSHED | DFCS_INACTIVE);
  gdi::FillSurfaceRect(t, box, Sys(dim ? COLOR_BTNFACE : COLOR_WINDOW));
  if (state & DFCS_CHECKED)
    DrawGlyph(t, box, kCheck, Sys((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
}

// Pixels of the disc `d` on the top-left side of its falling diagonal.
Region TopLeftHalf(const RECT& d) {
  // Row y covers columns with x+y < side-1, so the falling diagonal itself goes to the
  // bottom-right half. For side 12, row 0 has 11 pixels and row 11 has none.
  std::vector<RECT> rows;
  int side = d.right - d.left;
  for (int y = 0; y < side; ++y) rows.push_back(RECT{d.left, d.top + y, d.left + side - 1 - y, d.top + y + 1});
  return Region::FromRects(rows);
}

void DrawRadio(Target& t, const RECT& area, UINT state) {
  RECT box = CenteredSquare(area, 12);
  int side = box.right - box.left;
  // Below 4 pixels the two insets of 1 and 2 leave no inner disc.
  if (side < 4) return;
  auto disc = [&](int inset) {
    RECT r{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
    // Corner ellipse as big as the rectangle gives a full ellipse.
    return gdi::RoundRectRegion(r, r.right - r.left, r.bottom - r.top);
  };
  Region outer = disc(0), middle = disc(1), inner = disc(2);
  Region tl = TopLeftHalf(box);
  auto fill = [&](const Region& r, Pixel c) {
    gdi::Paint p;
    p.kind = gdi::Paint::Kind::Solid;
    p.color = c;
    gdi::FillRegionWith(t, r, p);
  };
  // ring1 is the outermost pixel ring, ring2 the ring just inside it; inner is what remains for
  // the background.
  Region ring1 = outer.Subtract(middle), ring2 = middle.Subtract(inner);
  if (state & DFCS_FLAT) {
    fill(ring1, Sys(COLOR_BTNSHADOW));
    fill(ring2, Sys(COLOR_WINDOW));
  } else {
    // Outer ring shadow and inner ring dark shadow on the top-left, highlight and light on the
    // bottom-right, giving the sunken look.
    fill(ring1.Intersect(tl), Sys(COLOR_BTNSHADOW));
    fill(ring1.Subtract(tl), Sys(COLOR_BTNHIGHLIGHT));
    fill(ring2.Intersect(tl), Sys(COLOR_3DDKSHADOW));
    fill(ring2.Subtract(tl), Sys(COLOR_3DLIGHT));
  }
  bool dim = state & (DFCS_PUSHED | DFCS_INACTIVE);
  fill(inner, Sys(dim ? COLOR_BTNFACE : COLOR_WINDOW));
  if ((state & DFCS_CHECKED) && side >= 8) {
    // For side 12 the inset is 4, leaving a 4x4 dot; below side 8 no dot is drawn.
    int inset = side / 3;
    fill(disc(inset), Sys((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
  }
}

BOOL DrawButtonControl(Target& t, const RECT& r, UINT state) {
  // The low five bits pick the button kind; the state flags above them are read by the drawing
  // helpers.
  switch (state & 0x1F) {
    case DFCS_BUTTONPUSH: DrawPushButton(t, r, state); return TRUE;
    case DFCS_BUTTONCHECK:
    case 0x8:  // three-state check box
      DrawCheckBox(t, r, state);
      return TRUE;
    case DFCS_BUTTONRADIO: DrawRadio(t, r, state); return TRUE;
    default: return FALSE;
  }
}

BOOL DrawCaptionControl(Target& t, RECT r, UINT state) {
  const Glyph* glyph = nullptr;
  // The low byte picks the glyph; unknown values fail before anything is drawn.
  switch (state & 0xFF) {
    case DFCS_CAPTIONCLOSE: glyph = &kClose; break;
    case DFCS_CAPTIONMIN: glyph = &kMin; break;
    case DFCS_CAPTIONMAX: glyph = &kMax; break;
    case DFCS_CAPTIONRESTORE: glyph = &kRestore; break;
    case DFCS_CAPTIONHELP: glyph = &kHelp; break;
    default: return FALSE;
  }
  DrawButtonFace(t, r, state);
  // A pushed button moves its glyph one pixel down and right.
  DrawStateGlyph(t, r, *glyph, state, (state & DFCS_PUSHED) ? 1 : 0);
  return TRUE;
}

void DrawSizeGrip(Target& t, const RECT& r) {
  gdi::FillSurfaceRect(t, r, Sys(COLOR_BTNFACE));
  int side = std::min(r.right - r.left, r.bottom - r.top);
  // Diagonal ridges from the bottom-right corner: a highlight line followed
  // by two shadow lines, every four pixels.
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // For side 12, distances 1-2 give shadow, 3 highlight, 4 a gap, and so on up to 10. The
      // corner pixel (c=0) and everything from c=side-1 outward keep the face colour.
      int c = (side - 1 - x) + (side - 1 - y);  // diagonal distance from the corner
      if (c >= side - 1 || c == 0) continue;
      int phase = c % 4;
      if (phase == 0) continue;
      Pixel color = phase == 3 ? Sys(COLOR_BTNHIGHLIGHT) : Sys(COLOR_BTNSHADOW);
      gdi::FillSurfaceRect(t, RECT{r.right - side + x, r.bottom - side + y, r.right - side + x + 1, r.bottom - side + y + 1},
                           color);
    }
  }
}

BOOL DrawScrollControl(Target& t, RECT r, UINT state) {
  UINT kind = state & 0xFF;
  if (kind == DFCS_SCROLLSIZEGRIP) {
    DrawSizeGrip(t, r);
    return TRUE;
  }
  // Kinds past DFCS_SCROLLRIGHT, other than the combo box, fail without drawing.
  if (kind > DFCS_SCROLLRIGHT && kind != DFCS_SCROLLCOMBOBOX) return FALSE;
  // A pressed scroll arrow looks flat, with its glyph moved by one pixel. The
  // arrow is sized by the whole button.
  RECT outer = r;
  DrawButtonFace(t, r, (state & DFCS_PUSHED) ? (state | DFCS_FLAT) : state);
  // DrawButtonFace shrank `r` through BF_ADJUST; restoring it sizes and centres the arrow on the
  // whole button.
  r = outer;
  int shift = (state & DFCS_PUSHED) ? 1 : 0;
  if (state & DFCS_INACTIVE) {
    DrawArrow(t, r, kind, Sys(COLOR_BTNHIGHLIGHT), shift + 1, shift + 1);
    DrawArrow(t, r, kind, Sys(COLOR_BTNSHADOW), shift, shift);
  } else {
    DrawArrow(t, r, kind, Sys(COLOR_BTNTEXT), shift, shift);
  }
  return TRUE;
}

// Menu glyphs are black on white, ready to be used as a mask.
BOOL DrawMenuControl(Target& t, const RECT& r, UINT state) {
  // Clears the whole rectangle to white first, so colour 0 below draws the glyph in black.
  gdi::FillSurfaceRect(t, r, 0xFFFFFF);
  switch (state & 0xFF) {
    case 0: DrawArrow(t, r, DFCS_SCROLLRIGHT, 0, 0, 0); return TRUE;  // submenu arrow
    case 1: DrawGlyph(t, r, kCheck, 0); return TRUE;                  // check mark
    case 2: DrawGlyph(t, r, kBullet, 0); return TRUE;                 // radio bullet
    default: return FALSE;
  }
}

}  // namespace

BOOL DrawFrameControl(HDC hdc, RECT* r, UINT type, UINT state) {
  Target t;
  if (!r || !gdi::GetTarget(hdc, t)) return FALSE;
  // Maps the caller's rectangle to surface pixels once. `*r` itself is never written back, unlike
  // DrawEdge with BF_ADJUST.
  RECT s = gdi::SurfaceRect(*t.dc, *r);
  switch (type) {
    case DFC_BUTTON: return DrawButtonControl(t, s, state);
    case DFC_CAPTION: return DrawCaptionControl(t, s, state);
    case DFC_SCROLL: return DrawScrollControl(t, s, state);
    case DFC_MENU: return DrawMenuControl(t, s, state);
    default: return FALSE;
  }
}

}  // namespace win
