// The list box: a single-selection list of texts (or owner-drawn items) that
// scrolls through the window's standard vertical scroll bar.
//
// Selection rules, by input:
//   Up / Down / PgUp / PgDn / Home / End   move the caret and select it (LBN_SELCHANGE)
//   a character                            the next item after the caret whose text
//                                          starts with it, wrapping around
//   left button down on an item            select it, capture the mouse
//   drag with the button held              select the item under the mouse; above or
//                                          below the list, the next item that way
//   double click on an item                LBN_DBLCLK
//   LB_SETCURSEL / LB_SELECTSTRING         select without a notification
// Notifications (WM_COMMAND) need LBS_NOTIFY, except in a combo box's list,
// whose combo box is told directly.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/CommonControlsInternal.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"

namespace win::controls {
namespace {

// One entry of the list. In a list with strings it holds the text; otherwise InsertItem stores
// lParam as `data`. LB_SETITEMDATA can set `data` in either kind of list.
struct Item {
  std::string text;
  ULONG_PTR data = 0;
};

// The per-window state that ListBoxProc looks up for every message after WM_NCCREATE. All the
// helpers below read or change it in place.
struct ListBoxState {
  std::vector<Item> items;
  // -1 when nothing is selected. Otherwise it is a valid index, because Select, InsertItem,
  // DeleteItem and ResetContent each keep it in step with the items.
  int selected = -1;
  // The item that gets the focus rectangle and that keyboard moves start from. It stays put when
  // the selection is cleared, and is 0 in an empty list, so it may name no item.
  int caret = 0;
  // Index of the first visible row, kept within 0..MaxTop by SetTop, OnSize and DeleteItem.
  int top = 0;
  // Row height in pixels. OnCreate replaces it with the measured height, WM_SETFONT with the font
  // height (plain lists only), and LB_SETITEMHEIGHT with the caller's value.
  int itemHeight = 13;
  HFONT font = nullptr;
  bool focused = false;
  // True from a left press until the release or the loss of capture. Mouse moves change the
  // selection only while it is set.
  bool tracking = false;
  bool scrollBar = false;  // made with WS_VSCROLL: the bar comes and goes with the need
  // The owning combo box, or null for a stand-alone list. When set, WM_COMMAND notifications are
  // not sent, and owner-draw messages name the combo box and go to its parent.
  HWND combo = nullptr;
};

// One table for all list boxes, built on first use. OnNcCreate adds a window's entry and
// OnNcDestroy takes it out again.
ControlStateTable<ListBoxState>& States() {
  static ControlStateTable<ListBoxState> table;
  return table;
}

// Null before OnNcCreate made the entry and after OnNcDestroy took it, which ListBoxProc and the
// exported helpers both check.
ListBoxState* StateOf(HWND hwnd) { return States().Get(hwnd); }

int Count(const ListBoxState& s) { return static_cast<int>(s.items.size()); }
bool Valid(const ListBoxState& s, int i) { return i >= 0 && i < Count(s); }
bool OwnerDraw(HWND hwnd) { return (StyleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// A plain list always keeps strings. An owner-drawn one keeps them only with LBS_HASSTRINGS;
// otherwise its items carry just a value.
bool HasStrings(HWND hwnd) { return !OwnerDraw(hwnd) || (StyleOf(hwnd) & LBS_HASSTRINGS); }

int ClientHeight(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r.bottom - r.top;
}

// Items that fit whole in the client area (at least one).
int PageSize(HWND hwnd, const ListBoxState& s) { return std::max(1, ClientHeight(hwnd) / std::max(1, s.itemHeight)); }

// Largest top that still fills the view. With 10 items and a page of 4 it is 6, showing items 6 to
// 9; it is 0 when all items fit.
int MaxTop(HWND hwnd, const ListBoxState& s) { return std::max(0, Count(s) - PageSize(hwnd, s)); }

// A list inside a combo box sends nothing here. Otherwise the WM_COMMAND goes out only when the
// list has LBS_NOTIFY.
void Notify(HWND hwnd, const ListBoxState& s, UINT code) {
  if (s.combo) return;
  if (StyleOf(hwnd) & LBS_NOTIFY) NotifyCommand(hwnd, code);
}

// Only lists made with WS_VSCROLL manage the bar. The range has one unit per item and the page is
// the number of whole rows shown, so the thumb position equals top. With 20 items and a page of 5,
// nMax is 19 and positions run 0 to 15. LBS_DISABLENOSCROLL disables the bar instead of hiding it
// when everything fits.
void UpdateScrollBar(HWND hwnd, const ListBoxState& s) {
  const DWORD style = StyleOf(hwnd);
  if (!s.scrollBar) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
  si.nMin = 0;
  // An empty list gets the range 0..0 rather than 0..-1.
  si.nMax = std::max(0, Count(s) - 1);
  si.nPage = static_cast<UINT>(PageSize(hwnd, s));
  si.nPos = s.top;
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// Invalidates the whole client area. WM_ERASEBKGND skips the erase, because OnPaint fills the
// background itself.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// Clamps first, so callers may pass any value, such as top minus a page. Nothing is updated or
// redrawn when the clamped value equals the current top.
void SetTop(HWND hwnd, ListBoxState& s, int top) {
  top = std::clamp(top, 0, MaxTop(hwnd, s));
  if (top == s.top) return;
  s.top = top;
  UpdateScrollBar(hwnd, s);
  Redraw(hwnd);
}

// Scrolls as little as needed: an item above the view becomes the top, and one below becomes the
// last whole row. With top 3 and a page of 5 (items 3..7), index 9 gives top 5.
void EnsureVisible(HWND hwnd, ListBoxState& s, int index) {
  if (!Valid(s, index)) return;
  const int page = PageSize(hwnd, s);
  if (index < s.top)
    SetTop(hwnd, s, index);
  else if (index >= s.top + page)
    SetTop(hwnd, s, index - page + 1);
}

// Selects `index` (-1 clears); tells the parent when asked and it changed.
void Select(HWND hwnd, ListBoxState& s, int index, bool notify) {
  // Any out-of-range index, -1 included, clears the selection.
  if (!Valid(s, index)) index = -1;
  const bool changed = index != s.selected;
  s.selected = index;
  // The caret follows a new selection but keeps its place when the selection is cleared.
  if (index >= 0) s.caret = index;
  if (changed) Redraw(hwnd);
  // Runs even when nothing changed, so reselecting an item scrolled out of view brings it back.
  // For -1 it scrolls nothing.
  EnsureVisible(hwnd, s, index);
  // The notification comes last, after the state and the scrolling are settled, so a parent that
  // queries the list sees the new selection.
  if (changed && notify) Notify(hwnd, s, LBN_SELCHANGE);
}

// Rows are stacked from the top item: with top 4 and height 16, item 6 spans y 32..48. Items above
// top get a negative y, and the rectangle is not clipped to the client area.
RECT ItemRect(HWND hwnd, const ListBoxState& s, int index) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int y = (index - s.top) * s.itemHeight;
  return RECT{0, y, client.right, y + s.itemHeight};
}

// Points outside the client area, and rows past the last item, give -1. With top 2 and height 16,
// y 40 is item 4.
int ItemAt(HWND hwnd, const ListBoxState& s, POINT p) {
  RECT client;
  GetClientRect(hwnd, &client);
  if (!PtInRect(&client, p)) return -1;
  const int index = s.top + p.y / std::max(1, s.itemHeight);
  return Valid(s, index) ? index : -1;
}

// Plain lists use the font height. Owner-drawn ones ask the parent with WM_MEASUREITEM, prefilled
// with the font height so a parent that leaves it alone keeps that value. In a combo box the
// message names the combo box and goes to its parent. The answer is held to 1..255.
int MeasureItemHeight(HWND hwnd, const ListBoxState& s) {
  if (!OwnerDraw(hwnd)) return FontHeight(s.font);
  MEASUREITEMSTRUCT mis;
  mis.CtlType = s.combo ? ODT_COMBOBOX : ODT_LISTBOX;
  mis.CtlID = static_cast<UINT>(ControlId(s.combo ? s.combo : hwnd));
  mis.itemHeight = static_cast<UINT>(FontHeight(s.font));
  HWND parent = GetParent(s.combo ? s.combo : hwnd);
  if (parent) SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  return std::clamp(static_cast<int>(mis.itemHeight), 1, 255);
}

// Searches in a circle starting after `start`, so the item at `start` is checked last; a start of
// -1 or past the end begins at item 0. With 5 items and start 3 the order is 4, 0, 1, 2, 3. Case
// is ignored, and `exact` asks for whole-text equality instead of a prefix.
int FindPrefix(const ListBoxState& s, int start, const std::string& prefix, bool exact) {
  const int n = Count(s);
  if (n == 0) return -1;
  const int first = (start < 0 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    const std::string& text = s.items[static_cast<std::size_t>(i)].text;
    if (exact ? CompareNoCase(text, prefix) == 0 : StartsWithNoCase(text, prefix)) return i;
  }
  return -1;
}

// Binary search for the first item that compares greater than `text`, ignoring case, so equal
// texts keep their insertion order. It relies on the items already being in that order.
int SortedPosition(const ListBoxState& s, const std::string& text) {
  const auto it = std::upper_bound(s.items.begin(), s.items.end(), text, [](const std::string& t, const Item& item) {
    return CompareNoCase(t, item.text) < 0;
  });
  return static_cast<int>(it - s.items.begin());
}

// --- creation and destruction ---------------------------------------------

// A combo box makes its list with itself as the creation parameter.
LRESULT OnNcCreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Makes the state before any other message arrives, so later messages find it.
  ListBoxState* s = States().Create(hwnd);
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  // Whether the list manages a scroll bar at all is fixed here, from WS_VSCROLL at creation.
  s->scrollBar = cs && (static_cast<DWORD>(cs->style) & WS_VSCROLL);
  // A combo-box list takes its combo box from lpCreateParams. SetListBoxCombo can set or change it
  // later.
  if (cs && (static_cast<DWORD>(cs->style) & LBS_COMBOBOX) && cs->lpCreateParams)
    s->combo = static_cast<HWND>(cs->lpCreateParams);
  // The default handling supplies the usual WM_NCCREATE result; returning 0 from this message
  // would abort creation.
  return DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam);
}

LRESULT OnCreate(HWND hwnd, ListBoxState& s) {
  // Sets the row height from whatever font the state holds. A later WM_SETFONT measures it again
  // for plain lists only.
  s.itemHeight = MeasureItemHeight(hwnd, s);
  UpdateScrollBar(hwnd, s);
  return 0;
}

LRESULT OnNcDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Takes the state out of the table, so StateOf returns null for any later message. `state` keeps
  // it until the default handling has run.
  auto state = States().Take(hwnd);
  return DefWindowProc(hwnd, WM_NCDESTROY, wParam, lParam);
}

// --- painting -------------------------------------------------------------

void PaintItem(HWND hwnd, const ListBoxState& s, HDC dc, int index, const RECT& r) {
  // Draws one row, either by asking the owner with WM_DRAWITEM or with system colours.
  const Item& item = s.items[static_cast<std::size_t>(index)];
  const bool selected = index == s.selected;
  // A combo-box list looks enabled or disabled along with its combo box, not with itself.
  const bool enabled = IsWindowEnabled(s.combo ? s.combo : hwnd);
  // Owner-drawn rows are handed whole to the parent of the combo box or list. The list paints
  // nothing for them itself, not even the selection or the focus.
  if (OwnerDraw(hwnd)) {
    DRAWITEMSTRUCT dis;
    HWND owner = s.combo ? s.combo : hwnd;
    dis.CtlType = s.combo ? ODT_COMBOBOX : ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(ControlId(owner));
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    // ODS_FOCUS is set only when the list has the focus and this row is the caret.
    dis.itemState = (selected ? ODS_SELECTED : 0) | (enabled ? 0 : ODS_DISABLED) |
                    (s.focused && index == s.caret ? ODS_FOCUS : 0);
    dis.hwndItem = owner;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = item.data;
    if (HWND parent = GetParent(owner)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  // Selected rows get the highlight fill. Other rows keep the background OnPaint already filled.
  if (selected) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  }
  // Transparent text leaves the fill beneath it visible.
  SetBkMode(dc, TRANSPARENT);
  RECT text = r;
  text.left += 2;
  // DT_NOPREFIX keeps '&' as a literal character. Tabs are expanded only with LBS_USETABSTOPS.
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (StyleOf(hwnd) & LBS_USETABSTOPS) format |= DT_EXPANDTABS;
  DrawText(dc, item.text.c_str(), -1, &text, format);
  // Lists inside a combo box draw no focus rectangle.
  if (s.focused && index == s.caret && !s.combo) DrawFocusRect(dc, &r);
}

// Fills the whole client area, then paints rows from top until one starts below the bottom edge,
// so the last row may show only in part.
LRESULT OnPaint(HWND hwnd, ListBoxState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return 0;
  RECT client;
  GetClientRect(hwnd, &client);
  // The brush comes from the WM_CTLCOLORLISTBOX answer, asked in the combo box's name when there
  // is one. The system window brush stands in when no brush comes back.
  HBRUSH background = ControlColorBrush(s.combo ? s.combo : hwnd, dc, WM_CTLCOLORLISTBOX);
  FillRect(dc, &client, background ? background : GetSysColorBrush(COLOR_WINDOW));
  // The control's font is selected for the text and the old one put back before EndPaint.
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  for (int i = s.top; i < Count(s); ++i) {
    const RECT r = ItemRect(hwnd, s, i);
    if (r.top >= client.bottom) break;
    PaintItem(hwnd, s, dc, i, r);
  }
  // An empty list still shows where the focus is.
  if (s.focused && Count(s) == 0 && !s.combo) {
    // One row's height at the top of the client area.
    RECT r{0, 0, client.right, s.itemHeight};
    DrawFocusRect(dc, &r);
  }
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
  return 0;
}

// --- keyboard -------------------------------------------------------------

int TargetForKey(HWND hwnd, const ListBoxState& s, int vk) {
  // Maps a key to the index to select, or -2 for keys the list does not handle. A page key moves
  // one less than a page, so the old caret stays on screen: with a page of 8 and caret 10, PgUp
  // gives 3 and PgDn 17 (held to n-1).
  const int n = Count(s);
  const int page = PageSize(hwnd, s);
  // The caret counts only while something is selected. With no selection, Up and Down go to item 0
  // and the page keys count from 0.
  const int from = s.selected < 0 ? -1 : s.caret;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: return from < 0 ? 0 : std::max(0, from - 1);
    case VK_DOWN:
    case VK_RIGHT: return from < 0 ? 0 : std::min(n - 1, from + 1);
    case VK_PRIOR: return std::max(0, (from < 0 ? 0 : from) - (page - 1));
    case VK_NEXT: return std::min(n - 1, (from < 0 ? 0 : from) + (page - 1));
    case VK_HOME: return 0;
    case VK_END: return n - 1;
    default: return -2;
  }
}

bool Navigate(HWND hwnd, ListBoxState& s, int vk, bool notify) {
  // In an empty list nothing can be selected, but a navigation key still counts as handled; only
  // -2 means not handled.
  if (Count(s) == 0) return TargetForKey(hwnd, s, vk) != -2;
  const int target = TargetForKey(hwnd, s, vk);
  if (target == -2) return false;
  // Select also scrolls the target into view.
  Select(hwnd, s, target, notify);
  return true;
}

LRESULT OnKeyDown(HWND hwnd, ListBoxState& s, WPARAM vk) {
  // With LBS_WANTKEYBOARDINPUT the parent gets WM_VKEYTOITEM first, with the key and the caret in
  // wParam and the list's handle in lParam. An answer of -2 means the parent handled the key, 0 or
  // more names an item to select, and -1 (also used when there is no parent) lets the list's own
  // navigation run.
  if ((StyleOf(hwnd) & LBS_WANTKEYBOARDINPUT) && !s.combo) {
    HWND parent = GetParent(hwnd);
    const LRESULT answer = parent ? SendMessage(parent, WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(vk),
                                                                                   static_cast<WORD>(s.caret)),
                                                static_cast<LPARAM>(HandleValue(hwnd)))
                                  : -1;
    if (answer == -2) return 0;
    if (answer >= 0) {
      Select(hwnd, s, static_cast<int>(answer), true);
      return 0;
    }
  }
  // The result is ignored, so keys the list does not know do nothing.
  Navigate(hwnd, s, static_cast<int>(vk), true);
  return 0;
}

