// The combo box: a selection field with a button, whose items live in a
// drop-down list window of class "ComboLBox" (a top-level WS_POPUP list shown
// below the field). CBS_DROPDOWNLIST shows the selected item; CBS_DROPDOWN has
// an edit child (id 1001) instead.
//
// Drop-down rules:
//   press on the field (drop-down list) or the button    drop (CBN_DROPDOWN), list captures the mouse
//   F4, Alt+Down, Alt+Up, CB_SHOWDROPDOWN               drop or close
//   release on an item, Enter                            close and accept: CBN_SELENDOK, CBN_CLOSEUP,
//                                                        CBN_SELCHANGE when the selection differs
//   Esc, a press outside the list, focus loss            close and cancel: the old selection comes
//                                                        back; CBN_SELENDCANCEL, CBN_CLOSEUP
//   Up/Down/PgUp/PgDn/Home/End, a letter, the wheel      change the selection (CBN_SELCHANGE), open
//                                                        or closed
#include <algorithm>
#include <string>

#include "platform/controls/CommonControlsInternal.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"

namespace win::controls {
namespace {

// Item state bit that tells an owner-draw parent it is drawing the selection field, not a list
// item.
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// Per-window state, made at WM_NCCREATE and taken at WM_NCDESTROY. fieldHeight is the window's own
// height; droppedHeight is the most the list may take.
struct ComboState {
  HWND list = nullptr;
  HWND edit = nullptr;
  WNDPROC editProc = nullptr;  // the edit child's own procedure (it is subclassed)
  bool dropped = false;
  bool dropPress = false;  // the button is still held since the press that dropped the list
  bool focused = false;
  int fieldHeight = 21;
  int droppedHeight = 100;
  HFONT font = nullptr;
  // The list selection at the moment of dropping, put back when the drop is cancelled.
  int selectedOnDrop = -1;
  int notifiedSelection = -1;  // what the parent last heard
};

ControlStateTable<ComboState>& States() {
  static ControlStateTable<ComboState> table;
  return table;
}

ComboState* StateOf(HWND hwnd) { return States().Get(hwnd); }

// The two low style bits choose the kind; only CBS_DROPDOWNLIST lacks the edit child.
DWORD Kind(HWND hwnd) { return StyleOf(hwnd) & 3; }
bool IsDropDownList(HWND hwnd) { return Kind(hwnd) == CBS_DROPDOWNLIST; }

// Without a list every query answers CB_ERR, so Selection and ItemCount come back negative.
LRESULT ToList(const ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  return s.list ? SendMessage(s.list, msg, wParam, lParam) : CB_ERR;
}

int Selection(const ComboState& s) { return static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0)); }
int ItemCount(const ComboState& s) { return static_cast<int>(ToList(s, LB_GETCOUNT, 0, 0)); }

// Reads the length first, then fills a buffer one longer for the terminating null and cuts it back
// to the length. A negative length (bad index, no list) gives an empty string.
std::string ItemText(const ComboState& s, int index) {
  const LRESULT length = ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  ToList(s, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// The button is a strip one scroll bar wide at the right of the area inside the 2-pixel edge.
// Example: client 120 wide, SM_CXVSCROLL 17: inner 2..118, button 101..118. On a narrower window
// left is clamped and the button fills the inner area.
RECT ButtonRect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  InflateRect(&r, -2, -2);
  r.left = std::max(r.left, r.right - ButtonWidth());
  return r;
}

// The inner area left of the button; in the example above, 2..101.
RECT FieldRect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  InflateRect(&r, -2, -2);
  r.right = ButtonRect(hwnd).left;
  return r;
}

