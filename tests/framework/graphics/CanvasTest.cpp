// TCanvas drawing on bitmaps: fills, frames, lines, text, copies and
// drawing of (transparent) bitmaps, checked pixel by pixel.
#include <gtest/gtest.h>

#include "GraphicsTestUtil.h"
#include "framework/graphics/GraphicsErrors.h"
#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TCanvas.h"
#include "platform/gdi/Gdi.h"

using namespace gfxtest;
using win::RGB;

namespace {

constexpr win::COLORREF kWhite = RGB(255, 255, 255);

// A white bitmap to draw on.
struct Sheet {
  // Declared before canvas, so the bitmap is constructed before the initializer list asks it for
  // its canvas.
  TBitmap bmp;
  TCanvas* canvas;
  Sheet(int w, int h) : bmp(w, h), canvas(bmp.Canvas()) {}
  // Compares against white, so the expected maps below show untouched pixels as '.' and drawn ones
  // as '#'.
  std::string Map() const { return InkMap(bmp, kWhite); }
};

}  // namespace

TEST(Canvas, FillAndFrameCoverTheirRectangleOnly) {
  Sheet s(6, 4);
  s.canvas->Brush()->SetColor(clNavy);
  // The right and bottom edges are exclusive: {1, 1, 3, 3} covers columns 1–2 and rows 1–2.
  s.canvas->FillRect(win::RECT{1, 1, 3, 3});
  EXPECT_EQ(s.Map(),
            "......\n"
            ".##...\n"
            ".##...\n"
            "......\n");
  // clNavy resolves to RGB(0, 0, 128).
  EXPECT_EQ(PixelAt(s.bmp, 1, 1), RGB(0, 0, 128));

  s.canvas->Brush()->SetColor(clWhite);
  s.canvas->FillRect(win::RECT{0, 0, 6, 4});
  s.canvas->Brush()->SetColor(clRed);
  // FrameRect draws a one-pixel border with the brush and leaves the inside alone: {1, 0, 5, 4}
  // inks columns 1 and 4 and rows 0 and 3.
  s.canvas->FrameRect(win::RECT{1, 0, 5, 4});
  EXPECT_EQ(s.Map(),
            ".####.\n"
            ".#..#.\n"
            ".#..#.\n"
            ".####.\n");
}

