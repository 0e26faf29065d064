/*
 * Float colour maths and BMP byte encoding behind the Sprite and Image24 types. Mix and Over turn
 * fractional colours into bytes through Channel, and Sprite::fill composites with Over unless the
 * colour is opaque. toBmp writes little-endian headers and bottom-up rows padded to 4 bytes.
 * ImageFromBmp reads back only that layout and flips the rows so memory stays top-down.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Rounds to the nearest integer and clamps to 0..255, so overshoot from mixing or compositing
// saturates instead of wrapping.
uint8_t Channel(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// Low byte first, as every BMP header field is stored.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
  return uint32_t(in[at]) | uint32_t(in[at + 1]) << 8 | uint32_t(in[at + 2]) << 16 |
         uint32_t(in[at + 3]) << 24;
}

constexpr uint32_t kFileHeader = 14, kInfoHeader = 40;

}  // namespace

Rgb Mix(Rgb a, Rgb b, double t) {
  return {Channel(a.r + (b.r - a.r) * t), Channel(a.g + (b.g - a.g) * t),
          Channel(a.b + (b.b - a.b) * t)};
}

void Over(Rgba& p, Rgb c, double a) {
  if (a <= 0) return;
  a = std::min(a, 1.0);
  // Plain "over" compositing with straight (not premultiplied) colour.
  double da = p.a / 255.0, oa = a + da * (1 - a);
  auto ch = [&](uint8_t src, uint8_t dst) -> uint8_t {
    // oa is 0 only when both layers are empty; returning 0 there avoids dividing by it.
    return oa <= 0 ? 0 : Channel((src * a + dst * da * (1 - a)) / oa);
  };
  p = {ch(c.r, p.r), ch(c.g, p.g), ch(c.b, p.b), Channel(oa * 255)};
}

void Sprite::fill(int x0, int y0, int x1, int y1, Rgb c, double a) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, w_), y1 = std::min(y1, h_);
  for (int y = y0; y < y1; ++y) {
    Rgba* p = row(y);
    for (int x = x0; x < x1; ++x) {
      // Full coverage overwrites outright, skipping Over's rounding.
      if (a >= 1)
        p[x] = {c.r, c.g, c.b, 255};
      else
        Over(p[x], c, a);
    }
  }
}

Image24::Image24(int w, int h, Rgb fill) : w_(w), h_(h), px_(size_t(w) * h * 3) {
  for (int y = 0; y < h_; ++y) {
    uint8_t* p = row(y);
    for (int x = 0; x < w_; ++x, p += 3) p[0] = fill.b, p[1] = fill.g, p[2] = fill.r;
  }
}

Rgb Image24::pixel(int x, int y) const {
  const uint8_t* p = row(y) + x * 3;
  return {p[2], p[1], p[0]};
}

std::vector<uint8_t> Image24::toBmp() const {
  // Rows pad to a multiple of 4 bytes: a width of 5 gives 15 bytes and a stride of 16.
  const uint32_t stride = (uint32_t(w_) * 3 + 3) & ~3u;
  const uint32_t dataSize = stride * uint32_t(h_);
  std::vector<uint8_t> out;
  out.reserve(kFileHeader + kInfoHeader + dataSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, kFileHeader + kInfoHeader + dataSize);
  Put32(out, 0);  // two reserved words
  Put32(out, kFileHeader + kInfoHeader);
  Put32(out, kInfoHeader);
  Put32(out, uint32_t(w_));
  Put32(out, uint32_t(h_));  // positive height: bottom-up rows
  Put16(out, 1);             // planes
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, dataSize);
  Put32(out, 2835);  // 72 dpi, in pixels per metre
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // File rows go bottom first, matching the positive height written above.
  for (int y = h_ - 1; y >= 0; --y) {
    const uint8_t* p = row(y);
    out.insert(out.end(), p, p + size_t(w_) * 3);
    out.insert(out.end(), stride - size_t(w_) * 3, 0);
  }
  return out;
}

Image24 ImageFromBmp(const std::vector<uint8_t>& in) {
  if (in.size() < kFileHeader + kInfoHeader || in[0] != 'B' || in[1] != 'M')
    throw std::runtime_error("not a BMP file");
  // Offsets 10, 18, 22, 28 and 30 are the standard header fields for the pixel data offset, width,
  // height, bits per pixel and compression.
  const uint32_t offset = Get32(in, 10);
  const int w = int(Get32(in, 18)), h = int(Get32(in, 22));
  const unsigned bits = in[28] | in[29] << 8;
  if (bits != 24 || Get32(in, 30) != 0 || w <= 0 || h <= 0)
    throw std::runtime_error("only uncompressed bottom-up 24-bit BMP files are read");
  const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
  // The offset is checked first so the subtraction cannot wrap.
  if (offset > in.size() || in.size() - offset < stride * h)
    throw std::runtime_error("BMP pixel data is truncated");
  Image24 img(w, h, {});
  for (int y = 0; y < h; ++y) {
    // File row h-1-y is image row y, which undoes the bottom-up order.
    const uint8_t* src = in.data() + offset + stride * size_t(h - 1 - y);
    std::copy(src, src + size_t(w) * 3, img.row(y));
  }
  return img;
}
