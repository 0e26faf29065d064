// Measuring: extents, metrics, face names and DrawText's calculated rectangles.
#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace win {

using test::TextTest;

TEST_F(TextTest, TheLayoutLabelMeasuresAsInTheStoredLayout) {
  // The stored layout gives "В папку:" 42 px in the platform's UI font.
  const int width = Extent("В папку:");
  EXPECT_GE(width, 41);
  EXPECT_LE(width, 44);
  EXPECT_EQ(width, 42);  // pinned: Liberation Sans, 11 px em, whole-pixel advances
  SIZE size;
  ASSERT_TRUE(GetTextExtentPoint32(dc(), "", 0, &size));
  EXPECT_EQ(size, (SIZE{0, 12}));  // no text: no width, still a line's height
  EXPECT_EQ(Extent("Open"), Extent("O") + Extent("pen"));  // no kerning: widths add up
  EXPECT_EQ(Extent("\xFF"), Extent("\xEF\xBF\xBD"));       // a broken byte measures as U+FFFD
}

TEST_F(TextTest, MetricsOfTheUiFont) {
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc(), &tm));
  EXPECT_EQ(tm.tmHeight, 12);
  EXPECT_EQ(tm.tmAscent, 10);
  EXPECT_EQ(tm.tmDescent, 2);
  EXPECT_EQ(tm.tmInternalLeading, 1);  // 12 - the 11 px em
  EXPECT_EQ(tm.tmAveCharWidth, 5);
  EXPECT_GE(tm.tmMaxCharWidth, Extent("W"));
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
  EXPECT_EQ(tm.tmItalic, 0);
  EXPECT_EQ(tm.tmCharSet, RUSSIAN_CHARSET);
  char face[LF_FACESIZE];
  EXPECT_EQ(GetTextFace(dc(), LF_FACESIZE, face), 14);
  EXPECT_STREQ(face, "MS Sans Serif");
  EXPECT_EQ(GetTextFace(dc(), 3, face), 3);  // truncated, still terminated
  EXPECT_STREQ(face, "MS");
  EXPECT_EQ(GetTextFace(dc(), 0, nullptr), 14);  // the size needed
}

TEST_F(TextTest, HeightRuleOfTheLogicalFont) {
  struct Case {
    int lfHeight;
    int height, em;
  };
  // Negative: the em; positive: the whole cell; zero: the system font's size.
  const Case cases[] = {{-11, 12, 11}, {-16, 17, 16}, {20, 20, 18}, {13, 13, 12}, {0, 12, 11}};
  for (const Case& c : cases) {
    HFONT font = test::MakeUiFont(c.lfHeight);
    HGDIOBJ old = SelectObject(dc(), font);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc(), &tm));
    EXPECT_EQ(tm.tmHeight, c.height) << c.lfHeight;
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.em) << c.lfHeight;
    SelectObject(dc(), old);
    DeleteObject(font);
  }
}

TEST_F(TextTest, StockFontsMeasureLikeTheirLogicalFonts) {
  const char* label = "В папку:";
  const int bytes = static_cast<int>(std::strlen(label));
  test::Canvas bare(10, 10), system(10, 10), gui(10, 10);
  SelectObject(system.dc(), GetStockObject(SYSTEM_FONT));
  SelectObject(gui.dc(), GetStockObject(DEFAULT_GUI_FONT));
  SIZE none, sys, ui;
  ASSERT_TRUE(GetTextExtentPoint32(bare.dc(), label, bytes, &none));
  ASSERT_TRUE(GetTextExtentPoint32(system.dc(), label, bytes, &sys));
  ASSERT_TRUE(GetTextExtentPoint32(gui.dc(), label, bytes, &ui));
  EXPECT_EQ(none, sys);  // no font selected: the system font
  EXPECT_EQ(ui, (SIZE{42, 12}));
}

TEST_F(TextTest, CalcRectMeasuresSingleAndWrappedText) {
  RECT r{10, 20, 10, 20};
  EXPECT_EQ(DrawText(dc(), "В папку:", -1, &r, DT_CALCRECT | DT_SINGLELINE), 12);
  EXPECT_EQ(r, (RECT{10, 20, 52, 32}));  // left and top kept

  const char* text = "Выберите папку для распаковки архива";
  r = RECT{5, 5, 85, 5};
  const int height = DrawText(dc(), text, -1, &r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GT(height, 12);
  EXPECT_EQ(height % 12, 0);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.bottom, 5 + height);
  EXPECT_EQ(r.left, 5);
  EXPECT_LE(r.right, 85);  // narrowed to the widest line
  EXPECT_GT(r.right, 45);

  // The button caption measure: centred, word-break, expand tabs, in Width - 2.
  r = RECT{0, 0, 79, 0};
  EXPECT_EQ(DrawText(dc(), "Обзор", -1, &r, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER), 12);
  EXPECT_EQ(r.right, Extent("Обзор"));

  r = RECT{0, 0, 0, 0};  // a word wider than the rectangle widens it
  DrawText(dc(), "Распаковать", -1, &r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(r.right, Extent("Распаковать"));

  r = RECT{0, 0, 200, 0};
  EXPECT_EQ(DrawText(dc(), "a\r\nb\nc", -1, &r, DT_CALCRECT), 36);
  EXPECT_EQ(DrawText(dc(), "a\r\nb\nc", -1, &r, DT_CALCRECT | DT_SINGLELINE), 12);

  r = RECT{0, 0, 200, 0};
  DrawText(dc(), "a&&b", -1, &r, DT_CALCRECT);
  EXPECT_EQ(r.right, Extent("a&b"));
  DrawText(dc(), "a&&b", 3, &r, DT_CALCRECT);  // count in bytes, the rest ignored
  EXPECT_EQ(r.right, Extent("a&"));

  r = RECT{3, 4, 50, 50};  // nothing to measure
  EXPECT_EQ(DrawText(dc(), "", -1, &r, DT_CALCRECT | DT_WORDBREAK), 0);
  EXPECT_EQ(r, (RECT{3, 4, 3, 4}));
}

TEST_F(TextTest, TabsExpandToEightAverageCharacters) {
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc(), &tm));
  RECT r{0, 0, 0, 0};
  DrawText(dc(), "\tx", -1, &r, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
  EXPECT_EQ(r.right, 8 * tm.tmAveCharWidth + Extent("x"));
}

}  // namespace win
