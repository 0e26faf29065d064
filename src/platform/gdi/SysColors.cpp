// The classic grey colour scheme: the one table behind GetSysColor,
// GetSysColorBrush and every (COLOR_xxx + 1) brush of the platform.
#include "platform/gdi/SysColors.h"

#include <array>
#include <optional>

#include "platform/core/WinFlags.h"
#include "platform/gdi/GdiObjects.h"

namespace win {

namespace {

// Index 25 has no colour on the platform and stays empty here.
const std::array<std::optional<COLORREF>, COLOR_COUNT>& Scheme() {
  // Built once by the lambda on the first call. Entries never assigned stay empty, and both
  // lookups then treat the index as unknown.
  static const std::array<std::optional<COLORREF>, COLOR_COUNT> scheme = [] {
    std::array<std::optional<COLORREF>, COLOR_COUNT> c{};
    // Several entries share one grey: scroll bar, menu, borders, button face, 3D light and menu
    // bar.
    c[COLOR_SCROLLBAR] = RGB(212, 208, 200);
    c[COLOR_BACKGROUND] = RGB(58, 110, 165);
    c[COLOR_ACTIVECAPTION] = RGB(10, 36, 106);
    c[COLOR_INACTIVECAPTION] = RGB(128, 128, 128);
    c[COLOR_MENU] = RGB(212, 208, 200);
    c[COLOR_WINDOW] = RGB(255, 255, 255);
    c[COLOR_WINDOWFRAME] = RGB(0, 0, 0);
    c[COLOR_MENUTEXT] = RGB(0, 0, 0);
    c[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    c[COLOR_CAPTIONTEXT] = RGB(255, 255, 255);
    c[COLOR_ACTIVEBORDER] = RGB(212, 208, 200);
    c[COLOR_INACTIVEBORDER] = RGB(212, 208, 200);
    c[COLOR_APPWORKSPACE] = RGB(128, 128, 128);
    c[COLOR_HIGHLIGHT] = RGB(10, 36, 106);
    c[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
    c[COLOR_BTNFACE] = RGB(212, 208, 200);
    c[COLOR_BTNSHADOW] = RGB(128, 128, 128);
    c[COLOR_GRAYTEXT] = RGB(128, 128, 128);
    c[COLOR_BTNTEXT] = RGB(0, 0, 0);
    c[COLOR_INACTIVECAPTIONTEXT] = RGB(212, 208, 200);
    c[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
    c[COLOR_3DDKSHADOW] = RGB(64, 64, 64);
    c[COLOR_3DLIGHT] = RGB(212, 208, 200);
    c[COLOR_INFOTEXT] = RGB(0, 0, 0);
    c[COLOR_INFOBK] = RGB(255, 255, 225);
    c[COLOR_HOTLIGHT] = RGB(0, 0, 128);
    c[COLOR_GRADIENTACTIVECAPTION] = RGB(166, 202, 240);
    c[COLOR_GRADIENTINACTIVECAPTION] = RGB(192, 192, 192);
    c[COLOR_MENUHILIGHT] = RGB(10, 36, 106);
    c[COLOR_MENUBAR] = RGB(212, 208, 200);
    return c;
  }();
  return scheme;
}

}  // namespace

DWORD GetSysColor(int index) {
  // Black is also 0, so the return value alone does not tell black from an unknown index.
  if (index < 0 || index >= COLOR_COUNT || !Scheme()[index]) return 0;
  return *Scheme()[index];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= COLOR_COUNT || !Scheme()[index]) return nullptr;
  // One brush per index, made on the first request and returned again on later calls. It is marked
  // stock and handed to the object table.
  static std::array<HBRUSH, COLOR_COUNT> brushes{};
  if (!brushes[index]) {
    auto o = std::make_unique<GdiObject>();
    o->type = OBJ_BRUSH;
    o->stock = true;
    o->brush.lbStyle = BS_SOLID;
    o->brush.lbColor = *Scheme()[index];
    brushes[index] = AddGdiObject<HBRUSH>(std::move(o));
  }
  return brushes[index];
}

}  // namespace win
