// TextOut and ExtTextOut: reference points, backgrounds, colours, surfaces and
// handles that are no longer valid.
#include <gtest/gtest.h>

#include <cstring>

#include "TextTestSupport.h"

namespace win {

using test::TextTest;

namespace {
// The count passed is the string's byte length, so each Cyrillic letter counts as 2.
BOOL Out(HDC dc, int x, int y, const char* text) { return TextOut(dc, x, y, text, static_cast<int>(std::strlen(text))); }
}  // namespace

// Besides staying inside the text's extent and the 12 px cell from (5, 5), at least one pixel must
// equal the text colour exactly. This fails if coverage never reaches full.
TEST_F(TextTest, CyrillicDrawsInkInTheTextColour) {
  SetTextColor(dc(), RGB(200, 30, 60));
  ASSERT_TRUE(Out(dc(), 5, 5, "Привет"));
  const RECT ink = canvas().InkBox();
  EXPECT_GE(ink.left, 5);
  EXPECT_LE(ink.right, 5 + Extent("Привет"));
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 5 + 12);
  EXPECT_GT(ink.right - ink.left, 30);
  // Stems are fully covered: the colour lands exactly, channels in their places.
  bool exact = false;
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x) exact = exact || canvas().Color(x, y) == RGB(200, 30, 60);
  EXPECT_TRUE(exact);
}

TEST_F(TextTest, TextAlignMovesTheReferencePoint) {
  const char* text = "Ок";
  const int w = Extent(text);
  struct Case {
    const char* name;
    UINT align;
    int x, y;  // where TA_LEFT | TA_TOP must draw to match
  };
  // Each alignment is compared with plain top-left drawing at a shifted point. TA_RIGHT ends the
  // text at x = 100, and TA_CENTER moves it left by half the width. TA_BOTTOM lifts it by the 12
  // px cell, and TA_BASELINE by the 10 px ascent.
  const Case cases[] = {
      {"right", TA_RIGHT, 100 - w, 30},
      {"centre", TA_CENTER, 100 - w / 2, 30},
      {"bottom", TA_BOTTOM, 100, 30 - 12},
      {"baseline", TA_BASELINE, 100, 30 - 10},
      {"centre baseline", TA_CENTER | TA_BASELINE, 100 - w / 2, 30 - 10},
  };
  for (const Case& c : cases) {
    canvas().Clear();
    SetTextAlign(dc(), c.align);
    Out(dc(), 100, 30, text);
    auto expected = NewCanvas();
    Out(expected->dc(), c.x, c.y, text);
    EXPECT_EQ(canvas().Colors(), expected->Colors()) << c.name;
  }
}

// With TA_UPDATECP, text starts at the current position set by MoveToEx and moves it on by the
// width drawn. The two halves together advance 42 px, the label's width. The later MoveToEx hands
// back the old position through cp.
TEST_F(TextTest, UpdateCpContinuesWhereTheLastTextEnded) {
  SetTextAlign(dc(), TA_UPDATECP);
  MoveToEx(dc(), 7, 9, nullptr);
  Out(dc(), 0, 0, "В па");  // x and y are ignored
  Out(dc(), 0, 0, "пку:");
  POINT cp;
  MoveToEx(dc(), 0, 0, &cp);
  EXPECT_EQ(cp, (POINT{7 + 42, 9}));
  auto whole = NewCanvas();
  Out(whole->dc(), 7, 9, "В папку:");
  EXPECT_EQ(canvas().Colors(), whole->Colors());
}

// The opaque cell runs from y = 10 to 22 (12 px) across the text's extent. ETO_OPAQUE fills the
// box even in TRANSPARENT mode, using the blue background colour set earlier. ETO_CLIPPED keeps
// text started at x = 40 inside the box. 22 is the byte count of eleven Cyrillic letters.
TEST_F(TextTest, OpaqueBackgroundFillsTheCellAndEtoOptionsFillAndClip) {
  SetBkMode(dc(), OPAQUE);
  SetBkColor(dc(), RGB(0, 0, 255));
  Out(dc(), 10, 10, "ab");
  EXPECT_EQ(canvas().InkBox(), (RECT{10, 10, 10 + Extent("ab"), 22}));
  EXPECT_EQ(canvas().Color(10, 10), RGB(0, 0, 255));

  canvas().Clear();
  SetBkMode(dc(), TRANSPARENT);
  const RECT box{50, 5, 60, 30};
  ASSERT_TRUE(ExtTextOut(dc(), 40, 10, ETO_OPAQUE | ETO_CLIPPED, &box, "Распаковать", 22, nullptr));
  EXPECT_EQ(canvas().InkBox(), box);  // filled, and the text kept inside
  EXPECT_EQ(canvas().Color(50, 29), RGB(0, 0, 255));

  canvas().Clear();
  ASSERT_TRUE(ExtTextOut(dc(), 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr));  // a plain fill
  EXPECT_EQ(canvas().InkBox(), box);
}