LRESULT OnChar(HWND hwnd, ListBoxState& s, WPARAM ch) {
  // Control characters are ignored, and so are lists without strings, since they have no text to
  // match.
  if (ch < 0x20 || !HasStrings(hwnd)) return 0;
  // Encodes the typed character as UTF-8 so it can be compared with the item texts. For example,
  // U+00E9 becomes the two bytes C3 A9.
  const std::string letter = [&] {
    char32_t c = static_cast<char32_t>(ch);
    std::string out;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
  }();
  // Searches from the item after the caret, so pressing the same letter again moves to the next
  // item that starts with it, wrapping at the end. With nothing selected the search starts at item
  // 0.
  const int found = FindPrefix(s, s.selected < 0 ? -1 : s.caret, letter, false);
  if (found >= 0) Select(hwnd, s, found, true);
  return 0;
}

// --- mouse ----------------------------------------------------------------

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT OnLButtonDown(HWND hwnd, ListBoxState& s, LPARAM lParam) {
  // A combo-box list does not take the focus on a click.
  if (!s.combo && GetFocus() != hwnd) SetFocus(hwnd);
  const int index = ItemAt(hwnd, s, PointOf(lParam));
  // A press below the last item selects nothing new.
  if (index >= 0) Select(hwnd, s, index, true);
  // Tracking starts even when no item was hit, and the capture keeps moves coming while the mouse
  // is outside the window.
  s.tracking = true;
  SetCapture(hwnd);
  return 0;
}

