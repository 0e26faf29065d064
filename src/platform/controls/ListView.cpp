// The list view "SysListView32": items with a text, a small image, a value and
// a state, shown as a list (LVS_LIST) or as report rows under columns
// (LVS_REPORT), told to the parent through WM_NOTIFY.
//
// Selection rules, by input:
//   left button on an item                select only it and focus it (LVN_ITEMCHANGED for
//                                         every item whose state changes), NM_CLICK
//   Ctrl + left button (multi-select)     toggle the item
//   left button beside the items          clear the selection, NM_CLICK with item -1
//   double click on an item               NM_DBLCLK, then LVN_ITEMACTIVATE
//   Enter (when the control gets it)      NM_RETURN, then LVN_ITEMACTIVATE for the focused item
//   arrows, Home/End, PgUp/PgDn           move the focus and select only it; in the list view
//                                         Left/Right move a column
//   typing                                the next item whose text starts with what was typed
//                                         in the last second (one letter again cycles)
// A parent that answers TRUE to LVN_ITEMCHANGING keeps the state as it was.
#include <algorithm>
#include <cstring>

#include "platform/controls/CommonControlsInternal.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListViewState.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Utf8.h"

namespace win::controls {
namespace {

// One table for all list views, built on first use. OnNcCreate adds a window's entry and
// OnNcDestroy takes it out again.
ControlStateTable<ListViewState>& States() {
  static ControlStateTable<ListViewState> table;
  return table;
}

int Count(const ListViewState& s) { return static_cast<int>(s.items.size()); }
bool Valid(const ListViewState& s, int i) { return i >= 0 && i < Count(s); }
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// The high bit of GetKeyState tells whether the key was down when the current message was posted.
bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool ControlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// --- notifications ------------------------------------------------------------

LRESULT NotifyItem(HWND hwnd, const ListViewState& s, UINT code, int index, UINT oldState, UINT newState,
                   UINT changed) {
  // Fills the item, the states and, for a valid index, the item's lParam. It returns the parent's
  // answer, which LVN_ITEMCHANGING and LVN_DELETEALLITEMS callers act on.
  NMLISTVIEW nm;
  nm.iItem = index;
  nm.uOldState = oldState;
  nm.uNewState = newState;
  nm.uChanged = changed;
  if (Valid(s, index)) nm.lParam = s.items[static_cast<std::size_t>(index)].param;
  return NotifyParent(hwnd, code, &nm.hdr);
}

void NotifyActivate(HWND hwnd, const ListViewState& s, UINT code, int index, POINT at) {
  // ptAction is the client point of the mouse message, or (0,0) for keyboard activation. uKeyFlags
  // records Shift and Ctrl at that moment.
  NMITEMACTIVATE nm;
  nm.iItem = index;
  nm.ptAction = at;
  if (Valid(s, index)) nm.lParam = s.items[static_cast<std::size_t>(index)].param;
  nm.uKeyFlags = (ShiftDown() ? LVKF_SHIFT : 0) | (ControlDown() ? LVKF_CONTROL : 0);
  NotifyParent(hwnd, code, &nm.hdr);
}

// --- item state -----------------------------------------------------------------

// Sets the bits of `mask` to `state` on one item, with the notifications.
// Returns false when the parent refused or the item is gone.
bool SetState(HWND hwnd, ListViewState& s, int index, UINT state, UINT mask) {
  if (!Valid(s, index)) return false;
  const UINT old = s.items[static_cast<std::size_t>(index)].state;
  // Only bits in `mask` change: old 0x3 with state 0 and mask 0x1 gives 0x2.
  const UINT next = (old & ~mask) | (state & mask);
  // No change sends no notifications and still counts as success.
  if (next == old) return true;
  // A nonzero answer to LVN_ITEMCHANGING keeps the old state.
  if (NotifyItem(hwnd, s, LVN_ITEMCHANGING, index, old, next, LVIF_STATE)) return false;
  // The parent may have deleted items while handling the notification, so the index is checked
  // again.
  if (!Valid(s, index)) return false;
  // Only one item holds the focus, and a single-selection view one selection.
  if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
    // Taking the focus first clears it from the previous holder, through a recursive call that
    // sends its own notifications.
    if (Valid(s, s.focus) && s.focus != index) SetState(hwnd, s, s.focus, 0, LVIS_FOCUSED);
    s.focus = index;
  } else if (!(next & LVIS_FOCUSED) && (old & LVIS_FOCUSED) && s.focus == index) {
    // Losing the focus empties s.focus only when this item was recorded as the holder.
    s.focus = -1;
  }
  // In an LVS_SINGLESEL view a new selection first deselects every other selected item. Each goes
  // through SetState, so each gets its own changing and changed notifications.
  if ((next & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (StyleOf(hwnd) & LVS_SINGLESEL)) {
    for (int i = 0; i < Count(s); ++i)
      if (i != index && (s.items[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
        SetState(hwnd, s, i, 0, LVIS_SELECTED);
  }
  // The recursive calls notified the parent again, and it may have deleted items meanwhile.
  if (!Valid(s, index)) return false;
  // The new state is written only after focus and selection were taken from the other items, and
  // LVN_ITEMCHANGED follows it.
  s.items[static_cast<std::size_t>(index)].state = next;
  NotifyItem(hwnd, s, LVN_ITEMCHANGED, index, old, next, LVIF_STATE);
  Redraw(hwnd);
  return true;
}

// Deselects every other item, then selects and focuses `index`, makes it the selection mark and
// scrolls it into view. With -1 it only clears the selection, and the focus stays where it was.
// The parent can still refuse any single change.
void SelectOnly(HWND hwnd, ListViewState& s, int index) {
  for (int i = 0; i < Count(s); ++i)
    if (i != index && (s.items[static_cast<std::size_t>(i)].state & LVIS_SELECTED)) SetState(hwnd, s, i, 0, LVIS_SELECTED);
  if (Valid(s, index)) {
    SetState(hwnd, s, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    s.mark = index;
    ListViewEnsureVisible(hwnd, s, index, false);
  }
}

int SelectedCount(const ListViewState& s) {
  return static_cast<int>(std::count_if(s.items.begin(), s.items.end(),
                                        [](const ListViewItem& i) { return (i.state & LVIS_SELECTED) != 0; }));
}

// --- creation and basics ------------------------------------------------------------

LRESULT OnNcCreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Only the state is made here; WM_CREATE adds the header.
  States().Create(hwnd);
  return DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam);
}

LRESULT OnNcDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  auto state = States().Take(hwnd);
  // Without LVS_SHAREIMAGELISTS the view destroys any image lists still set in it. With that style
  // they are left to the caller.
  if (state && !(StyleOf(hwnd) & LVS_SHAREIMAGELISTS)) {
    for (HIMAGELIST list : {state->smallImages, state->normalImages, state->stateImages})
      if (list) ImageList_Destroy(list);
  }
  return DefWindowProc(hwnd, WM_NCDESTROY, wParam, lParam);
}

LRESULT OnPaint(HWND hwnd, ListViewState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return 0;
  // Drawing is done by ListViewPaint, limited to the invalid rectangle.
  ListViewPaint(hwnd, s, dc, ps.rcPaint);
  EndPaint(hwnd, &ps);
  return 0;
}

// --- keyboard ---------------------------------------------------------------------

int KeyTarget(HWND hwnd, const ListViewState& s, int vk) {
  // The index the keyboard moves the focus to, or -1 for other keys. With no focused item, End
  // goes to the last item and the other navigation keys to the first.
  const int n = Count(s);
  const int from = Valid(s, s.focus) ? s.focus : -1;
  const bool list = ListViewKind(hwnd) == LVS_LIST;
  // In list view items run down columns of `rows` items, so Left and Right jump a column and a
  // page is a screen of columns. In report view a page is one row less than the visible rows, at
  // least 1. In list view with 6 rows and 3 visible columns, a page is 18, and Left from 20 goes
  // to 14.
  const int rows = list ? ListViewRowsPerColumn(hwnd, s) : 1;
  const int page = list ? rows * ListViewVisibleColumns(hwnd, s) : std::max(1, ListViewVisibleRows(hwnd, s) - 1);
  if (from < 0) return (vk == VK_END) ? n - 1 : 0;
  switch (vk) {
    case VK_UP: return std::max(0, from - 1);
    case VK_DOWN: return std::min(n - 1, from + 1);
    // In list view, Left in the first column stays put. In report view, Left and Right leave the
    // focus where it is.
    case VK_LEFT: return list ? (from - rows >= 0 ? from - rows : from) : from;
    // Right from the last column lands on the last item.
    case VK_RIGHT: return list ? (from + rows < n ? from + rows : n - 1) : from;
    case VK_PRIOR: return std::max(0, from - page);
    case VK_NEXT: return std::min(n - 1, from + page);
    case VK_HOME: return 0;
    case VK_END: return n - 1;
    default: return -1;
  }
}

LRESULT OnKeyDown(HWND hwnd, ListViewState& s, WPARAM vk) {
  // LVN_KEYDOWN goes out first, for every key. The IsWindow checks stop the handler once the
  // parent destroyed the view while handling a notification.
  NMLVKEYDOWN key;
  key.wVKey = static_cast<WORD>(vk);
  NotifyParent(hwnd, LVN_KEYDOWN, &key.hdr);
  if (!IsWindow(hwnd)) return 0;
  switch (static_cast<int>(vk)) {
    case VK_RETURN:
      NotifyParent(hwnd, NM_RETURN);
      // Enter sends NM_RETURN, then activates the focused item if there is one.
      if (IsWindow(hwnd) && Valid(s, s.focus)) NotifyActivate(hwnd, s, LVN_ITEMACTIVATE, s.focus, POINT{});
      return 0;
    case VK_SPACE:
      // Space only adds the focused item to the selection; it never clears other items.
      if (Valid(s, s.focus)) SetState(hwnd, s, s.focus, LVIS_SELECTED, LVIS_SELECTED);
      return 0;
    default: break;
  }
  if (Count(s) == 0) return 0;
  const int target = KeyTarget(hwnd, s, static_cast<int>(vk));
  if (target < 0) return 0;
  // In a multi-select view, Ctrl with a navigation key moves only the focus and leaves the
  // selection alone. Otherwise the target becomes the only selected item.
  if (ControlDown() && !(StyleOf(hwnd) & LVS_SINGLESEL)) {
    SetState(hwnd, s, target, LVIS_FOCUSED, LVIS_FOCUSED);
    ListViewEnsureVisible(hwnd, s, target, false);
  } else {
    SelectOnly(hwnd, s, target);
  }
  return 0;
}

std::string Utf8Of(char32_t c) { return EncodeUtf8(std::u32string_view(&c, 1)); }

LRESULT OnChar(HWND hwnd, ListViewState& s, WPARAM ch) {
  // Builds a type-ahead string from characters typed less than a second apart, timed with
  // GetMessageTime. The unsigned subtraction stays right when the tick count wraps.
  if (ch < 0x20 || Count(s) == 0) return 0;
  const DWORD now = static_cast<DWORD>(GetMessageTime());
  // A gap over 1000 ms starts a new search string.
  if (now - s.typedAt > 1000) s.typed.clear();
  s.typedAt = now;
  s.typed += Utf8Of(static_cast<char32_t>(ch));
  // One letter typed again and again steps through the items that start with it.
  const std::u32string folded = FoldCase(s.typed);
  // The comparison is case-folded, so "aA" counts as one letter typed twice.
  const bool repeated = std::all_of(folded.begin(), folded.end(), [&](char32_t c) { return c == folded[0]; });
  const std::string prefix = repeated ? Utf8Of(static_cast<char32_t>(ch)) : s.typed;
  const int n = Count(s);
  const int start = Valid(s, s.focus) ? s.focus : 0;
  // A repeated letter searches from the item after the focus, so each press moves on. A longer
  // string starts at the focused item itself, so it keeps matching while "ab" is typed after "a".
  // Without a focus the search starts at 0.
  const int first = (repeated || !Valid(s, s.focus)) ? (Valid(s, s.focus) ? start + 1 : 0) : start;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    if (StartsWithNoCase(s.items[static_cast<std::size_t>(i)].text, prefix)) {
      // The first match becomes the only selection; no match changes nothing.
      SelectOnly(hwnd, s, i);
      break;
    }
  }
  return 0;
}

// --- mouse ------------------------------------------------------------------------

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT OnLButtonDown(HWND hwnd, ListViewState& s, LPARAM lParam) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  const POINT p = PointOf(lParam);
  UINT flags = 0;
  // The hit test gives the item under the point, or -1 beside the items.
  const int index = ListViewHitTest(hwnd, s, p, &flags, nullptr);
  // In a multi-select view, Ctrl-click toggles the item's selection and gives it the focus,
  // leaving other items alone.
  if (index >= 0 && ControlDown() && !(StyleOf(hwnd) & LVS_SINGLESEL)) {
    const bool on = (s.items[static_cast<std::size_t>(index)].state & LVIS_SELECTED) != 0;
    SetState(hwnd, s, index, (on ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  } else if (index >= 0) {
    SelectOnly(hwnd, s, index);
  } else {
    // A click beside the items clears the selection.
    SelectOnly(hwnd, s, -1);
  }
  // NM_CLICK goes out even for a miss, with item -1, unless the view was destroyed during the
  // state notifications.
  if (IsWindow(hwnd)) NotifyActivate(hwnd, s, NM_CLICK, index, p);
  return 0;
}

LRESULT OnLButtonDblClk(HWND hwnd, ListViewState& s, LPARAM lParam) {
  const POINT p = PointOf(lParam);
  const int index = ListViewHitTest(hwnd, s, p, nullptr, nullptr);
  if (index >= 0) SelectOnly(hwnd, s, index);
  if (!IsWindow(hwnd)) return 0;
  NotifyActivate(hwnd, s, NM_DBLCLK, index, p);
  // LVN_ITEMACTIVATE follows NM_DBLCLK only for a double click on an item.
  if (IsWindow(hwnd) && index >= 0) NotifyActivate(hwnd, s, LVN_ITEMACTIVATE, index, p);
  return 0;
}

LRESULT OnRButtonDown(HWND hwnd, ListViewState& s, LPARAM lParam) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  const POINT p = PointOf(lParam);
  const int index = ListViewHitTest(hwnd, s, p, nullptr, nullptr);
  // A right click on an unselected item makes it the only selection. On an item already selected,
  // a multiple selection stays as it is.
  if (index >= 0 && !(s.items[static_cast<std::size_t>(index)].state & LVIS_SELECTED)) SelectOnly(hwnd, s, index);
  if (IsWindow(hwnd)) NotifyActivate(hwnd, s, NM_RCLICK, index, p);
  return 0;
}

LRESULT OnMouseWheel(HWND hwnd, ListViewState& s, WPARAM wParam) {
  const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
  // Report views scroll three rows per notch. List views scroll one column per notch, with scrollY
  // held at 0.
  if (ListViewKind(hwnd) == LVS_REPORT)
    ListViewScrollTo(hwnd, s, s.scrollX, s.scrollY - 3 * notches);
  else
    ListViewScrollTo(hwnd, s, s.scrollX - notches, 0);
  return 0;
}

// Turns a scroll-bar request into a new position in the bar's units. The result is not clamped
// here, and `max` is only the target of SB_BOTTOM. Unknown codes such as SB_ENDSCROLL keep `pos`.
int ScrollTarget(HWND hwnd, int bar, WPARAM wParam, int pos, int line, int page, int max) {
  switch (static_cast<int>(LOWORD(wParam))) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return max;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      return GetScrollInfo(hwnd, bar, &si) ? si.nTrackPos : HIWORD(wParam);
    }
    default: return pos;
  }
}

