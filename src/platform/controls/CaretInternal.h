#pragma once
// The caret of the GUI thread, as the window that owns it draws it.
#include "platform/core/WinTypes.h"

namespace win::internal {

// The window that owns the thread's caret, or null.
HWND CaretOwner();

// Where the caret shows in hwnd's client area; false when hwnd does not own a
// visible caret.
bool VisibleCaretRect(HWND hwnd, RECT* r);

// Inverts the caret's pixels on hdc (a DC of hwnd's client area) when hwnd owns
// the visible caret. The owner calls it at the end of its paint.
void DrawOwnedCaret(HWND hwnd, HDC hdc);

}  // namespace win::internal