// While the button is held: above the list the row before top is chosen, and below it the row just
// past the last whole row. Select's EnsureVisible then scrolls one item per move message. With top
// 5 and a page of 4, above gives 4 and below gives 9.
LRESULT OnMouseMove(HWND hwnd, ListBoxState& s, LPARAM lParam) {
  if (!s.tracking) return 0;
  const POINT p = PointOf(lParam);
  const int height = ClientHeight(hwnd);
  int index;
  if (p.y < 0)
    index = std::max(0, s.top - 1);
  else if (p.y >= height)
    index = std::min(Count(s) - 1, s.top + PageSize(hwnd, s));
  else
    index = s.top + p.y / std::max(1, s.itemHeight);
  // A point inside the window but past the last item gives an invalid index and changes nothing.
  if (Valid(s, index)) Select(hwnd, s, index, true);
  return 0;
}

LRESULT OnLButtonUp(HWND hwnd, ListBoxState& s) {
  if (!s.tracking) return 0;
  s.tracking = false;
  // Capture is released only if this window still holds it.
  if (GetCapture() == hwnd) ReleaseCapture();
  return 0;
}

// A double click beside the items sends nothing.
LRESULT OnLButtonDblClk(HWND hwnd, ListBoxState& s, LPARAM lParam) {
  const int index = ItemAt(hwnd, s, PointOf(lParam));
  if (index < 0) return 0;
  Select(hwnd, s, index, true);
  // LBN_DBLCLK follows any LBN_SELCHANGE that Select sent.
  Notify(hwnd, s, LBN_DBLCLK);
  return 0;
}

