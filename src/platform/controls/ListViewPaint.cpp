// Painting of the list view: the items with their small images, the
// selection and the focus mark (the report view's header is a child window).
#include <algorithm>

#include "platform/controls/CommonControlsInternal.h"
#include "platform/controls/ListViewState.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"

namespace win::controls {
namespace {

UINT AlignOf(int fmt) {
  // Only the low two bits choose the alignment; other format bits are ignored here.
  switch (fmt & 3) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
  }
}

void PaintItem(HWND hwnd, const ListViewState& s, HDC dc, int index) {
  const ListViewItem& item = s.items[static_cast<std::size_t>(index)];
  const bool selected = (item.state & LVIS_SELECTED) != 0;
  // Selection shows only while focused or with LVS_SHOWSELALWAYS. When unfocused it is drawn in
  // the 3D face colour.
  const bool showSelection = selected && (s.focused || (StyleOf(hwnd) & LVS_SHOWSELALWAYS));
  const bool enabled = IsWindowEnabled(hwnd);
  const RECT icon = ListViewItemRect(hwnd, s, index, LVIR_ICON);
  RECT label = ListViewItemRect(hwnd, s, index, LVIR_LABEL);
  const bool report = ListViewKind(hwnd) == LVS_REPORT;
  const bool fullRow = report && (s.exStyle & LVS_EX_FULLROWSELECT);

  if (s.smallImages && item.image >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(s.smallImages, &cx, &cy);
    // Images are blended only when the list has focus and the item is selected.
    const UINT style = showSelection && s.focused ? ILD_BLEND50 : ILD_NORMAL;
    // Centred in the row. Example: a row of 17 with 16-pixel images puts the image at top +
    // (17-16)/2 = top + 0.
    ImageList_Draw(s.smallImages, item.image, dc, icon.left, icon.top + (icon.bottom - icon.top - cy) / 2, style);
  }

  RECT highlight = label;
  // In report view the label covers the whole first column, so without full-row select the
  // highlight shrinks back to the text width.
  if (report && !fullRow) highlight.right = std::min(label.right, label.left + ListViewLabelWidth(hwnd, s, index));
  // Full-row highlight runs from the label's left to the right edge of the last column.
  if (fullRow) highlight = RECT{label.left, label.top, -s.scrollX + ListViewTotalWidth(s), label.bottom};
  if (showSelection) {
    FillRect(dc, &highlight, GetSysColorBrush(s.focused ? COLOR_HIGHLIGHT : COLOR_3DFACE));
    SetTextColor(dc, GetSysColor(s.focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  } else {
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  }
  RECT text = label;
  InflateRect(&text, -2, 0);
  DrawText(dc, item.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);

  if (report) {
    // Sub-item cells start after the first column, which holds the label.
    int x = -s.scrollX + (s.columns.empty() ? 0 : s.columns[0].width);
    for (std::size_t c = 1; c < s.columns.size(); ++c) {
      const ListViewColumn& column = s.columns[c];
      RECT cell{x + 6, label.top, x + column.width - 6, label.bottom};
      x += column.width;
      // A subItem below 1 is read as 1; subItems[0] holds sub-item 1. Missing text is skipped, but
      // x has already moved on so later cells stay aligned.
      const std::size_t sub = static_cast<std::size_t>(std::max(1, column.subItem));
      if (sub - 1 >= item.subItems.size()) continue;
      // Sub-items use the normal text colour unless the selection covers the full row.
      if (!(showSelection && fullRow)) SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      DrawText(dc, item.subItems[sub - 1].c_str(), -1, &cell,
               DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | AlignOf(column.fmt));
    }
  }
  // The focus mark follows the highlight, so its width depends on the full-row setting.
  if (s.focused && index == s.focus) DrawFocusRect(dc, &highlight);
}

}  // namespace

void ListViewPaint(HWND hwnd, ListViewState& s, HDC dc, const RECT& clip) {
  RECT client;
  GetClientRect(hwnd, &client);
  // CLR_DEFAULT means the window colour. CLR_NONE leaves whatever the device context already
  // holds.
  const COLORREF background = s.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s.background;
  if (s.background != CLR_NONE) {
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
  }
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  SetBkMode(dc, TRANSPARENT);
  const RECT area = ListViewItemsArea(hwnd, s);
  // The clip added next is undone by RestoreDC, so the caller's clip region comes back.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
    const RECT bounds = ListViewItemRect(hwnd, s, i, LVIR_BOUNDS);
    RECT visible;
    // Items outside the item area or the caller's clip rectangle are skipped without being
    // measured further.
    if (!IntersectRect(&visible, &bounds, &area) || !IntersectRect(&visible, &bounds, &clip)) continue;
    PaintItem(hwnd, s, dc, i);
  }
  // A focused empty list still shows a focus mark the size of one row at the top.
  if (s.focused && s.items.empty()) {
    RECT mark{area.left, area.top, area.right, area.top + ListViewItemHeight(s)};
    DrawFocusRect(dc, &mark);
  }
  RestoreDC(dc, saved);
  SelectObject(dc, oldFont);
}

}  // namespace win::controls
