#pragma once
// Helpers of the graphics tests: BMP files put together byte by byte, reading
// pixels of a bitmap through its rows, and the fixture folder.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/TMemoryStream.h"
#include "framework/graphics/TBitmap.h"
#include "platform/core/WinTypes.h"

namespace gfxtest {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// The parts of a BMP file. Pixel bytes are given as stored (rows in file
// order, padding included), so each test states exactly what the file holds.
struct BmpRecipe {
  std::uint32_t headerSize = 40;  // 12, 40, 108, 124
  std::int32_t width = 3;
  std::int32_t height = 2;  // negative: top-down
  std::uint16_t planes = 1;
  std::uint16_t bpp = 24;
  std::uint32_t compression = 0;
  std::vector<win::COLORREF> palette;  // written as B, G, R (and 0 unless the core header)
  std::uint32_t colorsUsed = 0xFFFFFFFF;  // default: the palette's size (0 for the core header)
  std::vector<std::uint32_t> masks;  // after a 40-byte header, or inside V4/V5 (R, G, B, A)
  Bytes pixels;
  std::int64_t offBits = -1;  // default: right after the palette
};

inline Bytes BuildBmp(const BmpRecipe& s) {
  const bool core = s.headerSize == 12;
  const std::size_t entry = core ? 3 : 4;
  const bool masksAfterHeader = s.headerSize == 40 && !s.masks.empty();
  const std::size_t headerEnd = 14 + s.headerSize + (masksAfterHeader ? 4 * s.masks.size() : 0);
  const std::size_t pixelStart = headerEnd + entry * s.palette.size();
  Bytes b(pixelStart, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 10, static_cast<std::uint32_t>(s.offBits >= 0 ? s.offBits : static_cast<std::int64_t>(pixelStart)));
  Put32(b, 14, s.headerSize);
  if (core) {
    Put16(b, 18, static_cast<std::uint32_t>(s.width));
    Put16(b, 20, static_cast<std::uint32_t>(s.height));
    Put16(b, 22, s.planes);
    Put16(b, 24, s.bpp);
  } else {
    Put32(b, 18, static_cast<std::uint32_t>(s.width));
    Put32(b, 22, static_cast<std::uint32_t>(s.height));
    Put16(b, 26, s.planes);
    Put16(b, 28, s.bpp);
    Put32(b, 30, s.compression);
    Put32(b, 34, static_cast<std::uint32_t>(s.pixels.size()));
    Put32(b, 46, s.colorsUsed != 0xFFFFFFFF ? s.colorsUsed : static_cast<std::uint32_t>(s.palette.size()));
    for (std::size_t i = 0; i < s.masks.size(); ++i) {
      if (masksAfterHeader)
        Put32(b, 14 + 40 + 4 * i, s.masks[i]);
      else if (s.headerSize >= 108)
        Put32(b, 14 + 40 + 4 * i, s.masks[i]);
    }
  }
  for (std::size_t i = 0; i < s.palette.size(); ++i) {
    const std::size_t at = headerEnd + entry * i;
    b[at] = win::GetBValue(s.palette[i]);
    b[at + 1] = win::GetGValue(s.palette[i]);
    b[at + 2] = win::GetRValue(s.palette[i]);
  }
  b.insert(b.end(), s.pixels.begin(), s.pixels.end());
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  return b;
}

inline void LoadBytes(TGraphic& graphic, const Bytes& bytes) {
  TMemoryStream stream;
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(0);
  graphic.LoadFromStream(&stream);
}

inline Bytes SaveBytes(TGraphic& graphic) {
  TMemoryStream stream;
  graphic.SaveToStream(&stream);
  return Bytes(stream.Bytes().begin(), stream.Bytes().end());
}

// The colour of a pixel read through the bitmap's rows, as 0x00BBGGRR.
inline win::COLORREF PixelAt(const TBitmap& bmp, int x, int y) {
  const std::uint8_t* p = bmp.ScanLine(y) + x * bmp.BytesPerPixel();
  return win::RGB(p[2], p[1], p[0]);
}

inline void SetPixelAt(TBitmap& bmp, int x, int y, win::COLORREF c) {
  std::uint8_t* p = bmp.ScanLine(y) + x * bmp.BytesPerPixel();
  p[0] = win::GetBValue(c);
  p[1] = win::GetGValue(c);
  p[2] = win::GetRValue(c);
}

inline void Fill(TBitmap& bmp, win::COLORREF c) {
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) SetPixelAt(bmp, x, y, c);
}

// The whole image as text, one row a line, "." for `background` and "#" for anything else.
inline std::string InkMap(const TBitmap& bmp, win::COLORREF background) {
  std::string out;
  for (int y = 0; y < bmp.Height(); ++y) {
    for (int x = 0; x < bmp.Width(); ++x) out += PixelAt(bmp, x, y) == background ? '.' : '#';
    out += '\n';
  }
  return out;
}

inline bool Near(win::COLORREF a, win::COLORREF b, int tolerance) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(win::GetRValue(a), win::GetRValue(b)) <= tolerance && d(win::GetGValue(a), win::GetGValue(b)) <= tolerance &&
         d(win::GetBValue(a), win::GetBValue(b)) <= tolerance;
}

inline std::string DataPath(const std::string& relative) { return std::string(UG_TEST_DATA) + "/" + relative; }

inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A plain-text PPM (P3) or PBM (P1) image, top row first, as 0x00BBGGRR.
struct TextImage {
  int width = 0, height = 0;
  std::vector<win::COLORREF> pixels;
  win::COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline TextImage ReadTextImage(const std::string& path) {
  std::ifstream in(path);
  std::string magic;
  TextImage img;
  in >> magic >> img.width >> img.height;
  if (magic == "P3") {
    int maxValue, r, g, b;
    in >> maxValue;
    while (in >> r >> g >> b) img.pixels.push_back(win::RGB(r, g, b));
  } else {  // P1: 1 is black
    int bit;
    while (in >> bit) img.pixels.push_back(bit ? win::RGB(0, 0, 0) : win::RGB(255, 255, 255));
  }
  return img;
}

}  // namespace gfxtest
