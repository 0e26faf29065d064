#pragma once
// Small helpers that every standard control uses: notifications to the
// parent, the colours the parent chooses, fonts, styles and immediate repaints.
#include <functional>
#include <string>

#include "platform/core/WinTypes.h"

namespace win::internal {

DWORD StyleOf(HWND hwnd);
DWORD ExStyleOf(HWND hwnd);
HWND ParentOf(HWND hwnd);  // the parent of a child window, else null

// WM_COMMAND with (id, code) and the control as lParam, to the parent.
void NotifyParent(HWND hwnd, UINT code);

// Sends `msg` (a WM_CTLCOLOR... message) to the parent with hdc; the parent
// sets the DC's colours and answers a brush. A parent that answers no brush
// gets the default handling for the message.
HBRUSH AskCtlColor(HWND hwnd, HDC hdc, UINT msg);

// Selects the font (when not null) and returns the previous one.
HFONT SelectFontOrDefault(HDC hdc, HFONT font);

// The height of one text line in the font (tmHeight), measured on a screen DC.
int FontLineHeight(HFONT font);

// Paints the window at once through `paint` on a DC of its client area, when
// the window is visible (a window whose redraw is switched off with
// WM_SETREDRAW counts as invisible and is not painted).
void PaintNow(HWND hwnd, const std::function<void(HDC)>& paint);

// Keyboard cues of the window's dialog (WM_QUERYUISTATE).
bool HideFocusCue(HWND hwnd);
bool HideAccelCue(HWND hwnd);

// Text with an embossed look when disabled (highlight offset by one pixel
// under shadow); otherwise drawn in the DC's text colour.
void DrawControlText(HDC hdc, const std::string& text, RECT r, UINT format, bool enabled);

}  // namespace win::internal