LRESULT OnHScroll(HWND hwnd, ListViewState& s, WPARAM wParam) {
  // scrollX counts pixels in report view (16 per line, the width of the item area per page) and
  // columns in list view (one per line, the visible columns per page).
  const bool report = ListViewKind(hwnd) == LVS_REPORT;
  RECT area = ListViewItemsArea(hwnd, s);
  const int page = report ? std::max(1, static_cast<int>(area.right - area.left)) : ListViewVisibleColumns(hwnd, s);
  const int line = report ? 16 : 1;
  const int x = ScrollTarget(hwnd, SB_HORZ, wParam, s.scrollX, line, page, 1 << 20);
  ListViewScrollTo(hwnd, s, x, s.scrollY);
  return 0;
}

LRESULT OnVScroll(HWND hwnd, ListViewState& s, WPARAM wParam) {
  // Only report views scroll vertically, in rows; SB_BOTTOM aims at the item count.
  if (ListViewKind(hwnd) != LVS_REPORT) return 0;
  const int y = ScrollTarget(hwnd, SB_VERT, wParam, s.scrollY, 1, ListViewVisibleRows(hwnd, s), Count(s));
  ListViewScrollTo(hwnd, s, s.scrollX, y);
  return 0;
}

// --- LVM_ messages ---------------------------------------------------------------

