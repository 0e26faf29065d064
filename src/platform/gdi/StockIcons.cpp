// The pictures of the stock icons and cursors: our own simple drawings, made
// from a few shapes and antialiased by 4x4 supersampling.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/gdi/GdiInternal.h"

namespace win::gdi {

namespace {

// Every stock picture is 32x32, and all coordinates below are in its pixels, with y growing
// downwards.
constexpr int kSize = 32;

struct Vec {
  double x, y;
};

// One shape of a drawing: a coverage test and its colour.
struct Layer {
  std::function<bool(double, double)> inside;
  Pixel color;  // opaque
};

bool InDisc(double x, double y, Vec c, double r) { return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= r * r; }

// Within r of the segment a-b: a stroke with round ends.
bool InCapsule(double x, double y, Vec a, Vec b, double r) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  // t projects the point onto the segment, clamped so points past either end measure to that end;
  // a zero-length segment acts as a disc around a.
  double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  double px = a.x + t * dx - x, py = a.y + t * dy - y;
  return px * px + py * py <= r * r;
}

bool InTriangle(double x, double y, Vec a, Vec b, Vec c) {
  // side gives the signed cross product of the point against edge p-q. A point on one side of all
  // three edges is inside whichever way the corners wind, and points on an edge count.
  auto side = [&](Vec p, Vec q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
  double s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
  return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// Half-open, so adjacent boxes never share a sample.
bool InBox(double x, double y, double l, double t, double r, double b) { return x >= l && x < r && y >= t && y < b; }

// Renders the layers (later ones on top) into a 32x32 surface with straight alpha.
SurfacePtr Render(const std::vector<Layer>& layers) {
  // Pixels no layer touches keep their zero bytes, which makes them fully transparent.
  auto s = std::make_shared<Surface>(kSize, kSize, 32);
  constexpr int kSub = 4;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      int covered = 0, r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          double px = x + (sx + 0.5) / kSub, py = y + (sy + 0.5) / kSub;
          // Walking from the last layer finds the topmost one covering the sample, and only that
          // layer colours it.
          for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if (!it->inside(px, py)) continue;
            ++covered;
            r += PixelR(it->color);
            g += PixelG(it->color);
            b += PixelB(it->color);
            break;
          }
        }
      }
      if (!covered) continue;
      // Colour is the mean of the covered samples, and alpha is the covered fraction. 8 of 16
      // samples give (8 * 255 + 8) / 16 = 128, so edges fade rather than darken.
      WritePixel(*s, x, y,
                 MakePixel((r + covered / 2) / covered, (g + covered / 2) / covered, (b + covered / 2) / covered,
                           (covered * 255 + kSub * kSub / 2) / (kSub * kSub)));
    }
  }
  return s;
}

Layer Disc(Vec c, double r, Pixel color) {
  return {[=](double x, double y) { return InDisc(x, y, c, r); }, color};
}
Layer Capsule(Vec a, Vec b, double r, Pixel color) {
  return {[=](double x, double y) { return InCapsule(x, y, a, b, r); }, color};
}
Layer Box(double l, double t, double r, double b, Pixel color) {
  return {[=](double x, double y) { return InBox(x, y, l, t, r, b); }, color};
}

// A question mark: an open arc over a short stem and a dot.
std::vector<Layer> QuestionMark(Pixel ink) {
  Vec centre{16, 12.5};
  double radius = 5, half = 1.9;
  Layer arc{[=](double x, double y) {
              double d = std::hypot(x - centre.x, y - centre.y);
              // A ring 2 * half wide around the circle of the given radius.
              if (std::abs(d - radius) > half) return false;
              // atan2 gives (-180, 180] degrees, and with y downwards positive angles lie below
              // the centre, so dropping 60..170 opens the lower left.
              double angle = std::atan2(y - centre.y, x - centre.x) * 180 / 3.14159265358979;
              return angle <= 60 || angle >= 170;  // leaves the lower left open
            },
            ink};
  // The arc's end at 60 degrees (cosine 0.5, sine 0.866), where the stem starts so the two join.
  Vec arcEnd{centre.x + radius * 0.5, centre.y + radius * 0.866};
  return {arc, Capsule(arcEnd, {16, 19.5}, half, ink), Disc({16, 24.5}, 2.1, ink)};
}

}  // namespace

