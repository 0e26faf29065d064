#pragma once
// Pixel containers of the skin image generator: an RGBA sprite that the art is drawn into
// (alpha says how much of a pixel belongs to the piece) and the 24-bit image the skin ships.
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  // The options file writes colours as 0x00BBGGRR in decimal.
  uint32_t value() const { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb kSeeThrough{255, 0, 255};

Rgb Mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Covers pixel p with colour c at coverage a (0..1), over what is there already.
void Over(Rgba& p, Rgb c, double a);

// One state image of a piece while it is being drawn.
class Sprite {
 public:
  Sprite(int w, int h) : w_(w), h_(h), px_(size_t(w) * h) {}
  int width() const { return w_; }
  int height() const { return h_; }
  Rgba* row(int y) { return px_.data() + size_t(y) * w_; }
  const Rgba* row(int y) const { return px_.data() + size_t(y) * w_; }

  void fill(int x0, int y0, int x1, int y1, Rgb c, double a = 1.0);  // right/bottom exclusive

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

// A 24-bit image stored top-down in memory; the file writer turns it bottom-up.
class Image24 {
 public:
  Image24() = default;
  Image24(int w, int h, Rgb fill);
  int width() const { return w_; }
  int height() const { return h_; }
  uint8_t* row(int y) { return px_.data() + size_t(y) * w_ * 3; }  // blue, green, red
  const uint8_t* row(int y) const { return px_.data() + size_t(y) * w_ * 3; }
  Rgb pixel(int x, int y) const;

  // The bytes of a BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER, bottom-up rows padded to 4.
  std::vector<uint8_t> toBmp() const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<uint8_t> px_;
};

// Parses what toBmp writes (24-bit, uncompressed, bottom-up); throws std::runtime_error.
Image24 ImageFromBmp(const std::vector<uint8_t>& bytes);

// Coverage of a pixel by a shape, from a 4 x 4 grid of samples inside the pixel.
template <class Inside>
double Coverage(int x, int y, Inside inside) {
  int n = 0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) n += inside(x + (i + 0.5) / 4.0, y + (j + 0.5) / 4.0) ? 1 : 0;
  return n / 16.0;
}
