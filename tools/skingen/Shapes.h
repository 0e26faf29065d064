#pragma once
// Drawing primitives of the skin art: bevelled rounded boxes made of rings, and anti-aliased
// strokes, discs and polygons for glyphs. Everything draws into a Sprite with coverage.
#include <utility>
#include <vector>

#include "Raster.h"

// A rounded box drawn from the outside in: an outline ring, `rings` bevel rings lit from the
// top left (swapped when sunken), then the face. Alpha 0 leaves that part of the box empty.
struct BevelBox {
  double radius = 0;
  Rgb outline{};
  double outlineAlpha = 1;
  Rgb lit{}, shade{};
  double bevelAlpha = 1;
  int rings = 1;
  bool sunken = false;
  Rgb face{};
  double faceAlpha = 1;
  // When set, the face runs from faceTop to `face` over the top third and on to faceBottom
  // over the bottom third.
  bool faceGradient = false;
  Rgb faceTop{}, faceBottom{};
};

// Draws the box over (x0, y0)-(x1, y1), right and bottom exclusive; the box may reach beyond
// the sprite, which is how open-sided shapes (tabs) are cut.
void DrawBevelBox(Sprite& s, double x0, double y0, double x1, double y1, const BevelBox& box);

// A stroke from (ax, ay) to (bx, by) in pixel-centre coordinates, `width` pixels thick.
void Stroke(Sprite& s, double ax, double ay, double bx, double by, double width, Rgb c,
            double alpha = 1);
void Disc(Sprite& s, double cx, double cy, double r, Rgb c, double alpha = 1);
// A convex polygon, points in pixel-edge coordinates.
void Polygon(Sprite& s, const std::vector<std::pair<double, double>>& pts, Rgb c,
             double alpha = 1);

// Shifts a finished drawing by whole pixels (pressed glyphs move right and down).
void Shift(Sprite& s, int dx, int dy);
// Darkens everything drawn so far by a copy offset (1, 1): an engraved symbol's shadow.
// Call with the symbol drawn into `symbol`; it is merged into `s` with the shadow under it.
void MergeWithShadow(Sprite& s, const Sprite& symbol, Rgb shadow, double shadowAlpha);
