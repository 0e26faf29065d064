// DrawText drawing: access keys, ellipses, alignment and clipping, checked on
// the pixels that land.
#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace win {

using test::TextTest;

namespace {
constexpr int kUnderlineRow = 11;  // a cell at the top: ascent 10, underline one row below the baseline
}

TEST_F(TextTest, AccessKeyIsUnderlinedAndAmpersandsDisappear) {
  auto plain = NewCanvas();
  RECT r{0, 0, 200, 60};
  DrawText(plain->dc(), "Open", -1, &r, DT_NOPREFIX);

  EXPECT_EQ(DrawText(dc(), "&Open", -1, &r, 0), 12);
  const int o = Extent("O");
  for (int y = 0; y < test::TextTest::kHeight; ++y)
    for (int x = 0; x < test::TextTest::kWidth; ++x) {
      const bool underline = y == kUnderlineRow && x < o;
      if (underline)
        EXPECT_EQ(canvas().Color(x, y), RGB(0, 0, 0)) << x;
      else
        ASSERT_EQ(canvas().Color(x, y), plain->Color(x, y)) << x << "," << y;
    }

  auto hidden = NewCanvas();
  DrawText(hidden->dc(), "&Open", -1, &r, DT_HIDEPREFIX);
  EXPECT_EQ(hidden->Colors(), plain->Colors());

  auto only = NewCanvas();
  DrawText(only->dc(), "&Open", -1, &r, DT_PREFIXONLY);
  EXPECT_EQ(only->InkBox(), (RECT{0, kUnderlineRow, o, kUnderlineRow + 1}));

  auto literal = NewCanvas();
  DrawText(literal->dc(), "&Open", -1, &r, DT_NOPREFIX);
  EXPECT_GT(literal->InkBox().right, canvas().InkBox().right);  // the ampersand is drawn
}

TEST_F(TextTest, EndEllipsisKeepsTheLineInsideItsRectangle) {
  const char* text = "Выберите папку для распаковки";
  RECT r{0, 0, 60, 20};
  auto full = NewCanvas();
  DrawText(full->dc(), text, -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(full->InkBox().right, 60);  // the text is wider than the rectangle

  DrawText(dc(), text, -1, &r, DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  const RECT ink = canvas().InkBox();
  EXPECT_LE(ink.right, 60);
  EXPECT_GT(ink.right, 45);
  // The last ink is the three dots: three separate specks on the baseline.
  int specks = 0;
  for (int x = ink.right - Extent("..."); x < ink.right; ++x)
    if (canvas().Ink(x, 9) && !canvas().Ink(x - 1, 9)) ++specks;
  EXPECT_EQ(specks, 3);

  RECT calc = r;
  DrawText(dc(), text, -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(calc.right, 60);
}

TEST_F(TextTest, AlignmentPlacesTheTextLikeTextOutAtTheComputedPoint) {
  const char* text = "Обзор";
  const int w = Extent(text), h = 12;
  const RECT r{20, 5, 180, 55};
  struct Case {
    const char* name;
    UINT format;
    int x, y;   // where the cell's top-left corner must land
    int result;  // DrawText's answer
  };
  const Case cases[] = {
      {"left top", DT_SINGLELINE, 20, 5, h},
      {"centre", DT_SINGLELINE | DT_CENTER, 20 + (160 - w) / 2, 5, h},
      {"right", DT_SINGLELINE | DT_RIGHT, 180 - w, 5, h},
      {"vcenter", DT_SINGLELINE | DT_VCENTER, 20, 5 + (50 - h) / 2, (50 - h) / 2 + h},
      {"bottom right", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 180 - w, 55 - h, 50},
      {"vcenter needs single line", DT_VCENTER | DT_CENTER, 20 + (160 - w) / 2, 5, h},
  };
  for (const Case& c : cases) {
    canvas().Clear();
    RECT rr = r;
    EXPECT_EQ(DrawText(dc(), text, -1, &rr, c.format), c.result) << c.name;
    EXPECT_EQ(rr, r) << c.name;  // drawing leaves the rectangle alone
    auto expected = NewCanvas();
    ASSERT_TRUE(TextOut(expected->dc(), c.x, c.y, text, static_cast<int>(std::strlen(text))));
    EXPECT_EQ(canvas().Colors(), expected->Colors()) << c.name;
  }
}

TEST_F(TextTest, TextIsClippedToTheRectangleUnlessNoClip) {
  const char* text = "Распаковать архив";
  RECT r{10, 10, 40, 16};  // narrower and lower than the text
  DrawText(dc(), text, -1, &r, DT_SINGLELINE);
  const RECT clipped = canvas().InkBox();
  EXPECT_GE(clipped.left, 10);
  EXPECT_GE(clipped.top, 10);
  EXPECT_LE(clipped.right, 40);
  EXPECT_LE(clipped.bottom, 16);
  EXPECT_GT(clipped.right, 30);  // ink right up to the edge

  canvas().Clear();
  DrawText(dc(), text, -1, &r, DT_SINGLELINE | DT_NOCLIP);
  const RECT free = canvas().InkBox();
  EXPECT_GT(free.right, 40);
  EXPECT_GT(free.bottom, 16);
}

TEST_F(TextTest, WrappedLinesStackAndStayInsideTheWidth) {
  RECT r{0, 0, 70, 60};
  const int height = DrawText(dc(), "Выберите папку для распаковки", -1, &r, DT_WORDBREAK);
  EXPECT_GE(height, 36);
  const RECT ink = canvas().InkBox();
  EXPECT_LE(ink.right, 70);
  EXPECT_GT(ink.bottom, 24);                 // a third line
  EXPECT_TRUE(canvas().InkInRows(12, 24));   // the second line
}

}  // namespace win
