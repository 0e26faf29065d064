// Making dialogs from templates, the modal loop, EndDialog and dialog units.
#include <algorithm>
#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Text.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/User.h"

namespace win {
namespace {

// The product is formed in 64 bits, so that a large coordinate times a base unit cannot overflow
// int before the division. The division truncates toward zero, and a divisor of 0 gives 0 instead
// of a fault. For example, MulDiv(8, 96, 72) is 768 / 72 = 10.
int MulDiv(int a, int b, int c) { return c ? static_cast<int>(static_cast<long long>(a) * b / c) : 0; }

HFONT MakeTemplateFont(const DialogTemplate& t) {
  // Point size becomes a pixel height at 96 pixels per inch. It is made negative, which asks for
  // the character height. The default 8 points gives -10, and an empty face name falls back to the
  // named face.
  const int points = t.fontPointSize > 0 ? t.fontPointSize : 8;
  return CreateFont(-MulDiv(points, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0,
                    t.fontFace.empty() ? "MS Sans Serif" : t.fontFace.c_str());
}

// Dialog units are quarters of the base width across and eighths of the base height down. With
// baseX 6 and baseY 13, x 10 and cx 40 give left 15 and right 15 + 60 = 75, and y 8 gives top 13.
// The width is scaled on its own, not as right minus left.
RECT ToPixels(int x, int y, int cx, int cy, bool pixels, int baseX, int baseY) {
  if (pixels) return RECT{x, y, x + cx, y + cy};
  const int left = MulDiv(x, baseX, 4), top = MulDiv(y, baseY, 8);
  return RECT{left, top, left + MulDiv(cx, baseX, 4), top + MulDiv(cy, baseY, 8)};
}

// The dialog's window rectangle in its parent's client coordinates (the
// screen for a top-level dialog).
RECT PlaceDialog(const DialogTemplate& t, DWORD style, DWORD exStyle, HWND owner, int baseX, int baseY) {
  // The template's rectangle is the client area. AdjustWindowRectEx grows it by the frame, which
  // leaves frame.left and frame.top negative or zero, so the window starts that much up and to the
  // left.
  RECT client = ToPixels(t.x, t.y, t.cx, t.cy, t.pixels, baseX, baseY);
  RECT frame{0, 0, client.right - client.left, client.bottom - client.top};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  // A child dialog is placed at the template's position in its parent's client area, with no
  // centring and no owner offset.
  if (style & WS_CHILD) return RECT{client.left + frame.left, client.top + frame.top, 0, 0};

  POINT at{client.left + frame.left, client.top + frame.top};
  // DS_CENTER centres over the owner's window rectangle, or else the screen. On a 1024x768 screen,
  // a 300x200 window goes to (362, 284).
  if (t.style & DS_CENTER) {
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner) GetWindowRect(owner, &around);
    at = POINT{around.left + (around.right - around.left - w) / 2, around.top + (around.bottom - around.top - h) / 2};
  } else if (owner && !(t.style & DS_ABSALIGN)) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    at.x += origin.x;
    at.y += origin.y;
  }
  return RECT{at.x, at.y, at.x + w, at.y + h};
}

// Controls are made in template order. WS_POPUP is taken off and WS_CHILD forced on, and the id is
// cut to a WORD and passed as the menu handle. Each control gets the dialog's font without a
// redraw.
bool MakeItems(HWND dialog, const DialogTemplate& t, HINSTANCE inst, HFONT font, int baseX, int baseY) {
  for (const DialogItemTemplate& item : t.items) {
    const RECT r = ToPixels(item.x, item.y, item.cx, item.cy, t.pixels, baseX, baseY);
    HWND child = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
                                (item.style | WS_CHILD) & ~WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                dialog, MakeHandle<HMENU>(static_cast<std::uintptr_t>(static_cast<WORD>(item.id))),
                                inst, nullptr);
    if (!child) {
      // With DS_NOFAILCREATE a control that cannot be made is skipped; otherwise the caller
      // destroys the whole dialog.
      if (t.style & DS_NOFAILCREATE) continue;
      return false;
    }
    SendMessage(child, WM_SETFONT, static_cast<WPARAM>(HandleValue(font)), FALSE);
  }
  return true;
}

