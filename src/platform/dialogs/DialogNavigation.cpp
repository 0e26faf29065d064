// Keyboard navigation in dialogs: IsDialogMessage and the tab and group
// orders it walks.
//
// | key (focus does not want it)  | action                                             |
// |-------------------------------|----------------------------------------------------|
// | Tab / Shift+Tab               | next / previous WS_TABSTOP control (wrapping)      |
// | arrows                        | next / previous control of the WS_GROUP group;     |
// |                               | an auto radio button reached this way is clicked   |
// | Enter                         | WM_COMMAND(BN_CLICKED) of the focused push button, |
// |                               | else of the default button, else IDOK              |
// | Esc                           | WM_COMMAND(IDCANCEL)                               |
// | Alt+letter, or a letter when  | the control whose text has "&letter": a push       |
// | the focus takes no characters | button is clicked, a check box or radio button     |
// |                               | focused and clicked, a label's next control focused |
//
// "Wants it" is the focus's WM_GETDLGCODE: DLGC_WANTTAB, DLGC_WANTARROWS,
// DLGC_WANTCHARS, and DLGC_WANTALLKEYS / DLGC_WANTMESSAGE for all of them. A
// disabled target button does nothing.
#include <cwctype>
#include <string>
#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/text/Utf8.h"
#include "platform/user/User.h"

namespace win {
namespace {

bool Usable(HWND w) {
  const DWORD style = internal::StyleOf(w);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The dialog's controls in tab order: children in z-order, the children of a
// WS_EX_CONTROLPARENT child in its place.
void CollectControls(HWND parent, std::vector<HWND>& out) {
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if ((internal::ExStyleOf(w) & WS_EX_CONTROLPARENT) && Usable(w))
      CollectControls(w, out);
    else
      out.push_back(w);
  }
}

LRESULT DlgCode(HWND w, const MSG* msg = nullptr) {
  return w ? SendMessage(w, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)) : 0;
}

bool KeyHeld(int vk) { return GetKeyState(vk) < 0; }

// --- mnemonics ----------------------------------------------------------------

char32_t Fold(char32_t c) { return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c))); }

// The character after the access-key "&" of a text, or 0.
char32_t AccessKeyOf(const std::string& text) {
  const std::u32string s = DecodeUtf8(text);
  char32_t key = 0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != U'&') continue;
    if (s[i + 1] == U'&') {
      ++i;
      continue;
    }
    key = s[i + 1];
  }
  return key;
}

bool HasAccessKey(HWND w, char32_t c) {
  if (GetClassNameString(w) == "Static" && (internal::StyleOf(w) & SS_NOPREFIX)) return false;
  const char32_t key = AccessKeyOf(GetWindowTextString(w));
  return key && Fold(key) == Fold(c);
}

// The control that follows a label: the next usable one that is not a label.
HWND ControlAfter(const std::vector<HWND>& order, std::size_t index) {
  for (std::size_t i = index + 1; i < order.size(); ++i) {
    HWND w = order[i];
    if (!Usable(w)) continue;
    if (DlgCode(w) & DLGC_STATIC) continue;
    return w;
  }
  return nullptr;
}