// Three items per notch, moving up for a positive delta. Deltas smaller than WHEEL_DELTA round
// toward zero and scroll nothing. A delta of -240 is 2 notches down, giving top plus 6.
LRESULT OnMouseWheel(HWND hwnd, ListBoxState& s, WPARAM wParam) {
  const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
  SetTop(hwnd, s, s.top - 3 * notches);
  return 0;
}

LRESULT OnVScroll(HWND hwnd, ListBoxState& s, WPARAM wParam) {
  // Scroll positions are item indexes, so every request becomes a new top for SetTop, which clamps
  // it.
  const int page = PageSize(hwnd, s);
  switch (static_cast<int>(LOWORD(wParam))) {
    case SB_LINEUP: SetTop(hwnd, s, s.top - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, s, s.top + 1); break;
    case SB_PAGEUP: SetTop(hwnd, s, s.top - page); break;
    case SB_PAGEDOWN: SetTop(hwnd, s, s.top + page); break;
    case SB_TOP: SetTop(hwnd, s, 0); break;
    case SB_BOTTOM: SetTop(hwnd, s, MaxTop(hwnd, s)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      // The 32-bit track position is used when GetScrollInfo succeeds; otherwise the 16-bit
      // position in wParam.
      const int pos = GetScrollInfo(hwnd, SB_VERT, &si) ? si.nTrackPos : HIWORD(wParam);
      SetTop(hwnd, s, pos);
      break;
    }
    default: break;
  }
  return 0;
}

