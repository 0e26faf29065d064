#pragma once
// Colours of the framework: 0x00BBGGRR for plain colours; a value with the top
// bit set names a system colour by its COLOR_xxx index in the low byte and is
// resolved through the platform when it is painted.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/WinFlags.h"
#include "platform/core/WinTypes.h"

using TColor = std::int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor SystemColor(int index) { return clSystemColor | index; }

constexpr TColor clScrollBar = SystemColor(win::COLOR_SCROLLBAR);
constexpr TColor clBackground = SystemColor(win::COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SystemColor(win::COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SystemColor(win::COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SystemColor(win::COLOR_MENU);
constexpr TColor clWindow = SystemColor(win::COLOR_WINDOW);
constexpr TColor clWindowFrame = SystemColor(win::COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SystemColor(win::COLOR_MENUTEXT);
constexpr TColor clWindowText = SystemColor(win::COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SystemColor(win::COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SystemColor(win::COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SystemColor(win::COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SystemColor(win::COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SystemColor(win::COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SystemColor(win::COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SystemColor(win::COLOR_BTNFACE);
constexpr TColor clBtnShadow = SystemColor(win::COLOR_BTNSHADOW);
constexpr TColor clGrayText = SystemColor(win::COLOR_GRAYTEXT);
constexpr TColor clBtnText = SystemColor(win::COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SystemColor(win::COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SystemColor(win::COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SystemColor(win::COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SystemColor(win::COLOR_3DLIGHT);
constexpr TColor clInfoText = SystemColor(win::COLOR_INFOTEXT);
constexpr TColor clInfoBk = SystemColor(win::COLOR_INFOBK);
constexpr TColor clHotLight = SystemColor(win::COLOR_HOTLIGHT);
constexpr TColor clGradientActiveCaption = SystemColor(win::COLOR_GRADIENTACTIVECAPTION);
constexpr TColor clGradientInactiveCaption = SystemColor(win::COLOR_GRADIENTINACTIVECAPTION);
constexpr TColor clMenuHighlight = SystemColor(win::COLOR_MENUHILIGHT);
constexpr TColor clMenuBar = SystemColor(win::COLOR_MENUBAR);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// A system colour becomes its current RGB value; any other value is returned as it is.
win::COLORREF ColorToRGB(TColor color);

// Names of the stored layout ("clBtnFace"). Reading a name ignores case.
bool ColorToIdent(TColor color, std::string& ident);
bool IdentToColor(const std::string& ident, TColor& color);
// A name when the colour has one, else "$" and eight hexadecimal digits.
std::string ColorToString(TColor color);
// A name, a decimal number, or a hexadecimal one written "$1F" or "0x1F".
// Raises EConvertError for anything else.
TColor StringToColor(const std::string& text);
// Calls `proc` with every colour name, in the framework's order.
void GetColorValues(const std::function<void(const std::string&)>& proc);