// Builds an icon's layers bottom first and renders them; an unknown id gives null. The round icons
// put a darker disc 1.2 pixels wider under the face as a rim.
SurfacePtr DrawStockIcon(int id) {
  const Pixel white = MakePixel(255, 255, 255), black = MakePixel(0, 0, 0);
  const Pixel blue = MakePixel(30, 90, 200), darkBlue = MakePixel(10, 40, 120);
  std::vector<Layer> layers;
  switch (id) {
    case IDI_HAND:
      layers = {Disc({16, 16}, 15, MakePixel(120, 0, 0)), Disc({16, 16}, 13.8, MakePixel(210, 20, 20)),
                Capsule({11, 11}, {21, 21}, 2.2, white), Capsule({21, 11}, {11, 21}, 2.2, white)};
      break;
    case IDI_EXCLAMATION: {
      Vec a{16, 1.5}, b{31, 29.5}, c{1, 29.5};
      // The inner triangle sits inside the outer one, leaving a darker border.
      Vec ia{16, 4.5}, ib{28.3, 28}, ic{3.7, 28};
      layers = {{[=](double x, double y) { return InTriangle(x, y, a, b, c); }, MakePixel(110, 80, 0)},
                {[=](double x, double y) { return InTriangle(x, y, ia, ib, ic); }, MakePixel(255, 210, 0)},
                Capsule({16, 11}, {16, 19.5}, 2, black), Disc({16, 24}, 2.1, black)};
      break;
    }
    case IDI_ASTERISK:
      layers = {Disc({16, 16}, 15, darkBlue), Disc({16, 16}, 13.8, blue), Disc({16, 8.5}, 2.2, white),
                Capsule({16, 14}, {16, 24}, 2, white)};
      break;
    case IDI_QUESTION: {
      layers = {Disc({16, 16}, 15, darkBlue), Disc({16, 16}, 13.8, blue)};
      for (Layer& l : QuestionMark(white)) layers.push_back(std::move(l));
      break;
    }
    case IDI_APPLICATION:
      layers = {Box(3, 5, 29, 27, MakePixel(64, 64, 64)), Box(4, 6, 28, 26, white),
                Box(4, 6, 28, 10, MakePixel(10, 36, 106))};
      break;
    case IDI_WINLOGO:
      layers = {Box(4, 4, 15, 15, MakePixel(220, 40, 30)), Box(17, 4, 28, 15, MakePixel(40, 170, 50)),
                Box(4, 17, 15, 28, MakePixel(30, 90, 220)), Box(17, 17, 28, 28, MakePixel(250, 200, 0))};
      break;
    default: return nullptr;
  }
  return Render(layers);
}

// Every stock cursor shows a small arrow except the I-beam and the cross,
// which need their hot spot in the middle to be usable.
SurfacePtr DrawStockCursor(int id) {
  // Cursors skip supersampling: each pixel is opaque black, opaque white or left transparent.
  auto s = std::make_shared<Surface>(kSize, kSize, 32);
  const Pixel white = MakePixel(255, 255, 255, 255), black = MakePixel(0, 0, 0, 255);
  auto inside = [&](int x, int y) -> bool {
    double px = x + 0.5, py = y + 0.5;
    switch (id) {
      case IDC_IBEAM:
        return InBox(px, py, 15, 8, 17, 24) || InBox(px, py, 12, 7, 20, 9) || InBox(px, py, 12, 23, 20, 25);
      case IDC_CROSS:
        return InBox(px, py, 15, 6, 17, 26) || InBox(px, py, 6, 15, 26, 17);
      default: {
        static const Vec arrow[] = {{0, 0}, {0, 17}, {4.5, 13}, {7.5, 20}, {10, 19}, {7, 12}, {12.5, 12}};
        bool in = false;
        // Even-odd crossing test: j trails i around the seven corners, and each edge crossed by
        // the horizontal to the right of the pixel centre flips in.
        for (int i = 0, j = 6; i < 7; j = i++)
          if ((arrow[i].y > py) != (arrow[j].y > py) &&
              px < (arrow[j].x - arrow[i].x) * (py - arrow[i].y) / (arrow[j].y - arrow[i].y) + arrow[i].x)
            in = !in;
        return in;
      }
    }
  };
  bool outlined = id != IDC_IBEAM && id != IDC_CROSS;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (!inside(x, y)) continue;
      // A pixel with an outside neighbour, or in the top row or left column, is edge. The arrow
      // gets a black outline round a white body, while the I-beam and cross stay solid black.
      bool edge = x == 0 || y == 0 || !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      WritePixel(*s, x, y, outlined && !edge ? white : black);
    }
  return s;
}

POINT StockCursorHotspot(int id) {
  // The centre of the I-beam and cross, otherwise the arrow's tip.
  if (id == IDC_IBEAM || id == IDC_CROSS) return POINT{16, 16};
  return POINT{0, 0};
}

}  // namespace win::gdi
