#pragma once
// Moving and sizing a window with the mouse (SC_MOVE / SC_SIZE).
//
// The loop holds the capture, sends WM_ENTERSIZEMOVE, then for every mouse
// move proposes a rectangle (start rectangle moved by the mouse's travel, or
// the dragged edges moved and clamped to the WM_GETMINMAXINFO track sizes),
// lets WM_MOVING / WM_SIZING change it, and applies it with SetWindowPos at
// once (full-window dragging). It ends on the button's release or Enter
// (keeping the rectangle) or on Esc or a lost capture (putting the start
// rectangle back), then sends WM_EXITSIZEMOVE. A loop started from the
// keyboard steps with the arrow keys (see RunMoveSizeLoop).
#include "platform/core/WinTypes.h"

namespace win::internal {

// command: SC_MOVE or SC_SIZE with its low four bits (HTCAPTION for a mouse
// move, the WMSZ_ edge for sizing, 0 for a loop driven by the keyboard);
// start: the cursor in screen coordinates (mouse loops).
void RunMoveSizeLoop(HWND hwnd, WPARAM command, POINT start);

// The rectangle that sizing from `edge` (WMSZ_) by (dx, dy) proposes, clamped
// to the track sizes, with the opposite edges fixed.
RECT SizedRect(const RECT& start, WPARAM edge, int dx, int dy, const MINMAXINFO& mmi);

// The track limits before the window's own WM_GETMINMAXINFO answer.
MINMAXINFO DefaultMinMaxInfo(HWND hwnd);

}  // namespace win::internal
