// Colours and their names, and the font, brush and pen with their platform handles.
#include <gtest/gtest.h>

#include "framework/core/Exception.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/TBrush.h"
#include "framework/graphics/TColor.h"
#include "framework/graphics/TFont.h"
#include "framework/graphics/TPen.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"

using win::RGB;

TEST(Color, ColorToRgbResolvesSystemColoursOnly) {
  struct Case {
    TColor color;
    win::COLORREF expected;
  };
  // Ordinary colours, and clNone, pass through unchanged; system colours are looked up with
  // GetSysColor by their low byte, so 0xFF000005 resolves like index 5, COLOR_WINDOW.
  const Case cases[] = {
      {clRed, 0x0000FF},
      {clFuchsia, 0xFF00FF},
      {0x464646, 0x464646},
      {clNone, 0x1FFFFFFF},
      {clBtnFace, win::GetSysColor(win::COLOR_BTNFACE)},
      {clWindowText, win::GetSysColor(win::COLOR_WINDOWTEXT)},
      {clHighlight, win::GetSysColor(win::COLOR_HIGHLIGHT)},
      {static_cast<TColor>(0xFF000005), win::GetSysColor(win::COLOR_WINDOW)},  // any negative value is a system colour
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.expected) << std::hex << c.color;
  // clBtnFace is the high bit with index 15, the low byte that selects COLOR_BTNFACE.
  EXPECT_EQ(clBtnFace, static_cast<TColor>(0x8000000F));
  EXPECT_NE(ColorToRGB(clBtnFace), ColorToRGB(clWindowText));
}

TEST(Color, NamesAndNumbersConvertBothWays) {
  struct Case {
    const char* text;
    TColor color;
    const char* written;  // ColorToString of the colour
  };
  // Names match without regard to case, and numbers may be decimal, $-hex or 0x-hex. Written back,
  // a colour becomes its name where it has one, and otherwise $ with eight hex digits. -2147483633
  // is -2^31 + 15, which is 0x8000000F, clBtnFace.
  const Case cases[] = {
      {"clBtnFace", clBtnFace, "clBtnFace"},
      {"CLBTNFACE", clBtnFace, "clBtnFace"},
      {"clFuchsia", 0xFF00FF, "clFuchsia"},
      {"cl3DDkShadow", cl3DDkShadow, "cl3DDkShadow"},
      {"clNone", clNone, "clNone"},
      {"4605510", 0x464646, "$00464646"},
      {"$FF00FF", 0xFF00FF, "clFuchsia"},
      {"0x123456", 0x123456, "$00123456"},
      {"$80000012", clBtnText, "clBtnText"},
      {"-2147483633", clBtnFace, "clBtnFace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToColor(c.text), c.color);
    EXPECT_EQ(ColorToString(c.color), c.written);
  }
  try {
    StringToColor("clBogus");
    FAIL();
  } catch (const EConvertError& e) {
    // An unknown name fails with the same message as a bad integer.
    EXPECT_EQ(e.Message(), "'clBogus' is not a valid integer value");
  }
  int names = 0;
  // GetColorValues calls back once for each colour name; at least 44 are expected.
  GetColorValues([&](const std::string&) { ++names; });
  EXPECT_GE(names, 44);
}

TEST(Color, TheLayoutsKnowTheColourNames) {
  std::int32_t value = 0;
  ASSERT_TRUE(IdentToIntConst(kColorIdents, "clInfoBk", value));
  EXPECT_EQ(value, clInfoBk);
  std::string ident;
  ASSERT_TRUE(IntConstToIdent(kColorIdents, clWhite, ident));
  EXPECT_EQ(ident, "clWhite");
  // A value without a name gives false instead of a number.
  EXPECT_FALSE(IntConstToIdent(kColorIdents, 0x123456, ident));
}

TEST(Font, SizeAndHeightConvertAtNinetySixPixelsPerInch) {
  struct Case {
    int size, height;
  };
  // Height is -(size × 96 / 72) rounded: 8 gives -10.67, which rounds to -11, and 10 gives -13.33,
  // which rounds to -13. Converting back, 11 × 72 / 96 = 8.25 rounds to 8.
  for (const Case c : {Case{8, -11}, Case{9, -12}, Case{10, -13}, Case{12, -16}, Case{72, -96}}) {
    TFont font;
    font.SetSize(c.size);
    EXPECT_EQ(font.Height(), c.height) << c.size;
    EXPECT_EQ(font.Size(), c.size);
  }
  TFont font;
  // Size becomes -(16 × 72 / 96) = -12.
  font.SetHeight(16);  // a cell height gives a negative size, as in the framework
  EXPECT_EQ(font.Size(), -12);
}

TEST(Font, DefaultsAndPlatformDescription) {
  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_EQ(font.Charset(), win::DEFAULT_CHARSET);
  EXPECT_TRUE(font.Style().Empty());

  font.SetStyle({fsBold, fsItalic, fsStrikeOut});
  font.SetPitch(fpFixed);
  font.SetCharset(win::RUSSIAN_CHARSET);
  // LogFont turns bold into FW_BOLD and italic and strike-out into 1, and leaves underline at 0
  // and the height at -11.
  const win::LOGFONT lf = font.LogFont();
  EXPECT_EQ(lf.lfWeight, win::FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfCharSet, win::RUSSIAN_CHARSET);
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");

  win::LOGFONT fromHandle;
  // Reading the LOGFONT back from the handle shows that the platform font was made with the style
  // set above.
  ASSERT_EQ(win::GetObject(reinterpret_cast<win::HGDIOBJ>(font.Handle()), sizeof fromHandle, &fromHandle),
            static_cast<int>(sizeof fromHandle));
  EXPECT_EQ(fromHandle.lfWeight, win::FW_BOLD);

  TFont other;
  // Taking a platform handle reads style, charset and pitch back from the font it describes.
  other.SetHandle(font.Handle());
  EXPECT_EQ(other.Style(), TFontStyles({fsBold, fsItalic, fsStrikeOut}));
  EXPECT_EQ(other.Charset(), win::RUSSIAN_CHARSET);
  EXPECT_EQ(other.Pitch(), fpFixed);
}

TEST(Font, HandleIsKeptUntilTheFontChanges) {
  TFont font;
  int changes = 0;
  font.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &font);
    ++changes;
  };
  win::HFONT first = font.Handle();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(font.Handle(), first);

  // Colour is not part of LOGFONT, so the handle stays the same, yet the change is still
  // announced.
  font.SetColor(clRed);  // not part of the platform font
  EXPECT_EQ(font.Handle(), first);
  font.SetName("MS Sans Serif");  // unchanged
  // The colour change counts as one change, and setting the name it already has counts as none.
  EXPECT_EQ(changes, 1);

  // Whoever is told of a change and asks for the handle gets the new font.
  win::HFONT seen = nullptr;
  // A handler that asks for the handle during the change gets the new font, and by then the old
  // handle has been deleted.
  font.OnChange = [&](TObject*) { seen = font.Handle(); };
  font.SetName("Liberation Sans");
  EXPECT_NE(seen, nullptr);
  EXPECT_NE(seen, first);
  EXPECT_EQ(win::GetObjectType(reinterpret_cast<win::HGDIOBJ>(first)), 0u);  // deleted
  EXPECT_EQ(font.Handle(), seen);
}

