#pragma once
// The tree view's items and state, shared by its message handling
// (TreeView.cpp) and its painting (TreeViewPaint.cpp).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/CommonControls.h"

namespace win::controls {

struct TreeNode {
  std::uintptr_t id = 0;  // the HTREEITEM's value
  std::string text;
  LPARAM param = 0;
  int image = 0, selectedImage = 0;
  int children = 0;  // cChildren: 0, 1 or I_CHILDRENCALLBACK; real children count too
  UINT state = 0;    // TVIS_
  TreeNode* parent = nullptr;  // null for the hidden root
  std::vector<TreeNode*> kids;
  int textWidth = -1;  // measured label text, -1 until needed (and after a change)
};

struct TreeViewState {
  std::map<std::uintptr_t, std::unique_ptr<TreeNode>> nodes;
  TreeNode root;
  TreeNode* selected = nullptr;
  int scrollY = 0;  // first visible row
  int scrollX = 0;  // pixels scrolled sideways
  bool updatingBars = false;
  int itemHeight = 18;
  bool customHeight = false;
  int indent = 19;
  HIMAGELIST images = nullptr, stateImages = nullptr;
  HFONT font = nullptr;
  COLORREF background = CLR_NONE, textColor = CLR_NONE;  // CLR_NONE: the system's
  bool focused = false;
  std::string typed;
  DWORD typedAt = 0;
};

HTREEITEM TreeHandle(const TreeNode* node);
// The rows shown: the roots and the children of every expanded item, in order.
std::vector<TreeNode*> TreeVisibleRows(const TreeViewState& s);
int TreeDepth(const TreeNode* node);  // 0 for a root
// Left edge of the item's own column (where its image or text starts).
int TreeItemLeft(HWND hwnd, const TreeViewState& s, const TreeNode* node);
// Whether the item shows a button: children, or cChildren 1 (or the parent says so).
bool TreeHasChildren(HWND hwnd, TreeNode* node);
RECT TreeLabelRect(HWND hwnd, const TreeViewState& s, const TreeNode* node, int row);
RECT TreeIconRect(HWND hwnd, const TreeViewState& s, const TreeNode* node, int row);

void TreeViewPaint(HWND hwnd, TreeViewState& s, HDC dc);

}  // namespace win::controls