// --- focus, size, font ----------------------------------------------------

LRESULT OnSetFocus(HWND hwnd, ListBoxState& s) {
  // Repaints so the focus rectangle appears, then tells the parent.
  s.focused = true;
  Redraw(hwnd);
  Notify(hwnd, s, LBN_SETFOCUS);
  return 0;
}

LRESULT OnKillFocus(HWND hwnd, ListBoxState& s) {
  s.focused = false;
  Redraw(hwnd);
  Notify(hwnd, s, LBN_KILLFOCUS);
  return 0;
}

// A taller window gives a bigger page and so a smaller MaxTop, so top is pulled back to keep the
// view filled. The scroll bar's page changes with the height too.
LRESULT OnSize(HWND hwnd, ListBoxState& s) {
  s.top = std::clamp(s.top, 0, MaxTop(hwnd, s));
  UpdateScrollBar(hwnd, s);
  Redraw(hwnd);
  return 0;
}

LRESULT OnSetFont(HWND hwnd, ListBoxState& s, WPARAM wParam, LPARAM lParam) {
  // Only the handle is kept; nothing in this file deletes the font.
  s.font = MakeHandle<HFONT>(wParam);
  // Owner-drawn lists keep the height that was measured or set for them.
  if (!OwnerDraw(hwnd)) s.itemHeight = FontHeight(s.font);
  OnSize(hwnd, s);
  // A nonzero lParam asks for an immediate repaint.
  if (lParam) UpdateWindow(hwnd);
  return 0;
}

