// Reading BMP files of every layout into a TBitmap, writing them back, and
// refusing malformed ones.
#include <gtest/gtest.h>

#include <cstring>

#include "GraphicsTestUtil.h"
#include "framework/core/TMemoryStream.h"
#include "framework/graphics/GraphicsErrors.h"
#include "framework/graphics/TBitmap.h"

using namespace gfxtest;
using win::RGB;

namespace {

// Every built case is a 3 x 2 image; the colours are listed top row first.
struct LayoutCase {
  const char* name;
  BmpRecipe recipe;
  // Colour index i is the expected colour of pixel (i % 3, i / 3), so indexes 0 to 2 are the top
  // row.
  win::COLORREF expected[6];
  // Defaults to pf24bit, so only the 32-bit cases name their format.
  TPixelFormat format = pf24bit;
};

// Four distinct colours shared by the palettes of the indexed cases.
constexpr win::COLORREF P0 = RGB(10, 20, 30), P1 = RGB(200, 100, 50), P2 = RGB(0, 128, 255), P3 = RGB(77, 1, 99);

// Fills the recipe by position; header is the size of the bitmap header, a negative height means
// rows are stored top-down, and compression follows the BMP codes 0 none, 1 RLE8, 2 RLE4, 3 bit
// fields. The fields not taken here, such as colorsUsed and offBits, are set on the returned
// recipe where a case needs them.
BmpRecipe Recipe(std::uint32_t header, std::int32_t height, std::uint16_t bpp, std::uint32_t compression,
             std::vector<win::COLORREF> palette, std::vector<std::uint32_t> masks, Bytes pixels) {
  BmpRecipe s;
  s.headerSize = header;
  s.height = height;
  s.bpp = bpp;
  s.compression = compression;
  s.palette = std::move(palette);
  s.masks = std::move(masks);
  s.pixels = std::move(pixels);
  return s;
}

// Built anew on each call; a later test picks the "32 bit" case by its index, so the order of the
// list matters.
std::vector<LayoutCase> LayoutCases() {
  // Pixel bytes are listed in file order, so in a bottom-up case the first stored row is expected
  // at y = 1. For example, in "24 bit bottom-up" the first stored bytes 1, 2, 3 are blue, green,
  // red and give RGB(3, 2, 1) at expected index 3, and each 9-byte row carries three zero bytes of
  // padding to reach 12.
  return {
      // Indexed rows: most significant bits first, each row padded to 4 bytes,
      // the bottom row stored first.
      {"1 bit", Recipe(40, 2, 1, 0, {P0, P1}, {}, {0x20, 0, 0, 0, /* top 1 0 1 */ 0xA0, 0, 0, 0}),
       {P1, P0, P1, P0, P0, P1}},
      {"4 bit, 3 colours used", Recipe(40, 2, 4, 0, {P0, P1, P2}, {}, {0x02, 0x10, 0, 0, /* top 2 1 0 */ 0x21, 0x00, 0, 0}),
       {P2, P1, P0, P0, P2, P1}},
      {"8 bit", Recipe(40, 2, 8, 0, {P0, P1, P2, P3}, {}, {0, 1, 3, 0, /* top */ 3, 2, 1, 0}),
       {P3, P2, P1, P0, P1, P3}},
      {"core header, 1 bit", Recipe(12, 2, 1, 0, {P0, P1}, {}, {0x20, 0, 0, 0, 0xA0, 0, 0, 0}),
       {P1, P0, P1, P0, P0, P1}},
      // 16 bits, 5-5-5: white, (16,16,16), black / red, green, blue. Five bits
      // widen by repeating their top bits: 16 becomes 132.
      {"16 bit 5-5-5", Recipe(40, 2, 16, 0, {}, {}, {0xFF, 0x7F, 0x10, 0x42, 0, 0, 0, 0, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0}),
       {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(132, 132, 132), RGB(0, 0, 0)}},
      // 5-6-5 through bit fields: the 6-bit green 32 becomes 130.
      {"16 bit 5-6-5 bit fields", Recipe(40, 2, 16, 3, {}, {0xF800, 0x07E0, 0x001F},
                                       {0xFF, 0xFF, 0x10, 0x84, 0, 0, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0}),
       {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(132, 130, 132), RGB(0, 0, 0)}},
      {"24 bit bottom-up", Recipe(40, 2, 24, 0, {}, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0}),
       {RGB(13, 12, 11), RGB(16, 15, 14), RGB(19, 18, 17), RGB(3, 2, 1), RGB(6, 5, 4), RGB(9, 8, 7)}},
      {"24 bit top-down", Recipe(40, -2, 24, 0, {}, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0}),
       {RGB(3, 2, 1), RGB(6, 5, 4), RGB(9, 8, 7), RGB(13, 12, 11), RGB(16, 15, 14), RGB(19, 18, 17)}},
      {"24 bit, V4 header", Recipe(108, 2, 24, 0, {}, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0}),
       {RGB(13, 12, 11), RGB(16, 15, 14), RGB(19, 18, 17), RGB(3, 2, 1), RGB(6, 5, 4), RGB(9, 8, 7)}},
      {"32 bit", Recipe(40, 2, 32, 0, {}, {}, {1, 2, 3, 0xA1, 4, 5, 6, 0xA2, 7, 8, 9, 0xA3, 11, 12, 13, 0xB1, 14, 15, 16, 0xB2, 17, 18, 19, 0xB3}),
       {RGB(13, 12, 11), RGB(16, 15, 14), RGB(19, 18, 17), RGB(3, 2, 1), RGB(6, 5, 4), RGB(9, 8, 7)}, pf32bit},
      // Bytes in R, G, B, A order, described by V5 masks.
      {"32 bit, V5 bit fields", Recipe(124, -2, 32, 3, {}, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
                                     {1, 2, 3, 0xA1, 4, 5, 6, 0xA2, 7, 8, 9, 0xA3, 11, 12, 13, 0xB1, 14, 15, 16, 0xB2, 17, 18, 19, 0xB3}),
       {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(11, 12, 13), RGB(14, 15, 16), RGB(17, 18, 19)}, pf32bit},
      // Bottom: a run of two 1s and one 3; top: three literal pixels 2 0 1 (padded).
      {"RLE8", Recipe(40, 2, 8, 1, {P0, P1, P2, P3}, {}, {2, 1, 1, 3, 0, 0, 0, 3, 2, 0, 1, 0, 0, 1}),
       {P2, P0, P1, P1, P1, P3}},
      // Bottom: a run of 1 2 1; top: literal nibbles 2 1 0.
      {"RLE4", Recipe(40, 2, 4, 2, {P0, P1, P2}, {}, {3, 0x12, 0, 0, 0, 3, 0x21, 0x00, 0, 1}),
       {P2, P1, P0, P1, P2, P1}},
      // A move of one pixel right, one pixel of 2, end of bitmap: the rest keeps colour 0.
      {"RLE8 with a move and an early end", Recipe(40, 2, 8, 1, {P0, P1, P2}, {}, {0, 2, 1, 0, 1, 2, 0, 1}),
       {P0, P0, P0, P0, P2, P0}},
  };
}

}  // namespace

