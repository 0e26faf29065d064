// PNG files of surfaces, through libpng's simplified API (which reports
// corrupt files as errors instead of jumping out of our frames).
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace win {

// Writes the surface to path as an 8-bit BGR PNG, one top-to-bottom row at a time. It returns
// false for a surface with no width or no height, or when libpng reports a write failure. A 32-bit
// surface loses its fourth byte of each pixel.
bool SaveSurfaceAsPng(const Surface& surface, const std::string& path) {
  if (surface.Width() <= 0 || surface.Height() <= 0) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.Width());
  image.height = static_cast<png_uint_32>(surface.Height());
  // With PNG_FORMAT_BGR, libpng expects each pixel's bytes in blue, green, red order, which is the
  // order the surface rows are copied in below.
  image.format = PNG_FORMAT_BGR;
  // Rows in top-to-bottom order, three bytes a pixel.
  std::size_t rowBytes = static_cast<std::size_t>(surface.Width()) * 3;
  std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(surface.Height()));
  for (int y = 0; y < surface.Height(); ++y) {
    const std::uint8_t* src = surface.Row(y);
    std::uint8_t* dst = rows.data() + rowBytes * static_cast<std::size_t>(y);
    if (surface.BitsPerPixel() == 24) {
      std::memcpy(dst, src, rowBytes);
    } else {
      for (int x = 0; x < surface.Width(); ++x, src += 4, dst += 3) dst[0] = src[0], dst[1] = src[1], dst[2] = src[2];
    }
  }
  // The row stride is the packed width: 3 bytes a pixel, no padding. For example, a surface 10
  // pixels wide has a stride of 30. No 8-bit conversion and no colormap are requested.
  bool ok = png_image_write_to_file(&image, path.c_str(), 0, rows.data(), static_cast<png_int_32>(rowBytes), nullptr) != 0;
  png_image_free(&image);
  return ok;
}

SurfacePtr LoadSurfaceFromPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return nullptr;
  // The limits are at most 32768 pixels a side and at most 1 GiB of BGR data. The product is taken
  // in 64 bits, so 32768 x 32768 x 3 (3 GiB) is rejected instead of wrapping.
  constexpr png_uint_32 kMaxSide = 1u << 15;
  constexpr std::uint64_t kMaxBytes = 1ull << 30;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
      std::uint64_t{image.width} * image.height * 3 > kMaxBytes) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_BGR;
  // The height is passed negated, as RopRect does for its temporary copy, and libpng is told to
  // fill the surface's rows in file order.
  auto surface = std::make_shared<Surface>(static_cast<int>(image.width), -static_cast<int>(image.height), 24);
  // See-through pixels of an image with alpha end up over black.
  png_color black{0, 0, 0};
  // The surface's own stride is passed so that libpng honours any padding at the end of each row.
  // On a decode error, the surface built so far is dropped.
  if (!png_image_finish_read(&image, &black, surface->Bits(), static_cast<png_int_32>(surface->Stride()), nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  return surface;
}

}  // namespace win
