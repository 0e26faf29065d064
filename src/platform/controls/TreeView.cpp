// The tree view "SysTreeView32": items in a hierarchy, expanded lazily, with
// one selected item, told to the parent through WM_NOTIFY.
//
// Expansion: before an item opens, the parent gets TVN_ITEMEXPANDING and may
// insert its children then (or answer TRUE to refuse). An item that still has
// no children afterwards loses its button. A TVM_EXPAND asks the parent only
// the first time (until TVIS_EXPANDEDONCE is set); the user's clicks and keys
// ask every time.
//
// Input rules:
//   click on a button               expand or collapse
//   click on an item                select it (TVN_SELCHANGING, TVN_SELCHANGED), NM_CLICK
//   double click on an item         NM_DBLCLK; unless the parent answers non-zero, toggle it
//   Up / Down, PgUp / PgDn,         the previous / next shown item, a page, the first / last
//     Home / End
//   Left                            collapse an expanded item, else go to the parent
//   Right                           expand a closed item, else go to the first child
//   + / -                           expand / collapse; Backspace: the parent
//   typing                          the next shown item starting with what was typed
// Collapsing an item whose descendant is selected selects the item itself.
#include <algorithm>
#include <cstring>

#include "platform/controls/CommonControlsInternal.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeViewState.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Utf8.h"