void ReadItem(ListViewItem& item, const LVITEM& in) {
  // Copies only the fields named in the mask. LPSTR_TEXTCALLBACK and null are not stored, so the
  // text stays as it was (empty for a new item).
  if ((in.mask & LVIF_TEXT) && in.pszText && in.pszText != LPSTR_TEXTCALLBACK) item.text = in.pszText;
  if (in.mask & LVIF_IMAGE) item.image = in.iImage;
  if (in.mask & LVIF_PARAM) item.param = in.lParam;
  if (in.mask & LVIF_INDENT) item.indent = in.iIndent;
}

int SortedPosition(HWND hwnd, const ListViewState& s, const std::string& text) {
  // A linear scan for the first item the new text sorts before (ascending) or after (descending),
  // ignoring case, so equal texts go after the ones already there. Descending, "b" inserted into
  // [c, a] lands at 1.
  const bool descending = (StyleOf(hwnd) & LVS_SORTDESCENDING) != 0;
  int i = 0;
  for (; i < Count(s); ++i) {
    const int c = CompareNoCase(text, s.items[static_cast<std::size_t>(i)].text);
    if (descending ? c > 0 : c < 0) break;
  }
  return i;
}

LRESULT InsertItem(HWND hwnd, ListViewState& s, const LVITEM* in) {
  // Only iSubItem 0 inserts. iItem is clamped to 0..count, so a large index appends; in sorted
  // styles the text decides the position instead.
  if (!in || in->iSubItem != 0) return -1;
  ListViewItem item;
  ReadItem(item, *in);
  int index = std::clamp(in->iItem, 0, Count(s));
  if (StyleOf(hwnd) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) index = SortedPosition(hwnd, s, item.text);
  s.items.insert(s.items.begin() + index, std::move(item));
  // The focus and the mark move with their items.
  if (s.focus >= index) ++s.focus;
  if (s.mark >= index) ++s.mark;
  // LVN_INSERTITEM goes out before any initial state is applied, so the state notifications follow
  // it.
  NotifyItem(hwnd, s, LVN_INSERTITEM, index, 0, 0, 0);
  // The parent may have deleted items while handling LVN_INSERTITEM.
  if (Valid(s, index) && (in->mask & LVIF_STATE) && in->stateMask)
    SetState(hwnd, s, index, in->state, in->stateMask);
  ListViewUpdateScrollBars(hwnd, s);
  Redraw(hwnd);
  return index;
}