// An ASSERT failure returns from the whole test, so a case that loads with the wrong size stops
// the cases after it from running.
TEST(BmpFile, EveryLayoutDecodesPixelForPixel) {
  for (const LayoutCase& c : LayoutCases()) {
    SCOPED_TRACE(c.name);
    TBitmap bmp;
    ASSERT_NO_THROW(LoadBytes(bmp, BuildBmp(c.recipe)));
    ASSERT_EQ(bmp.Width(), 3);
    ASSERT_EQ(bmp.Height(), 2);
    EXPECT_EQ(bmp.PixelFormat(), c.format);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(PixelAt(bmp, i % 3, i / 3), c.expected[i]) << "pixel " << i % 3 << "," << i / 3;
  }
}

TEST(BmpFile, ThirtyTwoBitFilesKeepTheirFourthByte) {
  // Index 9 is the "32 bit" case; the name check catches a reordered list.
  const LayoutCase c = LayoutCases()[9];
  ASSERT_STREQ(c.name, "32 bit");
  TBitmap bmp;
  LoadBytes(bmp, BuildBmp(c.recipe));
  // Row 0 is the top row, which this bottom-up file stores second, so the fourth byte of its first
  // pixel is 0xB1; in row 1, the third pixel takes bytes 8 to 11, putting 0xA3 at 11.
  EXPECT_EQ(bmp.ScanLine(0)[3], 0xB1);
  EXPECT_EQ(bmp.ScanLine(1)[11], 0xA3);
}