// The edit child shows the selected item's text.
void SyncEdit(const ComboState& s) {
  // Selecting all the text afterwards makes typing replace it.
  if (!s.edit) return;
  const int sel = Selection(s);
  SetWindowText(s.edit, sel >= 0 ? ItemText(s, sel).c_str() : "");
  SendMessage(s.edit, EM_SETSEL, 0, -1);
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// Tells the parent about a new selection once.
void NotifySelection(HWND hwnd, ComboState& s) {
  const int sel = Selection(s);
  // notifiedSelection stops a second CBN_SELCHANGE for one change, e.g. an arrow key moved the
  // selection while dropped and the list then closes on that same item.
  if (sel == s.notifiedSelection) return;
  s.notifiedSelection = sel;
  NotifyCommand(hwnd, CBN_SELCHANGE);
}

// --- dropping and closing ---------------------------------------------------

RECT DroppedRect(HWND hwnd, const ComboState& s) {
  // Height fits the items, capped at droppedHeight and never less than one item plus 2. Example:
  // item height 16, droppedHeight 100: 3 items give 50, 10 items give 100, an empty list gives 18.
  // The list opens above the window when it would pass the screen's bottom and there is room
  // above.
  RECT wr;
  GetWindowRect(hwnd, &wr);
  const int itemHeight = static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0, 0));
  const int count = std::max(1, ItemCount(s));
  const int height = std::max(itemHeight + 2, std::min(s.droppedHeight, count * itemHeight + 2));
  RECT r{wr.left, wr.bottom, wr.right, wr.bottom + height};
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (r.bottom > screenHeight && wr.top - height >= 0) r = RECT{wr.left, wr.top - height, wr.right, wr.top};
  return r;
}

// CBN_DROPDOWN goes first so the parent can fill the list, and the parent may destroy the combo
// box meanwhile, hence the IsWindow check. The list shows without activation so focus stays here,
// and takes the capture so presses outside it reach the list. fromPress marks a press still held,
// which the list's release handler consumes through ComboTakeDropPress.
void Drop(HWND hwnd, ComboState& s, bool fromPress) {
  if (s.dropped || !s.list) return;
  NotifyCommand(hwnd, CBN_DROPDOWN);
  if (!IsWindow(hwnd)) return;
  s.selectedOnDrop = Selection(s);
  const RECT r = DroppedRect(hwnd, s);
  SetWindowPos(s.list, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (s.selectedOnDrop >= 0) ToList(s, LB_SETTOPINDEX, static_cast<WPARAM>(s.selectedOnDrop), 0);
  s.dropped = true;
  s.dropPress = fromPress;
  SetCapture(s.list);
  Redraw(hwnd);
}

// dropped is cleared before any notification, so a close started from inside one does nothing.
// Accepting sends CBN_SELENDOK before copying the text into the edit; cancelling restores
// selectedOnDrop first. CBN_SELCHANGE follows only if the result differs from what the parent last
// heard.
void CloseUp(HWND hwnd, ComboState& s, bool accept) {
  if (!s.dropped) return;
  s.dropped = false;
  s.dropPress = false;
  ShowWindow(s.list, SW_HIDE);
  if (GetCapture() == s.list) ReleaseCapture();
  if (accept) {
    NotifyCommand(hwnd, CBN_SELENDOK);
    SyncEdit(s);
    NotifyCommand(hwnd, CBN_CLOSEUP);
  } else {
    ToList(s, LB_SETCURSEL, static_cast<WPARAM>(s.selectedOnDrop), 0);
    NotifyCommand(hwnd, CBN_SELENDCANCEL);
    NotifyCommand(hwnd, CBN_CLOSEUP);
  }
  if (IsWindow(hwnd)) {
    NotifySelection(hwnd, s);
    Redraw(hwnd);
  }
}

// A toggle that closes accepts the selection.
void ToggleDrop(HWND hwnd, ComboState& s) {
  if (s.dropped)
    CloseUp(hwnd, s, true);
  else
    Drop(hwnd, s, false);
}

// --- creation -----------------------------------------------------------------

DWORD ListStyle(DWORD comboStyle) {
  // The list is a popup; the combo box's owner-draw, string, sort and scroll-bar styles carry over
  // to it.
  DWORD style = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_COMBOBOX | LBS_NOTIFY;
  if (comboStyle & CBS_OWNERDRAWFIXED) style |= LBS_OWNERDRAWFIXED;
  if (comboStyle & CBS_OWNERDRAWVARIABLE) style |= LBS_OWNERDRAWVARIABLE;
  if (comboStyle & CBS_HASSTRINGS) style |= LBS_HASSTRINGS;
  if (comboStyle & CBS_SORT) style |= LBS_SORT;
  if (comboStyle & CBS_DISABLENOSCROLL) style |= LBS_DISABLENOSCROLL;
  return style;
}

LRESULT EditSubclassProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam);