LRESULT SetItem(HWND hwnd, ListViewState& s, const LVITEM* in) {
  // For a subitem only the text can be set. The subitem list grows with empty entries up to
  // iSubItem, and the text is stored at iSubItem-1: setting subitem 3 on an item with one subitem
  // text makes three, the middle one empty. LPSTR_TEXTCALLBACK becomes an empty text.
  if (!in || !Valid(s, in->iItem)) return FALSE;
  ListViewItem& item = s.items[static_cast<std::size_t>(in->iItem)];
  if (in->iSubItem > 0) {
    if (!(in->mask & LVIF_TEXT) || !in->pszText) return FALSE;
    const std::size_t sub = static_cast<std::size_t>(in->iSubItem);
    if (item.subItems.size() < sub) item.subItems.resize(sub);
    item.subItems[sub - 1] = in->pszText == LPSTR_TEXTCALLBACK ? std::string() : in->pszText;
  } else {
    ReadItem(item, *in);
    // State goes through SetState, so it is notified and can be refused. The other fields were
    // already written, and the result is TRUE either way.
    if ((in->mask & LVIF_STATE) && in->stateMask) SetState(hwnd, s, in->iItem, in->state, in->stateMask);
  }
  ListViewUpdateScrollBars(hwnd, s);
  Redraw(hwnd);
  return TRUE;
}

// Subitem 0 or less is the item's own text. Subitems past those stored read as a shared empty
// string.
const std::string& TextOf(const ListViewItem& item, int subItem) {
  static const std::string empty;
  if (subItem <= 0) return item.text;
  const std::size_t sub = static_cast<std::size_t>(subItem);
  return sub <= item.subItems.size() ? item.subItems[sub - 1] : empty;
}

LRESULT GetItem(const ListViewState& s, LVITEM* out) {
  // Fills only what the mask asks for: the text through CopyTextOut into a buffer of cchTextMax
  // characters, and the state limited to stateMask.
  if (!out || !Valid(s, out->iItem)) return FALSE;
  const ListViewItem& item = s.items[static_cast<std::size_t>(out->iItem)];
  if (out->mask & LVIF_TEXT) CopyTextOut(TextOf(item, out->iSubItem), out->pszText, out->cchTextMax);
  if (out->mask & LVIF_IMAGE) out->iImage = item.image;
  if (out->mask & LVIF_PARAM) out->lParam = item.param;
  if (out->mask & LVIF_STATE) out->state = item.state & out->stateMask;
  if (out->mask & LVIF_INDENT) out->iIndent = item.indent;
  return TRUE;
}

LRESULT DeleteItem(HWND hwnd, ListViewState& s, int index) {
  if (!Valid(s, index)) return FALSE;
  // LVN_DELETEITEM goes out while the item still exists, so it carries the item's lParam. The
  // index is then checked again in case the parent deleted items.
  NotifyItem(hwnd, s, LVN_DELETEITEM, index, 0, 0, 0);
  if (!Valid(s, index)) return FALSE;
  s.items.erase(s.items.begin() + index);
  // The focus and the mark clear when their item goes, and move up when they come after it.
  if (s.focus == index) s.focus = -1;
  else if (s.focus > index) --s.focus;
  if (s.mark == index) s.mark = -1;
  else if (s.mark > index) --s.mark;
  ListViewUpdateScrollBars(hwnd, s);
  Redraw(hwnd);
  return TRUE;
}