TEST(Canvas, RectangleUsesPenAndBrushAndLinesSkipTheirEnd) {
  Sheet s(6, 5);
  s.canvas->Pen()->SetColor(clBlack);
  s.canvas->Brush()->SetColor(clLime);
  // The pen outlines columns and rows 0 to 3 and the brush fills the inside, so (4, 4), just past
  // the exclusive corner, stays white.
  s.canvas->Rectangle(0, 0, 4, 4);
  EXPECT_EQ(PixelAt(s.bmp, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(s.bmp, 3, 3), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(s.bmp, 1, 1), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(s.bmp, 4, 4), kWhite);

  s.canvas->Pen()->SetColor(clRed);
  s.canvas->MoveTo(1, 4);
  // The line from (1, 4) to (5, 4) inks x 1 to 4 but not its end point, and it leaves the pen
  // position at the end point.
  s.canvas->LineTo(5, 4);
  EXPECT_EQ(s.canvas->PenPos(), (win::POINT{5, 4}));
  EXPECT_EQ(PixelAt(s.bmp, 1, 4), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(s.bmp, 4, 4), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(s.bmp, 5, 4), kWhite);
}

TEST(Canvas, PixelsReadAndWriteColours) {
  Sheet s(3, 3);
  s.canvas->SetPixels(1, 2, clBtnFace);  // system colours are resolved
  // Reading the pixel back gives the resolved RGB, not the system-colour constant.
  EXPECT_EQ(s.canvas->Pixels(1, 2), static_cast<TColor>(ColorToRGB(clBtnFace)));
  EXPECT_EQ(s.canvas->Pixels(0, 0), clWhite);
}

TEST(Canvas, ToolChangesReachTheDeviceContext) {
  Sheet s(4, 1);
  s.canvas->Brush()->SetColor(clRed);
  s.canvas->FillRect(win::RECT{0, 0, 2, 1});
  // The handle of the red brush, kept to check what happens to it after the colour changes.
  win::HBRUSH first = s.canvas->Brush()->Handle();
  s.canvas->Brush()->SetColor(clBlue);
  s.canvas->FillRect(win::RECT{2, 0, 4, 1});
  EXPECT_EQ(PixelAt(s.bmp, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(s.bmp, 3, 0), RGB(0, 0, 255));
  // The replaced brush was taken out of the DC and deleted, not leaked.
  EXPECT_EQ(win::GetObjectType(reinterpret_cast<win::HGDIOBJ>(first)), 0u);
  // The brush now selected in the DC is the canvas's current brush.
  EXPECT_EQ(win::GetCurrentObject(s.canvas->Handle(), win::OBJ_BRUSH),
            reinterpret_cast<win::HGDIOBJ>(s.canvas->Brush()->Handle()));
}

TEST(Canvas, TextInksOnlyItsOwnBox) {
  Sheet s(80, 30);
  s.canvas->Font()->SetName("Liberation Sans");
  s.canvas->Font()->SetColor(clBlack);
  // With a clear brush only the glyphs themselves are inked, so every non-white pixel must lie
  // inside the text box.
  s.canvas->Brush()->SetStyle(bsClear);
  const win::SIZE extent = s.canvas->TextExtent("Hello");
  ASSERT_GT(extent.cx, 10);
  ASSERT_GT(extent.cy, 5);
  EXPECT_EQ(s.canvas->TextWidth("Hello"), extent.cx);
  EXPECT_EQ(s.canvas->TextHeight("Hello"), extent.cy);
  EXPECT_GT(s.canvas->TextWidth("Hello, world"), extent.cx);

  s.canvas->TextOut(5, 4, "Hello");
  // TextOut advances the pen by the text width: 5 + extent.cx.
  EXPECT_EQ(s.canvas->PenPos().x, 5 + extent.cx);
  int ink = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) {
      if (PixelAt(s.bmp, x, y) == kWhite) continue;
      ++ink;
      EXPECT_TRUE(x >= 5 && x < 5 + extent.cx && y >= 4 && y < 4 + extent.cy) << x << "," << y;
    }
  EXPECT_GT(ink, 10);
}

TEST(Canvas, OpaqueTextFillsItsBackgroundWithTheBrush) {
  Sheet s(60, 20);
  s.canvas->Brush()->SetColor(clYellow);
  s.canvas->TextOut(0, 0, "W");
  const win::SIZE extent = s.canvas->TextExtent("W");
  // The solid yellow brush fills the whole text box, down to its bottom-right pixel; two pixels to
  // the right of the box stay white.
  EXPECT_EQ(PixelAt(s.bmp, extent.cx - 1, extent.cy - 1), RGB(255, 255, 0));
  EXPECT_EQ(PixelAt(s.bmp, extent.cx + 1, 0), kWhite);
}

TEST(Canvas, TextRectClipsToItsRectangle) {
  Sheet s(60, 20);
  s.canvas->Brush()->SetStyle(bsClear);
  // Whatever the text origin, nothing may reach outside columns 10 to 19, while some ink must land
  // inside them.
  s.canvas->TextRect(win::RECT{10, 2, 20, 18}, 0, 2, "WWWWWWWWWW");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      if (x < 10 || x >= 20) {
        EXPECT_EQ(PixelAt(s.bmp, x, y), kWhite) << x << "," << y;
      }
    }
  EXPECT_NE(s.Map().find('#'), std::string::npos);

  win::RECT r{0, 0, 0, 0};
  // DT_CALCRECT measures instead of drawing and writes the needed bottom into r; two lines need
  // more than one line's height.
  const int height = s.canvas->TextRect(r, "Two\nlines", win::DT_CALCRECT);
  EXPECT_GT(height, s.canvas->TextHeight("Two"));
  EXPECT_EQ(r.bottom, height);
}