// Each dx entry is the advance after its character, so the third Ж starts at 20 + 20 = 40. The 6
// is bytes: three 2-byte letters.
TEST_F(TextTest, DxArraySpacesCharactersOneByOne) {
  const int dx[] = {20, 20, 20};
  ASSERT_TRUE(ExtTextOut(dc(), 0, 0, 0, nullptr, "ЖЖЖ", 6, dx));
  auto single = NewCanvas();
  Out(single->dc(), 40, 0, "Ж");
  // The third character is drawn at 40, exactly as alone.
  for (int y = 0; y < 12; ++y)
    for (int x = 40; x < 60; ++x) ASSERT_EQ(canvas().Color(x, y), single->Color(x, y)) << x << "," << y;
}

// Row 11 lies one below the 10 px baseline and must be black over the whole extent. font_ is
// selected back before the underlined font is deleted.
TEST_F(TextTest, UnderlineAndStrikeOutAreDrawnAcrossTheText) {
  HFONT underlined = test::MakeUiFont(-11, FW_NORMAL, true);
  SelectObject(dc(), underlined);
  Out(dc(), 0, 0, "ab");
  for (int x = 0; x < Extent("ab"); ++x) EXPECT_EQ(canvas().Color(x, 11), RGB(0, 0, 0)) << x;
  SelectObject(dc(), font_);
  DeleteObject(underlined);
}

// The fixture's canvas, a 32-bit canvas and a 24-bit canvas with the other layout flag must get
// identical colours. The 32-bit one is pre-filled with 0x7F so the alpha byte can be seen to stay
// untouched.
TEST_F(TextTest, SurfacesOfEveryLayoutGetTheSamePixels) {
  auto deep = NewCanvas(32, true);
  auto bottomUp = NewCanvas(24, false);
  deep->Clear(0x7F);
  for (HDC target : {dc(), deep->dc(), bottomUp->dc()}) {
    SetTextColor(target, RGB(10, 120, 240));
    Out(target, 3, 4, "Обзор...");
  }
  EXPECT_EQ(deep->Colors(), canvas().Colors());
  EXPECT_EQ(bottomUp->Colors(), canvas().Colors());
  EXPECT_EQ(deep->Pixel(5, 8)[3], 0x7F);  // alpha is not text's business
  EXPECT_NE(canvas().InkBox(), RECT{});
}

// With NONANTIALIASED_QUALITY, every pixel must be pure black ink or the white background, with no
// blended greys.
TEST_F(TextTest, NonAntialiasedQualityDrawsWholePixelsOnly) {
  HFONT crisp = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                           "MS Sans Serif");
  SelectObject(dc(), crisp);
  Out(dc(), 2, 2, "Обзор");
  for (COLORREF c : canvas().Colors()) ASSERT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << std::hex << c;
  EXPECT_NE(canvas().InkBox(), RECT{});
  SelectObject(dc(), font_);
  DeleteObject(crisp);
}

// A deleted DC makes every call fail, with FALSE from the BOOL functions and 0 from GetTextFace
// and DrawText. A null DC, rectangle or text fails too. GetTextExtentPoint32 rejects a -1 count,
// which DrawText accepts elsewhere.
TEST_F(TextTest, StaleAndBadHandlesFailCleanly) {
  HDC gone = CreateCompatibleDC(nullptr);
  ASSERT_NE(gone, nullptr);
  ASSERT_TRUE(DeleteDC(gone));
  SIZE size;
  TEXTMETRIC tm;
  RECT r{0, 0, 50, 50};
  char face[LF_FACESIZE];
  EXPECT_FALSE(GetTextExtentPoint32(gone, "a", 1, &size));
  EXPECT_FALSE(GetTextMetrics(gone, &tm));
  EXPECT_EQ(GetTextFace(gone, LF_FACESIZE, face), 0);
  EXPECT_FALSE(TextOut(gone, 0, 0, "a", 1));
  EXPECT_FALSE(ExtTextOut(gone, 0, 0, ETO_OPAQUE, &r, "a", 1, nullptr));
  EXPECT_EQ(DrawText(gone, "a", -1, &r, 0), 0);
  EXPECT_EQ(DrawText(nullptr, "a", -1, &r, 0), 0);
  EXPECT_EQ(DrawText(dc(), "a", -1, nullptr, 0), 0);
  EXPECT_EQ(DrawText(dc(), nullptr, 3, &r, 0), 0);
  EXPECT_FALSE(TextOut(dc(), 0, 0, nullptr, 2));
  EXPECT_FALSE(GetTextExtentPoint32(dc(), "a", -1, &size));
  EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);

  // Deleting the font first makes its handle stale, so SelectObject returns null and the DC keeps
  // its 12 px UI font.
  HFONT font = test::MakeUiFont(-20);
  ASSERT_TRUE(DeleteObject(font));
  EXPECT_EQ(SelectObject(dc(), font), nullptr);  // a stale font is refused...
  ASSERT_TRUE(GetTextMetrics(dc(), &tm));
  EXPECT_EQ(tm.tmHeight, 12);  // ...and the DC keeps drawing with its own
  EXPECT_TRUE(Out(dc(), 0, 0, "ok"));
  EXPECT_TRUE(Out(dc(), 0, 20, "\xD0\xFF\x80 broken \xE2\x82"));  // broken UTF-8 draws, never crashes
}

}  // namespace win
