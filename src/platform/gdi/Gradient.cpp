// GradientFill: horizontal and vertical rectangle gradients and Gouraud-shaded
// triangles, from 16-bit vertex channels (0xFF00 is full intensity).
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"

namespace win {

namespace {

using gdi::Pixel;
using gdi::Target;

// Channel value at step i of n steps between a and b: the first and the last
// pixel take the vertices' colours exactly.
int Lerp16(int a, int b, int i, int n) {
  // For example, with a = 0, b = 0xFF00 and n = 3, the steps give 0, 0x7F80 and 0xFF00. If n is 1
  // or less the span is a single pixel, which takes a. The 64-bit products keep a 16-bit channel
  // times a large step count from overflowing int.
  if (n <= 1) return a;
  return static_cast<int>((static_cast<long long>(a) * (n - 1 - i) + static_cast<long long>(b) * i) / (n - 1));
}

Pixel LerpPixel(const TRIVERTEX& a, const TRIVERTEX& b, int i, int n) {
  // Shifting right by 8 keeps each channel's high byte, so 0xFF00 becomes 255.
  return gdi::MakePixel(Lerp16(a.Red, b.Red, i, n) >> 8, Lerp16(a.Green, b.Green, i, n) >> 8,
                        Lerp16(a.Blue, b.Blue, i, n) >> 8, Lerp16(a.Alpha, b.Alpha, i, n) >> 8);
}

void FillGradientRect(Target& t, const TRIVERTEX& v1, const TRIVERTEX& v2, bool horizontal) {
  // first is the vertex with the smaller coordinate on the gradient axis. Colours therefore run
  // left to right, or top to bottom, whatever order the mesh lists the corners in.
  const TRIVERTEX& first = (horizontal ? v1.x <= v2.x : v1.y <= v2.y) ? v1 : v2;
  const TRIVERTEX& last = &first == &v1 ? v2 : v1;
  RECT r = gdi::SurfaceRect(*t.dc, std::min(v1.x, v2.x), std::min(v1.y, v2.y), std::max(v1.x, v2.x),
                            std::max(v1.y, v2.y));
  RECT visible = IntersectRects(r, t.clip.Bounds());
  if (IsRectEmptyValue(visible)) return;
  // Steps count over the whole rectangle, not just its visible part, so clipping never shifts the
  // colours.
  int width = r.right - r.left, height = r.bottom - r.top;
  // The colours of the visible columns only.
  std::vector<Pixel> row;
  if (horizontal) {
    row.resize(visible.right - visible.left);
    // For example, with r.left = 10, width 5 and visible.left = 12, row[0] is step 2 of 5.
    for (int x = visible.left; x < visible.right; ++x) row[x - visible.left] = LerpPixel(first, last, x - r.left, width);
  }
  for (const RECT& c : t.clip.Rects()) {
    RECT piece = IntersectRects(c, visible);
    if (IsRectEmptyValue(piece)) continue;
    int n = piece.right - piece.left;
    for (int y = piece.top; y < piece.bottom; ++y) {
      if (horizontal)
        gdi::WriteSpan(*t.surface, piece.left, y, n, row.data() + (piece.left - visible.left));
      else
        gdi::FillSpan(*t.surface, piece.left, y, n, LerpPixel(first, last, y - r.top, height));
    }
  }
}

void FillGradientTriangle(Target& t, const TRIVERTEX& a, const TRIVERTEX& b, const TRIVERTEX& c) {
  POINT pa = gdi::SurfacePoint(*t.dc, a.x, a.y), pb = gdi::SurfacePoint(*t.dc, b.x, b.y),
        pc = gdi::SurfacePoint(*t.dc, c.x, c.y);
  // This is twice the signed area. Zero means a degenerate triangle, which draws nothing. Dividing
  // each edge value by it makes the weights positive inside for either winding.
  double area = static_cast<double>(pb.x - pa.x) * (pc.y - pa.y) - static_cast<double>(pc.x - pa.x) * (pb.y - pa.y);
  if (area == 0) return;
  RECT box{std::min({pa.x, pb.x, pc.x}), std::min({pa.y, pb.y, pc.y}), std::max({pa.x, pb.x, pc.x}),
           std::max({pa.y, pb.y, pc.y})};
  auto edge = [](POINT p, POINT q, double x, double y) {
    return (static_cast<double>(q.x) - p.x) * (y - p.y) - (static_cast<double>(q.y) - p.y) * (x - p.x);
  };
  auto channel = [](double wa, double wb, double wc, int ca, int cb, int cc) {
    long v = std::lround(wa * ca + wb * cb + wc * cc);
    // The weighted sum is rounded and clamped to the 16-bit channel range, and then only the high
    // byte is kept.
    return static_cast<int>(std::clamp<long>(v, 0, 0xFFFF) >> 8);
  };
  std::vector<Pixel> row;
  for (const RECT& clip : t.clip.Rects()) {
    RECT piece = IntersectRects(clip, box);
    for (int y = piece.top; y < piece.bottom; ++y) {
      // Runs of covered pixels of this row, written span by span.
      int runStart = -1;
      row.clear();
      // x runs one past piece.right as a sentinel. That last step is never covered, so a run
      // reaching the row's end is still written out.
      for (int x = piece.left; x <= piece.right; ++x) {
        bool covered = false;
        Pixel p = 0;
        if (x < piece.right) {
          // Coverage is sampled at pixel centres.
          double px = x + 0.5, py = y + 0.5;
          // Barycentric weights; all of one sign inside the triangle.
          double wa = edge(pb, pc, px, py) / area, wb = edge(pc, pa, px, py) / area, wc = edge(pa, pb, px, py) / area;
          covered = wa >= 0 && wb >= 0 && wc >= 0;
          if (covered)
            p = gdi::MakePixel(channel(wa, wb, wc, a.Red, b.Red, c.Red), channel(wa, wb, wc, a.Green, b.Green, c.Green),
                               channel(wa, wb, wc, a.Blue, b.Blue, c.Blue),
                               channel(wa, wb, wc, a.Alpha, b.Alpha, c.Alpha));
        }
        if (covered) {
          if (runStart < 0) runStart = x;
          row.push_back(p);
        } else if (runStart >= 0) {
          gdi::WriteSpan(*t.surface, runStart, y, static_cast<int>(row.size()), row.data());
          row.clear();
          runStart = -1;
        }
      }
    }
  }
}

}  // namespace

BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG nVertices, void* mesh, ULONG nMesh, ULONG mode) {
  Target t;
  // Every index in the mesh is checked before anything is drawn, so a bad mesh draws nothing and
  // returns FALSE. If there is no surface, valid input still succeeds without drawing. An nMesh of
  // 0 succeeds, and an unknown mode fails.
  if (!gdi::GetTarget(hdc, t) || !vertices || !mesh || nVertices == 0) return FALSE;
  if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
    const GRADIENT_RECT* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < nMesh; ++i)
      if (rects[i].UpperLeft >= nVertices || rects[i].LowerRight >= nVertices) return FALSE;
    if (!t.surface) return TRUE;
    for (ULONG i = 0; i < nMesh; ++i)
      FillGradientRect(t, vertices[rects[i].UpperLeft], vertices[rects[i].LowerRight], mode == GRADIENT_FILL_RECT_H);
    return TRUE;
  }
  if (mode == GRADIENT_FILL_TRIANGLE) {
    const GRADIENT_TRIANGLE* tris = static_cast<const GRADIENT_TRIANGLE*>(mesh);
    for (ULONG i = 0; i < nMesh; ++i)
      if (tris[i].Vertex1 >= nVertices || tris[i].Vertex2 >= nVertices || tris[i].Vertex3 >= nVertices) return FALSE;
    if (!t.surface) return TRUE;
    for (ULONG i = 0; i < nMesh; ++i)
      FillGradientTriangle(t, vertices[tris[i].Vertex1], vertices[tris[i].Vertex2], vertices[tris[i].Vertex3]);
    return TRUE;
  }
  return FALSE;
}

}  // namespace win