// --- LB_ messages ---------------------------------------------------------

LRESULT InsertItem(HWND hwnd, ListBoxState& s, int index, LPARAM lParam, bool sorted) {
  // Adds one item and returns its index, or LB_ERR. In a list with strings lParam is the text, and
  // null fails; otherwise lParam is stored as the item's value.
  Item item;
  if (HasStrings(hwnd)) {
    if (!lParam) return LB_ERR;
    item.text = reinterpret_cast<const char*>(lParam);
  } else {
    item.data = static_cast<ULONG_PTR>(lParam);
  }
  // A sorted insert ignores `index`. An index of -1 appends, an index equal to the count also
  // appends, and anything past the end fails.
  if (sorted && HasStrings(hwnd))
    index = SortedPosition(s, item.text);
  else if (index < 0)
    index = Count(s);
  else if (index > Count(s))
    return LB_ERR;
  s.items.insert(s.items.begin() + index, std::move(item));
  // Items at or after the insertion point move down one, so the selection follows its item: with
  // item 3 selected, inserting at 2 makes it 4.
  if (s.selected >= index) ++s.selected;
  // The caret follows too, except for the first item of an empty list, where caret 0 already names
  // it.
  if (s.caret >= index && Count(s) > 1) ++s.caret;
  UpdateScrollBar(hwnd, s);
  Redraw(hwnd);
  return index;
}

// Returns the number of items left, or LB_ERR for a bad index.
LRESULT DeleteItem(HWND hwnd, ListBoxState& s, int index) {
  if (!Valid(s, index)) return LB_ERR;
  s.items.erase(s.items.begin() + index);
  // Deleting the selected item leaves nothing selected; a selection after it moves up by one.
  if (s.selected == index)
    s.selected = -1;
  else if (s.selected > index)
    --s.selected;
  // A caret after the deleted item moves up, and a caret that fell off the end moves back onto the
  // last item; 0 stays 0. Caret 5 with item 2 deleted gives 4. Caret 4 of 5 items, deleting item
  // 4, gives 3.
  if (s.caret > index || s.caret >= Count(s)) s.caret = std::max(0, s.caret - 1);
  // Fewer items can lower MaxTop.
  s.top = std::clamp(s.top, 0, MaxTop(hwnd, s));
  UpdateScrollBar(hwnd, s);
  Redraw(hwnd);
  return Count(s);
}

LRESULT ResetContent(HWND hwnd, ListBoxState& s) {
  s.items.clear();
  s.selected = -1;
  s.caret = 0;
  s.top = 0;
  UpdateScrollBar(hwnd, s);
  Redraw(hwnd);
  return LB_OKAY;
}

