// TJPEGImage decoding, encoding and refusal of damaged files; TPicture loading
// by extension and by signature.
#include <gtest/gtest.h>

#include "GraphicsTestUtil.h"
#include "framework/core/TMemoryStream.h"
#include "framework/graphics/GraphicsErrors.h"
#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TCanvas.h"
#include "framework/graphics/TJPEGImage.h"
#include "framework/graphics/TPicture.h"

using namespace gfxtest;
using win::RGB;

namespace {

// Four flat quadrants survive compression at quality 90 within a few levels.
void PaintQuadrants(TBitmap& bmp) {
  // Top rows (y < 8) are red on the left and green on the right; bottom rows are blue on the left
  // and near-white on the right, with the split at x = 16.
  bmp.SetSize(32, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x)
      SetPixelAt(bmp, x, y,
                 y < 8 ? (x < 16 ? RGB(220, 30, 30) : RGB(30, 200, 40)) : (x < 16 ? RGB(20, 40, 210) : RGB(240, 240, 240)));
}

// Samples one pixel deep inside each quadrant, away from the edges where lossy compression mixes
// neighbouring colours; e.g. (4,3) is in the red block and (27,12) in the light one.
void ExpectQuadrants(const TBitmap& bmp, int tolerance) {
  ASSERT_EQ(bmp.Width(), 32);
  ASSERT_EQ(bmp.Height(), 16);
  EXPECT_TRUE(Near(PixelAt(bmp, 4, 3), RGB(220, 30, 30), tolerance)) << std::hex << PixelAt(bmp, 4, 3);
  EXPECT_TRUE(Near(PixelAt(bmp, 27, 3), RGB(30, 200, 40), tolerance)) << std::hex << PixelAt(bmp, 27, 3);
  EXPECT_TRUE(Near(PixelAt(bmp, 4, 12), RGB(20, 40, 210), tolerance)) << std::hex << PixelAt(bmp, 4, 12);
  EXPECT_TRUE(Near(PixelAt(bmp, 27, 12), RGB(240, 240, 240), tolerance)) << std::hex << PixelAt(bmp, 27, 12);
}

}  // namespace

// Every fixture is 16x8 with one colour on each half; (2,4) lies in the left half and (13,4) in
// the right, and a tolerance of 24 absorbs lossy decoding.
TEST(Jpeg, FixturesDecodeToTheirSizeAndColours) {
  struct Fixture {
    const char* file;
    win::COLORREF left, right;
    bool gray;
  };
  const Fixture fixtures[] = {
      {"rb16x8.jpg", RGB(255, 0, 0), RGB(0, 0, 255), false},
      {"gray16x8.jpg", RGB(0, 0, 0), RGB(255, 255, 255), true},
      {"cmyk16x8.jpg", RGB(255, 0, 0), RGB(0, 0, 255), false},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.file);
    TJPEGImage jpeg;
    ASSERT_NO_THROW(jpeg.LoadFromFile(DataPath(std::string("jpeg/") + f.file)));
    EXPECT_EQ(jpeg.Width(), 16);
    EXPECT_EQ(jpeg.Height(), 8);
    EXPECT_EQ(jpeg.Grayscale(), f.gray);
    const TBitmap* bmp = jpeg.Bitmap();
    // Gray and CMYK sources also decode to 24-bit, which PixelAt needs since it reads B, G, R from
    // the first three bytes of each pixel.
    EXPECT_EQ(bmp->PixelFormat(), pf24bit);
    EXPECT_TRUE(Near(PixelAt(*bmp, 2, 4), f.left, 24)) << std::hex << PixelAt(*bmp, 2, 4);
    EXPECT_TRUE(Near(PixelAt(*bmp, 13, 4), f.right, 24)) << std::hex << PixelAt(*bmp, 13, 4);
  }
}

