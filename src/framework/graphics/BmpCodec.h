#pragma once
// Reading and writing BMP files held in memory.
//
// The reader accepts every layout that the platform itself writes or reads:
// the 12-byte core header and the 40-, 52-, 56-, 64-, 108- and 124-byte info
// headers; 1, 4 and 8 bits with a palette (uncompressed, RLE8 and RLE4), 16 bits
// (5-5-5 or bit fields), 24 bits and 32 bits (plain or bit fields); rows stored
// bottom-up or top-down. It hands out 24-bit pixels, or 32-bit ones when the
// file has 32 bits per pixel, so that a file's fourth byte survives a round trip.
//
// Every offset and length is checked against the buffer before it is used; a
// malformed file raises BmpError with a reason and never reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class BmpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Upper bounds of what a BMP may ask for: anything larger is treated as
// corrupt rather than as a request for gigabytes.
constexpr std::int64_t kBmpMaxDimension = 65535;
constexpr std::int64_t kBmpMaxPixels = std::int64_t{1} << 26;

struct BmpHeaderInfo {
  int width = 0;
  int height = 0;          // always positive
  int fileBitsPerPixel = 0;
  int outBitsPerPixel = 24;  // 24 or 32
  bool topDown = false;
};

// Receives the decoded image. Called once, before any pixel is written, with the
// image's size and the pixel size it will get (24 or 32); returns the first byte
// of the top row and the signed byte distance from one row to the next. Rows
// must hold width * bpp / 8 bytes. Not called for an image of width or height 0.
using BmpRowTarget = std::function<std::uint8_t*(const BmpHeaderInfo& info, std::ptrdiff_t& rowStep)>;

// Decodes the BMP file at the start of `data`. Returns the header facts and sets
// `consumed` to the number of bytes the file occupies (so that a stream can be
// left right after it).
BmpHeaderInfo DecodeBmp(const std::uint8_t* data, std::size_t size, const BmpRowTarget& target,
                        std::size_t& consumed);

// Encodes a 24- or 32-bit image as an uncompressed bottom-up BMP file.
// `row(y)` returns the pixels of row y counted from the top.
std::vector<std::uint8_t> EncodeBmp(int width, int height, int bitsPerPixel,
                                    const std::function<const std::uint8_t*(int y)>& row);
