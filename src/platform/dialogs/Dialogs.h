#pragma once
// The dialog manager of the platform stand-in: the dialog class "#32770",
// dialogs built from a template in code, modal and modeless dialogs, the
// default dialog procedure with its keyboard navigation, and the message box.
//
// Like the standard controls, the dialog class registers itself at start-up;
// RegisterDialogClass() (idempotent) is the explicit way for code that may be
// linked without that object file.
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/core/WinFlags.h"
#include "platform/core/WinMessages.h"
#include "platform/core/WinStyles.h"
#include "platform/core/WinTypes.h"

namespace win {

inline constexpr const char* WC_DIALOG = "#32770";

void RegisterDialogClass();

// --- templates -------------------------------------------------------------
// Coordinates are dialog units of the template's font (x: a quarter of the
// average character width, y: an eighth of the character height, as
// MapDialogRect converts them) unless `pixels` is set. The dialog's x, y, cx,
// cy give its client area: relative to the owner's client area (a child
// dialog: to its parent's), to the screen with DS_ABSALIGN, centred over the
// owner (or the screen) with DS_CENTER. Items are relative to the dialog's
// client area; each gets WS_CHILD.
struct DialogItemTemplate {
  std::string className;  // "Button", "Edit", "Static", "ScrollBar" or any registered class
  std::string text;
  int id = 0;
  DWORD style = WS_VISIBLE;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  bool pixels = false;
  std::string caption;
  std::string fontFace = "MS Sans Serif";  // every dialog gets this font (its own copy)
  int fontPointSize = 8;
  std::string className;  // empty: "#32770"
  std::vector<DialogItemTemplate> items;
};

// Modeless: the dialog as created (shown when the template has WS_VISIBLE);
// NULL when the owner is stale or a control cannot be made (unless
// DS_NOFAILCREATE).
HWND CreateDialogIndirectParam(HINSTANCE inst, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM initParam);
inline HWND CreateDialogIndirect(HINSTANCE inst, const DialogTemplate* tmpl, HWND owner, DLGPROC proc) {
  return CreateDialogIndirectParam(inst, tmpl, owner, proc, 0);
}

// Modal: disables the owner's top-level window, runs its own message loop
// (through IsDialogMessage) until EndDialog, re-enables and reactivates the
// owner, destroys the dialog and returns EndDialog's result. -1 when the
// dialog cannot be made or the owner is stale; 0 when the dialog went away
// without EndDialog (its owner was destroyed, or a WM_QUIT came, which is
// posted again for the outer loop).
INT_PTR DialogBoxIndirectParam(HINSTANCE inst, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM initParam);
inline INT_PTR DialogBoxIndirect(HINSTANCE inst, const DialogTemplate* tmpl, HWND owner, DLGPROC proc) {
  return DialogBoxIndirectParam(inst, tmpl, owner, proc, 0);
}

BOOL EndDialog(HWND dialog, INT_PTR result);

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Keyboard navigation for a dialog's messages (Tab, arrows, Enter, Esc,
// mnemonics). Every message for the dialog or its descendants is handled
// (dispatched when not a navigation key) and TRUE returned; FALSE for others.
BOOL IsDialogMessage(HWND dialog, MSG* msg);

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);

// Dialog units to pixels with the dialog's font.
BOOL MapDialogRect(HWND dialog, RECT* r);
// MAKELONG(x, y) of the system font's dialog base units.
LONG GetDialogBaseUnits();

// --- message box -------------------------------------------------------------
// A modal "#32770" dialog: an SS_ICON static (id 20) with the stock icon of
// the MB_ICON flag, the text in a word-wrapped SS_NOPREFIX static (id 0xFFFF)
// at most about 5/8 of the screen wide, and the buttons of the MB_ type in
// their order and ids (OK 1, Cancel 2, Abort 3, Retry 4, Ignore 5, Yes 6,
// No 7, Try Again 10, Continue 11). A NULL caption reads "Error". Esc and the
// close button answer Cancel when there is one, OK in an MB_OK box, and
// nothing otherwise. Returns the id of the button pressed, 0 on failure.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace win
