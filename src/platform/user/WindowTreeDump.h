#pragma once
// The window tree as text, one window a line, for tests and the UI driver:
//   <indent>Class "text" id=N (left,top)-(right,bottom) style=0x... [hidden] [disabled]
// Rectangles are on the screen; children are indented under their parent in
// z-order. Text comes from the stored window text (no messages are sent).
#include <string>

#include "platform/core/WinTypes.h"

namespace win {

// hwnd NULL: every top-level window, topmost first.
std::string DumpWindowTree(HWND hwnd = nullptr);

}  // namespace win
