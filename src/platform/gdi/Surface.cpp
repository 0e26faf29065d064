/*
 * Sizes the pixel store: depths other than 32 become 24, and each row is padded to four bytes (3
 * pixels at 24 bits: 9 becomes 12).
 */
#include "platform/gdi/Surface.h"

#include <cstdlib>

namespace win {

Surface::Surface(int width, int height, int bitsPerPixel)
    : width_(width < 0 ? 0 : width),
      height_(std::abs(height)),
      bpp_(bitsPerPixel == 32 ? 32 : 24),
      stride_(((width_ * bpp_ / 8) + 3) & ~3),
      topDown_(height < 0),
      bits_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_)) {}

}  // namespace win
