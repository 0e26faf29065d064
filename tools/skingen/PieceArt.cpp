/*
 * Builds the drawing function for each kind of skin piece. Each public function returns a DrawFn
 * closure that is later called with a sprite and a state number (0 normal, 1 hot, 2 pressed) and
 * paints into that sprite. Most closures fill in a BevelBox from the palette and hand it to
 * DrawBevelBox. Others draw with Stroke, Disc, Polygon and fill, or paint a larger or separate
 * sprite first and then crop it or merge it with a shadow. Parameters such as radius, side or
 * symbol are captured by value, so one closure can paint many sprites.
 */
#include "PieceArt.h"

#include <algorithm>
#include <cmath>

#include "Palette.h"
#include "Shapes.h"

namespace art {
namespace {

// The state numbers each DrawFn receives. Some looks (FrameLook, EditWell, TitleButtonWell) treat
// every non-zero state alike.
enum State { kNormal = 0, kHot = 1, kPressed = 2 };

Rgb Lighter(Rgb c, double t) { return Mix(c, {255, 255, 255}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }

// The common raised look; hot lifts the bevel and face, pressed turns the bevel over.
BevelBox RaisedLook(int state, double radius) {
  BevelBox b;
  b.radius = radius;
  b.outline = pal::outline;
  b.outlineAlpha = 0.95;
  b.lit = state == kHot ? Lighter(pal::light, 0.12) : Darker(pal::light, 0.06);
  b.shade = Mix(pal::dark, pal::face, 0.35);
  b.face = state == kHot ? Lighter(pal::face, 0.06) : pal::face;
  // A soft sheen: lighter above the middle, a little darker below.
  b.faceTop = Mix(b.face, pal::light, 0.3);
  b.faceBottom = Darker(b.face, 0.1);
  // Pressed replaces lit, shade, face and sheen after the hot and normal values are set, so a
  // pressed button never shows the hot tint. The sheen is reversed: darker above, lighter below.
  if (state == kPressed) {
    b.sunken = true;
    b.lit = Mix(pal::light, pal::face, 0.45);
    b.shade = Mix(pal::dark, pal::face, 0.15);
    b.face = Darker(pal::face, 0.12);
    b.faceTop = Darker(b.face, 0.08);
    b.faceBottom = Mix(b.face, pal::light, 0.06);
  }
  return b;
}

// Copies a larger drawing's window into the sprite (open sides, corners of frames).
void Crop(Sprite& dst, const Sprite& src, int ox, int oy) {
  // Reads a dst.width() × dst.height() window starting at (ox, oy) of src. Callers make src at
  // least ox + dst.width() wide and oy + dst.height() high.
  for (int y = 0; y < dst.height(); ++y) {
    Rgba* d = dst.row(y);
    const Rgba* s = src.row(y + oy);
    std::copy(s + ox, s + ox + dst.width(), d);
  }
}

// Clears every pixel whose alpha is under the threshold to fully transparent and leaves the rest
// as drawn; with 128, alpha 128 stays and alpha 127 goes.
void ClearAlphaBelow(Sprite& s, int threshold) {
  for (int y = 0; y < s.height(); ++y) {
    Rgba* p = s.row(y);
    for (int x = 0; x < s.width(); ++x)
      if (p[x].a < threshold) p[x] = {};
  }
}

// Symbols are laid out on an 18-pixel plate scaled by k. On 18 pixels lo = 5 and hi = 12; on 14
// pixels k ≈ 0.78, so lo = round(3.89) = 4 and hi = 9. Strokes are 1.6 wide from 16 pixels up,
// otherwise 1.3.
void Symbol(Sprite& s, TitleSymbol sym, Rgb c) {
  const double n = s.width();           // square sprite
  const double k = n / 18.0;            // symbols are laid out on an 18-pixel plate
  const double lo = std::round(5 * k), hi = n - 1 - lo;
  const double w = n >= 16 ? 1.6 : 1.3;
  switch (sym) {
    case TitleSymbol::Close:
      Stroke(s, lo, lo, hi, hi, w + 0.2, c);
      Stroke(s, lo, hi, hi, lo, w + 0.2, c);
      break;
    case TitleSymbol::Max:
      // A window outline from lo to hi inclusive: a two-row bar across the top, then one-pixel
      // left, right and bottom edges.
      s.fill(int(lo), int(lo), int(hi) + 1, int(lo) + 2, c);
      s.fill(int(lo), int(lo), int(lo) + 1, int(hi) + 1, c);
      s.fill(int(hi), int(lo), int(hi) + 1, int(hi) + 1, c);
      s.fill(int(lo), int(hi), int(hi) + 1, int(hi) + 1, c);
      break;
    case TitleSymbol::Min:
      s.fill(int(lo), int(hi) - 1, int(hi) + 1, int(hi) + 1, c);
      break;
    case TitleSymbol::Norm: {
      // d is how far the front window is offset from the back one: 3 pixels on plates of 16 or
      // more, otherwise 2.
      const int a = int(lo), b = int(hi), d = n >= 16 ? 3 : 2;
      // The back window, then the front one over it.
      s.fill(a + d, a, b + 1, a + 2, c);
      s.fill(b, a, b + 1, b - d + 1, c);
      s.fill(a, a + d, b - d + 1, a + d + 2, c);
      s.fill(a, a + d, a + 1, b + 1, c);
      s.fill(b - d, a + d, b - d + 1, b + 1, c);
      s.fill(a, b, b - d + 1, b + 1, c);
      break;
    }
    case TitleSymbol::Help: {
      const double cx = n / 2 - 0.5, top = lo - 0.5, r = 2.6 * k;
      // The hook of the question mark: an arc from the left round to the right and down.
      double px = cx - r, py = top + r;
      // Eight segments sweep 1.45π radians starting at π, the leftmost point. With y pointing
      // down, the angle passes over the top at 1.5π, reaches the right at 2π and then turns down
      // and back inward.
      for (int i = 1; i <= 8; ++i) {
        const double a = M_PI + i * (M_PI * 1.45 / 8);
        const double qx = cx + r * std::cos(a), qy = top + r + r * std::sin(a);
        Stroke(s, px, py, qx, qy, w, c);
        px = qx, py = qy;
      }
      // The stem runs from the arc's end to 3k above hi, and the dot sits just below hi.
      Stroke(s, px, py, cx, hi - 3 * k, w, c);
      Disc(s, cx + 0.5, hi + 0.2, w * 0.7, c);
      break;
    }
    case TitleSymbol::None:
      break;
  }
}

}  // namespace

DrawFn PushButton(double radius, int rings) {
  return [=](Sprite& s, int state) {
    BevelBox b = RaisedLook(state, radius);
    b.rings = rings;
    b.faceGradient = true;
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
  };
}

DrawFn FlatButton() {
  return [](Sprite& s, int state) {
    if (state == kNormal) return;  // the engine skips state 0; keep the image empty
    BevelBox b = RaisedLook(state, 3);
    b.outlineAlpha = 0.6;
    b.faceAlpha = 0.45;
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
  };
}

DrawFn HollowButton(double radius) {
  return [=](Sprite& s, int state) {
    BevelBox b = RaisedLook(state, radius);
    // Only the outline and a bevel at 80% remain; the face is fully transparent.
    b.faceAlpha = 0;
    b.bevelAlpha = 0.8;
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
  };
}

namespace {
// Corners are cut by three pixels; the curve stays inside a frame three pixels wide.
BevelBox FrameLook(int state) {
  BevelBox b;
  b.radius = 3.5;
  // Any non-zero state gets the full outline and a brighter lit edge; state 0 blends both further
  // into the body colour.
  b.outline = state ? pal::outline : Mix(pal::outline, pal::body, 0.25);
  b.lit = state ? Mix(pal::light, pal::body, 0.25) : Mix(pal::light, pal::body, 0.55);
  b.shade = Mix(pal::dark, pal::body, 0.45);
  b.face = pal::body;
  return b;
}
}  // namespace

DrawFn WindowFrame(int edge) {
  return [=](Sprite& s, int state) {
    BevelBox b = FrameLook(state);
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
    ClearAlphaBelow(s, 128);  // no mask row: pixels are in or out
    (void)edge;
  };
}

DrawFn WindowCorner(Corner c, int edge, int size) {
  return [=](Sprite& s, int state) {
    // The corner of the frame with everything inside the edge left see-through, so the
    // image adds the rounding and the bevel's turn but never paints over the client area.
    Sprite whole(size * 3, size * 3);
    // The frame is drawn three times the corner size on each side, so its rounded corners are
    // whole. The interior inside the edge is then cleared, and the corner named by c is cropped
    // out; with size 8, TopRight reads from x = 16, y = 0.
    DrawBevelBox(whole, 0, 0, whole.width(), whole.height(), FrameLook(state));
    ClearAlphaBelow(whole, 128);
    for (int y = edge; y < whole.height() - edge; ++y) {
      Rgba* p = whole.row(y);
      for (int x = edge; x < whole.width() - edge; ++x) p[x] = {};
    }
    const int ox = (c == Corner::TopRight || c == Corner::BottomRight) ? whole.width() - size : 0;
    const int oy = (c == Corner::BottomLeft || c == Corner::BottomRight) ? whole.height() - size : 0;
    Crop(s, whole, ox, oy);
  };
}

DrawFn TitleEdge() {
  return [](Sprite& s, int state) {
    // The frame round the title: its two top rows with the rounded corners, then straight
    // sides, and as the bottom row the line between the title and the client area. The
    // middle stays open for the section's gradient.
    BevelBox b = FrameLook(state);
    // A 16-row frame provides whole top corners. Rows 0 and 1 of the piece are copied from it, and
    // every later row copies big's middle row, which holds only the straight sides.
    Sprite big(s.width(), 16);
    DrawBevelBox(big, 0, 0, big.width(), big.height(), b);
    ClearAlphaBelow(big, 128);
    for (int y = 0; y < s.height(); ++y) {
      const Rgba* src = big.row(y < 2 ? y : big.height() / 2);
      std::copy(src, src + s.width(), s.row(y));
    }
    // From row 2 down, everything inside the outer 4 columns on each side is cleared, leaving the
    // frame and its rounding.
    for (int y = 2; y < s.height(); ++y)
      for (int x = 4; x < s.width() - 4; ++x) s.row(y)[x] = {};
    Rgba* last = s.row(s.height() - 1);
    const Rgb line = Mix(pal::outline, pal::body, state ? 0.2 : 0.4);
    // The bottom row becomes an opaque dividing line from x = 2 to width − 3, drawn closer to the
    // body colour in state 0.
    for (int x = 2; x < s.width() - 2; ++x) last[x] = {line.r, line.g, line.b, 255};
  };
}

DrawFn TitleButtonWell() {
  return [](Sprite& s, int state) {
    // A soft darker band behind the title buttons, fading in from its left end. The top two
    // rows, the right two columns and the bottom row stay clear: they belong to the frame.
    const Rgb band = Mix(pal::well, pal::outline, 0.3);
    const double depth = state ? 0.42 : 0.3;
    // fade is the first third of the width, over which the band's strength rises linearly; with w
    // = 30, fade = 10 and x = 4 uses t = 5/11.
    const int w = s.width(), h = s.height(), fade = w / 3;
    for (int y = 2; y < h - 1; ++y) {
      Rgba* p = s.row(y);
      for (int x = 0; x < w - 2; ++x) {
        const double t = x < fade ? (x + 1.0) / (fade + 1) : 1.0;
        Over(p[x], band, depth * t);
      }
    }
    // A faint lit line along the band's bottom, so it reads as a recess.
    Rgba* lit = s.row(h - 2);
    // The lit line lies on row h − 2, the band's last row, and runs only over the part past the
    // fade.
    for (int x = fade; x < w - 2; ++x) Over(lit[x], pal::light, 0.12);
  };
}

DrawFn EditWell() {
  return [](Sprite& s, int state) {
    BevelBox b;
    b.radius = 2;
    b.sunken = true;
    b.outline = Mix(pal::dark, pal::edit, 0.15);
    b.lit = Mix(pal::light, pal::edit, 0.3);
    b.shade = Mix(pal::dark, pal::edit, 0.35);
    b.face = pal::edit;
    if (state) {
      // Focus or hover: the inner ring turns gold.
      b.lit = Mix(pal::gold, pal::edit, 0.35);
      b.shade = Mix(pal::gold, pal::edit, 0.35);
    }
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
    // The outer ring is itself sunken: dark above and left, light below and right.
    const int w = s.width(), h = s.height();
    // The bottom row and right column, except their corner pixels, are overwritten in opaque light
    // after the bevel is drawn and before the alpha cut.
    for (int x = 1; x < w - 1; ++x) {
      s.row(h - 1)[x] = {pal::light.r, pal::light.g, pal::light.b, 255};
    }
    for (int y = 1; y < h - 1; ++y) s.row(y)[w - 1] = {pal::light.r, pal::light.g, pal::light.b, 255};
    ClearAlphaBelow(s, 128);
  };
}

DrawFn EtchedFrame() {
  return [](Sprite& s, int) {
    BevelBox b;
    b.radius = 3;
    b.outline = pal::dark;
    b.outlineAlpha = 0.7;
    b.lit = pal::light;
    b.shade = pal::light;
    b.bevelAlpha = 0.3;
    b.faceAlpha = 0;
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
  };
}

DrawFn FlatBevel(bool sunken) {
  return [=](Sprite& s, int) {
    BevelBox b;
    b.radius = 0;
    b.outline = {0, 0, 0};
    b.outlineAlpha = 0;
    b.rings = 1;
    b.sunken = sunken;
    b.lit = Lighter(pal::light, 0.1);
    b.shade = Darker(pal::dark, 0.2);
    b.bevelAlpha = 0.45;
    b.faceAlpha = 0;
    // The bevel sits on the outermost pixel: draw the ring one pixel outside the sprite.
    DrawBevelBox(s, -1, -1, s.width() + 1, s.height() + 1, b);
  };
}

DrawFn PageFrame() {
  return [](Sprite& s, int) {
    BevelBox b;
    b.radius = 2;
    b.outline = pal::outline;
    b.outlineAlpha = 0.85;
    b.lit = Mix(pal::light, pal::body, 0.3);
    b.shade = Mix(pal::dark, pal::body, 0.4);
    b.faceAlpha = 0;
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
  };
}

DrawFn Tab(Side open) {
  return [=](Sprite& s, int state) {
    // A rounded box larger than the tab, cut so that its open side runs into the page.
    BevelBox b;
    b.radius = 3;
    b.outline = pal::outline;
    b.outlineAlpha = 0.9;
    // Pressed gets the strongest lit edge and the body-coloured face; hot is slightly lighter than
    // the body; normal blends the face towards the well.
    b.lit = state == kPressed ? Mix(pal::light, pal::body, 0.2)
                              : Mix(pal::light, pal::body, state == kHot ? 0.3 : 0.5);
    b.shade = Mix(pal::dark, pal::body, 0.4);
    b.face = state == kPressed ? pal::body : state == kHot ? Lighter(pal::body, 0.05)
                                                           : Mix(pal::body, pal::well, 0.55);
    const int w = s.width(), h = s.height(), e = 4;
    // big is e = 4 pixels longer across the open side. The crop takes an offset of e only for Left
    // or Top, so the 4 columns or rows cut away are always on the open side, removing that side's
    // rounded edge.
    Sprite big(w + (open == Side::Left || open == Side::Right ? e : 0),
               h + (open == Side::Top || open == Side::Bottom ? e : 0));
    DrawBevelBox(big, 0, 0, big.width(), big.height(), b);
    Crop(s, big, open == Side::Left ? e : 0, open == Side::Top ? e : 0);
  };
}

DrawFn HeaderItem() {
  return [](Sprite& s, int state) {
    BevelBox b;
    b.radius = 0;
    b.outline = pal::outline;
    b.outlineAlpha = 0.55;
    b.lit = state == kHot ? Lighter(pal::light, 0.1) : Mix(pal::light, pal::body, 0.3);
    b.shade = Mix(pal::dark, pal::body, 0.3);
    b.bevelAlpha = 0.6;
    b.sunken = state == kPressed;
    b.faceAlpha = 0;
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
  };
}

DrawFn MenuFrame() {
  return [](Sprite& s, int) {
    BevelBox b;
    b.radius = 0;
    b.outline = pal::outline;
    b.lit = Mix(pal::light, pal::body, 0.2);
    b.shade = Mix(pal::dark, pal::body, 0.3);
    b.face = Mix(pal::body, pal::well, 0.5);
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
    ClearAlphaBelow(s, 128);
  };
}

DrawFn MenuHighlight() {
  return [](Sprite& s, int state) {
    if (state == kNormal) return;
    BevelBox b;
    b.radius = 3;
    b.outline = Mix(pal::gold, pal::body, 0.45);
    b.outlineAlpha = 0.8;
    b.lit = Mix(pal::gold, pal::body, 0.6);
    b.shade = Mix(pal::gold, pal::body, 0.75);
    b.bevelAlpha = 0.5;
    b.face = Mix(pal::gold, pal::body, state == kPressed ? 0.72 : 0.8);
    b.faceAlpha = 0.85;
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
  };
}

DrawFn HintFrame() {
  return [](Sprite& s, int) {
    BevelBox b;
    b.radius = 0;
    b.outline = Mix(pal::gold, pal::outline, 0.55);
    // With no rings and a transparent face, only the gold-tinted outline is drawn.
    b.rings = 0;
    b.faceAlpha = 0;
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
  };
}

DrawFn GaugeWell() {
  return [](Sprite& s, int) {
    BevelBox b;
    b.radius = 2;
    b.sunken = true;
    b.outline = pal::outline;
    b.outlineAlpha = 0.85;
    b.lit = Mix(pal::light, pal::well, 0.2);
    b.shade = Mix(pal::dark, pal::well, 0.3);
    b.faceAlpha = 0;
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
  };
}

DrawFn SliderChannel() {
  return [](Sprite& s, int) {
    BevelBox b;
    b.radius = 2;
    b.sunken = true;
    b.outline = pal::outline;
    b.lit = Mix(pal::light, pal::well, 0.35);
    b.shade = Mix(pal::dark, pal::well, 0.3);
    b.face = Darker(pal::well, 0.1);
    DrawBevelBox(s, 0, 0, s.width(), s.height(), b);
  };
}

DrawFn SliderThumb(bool vertical) {
  return [=](Sprite& s, int state) {
    DrawBevelBox(s, 0, 0, s.width(), s.height(), RaisedLook(state, 3));
    const Rgb line = state == kNormal ? Mix(pal::dark, pal::face, 0.3) : Mix(pal::gold, pal::face, 0.2);
    // Three grip lines at offsets −2, 0 and 2 from the centre, each 7 pixels long (from −3 to +3).
    // Pressed moves them one pixel down and right.
    const int cx = s.width() / 2, cy = s.height() / 2, d = state == kPressed ? 1 : 0;
    for (int i = -2; i <= 2; i += 2) {
      if (vertical)
        s.fill(cx - 3 + d, cy + i + d, cx + 4 + d, cy + i + 1 + d, line);
      else
        s.fill(cx + i + d, cy - 3 + d, cx + i + 1 + d, cy + 4 + d, line);
    }
  };
}

DrawFn Tick(bool vertical) {
  return [=](Sprite& s, int) {
    if (vertical)
      s.fill(0, s.height() / 2, s.width(), s.height() / 2 + 1, pal::light, 0.8);
    else
      s.fill(s.width() / 2, 0, s.width() / 2 + 1, s.height(), pal::light, 0.8);
  };
}

namespace {
BevelBox BoxWell(int state, double radius) {
  BevelBox b;
  b.radius = radius;
  b.sunken = true;
  // Hot tints the outline towards gold. Pressed darkens the well face and hot lightens it
  // slightly.
  b.outline = state == kHot ? Mix(pal::gold, pal::outline, 0.45) : pal::outline;
  b.lit = Mix(pal::light, pal::well, 0.25);
  b.shade = Mix(pal::dark, pal::well, 0.25);
  b.face = state == kPressed ? Darker(pal::well, 0.2) : state == kHot ? Lighter(pal::well, 0.06)
                                                                      : pal::well;
  return b;
}
Rgb MarkColour(int state, Check c) {
  // A grayed mark is dim in every state; otherwise the mark is bright when normal and gold when
  // hot or pressed.
  if (c == Check::Grayed) return Mix(pal::text, pal::well, 0.35);
  return state == kNormal ? pal::bright : pal::gold;
}
}  // namespace

DrawFn CheckBox(Check c) {
  return [=](Sprite& s, int state) {
    const double n = s.width();
    DrawBevelBox(s, 0, 0, n, s.height(), BoxWell(state, n > 10 ? 2 : 1.5));
    const Rgb m = MarkColour(state, c);
    // The check mark is laid out on a 13-pixel grid. On 13 pixels k = 1, and the tick runs (3,
    // 6.2) → (5.2, 8.6) → (9.6, 3.4) with strokes 1.7 wide.
    const double k = n / 13.0;
    if (c == Check::Checked) {
      Stroke(s, 3 * k, 6.2 * k, 5.2 * k, 8.6 * k, 1.7 * k, m);
      Stroke(s, 5.2 * k, 8.6 * k, 9.6 * k, 3.4 * k, 1.7 * k, m);
    } else if (c == Check::Grayed) {
      // The grayed square spans round(4k) to round(n − 4k); on 13 pixels that is 4 to 9.
      const int a = int(std::round(4 * k)), b = int(std::round(n - 4 * k));
      s.fill(a, a, b, b, m);
    }
  };
}

DrawFn RadioButton(Check c) {
  return [=](Sprite& s, int state) {
    const double n = s.width();
    DrawBevelBox(s, 0, 0, n, s.height(), BoxWell(state, n / 2));
    if (c == Check::Unchecked) return;
    // The dot's radius is 0.16 of the width, about 2 pixels on a 13-pixel box.
    Disc(s, n / 2, n / 2, n * 0.16, MarkColour(state, c));
  };
}

DrawFn TitleButton(TitleSymbol sym) {
  return [=](Sprite& s, int state) {
    const int n = s.width();
    BevelBox plate;
    plate.radius = n >= 16 ? 3 : 2.5;
    plate.outline = pal::outline;
    plate.outlineAlpha = 0.9;
    plate.lit = state == kHot ? Mix(pal::light, pal::gold, 0.25) : Mix(pal::light, pal::body, 0.35);
    plate.shade = Mix(pal::dark, pal::body, 0.4);
    plate.face = state == kHot ? Lighter(pal::body, 0.1) : Mix(pal::body, pal::face, 0.5);
    if (state == kPressed) {
      plate.sunken = true;
      plate.face = Mix(pal::body, pal::well, 0.7);
      plate.lit = Mix(pal::light, pal::body, 0.5);
      plate.shade = Mix(pal::dark, pal::body, 0.2);
    }
    DrawBevelBox(s, 0, 0, n, s.height(), plate);
    // The symbol is drawn on its own sprite so it can be shifted when pressed and then merged,
    // with a shadow, over the plate.
    Sprite symbol(n, s.height());
    Symbol(symbol, sym, state == kNormal ? pal::glyph : pal::gold);
    if (state == kPressed) Shift(symbol, 1, 1);
    MergeWithShadow(s, symbol, pal::outline, 0.55);
  };
}

DrawFn SizeGrip() {
  return [](Sprite& s, int) {
    // Dots in a triangle towards the bottom-right corner, each with a dark shadow.
    const int n = s.width();
    for (int row = 0; row < 4; ++row)
      for (int col = 3 - row; col < 4; ++col) {
        // Ten dots on a 3-pixel grid in the bottom-right 12×12 square, one in row 0 rising to four
        // in row 3. Each 2×2 light dot is drawn over a dark copy offset one pixel down and right.
        const int x = n - 12 + col * 3, y = n - 12 + row * 3;
        s.fill(x + 1, y + 1, x + 3, y + 3, pal::outline, 0.7);
        s.fill(x, y, x + 2, y + 2, pal::light, 0.9);
      }
  };
}

DrawFn Arrow(Side to) {
  return [=](Sprite& s, int state) {
    // a is half the arrow's depth along its direction and l half its width across it; on 16
    // pixels, c = 8, a = 3.52 and l = 5.76.
    const double n = s.width(), c = n / 2, a = n * 0.22, l = n * 0.36;
    std::vector<std::pair<double, double>> pts;
    switch (to) {
      case Side::Left: pts = {{c - a, c}, {c + a, c - l}, {c + a, c + l}}; break;
      case Side::Right: pts = {{c + a, c}, {c - a, c + l}, {c - a, c - l}}; break;
      case Side::Top: pts = {{c, c - a}, {c + l, c + a}, {c - l, c + a}}; break;
      case Side::Bottom: pts = {{c, c + a}, {c - l, c - a}, {c + l, c - a}}; break;
    }
    Sprite symbol(s.width(), s.height());
    Polygon(symbol, pts, state == kNormal ? pal::glyph : pal::gold);
    if (state == kPressed) Shift(symbol, 1, 1);
    MergeWithShadow(s, symbol, pal::outline, 0.5);
  };
}

DrawFn ThumbGrip(bool vertical) {
  return [=](Sprite& s, int state) {
    Sprite symbol(s.width(), s.height());
    const Rgb c = state == kNormal ? Mix(pal::glyph, pal::face, 0.35) : pal::gold;
    const int m = s.width() / 2;
    for (int i = -2; i <= 2; i += 2) {
      // Three one-pixel lines at m − 2, m and m + 2, each inset one pixel from both ends. They are
      // merged with a shadow rather than drawn directly on s.
      if (vertical)
        symbol.fill(1, m + i, s.width() - 1, m + i + 1, c);
      else
        symbol.fill(m + i, 1, m + i + 1, s.height() - 1, c);
    }
    MergeWithShadow(s, symbol, pal::outline, 0.6);
  };
}

DrawFn GradientAcross(bool vertical, Rgb edge, Rgb middle, Rgb far) {
  return [=](Sprite& s, int) {
    const int n = vertical ? s.width() : s.height();
    for (int i = 0; i < n; ++i) {
      const double t = n > 1 ? double(i) / (n - 1) : 0;
      const Rgb c = t < 0.5 ? Mix(edge, middle, t * 2) : Mix(middle, far, t * 2 - 1);
      if (vertical)
        s.fill(i, 0, i + 1, s.height(), c);
      else
        s.fill(0, i, s.width(), i + 1, c);
    }
  };
}

DrawFn EtchedLine(bool vertical) {
  return [=](Sprite& s, int) {
    // The dark line comes first and the light one second, giving a two-pixel etched groove.
    const Rgb hi = Mix(pal::light, pal::body, 0.35), lo = Mix(pal::dark, pal::body, 0.2);
    if (vertical) {
      s.fill(0, 0, 1, s.height(), lo);
      s.fill(1, 0, 2, s.height(), hi);
    } else {
      s.fill(0, 0, s.width(), 1, lo);
      s.fill(0, 1, s.width(), 2, hi);
    }
  };
}

DrawFn Dots() {
  return [](Sprite& s, int) {
    s.fill(0, 0, s.width(), s.height(), pal::body);
    // The body-filled sprite gets one light pixel at (1, 1) and one dark pixel at (2, 2), making a
    // small raised dot.
    s.fill(1, 1, 2, 2, Mix(pal::light, pal::body, 0.2));
    s.fill(2, 2, 3, 3, Mix(pal::dark, pal::body, 0.3));
  };
}

}  // namespace art