// Files written by another program, compared with the images they were made from.
TEST(BmpFile, FixturesFromAnotherEncoderMatchTheirSources) {
  // Pairs each BMP with the text image it was encoded from, plus the per-channel tolerance passed
  // to Near.
  struct Fixture {
    const char* file;
    const char* source;
    int tolerance;  // 5-6-5 keeps fewer bits than the source, and the encoder rounds down
  };
  const Fixture fixtures[] = {
      {"rgb24.bmp", "p.ppm", 0},  {"pal4.bmp", "p.ppm", 0},   {"pal8.bmp", "p20.ppm", 0},
      {"rle8.bmp", "p.ppm", 0},   {"mono1.bmp", "m.pbm", 0},  {"core.bmp", "p.ppm", 0},
      {"rgb565.bmp", "p.ppm", 8}, {"argb32.bmp", "p.ppm", 0},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.file);
    // A source that read with width 0 would make the pixel loop compare nothing, hence the width
    // check.
    const TextImage source = ReadTextImage(DataPath(std::string("bmp/") + f.source));
    ASSERT_GT(source.width, 0);
    TBitmap bmp;
    ASSERT_NO_THROW(bmp.LoadFromFile(DataPath(std::string("bmp/") + f.file)));
    ASSERT_EQ(bmp.Width(), source.width);
    ASSERT_EQ(bmp.Height(), source.height);
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x)
        EXPECT_TRUE(Near(PixelAt(bmp, x, y), source.At(x, y), f.tolerance))
            << x << "," << y << ": " << std::hex << PixelAt(bmp, x, y) << " vs " << source.At(x, y);
  }
  // The argb32 fixture must load as 32 bits and keep its fourth byte, which is 128 within one at
  // the top-left pixel.
  TBitmap alpha;
  alpha.LoadFromFile(DataPath("bmp/argb32.bmp"));
  EXPECT_EQ(alpha.PixelFormat(), pf32bit);
  EXPECT_NEAR(alpha.ScanLine(0)[3], 128, 1);
}

TEST(BmpFile, SavedFilesLoadBackIdentically) {
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    SCOPED_TRACE(format);
    TBitmap bmp(5, 3, format);  // 5 pixels: 15 bytes padded to 16 at 24 bits
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) SetPixelAt(bmp, x, y, RGB(x * 50, y * 100, 7 + x + y));
    // Marks the fourth byte of the last pixel (x = 4) in the bottom row, so the round trip also
    // checks that this byte survives at 32 bits.
    if (format == pf32bit) bmp.ScanLine(2)[4 * 4 + 3] = 0x5A;

    const Bytes file = SaveBytes(bmp);
    // 5 × 3 = 15 bytes round up to 16, while 5 × 4 = 20 needs no padding.
    const int stride = format == pf24bit ? 16 : 20;
    // 54 bytes is the 14-byte file header plus the 40-byte info header, and there is no palette at
    // these depths, so the file is 54 + 3 × 16 = 102 or 54 + 3 × 20 = 114 bytes.
    ASSERT_EQ(file.size(), 54u + 3 * stride);
    EXPECT_EQ(file[28], format == pf24bit ? 24 : 32);  // bit count
    EXPECT_EQ(file[30], 0);                            // BI_RGB
    EXPECT_EQ(file[22], 3);                            // positive height: bottom-up
    // The bottom row comes first.
    EXPECT_EQ(file[54 + 2], win::GetRValue(PixelAt(bmp, 0, 2)));

    TBitmap back;
    LoadBytes(back, file);
    EXPECT_EQ(back.PixelFormat(), format);
    ASSERT_EQ(back.Width(), 5);
    ASSERT_EQ(back.Height(), 3);
    // The comparison covers only the pixel bytes of each row, 5 × BytesPerPixel, and leaves out
    // the padding.
    for (int y = 0; y < 3; ++y)
      EXPECT_EQ(0, std::memcmp(back.ScanLine(y), bmp.ScanLine(y), 5 * bmp.BytesPerPixel())) << "row " << y;
  }
}

