#pragma once
// What the SDL backend needs to know of a top-level window and that no public
// call hands out: its backing pixels, its window region and the text the
// default procedure stored. Read-only; nothing here sends a message.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/WinStyles.h"
#include "platform/core/WinTypes.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace win {

struct TopLevelView {
  RECT screenRect;              // where the window is on the screen
  SurfacePtr surface;           // frame, client area and children composed; may be null
  std::optional<Region> shape;  // SetWindowRgn, window coordinates
  std::string text;
  DWORD style = 0, exStyle = 0;
  HWND owner = nullptr;
  bool visible = false, enabled = false, minimized = false;

  // Tool windows and owned popups (combo drop-downs, tooltips, dialogs'
  // helpers) have no place of their own in a task bar.
  bool SkipsTaskbar() const { return (exStyle & WS_EX_TOOLWINDOW) || ((style & WS_POPUP) && owner); }
};

// Nothing for a stale handle, a child window or the desktop.
std::optional<TopLevelView> ReadTopLevel(HWND hwnd);

// Visible top-level windows, topmost first.
std::vector<HWND> VisibleTopLevelsInZOrder();

}  // namespace win