namespace win::controls {
namespace {

// One state per tree window, created in WM_NCCREATE and taken out in WM_NCDESTROY; the table is a
// function static so it exists before the first window is created.
ControlStateTable<TreeViewState>& States() {
  static ControlStateTable<TreeViewState> table;
  return table;
}

// Item handles are unique across all trees, so a handle of another tree or a
// deleted item finds nothing.
std::uintptr_t nextItemId = 1;

// Invalidates the whole client area and asks for an erase; the actual drawing happens later in
// WM_PAINT.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// s.nodes owns every item by id, so this lookup is also how code checks whether an item survived a
// notification to the parent. Unknown handles give null.
TreeNode* Find(TreeViewState& s, HTREEITEM item) {
  auto it = s.nodes.find(HandleValue(item));
  return it == s.nodes.end() ? nullptr : it->second.get();
}

// TVI_ROOT and NULL name the hidden root where a parent is expected.
TreeNode* FindParent(TreeViewState& s, HTREEITEM item) {
  if (!item || item == TVI_ROOT) return &s.root;
  return Find(s, item);
}

// Linear search; -1 when the node is not among the shown rows, for example inside a collapsed
// parent, or when it is null.
int RowOf(const std::vector<TreeNode*>& rows, const TreeNode* node) {
  const auto it = std::find(rows.begin(), rows.end(), node);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

int ClientHeight(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r.bottom - r.top;
}

// At least 1 even when the client is shorter than one row, so paging always moves. Example: 100 px
// high with 18 px rows gives 5.
int VisibleRowCount(HWND hwnd, const TreeViewState& s) { return std::max(1, ClientHeight(hwnd) / s.itemHeight); }

int ClientWidth(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r.right - r.left;
}

// The measured text width is cached in textWidth; -1 marks it stale, as SetItem and WM_SETFONT do.
// 5 px of padding is added.
int LabelWidth(const TreeViewState& s, TreeNode* node) {
  if (node->textWidth < 0) node->textWidth = TextWidth(s.font, node->text);
  return node->textWidth + 5;
}

// How wide the shown rows are, from the left edge of the content.
int ContentWidth(HWND hwnd, const TreeViewState& s, const std::vector<TreeNode*>& rows) {
  // TreeItemLeft subtracts scrollX, so it is added back here to get a width that does not depend
  // on the current scroll. Each row counts its indent, the icon plus a 3 px gap when there are
  // images, the label and 2 px.
  int cx = 0, cy = 0;
  if (s.images) ImageList_GetIconSize(s.images, &cx, &cy);
  int widest = 0;
  for (TreeNode* node : rows)
    widest = std::max(widest, TreeItemLeft(hwnd, s, node) + s.scrollX + (cx ? cx + 3 : 0) + LabelWidth(s, node) + 2);
  return widest;
}

// Both bars follow the shown rows; showing one changes the room for the other,
// so the bars settle in two rounds.
void UpdateScrollBar(HWND hwnd, TreeViewState& s) {
  // SetScrollInfo can change the client size and so send WM_SIZE, which calls back here; the flag
  // stops that re-entry.
  if (s.updatingBars) return;
  s.updatingBars = true;
  const DWORD style = StyleOf(hwnd);
  const std::vector<TreeNode*> rows = TreeVisibleRows(s);
  const int count = static_cast<int>(rows.size());
  // The second round reads the client size again after the first SetScrollInfo may have shown or
  // hidden a bar.
  for (int round = 0; round < 2; ++round) {
    const int page = VisibleRowCount(hwnd, s);
    // Example: 20 shown rows with a page of 5 keep scrollY within 0..15.
    s.scrollY = std::clamp(s.scrollY, 0, std::max(0, count - page));
    const int width = ClientWidth(hwnd);
    const int content = (style & TVS_NOHSCROLL) ? 0 : ContentWidth(hwnd, s, rows);
    s.scrollX = std::clamp(s.scrollX, 0, std::max(0, content - width));
    // With TVS_NOSCROLL the positions are still clamped, but no bar is set.
    if (style & TVS_NOSCROLL) break;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The vertical bar counts rows: range 0..count-1 with a page of visible rows.
    si.nMax = std::max(0, count - 1);
    si.nPage = static_cast<UINT>(page);
    si.nPos = s.scrollY;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    if (!(style & TVS_NOHSCROLL)) {
      // The horizontal bar counts pixels of content against the client width.
      si.nMax = std::max(0, content - 1);
      si.nPage = static_cast<UINT>(std::max(0, width));
      si.nPos = s.scrollX;
      SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    }
  }
  s.updatingBars = false;
}

// Stores the raw position and lets UpdateScrollBar clamp it; redraws only if the clamped value
// differs from the old one.
void ScrollSideways(HWND hwnd, TreeViewState& s, int x) {
  const int old = s.scrollX;
  s.scrollX = x;
  UpdateScrollBar(hwnd, s);
  if (s.scrollX != old) Redraw(hwnd);
}

// Same as ScrollSideways for rows: the row is clamped by UpdateScrollBar, so callers may pass
// values past either end.
void ScrollTo(HWND hwnd, TreeViewState& s, int row) {
  const int old = s.scrollY;
  s.scrollY = row;
  UpdateScrollBar(hwnd, s);
  if (s.scrollY != old) Redraw(hwnd);
}

// With a null node only mask and a null hItem are set. cChildren is the stored count, not the
// number of inserted children; stateMask claims all 16 state bits.
void FillItem(const TreeNode* node, TVITEM& out, UINT mask) {
  out.mask = mask;
  out.hItem = TreeHandle(node);
  if (!node) return;
  out.state = node->state;
  out.stateMask = 0xFFFF;
  out.lParam = node->param;
  out.iImage = node->image;
  out.iSelectedImage = node->selectedImage;
  out.cChildren = node->children;
}

// Builds an NMTREEVIEW and returns the parent's answer; for the ...ING codes a non-zero answer
// means refuse.
LRESULT NotifyTree(HWND hwnd, UINT code, UINT action, const TreeNode* oldNode, const TreeNode* newNode, POINT at = {}) {
  NMTREEVIEW nm;
  nm.action = action;
  FillItem(oldNode, nm.itemOld, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
  FillItem(newNode, nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
  nm.ptDrag = at;
  return NotifyParent(hwnd, code, &nm.hdr);
}

// Strict: the walk starts at node's parent, so a node is not its own ancestor, and a null node has
// none. The hidden root is an ancestor of every item.
bool IsAncestor(const TreeNode* ancestor, const TreeNode* node) {
  for (const TreeNode* n = node ? node->parent : nullptr; n; n = n->parent)
    if (n == ancestor) return true;
  return false;
}

void EnsureVisible(HWND hwnd, TreeViewState& s, TreeNode* node);

// Passing the current selection only scrolls it into view. A null node clears the selection.
// Returns false when the parent refuses, the window is gone, or the new item was deleted during
// TVN_SELCHANGING.
bool Select(HWND hwnd, TreeViewState& s, TreeNode* node, UINT cause) {
  if (node == s.selected) {
    if (node) EnsureVisible(hwnd, s, node);
    return true;
  }
  TreeNode* old = s.selected;
  if (NotifyTree(hwnd, TVN_SELCHANGING, cause, old, node)) return false;
  // The parent may destroy the control while handling the notification, and then s no longer
  // exists, so nothing of s is touched after that.
  if (!IsWindow(hwnd)) return false;
  // The notification may have deleted either item.
  if (old && !Find(s, TreeHandle(old))) old = nullptr;
  if (node && !Find(s, TreeHandle(node))) return false;
  if (old) old->state &= ~TVIS_SELECTED;
  s.selected = node;
  if (node) {
    node->state |= TVIS_SELECTED;
    EnsureVisible(hwnd, s, node);
  }
  Redraw(hwnd);
  // Sent after the state has changed and a redraw is queued; old may be null.
  NotifyTree(hwnd, TVN_SELCHANGED, cause, old, node);
  return true;
}

// Opens or closes one item; `fromUser` asks the parent every time.
bool Expand(HWND hwnd, TreeViewState& s, TreeNode* node, UINT action, bool fromUser) {
  if (!node || node == &s.root) return false;
  const UINT what = action & 3;
  const bool expanded = (node->state & TVIS_EXPANDED) != 0;
  const bool open = what == TVE_TOGGLE ? !expanded : what == TVE_EXPAND;
  if (what == 0) return false;
  if (open == expanded) return open ? true : false;
  // Opening an item with no children, and none reported through a callback, fails without asking
  // the parent.
  if (open && !TreeHasChildren(hwnd, node)) return false;
  // Example: the first TVM_EXPAND sends TVN_ITEMEXPANDING and sets TVIS_EXPANDEDONCE; a later
  // TVM_EXPAND after a collapse sends neither TVN_ITEMEXPANDING nor TVN_ITEMEXPANDED.
  const bool ask = fromUser || !(node->state & TVIS_EXPANDEDONCE);
  const UINT notifyAction = open ? TVE_EXPAND : TVE_COLLAPSE;
  if (ask && NotifyTree(hwnd, TVN_ITEMEXPANDING, notifyAction, nullptr, node)) return false;
  // The parent may have deleted the item, or the whole window, while answering.
  if (!IsWindow(hwnd) || !Find(s, TreeHandle(node))) return false;
  if (open) {
    // Set even when no children came, so later TVM_EXPAND calls do not ask again; InsertItem gives
    // the button back if children are added later.
    node->state |= TVIS_EXPANDEDONCE;
    if (node->kids.empty()) {
      // Nothing came: the item has no children after all and shows no button.
      node->children = 0;
      Redraw(hwnd);
      return false;
    }
    node->state |= TVIS_EXPANDED;
  } else {
    node->state &= ~TVIS_EXPANDED;
    // Removes every descendant without TVN_DELETEITEM, unlike DeleteNode, and clears
    // TVIS_EXPANDEDONCE so the next expand asks the parent again. Erasing from s.nodes destroys
    // each node, so its children are pushed before it is erased.
    if (action & TVE_COLLAPSERESET) {
      node->state &= ~TVIS_EXPANDEDONCE;
      while (!node->kids.empty()) {
        TreeNode* kid = node->kids.back();
        node->kids.pop_back();
        // A selection inside the removed subtree is dropped without any notification.
        if (IsAncestor(kid, s.selected) || kid == s.selected) s.selected = nullptr;
        std::vector<TreeNode*> stack{kid};
        while (!stack.empty()) {
          TreeNode* n = stack.back();
          stack.pop_back();
          for (TreeNode* k : n->kids) stack.push_back(k);
          s.nodes.erase(n->id);
        }
      }
    }
    // Goes through Select, so the parent may refuse; the selection then stays on a hidden item.
    if (s.selected && IsAncestor(node, s.selected)) Select(hwnd, s, node, TVC_UNKNOWN);
  }
  UpdateScrollBar(hwnd, s);
  Redraw(hwnd);
  // TVN_ITEMEXPANDED is sent only when TVN_ITEMEXPANDING was.
  if (ask) NotifyTree(hwnd, TVN_ITEMEXPANDED, notifyAction, nullptr, node);
  return true;
}

// Closed ancestors are opened first (the parent is asked only for a first expansion). Then a row
// above the view is scrolled to the top and a row below it to the bottom. Example: a page of 5,
// scrollY 0, row 7 scrolls to 3.
void EnsureVisible(HWND hwnd, TreeViewState& s, TreeNode* node) {
  for (TreeNode* a = node->parent; a && a != &s.root; a = a->parent)
    if (!(a->state & TVIS_EXPANDED)) Expand(hwnd, s, a, TVE_EXPAND, false);
  const std::vector<TreeNode*> rows = TreeVisibleRows(s);
  const int row = RowOf(rows, node);
  if (row < 0) return;
  const int page = VisibleRowCount(hwnd, s);
  if (row < s.scrollY)
    ScrollTo(hwnd, s, row);
  else if (row >= s.scrollY + page)
    ScrollTo(hwnd, s, row - page + 1);
  // Sideways: the label's start comes into view, and as much of it as fits.
  const RECT label = TreeLabelRect(hwnd, s, node, row);
  const int width = ClientWidth(hwnd);
  int x = s.scrollX;
  // The shift is the overflow past the right edge, but never more than would move the label's
  // start left of one indent. Example: width 100, indent 19, label 30..200: overflow 100, limit
  // 11, so shift 11.
  if (label.right > width) x += std::min(label.right - width, std::max(0, static_cast<int>(label.left) - s.indent));
  // A label starting left of the view is brought to x = 2; example: left -20 scrolls 22 px further
  // left.
  if (label.left < 0) x += label.left - 2;
  if (x != s.scrollX) ScrollSideways(hwnd, s, x);
}

// Post-order: each descendant, last child first, gets TVN_DELETEITEM while still findable, with
// its lParam in itemOld; then it is unlinked and destroyed, so node is dangling afterwards. Bars
// and redraw are left to the caller.
void DeleteNode(HWND hwnd, TreeViewState& s, TreeNode* node) {
  // Children first, each told to the parent.
  while (!node->kids.empty()) DeleteNode(hwnd, s, node->kids.back());
  NotifyTree(hwnd, TVN_DELETEITEM, 0, node, nullptr);
  TreeNode* parent = node->parent;
  if (parent) {
    auto& kids = parent->kids;
    kids.erase(std::remove(kids.begin(), kids.end(), node), kids.end());
  }
  if (s.selected == node) s.selected = nullptr;
  s.nodes.erase(node->id);
}

// A null handle or TVI_ROOT empties the whole tree without TVN_SELCHANGING. Returns false only for
// an unknown handle.
bool DeleteItem(HWND hwnd, TreeViewState& s, HTREEITEM item) {
  if (!item || item == TVI_ROOT) {
    while (!s.root.kids.empty()) DeleteNode(hwnd, s, s.root.kids.back());
    s.selected = nullptr;
    s.scrollY = 0;
  } else {
    TreeNode* node = Find(s, item);
    if (!node) return false;
    TreeNode* parent = node->parent;
    const bool hadSelection = s.selected == node || IsAncestor(node, s.selected);
    // The next selection: the next sibling, else the previous one, else the parent.
    TreeNode* next = nullptr;
    if (hadSelection && parent) {
      auto& kids = parent->kids;
      const auto it = std::find(kids.begin(), kids.end(), node);
      // Example: siblings A, B, C: deleting B selects C, deleting C selects B; an only child
      // selects its parent, or nothing at the top level.
      if (it != kids.end() && it + 1 != kids.end()) next = *(it + 1);
      else if (it != kids.begin() && it != kids.end()) next = *(it - 1);
      else if (parent != &s.root) next = parent;
    }
    DeleteNode(hwnd, s, node);
    if (hadSelection) {
      // DeleteNode has already cleared a selection inside the subtree, so Select sends its
      // notifications with an empty itemOld.
      s.selected = nullptr;
      if (next) Select(hwnd, s, next, TVC_UNKNOWN);
    }
  }
  UpdateScrollBar(hwnd, s);
  Redraw(hwnd);
  return true;
}

// Returns null for a null struct or an unknown parent. Callback text leaves the label empty.
// TVIS_SELECTED is stripped so the selection changes only through Select, while other state bits
// such as TVIS_EXPANDED are taken as given.
HTREEITEM InsertItem(HWND hwnd, TreeViewState& s, const TVINSERTSTRUCT* in) {
  if (!in) return nullptr;
  TreeNode* parent = FindParent(s, in->hParent);
  if (!parent) return nullptr;
  auto owned = std::make_unique<TreeNode>();
  TreeNode* node = owned.get();
  // Ids only grow, so a deleted item's handle is never reused.
  node->id = nextItemId++;
  const TVITEM& item = in->item;
  if ((item.mask & TVIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACK) node->text = item.pszText;
  if (item.mask & TVIF_PARAM) node->param = item.lParam;
  if (item.mask & TVIF_IMAGE) node->image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node->selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_CHILDREN) node->children = item.cChildren;
  if (item.mask & TVIF_STATE) node->state = item.state & item.stateMask & ~(TVIS_SELECTED);
  node->parent = parent;
  auto& kids = parent->kids;
  auto where = kids.end();
  // TVI_FIRST goes to the front; TVI_SORT goes before the first sibling whose text compares
  // greater ignoring case, so equal texts follow the existing ones. Example: "apple", "cherry"
  // plus "Banana" puts it between them. A handle that is not a sibling, or is unknown, appends
  // like TVI_LAST.
  if (in->hInsertAfter == TVI_FIRST) {
    where = kids.begin();
  } else if (in->hInsertAfter == TVI_SORT) {
    where = std::find_if(kids.begin(), kids.end(),
                         [&](const TreeNode* k) { return CompareNoCase(node->text, k->text) < 0; });
  } else if (in->hInsertAfter && in->hInsertAfter != TVI_LAST) {
    TreeNode* after = Find(s, in->hInsertAfter);
    const auto it = std::find(kids.begin(), kids.end(), after);
    if (it != kids.end()) where = it + 1;
  }
  kids.insert(where, node);
  // s.nodes takes ownership; node stays valid while its entry remains in the map.
  s.nodes[node->id] = std::move(owned);
  // A parent given a child gets a button even if it was marked as having none.
  if (parent != &s.root && parent->children == 0) parent->children = 1;
  // Children of a closed item change nothing on the screen (a folder of
  // thousands filled before it opens costs no measuring).
  bool shown = true;
  // The parent itself counts: any collapsed item on the way up hides the new row.
  for (const TreeNode* a = parent; a && a != &s.root; a = a->parent)
    if (!(a->state & TVIS_EXPANDED)) shown = false;
  if (shown) UpdateScrollBar(hwnd, s);
  Redraw(hwnd);
  return TreeHandle(node);
}

// --- geometry ------------------------------------------------------------------

int RowAt(const TreeViewState& s, int y) { return y < 0 ? -1 : s.scrollY + y / s.itemHeight; }

// Points outside the client give ABOVE, BELOW, TOLEFT or TORIGHT and no item, with the vertical
// tests first; a point below the last row gives TVHT_NOWHERE. The button zone is 11 px wide around
// the centre of the indent column just left of the item, and needs TVS_HASBUTTONS, such a column
// and children.
TreeNode* HitTest(HWND hwnd, TreeViewState& s, POINT p, UINT* flags) {
  RECT client;
  GetClientRect(hwnd, &client);
  UINT where = TVHT_NOWHERE;
  TreeNode* found = nullptr;
  if (p.y < 0) where = TVHT_ABOVE;
  else if (p.y >= client.bottom) where = TVHT_BELOW;
  else if (p.x < 0) where = TVHT_TOLEFT;
  else if (p.x >= client.right) where = TVHT_TORIGHT;
  else {
    const std::vector<TreeNode*> rows = TreeVisibleRows(s);
    const int row = RowAt(s, p.y);
    if (row >= 0 && row < static_cast<int>(rows.size())) {
      found = rows[static_cast<std::size_t>(row)];
      const int left = TreeItemLeft(hwnd, s, found);
      // Example: indent 19 and left 40 give cx = 40 - 9 - 1 = 30, so x 25..35 hits the button.
      const int cx = left - s.indent / 2 - 1;
      const RECT icon = TreeIconRect(hwnd, s, found, row);
      const RECT label = TreeLabelRect(hwnd, s, found, row);
      if ((StyleOf(hwnd) & TVS_HASBUTTONS) && left + s.scrollX >= s.indent && p.x >= cx - 5 && p.x <= cx + 5 &&
          TreeHasChildren(hwnd, found))
        where = TVHT_ONITEMBUTTON;
      else if (p.x < left)
        where = TVHT_ONITEMINDENT;
      else if (PtInRect(&icon, p) && icon.right > icon.left)
        where = TVHT_ONITEMICON;
      else if (PtInRect(&label, p))
        where = TVHT_ONITEMLABEL;
      else
        where = TVHT_ONITEMRIGHT;
    }
  }
  if (flags) *flags = where;
  return found;
}

// --- input ---------------------------------------------------------------------------

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// A null target leaves the selection as it is.
void MoveTo(HWND hwnd, TreeViewState& s, TreeNode* node) {
  if (node) Select(hwnd, s, node, TVC_BYKEYBOARD);
}

// TVN_KEYDOWN goes first and its answer is ignored, so every key is still handled. Targets are
// clamped to the shown rows, so Up on the first row keeps it. A page is one row less than fits,
// leaving one row of overlap.
LRESULT OnKeyDown(HWND hwnd, TreeViewState& s, WPARAM vk) {
  NMTVKEYDOWN key;
  key.wVKey = static_cast<WORD>(vk);
  NotifyParent(hwnd, TVN_KEYDOWN, &key.hdr);
  if (!IsWindow(hwnd)) return 0;
  const std::vector<TreeNode*> rows = TreeVisibleRows(s);
  if (rows.empty()) return 0;
  TreeNode* current = s.selected;
  // A selection that is not among the shown rows gives -1, so Up and Down then land at the first
  // rows.
  const int row = current ? RowOf(rows, current) : -1;
  const int last = static_cast<int>(rows.size()) - 1;
  const int page = std::max(1, VisibleRowCount(hwnd, s) - 1);
  auto at = [&](int r) { return rows[static_cast<std::size_t>(std::clamp(r, 0, last))]; };
  // With no selection, any key but Return selects the first row, and End the last; this keeps
  // current non-null for the cases below except VK_RETURN, which does not use it.
  if (!current && vk != VK_RETURN) {
    MoveTo(hwnd, s, vk == VK_END ? at(last) : at(0));
    return 0;
  }
  switch (static_cast<int>(vk)) {
    case VK_UP: MoveTo(hwnd, s, at(row - 1)); break;
    case VK_DOWN: MoveTo(hwnd, s, at(row + 1)); break;
    case VK_PRIOR: MoveTo(hwnd, s, at(row - page)); break;
    case VK_NEXT: MoveTo(hwnd, s, at(row + page)); break;
    case VK_HOME: MoveTo(hwnd, s, at(0)); break;
    case VK_END: MoveTo(hwnd, s, at(last)); break;
    case VK_LEFT:
      if (current->state & TVIS_EXPANDED)
        Expand(hwnd, s, current, TVE_COLLAPSE, true);
      else if (current->parent && current->parent != &s.root)
        MoveTo(hwnd, s, current->parent);
      break;
    case VK_RIGHT:
      if (!(current->state & TVIS_EXPANDED)) {
        if (TreeHasChildren(hwnd, current)) Expand(hwnd, s, current, TVE_EXPAND, true);
      } else if (!current->kids.empty()) {
        MoveTo(hwnd, s, current->kids.front());
      }
      break;
    case VK_ADD: Expand(hwnd, s, current, TVE_EXPAND, true); break;
    case VK_SUBTRACT: Expand(hwnd, s, current, TVE_COLLAPSE, true); break;
    case VK_BACK:
      if (current->parent && current->parent != &s.root) MoveTo(hwnd, s, current->parent);
      break;
    case VK_RETURN: NotifyParent(hwnd, NM_RETURN); break;
    default: break;
  }
  return 0;
}

LRESULT OnChar(HWND hwnd, TreeViewState& s, WPARAM ch) {
  // Control characters and '+' / '-' are left to OnKeyDown.
  if (ch < 0x20 || ch == '+' || ch == '-') return 0;
  const std::vector<TreeNode*> rows = TreeVisibleRows(s);
  if (rows.empty()) return 0;
  const DWORD now = static_cast<DWORD>(GetMessageTime());
  // Unsigned subtraction keeps working when the message clock wraps. A gap over 1000 ms starts a
  // new search.
  if (now - s.typedAt > 1000) s.typed.clear();
  s.typedAt = now;
  const char32_t c = static_cast<char32_t>(ch);
  s.typed += EncodeUtf8(std::u32string_view(&c, 1));
  const int n = static_cast<int>(rows.size());
  const int current = s.selected ? RowOf(rows, s.selected) : -1;
  const bool single = FoldCase(s.typed).size() == 1;
  // With a one-character buffer the search starts after the current item, so pressing the same
  // letter again cycles through matches; a longer prefix starts at the current item, which stays
  // selected while it still matches.
  const int first = current < 0 ? 0 : (single ? current + 1 : current);
  // The search wraps around all shown rows once; no match leaves the selection unchanged.
  for (int k = 0; k < n; ++k) {
    TreeNode* node = rows[static_cast<std::size_t>((first + k) % n)];
    if (StartsWithNoCase(node->text, s.typed)) {
      Select(hwnd, s, node, TVC_BYKEYBOARD);
      break;
    }
  }
  return 0;
}

// Takes focus first. A button toggles the item and asks the parent each time; a click on the icon
// or label selects, as does the area right of the label with TVS_FULLROWSELECT. NM_CLICK follows
// in every case while the window exists, also after a click on the indent or empty space.
LRESULT OnLButtonDown(HWND hwnd, TreeViewState& s, LPARAM lParam) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  const POINT p = PointOf(lParam);
  UINT flags = 0;
  TreeNode* node = HitTest(hwnd, s, p, &flags);
  if (node && flags == TVHT_ONITEMBUTTON) {
    Expand(hwnd, s, node, TVE_TOGGLE, true);
  } else if (node && ((flags & TVHT_ONITEM) || (flags == TVHT_ONITEMRIGHT && (StyleOf(hwnd) & TVS_FULLROWSELECT)))) {
    Select(hwnd, s, node, TVC_BYMOUSE);
  }
  if (IsWindow(hwnd)) NotifyParent(hwnd, NM_CLICK);
  return 0;
}

LRESULT OnLButtonDblClk(HWND hwnd, TreeViewState& s, LPARAM lParam) {
  UINT flags = 0;
  TreeNode* node = HitTest(hwnd, s, PointOf(lParam), &flags);
  // A double click on a button acts as another single click, so it toggles again.
  if (node && flags == TVHT_ONITEMBUTTON) return OnLButtonDown(hwnd, s, lParam);
  if (NotifyParent(hwnd, NM_DBLCLK) || !IsWindow(hwnd)) return 0;
  // A non-zero NM_DBLCLK answer cancels the toggle; Find checks that the item survived the
  // notification.
  if (node && (flags & TVHT_ONITEM) && Find(s, TreeHandle(node))) Expand(hwnd, s, node, TVE_TOGGLE, true);
  return 0;
}

// Positions are in rows; ScrollTo clamps, so 1 << 20 only means "past the end". The thumb uses the
// 32-bit track position when GetScrollInfo succeeds, else the 16-bit HIWORD.
LRESULT OnVScroll(HWND hwnd, TreeViewState& s, WPARAM wParam) {
  const int page = VisibleRowCount(hwnd, s);
  int row = s.scrollY;
  switch (static_cast<int>(LOWORD(wParam))) {
    case SB_LINEUP: --row; break;
    case SB_LINEDOWN: ++row; break;
    case SB_PAGEUP: row -= page; break;
    case SB_PAGEDOWN: row += page; break;
    case SB_TOP: row = 0; break;
    case SB_BOTTOM: row = 1 << 20; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      row = GetScrollInfo(hwnd, SB_VERT, &si) ? si.nTrackPos : HIWORD(wParam);
      break;
    }
    default: return 0;
  }
  ScrollTo(hwnd, s, row);
  return 0;
}

// Positions are in pixels: 10 per line, one client width per page.
LRESULT OnHScroll(HWND hwnd, TreeViewState& s, WPARAM wParam) {
  const int page = std::max(1, ClientWidth(hwnd));
  int x = s.scrollX;
  switch (static_cast<int>(LOWORD(wParam))) {
    case SB_LINELEFT: x -= 10; break;
    case SB_LINERIGHT: x += 10; break;
    case SB_PAGELEFT: x -= page; break;
    case SB_PAGERIGHT: x += page; break;
    case SB_LEFT: x = 0; break;
    case SB_RIGHT: x = 1 << 20; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      x = GetScrollInfo(hwnd, SB_HORZ, &si) ? si.nTrackPos : HIWORD(wParam);
      break;
    }
    default: return 0;
  }
  ScrollSideways(hwnd, s, x);
  return 0;
}

// --- TVM_ messages ----------------------------------------------------------------

TreeNode* NextItem(HWND hwnd, TreeViewState& s, UINT code, TreeNode* node) {
  // Step +1 or -1 among the parent's children; the hidden root has no parent, and ends of the list
  // give null.
  auto sibling = [&](TreeNode* n, int step) -> TreeNode* {
    if (!n || !n->parent) return nullptr;
    auto& kids = n->parent->kids;
    const auto it = std::find(kids.begin(), kids.end(), n);
    const auto index = (it - kids.begin()) + step;
    return index >= 0 && index < static_cast<std::ptrdiff_t>(kids.size()) ? kids[static_cast<std::size_t>(index)]
                                                                            : nullptr;
  };
  const std::vector<TreeNode*> rows = TreeVisibleRows(s);
  switch (code) {
    case TVGN_ROOT: return s.root.kids.empty() ? nullptr : s.root.kids.front();
    case TVGN_NEXT: return sibling(node, 1);
    case TVGN_PREVIOUS: return sibling(node, -1);
    // Top-level items report no parent; the hidden root is never handed out.
    case TVGN_PARENT: return node && node->parent != &s.root ? node->parent : nullptr;
    case TVGN_CHILD: {
      // A null node names the top level.
      TreeNode* parent = node ? node : &s.root;
      return parent->kids.empty() ? nullptr : parent->kids.front();
    }
    case TVGN_CARET: return s.selected;
    // The first shown row is the one at scrollY.
    case TVGN_FIRSTVISIBLE: return s.scrollY < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(s.scrollY)] : nullptr;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      const int row = RowOf(rows, node);
      // An item not currently shown has no next or previous shown item.
      if (row < 0) return nullptr;
      const int next = row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
      return next >= 0 && next < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(next)] : nullptr;
    }
    case TVGN_LASTVISIBLE: return rows.empty() ? nullptr : rows.back();
    default: (void)hwnd; return nullptr;
  }
}

