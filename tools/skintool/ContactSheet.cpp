/*
 * Renders a loaded skin's images side by side on one new 24-bit surface. SkinContactSheet collects
 * the master bitmap and every non-empty mask bitmap and sizes the sheet from them. For each image
 * it calls DrawImage to copy it enlarged, then OutlineMask for every mask that lies on it.
 * TCanvasPainter wraps the surface and clips each write, so the drawing helpers never check bounds
 * themselves.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <vector>

#include "skin/TsSkinManager.h"

namespace {

struct TRgb {
  std::uint8_t r, g, b;
};

constexpr int kGap = 12;
constexpr TRgb kBackground{38, 38, 38};

class TCanvasPainter {
 public:
  explicit TCanvasPainter(win::Surface& s) : FS(s) {}
  // Writes outside the surface are dropped, and each pixel takes three bytes stored blue, green,
  // red.
  void Pixel(int x, int y, TRgb c) {
    if (x < 0 || y < 0 || x >= FS.Width() || y >= FS.Height()) return;
    std::uint8_t* p = FS.Row(y) + x * 3;
    p[0] = c.b, p[1] = c.g, p[2] = c.r;
  }
  // Both ranges are clamped to the surface first, so a huge rectangle loops only over visible
  // pixels; bounds are half-open.
  void Fill(int x0, int y0, int x1, int y1, TRgb c) {
    for (int y = std::max(0, y0); y < std::min(FS.Height(), y1); ++y)
      for (int x = std::max(0, x0); x < std::min(FS.Width(), x1); ++x) Pixel(x, y, c);
  }
  void HLine(int x0, int x1, int y, TRgb c) {
    for (int x = x0; x < x1; ++x) Pixel(x, y, c);
  }
  void VLine(int x, int y0, int y1, TRgb c) {
    for (int y = y0; y < y1; ++y) Pixel(x, y, c);
  }
  void Frame(int x0, int y0, int x1, int y1, TRgb c) {
    HLine(x0, x1, y0, c);
    HLine(x0, x1, y1 - 1, c);
    VLine(x0, y0, y1, c);
    VLine(x1 - 1, y0, y1, c);
  }

 private:
  win::Surface& FS;
};

// Copies `bmp` enlarged to (ox, oy); magenta becomes a checkerboard.
void DrawImage(TCanvasPainter& p, TBitmap& bmp, int ox, int oy, int scale) {
  for (int y = 0; y < bmp.Height(); ++y) {
    const std::uint8_t* row = bmp.ScanLine(y);
    for (int x = 0; x < bmp.Width(); ++x) {
      const std::uint8_t* px = row + x * bmp.BytesPerPixel();
      TRgb c{px[2], px[1], px[0]};
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
          const int sx = ox + x * scale + dx, sy = oy + y * scale + dy;
          if (c.r == 255 && c.g == 0 && c.b == 255) {
            // The checkerboard squares are 4 sheet pixels wide, counted from the sheet origin; for
            // example (5, 2) gives 1 + 0, which is odd, so that pixel gets the darker grey.
            const bool light = ((sx / 4) + (sy / 4)) % 2 == 0;
            p.Pixel(sx, sy, light ? TRgb{92, 92, 92} : TRgb{70, 70, 70});
          } else {
            p.Pixel(sx, sy, c);
          }
        }
    }
  }
}

TRgb KindColor(TvlImgType kind, bool faint) {
  TRgb c = kind == itisaGlyph ? TRgb{90, 200, 255} : kind == itisaTexture ? TRgb{255, 220, 60} : TRgb{255, 80, 80};
  // Faint halves each channel, so the red (255, 80, 80) becomes (127, 40, 40).
  if (faint) c = TRgb{static_cast<std::uint8_t>(c.r / 2), static_cast<std::uint8_t>(c.g / 2),
                      static_cast<std::uint8_t>(c.b / 2)};
  return c;
}

void OutlineMask(TCanvasPainter& p, const TsMaskData& m, int ox, int oy, int scale) {
  const int x0 = ox + m.R.left * scale, y0 = oy + m.R.top * scale;
  const int x1 = ox + m.R.right * scale, y1 = oy + m.R.bottom * scale;
  // Both counts are floored at 1, so ImageCount 0 draws no dividers instead of dividing by zero.
  // With Width() 60, count 3 and scale 2 the dividers fall at x0 + 40 and x0 + 80.
  const int count = std::max<int>(1, m.ImageCount), rows = std::max<int>(1, m.MaskType + 1);
  const TRgb faint = KindColor(m.ImgType, true);
  for (int i = 1; i < count; ++i) p.VLine(x0 + (m.Width() / count) * i * scale, y0, y1, faint);
  for (int i = 1; i < rows; ++i) p.HLine(x0, x1, y0 + (m.Height() / rows) * i * scale, faint);
  p.Frame(x0, y0, x1, y1, KindColor(m.ImgType, false));
}

}  // namespace

// The sheet is one row of images with kGap around and between them. For example, images 100 and 50
// wide at scale 3 give 12 + 312 + 162 = 486 pixels.
win::SurfacePtr SkinContactSheet(TsSkinManager& manager, int scale) {
  std::vector<TBitmap*> images;
  if (!manager.MasterBitmap()->Empty()) images.push_back(manager.MasterBitmap());
  for (TsMaskData& m : manager.Masks)
    if (m.Bmp && !m.Bmp->Empty()) images.push_back(m.Bmp.get());
  int width = kGap, height = 0;
  for (TBitmap* b : images) {
    width += b->Width() * scale + kGap;
    height = std::max(height, b->Height() * scale);
  }
  auto sheet = std::make_shared<win::Surface>(width, -(height + 2 * kGap), 24);
  TCanvasPainter p(*sheet);
  p.Fill(0, 0, sheet->Width(), sheet->Height(), kBackground);
  int x = kGap;
  for (TBitmap* b : images) {
    DrawImage(p, *b, x, kGap, scale);
    for (const TsMaskData& m : manager.Masks) {
      // A mask without its own bitmap is outlined on the master. When the master is empty and
      // skipped, such masks get no outline.
      const bool onThis = m.Bmp ? m.Bmp.get() == b : b == manager.MasterBitmap();
      if (onThis) OutlineMask(p, m, x, kGap, scale);
    }
    x += b->Width() * scale + kGap;
  }
  return sheet;
}