TEST(Jpeg, BitmapsCompressAndDecodeBack) {
  TBitmap source;
  PaintQuadrants(source);
  TJPEGImage jpeg;
  jpeg.Assign(&source);
  // The quality used when none has been set.
  EXPECT_EQ(jpeg.CompressionQuality(), 90);
  const Bytes file = SaveBytes(jpeg);
  ASSERT_GT(file.size(), 100u);
  // 0xFF 0xD8 is the JPEG start-of-image marker, so the saved stream is a JPEG file and not some
  // other wrapper.
  EXPECT_EQ(file[0], 0xFF);
  EXPECT_EQ(file[1], 0xD8);

  TJPEGImage back;
  LoadBytes(back, file);
  ExpectQuadrants(*back.Bitmap(), 12);
  // Saving what was loaded writes the same bytes.
  EXPECT_EQ(SaveBytes(back), file);

  // Assigning a JPEG to a TBitmap copies the decoded pixels into a 24-bit bitmap.
  TBitmap decoded;
  decoded.Assign(&back);
  ExpectQuadrants(decoded, 12);
  EXPECT_EQ(decoded.PixelFormat(), pf24bit);

  // A 32-bit source checks that the encoder takes four-byte pixels and still keeps the colours.
  TBitmap wide(32, 16, pf32bit);
  wide.Assign(&source);
  wide.SetPixelFormat(pf32bit);
  TJPEGImage fromWide;
  fromWide.Assign(&wide);
  TJPEGImage wideBack;
  LoadBytes(wideBack, SaveBytes(fromWide));
  ExpectQuadrants(*wideBack.Bitmap(), 12);
}

TEST(Jpeg, GrayscaleCompression) {
  TBitmap source;
  PaintQuadrants(source);
  TJPEGImage jpeg;
  jpeg.Assign(&source);
  // Set after Assign, so it affects the encoding. In a gray result R equals B and G stays near the
  // light quadrant's 240.
  jpeg.SetGrayscale(true);
  TJPEGImage back;
  LoadBytes(back, SaveBytes(jpeg));
  EXPECT_TRUE(back.Grayscale());
  const win::COLORREF c = PixelAt(*back.Bitmap(), 27, 12);
  EXPECT_EQ(win::GetRValue(c), win::GetBValue(c));
  EXPECT_NEAR(win::GetGValue(c), 240, 8);
}

// Two stray bytes follow the image. Loading must stop at the image's end, leaving the stream
// position at the original file size for whatever reads next.
TEST(Jpeg, LoadingStopsAtTheEndOfTheImage) {
  Bytes file = ReadFile(DataPath("jpeg/rb16x8.jpg"));
  const std::size_t size = file.size();
  file.push_back('x');
  file.push_back('y');
  TMemoryStream stream;
  stream.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
  stream.SetPosition(0);
  TJPEGImage jpeg;
  jpeg.LoadFromStream(&stream);
  EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(size));
}

TEST(Jpeg, DamagedFilesRaiseTheLibrarysMessage) {
  const Bytes good = ReadFile(DataPath("jpeg/rb16x8.jpg"));
  ASSERT_GT(good.size(), 200u);
  struct Case {
    const char* name;
    Bytes file;
  };
  // Finds the baseline frame marker 0xFF 0xC0. After 2 marker bytes, 2 length bytes and 1
  // precision byte, the height is the 2 bytes at offsets 5 and 6.
  Bytes zeroHeight = good;  // the frame header's height set to 0
  for (std::size_t i = 0; i + 8 < zeroHeight.size(); ++i)
    if (zeroHeight[i] == 0xFF && zeroHeight[i + 1] == 0xC0) {
      zeroHeight[i + 5] = zeroHeight[i + 6] = 0;
      break;
    }
  // In a 0xFF 0xC4 table segment, the 16 code counts start at offset 5, after the marker, the
  // length and the class byte. Setting all of them to 0xFF claims 16 × 255 = 4080 codes.
  Bytes badTable = good;  // a Huffman table that claims more codes than it holds
  for (std::size_t i = 0; i + 8 < badTable.size(); ++i)
    if (badTable[i] == 0xFF && badTable[i + 1] == 0xC4) {
      for (int k = 0; k < 16; ++k) badTable[i + 5 + k] = 0xFF;
      break;
    }
  const Case cases[] = {
      {"empty", {}},
      {"not a JPEG", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}},
      {"only the start marker", {0xFF, 0xD8}},
      {"cut in the middle", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"cut before the end marker", Bytes(good.begin(), good.end() - 2)},
      {"frame of height 0", zeroHeight},
      {"broken Huffman table", badTable},
  };
  // Each case first loads the good file into the same object, so the width check afterwards proves
  // that a failed load keeps the earlier image.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJPEGImage jpeg;
    LoadBytes(jpeg, good);
    try {
      LoadBytes(jpeg, c.file);
      ADD_FAILURE() << "no exception";
    } catch (const EJPEG& e) {
      // rfind with position 0 is a starts-with test. The 12-character prefix plus a size over 14
      // means some text from the decoder follows it.
      EXPECT_EQ(e.Message().rfind("JPEG error: ", 0), 0u) << e.Message();
      EXPECT_GT(e.Message().size(), 14u);
    }
    EXPECT_EQ(jpeg.Width(), 16);  // the image loaded before is kept
  }
}