// Copies only the fields named in the mask. cChildren reads 1 once real children exist, else the
// stored value, which may be I_CHILDRENCALLBACK. A zero stateMask returns all 16 state bits.
LRESULT GetItem(TreeViewState& s, TVITEM* out) {
  if (!out) return FALSE;
  TreeNode* node = Find(s, out->hItem);
  if (!node) return FALSE;
  if (out->mask & TVIF_TEXT) CopyTextOut(node->text, out->pszText, out->cchTextMax);
  if (out->mask & TVIF_PARAM) out->lParam = node->param;
  if (out->mask & TVIF_IMAGE) out->iImage = node->image;
  if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = node->selectedImage;
  if (out->mask & TVIF_CHILDREN) out->cChildren = node->kids.empty() ? node->children : 1;
  if (out->mask & TVIF_STATE) out->state = node->state & (out->stateMask ? out->stateMask : 0xFFFF);
  return TRUE;
}

// New text drops the cached width; callback text keeps the old label. Expansion goes through
// Expand without forcing a question to the parent, and Expand does nothing if the item is already
// in the asked state. Always returns TRUE for a known item.
LRESULT SetItem(HWND hwnd, TreeViewState& s, const TVITEM* in) {
  if (!in) return FALSE;
  TreeNode* node = Find(s, in->hItem);
  if (!node) return FALSE;
  if ((in->mask & TVIF_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACK) {
    node->text = in->pszText;
    node->textWidth = -1;
  }
  if (in->mask & TVIF_PARAM) node->param = in->lParam;
  if (in->mask & TVIF_IMAGE) node->image = in->iImage;
  if (in->mask & TVIF_SELECTEDIMAGE) node->selectedImage = in->iSelectedImage;
  if (in->mask & TVIF_CHILDREN) node->children = in->cChildren;
  if (in->mask & TVIF_STATE) {
    // Selection and expansion go through their own paths.
    const UINT mask = in->stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
    node->state = (node->state & ~mask) | (in->state & mask);
    if ((in->stateMask & TVIS_EXPANDED))
      Expand(hwnd, s, node, (in->state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE, false);
  }
  UpdateScrollBar(hwnd, s);
  Redraw(hwnd);
  return TRUE;
}

// TVM_GETITEMRECT passes the item handle in the first bytes of the RECT, and the result overwrites
// it. A hidden item gives FALSE; a shown row scrolled out of view gets a top outside the client.
LRESULT GetItemRect(HWND hwnd, TreeViewState& s, WPARAM textOnly, LPARAM lParam) {
  auto* r = reinterpret_cast<RECT*>(lParam);
  if (!r) return FALSE;
  HTREEITEM item;
  // memcpy reads the handle bytes without reinterpreting the RECT as another type.
  std::memcpy(&item, r, sizeof item);
  TreeNode* node = Find(s, item);
  if (!node) return FALSE;
  const std::vector<TreeNode*> rows = TreeVisibleRows(s);
  const int row = RowOf(rows, node);
  if (row < 0) return FALSE;
  if (textOnly) {
    *r = TreeLabelRect(hwnd, s, node, row);
  } else {
    RECT client;
    GetClientRect(hwnd, &client);
    const int top = (row - s.scrollY) * s.itemHeight;
    *r = RECT{0, top, client.right, top + s.itemHeight};
  }
  return TRUE;
}

// Stable, so equal texts keep their order; the number of rows does not change, so the bars are not
// touched.
void SortChildren(TreeNode* node, bool recurse) {
  std::stable_sort(node->kids.begin(), node->kids.end(),
                   [](const TreeNode* a, const TreeNode* b) { return CompareNoCase(a->text, b->text) < 0; });
  if (recurse)
    for (TreeNode* kid : node->kids) SortChildren(kid, true);
}

HTREEITEM AsItem(LPARAM lParam) { return MakeHandle<HTREEITEM>(static_cast<std::uintptr_t>(lParam)); }

LRESULT HandleTreeMessage(HWND hwnd, TreeViewState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TVM_INSERTITEM:
      return static_cast<LRESULT>(HandleValue(InsertItem(hwnd, s, reinterpret_cast<const TVINSERTSTRUCT*>(lParam))));
    case TVM_DELETEITEM: return DeleteItem(hwnd, s, AsItem(lParam)) ? TRUE : FALSE;
    case TVM_EXPAND: return Expand(hwnd, s, Find(s, AsItem(lParam)), static_cast<UINT>(wParam), false) ? TRUE : FALSE;
    case TVM_GETITEMRECT: return GetItemRect(hwnd, s, wParam, lParam);
    case TVM_GETCOUNT: return static_cast<LRESULT>(s.nodes.size());
    case TVM_GETINDENT: return s.indent;
    case TVM_SETINDENT:
      // The indent is never below 8 px.
      s.indent = std::max(static_cast<int>(wParam), 8);
      Redraw(hwnd);
      return 0;
    case TVM_GETIMAGELIST:
      return static_cast<LRESULT>(HandleValue(wParam == static_cast<WPARAM>(TVSIL_STATE) ? s.stateImages : s.images));
    case TVM_SETIMAGELIST: {
      // Either list may be replaced, but the row height always comes from the normal list.
      HIMAGELIST& slot = wParam == static_cast<WPARAM>(TVSIL_STATE) ? s.stateImages : s.images;
      HIMAGELIST old = slot;
      slot = MakeHandle<HIMAGELIST>(static_cast<std::uintptr_t>(lParam));
      if (!s.customHeight) {
        int cx = 0, cy = 0;
        if (s.images) ImageList_GetIconSize(s.images, &cx, &cy);
        // Example: a 15 px font and 16 px icons give max(18, 18) = 18.
        s.itemHeight = std::max(FontHeight(s.font) + 3, cy + 2);
      }
      UpdateScrollBar(hwnd, s);
      Redraw(hwnd);
      // Returns the previous list; it is not destroyed here.
      return static_cast<LRESULT>(HandleValue(old));
    }
    case TVM_GETNEXTITEM: {
      TreeNode* node = Find(s, AsItem(lParam));
      const UINT code = static_cast<UINT>(wParam);
      // These codes fail for an unknown handle; TVGN_CHILD with null or TVI_ROOT means the top
      // level.
      const bool needsItem = code == TVGN_NEXT || code == TVGN_PREVIOUS || code == TVGN_PARENT ||
                             code == TVGN_NEXTVISIBLE || code == TVGN_PREVIOUSVISIBLE;
      if (needsItem && !node) return 0;
      if (code == TVGN_CHILD && lParam && AsItem(lParam) != TVI_ROOT && !node) return 0;
      return static_cast<LRESULT>(HandleValue(TreeHandle(NextItem(hwnd, s, code, node))));
    }
    case TVM_SELECTITEM: {
      // TVGN_CARET with null clears the selection; TVGN_DROPHILITE is accepted but changes
      // nothing.
      TreeNode* node = lParam ? Find(s, AsItem(lParam)) : nullptr;
      if (lParam && !node) return FALSE;
      if (wParam == TVGN_CARET) return Select(hwnd, s, node, TVC_UNKNOWN) ? TRUE : FALSE;
      if (wParam == TVGN_FIRSTVISIBLE && node) {
        EnsureVisible(hwnd, s, node);
        // If an ancestor's expansion was refused, RowOf gives -1 and ScrollTo clamps it to 0.
        ScrollTo(hwnd, s, RowOf(TreeVisibleRows(s), node));
        return TRUE;
      }
      return wParam == TVGN_DROPHILITE ? TRUE : FALSE;
    }
    case TVM_GETITEM: return GetItem(s, reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM: return SetItem(hwnd, s, reinterpret_cast<const TVITEM*>(lParam));
    case TVM_GETVISIBLECOUNT: return VisibleRowCount(hwnd, s);
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!info) return 0;
      info->hItem = TreeHandle(HitTest(hwnd, s, info->pt, &info->flags));
      return static_cast<LRESULT>(HandleValue(info->hItem));
    }
    case TVM_ENSUREVISIBLE: {
      TreeNode* node = Find(s, AsItem(lParam));
      if (!node) return FALSE;
      EnsureVisible(hwnd, s, node);
      return TRUE;
    }
    case TVM_SORTCHILDREN: {
      TreeNode* node = FindParent(s, AsItem(lParam));
      if (!node) return FALSE;
      SortChildren(node, wParam != 0);
      Redraw(hwnd);
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
      const int old = s.itemHeight;
      // LOWORD is sign-extended, so 0xFFFF becomes -1 and restores the font-based default height.
      // Returns the old height.
      const int height = static_cast<int>(static_cast<std::int16_t>(LOWORD(wParam)));
      s.customHeight = height > 0;
      s.itemHeight = height > 0 ? height : FontHeight(s.font) + 3;
      UpdateScrollBar(hwnd, s);
      Redraw(hwnd);
      return old;
    }
    case TVM_GETITEMHEIGHT: return s.itemHeight;
    case TVM_SETBKCOLOR: {
      const COLORREF old = s.background;
      // CLR_DEFAULT is stored as CLR_NONE, which both getters report as -1.
      s.background = static_cast<COLORREF>(lParam) == CLR_DEFAULT ? CLR_NONE : static_cast<COLORREF>(lParam);
      Redraw(hwnd);
      return static_cast<LRESULT>(old == CLR_NONE ? static_cast<COLORREF>(-1) : old);
    }
    case TVM_GETBKCOLOR: return static_cast<LRESULT>(s.background == CLR_NONE ? static_cast<COLORREF>(-1) : s.background);
    case TVM_SETTEXTCOLOR: {
      const COLORREF old = s.textColor;
      s.textColor = static_cast<COLORREF>(lParam) == CLR_DEFAULT ? CLR_NONE : static_cast<COLORREF>(lParam);
      Redraw(hwnd);
      return static_cast<LRESULT>(old == CLR_NONE ? static_cast<COLORREF>(-1) : old);
    }
    case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(s.textColor == CLR_NONE ? static_cast<COLORREF>(-1) : s.textColor);
    case TVM_GETITEMSTATE: {
      // The handle comes in wParam and the bit mask in lParam.
      TreeNode* node = Find(s, MakeHandle<HTREEITEM>(wParam));
      return node ? static_cast<LRESULT>(node->state & static_cast<UINT>(lParam)) : 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// The state exists before DefWindowProc, so WM_CREATE and later messages find it; rows start at
// least 18 px high.
LRESULT OnNcCreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  TreeViewState* s = States().Create(hwnd);
  s->itemHeight = std::max(FontHeight(nullptr) + 3, 18);
  return DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam);
}

LRESULT OnNcDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Take removes the state from the table, so later messages go straight to DefWindowProc; the
  // returned owner keeps the state alive until this function returns.
  auto state = States().Take(hwnd);
  return DefWindowProc(hwnd, WM_NCDESTROY, wParam, lParam);
}