TEST(Font, AssignCopiesEveryProperty) {
  TFont a, b;
  a.SetName("Liberation Serif");
  a.SetSize(14);
  a.SetColor(clMaroon);
  a.SetStyle({fsUnderline});
  a.SetCharset(win::RUSSIAN_CHARSET);
  b.Assign(&a);
  EXPECT_EQ(b.Name(), "Liberation Serif");
  EXPECT_EQ(b.Size(), 14);
  EXPECT_EQ(b.Color(), clMaroon);
  EXPECT_EQ(b.Style(), TFontStyles({fsUnderline}));
  EXPECT_EQ(b.Charset(), win::RUSSIAN_CHARSET);

  TBrush brush;
  // Assigning from a brush raises EConvertError.
  EXPECT_THROW(b.Assign(&brush), EConvertError);
}

TEST(Font, PublishedPropertiesReadAndWriteAsInALayout) {
  TFont font;
  // Properties are set from their layout text: colour names, a style set in brackets and charset
  // names.
  SetPropValue(&font, "Color", "clBtnText");
  SetPropValue(&font, "Style", "[fsBold,fsUnderline]");
  SetPropValue(&font, "Charset", "RUSSIAN_CHARSET");
  SetPropValue(&font, "Name", "Tahoma");
  EXPECT_EQ(font.Color(), clBtnText);
  EXPECT_EQ(font.Style(), TFontStyles({fsBold, fsUnderline}));
  // 204 is the value of RUSSIAN_CHARSET, and it reads back as that name.
  EXPECT_EQ(font.Charset(), 204);
  EXPECT_EQ(GetPropValue(&font, "Color"), "clBtnText");
  EXPECT_EQ(GetPropValue(&font, "Charset"), "RUSSIAN_CHARSET");
  EXPECT_EQ(GetPropValue(&font, "Height"), "-11");
}

TEST(BrushAndPen, HandlesFollowTheirSettings) {
  TBrush brush;
  EXPECT_EQ(brush.Color(), clWhite);
  EXPECT_EQ(brush.Style(), bsSolid);
  brush.SetColor(clBtnFace);
  win::LOGBRUSH lb;
  ASSERT_NE(win::GetObject(reinterpret_cast<win::HGDIOBJ>(brush.Handle()), sizeof lb, &lb), 0);
  // Solid style gives BS_SOLID, and the system colour is resolved to RGB in the handle.
  EXPECT_EQ(lb.lbStyle, win::BS_SOLID);
  EXPECT_EQ(lb.lbColor, ColorToRGB(clBtnFace));

  brush.SetStyle(bsClear);
  ASSERT_NE(win::GetObject(reinterpret_cast<win::HGDIOBJ>(brush.Handle()), sizeof lb, &lb), 0);
  // bsClear makes the handle a BS_NULL brush.
  EXPECT_EQ(lb.lbStyle, win::BS_NULL);
  brush.SetColor(clRed);  // a colour makes a clear brush solid again
  EXPECT_EQ(brush.Style(), bsSolid);

  TPen pen;
  EXPECT_EQ(pen.Color(), clBlack);
  EXPECT_EQ(pen.Width(), 1);
  pen.SetWidth(3);
  pen.SetStyle(psDash);
  pen.SetColor(clBlue);
  win::LOGPEN lp;
  // The handle carries the dash style, the width of 3 and the resolved blue.
  ASSERT_NE(win::GetObject(reinterpret_cast<win::HGDIOBJ>(pen.Handle()), sizeof lp, &lp), 0);
  EXPECT_EQ(lp.lopnStyle, win::PS_DASH);
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(0, 0, 255));

  TPen copy;
  // Assign copies the pen's width and style.
  copy.Assign(&pen);
  EXPECT_EQ(copy.Width(), 3);
  EXPECT_EQ(copy.Style(), psDash);
}