// Two complete files sit back to back in one stream, and each load must consume exactly one file:
// the position after the first load equals the first file's end, and the second load reads the 3 ×
// 1 image.
TEST(BmpFile, LoadingStopsAtTheEndOfTheFileInTheStream) {
  TBitmap a(2, 2), b(3, 1);
  Fill(a, RGB(1, 2, 3));
  Fill(b, RGB(4, 5, 6));
  TMemoryStream stream;
  a.SaveToStream(&stream);
  const std::int64_t first = stream.Position();
  b.SaveToStream(&stream);
  stream.SetPosition(0);

  TBitmap c;
  c.LoadFromStream(&stream);
  EXPECT_EQ(stream.Position(), first);
  EXPECT_EQ(c.Width(), 2);
  c.LoadFromStream(&stream);
  EXPECT_EQ(c.Width(), 3);
  EXPECT_EQ(PixelAt(c, 2, 0), RGB(4, 5, 6));
}

// An empty bitmap saves to a file that loads back as empty, replacing the 4 × 4 image and
// releasing its handle.
TEST(BmpFile, AnEmptyBitmapRoundTrips) {
  TBitmap empty;
  TBitmap back(4, 4);
  LoadBytes(back, SaveBytes(empty));
  EXPECT_TRUE(back.Empty());
  EXPECT_EQ(back.Handle(), nullptr);
}

namespace {

struct MalformedCase {
  const char* name;
  // Complete file bytes handed to LoadBytes.
  Bytes file;
  const char* reason;  // part of the message
};

// A small uncompressed 8-bit image with two palette entries; the header cases below patch or cut
// copies of it.
Bytes Valid8Bit() { return BuildBmp(Recipe(40, 2, 8, 0, {P0, P1}, {}, {0, 1, 0, 0, 1, 0, 1, 0})); }

// Takes the bytes by value, so each case changes its own copy and ok stays intact for the next
// one.
Bytes With32(Bytes b, std::size_t at, std::uint32_t v) {
  Put32(b, at, v);
  return b;
}
Bytes With16(Bytes b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v);
  return b;
}
// Shortens a copy to size bytes, to make files that end early.
Bytes Cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