LRESULT OnPaint(HWND hwnd, TreeViewState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return 0;
  TreeViewPaint(hwnd, s, dc);
  EndPaint(hwnd, &ps);
  return 0;
}

}  // namespace

// The handle value is the node's id; null gives a null handle.
HTREEITEM TreeHandle(const TreeNode* node) { return node ? MakeHandle<HTREEITEM>(node->id) : nullptr; }

// Pre-order walk with an explicit stack: children are pushed in reverse so the first is popped
// first, and only expanded items are entered. Example: A (open: A1, A2) and B give A, A1, A2, B.
// An index into this list minus scrollY is the screen row.
std::vector<TreeNode*> TreeVisibleRows(const TreeViewState& s) {
  std::vector<TreeNode*> rows;
  std::vector<TreeNode*> stack(s.root.kids.rbegin(), s.root.kids.rend());
  while (!stack.empty()) {
    TreeNode* node = stack.back();
    stack.pop_back();
    rows.push_back(node);
    if (node->state & TVIS_EXPANDED) stack.insert(stack.end(), node->kids.rbegin(), node->kids.rend());
  }
  return rows;
}

// Top-level items have depth 0: their parent is the hidden root, whose own parent is null.
int TreeDepth(const TreeNode* node) {
  int depth = 0;
  for (const TreeNode* n = node->parent; n && n->parent; n = n->parent) ++depth;
  return depth;
}