// The size comes from the compressed data, so SetWidth raises even on an empty image.
TEST(Jpeg, SizeCannotBeChanged) {
  TJPEGImage jpeg;
  try {
    jpeg.SetWidth(3);
    FAIL();
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "Cannot change the size of a JPEG image");
  }
}

// The 16x8 image drawn at (2,1) covers x 2..17 and y 1..8. Target (4,5) is image x 2, in the red
// half; (16,5) is image x 14, in the blue half; (19,9) lies outside the image and must stay white.
TEST(Jpeg, DrawsOntoACanvas) {
  TJPEGImage jpeg;
  jpeg.LoadFromFile(DataPath("jpeg/rb16x8.jpg"));
  TBitmap target(20, 10);
  target.Canvas()->Draw(2, 1, &jpeg);
  EXPECT_TRUE(Near(PixelAt(target, 4, 5), RGB(255, 0, 0), 24));
  EXPECT_TRUE(Near(PixelAt(target, 16, 5), RGB(0, 0, 255), 24));
  EXPECT_EQ(PixelAt(target, 19, 9), RGB(255, 255, 255));
}

TEST(Picture, LoadsByExtensionAndBySignature) {
  TPicture picture;
  int changes = 0;
  // Counts change notifications, one for each successful load.
  picture.OnChange = [&](TObject*) { ++changes; };

  picture.LoadFromFile(DataPath("bmp/rgb24.bmp"));
  ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 5);
  picture.LoadFromFile(DataPath("jpeg/rb16x8.jpg"));
  ASSERT_NE(dynamic_cast<TJPEGImage*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Height(), 8);
  EXPECT_EQ(changes, 2);

  // The file class is chosen from the extension. An unknown one raises before anything is
  // replaced, so the JPEG loaded before stays.
  try {
    picture.LoadFromFile(DataPath("bmp/p.ppm"));
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Unknown picture file extension (.ppm)");
  }
  EXPECT_NE(dynamic_cast<TJPEGImage*>(picture.Graphic()), nullptr);  // kept

  // A stream carries no name, so the graphic class is chosen from the leading bytes. The first
  // letter of the path tells which class to expect.
  for (const char* file : {"bmp/pal4.bmp", "jpeg/gray16x8.jpg"}) {
    const Bytes bytes = ReadFile(DataPath(file));
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
    picture.LoadFromStream(&stream);
    EXPECT_EQ(picture.Graphic()->ClassName(), file[0] == 'b' ? "TBitmap" : "TJPEGImage");
  }
  // "GIF89a" matches neither signature, so the load raises.
  TMemoryStream junk;
  junk.WriteBytes("GIF89a");
  junk.SetPosition(0);
  EXPECT_THROW(picture.LoadFromStream(&junk), EInvalidGraphic);
}

TEST(Picture, BitmapReplacesAnotherGraphicAndAssignCopies) {
  TPicture picture;
  picture.LoadFromFile(DataPath("jpeg/rb16x8.jpg"));
  TPicture copy;
  copy.Assign(&picture);
  // Assign gives the copy its own graphic object instead of sharing the source's.
  ASSERT_NE(copy.Graphic(), picture.Graphic());
  EXPECT_EQ(copy.Width(), 16);

  TBitmap* bmp = picture.Bitmap();  // the JPEG gives way to an empty bitmap
  ASSERT_NE(bmp, nullptr);
  EXPECT_TRUE(bmp->Empty());
  // A second call returns the same bitmap, so a new one is created only when the current graphic
  // isn't a bitmap.
  EXPECT_EQ(picture.Bitmap(), bmp);

  TBitmap target;
  target.Assign(&copy);  // through the picture's graphic
  EXPECT_EQ(target.Width(), 16);
  // Assigning null clears the graphic.
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Graphic(), nullptr);
}
