// The dialog class "#32770" and its window procedure, DefDlgProc: the dialog
// procedure first, then the dialog's default handling.
//
// | message              | default handling                                          |
// |----------------------|-----------------------------------------------------------|
// | WM_ERASEBKGND        | the brush of WM_CTLCOLORDLG (the face colour)              |
// | WM_SETFONT/GETFONT   | the dialog's font, which its controls were given           |
// | WM_ACTIVATE          | inactive: remember the focused control; active: give it     |
// |                      | back (the first tab stop when none)                       |
// | WM_SETFOCUS          | on to the remembered control                              |
// | WM_SHOWWINDOW (hide) | remember the focused control                              |
// | WM_CLOSE             | posts WM_COMMAND IDCANCEL (nothing when Cancel is disabled)|
// | WM_NEXTDLGCTL        | focus to a given control, or the next / previous tab stop  |
// | DM_GETDEFID          | MAKELONG(id, DC_HASDEFID), 0 when there is no default      |
// | DM_SETDEFID          | moves BS_DEFPUSHBUTTON to the new default button           |
// | DM_REPOSITION        | moves the dialog back onto the screen                      |
#include <algorithm>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/WindowStateTable.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Text.h"
#include "platform/user/User.h"
#include "platform/user/UserInternal.h"

namespace win {
namespace internal {
namespace {

WindowStateTable<DialogInfo>& Dialogs() {
  static WindowStateTable<DialogInfo> table("win.Dialog");
  return table;
}

}  // namespace

DialogInfo* FindDialogInfo(HWND dialog) { return Dialogs().Find(dialog); }
DialogInfo& EnsureDialogInfo(HWND dialog) { return Dialogs().Ensure(dialog); }
void DropDialogInfo(HWND dialog) { Dialogs().Detach(dialog); }

void FontBaseUnits(HFONT font, int* x, int* y) {
  HDC hdc = CreateCompatibleDC(nullptr);
  if (font) SelectObject(hdc, font);
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size;
  TEXTMETRIC tm;
  *x = GetTextExtentPoint32(hdc, kLetters, 52, &size) ? (size.cx / 26 + 1) / 2 : 6;
  *y = GetTextMetrics(hdc, &tm) ? tm.tmHeight : 13;
  DeleteDC(hdc);
}

int DefaultIdOf(HWND dialog) {
  const LRESULT r = SendMessage(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(static_cast<std::uintptr_t>(r)) == DC_HASDEFID ? LOWORD(static_cast<std::uintptr_t>(r)) : 0;
}

namespace {

bool IsPushButton(HWND w, LRESULT code) {
  (void)w;
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void SetButtonDefault(HWND button, bool isDefault) {
  const LRESULT code = SendMessage(button, WM_GETDLGCODE, 0, 0);
  if (!IsPushButton(button, code)) return;
  const bool now = (code & DLGC_DEFPUSHBUTTON) != 0;
  if (now != isDefault) SendMessage(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// The push button that shows as the default: the focused one when the focus
// is on a push button, else the dialog's default.
void ShowDefaultButton(HWND dialog, HWND focus) {
  const LRESULT focusCode = focus ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
  HWND chosen = IsPushButton(focus, focusCode) ? focus : nullptr;
  if (!chosen) {
    const int id = DefaultIdOf(dialog);
    chosen = id ? GetDlgItem(dialog, id) : nullptr;
  }
  for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w != chosen) SetButtonDefault(w, false);
  if (chosen) SetButtonDefault(chosen, true);
}

}  // namespace

void SetDialogFocus(HWND dialog, HWND control) {
  if (!control || !IsWindow(control)) return;
  const LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
  if (code & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
  ShowDefaultButton(dialog, control);
  if (IsChild(dialog, control)) EnsureDialogInfo(dialog).savedFocus = control;
  SetFocus(control);
}

namespace {

// --- default handling ---------------------------------------------------------

bool IsOwnDescendant(HWND dialog, HWND w) { return w && w != dialog && IsChild(dialog, w); }

void SaveFocus(HWND dialog) {
  DialogInfo& info = EnsureDialogInfo(dialog);
  HWND focus = GetFocus();
  if (IsOwnDescendant(dialog, focus)) info.savedFocus = focus;
}

void RestoreFocus(HWND dialog) {
  DialogInfo& info = EnsureDialogInfo(dialog);
  HWND target = info.savedFocus;
  // The dialog itself may not show yet (activation comes first): the
  // control's own visibility counts.
  if (!IsOwnDescendant(dialog, target) || !IsWindowEnabled(target) || !(StyleOf(target) & WS_VISIBLE))
    target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target && IsOwnDescendant(dialog, target)) {
    // Coming back keeps an edit's selection as the user left it.
    ShowDefaultButton(dialog, target);
    SetFocus(target);
  }
}

LRESULT OnEraseBackground(HWND dialog, WPARAM wParam) {
  const auto hdc = MakeHandle<HDC>(wParam);
  if (!hdc) return 0;
  LRESULT brush = SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog));
  if (!brush) brush = DefWindowProc(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog));
  RECT r;
  GetClientRect(dialog, &r);
  FillRect(hdc, &r, MakeHandle<HBRUSH>(static_cast<std::uintptr_t>(brush)));
  return 1;
}

LRESULT OnClose(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return 0;
  }
  PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
  return 0;
}

LRESULT OnNextDlgCtl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  HWND target = LOWORD(static_cast<std::uintptr_t>(lParam))
                    ? reinterpret_cast<HWND>(wParam)
                    : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
  if (IsOwnDescendant(dialog, target)) SetDialogFocus(dialog, target);
  return 0;
}

LRESULT OnGetDefId(HWND dialog) {
  const DialogInfo& info = EnsureDialogInfo(dialog);
  if (!info.defId) return 0;
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(info.defId), static_cast<WORD>(DC_HASDEFID)));
}

