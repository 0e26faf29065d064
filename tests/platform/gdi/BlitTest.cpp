/*
 * Exercises the GDI layer's block transfers and device-independent bitmaps on in-memory canvases.
 * Covered are BitBlt clipping, overlapping copies, 24/32-bit conversion and raster operations.
 * StretchBlt is checked for nearest-neighbour scaling, mirroring and halftone averaging. Then come
 * DIB row order, GetDIBits/SetDIBits conversion and rejected formats. Each test builds its own
 * test::Canvas and draws with Fill, SetPixel or raw bits. It reads back with GetPixel or Row(y,
 * from, to), which prints pixels from..to-1 as RRGGBB.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GdiTestCanvas.h"
#include "platform/gdi/Gdi.h"

namespace win {
namespace {

using test::Canvas;

constexpr COLORREF kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255), kBlue = RGB(0, 0, 255);

TEST(BitBlt, ClipsToTheDestinationSurfaceAndClipRegion) {
  Canvas src(4, 4), dst(8, 8);
  src.Fill(kRed);
  dst.Fill(kWhite);
  // The first blit lands only on (6..7, 6..7) and the second only on (0..1, 0..1). So row 0 is
  // red, red, white, and row 2 is all white.
  EXPECT_TRUE(BitBlt(dst.dc, 6, 6, 4, 4, src.dc, 0, 0, SRCCOPY));  // hangs over the bottom-right
  EXPECT_TRUE(BitBlt(dst.dc, -2, -2, 4, 4, src.dc, 0, 0, SRCCOPY));  // and over the top-left
  EXPECT_EQ(dst.Row(0, 0, 3), "FF0000 FF0000 FFFFFF");
  EXPECT_EQ(dst.Row(2, 0, 3), "FFFFFF FFFFFF FFFFFF");
  EXPECT_EQ(dst.Row(7, 5, 8), "FFFFFF FF0000 FF0000");

  dst.Fill(kWhite);
  // The clip keeps x 2..3, y 2..7, with right and bottom exclusive. Excluding row 3 splits that
  // into two rectangles, hence COMPLEXREGION. Only x 2..3 on rows 2 and 4..7 can change, and rows
  // from 4 lie past the 4x4 source.
  EXPECT_EQ(IntersectClipRect(dst.dc, 2, 2, 4, 8), SIMPLEREGION);
  EXPECT_EQ(ExcludeClipRect(dst.dc, 0, 3, 8, 4), COMPLEXREGION);
  BitBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, SRCCOPY);  // the source is only 4x4
  EXPECT_EQ(dst.Row(1, 0, 6), "FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF");
  EXPECT_EQ(dst.Row(2, 0, 6), "FFFFFF FFFFFF FF0000 FF0000 FFFFFF FFFFFF");
  SelectClipRgn(dst.dc, nullptr);
  EXPECT_EQ(dst.Row(3, 0, 5), "FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF");  // excluded row
  EXPECT_EQ(dst.Row(4, 0, 5), "FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF");  // beyond the source
}

TEST(BitBlt, OverlappingCopyOnOneSurfaceReadsTheOriginalPixels) {
  // Each pixel holds RGB(x*10, y*10, 0), so every destination pixel must carry its source's
  // coordinates. For +1, (4,1) must be RGB(20,0,0), taken from (2,0). A copy that read pixels it
  // had already overwritten would show shifted values.
  for (int direction : {+1, -1}) {
    SCOPED_TRACE(direction);
    Canvas c(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) SetPixel(c.dc, x, y, RGB(x * 10, y * 10, 0));
    // Copy a 5x5 block by (+2,+1) or (-2,-1).
    int from = direction > 0 ? 0 : 2, to = direction > 0 ? 2 : 0;
    int fromY = direction > 0 ? 0 : 1, toY = direction > 0 ? 1 : 0;
    ASSERT_TRUE(BitBlt(c.dc, to, toY, 5, 5, c.dc, from, fromY, SRCCOPY));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(GetPixel(c.dc, to + x, toY + y), RGB((from + x) * 10, (fromY + y) * 10, 0)) << x << "," << y;
  }
}

TEST(BitBlt, ConvertsBetween32And24BitSurfaces) {
  // A negative height makes a top-down DIB. The B G R A bytes of (0,0) read back as 102030 once
  // the fourth byte is dropped.
  Canvas src(3, -2, 32), dst(3, 2, 24);
  auto* px = static_cast<std::uint8_t*>(src.bits);  // top-down: first row is the top
  px[0] = 0x30, px[1] = 0x20, px[2] = 0x10, px[3] = 0x80;  // B G R A of (0,0)
  px[4 * 2 + 2] = 0xFF;                                   // red at (2,0)
  dst.Fill(kWhite);
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 3, 2, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.Row(0, 0, 3), "102030 000000 FF0000");
  // And back: a 24-bit source gives 32-bit pixels with a zero fourth byte.
  Canvas back(3, -2, 32);
  // Pre-filling with 0xAA means the zero in byte 3 proves the copy wrote the fourth byte.
  std::memset(back.bits, 0xAA, 3 * 2 * 4);
  BitBlt(back.dc, 0, 0, 3, 2, dst.dc, 0, 0, SRCCOPY);
  auto* b = static_cast<std::uint8_t*>(back.bits);
  EXPECT_EQ(b[0], 0x30);
  EXPECT_EQ(b[2], 0x10);
  EXPECT_EQ(b[3], 0x00);
}

TEST(BitBlt, RasterOperations) {
  struct Case {
    const char* name;
    DWORD rop;
    COLORREF expected;
  };
  // Each expected value is the bitwise operation applied to the COLORREFs. For example, SRCAND
  // gives s & d = RGB(0x05, 0x50, 0x30). inv flips only the low 24 bits.
  const COLORREF d = RGB(0x0F, 0xF0, 0x33), s = RGB(0x55, 0x55, 0xF0), p = RGB(0x81, 0x18, 0xFF);
  auto inv = [](COLORREF c) { return c ^ 0xFFFFFF; };
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, s},          {"SRCAND", SRCAND, s & d},        {"SRCPAINT", SRCPAINT, s | d},
      {"SRCINVERT", SRCINVERT, s ^ d},  {"NOTSRCCOPY", NOTSRCCOPY, inv(s)}, {"DSTINVERT", DSTINVERT, inv(d)},
      {"PATCOPY", PATCOPY, p},          {"PATINVERT", PATINVERT, p ^ d},  {"BLACKNESS", BLACKNESS, 0},
      {"WHITENESS", WHITENESS, 0xFFFFFF}, {"SRCERASE", SRCERASE, s & inv(d)}, {"MERGEPAINT", MERGEPAINT, inv(s) | d},
  };
  Canvas src(2, 2), dst(2, 2);
  src.Fill(s);
  HBRUSH brush = CreateSolidBrush(p);
  // PATCOPY and PATINVERT take their pattern from the brush selected into the destination. The old
  // brush is put back before the new one is deleted.
  HGDIOBJ oldBrush = SelectObject(dst.dc, brush);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dst.Fill(d);
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, c.rop));
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), c.expected);
  }
  // PatBlt takes only operations without a source.
  dst.Fill(d);
  EXPECT_TRUE(PatBlt(dst.dc, 0, 0, 1, 1, PATINVERT));
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), p ^ d);
  EXPECT_EQ(GetPixel(dst.dc, 1, 1), d);
  // SRCCOPY needs a source, so PatBlt refuses it and returns false.
  EXPECT_FALSE(PatBlt(dst.dc, 0, 0, 1, 1, SRCCOPY));
  SelectObject(dst.dc, oldBrush);
  DeleteObject(brush);
}

TEST(StretchBlt, NearestNeighbourAndMirroring) {
  Canvas src(4, 1), dst(8, 1);
  const COLORREF colors[] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)};
  for (int x = 0; x < 4; ++x) SetPixel(src.dc, x, 0, colors[x]);
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(dst.Row(0, 0, 8), "010000 010000 020000 020000 030000 030000 040000 040000");
  // Shrinking picks the pixel under each destination pixel's centre.
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(dst.Row(0, 0, 2), "020000 040000");
  // A negative destination width covers [x + w, x) mirrored; a negative source
  // width mirrors too; both negative cancel out.
  dst.Fill(kWhite);
  // The destination covers x 0..3 reversed, so x 4 stays white. Reversing the source as well in
  // the third call restores the order.
  ASSERT_TRUE(StretchBlt(dst.dc, 4, 0, -4, 1, src.dc, 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(dst.Row(0, 0, 5), "040000 030000 020000 010000 FFFFFF");
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 1, src.dc, 4, 0, -4, 1, SRCCOPY));
  EXPECT_EQ(dst.Row(0, 0, 4), "040000 030000 020000 010000");
  ASSERT_TRUE(StretchBlt(dst.dc, 4, 0, -4, 1, src.dc, 4, 0, -4, 1, SRCCOPY));
  EXPECT_EQ(dst.Row(0, 0, 4), "010000 020000 030000 040000");
}

TEST(StretchBlt, HalftoneAveragesTheCoveredSourcePixels) {
  Canvas src(4, 2), dst(2, 1);
  // Two 2x2 blocks; the second one's average needs rounding (25.25 -> 25).
  const int values[2][4] = {{0, 100, 10, 20}, {200, 255, 30, 41}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(src.dc, x, y, RGB(values[y][x], 255 - values[y][x], 7));
  // The call returns the previous mode, so a fresh DC reports BLACKONWHITE. Green is 255 minus
  // red: (255+155+55+0)/4 = 116.25 gives 116, and (245+235+225+214)/4 = 229.75 gives 230. So
  // averages round to nearest.
  EXPECT_EQ(SetStretchBltMode(dst.dc, HALFTONE), BLACKONWHITE);
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 2, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(139, 116, 7));  // (0+100+200+255)/4 = 138.75
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(25, 230, 7));   // (10+20+30+41)/4 = 25.25

  // Enlarging 1:3 keeps flat areas flat.
  Canvas flat(1, 1), big(3, 3);
  flat.Fill(kBlue);
  SetStretchBltMode(big.dc, HALFTONE);
  // Each destination pixel averages only the single blue pixel, so even the edge row stays exactly
  // blue.
  StretchBlt(big.dc, 0, 0, 3, 3, flat.dc, 0, 0, 1, 1, SRCCOPY);
  EXPECT_EQ(big.Row(2, 0, 3), "0000FF 0000FF 0000FF");
}

TEST(Dib, BottomUpAndTopDownShowTheSamePicture) {
  for (int height : {3, -3}) {
    SCOPED_TRACE(height);
    Canvas c(3, height, 24);
    BITMAP bm;
    ASSERT_EQ(GetObject(c.bmp, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 3);
    // GetObject reports the height as positive for both orders. Three 3-byte pixels are 9 bytes,
    // padded to 12 per row, so the bottom-up top row starts at 24.
    EXPECT_EQ(bm.bmWidthBytes, 12);  // 9 bytes padded to 4
    EXPECT_EQ(bm.bmBits, c.bits);
    c.Fill(kWhite);
    SetPixel(c.dc, 0, 0, kRed);  // top-left
    auto* bits = static_cast<std::uint8_t*>(c.bits);
    // The bits pointer is the first stored row: the bottom one when bottom-up.
    std::uint8_t* topRow = height > 0 ? bits + 12 * 2 : bits;
    EXPECT_EQ(topRow[2], 0xFF);
    EXPECT_EQ(topRow[0], 0x00);
    // Clearing green in white leaves magenta. The first stored row is y 2 when bottom-up and y 0
    // when top-down.
    bits[3 * 1 + 1] = 0x00;  // green channel of pixel 1 of the first stored row
    int storedFirstY = height > 0 ? 2 : 0;
    EXPECT_EQ(GetPixel(c.dc, 1, storedFirstY), RGB(255, 0, 255));
  }
}

TEST(Dib, GetAndSetDIBitsConvertFormatAndOrder) {
  Canvas c(2, 2, 24);
  SetPixel(c.dc, 0, 0, RGB(1, 2, 3));
  SetPixel(c.dc, 1, 1, RGB(4, 5, 6));
  BITMAPINFO bi{};
  // With no buffer and zero lines, GetDIBits only fills in the bitmap's header. The test then
  // reuses that header after switching it to 32-bit top-down, and 16 bytes hold the 2x2 result.
  EXPECT_NE(GetDIBits(c.dc, c.bmp, 0, 0, nullptr, &bi, DIB_RGB_COLORS), 0);  // fills in the format
  EXPECT_EQ(bi.bmiHeader.biWidth, 2);
  EXPECT_EQ(bi.bmiHeader.biBitCount, 24);
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biHeight = -2;  // ask for top-down rows
  std::uint8_t out[16] = {};
  ASSERT_EQ(GetDIBits(c.dc, c.bmp, 0, 2, out, &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(out[0], 3);  // (0,0): B G R
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[12], 6);  // (1,1)
  // Bytes 4..6 are pixel (1,0). SetDIBits converts them back into the 24-bit bitmap, leaving (1,1)
  // as it was.
  out[4] = 0xFF, out[5] = 0x00, out[6] = 0x00;  // (1,0) becomes blue
  ASSERT_EQ(SetDIBits(c.dc, c.bmp, 0, 2, out, &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetPixel(c.dc, 1, 0), kBlue);
  EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(4, 5, 6));

  // StretchDIBits and SetDIBitsToDevice take the same buffer.
  Canvas d(4, 4);
  d.Fill(kWhite);
  // Scaling 2x2 to 4x4 doubles each pixel, so row 0 shows (0,0) twice, then the blue (1,0) twice.
  // The return value counts the two source lines.
  EXPECT_EQ(StretchDIBits(d.dc, 0, 0, 4, 4, 0, 0, 2, 2, out, &bi, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(d.Row(0, 0, 4), "010203 010203 0000FF 0000FF");
  d.Fill(kWhite);
  // Placed at (1,1), source row 0 lands on row 1 and source row 1 on row 2. Pixel (0,1) was never
  // set, so it reads 000000.
  EXPECT_EQ(SetDIBitsToDevice(d.dc, 1, 1, 2, 2, 0, 0, 0, 2, out, &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(d.Row(1, 0, 4), "FFFFFF 010203 0000FF FFFFFF");
  EXPECT_EQ(d.Row(2, 0, 4), "FFFFFF 000000 040506 FFFFFF");
}

TEST(Dib, RejectsFormatsItDoesNotSupport) {
  // bits starts non-null so the test can see MakeDib clear it on failure. Zero width or height is
  // refused. So is 2^20 by 2^20 at 4 bytes each, which is 2^42 bytes.
  void* bits = reinterpret_cast<void*>(1);
  for (int bpp : {1, 4, 8, 16}) {
    EXPECT_EQ(test::MakeDib(4, 4, bpp, &bits), nullptr);
    EXPECT_EQ(bits, nullptr);
  }
  EXPECT_EQ(test::MakeDib(0, 4, 24), nullptr);
  EXPECT_EQ(test::MakeDib(4, 0, 24), nullptr);
  EXPECT_EQ(test::MakeDib(1 << 20, 1 << 20, 32), nullptr);
}

}  // namespace
}  // namespace win
