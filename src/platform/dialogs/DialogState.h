#pragma once
// What the dialog manager keeps for each dialog besides the window's extra
// bytes (DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER), and the helpers that the
// dialog files share.
#include "platform/core/WinTypes.h"

namespace win::internal {

struct DialogInfo {
  HFONT font = nullptr;
  bool ownsFont = false;      // made from the template; deleted with the dialog
  HWND savedFocus = nullptr;  // the control that gets the focus back on activation
  int defId = 0;              // DM_SETDEFID's id; 0: none set
  bool ended = false;         // EndDialog was called
  INT_PTR result = 0;
  int baseX = 0, baseY = 0;   // dialog base units of the font
  bool modal = false;             // a DialogBox loop runs for it
  HWND disabledOwner = nullptr;  // a modal dialog's owner, disabled until EndDialog
};

DialogInfo* FindDialogInfo(HWND dialog);
DialogInfo& EnsureDialogInfo(HWND dialog);
void DropDialogInfo(HWND dialog);

// Dialog base units of a font: the average width of the Latin letters
// (rounded) and the character height.
void FontBaseUnits(HFONT font, int* x, int* y);

// Moves the focus to a control the way the dialog manager does: an edit gets
// all its text selected, and a push button shows as the default while it has
// the focus (the dialog's own default button otherwise).
void SetDialogFocus(HWND dialog, HWND control);

// The dialog's default id by DM_GETDEFID, or 0.
int DefaultIdOf(HWND dialog);

}  // namespace win::internal