TEST(Canvas, CopyRectCopiesAndStretchesWithTheCopyMode) {
  TBitmap source(2, 2);
  SetPixelAt(source, 0, 0, RGB(255, 0, 0));
  SetPixelAt(source, 1, 0, RGB(0, 255, 0));
  SetPixelAt(source, 0, 1, RGB(0, 0, 255));
  SetPixelAt(source, 1, 1, RGB(0, 0, 0));
  Sheet s(5, 4);
  s.canvas->CopyRect(win::RECT{0, 0, 2, 2}, source.Canvas(), win::RECT{0, 0, 2, 2});
  EXPECT_EQ(PixelAt(s.bmp, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(s.bmp, 0, 1), RGB(0, 0, 255));
  // Doubled: each source pixel covers 2 x 2.
  s.canvas->CopyRect(win::RECT{1, 0, 5, 4}, source.Canvas(), win::RECT{0, 0, 2, 2});
  EXPECT_EQ(PixelAt(s.bmp, 2, 1), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(s.bmp, 3, 0), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(s.bmp, 4, 3), RGB(0, 0, 0));

  s.canvas->SetCopyMode(win::NOTSRCCOPY);
  s.canvas->CopyRect(win::RECT{0, 0, 1, 1}, source.Canvas(), win::RECT{0, 0, 1, 1});
  // NOTSRCCOPY inverts the source, so red (255, 0, 0) lands as (0, 255, 255).
  EXPECT_EQ(PixelAt(s.bmp, 0, 0), RGB(0, 255, 255));
}

TEST(Canvas, DrawHonoursTransparency) {
  TBitmap sprite(3, 2);
  Fill(sprite, RGB(255, 0, 255));
  SetPixelAt(sprite, 1, 0, RGB(0, 0, 255));
  SetPixelAt(sprite, 2, 1, RGB(0, 0, 0));  // black must not be taken for see-through
  Sheet s(5, 4);
  s.canvas->Brush()->SetColor(clGreen);
  s.canvas->FillRect(win::RECT{0, 0, 5, 4});

  s.canvas->Draw(1, 1, &sprite);  // opaque: magenta is drawn
  EXPECT_EQ(PixelAt(s.bmp, 1, 1), RGB(255, 0, 255));

  s.canvas->FillRect(win::RECT{0, 0, 5, 4});
  sprite.SetTransparent(true);
  // clFuchsia matches the sprite's magenta fill, so only the blue and black pixels are drawn:
  // sprite (1, 0) lands at (2, 1) and (2, 1) at (3, 2).
  sprite.SetTransparentColor(clFuchsia);
  s.canvas->Draw(1, 1, &sprite);
  EXPECT_EQ(InkMap(s.bmp, RGB(0, 128, 0)),
            ".....\n"
            "..#..\n"
            "...#.\n"
            ".....\n");
  EXPECT_EQ(PixelAt(s.bmp, 2, 1), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(s.bmp, 3, 2), RGB(0, 0, 0));

  // Stretched, the see-through parts stay see-through.
  s.canvas->FillRect(win::RECT{0, 0, 5, 4});
  // The 6 × 4 target doubles the sprite: its blue pixel covers x 2–3, y 0–1, and its black one
  // covers x 4–5, y 2–3, of which only column 4 is on the 5-wide sheet.
  s.canvas->StretchDraw(win::RECT{0, 0, 6, 4}, &sprite);
  EXPECT_EQ(InkMap(s.bmp, RGB(0, 128, 0)),
            "..##.\n"
            "..##.\n"
            "....#\n"
            "....#\n");
}

TEST(Canvas, DrawingAThirtyTwoBitBitmapCopiesItsColours) {
  TBitmap source(2, 1, pf32bit);
  SetPixelAt(source, 0, 0, RGB(1, 2, 3));
  SetPixelAt(source, 1, 0, RGB(4, 5, 6));
  Sheet s(3, 1);
  // The 32-bit source lands on the 24-bit sheet with its colours unchanged.
  s.canvas->Draw(1, 0, &source);
  EXPECT_EQ(PixelAt(s.bmp, 1, 0), RGB(1, 2, 3));
  EXPECT_EQ(PixelAt(s.bmp, 2, 0), RGB(4, 5, 6));
  s.canvas->Draw(0, 0, nullptr);  // nothing to draw is no error
}

TEST(Canvas, ExternalDeviceContextAndMissingHandle) {
  TCanvas canvas;
  EXPECT_FALSE(canvas.HandleAllocated());
  try {
    // A canvas without a device context refuses to draw, raising EInvalidOperation.
    canvas.FillRect(win::RECT{0, 0, 1, 1});
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Canvas does not allow drawing");
  }

  TBitmap target(2, 2);
  Fill(target, kWhite);
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HGDIOBJ old = win::SelectObject(dc, reinterpret_cast<win::HGDIOBJ>(target.Handle()));
  // The canvas draws into the target through a DC the test created, so the test itself puts the
  // old bitmap back and deletes the DC at the end.
  canvas.SetHandle(dc);
  canvas.Brush()->SetColor(clBlack);
  canvas.FillRect(win::RECT{1, 1, 2, 2});
  EXPECT_EQ(PixelAt(target, 1, 1), RGB(0, 0, 0));
  // Letting go of the DC gives it back its own brush.
  win::HGDIOBJ ours = win::GetCurrentObject(dc, win::OBJ_BRUSH);
  canvas.SetHandle(nullptr);
  EXPECT_NE(win::GetCurrentObject(dc, win::OBJ_BRUSH), ours);
  win::SelectObject(dc, old);
  win::DeleteDC(dc);
}

TEST(Canvas, LockCountsAndChangeEventsFire) {
  Sheet s(2, 2);
  s.canvas->Lock();
  EXPECT_TRUE(s.canvas->TryLock());
  // TryLock succeeds while the canvas is already locked by this test, bringing the count to 2.
  EXPECT_EQ(s.canvas->LockCount(), 2);
  s.canvas->Unlock();
  s.canvas->Unlock();
  // A third Unlock with nothing left locked leaves the count at 0 rather than below it.
  s.canvas->Unlock();
  EXPECT_EQ(s.canvas->LockCount(), 0);

  int changing = 0, changed = 0;
  s.canvas->OnChanging = [&](TObject*) { ++changing; };
  s.canvas->OnChange = [&](TObject*) { ++changed; };
  // One fill fires OnChanging and OnChange once each.
  s.canvas->FillRect(win::RECT{0, 0, 1, 1});
  s.canvas->TextExtent("x");  // measuring changes nothing
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  // The clip rectangle of a bitmap canvas is the whole 2 × 2 bitmap.
  EXPECT_EQ(s.canvas->ClipRect(), (win::RECT{0, 0, 2, 2}));
}
