// TBitmap: row layout, size and format changes, copies and transparency colour.
#include <gtest/gtest.h>

#include "GraphicsTestUtil.h"
#include "framework/graphics/GraphicsErrors.h"
#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TCanvas.h"
#include "platform/gdi/Gdi.h"

using namespace gfxtest;
using win::RGB;

// ScanLine must agree with what the platform draws: row 0 is the top row,
// rows are stored bottom-up and padded to four bytes.
TEST(Bitmap, ScanLineZeroIsTheTopRowOfBottomUpPaddedStorage) {
  TBitmap bmp(3, 4);
  Fill(bmp, RGB(0, 0, 0));
  bmp.Canvas()->SetPixels(0, 0, RGB(255, 0, 0));
  bmp.Canvas()->SetPixels(2, 3, RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(bmp, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(bmp, 2, 3), RGB(0, 0, 255));

  // Three pixels at three bytes each make 9 bytes, which round up to the next multiple of four,
  // 12, so the default format takes three bytes per pixel.
  EXPECT_EQ(bmp.Stride(), 12);  // 9 bytes of pixels
  // Storage is bottom-up, so each row further down the image sits one stride lower in memory: row
  // 1 is 12 bytes before row 0, and row 3 is 3 × 12 = 36 bytes before it.
  EXPECT_EQ(bmp.ScanLine(1) - bmp.ScanLine(0), -12);
  EXPECT_EQ(bmp.ScanLine(3) - bmp.ScanLine(0), -36);

  // At four bytes per pixel no padding is needed, because 3 × 4 = 12 is already a multiple of
  // four.
  TBitmap wide(3, 2, pf32bit);
  EXPECT_EQ(wide.Stride(), 12);
  EXPECT_EQ(wide.BytesPerPixel(), 4);
}

TEST(Bitmap, ScanLineOutsideTheImageRaises) {
  TBitmap bmp(2, 2), empty;
  // The indexes are one before the first row and one past the last row of this two-row image, and
  // both must give the same message; an empty bitmap refuses even row 0.
  for (int row : {-1, 2}) {
    try {
      bmp.ScanLine(row);
      // ADD_FAILURE rather than FAIL, so that the loop still tries the second index after a miss.
      ADD_FAILURE() << row;
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Scan line index out of range");
    }
  }
  EXPECT_THROW(empty.ScanLine(0), EInvalidGraphic);
}

TEST(Bitmap, ResizingKeepsTheTopLeftAndPaintsNewPixelsWhite) {
  TBitmap bmp(2, 2);
  SetPixelAt(bmp, 0, 0, RGB(1, 1, 1));
  SetPixelAt(bmp, 1, 0, RGB(2, 2, 2));
  SetPixelAt(bmp, 0, 1, RGB(3, 3, 3));
  SetPixelAt(bmp, 1, 1, RGB(4, 4, 4));
  // Growing from 2 × 2 to 3 × 3 keeps each old pixel at its coordinates and fills the new column x
  // = 2 and row y = 2 with white.
  bmp.SetSize(3, 3);
  EXPECT_EQ(PixelAt(bmp, 0, 0), RGB(1, 1, 1));
  EXPECT_EQ(PixelAt(bmp, 1, 1), RGB(4, 4, 4));
  EXPECT_EQ(PixelAt(bmp, 2, 0), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(bmp, 0, 2), RGB(255, 255, 255));

  // Narrowing crops from the right, so the pixel at (0, 1) survives.
  bmp.SetWidth(1);
  EXPECT_EQ(bmp.Width(), 1);
  EXPECT_EQ(PixelAt(bmp, 0, 1), RGB(3, 3, 3));
  // A zero height empties the bitmap and releases its handle; a negative height is stored as 0.
  bmp.SetHeight(0);
  EXPECT_TRUE(bmp.Empty());
  EXPECT_EQ(bmp.Handle(), nullptr);
  bmp.SetHeight(-5);
  EXPECT_EQ(bmp.Height(), 0);
}

TEST(Bitmap, ASizeBeyondTheLimitRaisesAndKeepsTheImage) {
  TBitmap bmp(2, 2);
  // 100000 × 100000 is 10^10 pixels; the failed resize must leave both the 2 × 2 size and the
  // existing handle in place.
  EXPECT_THROW(bmp.SetSize(100000, 100000), EOutOfResources);
  EXPECT_EQ(bmp.Width(), 2);
  EXPECT_NE(bmp.Handle(), nullptr);
}

TEST(Bitmap, ChangingThePixelFormatConvertsThePixels) {
  TBitmap bmp(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) SetPixelAt(bmp, x, y, RGB(x * 80, y * 90, 200));
  bmp.SetPixelFormat(pf32bit);
  EXPECT_EQ(bmp.PixelFormat(), pf32bit);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(PixelAt(bmp, x, y), RGB(x * 80, y * 90, 200));
      // In 32-bit rows each pixel takes four bytes, and the fourth one, at 4 * x + 3, comes out of
      // the conversion as zero.
      EXPECT_EQ(bmp.ScanLine(y)[4 * x + 3], 0);
    }
  // The fourth byte of the top-left pixel is made non-zero before converting back, and the colours
  // must still come through.
  bmp.ScanLine(0)[3] = 0x77;
  bmp.SetPixelFormat(pfDevice);  // taken as 24 bits
  EXPECT_EQ(bmp.PixelFormat(), pf24bit);
  // Pixel (2, 1) had red 2 × 80 = 160, green 1 × 90 = 90 and blue 200, and it keeps them through
  // both conversions.
  EXPECT_EQ(PixelAt(bmp, 2, 1), RGB(160, 90, 200));

  try {
    // pf8bit is refused, and the format afterwards is still pf24bit, so the refused call changed
    // nothing.
    bmp.SetPixelFormat(pf8bit);
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Invalid pixel format");
  }
  EXPECT_EQ(bmp.PixelFormat(), pf24bit);
}

