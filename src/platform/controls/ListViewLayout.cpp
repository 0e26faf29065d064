// Geometry of the list view: where items are, what is under a point, and the
// scroll bars that follow from it.
#include <algorithm>

#include "platform/controls/CommonControlsInternal.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListViewState.h"
#include "platform/gdi/Gdi.h"

namespace win::controls {
namespace {

// Smallest row height, used even when there are no images or the font is smaller.
constexpr int kIconSize = 16;
// Space before the icon, and between the icon and the label when there is an icon.
constexpr int kIconGap = 2;
// Padding on each side of a label's text width.
constexpr int kLabelPad = 2;

RECT Client(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r;
}

int IconWidth(const ListViewState& s) {
  int cx = 0, cy = 0;
  // With no small image list the icon width is 0, so labels start right after the first gap.
  if (s.smallImages && ImageList_GetIconSize(s.smallImages, &cx, &cy)) return cx;
  return 0;
}

int ItemCount(const ListViewState& s) { return static_cast<int>(s.items.size()); }

}  // namespace

DWORD ListViewKind(HWND hwnd) {
  // Every style other than LVS_REPORT is laid out as a list.
  return (StyleOf(hwnd) & LVS_TYPEMASK) == LVS_REPORT ? LVS_REPORT : LVS_LIST;
}

int ListViewItemHeight(const ListViewState& s) {
  int cx = 0, cy = 0;
  if (s.smallImages) ImageList_GetIconSize(s.smallImages, &cx, &cy);
  // Example: a font 13 high with 16-pixel images gives max(13,16,16)+1 = 17.
  return std::max({FontHeight(s.font), cy, kIconSize}) + 1;
}

int ListViewHeaderHeight(HWND hwnd, const ListViewState& s) {
  if (ListViewKind(hwnd) != LVS_REPORT || (StyleOf(hwnd) & LVS_NOCOLUMNHEADER)) return 0;
  // Zero outside report view or when LVS_NOCOLUMNHEADER is set, so the item area then starts at
  // the top of the client area.
  return FontHeight(s.font) + 6;
}

RECT ListViewItemsArea(HWND hwnd, const ListViewState& s) {
  RECT r = Client(hwnd);
  // Clamped so a client area shorter than the header gives an empty area rather than an inverted
  // one.
  r.top = std::min(r.bottom, r.top + ListViewHeaderHeight(hwnd, s));
  return r;
}

int ListViewRowsPerColumn(HWND hwnd, const ListViewState& s) {
  const RECT area = ListViewItemsArea(hwnd, s);
  // At least 1, even when the area is shorter than one item, because callers divide indices by
  // this value.
  return std::max(1, static_cast<int>(area.bottom - area.top) / ListViewItemHeight(s));
}

int ListViewLabelWidth(HWND, const ListViewState& s, int index) {
  if (index < 0 || index >= ItemCount(s)) return 0;
  return TextWidth(s.font, s.items[static_cast<std::size_t>(index)].text) + 2 * kLabelPad;
}

int ListViewColumnWidth(HWND hwnd, const ListViewState& s) {
  // A fixed column width, when set, wins over measuring the labels.
  if (s.listColumnWidth > 0) return s.listColumnWidth;
  int widest = 0;
  for (int i = 0; i < ItemCount(s); ++i) widest = std::max(widest, ListViewLabelWidth(hwnd, s, i));
  const int icon = IconWidth(s);
  // Example: widest label 60 with 16-pixel icons gives 2+16+2+60+12 = 92. Without icons it gives
  // 2+0+0+60+12 = 74. Nothing goes below 48.
  return std::max(48, kIconGap + icon + (icon ? kIconGap : 0) + widest + 12);
}

int ListViewTotalWidth(const ListViewState& s) {
  int total = 0;
  for (const ListViewColumn& c : s.columns) total += c.width;
  return total;
}

int ListViewVisibleRows(HWND hwnd, const ListViewState& s) {
  const RECT area = ListViewItemsArea(hwnd, s);
  return std::max(1, static_cast<int>(area.bottom - area.top) / ListViewItemHeight(s));
}

int ListViewVisibleColumns(HWND hwnd, const ListViewState& s) {
  const RECT area = ListViewItemsArea(hwnd, s);
  // Both divisions are kept from dividing by zero, and at least one column always counts as
  // visible.
  return std::max(1, static_cast<int>(area.right - area.left) / std::max(1, ListViewColumnWidth(hwnd, s)));
}

RECT ListViewItemRect(HWND hwnd, const ListViewState& s, int index, int code) {
  const int height = ListViewItemHeight(s);
  const int icon = IconWidth(s);
  RECT bounds;
  int labelRight;
  if (ListViewKind(hwnd) == LVS_REPORT) {
    // In report view rows stack under the header. scrollY counts items and scrollX counts pixels.
    const int top = ListViewHeaderHeight(hwnd, s) + (index - s.scrollY) * height;
    const int left = -s.scrollX;
    bounds = RECT{left, top, left + std::max(ListViewTotalWidth(s), 1), top + height};
    // The label spans the first column, or a measured list-style width when no columns exist.
    const int firstColumn = s.columns.empty() ? ListViewColumnWidth(hwnd, s) : s.columns[0].width;
    labelRight = left + firstColumn;
  } else {
    const int rows = ListViewRowsPerColumn(hwnd, s);
    const int width = ListViewColumnWidth(hwnd, s);
    // Items fill each column from top to bottom, and scrollX counts whole columns. Example: with 5
    // rows and scrollX 1, index 12 lies in column 2, so left = width and top = 2*height.
    const int left = (index / rows - s.scrollX) * width;
    const int top = (index % rows) * height;
    bounds = RECT{left, top, left + width, top + height};
    labelRight = left + width;
  }
  // Indent is measured in icon widths; an index out of range gets none.
  const int indent = index >= 0 && index < ItemCount(s) ? s.items[static_cast<std::size_t>(index)].indent * icon : 0;
  RECT iconRect{bounds.left + kIconGap + indent, bounds.top, bounds.left + kIconGap + indent + icon, bounds.bottom};
  const int labelLeft = iconRect.right + (icon ? kIconGap : 0);
  const int labelWidth = ListViewLabelWidth(hwnd, s, index);
  // In list view the label is as wide as its text, up to the column's right edge.
  RECT label{labelLeft, bounds.top, std::min(labelRight, labelLeft + labelWidth), bounds.bottom};
  // In report view the label reaches the first column's right edge. It keeps zero width if the
  // icon already passes that edge.
  if (ListViewKind(hwnd) == LVS_REPORT) label.right = std::max(label.left, labelRight);
  switch (code) {
    case LVIR_ICON: return iconRect;
    case LVIR_LABEL: return label;
    // Runs from the icon's left to the label's right, or covers the whole row in report view with
    // full-row select.
    case LVIR_SELECTBOUNDS: {
      RECT r = label;
      r.left = iconRect.left;
      if (ListViewKind(hwnd) == LVS_REPORT && (s.exStyle & LVS_EX_FULLROWSELECT)) r = bounds;
      return r;
    }
    // LVIR_BOUNDS and any unknown code get the whole item rectangle.
    default: return bounds;
  }
}

int ListViewHitTest(HWND hwnd, const ListViewState& s, POINT p, UINT* flags, int* subItem) {
  UINT where = LVHT_NOWHERE;
  int found = -1;
  int column = 0;
  const RECT area = ListViewItemsArea(hwnd, s);
  // A point outside the item area returns -1, with only a side flag set.
  if (p.y < area.top) {
    where = LVHT_ABOVE;
  } else if (p.y >= area.bottom) {
    where = LVHT_BELOW;
  } else if (p.x < area.left) {
    where = LVHT_TOLEFT;
  } else if (p.x >= area.right) {
    where = LVHT_TORIGHT;
  } else {
    const int height = ListViewItemHeight(s);
    int index;
    if (ListViewKind(hwnd) == LVS_REPORT) {
      // The row under the point, counted from the first item scrolled into view.
      index = s.scrollY + (p.y - area.top) / height;
    } else {
      const int rows = ListViewRowsPerColumn(hwnd, s);
      const int row = (p.y - area.top) / height;
      // A point below the last whole row, in the leftover strip, hits nothing. Example: with 5
      // rows, column width 80 and scrollX 2, the point (170, row 3) gives (2+2)*5+3 = 23.
      index = row < rows ? (s.scrollX + p.x / ListViewColumnWidth(hwnd, s)) * rows + row : -1;
    }
    if (index >= 0 && index < ItemCount(s)) {
      const RECT icon = ListViewItemRect(hwnd, s, index, LVIR_ICON);
      const RECT label = ListViewItemRect(hwnd, s, index, LVIR_LABEL);
      const RECT bounds = ListViewItemRect(hwnd, s, index, LVIR_BOUNDS);
      const bool fullRow = ListViewKind(hwnd) == LVS_REPORT && (s.exStyle & LVS_EX_FULLROWSELECT);
      // The icon is tested first. With full-row select, anywhere else in the row counts as the
      // label.
      if (PtInRect(&icon, p)) {
        where = LVHT_ONITEMICON;
        found = index;
      } else if (PtInRect(&label, p) || (fullRow && PtInRect(&bounds, p))) {
        where = LVHT_ONITEMLABEL;
        found = index;
      }
      if (ListViewKind(hwnd) == LVS_REPORT) {
        int x = -s.scrollX;
        for (std::size_t c = 0; c < s.columns.size(); ++c) {
          // The sub-item column is found even when the point misses the icon and label. It stays 0
          // past the last column.
          if (p.x >= x && p.x < x + s.columns[c].width) column = static_cast<int>(c);
          x += s.columns[c].width;
        }
      }
    }
  }
  // Both out-pointers are optional.
  if (flags) *flags = where;
  if (subItem) *subItem = column;
  return found;
}

void ListViewUpdateScrollBars(HWND hwnd, ListViewState& s) {
  // Guards against being re-entered while the bars are being set; a nested call returns at once
  // and does nothing.
  if (s.layingOut) return;
  s.layingOut = true;
  const DWORD style = StyleOf(hwnd);
  const bool noScroll = (style & LVS_NOSCROLL) != 0;
  // Showing one bar changes the room for the other: settle in two rounds.
  for (int round = 0; round < 2; ++round) {
    const RECT area = ListViewItemsArea(hwnd, s);
    SCROLLINFO h, v;
    h.fMask = v.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (ListViewKind(hwnd) == LVS_REPORT) {
      const int rows = ListViewVisibleRows(hwnd, s);
      // Clamped so the last page is full. Example: 30 items with 10 visible rows allow scrollY
      // from 0 to 20.
      s.scrollY = std::clamp(s.scrollY, 0, std::max(0, static_cast<int>(s.items.size()) - rows));
      v.nMin = 0;
      v.nMax = std::max(0, static_cast<int>(s.items.size()) - 1);
      v.nPage = static_cast<UINT>(rows);
      v.nPos = s.scrollY;
      const int width = std::max(0, static_cast<int>(area.right - area.left));
      const int total = ListViewTotalWidth(s);
      // The horizontal scroll is in pixels and is clamped the same way against the total width of
      // the columns.
      s.scrollX = std::clamp(s.scrollX, 0, std::max(0, total - width));
      h.nMin = 0;
      h.nMax = std::max(0, total - 1);
      h.nPage = static_cast<UINT>(width);
      h.nPos = s.scrollX;
    } else {
      const int rows = ListViewRowsPerColumn(hwnd, s);
      // Rounds up. Example: 11 items in 5 rows need 3 columns.
      const int columns = (static_cast<int>(s.items.size()) + rows - 1) / rows;
      const int visible = ListViewVisibleColumns(hwnd, s);
      s.scrollX = std::clamp(s.scrollX, 0, std::max(0, columns - visible));
      h.nMin = 0;
      h.nMax = std::max(0, columns - 1);
      h.nPage = static_cast<UINT>(visible);
      h.nPos = s.scrollX;
      // List view never scrolls vertically, so its vertical range is empty and scrollY is reset.
      v.nMin = v.nMax = 0;
      v.nPage = 1;
      v.nPos = 0;
      s.scrollY = 0;
    }
    // With LVS_NOSCROLL the positions are still clamped, but the bars are never set and only one
    // round runs.
    if (noScroll) break;
    SetScrollInfo(hwnd, SB_HORZ, &h, TRUE);
    SetScrollInfo(hwnd, SB_VERT, &v, TRUE);
  }
  s.layingOut = false;
  // Placed after the bars have settled, so the header uses the final client width and scrollX.
  ListViewPlaceHeader(hwnd, s);
}

void ListViewPlaceHeader(HWND hwnd, ListViewState& s) {
  if (!s.header) return;
  const int height = ListViewHeaderHeight(hwnd, s);
  if (height == 0) {
    if (IsWindowVisible(s.header)) ShowWindow(s.header, SW_HIDE);
    return;
  }
  RECT client = Client(hwnd);
  // Shifted left by scrollX and widened by the same amount, so the header's right edge stays at
  // the client's right edge while it scrolls with the columns.
  SetWindowPos(s.header, nullptr, -s.scrollX, 0, client.right + s.scrollX, height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void ListViewScrollTo(HWND hwnd, ListViewState& s, int x, int y) {
  const int oldX = s.scrollX, oldY = s.scrollY;
  s.scrollX = x;
  s.scrollY = y;
  ListViewUpdateScrollBars(hwnd, s);
  // The new position is clamped first, so a scroll that ends where it started causes no repaint.
  if (s.scrollX != oldX || s.scrollY != oldY) InvalidateRect(hwnd, nullptr, TRUE);
}

void ListViewEnsureVisible(HWND hwnd, ListViewState& s, int index, bool partialOk) {
  if (index < 0 || index >= static_cast<int>(s.items.size())) return;
  if (ListViewKind(hwnd) == LVS_REPORT) {
    const int rows = ListViewVisibleRows(hwnd, s);
    int y = s.scrollY;
    if (index < y) y = index;
    else if (index >= y + rows && !(partialOk && index == y + rows)) y = index - rows + 1;
    ListViewScrollTo(hwnd, s, s.scrollX, y);
  } else {
    const int rows = ListViewRowsPerColumn(hwnd, s);
    const int column = index / rows;
    const int visible = ListViewVisibleColumns(hwnd, s);
    int x = s.scrollX;
    if (column < x) x = column;
    else if (column >= x + visible) x = column - visible + 1;
    ListViewScrollTo(hwnd, s, x, 0);
  }
}

}  // namespace win::controls
