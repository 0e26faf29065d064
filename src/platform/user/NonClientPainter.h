#pragma once
// Painting of the classic frame: 3-D border, gradient caption with icon, text
// and caption buttons, client edge, the standard scroll bars' room and grip.
#include <string>

#include "platform/core/WinFlags.h"
#include "platform/core/WinTypes.h"
#include "platform/user/NonClientGeometry.h"

namespace win::internal {

// Everything the frame's look depends on besides its geometry.
struct FrameLook {
  bool active = true;
  HICON icon = nullptr;       // drawn when the layout has an icon slot
  std::string text;           // UTF-8 caption text
  LRESULT pushed = HTNOWHERE; // the caption button drawn held down
  bool closeEnabled = true;   // CS_NOCLOSE greys the close button
};

// Paints the frame on hdc with logical (0,0) at the window's top-left corner.
// `client` (window coordinates) is left untouched.
void PaintClassicFrame(HDC hdc, const NonClientLayout& layout, const FrameLook& look, const RECT& client);

// The layout of a live window from its styles and rectangle.
NonClientLayout LayoutOfWindow(HWND hwnd);
// The client rectangle the window manager holds, in window coordinates.
RECT ClientRectInWindow(HWND hwnd);
FrameLook LookOfWindow(HWND hwnd);
// The small icon a frame shows: the window's, the class's small or large one,
// else the stock application icon.
HICON CaptionIconOf(HWND hwnd);

// Paints hwnd's frame on hdc (logical (0,0) = the window's corner).
void PaintWindowFrame(HWND hwnd, HDC hdc);
// Paints the frame at once on the window's own DC when the window is shown;
// `clipScreen` (screen coordinates) limits it when not NULL.
void RedrawWindowFrame(HWND hwnd, HRGN clipScreen = nullptr);

}  // namespace win::internal