// The first push button with the default style gives the dialog its default id.
int FirstDefaultButton(HWND dialog) {
  for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (SendMessage(w, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(w);
  return 0;
}

// forceHidden keeps the window hidden even when the template says WS_VISIBLE. The modal path uses
// it so that the owner is disabled before the dialog shows.
HWND CreateDialogWindow(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM initParam,
                        bool forceHidden) {
  if (!t) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  RegisterDialogClass();
  // The font belongs to the dialog through ownsFont and is deleted at WM_NCDESTROY. The only
  // delete here is when the window itself cannot be made.
  HFONT font = MakeTemplateFont(*t);
  int baseX = 0, baseY = 0;
  internal::FontBaseUnits(font, &baseX, &baseY);

  const bool visible = (t->style & WS_VISIBLE) && !forceHidden;
  // WS_VISIBLE is held back, so the window appears only after its controls exist and WM_INITDIALOG
  // has run.
  const DWORD style = t->style & ~WS_VISIBLE;
  DWORD exStyle = t->exStyle;
  if (t->style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (t->style & DS_CONTROL) exStyle |= WS_EX_CONTROLPARENT;
  const RECT r = PlaceDialog(*t, style, exStyle, owner, baseX, baseY);
  const char* cls = t->className.empty() ? WC_DIALOG : t->className.c_str();
  HWND dialog = CreateWindowEx(exStyle, cls, t->caption.c_str(), style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, owner, nullptr, inst, nullptr);
  if (!dialog) {
    DeleteObject(font);
    return nullptr;
  }
  internal::DialogInfo& info = internal::EnsureDialogInfo(dialog);
  info.baseX = baseX;
  info.baseY = baseY;
  info.ownsFont = true;
  info.font = font;
  // The dialog procedure is installed before WM_SETFONT is sent, so it sees the font message and
  // every message after it.
  SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  SendMessage(dialog, WM_SETFONT, static_cast<WPARAM>(HandleValue(font)), FALSE);
  if (!MakeItems(dialog, *t, inst, font, baseX, baseY)) {
    DestroyWindow(dialog);
    return nullptr;
  }
  // A default id already set by this point is kept. Only when there is none does the first button
  // with the default style supply it.
  if (internal::DialogInfo* i = internal::FindDialogInfo(dialog); i && !i->defId) i->defId = FirstDefaultButton(dialog);

  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // WM_INITDIALOG gets the first tab stop in wParam, and a nonzero answer means that control takes
  // the focus. The procedure may destroy the dialog here, and then the caller gets NULL.
  const LRESULT focusIt = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  if (!IsWindow(dialog)) return nullptr;
  internal::DialogInfo* i = internal::FindDialogInfo(dialog);
  if (focusIt && first && IsWindow(first)) {
    // An edit that gets the focus at the start has its text selected.
    if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(first, EM_SETSEL, 0, -1);
    if (i) i->savedFocus = first;
  } else if (HWND focus = GetFocus(); i && focus && IsChild(dialog, focus)) {
    i->savedFocus = focus;  // the dialog procedure chose
  }
  // A dialog that EndDialog ended during WM_INITDIALOG is never shown.
  if (visible && (!i || !i->ended)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    if (focusIt && first && IsWindow(first)) internal::SetDialogFocus(dialog, first);
    UpdateWindow(dialog);
  }
  return dialog;
}

}  // namespace

HWND CreateDialogIndirectParam(HINSTANCE inst, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM initParam) {
  return CreateDialogWindow(inst, tmpl, owner, proc, initParam, false);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE inst, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM initParam) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  // A dialog is owned by a top-level window, never by a control.
  HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // The owner passed in is replaced by its top-level ancestor, and the window is made hidden.
  HWND dialog = CreateDialogWindow(inst, tmpl, root, proc, initParam, true);
  if (!dialog) return -1;

  // The destructor runs on every exit, after the return value has been read. It gives back the
  // owner, hands the activation to the owner, and then destroys the dialog.
  struct Cleanup {
    HWND dialog, root;
    bool ownerDisabled = false;
    ~Cleanup() {
      // EndDialog gives the owner back earlier; this covers the other ends.
      const internal::DialogInfo* info = internal::FindDialogInfo(dialog);
      // EndDialog clears disabledOwner when it re-enables the owner itself, so the owner is
      // enabled here only when EndDialog did not do it.
      if (ownerDisabled && IsWindow(root) && (!info || info->disabledOwner)) EnableWindow(root, TRUE);
      if (!IsWindow(dialog)) return;
      if (IsWindow(root) && (GetActiveWindow() == dialog || !GetActiveWindow())) SetActiveWindow(root);
      DestroyWindow(dialog);
    }
  } cleanup{dialog, root};
  internal::DialogInfo* info = internal::FindDialogInfo(dialog);
  if (info) info->modal = true;
  if (root && IsWindowEnabled(root)) {
    EnableWindow(root, FALSE);
    cleanup.ownerDisabled = true;
    if (info) info->disabledOwner = root;
  }

  if (info && !info->ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  LoopLabel label("DialogBox");
  MSG msg;
  for (;;) {
    info = internal::FindDialogInfo(dialog);
    // The loop checks again after every message, because the procedure may end or destroy the
    // dialog while a message is being handled.
    if (!IsWindow(dialog) || !info || info->ended) break;
    if (root && !IsWindow(root)) {
      // The owner went away and took nothing with it: the dialog goes too.
      DestroyWindow(dialog);
      break;
    }
    const BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT is posted again, so that the caller's own loop also sees it and stops.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0) break;
    // IsDialogMessage takes the keyboard navigation keys; other messages are translated and
    // dispatched as usual.
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  info = internal::FindDialogInfo(dialog);
  // The result is what was passed to EndDialog. It is 0 when the dialog was destroyed, or the loop
  // stopped, without EndDialog being called.
  return (IsWindow(dialog) && info && info->ended) ? info->result : 0;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  internal::DialogInfo& info = internal::EnsureDialogInfo(dialog);
  // EndDialog only marks and hides the dialog. A modeless dialog stays alive, and the modal loop
  // destroys its own dialog.
  info.ended = true;
  info.result = result;
  // The owner comes back before the dialog hides, so that it can take the
  // activation the dialog leaves.
  if (info.disabledOwner) {
    if (IsWindow(info.disabledOwner)) EnableWindow(info.disabledOwner, TRUE);
    info.disabledOwner = nullptr;
  }
  ShowWindow(dialog, SW_HIDE);
  // The posted WM_NULL makes a blocked GetMessage return, so the loop sees ended.
  PostMessage(dialog, WM_NULL, 0, 0);  // wakes the modal loop
  return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* r) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!r) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const internal::DialogInfo* info = internal::FindDialogInfo(dialog);
  int bx = info ? info->baseX : 0, by = info ? info->baseY : 0;
  // Without base units stored for the dialog, the system's units are used. With bx 6 and by 13, a
  // rectangle {0, 0, 40, 8} maps to {0, 0, 60, 13}.
  if (!bx || !by) {
    const LONG units = GetDialogBaseUnits();
    bx = LOWORD(static_cast<DWORD>(units));
    by = HIWORD(static_cast<DWORD>(units));
  }
  r->left = MulDiv(r->left, bx, 4);
  r->right = MulDiv(r->right, bx, 4);
  r->top = MulDiv(r->top, by, 8);
  r->bottom = MulDiv(r->bottom, by, 8);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  int x = 0, y = 0;
  // The units are measured with the stock system font: the width goes in the low word and the
  // height in the high word.
  internal::FontBaseUnits(MakeHandle<HFONT>(HandleValue(GetStockObject(SYSTEM_FONT))), &x, &y);
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

}  // namespace win
