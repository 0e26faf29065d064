#pragma once
// Pixel memory of a device-independent bitmap: 24 (B, G, R) or 32 (B, G, R, A)
// bits per pixel, rows padded to 4 bytes, stored bottom-up or top-down.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

class Surface {
 public:
  // height > 0 stores rows bottom-up (the platform's default), height < 0 top-down.
  // Pixels start black (all bytes zero).
  Surface(int width, int height, int bitsPerPixel);

  int Width() const { return width_; }
  int Height() const { return height_; }         // always positive
  int BitsPerPixel() const { return bpp_; }
  int BytesPerPixel() const { return bpp_ / 8; }
  bool TopDown() const { return topDown_; }
  int Stride() const { return stride_; }          // bytes per stored row, multiple of 4
  int RowStep() const { return topDown_ ? stride_ : -stride_; }  // from row y to row y+1 in memory
  std::uint8_t* Bits() { return bits_.data(); }   // first stored row (the bottom one when bottom-up)
  const std::uint8_t* Bits() const { return bits_.data(); }
  std::size_t SizeBytes() const { return bits_.size(); }

  // Row y counted from the top of the image.
  std::uint8_t* Row(int y) { return bits_.data() + static_cast<std::ptrdiff_t>(topDown_ ? y : height_ - 1 - y) * stride_; }
  const std::uint8_t* Row(int y) const {
    return bits_.data() + static_cast<std::ptrdiff_t>(topDown_ ? y : height_ - 1 - y) * stride_;
  }

  RECT Bounds() const { return RECT{0, 0, width_, height_}; }

 private:
  int width_, height_, bpp_, stride_;
  bool topDown_;
  std::vector<std::uint8_t> bits_;
};

using SurfacePtr = std::shared_ptr<Surface>;

}  // namespace win
