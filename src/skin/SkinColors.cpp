#include "skin/SkinColors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "framework/graphics/TBitmap.h"

namespace {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
double Limit(double v) { return std::clamp(v, 0.0, 255.0); }
TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Skin images repeat a handful of colours over and over: remember the last
// few results so that a bitmap costs one conversion per distinct colour.
class TColorCache {
 public:
  explicit TColorCache(std::function<TColor(TColor)> convert) : FConvert(std::move(convert)) { FKeys.fill(-1); }
  TColor Get(TColor c) {
    const std::size_t slot = (static_cast<std::uint32_t>(c) * 2654435761u) >> 20 & (kSize - 1);
    if (FKeys[slot] != c) {
      FKeys[slot] = c;
      FValues[slot] = FConvert(c);
    }
    return FValues[slot];
  }

 private:
  static constexpr std::size_t kSize = 4096;
  std::function<TColor(TColor)> FConvert;
  std::array<TColor, kSize> FKeys;
  std::array<TColor, kSize> FValues{};
};

void ForEachPixel(TBitmap& bitmap, TColorCache& cache) {
  if (bitmap.Empty()) return;
  if (bitmap.PixelFormat() != pf24bit) bitmap.SetPixelFormat(pf24bit);
  const int width = bitmap.Width();
  // Skin images are drawn in runs of one colour: remembering the last pixel
  // skips most cache look-ups.
  TColor lastIn = -1, lastOut = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::uint8_t* p = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x, p += 3) {
      const int b = p[0], g = p[1], r = p[2];
      if ((r == g && g == b) || (r == 255 && g == 0 && b == 255)) continue;
      const TColor in = Rgb(r, g, b);
      if (in != lastIn) {
        lastIn = in;
        lastOut = cache.Get(in);
      }
      const TColor c = lastOut;
      p[0] = static_cast<std::uint8_t>(c >> 16 & 0xFF);
      p[1] = static_cast<std::uint8_t>(c >> 8 & 0xFF);
      p[2] = static_cast<std::uint8_t>(c & 0xFF);
    }
  }
  bitmap.Modify();
}

}  // namespace

TColor ChangeHue(int offset, TColor color) {
  const win::COLORREF rgb = ColorToRGB(color);
  const int r = rgb & 0xFF, g = rgb >> 8 & 0xFF, b = rgb >> 16 & 0xFF;
  const int v = std::max({r, g, b});
  const int delta = v - std::min({r, g, b});
  const double s = v == 0 ? 0.0 : static_cast<double>(delta) / v;
  if (s == 0) return color;
  double h;
  if (r == v)
    h = 60.0 * (g - b) / delta;
  else if (g == v)
    h = 120.0 + 60.0 * (b - r) / delta;
  else
    h = 240.0 + 60.0 * (r - g) / delta;
  if (h < 0) h += 360;
  // The remainder keeps the dividend's sign; a negative hue is brought back
  // into 0..359 so that negative offsets rotate like positive ones.
  int hue = static_cast<int>(std::fmod(std::nearbyint(h + offset), 360.0));
  if (hue < 0) hue += 360;
  const double t = hue / 60.0;
  const int sector = static_cast<int>(t);
  const double f = t - sector;
  const double p = Limit(v * (1 - s));
  const double q = Limit(v * (1 - f * s));
  const double u = Limit(v * (1 - (1 - f) * s));
  double R, G, B;
  switch (sector) {
    case 0: R = v, G = u, B = p; break;
    case 1: R = q, G = v, B = p; break;
    case 2: R = p, G = v, B = u; break;
    case 3: R = p, G = q, B = v; break;
    case 4: R = u, G = p, B = v; break;
    default: R = v, G = p, B = q; break;
  }
  return Rgb(RoundEven(R), RoundEven(G), RoundEven(B));
}

TColor ChangeSaturation(TColor color, int amount) {
  const win::COLORREF rgb = ColorToRGB(color);
  const int c[3] = {static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb >> 16 & 0xFF)};
  const double average = (c[0] + c[1] + c[2]) / 3.0;
  int out[3];
  for (int i = 0; i < 3; ++i) out[i] = std::clamp(RoundEven(c[i] + amount * (average - c[i]) / 100.0), 0, 255);
  return Rgb(out[0], out[1], out[2]);
}

int SaturationAmount(int saturation) { return static_cast<int>((-static_cast<long long>(saturation)) % 101); }

void ChangeBitmapHue(TBitmap& bitmap, int offset) {
  TColorCache cache([offset](TColor c) { return ChangeHue(offset, c); });
  ForEachPixel(bitmap, cache);
}

void ChangeBitmapSaturation(TBitmap& bitmap, int amount) {
  TColorCache cache([amount](TColor c) { return ChangeSaturation(c, amount); });
  ForEachPixel(bitmap, cache);
}
