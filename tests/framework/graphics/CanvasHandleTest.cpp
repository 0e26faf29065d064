// Code that draws on a canvas's DC directly (DrawText on Canvas->Handle())
// must find the canvas's current font selected, as the canvas's own calls do.
#include <gtest/gtest.h>

#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TCanvas.h"
#include "framework/graphics/TFont.h"
#include "platform/text/Text.h"

TEST(CanvasHandle, CarriesTheCanvasFontToDirectDrawing) {
  TBitmap bitmap;
  bitmap.SetSize(80, 40);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Font()->SetHeight(-30);
  win::SIZE big{};
  ASSERT_TRUE(win::GetTextExtentPoint32(canvas->Handle(), "Ab", 2, &big));
  EXPECT_EQ(big.cy, canvas->TextHeight("Ab"));

  canvas->Font()->SetHeight(-11);
  win::SIZE small{};
  ASSERT_TRUE(win::GetTextExtentPoint32(canvas->Handle(), "Ab", 2, &small));
  EXPECT_EQ(small.cy, canvas->TextHeight("Ab"));
  EXPECT_LT(small.cy, big.cy);
}