// Example: depth 1 with the root column, indent 19 and scrollX 0 gives (1 + 1) * 19 + 2 = 40.
int TreeItemLeft(HWND hwnd, const TreeViewState& s, const TreeNode* node) {
  const DWORD style = StyleOf(hwnd);
  const bool rootColumn = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
  return (TreeDepth(node) + (rootColumn ? 1 : 0)) * s.indent + 2 - s.scrollX;
}

// Real children win; otherwise the stored count decides, and I_CHILDRENCALLBACK asks the parent
// through TVN_GETDISPINFO on every call without caching the answer.
bool TreeHasChildren(HWND hwnd, TreeNode* node) {
  if (!node->kids.empty()) return true;
  if (node->children != I_CHILDRENCALLBACK) return node->children > 0;
  NMTVDISPINFO info;
  info.item.mask = TVIF_CHILDREN;
  info.item.hItem = TreeHandle(node);
  info.item.lParam = node->param;
  NotifyParent(hwnd, TVN_GETDISPINFO, &info.hdr);
  return info.item.cChildren > 0;
}

RECT TreeIconRect(HWND hwnd, const TreeViewState& s, const TreeNode* node, int row) {
  const int top = (row - s.scrollY) * s.itemHeight;
  const int left = TreeItemLeft(hwnd, s, node);
  int cx = 0, cy = 0;
  if (s.images) ImageList_GetIconSize(s.images, &cx, &cy);
  return RECT{left, top, left + cx, top + s.itemHeight};
}