// The scroll-bar styles are meant for the list; the field itself has none.
LRESULT OnNcCreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Creating the state here, the first message, lets ComboBoxProc find it for every later one.
  States().Create(hwnd);
  const DWORD style = StyleOf(hwnd);
  if (style & (WS_VSCROLL | WS_HSCROLL))
    SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~(WS_VSCROLL | WS_HSCROLL)));
  return DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam);
}

// The list is created with the combo box as its parent and creation parameter. Returning -1 fails
// the combo box's creation when the list cannot be made. droppedHeight is the asked height minus
// the field, at least one item plus 2: asked 150 with a field of 21 gives 129.
LRESULT OnCreate(HWND hwnd, ComboState& s, LPARAM lParam) {
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  const DWORD style = StyleOf(hwnd);
  s.fieldHeight = FontHeight(s.font) + 8;
  s.list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_COMBOLBOX, "", ListStyle(style), 0, 0,
                          cs ? cs->cx : 100, 100, hwnd, nullptr, nullptr, hwnd);
  if (!s.list) return -1;
  s.droppedHeight = std::max(cs ? cs->cy - s.fieldHeight : 0, static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0, 0)) + 2);
  if (!IsDropDownList(hwnd)) {
    const RECT field = FieldRect(hwnd);
    // The edit sits inside the edge, left of the button, under the fixed id kComboEditId.
    s.edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 3, 3,
                            std::max(0, cs ? cs->cx - ButtonWidth() - 6 : field.right - 3), s.fieldHeight - 6, hwnd,
                            MakeHandle<HMENU>(static_cast<std::uintptr_t>(kComboEditId)), nullptr, nullptr);
    if (s.edit) {
      // The edit's own procedure is saved before the swap so EditSubclassProc can forward to it.
      s.editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(s.edit, GWL_WNDPROC));
      SetWindowLongPtr(s.edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&EditSubclassProc));
    }
  }
  // The window is as high as its field; the height asked for is the list's.
  if (cs) SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

LRESULT OnNcDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Taking the state first means messages arriving while the list is destroyed find no state here
  // and go to DefWindowProc.
  auto state = States().Take(hwnd);
  if (state && state->list && IsWindow(state->list)) DestroyWindow(state->list);
  return DefWindowProc(hwnd, WM_NCDESTROY, wParam, lParam);
}

// Every resize is forced to the field height; a taller height asked becomes the drop-down height.
// Example: cy 200 with a field of 21 sets droppedHeight 179 and cy 21. A height at or below the
// field leaves droppedHeight as it was.
LRESULT OnWindowPosChanging(ComboState& s, LPARAM lParam) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
  if (!pos || (pos->flags & SWP_NOSIZE)) return 0;
  if (pos->cy > s.fieldHeight) s.droppedHeight = pos->cy - s.fieldHeight;
  pos->cy = s.fieldHeight;
  return 0;
}

// The edit is kept one pixel inside the field; widths and heights are clamped at zero on a tiny
// window.
LRESULT OnSize(HWND hwnd, ComboState& s) {
  if (s.edit) {
    const RECT field = FieldRect(hwnd);
    MoveWindow(s.edit, field.left + 1, field.top + 1, std::max(0, static_cast<int>(field.right - field.left - 2)),
               std::max(0, static_cast<int>(field.bottom - field.top - 2)), TRUE);
  }
  Redraw(hwnd);
  return 0;
}

// --- painting -------------------------------------------------------------------

