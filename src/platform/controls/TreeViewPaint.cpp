// Painting of the tree view: dotted lines, expand buttons, images, labels and
// the selection.
#include <algorithm>

#include "platform/controls/CommonControlsInternal.h"
#include "platform/controls/TreeViewState.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"

namespace win::controls {
namespace {

// True for the last child of its parent, and also when there is no parent or the parent lists no
// kids; the line code uses it to end the item's vertical line at its middle and to skip ancestor
// columns with no siblings below.
bool IsLast(const TreeNode* node) {
  const TreeNode* parent = node->parent;
  return !parent || parent->kids.empty() || parent->kids.back() == node;
}

// Only the top-level item listed first under the hidden root qualifies.
bool IsFirstRoot(const TreeViewState& s, const TreeNode* node) {
  return node->parent == &s.root && !s.root.kids.empty() && s.root.kids.front() == node;
}

// The box is 9 pixels square around (cx, cy): with cx = 10 it spans x 6 to 14; the 5-pixel
// horizontal bar is always drawn and the vertical one only when collapsed, turning the minus into
// a plus.
void PaintButton(HDC dc, int cx, int cy, bool expanded) {
  RECT box{cx - 4, cy - 4, cx + 5, cy + 5};
  FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  RECT minus{cx - 2, cy, cx + 3, cy + 1};
  FillRect(dc, &minus, GetSysColorBrush(COLOR_WINDOWTEXT));
  if (!expanded) {
    RECT plus{cx, cy - 2, cx + 1, cy + 3};
    FillRect(dc, &plus, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
}

void PaintLines(HWND hwnd, const TreeViewState& s, HDC dc, const TreeNode* node, int top) {
  const DWORD style = StyleOf(hwnd);
  const bool lines = (style & TVS_HASLINES) != 0;
  const COLORREF color = GetSysColor(COLOR_BTNSHADOW);
  const int mid = top + s.itemHeight / 2;
  const int bottom = top + s.itemHeight;
  const int left = TreeItemLeft(hwnd, s, node);
  // The connector column is centred half an indent left of the item: indent 19 and left 40 give cx
  // = 40 - 9 - 1 = 30.
  const int cx = left - s.indent / 2 - 1;
  const bool column = left + s.scrollX >= s.indent;  // the item has a column for its line and button
  if (lines && column) {
    // The item's own piece: from its parent's line to its image.
    DottedHLine(dc, cx, left, mid, color);
    // The first root starts at its middle so no line sticks up above the top row; every other item
    // starts at its row's top to join the row above.
    const int from = IsFirstRoot(s, node) ? mid : top;
    // A last child stops just past the middle, forming an L; other items run to the bottom to
    // reach the next sibling.
    DottedVLine(dc, cx, from, IsLast(node) ? mid + 1 : bottom, color);
    // The lines of the ancestors that have more children further down.
    for (const TreeNode* a = node->parent; a && a != &s.root; a = a->parent) {
      // A last ancestor has no later sibling, so no line passes down its column in this row.
      if (IsLast(a)) continue;
      const int ax = TreeItemLeft(hwnd, s, a) - s.indent / 2 - 1;
      DottedVLine(dc, ax, top, bottom, color);
    }
  }
  // Buttons depend only on TVS_HASBUTTONS and the column, not on TVS_HASLINES.
  if ((style & TVS_HASBUTTONS) && column && TreeHasChildren(hwnd, const_cast<TreeNode*>(node)))
    PaintButton(dc, cx, mid, (node->state & TVIS_EXPANDED) != 0);
}

void PaintItem(HWND hwnd, TreeViewState& s, HDC dc, TreeNode* node, int row) {
  // Rows are counted from the first visible one: row 7 with scrollY 5 and itemHeight 18 gives top
  // 36.
  const int top = (row - s.scrollY) * s.itemHeight;
  PaintLines(hwnd, s, dc, node, top);
  const bool selected = node == s.selected;
  if (s.images) {
    const RECT icon = TreeIconRect(hwnd, s, node, row);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(s.images, &cx, &cy);
    const int image = selected ? node->selectedImage : node->image;
    // The image is centred vertically in its rect: an 18-pixel-high rect and a 16-pixel icon put
    // it 1 pixel down.
    ImageList_Draw(s.images, image, dc, icon.left, icon.top + (icon.bottom - icon.top - cy) / 2, ILD_NORMAL);
  }
  RECT label = TreeLabelRect(hwnd, s, node, row);
  // An unfocused selection shows only with TVS_SHOWSELALWAYS, and then in the face colour instead
  // of the highlight.
  const bool showSelection = selected && (s.focused || (StyleOf(hwnd) & TVS_SHOWSELALWAYS));
  const bool enabled = IsWindowEnabled(hwnd);
  if (showSelection) {
    FillRect(dc, &label, GetSysColorBrush(s.focused ? COLOR_HIGHLIGHT : COLOR_3DFACE));
    SetTextColor(dc, GetSysColor(s.focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  } else {
    // A disabled window greys the text before any custom colour; CLR_NONE means the system window
    // text colour.
    SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT)
                              : s.textColor == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : s.textColor);
  }
  RECT text = label;
  text.left += 2;
  DrawText(dc, node->text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // Drawn last so the dotted frame sits on top of the fill and text.
  if (selected && s.focused) DrawFocusRect(dc, &label);
}

}  // namespace

void TreeViewPaint(HWND hwnd, TreeViewState& s, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  // The brush is made and deleted on each paint, so background changes show on the next paint with
  // nothing cached.
  HBRUSH brush = CreateSolidBrush(s.background == CLR_NONE ? GetSysColor(COLOR_WINDOW) : s.background);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  // Transparent mode keeps the text from painting its own background over the selection fill.
  SetBkMode(dc, TRANSPARENT);
  const std::vector<TreeNode*> rows = TreeVisibleRows(s);
  for (int row = s.scrollY; row < static_cast<int>(rows.size()); ++row) {
    // Stops at the first row whose top is at or past the client bottom: height 100 and itemHeight
    // 18 paint six rows (tops 0 to 90), and the seventh, at 108, ends the loop.
    if ((row - s.scrollY) * s.itemHeight >= client.bottom) break;
    PaintItem(hwnd, s, dc, rows[static_cast<std::size_t>(row)], row);
  }
  SelectObject(dc, oldFont);
}

}  // namespace win::controls
