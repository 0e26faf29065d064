#pragma once
// The scroll-bar rules behind the public calls, shared by a window's own bars
// and the "ScrollBar" control's SBM_ messages.
#include "platform/core/WinTypes.h"

namespace win::internal {

int SetBarInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw);  // the new position
BOOL GetBarInfo(HWND hwnd, int bar, SCROLLINFO* info);
BOOL EnableBarArrows(HWND hwnd, int bar, UINT arrows);  // FALSE when nothing changed
BOOL FillScrollBarInfo(HWND hwnd, int bar, SCROLLBARINFO* info);

}  // namespace win::internal