TEST(Bitmap, AssignMakesAnIndependentCopy) {
  TBitmap original(2, 2, pf32bit);
  Fill(original, RGB(9, 8, 7));
  original.SetTransparentColor(RGB(9, 8, 7));
  original.SetTransparent(true);

  TBitmap copy;
  // The copy takes the format, size and transparency settings but gets its own handle, so drawing
  // on the copy leaves the original's pixels alone.
  copy.Assign(&original);
  EXPECT_EQ(copy.PixelFormat(), pf32bit);
  EXPECT_EQ(copy.Width(), 2);
  EXPECT_TRUE(copy.Transparent());
  EXPECT_EQ(copy.TransparentColor(), RGB(9, 8, 7));
  EXPECT_NE(copy.Handle(), original.Handle());
  SetPixelAt(copy, 0, 0, RGB(1, 1, 1));
  EXPECT_EQ(PixelAt(original, 0, 0), RGB(9, 8, 7));

  // Assigning null empties the target rather than raising.
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUntilSet) {
  TBitmap bmp(2, 2);
  Fill(bmp, RGB(0, 0, 0));
  // In tmAuto the transparent colour is read from the bottom-left pixel, which is (0, 1) in this 2
  // × 2 image.
  SetPixelAt(bmp, 0, 1, RGB(10, 20, 30));
  EXPECT_EQ(bmp.TransparentMode(), tmAuto);
  EXPECT_EQ(bmp.TransparentColor(), static_cast<TColor>(RGB(10, 20, 30)));

  // Setting a colour switches the mode to tmFixed; switching back to tmAuto makes the colour
  // follow the bottom-left pixel again.
  bmp.SetTransparentColor(clFuchsia);
  EXPECT_EQ(bmp.TransparentMode(), tmFixed);
  EXPECT_EQ(bmp.TransparentColor(), clFuchsia);
  bmp.SetTransparentMode(tmAuto);
  EXPECT_EQ(bmp.TransparentColor(), static_cast<TColor>(RGB(10, 20, 30)));
}

TEST(Bitmap, CanvasFollowsThePixelsAcrossResizes) {
  TBitmap bmp(2, 2);
  // The canvas pointer is taken once and used across resizes, even through an empty bitmap, so the
  // canvas must keep drawing on whatever pixels the bitmap holds at the time.
  TCanvas* canvas = bmp.Canvas();
  canvas->Brush()->SetColor(clRed);
  canvas->FillRect(win::RECT{0, 0, 2, 2});
  bmp.SetSize(4, 3);
  canvas->Brush()->SetColor(clBlue);
  canvas->FillRect(win::RECT{3, 2, 4, 3});
  EXPECT_EQ(PixelAt(bmp, 3, 2), RGB(0, 0, 255));
  // Pixel (1, 1) keeps the red it had before the resize.
  EXPECT_EQ(PixelAt(bmp, 1, 1), RGB(255, 0, 0));

  bmp.SetSize(0, 0);
  bmp.SetSize(1, 1);
  canvas->FillRect(win::RECT{0, 0, 1, 1});
  // The brush colour set before the bitmap was emptied is still in effect, so the new pixel comes
  // out blue.
  EXPECT_EQ(PixelAt(bmp, 0, 0), RGB(0, 0, 255));
}

TEST(Bitmap, ChangesAreAnnounced) {
  TBitmap bmp(2, 2);
  int changes = 0;
  bmp.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &bmp);
    ++changes;
  };
  bmp.SetSize(3, 3);
  // Setting the same size again must not fire; the resize, the canvas fill and the format change
  // fire once each, giving 3.
  bmp.SetSize(3, 3);  // no change
  bmp.Canvas()->FillRect(win::RECT{0, 0, 1, 1});
  bmp.SetPixelFormat(pf32bit);
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(bmp.Modified());
}