// In a list without strings the item's value is copied as raw bytes and its size returned.
// Otherwise the text is copied with its terminating NUL and the length without the NUL returned.
LRESULT GetText(HWND hwnd, const ListBoxState& s, int index, LPARAM lParam) {
  if (!Valid(s, index) || !lParam) return LB_ERR;
  const Item& item = s.items[static_cast<std::size_t>(index)];
  if (!HasStrings(hwnd)) {
    std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
    return sizeof item.data;
  }
  // The caller's buffer is as long as LB_GETTEXTLEN said, plus the NUL.
  char* out = reinterpret_cast<char*>(lParam);
  std::memcpy(out, item.text.c_str(), item.text.size() + 1);
  return static_cast<LRESULT>(item.text.size());
}

LRESULT GetItemRect(HWND hwnd, const ListBoxState& s, int index, LPARAM lParam) {
  // Index 0 in an empty list is accepted and gives the first row. The rectangle is in client
  // coordinates and may lie outside the client area for rows scrolled away.
  if (!lParam || (!Valid(s, index) && !(index == 0 && Count(s) == 0))) return LB_ERR;
  *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, index);
  return LB_OKAY;
}

// Returns the nearest item in the low word, and 1 in the high word when the point is outside the
// client area or past the items. An empty list gives item 0 with the high word 1. A point above
// the window becomes the row before top and is clamped, so with top 0 it gives item 0, flagged.
LRESULT ItemFromPoint(HWND hwnd, const ListBoxState& s, LPARAM lParam) {
  const POINT p = PointOf(lParam);
  RECT client;
  GetClientRect(hwnd, &client);
  if (Count(s) == 0) return MAKELONG(0, 1);
  const bool outside = !PtInRect(&client, p);
  int index = s.top + (p.y < 0 ? -1 : p.y / std::max(1, s.itemHeight));
  const bool beyond = index >= Count(s) || index < 0;
  index = std::clamp(index, 0, Count(s) - 1);
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(index), (outside || beyond) ? 1 : 0));
}

LRESULT SetItemHeight(HWND hwnd, ListBoxState& s, LPARAM lParam) {
  // The height is the low word of lParam; 0 and values over 255 are refused. wParam is ignored,
  // since every row has the same height.
  const int height = LOWORD(static_cast<std::uintptr_t>(lParam));
  if (height <= 0 || height > 255) return LB_ERR;
  s.itemHeight = height;
  OnSize(hwnd, s);
  return LB_OKAY;
}

