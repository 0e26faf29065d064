/*
 * Converts framework colour values to and from names, text and platform RGB. One table of
 * value/name pairs drives every lookup. ColorToIdent and IdentToColor search it in order.
 * ColorToString and StringToColor fall back to hexadecimal text or integer parsing when no name
 * matches, and GetColorValues walks the table for callers. At static initialisation the two
 * lookups are registered under kColorIdents, so the property system can read and write colour
 * names.
 */
#include "framework/graphics/TColor.h"

#include <cstdio>

#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TypInfo.h"
#include "platform/gdi/SysColors.h"

namespace {

// One table entry: a colour value and the name written for it in layouts.
struct ColorName {
  TColor color;
  const char* name;
};

// The framework's order: plain colours first, then the system colours.
constexpr ColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// Layouts write colour properties by name; the property system learns the names here.
[[maybe_unused]] const bool kColorIdentsRegistered = [] {
  // Runs once, while this unit's statics are initialised, through the lambda that is called on the
  // spot.
  RegisterIntegerConsts(kColorIdents, IdentToColor, ColorToIdent);
  return true;
}();

}  // namespace

win::COLORREF ColorToRGB(TColor color) {
  // A system colour has the top bit set, so as an int32 it is negative, and its low byte is the
  // COLOR_xxx index. clNone (0x1FFFFFFF) and clDefault (0x20000000) are positive, so they fall
  // through unchanged.
  if (color < 0) return win::GetSysColor(color & 0xFF);
  return static_cast<win::COLORREF>(color);
}

// The first matching entry wins. For a value with no entry, `ident` is left untouched and the
// result is false.
bool ColorToIdent(TColor color, std::string& ident) {
  for (const ColorName& c : kColorNames) {
    if (c.color == color) {
      ident = c.name;
      return true;
    }
  }
  return false;
}

bool IdentToColor(const std::string& ident, TColor& color) {
  for (const ColorName& c : kColorNames) {
    // SameText ignores case, so "CLRED" finds clRed.
    if (SameText(ident, c.name)) {
      color = c.color;
      return true;
    }
  }
  return false;
}

std::string ColorToString(TColor color) {
  std::string ident;
  if (ColorToIdent(color, ident)) return ident;
  char buffer[16];
  // The cast prints a system colour as its bit pattern, so an unnamed SystemColor(40) becomes
  // "$80000028". A plain 0x123456 becomes "$00123456". "$" plus 8 digits plus the terminator fits
  // in 16 bytes.
  std::snprintf(buffer, sizeof buffer, "$%.8X", static_cast<unsigned>(color));
  return buffer;
}

TColor StringToColor(const std::string& text) {
  TColor color = 0;
  if (IdentToColor(text, color)) return color;
  // Text that is not a name goes to StrToInt, whose error escapes to the caller.
  return StrToInt(text);
}

void GetColorValues(const std::function<void(const std::string&)>& proc) {
  // Names arrive in table order, plain colours before system colours.
  for (const ColorName& c : kColorNames) proc(c.name);
}