bool ActivateMnemonic(HWND dialog, char32_t c) {
  std::vector<HWND> order;
  CollectControls(dialog, order);
  if (order.empty()) return false;
  // Start after the focus, so that a repeated key cycles among equal keys.
  std::size_t start = 0;
  HWND focus = GetFocus();
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] == focus) start = i + 1;
  for (std::size_t n = 0; n < order.size(); ++n) {
    const std::size_t i = (start + n) % order.size();
    HWND w = order[i];
    if (!Usable(w) || !HasAccessKey(w, c)) continue;
    const LRESULT code = DlgCode(w);
    if (code & DLGC_STATIC) {
      // A label, or a group box: the control after it.
      if (HWND next = ControlAfter(order, i)) internal::SetDialogFocus(dialog, next);
      return true;
    }
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      SendMessage(w, BM_CLICK, 0, 0);
      return true;
    }
    internal::SetDialogFocus(dialog, w);
    if (code & DLGC_BUTTON) SendMessage(w, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

// --- keys -----------------------------------------------------------------------

void ClickCommand(HWND dialog, int id, HWND button) {
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void OnEnter(HWND dialog, HWND focus, LRESULT code) {
  if (focus && (code & DLGC_DEFPUSHBUTTON)) {
    ClickCommand(dialog, GetDlgCtrlID(focus), focus);
    return;
  }
  int id = internal::DefaultIdOf(dialog);
  if (!id) id = IDOK;
  ClickCommand(dialog, id, GetDlgItem(dialog, id));
}

void OnArrow(HWND dialog, HWND focus, bool previous) {
  HWND next = GetNextDlgGroupItem(dialog, focus, previous ? TRUE : FALSE);
  if (!next || next == focus) return;
  internal::SetDialogFocus(dialog, next);
  if ((DlgCode(next) & DLGC_RADIOBUTTON) && (internal::StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
    SendMessage(next, BM_CLICK, 0, 0);
}

// True when the key was the dialog's.
bool OnKeyDown(HWND dialog, MSG* msg) {
  HWND focus = IsChild(dialog, msg->hwnd) ? msg->hwnd : nullptr;
  const LRESULT code = DlgCode(focus, msg);
  if (code & DLGC_WANTALLKEYS) return false;
  switch (static_cast<int>(msg->wParam)) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) return false;
      if (HWND next = GetNextDlgTabItem(dialog, focus, KeyHeld(VK_SHIFT) ? TRUE : FALSE))
        internal::SetDialogFocus(dialog, next);
      return true;
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
      if ((code & DLGC_WANTARROWS) || !focus) return false;
      OnArrow(dialog, focus, msg->wParam == static_cast<WPARAM>(VK_LEFT) || msg->wParam == static_cast<WPARAM>(VK_UP));
      return true;
    case VK_RETURN:
      OnEnter(dialog, focus, code);
      return true;
    case VK_ESCAPE:
      ClickCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
      return true;
    default:
      return false;
  }
}

bool OnChar(HWND dialog, MSG* msg, bool alt) {
  HWND focus = IsChild(dialog, msg->hwnd) ? msg->hwnd : nullptr;
  if (!alt) {
    const LRESULT code = DlgCode(focus, msg);
    if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) return false;
  }
  const auto c = static_cast<char32_t>(msg->wParam);
  if (c < 0x20) return false;
  return ActivateMnemonic(dialog, c);
}

}  // namespace

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  bool handled = false;
  switch (msg->message) {
    case WM_KEYDOWN: handled = OnKeyDown(dialog, msg); break;
    case WM_CHAR: handled = OnChar(dialog, msg, false); break;
    case WM_SYSCHAR: handled = OnChar(dialog, msg, true); break;
    default: break;
  }
  if (!handled) {
    TranslateMessage(msg);
    DispatchMessage(msg);
  }
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::vector<HWND> order;
  CollectControls(dialog, order);
  auto candidate = [](HWND w) { return Usable(w) && (internal::StyleOf(w) & WS_TABSTOP); };
  const int n = static_cast<int>(order.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (order[i] == control) at = i;
  if (n == 0) return nullptr;
  if (at < 0) at = previous ? 0 : n - 1;  // so that the first step lands on an end
  for (int step = 1; step <= n; ++step) {
    const int i = ((previous ? at - step : at + step) % n + n) % n;
    if (candidate(order[i])) return order[i];
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (!control || !IsChild(dialog, control)) control = GetWindow(dialog, GW_CHILD);
  if (!control) return nullptr;
  // The group: from the nearest WS_GROUP sibling at or before the control to
  // the sibling before the next WS_GROUP one.
  HWND start = control;
  for (HWND w = control; w; w = GetWindow(w, GW_HWNDPREV)) {
    start = w;
    if (internal::StyleOf(w) & WS_GROUP) break;
  }
  std::vector<HWND> group;
  for (HWND w = start; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != start && (internal::StyleOf(w) & WS_GROUP)) break;
    group.push_back(w);
  }
  const int n = static_cast<int>(group.size());
  int at = 0;
  for (int i = 0; i < n; ++i)
    if (group[i] == control) at = i;
  for (int step = 1; step <= n; ++step) {
    const int i = ((previous ? at - step : at + step) % n + n) % n;
    if (Usable(group[i])) return group[i];
  }
  return control;
}

}  // namespace win