LRESULT HandleListMessage(HWND hwnd, ListBoxState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Most messages carry an item index in wParam; converting through intptr_t keeps -1 as -1.
  const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (msg) {
    // Only LB_ADDSTRING honours LBS_SORT. LB_INSERTSTRING keeps the caller's index even in a
    // sorted list.
    case LB_ADDSTRING: return InsertItem(hwnd, s, -1, lParam, (StyleOf(hwnd) & LBS_SORT) != 0);
    case LB_INSERTSTRING: return InsertItem(hwnd, s, index, lParam, false);
    case LB_DELETESTRING: return DeleteItem(hwnd, s, index);
    case LB_RESETCONTENT: return ResetContent(hwnd, s);
    case LB_GETCOUNT: return Count(s);
    case LB_GETTEXT: return GetText(hwnd, s, index, lParam);
    case LB_GETTEXTLEN:
      if (!Valid(s, index)) return LB_ERR;
      // A list without strings reports the size of the value that LB_GETTEXT copies.
      return HasStrings(hwnd) ? static_cast<LRESULT>(s.items[static_cast<std::size_t>(index)].text.size())
                              : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_SETCURSEL:
      // Selects without LBN_SELCHANGE. -1 or any bad index clears the selection and returns
      // LB_ERR.
      Select(hwnd, s, index, false);
      return Valid(s, index) ? index : LB_ERR;
    case LB_GETCURSEL: return s.selected;
    // With a single selection, only the selected item reports 1.
    case LB_GETSEL: return Valid(s, index) ? (index == s.selected ? 1 : 0) : LB_ERR;
    case LB_SETSEL: return LB_ERR;  // multiple selection only
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
      if (!lParam || !HasStrings(hwnd)) return LB_ERR;
      // wParam is the start: the search begins after it and wraps, so -1 searches from the first
      // item.
      const int found = FindPrefix(s, index, reinterpret_cast<const char*>(lParam), msg == LB_FINDSTRINGEXACT);
      if (found < 0) return LB_ERR;
      // LB_SELECTSTRING selects the match without a notification.
      if (msg == LB_SELECTSTRING) Select(hwnd, s, found, false);
      return found;
    }
    case LB_GETITEMDATA:
      return Valid(s, index) ? static_cast<LRESULT>(s.items[static_cast<std::size_t>(index)].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!Valid(s, index)) return LB_ERR;
      s.items[static_cast<std::size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    case LB_GETITEMRECT: return GetItemRect(hwnd, s, index, lParam);
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX:
      // As with LB_GETITEMRECT, 0 is accepted in an empty list. SetTop may still settle on a lower
      // top than asked when the item is near the end.
      if (!Valid(s, index) && !(index == 0 && Count(s) == 0)) return LB_ERR;
      SetTop(hwnd, s, index);
      return LB_OKAY;
    case LB_ITEMFROMPOINT: return ItemFromPoint(hwnd, s, lParam);
    case LB_SETITEMHEIGHT: return SetItemHeight(hwnd, s, lParam);
    case LB_GETITEMHEIGHT: return s.itemHeight;
    case LB_GETCARETINDEX: return s.caret;
    case LB_SETCARETINDEX:
      if (!Valid(s, index)) return LB_ERR;
      // Moves the focus rectangle without changing the selection.
      s.caret = index;
      EnsureVisible(hwnd, s, index);
      Redraw(hwnd);
      return LB_OKAY;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is handled before the state lookup because it is what makes the state.
  // TrackOwnScrollBar sees every other message first, and a message it takes never reaches the
  // list.
  if (msg == WM_NCCREATE) return OnNcCreate(hwnd, wParam, lParam);
  if (TrackOwnScrollBar(hwnd, msg, wParam, lParam)) return 0;
  ListBoxState* state = StateOf(hwnd);
  // Messages before WM_NCCREATE or after WM_NCDESTROY have no state and go to the default
  // handling.
  if (!state) return DefWindowProc(hwnd, msg, wParam, lParam);
  ListBoxState& s = *state;
  switch (msg) {
    case WM_CREATE: return OnCreate(hwnd, s);
    case WM_NCDESTROY: return OnNcDestroy(hwnd, wParam, lParam);
    case WM_PAINT: return OnPaint(hwnd, s);
    // Erasing is left to OnPaint, which fills the background itself.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: return OnSize(hwnd, s);
    case WM_SETFONT: return OnSetFont(hwnd, s, wParam, lParam);
    case WM_GETFONT: return static_cast<LRESULT>(HandleValue(s.font));
    case WM_SETFOCUS: return OnSetFocus(hwnd, s);
    case WM_KILLFOCUS: return OnKillFocus(hwnd, s);
    case WM_ENABLE: Redraw(hwnd); return 0;
    // The dialog manager passes arrow keys and characters to the list; other keys keep their
    // dialog meaning.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: return OnKeyDown(hwnd, s, wParam);
    case WM_CHAR: return OnChar(hwnd, s, wParam);
    case WM_LBUTTONDOWN: return OnLButtonDown(hwnd, s, lParam);
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, s, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(hwnd, s);
    // Losing the capture any other way also ends the drag, without a button-up.
    case WM_CAPTURECHANGED: s.tracking = false; return 0;
    case WM_LBUTTONDBLCLK: return OnLButtonDblClk(hwnd, s, lParam);
    case WM_MOUSEWHEEL: return OnMouseWheel(hwnd, s, wParam);
    case WM_VSCROLL: return OnVScroll(hwnd, s, wParam);
    default: return HandleListMessage(hwnd, s, msg, wParam, lParam);
  }
}

// Links or unlinks a combo box; has no effect on a window without list state.
void SetListBoxCombo(HWND list, HWND combo) {
  if (ListBoxState* s = StateOf(list)) s->combo = combo;
}

HWND ListBoxCombo(HWND list) {
  ListBoxState* s = StateOf(list);
  return s ? s->combo : nullptr;
}

int ListBoxItemAt(HWND list, POINT client) {
  ListBoxState* s = StateOf(list);
  return s ? ItemAt(list, *s, client) : -1;
}

// Does nothing when the window has no list state.
void ListBoxSelect(HWND list, int index, bool notify) {
  if (ListBoxState* s = StateOf(list)) Select(list, *s, index, notify);
}

// False also when the window has no list state.
bool ListBoxNavigate(HWND list, int vk, bool notify) {
  ListBoxState* s = StateOf(list);
  return s && Navigate(list, *s, vk, notify);
}

}  // namespace win::controls