std::vector<MalformedCase> MalformedCases() {
  const Bytes ok = Valid8Bit();  // palette of 2, pixels at 62
  BmpRecipe bigPalette = Recipe(40, 2, 8, 0, {P0, P1}, {}, {0, 1, 0, 0, 1, 0, 1, 0});
  // 300 entries are more than an 8-bit index can reach, which is 256.
  bigPalette.colorsUsed = 300;
  // Only two palette entries are written while 256 are declared, and there are no pixel bytes at
  // all.
  BmpRecipe shortPalette = Recipe(40, 2, 8, 0, {P0, P1}, {}, {});
  shortPalette.colorsUsed = 256;
  shortPalette.offBits = 0;  // no offset: the whole palette of 256 is expected
  // Patch offsets follow the standard header layout: 0 signature, 10 pixel-data offset, 14 header
  // size, 18 width, 22 height, 26 planes, 28 bit count, 30 compression. A width and height of
  // 60000 each make 3.6 billion pixels, and 0x80000000 is the most negative 32-bit height, whose
  // negation does not fit in 32 bits.
  return {
      {"empty", {}, "no data"},
      {"wrong signature", With16(ok, 0, 0x5842), "does not start with \"BM\""},
      {"cut in the file header", Cut(ok, 10), "file header is truncated"},
      {"cut in the bitmap header", Cut(ok, 30), "bitmap header is truncated"},
      {"unknown header size", With32(ok, 14, 20), "unsupported bitmap header size 20"},
      {"two planes", With16(ok, 26, 2), "2 planes"},
      {"seven bits per pixel", With16(ok, 28, 7), "unsupported bit count 7"},
      {"JPEG compression", With32(ok, 30, 4), "unsupported compression 4"},
      {"negative width", With32(ok, 18, static_cast<std::uint32_t>(-3)), "negative width"},
      {"absurd width", With32(ok, 18, 1000000), "too large"},
      {"width times height too large", With32(With32(ok, 18, 60000), 22, 60000), "too large"},
      {"height of the most negative number", With32(ok, 22, 0x80000000u), "too large"},
      {"more colours than the bits index", BuildBmp(bigPalette), "300 colours"},
      {"palette cut short", BuildBmp(shortPalette), "palette is truncated"},
      {"index past the palette", BuildBmp(Recipe(40, 2, 8, 0, {P0, P1}, {}, {0, 1, 5, 0, 1, 0, 1, 0})),
       "palette index 5 is past the palette of 2 colours"},
      {"pixel data cut short", Cut(ok, ok.size() - 4), "pixel data is truncated"},
      {"pixel offset past the end", With32(ok, 10, 5000), "pixel data is missing"},
      {"pixel offset inside the header", With32(ok, 10, 20), "lies in the header"},
      {"top-down RLE", BuildBmp(Recipe(40, -2, 8, 1, {P0}, {}, {0, 1})), "top-down"},
      {"RLE without an end", BuildBmp(Recipe(40, 2, 8, 1, {P0, P1}, {}, {2, 1, 0, 0, 1})), "run-length data is truncated"},
      {"RLE literal cut short", BuildBmp(Recipe(40, 2, 8, 1, {P0, P1}, {}, {0, 5, 1, 1})), "run-length data is truncated"},
      {"RLE index past the palette", BuildBmp(Recipe(40, 2, 8, 1, {P0, P1}, {}, {2, 7, 0, 1})), "palette index 7"},
      {"RLE8 over 4 bits", BuildBmp(Recipe(40, 2, 4, 1, {P0, P1}, {}, {0, 1})), "run-length compression does not fit"},
      {"mask with a gap", BuildBmp(Recipe(40, 1, 16, 3, {}, {0xF00F, 0x07E0, 0x001F}, {0, 0, 0, 0, 0, 0, 0, 0})),
       "red bit mask is not contiguous"},
      {"bit fields at 24 bits", BuildBmp(Recipe(40, 1, 24, 3, {}, {0xFF, 0xFF00, 0xFF0000}, Bytes(12))),
       "bit fields need 16 or 32"},
      {"empty palette", [] {
         // An 8-bit image with no palette entries and colorsUsed 0, so no colours are declared for
         // its indexes.
         BmpRecipe s = Recipe(40, 2, 8, 0, {}, {}, {0, 0, 0, 0, 0, 0, 0, 0});
         s.colorsUsed = 0;
         return BuildBmp(s);
       }(),
       "palette is empty"},
  };
}

}  // namespace

// Each file must raise EInvalidGraphic with the fixed prefix and the case's reason, and the 2 × 2
// image filled beforehand must come through unchanged in size and pixels.
TEST(BmpFile, MalformedFilesRaiseAndLeaveTheBitmapAsItWas) {
  for (const MalformedCase& c : MalformedCases()) {
    SCOPED_TRACE(c.name);
    TBitmap bmp(2, 2);
    Fill(bmp, RGB(1, 2, 3));
    try {
      LoadBytes(bmp, c.file);
      // ADD_FAILURE rather than FAIL, so that one missing exception does not stop the remaining
      // cases.
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      // rfind from position 0 can only match at the start, so this checks a prefix.
      EXPECT_EQ(e.Message().rfind("Bitmap image is not valid: ", 0), 0u) << e.Message();
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    }
    EXPECT_EQ(bmp.Width(), 2);
    EXPECT_EQ(bmp.Height(), 2);
    EXPECT_EQ(PixelAt(bmp, 1, 1), RGB(1, 2, 3));
  }
}

// A text image is not a BMP, and the error for it must contain the full path; a file that does not
// exist raises EFOpenError instead.
TEST(BmpFile, ErrorsFromFilesNameTheFile) {
  const std::string path = DataPath("bmp/p.ppm");
  TBitmap bmp;
  try {
    bmp.LoadFromFile(path);
    FAIL() << "no exception";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
  }
  EXPECT_THROW(bmp.LoadFromFile(DataPath("bmp/no such file.bmp")), EFOpenError);
}
