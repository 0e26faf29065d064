#pragma once
// The standard scroll bars of WS_HSCROLL / WS_VSCROLL windows live in the
// frame, but their drawing and mouse tracking belong to the scroll-bar code of
// the standard controls, which sits above the window manager. That code plugs
// itself in here; until it does, the frame paints plain room for the bars.
#include "platform/core/WinTypes.h"

namespace win::internal {

struct WindowScrollBarHooks {
  void (*paint)(HWND hwnd, HDC windowDC) = nullptr;           // after the frame
  void (*track)(HWND hwnd, int bar, POINT screen) = nullptr;  // SC_HSCROLL / SC_VSCROLL
};

void SetWindowScrollBarHooks(const WindowScrollBarHooks& hooks);
const WindowScrollBarHooks& GetWindowScrollBarHooks();

}  // namespace win::internal
