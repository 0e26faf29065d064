#include "skin/SkinColors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/graphics/TBitmap.h"

namespace {

// Half to even, without the cost of nearbyint's saving of the rounding mode.
long long RoundEven(double v) {
  auto r = static_cast<long long>(v);  // towards zero, exact for every value a colour gives
  double rest = v - static_cast<double>(r);
  if (rest < 0) --r, rest += 1;
  if (rest > 0.5 || (rest == 0.5 && (r & 1) != 0)) ++r;
  return r;
}
double Limit(double v) { return std::clamp(v, 0.0, 255.0); }
TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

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
  int hue = static_cast<int>(RoundEven(h + offset) % 360);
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
  return Rgb(static_cast<int>(RoundEven(R)), static_cast<int>(RoundEven(G)), static_cast<int>(RoundEven(B)));
}

TColor ChangeSaturation(TColor color, int amount) {
  const win::COLORREF rgb = ColorToRGB(color);
  const int c[3] = {static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb >> 16 & 0xFF)};
  const double average = (c[0] + c[1] + c[2]) / 3.0;
  int out[3];
  for (int i = 0; i < 3; ++i) out[i] = static_cast<int>(std::clamp(RoundEven(c[i] + amount * (average - c[i]) / 100.0), 0LL, 255LL));
  return Rgb(out[0], out[1], out[2]);
}

int SaturationAmount(int saturation) { return static_cast<int>((-static_cast<long long>(saturation)) % 101); }

// ---- TColorChange ---------------------------------------------------------------

TColorChange::TColorChange(TKind kind, int amount) : FKind(kind), FAmount(amount) { FSlots.fill({kNone, 0}); }

std::uint32_t TColorChange::Convert(std::uint32_t bgr) const {
  const int b = bgr & 0xFF, g = bgr >> 8 & 0xFF, r = bgr >> 16 & 0xFF;
  // Greys have no hue and keep their saturation; magenta is see-through.
  if ((r == g && g == b) || bgr == 0xFF00FF) return bgr;
  const TColor c = FKind == kHue ? ChangeHue(FAmount, Rgb(r, g, b)) : ChangeSaturation(Rgb(r, g, b), FAmount);
  return static_cast<std::uint32_t>((c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16);
}

TColor TColorChange::Color(TColor color) {
  if (color < 0 || color > 0xFFFFFF)  // a system colour: resolved by the change itself
    return FKind == kHue ? ChangeHue(FAmount, color) : ChangeSaturation(color, FAmount);
  const auto c = static_cast<std::uint32_t>(color);
  const std::uint32_t out = Get((c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16);
  return static_cast<TColor>((out >> 16 & 0xFF) | (out & 0xFF00) | (out & 0xFF) << 16);
}

// Turns `count` pixels; the last one's fourth byte is read only when
// `followed` (another pixel of the row comes after it).
void TColorChange::Pixels(std::uint8_t* p, std::size_t count, bool followed) {
  // A pixel is read as four bytes (the fourth is the next pixel's) and
  // written as three, so that no read overlaps the write before it. Runs of
  // one colour are short in skin images, so every pixel takes the well
  // predicted look-up rather than a mispredicted test for a repeat.
  std::uint8_t* const end = p + 3 * (followed ? count : count - 1);
  for (; p != end; p += 3) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    const std::uint32_t out = Get(v & 0xFFFFFFu);
    const auto low = static_cast<std::uint16_t>(out);
    std::memcpy(p, &low, 2);
    p[2] = static_cast<std::uint8_t>(out >> 16);
  }
  if (followed) return;
  const std::uint32_t out = Get(p[0] | p[1] << 8 | static_cast<std::uint32_t>(p[2]) << 16);
  p[0] = static_cast<std::uint8_t>(out);
  p[1] = static_cast<std::uint8_t>(out >> 8);
  p[2] = static_cast<std::uint8_t>(out >> 16);
}

void TColorChange::Bitmap(TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  if (bitmap.PixelFormat() != pf24bit) bitmap.SetPixelFormat(pf24bit);
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.Width()) * 3;
  // Skin art repeats itself down an image: a stretch of a row that was the
  // same as the stretch above it is the same after the change too, and is
  // copied from the row above instead of being turned pixel by pixel.
  constexpr std::size_t kStretch = 48;  // 16 pixels
  std::vector<std::uint8_t> was(rowBytes), wasAbove(rowBytes);
  const std::uint8_t* above = nullptr;  // the row above, turned
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::uint8_t* const row = bitmap.ScanLine(y);
    std::memcpy(was.data(), row, rowBytes);
    std::size_t x = 0;
    if (above != nullptr) {
      for (; x + kStretch <= rowBytes; x += kStretch) {
        if (std::memcmp(row + x, wasAbove.data() + x, kStretch) == 0)
          std::memcpy(row + x, above + x, kStretch);
        else
          Pixels(row + x, kStretch / 3, x + kStretch < rowBytes);
      }
    }
    if (x < rowBytes) Pixels(row + x, (rowBytes - x) / 3, false);
    std::swap(was, wasAbove);
    above = row;
  }
  bitmap.Modify();
}

void ChangeBitmapHue(TBitmap& bitmap, int offset) { TColorChange::Hue(offset).Bitmap(bitmap); }

void ChangeBitmapSaturation(TBitmap& bitmap, int amount) { TColorChange::Saturation(amount).Bitmap(bitmap); }