LRESULT DeleteAllItems(HWND hwnd, ListViewState& s) {
  // A parent that answers TRUE to LVN_DELETEALLITEMS does not want one notification per item.
  const bool quiet = NotifyItem(hwnd, s, LVN_DELETEALLITEMS, -1, 0, 0, 0) != 0;
  // Each item is announced by its current index, since nothing is removed until the loop ends.
  if (!quiet)
    for (int i = 0; i < Count(s); ++i) NotifyItem(hwnd, s, LVN_DELETEITEM, i, 0, 0, 0);
  s.items.clear();
  s.focus = s.mark = -1;
  // An empty view starts scrolled to the origin.
  s.scrollX = s.scrollY = 0;
  ListViewUpdateScrollBars(hwnd, s);
  Redraw(hwnd);
  return TRUE;
}

bool Matches(const ListViewItem& item, UINT flags) {
  // With neither flag every item matches; each flag that is set must hold.
  if ((flags & LVNI_SELECTED) && !(item.state & LVIS_SELECTED)) return false;
  if ((flags & LVNI_FOCUSED) && !(item.state & LVIS_FOCUSED)) return false;
  return true;
}

LRESULT GetNextItem(HWND hwnd, const ListViewState& s, int start, UINT flags) {
  // With a direction it walks from `start`, which must be valid: one item up or down, or one
  // column of `rows` left or right in list view. Left and right in report view find nothing. In
  // list view with 5 rows, start 7 and LVNI_TORIGHT, it tries 12, 17 and so on.
  const UINT direction = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
  if (direction) {
    if (!Valid(s, start)) return -1;
    const bool list = ListViewKind(hwnd) == LVS_LIST;
    const int rows = list ? ListViewRowsPerColumn(hwnd, s) : 1;
    int step = 0;
    // When several direction bits are set, ABOVE wins over BELOW, and both win over the side
    // directions.
    if (direction & LVNI_ABOVE) step = -1;
    else if (direction & LVNI_BELOW) step = 1;
    else if (direction & LVNI_TOLEFT) step = list ? -rows : 0;
    else step = list ? rows : 0;
    if (step == 0) return -1;
    for (int i = start + step; Valid(s, i); i += step)
      if (Matches(s.items[static_cast<std::size_t>(i)], flags)) return i;
    return -1;
  }
  // Without a direction it scans forward from the item after `start`, so -1 starts at item 0.
  for (int i = std::max(0, start + 1); i < Count(s); ++i)
    if (Matches(s.items[static_cast<std::size_t>(i)], flags)) return i;
  return -1;
}

LRESULT FindItem(const ListViewState& s, int start, const LVFINDINFO* info) {
  // With LVFI_PARAM it compares the item values. Otherwise it compares the text, ignoring case,
  // whole or as a prefix with LVFI_PARTIAL. Without LVFI_PARAM and without a string nothing
  // matches.
  if (!info) return -1;
  const int n = Count(s);
  const int first = std::max(0, start + 1);
  // The search starts after `start`. With LVFI_WRAP it covers every item, the start item last;
  // otherwise it stops at the end. With 5 items and start 3, no wrap checks only 4, and wrap
  // checks 4, 0, 1, 2, 3.
  const int span = (info->flags & LVFI_WRAP) ? n : n - first;
  for (int k = 0; k < span; ++k) {
    const int i = (first + k) % std::max(1, n);
    const ListViewItem& item = s.items[static_cast<std::size_t>(i)];
    if (info->flags & LVFI_PARAM) {
      if (item.param == info->lParam) return i;
    } else if (info->psz) {
      const bool partial = (info->flags & LVFI_PARTIAL) != 0;
      if (partial ? StartsWithNoCase(item.text, info->psz) : CompareNoCase(item.text, info->psz) == 0) return i;
    }
  }
  return -1;
}

LRESULT SetItemState(HWND hwnd, ListViewState& s, WPARAM wParam, const LVITEM* in) {
  if (!in) return FALSE;
  const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  // wParam -1 applies the state to every item, each notified and refusable on its own. The result
  // is TRUE even if some items were refused.
  if (index == -1) {
    for (int i = 0; i < Count(s); ++i) SetState(hwnd, s, i, in->state, in->stateMask);
    return TRUE;
  }
  return SetState(hwnd, s, index, in->state, in->stateMask) ? TRUE : FALSE;
}

// --- the header child ------------------------------------------------------------------

void MakeHeader(HWND hwnd, ListViewState& s) {
  // The header is made in every view, without WS_VISIBLE and at zero size; ListViewPlaceHeader
  // then takes care of it.
  s.header = CreateWindowEx(0, WC_HEADER, "", WS_CHILD | HDS_HORZ | HDS_BUTTONS | HDS_FULLDRAG, 0, 0, 0, 0, hwnd,
                            nullptr, nullptr, nullptr);
  ListViewPlaceHeader(hwnd, s);
}

HDITEM HeaderItemOf(const ListViewColumn& column) {
  HDITEM item;
  // pszText points into the column's own string, so the item is used right away by the caller.
  // Formats other than right and centre map to left.
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.pszText = const_cast<char*>(column.text.c_str());
  item.cxy = column.width;
  item.fmt = HDF_STRING | (column.fmt == LVCFMT_RIGHT ? HDF_RIGHT : column.fmt == LVCFMT_CENTER ? HDF_CENTER : HDF_LEFT);
  return item;
}

