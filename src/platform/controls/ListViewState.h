#pragma once
// The list view's state and geometry, shared by its message handling
// (ListView.cpp), its layout (ListViewLayout.cpp) and its painting
// (ListViewPaint.cpp).
//
// Views: LVS_LIST puts the items in columns from top to bottom and scrolls
// sideways a column at a time; LVS_REPORT shows one row per item under a
// header of columns and scrolls down a row at a time (sideways by pixels).
// LVS_ICON and LVS_SMALLICON are shown like LVS_LIST.
#include <string>
#include <vector>

#include "platform/controls/CommonControls.h"

namespace win::controls {

struct ListViewItem {
  std::string text;
  std::vector<std::string> subItems;  // columns 1.. of the report view
  int image = 0;
  LPARAM param = 0;
  UINT state = 0;  // LVIS_
  int indent = 0;
};

struct ListViewColumn {
  std::string text;
  int width = 100;
  int fmt = LVCFMT_LEFT;
  int subItem = 0;
};

struct ListViewState {
  std::vector<ListViewItem> items;
  std::vector<ListViewColumn> columns;
  HIMAGELIST smallImages = nullptr, normalImages = nullptr, stateImages = nullptr;
  HFONT font = nullptr;
  COLORREF background = CLR_DEFAULT;
  DWORD exStyle = 0;
  int focus = -1;  // the item with LVIS_FOCUSED
  int mark = -1;   // selection mark
  int scrollX = 0;  // list view: first column shown; report view: pixels
  int scrollY = 0;  // report view: first row shown
  int listColumnWidth = 0;  // 0: as wide as the widest item
  bool focused = false;
  bool layingOut = false;
  // type-ahead
  std::string typed;
  DWORD typedAt = 0;
  HWND header = nullptr;  // the "SysHeader32" child, shown in the report view
};

ListViewState* ListViewStateOf(HWND hwnd);

DWORD ListViewKind(HWND hwnd);  // LVS_LIST or LVS_REPORT
int ListViewItemHeight(const ListViewState& s);
int ListViewHeaderHeight(HWND hwnd, const ListViewState& s);  // 0 outside the report view
RECT ListViewItemsArea(HWND hwnd, const ListViewState& s);    // client area under the header
int ListViewRowsPerColumn(HWND hwnd, const ListViewState& s);  // list view
int ListViewColumnWidth(HWND hwnd, const ListViewState& s);    // list view: one column of items
int ListViewTotalWidth(const ListViewState& s);                // report view: sum of the columns
int ListViewVisibleRows(HWND hwnd, const ListViewState& s);    // report view, whole rows
int ListViewVisibleColumns(HWND hwnd, const ListViewState& s);  // list view, whole columns (at least 1)
int ListViewLabelWidth(HWND hwnd, const ListViewState& s, int index);

// Rectangles of an item in client coordinates (LVIR_ codes).
RECT ListViewItemRect(HWND hwnd, const ListViewState& s, int index, int code);
// The item under a client point and where on it (LVHT_ flags), -1 when none.
int ListViewHitTest(HWND hwnd, const ListViewState& s, POINT p, UINT* flags, int* subItem);

// Scroll bars from the state; the positions are clamped first.
void ListViewUpdateScrollBars(HWND hwnd, ListViewState& s);
void ListViewEnsureVisible(HWND hwnd, ListViewState& s, int index, bool partialOk);
void ListViewScrollTo(HWND hwnd, ListViewState& s, int x, int y);

// Puts the header over the report view's columns (scrolled with them), or hides it.
void ListViewPlaceHeader(HWND hwnd, ListViewState& s);

void ListViewPaint(HWND hwnd, ListViewState& s, HDC dc, const RECT& clip);

}  // namespace win::controls
