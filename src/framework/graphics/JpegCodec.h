#pragma once
// JPEG decoding and encoding over the IJG library interface.
//
// The library reports errors by calling back; here every error (and a file that
// ends before its image does) becomes a JpegError carrying the library's own
// message, so a corrupt file never ends the process.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

class JpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JpegInfo {
  int width = 0;
  int height = 0;
  int components = 0;  // 1 grayscale, 3 colour, 4 CMYK
};

// Receives the image size before any pixel is written; returns the first byte
// of the top row of a 24-bit (blue, green, red) image and the signed distance
// from one row to the next.
using JpegRowTarget = std::function<std::uint8_t*(const JpegInfo& info, std::ptrdiff_t& rowStep)>;

// `consumed` gets the number of bytes up to the end of the image.
JpegInfo DecodeJpeg(const std::uint8_t* data, std::size_t size, const JpegRowTarget& target,
                    std::size_t& consumed);

// `row(y)` returns row y (from the top) of a 24-bit blue, green, red image.
std::vector<std::uint8_t> EncodeJpeg(int width, int height, int quality, bool grayscale,
                                     const std::function<const std::uint8_t*(int y)>& row);