LRESULT OnSetDefId(HWND dialog, WPARAM id) {
  DialogInfo& info = EnsureDialogInfo(dialog);
  if (info.defId && info.defId != static_cast<int>(id))
    if (HWND old = GetDlgItem(dialog, info.defId)) SetButtonDefault(old, false);
  info.defId = static_cast<int>(id);
  if (HWND now = GetDlgItem(dialog, info.defId)) {
    // While another push button has the focus, it keeps the default look.
    HWND focus = GetFocus();
    const LRESULT focusCode = IsOwnDescendant(dialog, focus) ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
    if (!IsPushButton(focus, focusCode) || focus == now) SetButtonDefault(now, true);
  }
  return TRUE;
}

LRESULT OnReposition(HWND dialog) {
  RECT r;
  if (!GetWindowRect(dialog, &r)) return 0;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  const int x = std::max(0, std::min<int>(r.left, sw - (r.right - r.left)));
  const int y = std::max(0, std::min<int>(r.top, sh - (r.bottom - r.top)));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

LRESULT OnNcDestroy(HWND dialog, WPARAM wParam, LPARAM lParam) {
  if (DialogInfo* info = FindDialogInfo(dialog)) {
    if (info->ownsFont && info->font) DeleteObject(info->font);
    // A modal loop waiting for input learns that its dialog is gone.
    if (info->modal) PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
  }
  DropDialogInfo(dialog);
  return DefWindowProc(dialog, WM_NCDESTROY, wParam, lParam);
}

LRESULT DefaultDialogHandling(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: EnsureDialogInfo(dialog); return DefWindowProc(dialog, msg, wParam, lParam);
    case WM_NCDESTROY: return OnNcDestroy(dialog, wParam, lParam);
    case WM_ERASEBKGND: return OnEraseBackground(dialog, wParam);
    case WM_SETFONT: EnsureDialogInfo(dialog).font = MakeHandle<HFONT>(wParam); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(HandleValue(EnsureDialogInfo(dialog).font));
    case WM_SHOWWINDOW:
      if (!wParam) SaveFocus(dialog);
      return DefWindowProc(dialog, msg, wParam, lParam);
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE)
        SaveFocus(dialog);
      else if (!IsIconic(dialog))
        RestoreFocus(dialog);
      return 0;
    case WM_SETFOCUS: RestoreFocus(dialog); return 0;
    case WM_CLOSE: return OnClose(dialog);
    case WM_NEXTDLGCTL: return OnNextDlgCtl(dialog, wParam, lParam);
    case DM_GETDEFID: return OnGetDefId(dialog);
    case DM_SETDEFID: return OnSetDefId(dialog, wParam);
    case DM_REPOSITION: return OnReposition(dialog);
    case WM_INITDIALOG: return 0;
    default: return DefWindowProc(dialog, msg, wParam, lParam);
  }
}

// Messages whose answer is the dialog procedure's return value itself rather
// than DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
  return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM ||
         msg == WM_CHARTOITEM || msg == 0x0037 /* WM_QUERYDRAGICON */ || msg == WM_INITDIALOG;
}

bool registered = false;

}  // namespace
}  // namespace internal

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
  if (proc) {
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR r = proc(dialog, msg, wParam, lParam);
    if (!IsWindow(dialog)) return r;
    if (r) return internal::AnswersDirectly(msg) ? r : GetWindowLongPtr(dialog, DWLP_MSGRESULT);
  }
  return internal::DefaultDialogHandling(dialog, msg, wParam, lParam);
}

void RegisterDialogClass() {
  if (internal::registered) return;
  internal::registered = true;
  RegisterStandardControls();
  WNDCLASS wc;
  wc.style = CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = DefDlgProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
  wc.lpszClassName = WC_DIALOG;
  internal::RegisterSystemClass(&wc);
}

namespace {
// Runs at start-up, so that CreateWindowEx finds the class without a call.
const bool kRegisteredAtStartup = (RegisterDialogClass(), true);
}  // namespace

}  // namespace win
