#pragma once
// System commands and the mouse on the frame, for DefWindowProc.
#include "platform/core/WinTypes.h"

namespace win::internal {

LRESULT HandleSysCommand(HWND hwnd, WPARAM command, LPARAM point);
LRESULT HandleNcLButtonDown(HWND hwnd, WPARAM hit, LPARAM point);
LRESULT HandleNcLButtonDblClk(HWND hwnd, WPARAM hit, LPARAM point);

// The system command a click on a caption button sends (0 for other codes).
WPARAM CaptionButtonCommand(HWND hwnd, LRESULT hit);

}  // namespace win::internal