RECT TreeLabelRect(HWND hwnd, const TreeViewState& s, const TreeNode* node, int row) {
  const int top = (row - s.scrollY) * s.itemHeight;
  int cx = 0, cy = 0;
  if (s.images) ImageList_GetIconSize(s.images, &cx, &cy);
  // The label starts 3 px after the icon when there is an image list.
  const int left = TreeItemLeft(hwnd, s, node) + (cx ? cx + 3 : 0);
  // LabelWidth may fill the width cache, hence the const_cast.
  return RECT{left, top, left + LabelWidth(s, const_cast<TreeNode*>(node)), top + s.itemHeight};
}

LRESULT TreeViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is handled before any state exists; TrackOwnScrollBar then gets first look at
  // every other message.
  if (msg == WM_NCCREATE) return OnNcCreate(hwnd, wParam, lParam);
  if (TrackOwnScrollBar(hwnd, msg, wParam, lParam)) return 0;
  TreeViewState* state = States().Get(hwnd);
  // Messages before WM_NCCREATE or after WM_NCDESTROY have no state.
  if (!state) return DefWindowProc(hwnd, msg, wParam, lParam);
  TreeViewState& s = *state;
  switch (msg) {
    case WM_CREATE: UpdateScrollBar(hwnd, s); return 0;
    case WM_NCDESTROY: return OnNcDestroy(hwnd, wParam, lParam);
    case WM_PAINT: return OnPaint(hwnd, s);
    // Answered without erasing anything.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: UpdateScrollBar(hwnd, s); Redraw(hwnd); return 0;
    case WM_SETFONT:
      s.font = MakeHandle<HFONT>(wParam);
      // A new font invalidates every cached label width.
      for (auto& [id, node] : s.nodes) node->textWidth = -1;
      if (!s.customHeight) {
        int cx = 0, cy = 0;
        if (s.images) ImageList_GetIconSize(s.images, &cx, &cy);
        s.itemHeight = std::max(FontHeight(s.font) + 3, cy + 2);
      }
      UpdateScrollBar(hwnd, s);
      // WM_SETFONT's lParam asks for a redraw.
      if (lParam) Redraw(hwnd);
      return 0;
    case WM_GETFONT: return static_cast<LRESULT>(HandleValue(s.font));
    case WM_SETFOCUS:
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
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: return OnKeyDown(hwnd, s, wParam);
    case WM_CHAR: return OnChar(hwnd, s, wParam);
    case WM_LBUTTONDOWN: return OnLButtonDown(hwnd, s, lParam);
    case WM_LBUTTONDBLCLK: return OnLButtonDblClk(hwnd, s, lParam);
    case WM_RBUTTONDOWN: NotifyParent(hwnd, NM_RCLICK); return 0;
    // Three rows per notch: a delta of +120 moves up 3. Integer division drops a delta smaller
    // than one notch.
    case WM_MOUSEWHEEL: ScrollTo(hwnd, s, s.scrollY - 3 * (GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA)); return 0;
    case WM_VSCROLL: return OnVScroll(hwnd, s, wParam);
    case WM_HSCROLL: return OnHScroll(hwnd, s, wParam);
    default: return HandleTreeMessage(hwnd, s, msg, wParam, lParam);
  }
}

}  // namespace win::controls
