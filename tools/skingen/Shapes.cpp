/*
 * Coverage-based drawing into Sprites. Each shape measures a distance from a pixel centre to its
 * edge and turns it into coverage with a half-pixel ramp, clamp(0.5 - distance); polygons count a
 * 4 x 4 sample grid instead. The result is composited with Over. DrawBevelBox uses the rounded
 * box's signed distance both to pick the ring a pixel belongs to and, through the nearest edge's
 * normal, to decide how lit it is.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace {

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Signed distance from (px, py) to a rounded box centred at the origin with half sizes
// (hx, hy), and the unit normal of the nearest edge.
double BoxDistance(double px, double py, double hx, double hy, double r, double& nx, double& ny) {
  // q is how far the point lies past the inner rectangle that the corner circles are centred on;
  // when both parts are positive the point is in a corner region.
  const double qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
  const double sx = px < 0 ? -1 : 1, sy = py < 0 ? -1 : 1;
  if (qx > 0 && qy > 0) {
    const double len = std::hypot(qx, qy);
    nx = sx * qx / len, ny = sy * qy / len;
    return len - r;
  }
  if (qx > qy)
    nx = sx, ny = 0;
  else
    nx = 0, ny = sy;
  // Beside an edge this gives the larger of qx and qy, less r. Example: half size 10, r 0, point
  // (8.5, 0) gives -1.5.
  return std::max(qx, qy) + std::min(std::max(qx, 0.0), std::max(qy, 0.0)) - r;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
  // t projects the point onto the segment, clamped to its ends; a zero-length segment measures to
  // its single point.
  const double t = len2 > 0 ? Clamp01(((px - ax) * vx + (py - ay) * vy) / len2) : 0;
  return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

}  // namespace

void DrawBevelBox(Sprite& s, double x0, double y0, double x1, double y1, const BevelBox& box) {
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
  const double r = std::min({box.radius, hx, hy});
  for (int y = 0; y < s.height(); ++y) {
    Rgb face = box.face;
    if (box.faceGradient) {
      const double t = Clamp01((y + 0.5 - y0) / (y1 - y0));
      // Flat through the middle third, which is what a sliced image repeats.
      if (t < 1.0 / 3)
        face = Mix(box.faceTop, box.face, t * 3);
      else if (t > 2.0 / 3)
        face = Mix(box.face, box.faceBottom, t * 3 - 2);
    }
    Rgba* p = s.row(y);
    for (int x = 0; x < s.width(); ++x) {
      double nx = 0, ny = 0;
      const double d = BoxDistance(x + 0.5 - cx, y + 0.5 - cy, hx, hy, r, nx, ny);
      // A d of -0.5 or less is fully covered; a d of 0.5 or more is empty.
      const double cover = Clamp01(0.5 - d);
      if (cover <= 0) continue;
      // Pixel centres of a straight edge lie at -0.5, -1.5, ...: ring k holds -(k + 1) < d <= -k.
      const int ring = d > 0 ? 0 : int(std::floor(-d + 1e-6));
      // Light falls from the top left: 1 on the top and left edges, 0 on the others.
      double t = Clamp01(0.5 - 0.5 * (nx + ny));
      if (box.sunken) t = 1 - t;
      const Rgb bevel = Mix(box.shade, box.lit, t);
      if (ring <= 0) {
        Over(p[x], box.outline, box.outlineAlpha * cover);
      } else if (ring <= box.rings) {
        // Inner bevel rings fade towards the face.
        const double k = box.rings == 1 ? 1.0 : 1.0 - 0.55 * (ring - 1) / (box.rings - 1);
        if (box.faceAlpha > 0) Over(p[x], face, box.faceAlpha);
        Over(p[x], bevel, box.bevelAlpha * k);
      } else if (box.faceAlpha > 0) {
        Over(p[x], face, box.faceAlpha);
      }
    }
  }
}

void Stroke(Sprite& s, double ax, double ay, double bx, double by, double width, Rgb c,
            double alpha) {
  for (int y = 0; y < s.height(); ++y) {
    Rgba* p = s.row(y);
    for (int x = 0; x < s.width(); ++x) {
      // Adding 0.5 to the end points moves pixel indices to pixel centres, where x + 0.5 samples.
      // A width of 2 gives full coverage up to distance 0.5 and half at distance 1.
      const double d = SegmentDistance(x + 0.5, y + 0.5, ax + 0.5, ay + 0.5, bx + 0.5, by + 0.5);
      Over(p[x], c, alpha * Clamp01(width / 2 + 0.5 - d));
    }
  }
}

void Disc(Sprite& s, double cx, double cy, double r, Rgb c, double alpha) {
  for (int y = 0; y < s.height(); ++y) {
    Rgba* p = s.row(y);
    for (int x = 0; x < s.width(); ++x)
      Over(p[x], c, alpha * Clamp01(r + 0.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy)));
  }
}

void Polygon(Sprite& s, const std::vector<std::pair<double, double>>& pts, Rgb c, double alpha) {
  // Convex test for either winding: every non-zero cross product must share one sign. Points on an
  // edge's line are skipped, so boundary samples count as inside.
  auto inside = [&](double px, double py) {
    int sign = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto [ax, ay] = pts[i];
      const auto [bx, by] = pts[(i + 1) % pts.size()];
      const double cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
      const int sg = cross > 0 ? 1 : cross < 0 ? -1 : 0;
      if (sg == 0) continue;
      if (sign == 0) sign = sg;
      if (sg != sign) return false;
    }
    return true;
  };
  for (int y = 0; y < s.height(); ++y) {
    Rgba* p = s.row(y);
    for (int x = 0; x < s.width(); ++x) Over(p[x], c, alpha * Coverage(x, y, inside));
  }
}

void Shift(Sprite& s, int dx, int dy) {
  // Reads come from a copy so that pixels already moved in this pass are not read again; uncovered
  // pixels become fully transparent.
  Sprite copy = s;
  for (int y = 0; y < s.height(); ++y) {
    Rgba* dst = s.row(y);
    const int sy = y - dy;
    for (int x = 0; x < s.width(); ++x) {
      const int sx = x - dx;
      dst[x] = (sy >= 0 && sy < s.height() && sx >= 0 && sx < s.width()) ? copy.row(sy)[sx]
                                                                           : Rgba{};
    }
  }
}

void MergeWithShadow(Sprite& s, const Sprite& symbol, Rgb shadow, double shadowAlpha) {
  // This pass starts at 1 because it reads the symbol one row up and one column left. It runs
  // before the symbol pass, so the symbol lies on top of its shadow.
  for (int y = 1; y < s.height(); ++y) {
    const Rgba* src = symbol.row(y - 1);
    Rgba* dst = s.row(y);
    for (int x = 1; x < s.width(); ++x) Over(dst[x], shadow, shadowAlpha * src[x - 1].a / 255.0);
  }
  for (int y = 0; y < s.height(); ++y) {
    const Rgba* src = symbol.row(y);
    Rgba* dst = s.row(y);
    for (int x = 0; x < s.width(); ++x) Over(dst[x], {src[x].r, src[x].g, src[x].b}, src[x].a / 255.0);
  }
}