void PaintField(HWND hwnd, const ComboState& s, HDC dc, RECT field) {
  // The field is highlighted only when focused, closed and enabled. Owner-draw styles hand the
  // whole field to the parent through WM_DRAWITEM; with no selection itemID is -1 cast to UINT.
  const int sel = Selection(s);
  const bool enabled = IsWindowEnabled(hwnd);
  const bool highlight = s.focused && !s.dropped && enabled;
  if (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = static_cast<UINT>(ControlId(hwnd));
    dis.itemID = static_cast<UINT>(sel);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = field;
    dis.itemData = static_cast<ULONG_PTR>(ToList(s, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
    if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  // Text is drawn transparently over the fill, ellipsized at the right, with & shown literally.
  InflateRect(&field, -1, -1);
  if (highlight) {
    FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  }
  SetBkMode(dc, TRANSPARENT);
  if (sel >= 0) {
    RECT text = field;
    text.left += 2;
    const std::string label = ItemText(s, sel);
    DrawText(dc, label.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (highlight) DrawFocusRect(dc, &field);
}

// The background brush is the parent's answer to WM_CTLCOLORLISTBOX for a drop-down list,
// WM_CTLCOLOREDIT otherwise; a disabled or brushless control gets a system colour. The button
// draws pushed while dropped. Only the drop-down list draws field text; the edit child paints its
// own.
LRESULT OnPaint(HWND hwnd, ComboState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return 0;
  RECT client;
  GetClientRect(hwnd, &client);
  const bool enabled = IsWindowEnabled(hwnd);
  HBRUSH brush = ControlColorBrush(hwnd, dc, IsDropDownList(hwnd) ? WM_CTLCOLORLISTBOX : WM_CTLCOLOREDIT);
  RECT inner = client;
  InflateRect(&inner, -2, -2);
  FillRect(dc, &inner, enabled && brush ? brush : GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_3DFACE));
  RECT edge = client;
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  RECT button = ButtonRect(hwnd);
  DrawFrameControl(dc, &button, DFC_SCROLL,
                   DFCS_SCROLLCOMBOBOX | (s.dropped ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE));
  if (IsDropDownList(hwnd)) {
    HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
    PaintField(hwnd, s, dc, FieldRect(hwnd));
    SelectObject(dc, old);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

// --- input ------------------------------------------------------------------------

bool ChangeSelection(HWND hwnd, ComboState& s, int vk) {
  // While closed the edit follows the new selection at once; while dropped it is updated when the
  // drop is accepted.
  if (!ListBoxNavigate(s.list, vk, false)) return false;
  if (!s.dropped) SyncEdit(s);
  NotifySelection(hwnd, s);
  Redraw(hwnd);
  return true;
}

// Returns true when the key was used. F4 and Alt+arrows are tested before the plain arrows, so
// Alt+Down toggles instead of moving; Enter and Esc count only while dropped.
bool HandleKey(HWND hwnd, ComboState& s, int vk, bool alt) {
  if (vk == VK_F4 && !alt) {
    ToggleDrop(hwnd, s);
    return true;
  }
  if ((vk == VK_DOWN || vk == VK_UP) && alt) {
    ToggleDrop(hwnd, s);
    return true;
  }
  if (vk == VK_RETURN && s.dropped) {
    CloseUp(hwnd, s, true);
    return true;
  }
  if (vk == VK_ESCAPE && s.dropped) {
    CloseUp(hwnd, s, false);
    return true;
  }
  switch (vk) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT:
      return ChangeSelection(hwnd, s, vk);
    case VK_HOME: case VK_END:
      // In an edit field these keys move the caret.
      return IsDropDownList(hwnd) && ChangeSelection(hwnd, s, vk);
    default: return false;
  }
}

// Always 0, whether or not the key was used.
LRESULT OnKeyDown(HWND hwnd, ComboState& s, WPARAM vk) {
  HandleKey(hwnd, s, static_cast<int>(vk), false);
  return 0;
}

// Alt combinations arrive as WM_SYSKEYDOWN; KF_ALTDOWN in lParam's high word tells Alt. Unused
// keys go to DefWindowProc so system keys keep working.
LRESULT OnSysKeyDown(HWND hwnd, ComboState& s, WPARAM vk, LPARAM lParam) {
  const bool alt = (HIWORD(static_cast<std::uintptr_t>(lParam)) & KF_ALTDOWN) != 0;
  if (HandleKey(hwnd, s, static_cast<int>(vk), alt)) return 0;
  return DefWindowProc(hwnd, WM_SYSKEYDOWN, vk, lParam);
}

// Only the drop-down list takes characters; printable ones go to the list's own WM_CHAR handling,
// control characters below space are dropped.
LRESULT OnChar(HWND hwnd, ComboState& s, WPARAM ch) {
  if (!IsDropDownList(hwnd) || ch < 0x20) return 0;
  const int before = Selection(s);
  SendMessage(s.list, WM_CHAR, ch, 0);
  if (Selection(s) != before) {
    NotifySelection(hwnd, s);
    Redraw(hwnd);
  }
  return 0;
}

// The press focuses the edit when there is one. A drop-down list toggles on a press anywhere in
// the window, the edit kind only on the button; a press that closes cancels.
LRESULT OnLButtonDown(HWND hwnd, ComboState& s, LPARAM lParam) {
  if (GetFocus() != hwnd && GetFocus() != s.edit) SetFocus(s.edit ? s.edit : hwnd);
  const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const RECT button = ButtonRect(hwnd);
  if (IsDropDownList(hwnd) || PtInRect(&button, p)) {
    if (s.dropped)
      CloseUp(hwnd, s, false);
    else
      Drop(hwnd, s, true);
  }
  return 0;
}

// Dropped, the wheel scrolls the list. Closed, each message moves one item whatever the size of
// the delta: up for positive, down for negative.
LRESULT OnMouseWheel(HWND hwnd, ComboState& s, WPARAM wParam) {
  if (s.dropped) return SendMessage(s.list, WM_MOUSEWHEEL, wParam, 0);
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  if (delta != 0) ChangeSelection(hwnd, s, delta > 0 ? VK_UP : VK_DOWN);
  return 0;
}

// With an edit, focus moves on to it; focused and CBN_SETFOCUS then come from its EN_SETFOCUS in
// OnCommand.
LRESULT OnSetFocus(HWND hwnd, ComboState& s) {
  if (s.edit) {
    SetFocus(s.edit);
    return 0;
  }
  s.focused = true;
  Redraw(hwnd);
  NotifyCommand(hwnd, CBN_SETFOCUS);
  return 0;
}

// Focus moving to our own edit is no loss. Otherwise any drop is cancelled, and the IsWindow check
// covers a parent that destroyed the combo box from a notification.
LRESULT OnKillFocus(HWND hwnd, ComboState& s, WPARAM wParam) {
  const auto next = MakeHandle<HWND>(wParam);
  if (next == s.edit && s.edit) return 0;
  CloseUp(hwnd, s, false);
  if (!IsWindow(hwnd)) return 0;
  s.focused = false;
  Redraw(hwnd);
  NotifyCommand(hwnd, CBN_KILLFOCUS);
  return 0;
}

// Notifications of the edit child become the combo box's own.
LRESULT OnCommand(HWND hwnd, ComboState& s, WPARAM wParam, LPARAM lParam) {
  // Only commands from our own edit count. EN_KILLFOCUS while focus went to the combo box itself
  // is not a loss.
  if (MakeHandle<HWND>(static_cast<std::uintptr_t>(lParam)) != s.edit || !s.edit) return 0;
  switch (HIWORD(wParam)) {
    case EN_CHANGE: NotifyCommand(hwnd, CBN_EDITCHANGE); break;
    case EN_UPDATE: NotifyCommand(hwnd, CBN_EDITUPDATE); break;
    case EN_SETFOCUS:
      s.focused = true;
      NotifyCommand(hwnd, CBN_SETFOCUS);
      break;
    case EN_KILLFOCUS:
      if (GetFocus() != hwnd) {
        CloseUp(hwnd, s, false);
        s.focused = false;
        NotifyCommand(hwnd, CBN_KILLFOCUS);
      }
      break;
    default: break;
  }
  return 0;
}

// Forwards to the edit's own procedure, or DefWindowProc once the state is gone. Only F4, the
// arrows, PgUp/PgDn, and Enter/Esc while dropped are taken; Home, End and the rest stay with the
// edit. While dropped, DLGC_WANTALLKEYS keeps a dialog from taking Enter and Esc.
LRESULT EditSubclassProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND combo = GetParent(edit);
  ComboState* s = StateOf(combo);
  if (!s || !s->editProc) return DefWindowProc(edit, msg, wParam, lParam);
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
    const bool alt = (HIWORD(static_cast<std::uintptr_t>(lParam)) & KF_ALTDOWN) != 0;
    const int vk = static_cast<int>(wParam);
    const bool ours = vk == VK_F4 || vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT ||
                      (s->dropped && (vk == VK_RETURN || vk == VK_ESCAPE));
    if (ours && HandleKey(combo, *s, vk, alt)) return 0;
  }
  if (msg == WM_GETDLGCODE) {
    const LRESULT code = CallWindowProc(s->editProc, edit, msg, wParam, lParam);
    return s->dropped ? code | DLGC_WANTALLKEYS : code;
  }
  return CallWindowProc(s->editProc, edit, msg, wParam, lParam);
}

// --- CB_ messages -------------------------------------------------------------------

LRESULT SetSelection(HWND hwnd, ComboState& s, int index) {
  // A selection set by message updates notifiedSelection without sending CBN_SELCHANGE, so a later
  // close does not report it either.
  const LRESULT result = ToList(s, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  s.notifiedSelection = Selection(s);
  SyncEdit(s);
  Redraw(hwnd);
  return result;
}

LRESULT GetText(HWND hwnd, const ComboState& s, WPARAM size, LPARAM lParam) {
  // Without an edit the selected item's text is copied out through CopyTextOut, empty when nothing
  // is selected.
  if (s.edit) return SendMessage(s.edit, WM_GETTEXT, size, lParam);
  const int sel = Selection(s);
  (void)hwnd;
  return CopyTextOut(sel >= 0 ? ItemText(s, sel) : std::string(), reinterpret_cast<char*>(lParam),
                     static_cast<int>(size));
}

LRESULT SetText(HWND hwnd, ComboState& s, LPARAM lParam) {
  // A null text counts as empty. Without an edit the text must match an item exactly, searched
  // from the start; otherwise CB_ERR and the selection stays.
  const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
  if (s.edit) return SendMessage(s.edit, WM_SETTEXT, 0, lParam);
  const LRESULT found = ToList(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  if (found < 0) return CB_ERR;
  SetSelection(hwnd, s, static_cast<int>(found));
  return TRUE;
}

LRESULT DroppedControlRect(HWND hwnd, const ComboState& s, LPARAM lParam) {
  // Screen coordinates of the field plus droppedHeight below it, even when DroppedRect would open
  // the list above.
  auto* out = reinterpret_cast<RECT*>(lParam);
  if (!out) return CB_ERR;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  *out = RECT{wr.left, wr.top, wr.right, wr.bottom + s.droppedHeight};
  return CB_OKAY;
}

LRESULT HandleComboMessage(HWND hwnd, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Most CB_ messages map straight onto their LB_ counterparts in the list.
  switch (msg) {
    case CB_ADDSTRING: return ToList(s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return ToList(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      // Deleting can shift the selection; resyncing notifiedSelection keeps that from being
      // reported later as CBN_SELCHANGE.
      const LRESULT result = ToList(s, LB_DELETESTRING, wParam, lParam);
      s.notifiedSelection = Selection(s);
      Redraw(hwnd);
      return result;
    }
    case CB_RESETCONTENT:
      ToList(s, LB_RESETCONTENT, 0, 0);
      s.notifiedSelection = -1;
      if (s.edit) SetWindowText(s.edit, "");
      Redraw(hwnd);
      return CB_OKAY;
    case CB_GETCOUNT: return ToList(s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return Selection(s);
    case CB_SETCURSEL: return SetSelection(hwnd, s, static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case CB_GETLBTEXT: return ToList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(s, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return ToList(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      // A prefix search, unlike CB_FINDSTRINGEXACT; the found index is returned.
      const LRESULT found = ToList(s, LB_FINDSTRING, wParam, lParam);
      if (found < 0) return CB_ERR;
      SetSelection(hwnd, s, static_cast<int>(found));
      return found;
    }
    case CB_GETITEMDATA: return ToList(s, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return ToList(s, LB_SETITEMDATA, wParam, lParam);
    case CB_SHOWDROPDOWN:
      // Closing by message accepts.
      if (wParam)
        Drop(hwnd, s, false);
      else
        CloseUp(hwnd, s, true);
      return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: return DroppedControlRect(hwnd, s, lParam);
    case CB_SETITEMHEIGHT:
      // wParam -1 means the selection field: its height must be 1..255, and the window becomes
      // that plus 8 high. Any other wParam sets the list's item height with index 0.
      if (static_cast<std::intptr_t>(wParam) == -1) {
        const int height = static_cast<int>(lParam);
        if (height <= 0 || height > 255) return CB_ERR;
        s.fieldHeight = height + 8;
        RECT wr;
        GetWindowRect(hwnd, &wr);
        SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return CB_OKAY;
      }
      return ToList(s, LB_SETITEMHEIGHT, 0, lParam);
    case CB_GETITEMHEIGHT:
      if (static_cast<std::intptr_t>(wParam) == -1) return s.fieldHeight - 8;
      return ToList(s, LB_GETITEMHEIGHT, 0, 0);
    case CB_LIMITTEXT: return s.edit ? SendMessage(s.edit, EM_LIMITTEXT, wParam, 0) : TRUE;
    case CB_GETEDITSEL: return s.edit ? SendMessage(s.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
      if (!s.edit) return CB_ERR;
      // lParam packs the start in the low word and the end in the high word; each is sign-extended
      // from 16 bits so -1 stays -1.
      SendMessage(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<std::int16_t>(LOWORD(lParam))),
                  static_cast<std::int16_t>(HIWORD(lParam)));
      return TRUE;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE creates the state; a message with no state, before it or after WM_NCDESTROY took
  // it, goes to DefWindowProc.
  if (msg == WM_NCCREATE) return OnNcCreate(hwnd, wParam, lParam);
  ComboState* state = StateOf(hwnd);
  if (!state) return DefWindowProc(hwnd, msg, wParam, lParam);
  ComboState& s = *state;
  switch (msg) {
    case WM_CREATE: return OnCreate(hwnd, s, lParam);
    case WM_NCDESTROY: return OnNcDestroy(hwnd, wParam, lParam);
    case WM_WINDOWPOSCHANGING: return OnWindowPosChanging(s, lParam);
    case WM_SIZE: return OnSize(hwnd, s);
    case WM_PAINT: return OnPaint(hwnd, s);
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      // The font is shared with the list and edit, the field height follows it and the window is
      // resized to it; lParam decides the redraw.
      s.font = MakeHandle<HFONT>(wParam);
      if (s.list) SendMessage(s.list, WM_SETFONT, wParam, 0);
      if (s.edit) SendMessage(s.edit, WM_SETFONT, wParam, 0);
      s.fieldHeight = FontHeight(s.font) + 8;
      {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if (lParam) Redraw(hwnd);
      return 0;
    case WM_GETFONT: return static_cast<LRESULT>(HandleValue(s.font));
    case WM_SETFOCUS: return OnSetFocus(hwnd, s);
    case WM_KILLFOCUS: return OnKillFocus(hwnd, s, wParam);
    case WM_ENABLE:
      if (s.edit) EnableWindow(s.edit, wParam ? TRUE : FALSE);
      Redraw(hwnd);
      return 0;
    // While dropped all keys are wanted, so Enter and Esc reach HandleKey in a dialog.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN: return OnKeyDown(hwnd, s, wParam);
    case WM_SYSKEYDOWN: return OnSysKeyDown(hwnd, s, wParam, lParam);
    case WM_CHAR: return OnChar(hwnd, s, wParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnLButtonDown(hwnd, s, lParam);
    case WM_MOUSEWHEEL: return OnMouseWheel(hwnd, s, wParam);
    case WM_COMMAND: return OnCommand(hwnd, s, wParam, lParam);
    case WM_GETTEXT: return GetText(hwnd, s, wParam, lParam);
    case WM_GETTEXTLENGTH:
      if (s.edit) return SendMessage(s.edit, WM_GETTEXTLENGTH, 0, 0);
      // Length of the edit's text, or of the selected item's, 0 when nothing is selected.
      return Selection(s) >= 0 ? static_cast<LRESULT>(ItemText(s, Selection(s)).size()) : 0;
    case WM_SETTEXT: return SetText(hwnd, s, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      // The edit child and the list ask the combo box; its parent decides.
      if (HWND parent = GetParent(hwnd)) return SendMessage(parent, msg, wParam, lParam);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    default: return HandleComboMessage(hwnd, s, msg, wParam, lParam);
  }
}

// Lets the list's procedure see whether its combo box is dropped; false for a window with no
// state.
bool ComboIsDropped(HWND combo) {
  ComboState* s = StateOf(combo);
  return s && s->dropped;
}

void ComboCloseUp(HWND combo, bool accept) {
  if (ComboState* s = StateOf(combo)) CloseUp(combo, *s, accept);
}

// True only once for each press that dropped the list, since it clears the flag.
bool ComboTakeDropPress(HWND combo) {
  ComboState* s = StateOf(combo);
  if (!s || !s->dropPress) return false;
  s->dropPress = false;
  return true;
}

}  // namespace win::controls
