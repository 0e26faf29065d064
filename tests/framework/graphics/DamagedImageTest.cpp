// Damaged images by the thousand: every byte-level damage to a valid BMP or
// JPEG either loads or raises the graphic error, and never reads or writes out
// of bounds (the sanitizer build makes the latter a failure).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "GraphicsTestUtil.h"
#include "framework/graphics/GraphicsErrors.h"
#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TJPEGImage.h"

using namespace gfxtest;

namespace {

// Flips, overwrites with edge values, truncates or extends; the header bytes
// are hit more often since that is where the offsets and sizes live.
Bytes Damage(const Bytes& seed, std::mt19937& rng) {
  Bytes b = seed;
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < edits && !b.empty(); ++i) {
    const std::size_t limit = rng() % 2 ? std::min<std::size_t>(b.size(), 160) : b.size();
    const std::size_t at = rng() % limit;
    switch (rng() % 6) {
      case 0: b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
      case 1: b[at] = 0xFF; break;
      case 2: b[at] = 0x00; break;
      case 3: b[at] = static_cast<std::uint8_t>(rng()); break;
      case 4: b.resize(at); break;
      case 5: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng())); break;
    }
  }
  return b;
}

template <class G, class E> void Survive(const std::vector<std::string>& files, int rounds) {
  std::mt19937 rng(20240611);
  for (const std::string& file : files) {
    const Bytes seed = ReadFile(DataPath(file));
    ASSERT_FALSE(seed.empty()) << file;
    int refused = 0;
    for (int i = 0; i < rounds; ++i) {
      G graphic;
      try {
        LoadBytes(graphic, Damage(seed, rng));
        if (!graphic.Empty()) {
          ASSERT_GT(graphic.Width() * graphic.Height(), 0);
        }
      } catch (const E&) {
        ++refused;
      }
    }
    EXPECT_GT(refused, 0) << file;
  }
}

}  // namespace

TEST(DamagedImages, BmpFilesLoadOrRaise) {
  Survive<TBitmap, EInvalidGraphic>({"bmp/rgb24.bmp", "bmp/pal4.bmp", "bmp/rle8.bmp", "bmp/core.bmp",
                                     "bmp/rgb565.bmp", "bmp/argb32.bmp", "bmp/mono1.bmp"},
                                    1000);
}

TEST(DamagedImages, JpegFilesLoadOrRaise) {
  Survive<TJPEGImage, EJPEG>({"jpeg/rb16x8.jpg", "jpeg/gray16x8.jpg", "jpeg/cmyk16x8.jpg"}, 1000);
}