void SyncHeaderItem(const ListViewState& s, int index) {
  // Does nothing when there is no header or the index is out of range.
  if (!s.header || index < 0 || index >= static_cast<int>(s.columns.size())) return;
  HDITEM item = HeaderItemOf(s.columns[static_cast<std::size_t>(index)]);
  SendMessage(s.header, HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// The user dragged a divider or clicked a column title.
LRESULT OnHeaderNotify(HWND hwnd, ListViewState& s, const NMHEADER* nm) {
  const int index = nm->iItem;
  switch (nm->hdr.code) {
    case HDN_ITEMCHANGED:
      // Only a real width change from the header is taken over; equal widths and other changes are
      // ignored.
      if (index >= 0 && index < static_cast<int>(s.columns.size()) && nm->pitem && (nm->pitem->mask & HDI_WIDTH) &&
          s.columns[static_cast<std::size_t>(index)].width != nm->pitem->cxy) {
        s.columns[static_cast<std::size_t>(index)].width = nm->pitem->cxy;
        ListViewUpdateScrollBars(hwnd, s);
        Redraw(hwnd);
      }
      return 0;
    case HDN_ITEMCLICK: {
      NMLISTVIEW click;
      // LVN_COLUMNCLICK carries the clicked column's index in iSubItem.
      click.iSubItem = index;
      NotifyParent(hwnd, LVN_COLUMNCLICK, &click.hdr);
      return 0;
    }
    default: return 0;
  }
}

LRESULT InsertColumn(HWND hwnd, ListViewState& s, int index, const LVCOLUMN* in) {
  // A negative index fails and an index past the end appends. Without LVCF_SUBITEM the column
  // shows the subitem matching its position. Returns the index used.
  if (!in || index < 0) return -1;
  ListViewColumn column;
  if ((in->mask & LVCF_TEXT) && in->pszText) column.text = in->pszText;
  if (in->mask & LVCF_WIDTH) column.width = std::max(0, in->cx);
  if (in->mask & LVCF_FMT) column.fmt = in->fmt;
  index = std::min(index, static_cast<int>(s.columns.size()));
  column.subItem = (in->mask & LVCF_SUBITEM) ? in->iSubItem : index;
  s.columns.insert(s.columns.begin() + index, std::move(column));
  if (s.header) {
    HDITEM item = HeaderItemOf(s.columns[static_cast<std::size_t>(index)]);
    SendMessage(s.header, HDM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
  ListViewUpdateScrollBars(hwnd, s);
  Redraw(hwnd);
  return index;
}

LRESULT SetColumn(HWND hwnd, ListViewState& s, int index, const LVCOLUMN* in) {
  // Changes only the fields in the mask, then pushes the column to the header.
  if (!in || index < 0 || index >= static_cast<int>(s.columns.size())) return FALSE;
  ListViewColumn& column = s.columns[static_cast<std::size_t>(index)];
  if ((in->mask & LVCF_TEXT) && in->pszText) column.text = in->pszText;
  if (in->mask & LVCF_WIDTH) column.width = std::max(0, in->cx);
  if (in->mask & LVCF_FMT) column.fmt = in->fmt;
  if (in->mask & LVCF_SUBITEM) column.subItem = in->iSubItem;
  SyncHeaderItem(s, index);
  ListViewUpdateScrollBars(hwnd, s);
  Redraw(hwnd);
  return TRUE;
}

LRESULT GetColumn(const ListViewState& s, int index, LVCOLUMN* out) {
  if (!out || index < 0 || index >= static_cast<int>(s.columns.size())) return FALSE;
  const ListViewColumn& column = s.columns[static_cast<std::size_t>(index)];
  if (out->mask & LVCF_TEXT) CopyTextOut(column.text, out->pszText, out->cchTextMax);
  if (out->mask & LVCF_WIDTH) out->cx = column.width;
  if (out->mask & LVCF_FMT) out->fmt = column.fmt;
  if (out->mask & LVCF_SUBITEM) out->iSubItem = column.subItem;
  return TRUE;
}

LRESULT SetColumnWidth(HWND hwnd, ListViewState& s, int index, int width) {
  // In list view a single width serves every column and `index` is ignored; negative values are
  // stored as 0.
  if (ListViewKind(hwnd) == LVS_LIST) {
    s.listColumnWidth = width < 0 ? 0 : width;
  } else {
    if (index < 0 || index >= static_cast<int>(s.columns.size())) return FALSE;
    ListViewColumn& column = s.columns[static_cast<std::size_t>(index)];
    // Autosize measures each item's text in this column plus 12 pixels, with 20 more in column 0
    // when there is a small image list. USEHEADER also counts the header text. A widest cell of 80
    // px in column 0 with small images gives 112.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
      int widest = width == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(s.font, column.text) + 12 : 0;
      // Column 0 reads the item text. Any other column reads the subitem it shows, at least
      // subitem 1.
      const int sub = index == 0 ? 0 : std::max(1, column.subItem);
      for (const ListViewItem& item : s.items) {
        int w = TextWidth(s.font, TextOf(item, sub)) + 12;
        if (sub == 0 && s.smallImages) w += 20;
        widest = std::max(widest, w);
      }
      // The last column fills what is left of the view when asked to use the header.
      if (width == LVSCW_AUTOSIZE_USEHEADER && index + 1 == static_cast<int>(s.columns.size())) {
        RECT area = ListViewItemsArea(hwnd, s);
        // `rest` is the area's width minus the other columns. A 500 px area with columns totalling
        // 300, this one 100 of them, leaves 300.
        const int rest = static_cast<int>(area.right - area.left) - (ListViewTotalWidth(s) - column.width);
        widest = std::max(widest, rest);
      }
      column.width = widest;
    } else {
      column.width = std::max(0, width);
    }
    SyncHeaderItem(s, index);
  }
  ListViewUpdateScrollBars(hwnd, s);
  Redraw(hwnd);
  return TRUE;
}

LRESULT SortItems(HWND hwnd, ListViewState& s, LPARAM data, PFNLVCOMPARE compare) {
  if (!compare) return FALSE;
  // Compares the items' lParam values with the caller's function, passing `data` third. The sort
  // is stable, so equal items keep their order, and no notifications are sent.
  std::stable_sort(s.items.begin(), s.items.end(), [&](const ListViewItem& a, const ListViewItem& b) {
    return compare(a.param, b.param, data) < 0;
  });
  // The focus and the mark are found again from the item that holds LVIS_FOCUSED, or set to -1.
  s.focus = s.mark = -1;
  for (int i = 0; i < Count(s); ++i)
    if (s.items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) s.focus = s.mark = i;
  Redraw(hwnd);
  return TRUE;
}

LRESULT SetImageList(HWND hwnd, ListViewState& s, WPARAM which, HIMAGELIST list) {
  // Swaps the small, normal or state list and returns the previous one, which is not destroyed
  // here. Other kinds return 0 and change nothing.
  HIMAGELIST* slot = which == static_cast<WPARAM>(LVSIL_SMALL)    ? &s.smallImages
                     : which == static_cast<WPARAM>(LVSIL_NORMAL) ? &s.normalImages
                     : which == static_cast<WPARAM>(LVSIL_STATE)  ? &s.stateImages
                                                                   : nullptr;
  if (!slot) return 0;
  HIMAGELIST old = *slot;
  *slot = list;
  ListViewUpdateScrollBars(hwnd, s);
  Redraw(hwnd);
  return static_cast<LRESULT>(HandleValue(old));
}

LRESULT SetView(HWND hwnd, ListViewState& s, DWORD view) {
  // Only views up to LV_VIEW_LIST are accepted. The view is kept in the style bits, scrolling goes
  // back to the origin, and the focused item is brought into view.
  if (view > LV_VIEW_LIST) return -1;
  const DWORD style = (StyleOf(hwnd) & ~LVS_TYPEMASK) | view;
  SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
  s.scrollX = s.scrollY = 0;
  ListViewUpdateScrollBars(hwnd, s);
  ListViewEnsureVisible(hwnd, s, s.focus, false);
  Redraw(hwnd);
  return 1;
}

LRESULT HandleListViewMessage(HWND hwnd, ListViewState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  // wParam carries the item or column index; converting through intptr_t keeps -1 as -1.
  const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (msg) {
    case LVM_GETITEMCOUNT: return Count(s);
    case LVM_INSERTITEM: return InsertItem(hwnd, s, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEM: return SetItem(hwnd, s, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEM: return GetItem(s, reinterpret_cast<LVITEM*>(lParam));
    case LVM_GETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      if (!item || !Valid(s, index)) return 0;
      return CopyTextOut(TextOf(s.items[static_cast<std::size_t>(index)], item->iSubItem), item->pszText,
                         item->cchTextMax);
    }
    case LVM_SETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      if (!item) return FALSE;
      // A copy lets wParam supply iItem and limits the change to the text without touching the
      // caller's struct.
      LVITEM copy = *item;
      copy.iItem = index;
      copy.mask = LVIF_TEXT;
      return SetItem(hwnd, s, &copy);
    }
    case LVM_DELETEITEM: return DeleteItem(hwnd, s, index);
    case LVM_DELETEALLITEMS: return DeleteAllItems(hwnd, s);
    // Only the low word of lParam holds the LVNI_ flags.
    case LVM_GETNEXTITEM: return GetNextItem(hwnd, s, index, static_cast<UINT>(LOWORD(lParam)));
    case LVM_FINDITEM: return FindItem(s, index, reinterpret_cast<const LVFINDINFO*>(lParam));
    case LVM_GETITEMSTATE:
      return Valid(s, index) ? static_cast<LRESULT>(s.items[static_cast<std::size_t>(index)].state &
                                                    static_cast<UINT>(lParam))
                             : 0;
    case LVM_SETITEMSTATE: return SetItemState(hwnd, s, wParam, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETSELECTEDCOUNT: return SelectedCount(s);
    case LVM_GETSELECTIONMARK: return s.mark;
    case LVM_SETSELECTIONMARK: {
      const int old = s.mark;
      // The mark is stored as given and the old one returned.
      s.mark = static_cast<int>(lParam);
      return old;
    }
    case LVM_ENSUREVISIBLE:
      if (!Valid(s, index)) return FALSE;
      ListViewEnsureVisible(hwnd, s, index, lParam != 0);
      return TRUE;
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r || !Valid(s, index)) return FALSE;
      *r = ListViewItemRect(hwnd, s, index, r->left);
      return TRUE;
    }
    case LVM_HITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->iItem = ListViewHitTest(hwnd, s, info->pt, &info->flags, &info->iSubItem);
      return info->iItem;
    }
    case LVM_INSERTCOLUMN: return InsertColumn(hwnd, s, index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN: return SetColumn(hwnd, s, index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETCOLUMN: return GetColumn(s, index, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN:
      if (index < 0 || index >= static_cast<int>(s.columns.size())) return FALSE;
      s.columns.erase(s.columns.begin() + index);
      if (s.header) SendMessage(s.header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0);
      ListViewUpdateScrollBars(hwnd, s);
      Redraw(hwnd);
      return TRUE;
    case LVM_GETCOLUMNWIDTH:
      if (ListViewKind(hwnd) == LVS_LIST) return ListViewColumnWidth(hwnd, s);
      return index >= 0 && index < static_cast<int>(s.columns.size()) ? s.columns[static_cast<std::size_t>(index)].width
                                                                        : 0;
    // The width is read as a signed 16-bit value, so the negative autosize codes survive.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(hwnd, s, index, static_cast<int>(static_cast<std::int16_t>(LOWORD(lParam))));
    case LVM_GETHEADER: return static_cast<LRESULT>(HandleValue(s.header));
    case LVM_GETTOPINDEX:
      // Report views count scrollY in rows. List views turn the column offset into an item index:
      // column 2 with 10 rows per column gives 20.
      return ListViewKind(hwnd) == LVS_REPORT ? s.scrollY : s.scrollX * ListViewRowsPerColumn(hwnd, s);
    case LVM_GETCOUNTPERPAGE:
      return ListViewKind(hwnd) == LVS_REPORT ? ListViewVisibleRows(hwnd, s)
                                              : ListViewRowsPerColumn(hwnd, s) * ListViewVisibleColumns(hwnd, s);
    case LVM_SCROLL:
      // In report view dy pixels become whole rows, rounded toward zero, while dx is added to the
      // pixel offset. In list view dx becomes whole columns.
      if (ListViewKind(hwnd) == LVS_REPORT)
        ListViewScrollTo(hwnd, s, s.scrollX + index, s.scrollY + static_cast<int>(lParam) / ListViewItemHeight(s));
      else
        ListViewScrollTo(hwnd, s, s.scrollX + index / std::max(1, ListViewColumnWidth(hwnd, s)), 0);
      return TRUE;
    case LVM_SORTITEMS: return SortItems(hwnd, s, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_SETIMAGELIST: return SetImageList(hwnd, s, wParam, MakeHandle<HIMAGELIST>(static_cast<std::uintptr_t>(lParam)));
    case LVM_GETIMAGELIST:
      // Any kind other than small or normal returns the state list.
      return static_cast<LRESULT>(HandleValue(wParam == static_cast<WPARAM>(LVSIL_SMALL)    ? s.smallImages
                                              : wParam == static_cast<WPARAM>(LVSIL_NORMAL) ? s.normalImages
                                                                                             : s.stateImages));
    case LVM_SETBKCOLOR:
      s.background = static_cast<COLORREF>(lParam);
      Redraw(hwnd);
      return TRUE;
    // CLR_DEFAULT reads back as the system window colour.
    case LVM_GETBKCOLOR: return s.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s.background;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = s.exStyle;
      // wParam is the mask of bits to change, 0 meaning all of them; the old styles are returned.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      s.exStyle = (s.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      Redraw(hwnd);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return s.exStyle;
    case LVM_GETSTRINGWIDTH: return lParam ? TextWidth(s.font, reinterpret_cast<const char*>(lParam)) : 0;
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: Redraw(hwnd); return TRUE;
    case LVM_SETVIEW: return SetView(hwnd, s, static_cast<DWORD>(wParam));
    case LVM_GETVIEW: return StyleOf(hwnd) & LVS_TYPEMASK;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// Lookup for code outside this file; null when the window has no entry.
ListViewState* ListViewStateOf(HWND hwnd) { return States().Get(hwnd); }

LRESULT ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // As in the list box, WM_NCCREATE makes the state, and TrackOwnScrollBar may take any other
  // message before the view sees it.
  if (msg == WM_NCCREATE) return OnNcCreate(hwnd, wParam, lParam);
  if (TrackOwnScrollBar(hwnd, msg, wParam, lParam)) return 0;
  ListViewState* state = States().Get(hwnd);
  if (!state) return DefWindowProc(hwnd, msg, wParam, lParam);
  ListViewState& s = *state;
  switch (msg) {
    case WM_CREATE:
      // The header child is made before the first scroll-bar update.
      MakeHeader(hwnd, s);
      ListViewUpdateScrollBars(hwnd, s);
      return 0;
    case WM_NOTIFY:
      // Only notifications from the view's own header are handled; any other WM_NOTIFY returns 0.
      if (lParam && s.header && reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == s.header)
        return OnHeaderNotify(hwnd, s, reinterpret_cast<const NMHEADER*>(lParam));
      return 0;
    case WM_NCDESTROY: return OnNcDestroy(hwnd, wParam, lParam);
    case WM_PAINT: return OnPaint(hwnd, s);
    case WM_ERASEBKGND: return 1;
    // A new size or style changes the layout, so the scroll bars are recomputed and everything
    // repainted.
    case WM_SIZE: ListViewUpdateScrollBars(hwnd, s); Redraw(hwnd); return 0;
    case WM_STYLECHANGED: ListViewUpdateScrollBars(hwnd, s); Redraw(hwnd); return 0;
    case WM_SETFONT:
      s.font = MakeHandle<HFONT>(wParam);
      // The font is passed on to the header with the same redraw flag, and the view itself redraws
      // only when lParam asks.
      if (s.header) SendMessage(s.header, WM_SETFONT, wParam, lParam);
      ListViewUpdateScrollBars(hwnd, s);
      if (lParam) Redraw(hwnd);
      return 0;
    case WM_GETFONT: return static_cast<LRESULT>(HandleValue(s.font));
    case WM_SETFOCUS:
      // Focus changes repaint the view and are told to the parent as NM_SETFOCUS or NM_KILLFOCUS.
      s.focused = true;
      Redraw(hwnd);
      NotifyParent(hwnd, NM_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      Redraw(hwnd);
      NotifyParent(hwnd, NM_KILLFOCUS);
      return 0;
    case WM_ENABLE: Redraw(hwnd); return 0;
    // The dialog manager passes arrow keys and characters to the view; other keys keep their
    // dialog meaning.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: return OnKeyDown(hwnd, s, wParam);
    case WM_CHAR: return OnChar(hwnd, s, wParam);
    case WM_LBUTTONDOWN: return OnLButtonDown(hwnd, s, lParam);
    case WM_LBUTTONDBLCLK: return OnLButtonDblClk(hwnd, s, lParam);
    case WM_RBUTTONDOWN: return OnRButtonDown(hwnd, s, lParam);
    case WM_MOUSEWHEEL: return OnMouseWheel(hwnd, s, wParam);
    case WM_HSCROLL: return OnHScroll(hwnd, s, wParam);
    case WM_VSCROLL: return OnVScroll(hwnd, s, wParam);
    default: return HandleListViewMessage(hwnd, s, msg, wParam, lParam);
  }
}

}  // namespace win::controls
