// The combo box with its "ComboLBox" drop-down, the list view, the tree view
// with lazy children, and the tool bar.
#include "ListBoxTestSupport.h"

#include <cstring>
#include <string>

namespace win::test {
namespace {

class ComboBoxTest : public ListControlTest {
 protected:
  // The combo's 200-pixel height includes room for its drop-down. It starts with "alpha" selected.
  HWND MakeCombo() {
    HWND combo = Make(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 160, 200, 9);
    for (const char* t : {"alpha", "beta", "gamma", "delta"})
      SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    return combo;
  }
  // Walks the top-level windows and keeps the last visible "ComboLBox", so it returns nullptr
  // while no drop-down is open. A capture-less lambda converts to the callback pointer.
  static HWND DroppedList() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND w, LPARAM out) {
          if (GetClassNameString(w) == WC_COMBOLBOX && IsWindowVisible(w)) *reinterpret_cast<HWND*>(out) = w;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
  static int Sel(HWND combo) { return static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
};

TEST_F(ComboBoxTest, ClickDropsATopLevelListAndAReleaseOnAnItemChoosesIt) {
  HWND combo = MakeCombo();
  RECT field;
  GetWindowRect(combo, &field);
  // Though created 200 high, the combo's window shrinks to its field.
  EXPECT_LT(field.bottom - field.top, 30) << "the window is as high as its field";
  Click(combo, 20, 8);
  HWND list = DroppedList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetWindowLongPtr(list, GWL_STYLE) & WS_POPUP, static_cast<LONG_PTR>(WS_POPUP));
  RECT lr;
  GetWindowRect(list, &lr);
  EXPECT_EQ(lr.top, field.bottom) << "shown below the field";
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  // The dropped list holds the capture, so a click anywhere reaches it first.
  EXPECT_EQ(GetCapture(), list);
  EXPECT_EQ(CountOf(WM_COMMAND, CBN_DROPDOWN), 1);
  const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  // Two rows down plus two pixels lands on "gamma" (index 2).
  Click(list, 20, 2 * h + 2);
  EXPECT_EQ(DroppedList(), nullptr);
  EXPECT_EQ(Sel(combo), 2);
  EXPECT_EQ(GetWindowTextString(combo), "gamma");
  std::vector<int> codes;
  for (const ListEvent& e : ListLog()) codes.push_back(e.code);
  // The whole log is compared in order, so any extra or missing notification fails. The click
  // focuses the combo, drops the list, confirms the choice, closes the list, and only then reports
  // the change.
  EXPECT_EQ(codes, (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
}

TEST_F(ComboBoxTest, EscapeAndAClickOutsideCancelTheDrop) {
  HWND combo = MakeCombo();
  SetFocus(combo);
  Key(VK_F4);
  ASSERT_NE(DroppedList(), nullptr);
  // With the list open, Down moves the selection to 1.
  Key(VK_DOWN);
  EXPECT_EQ(Sel(combo), 1);
  Key(VK_ESCAPE);
  EXPECT_EQ(DroppedList(), nullptr);
  EXPECT_EQ(Sel(combo), 0) << "the old selection comes back";
  EXPECT_EQ(CountOf(WM_COMMAND, CBN_SELENDCANCEL), 1);
  // Alt is held across the Down press and released afterwards, so the combo sees Alt+Down.
  InjectKey(VK_MENU, true);
  Key(VK_DOWN);
  InjectKey(VK_MENU, false);
  PumpPendingMessages();
  ASSERT_NE(DroppedList(), nullptr) << "Alt+Down drops";
  // A click on the parent, outside the list, cancels the drop without changing the selection.
  Click(parent_, 300, 250);
  EXPECT_EQ(DroppedList(), nullptr);
  EXPECT_EQ(CountOf(WM_COMMAND, CBN_SELENDCANCEL), 2);
  Key(VK_DOWN);
  EXPECT_EQ(Sel(combo), 1) << "arrows change the selection while closed";
  // Three changes: Down in the open list (0 to 1), Escape restoring 0, and Down while closed (0 to
  // 1).
  EXPECT_EQ(CountOf(WM_COMMAND, CBN_SELCHANGE), 3) << "the parent also hears the old selection come back";
}

TEST_F(ComboBoxTest, TheDroppedListScrollsThroughItsScrollBarAndStaysOpen) {
  HWND combo = Make(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 160, 120, 9);
  for (int i = 0; i < 40; ++i) {
    const std::string text = "item " + std::to_string(i);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SetFocus(combo);
  // Forty items overflow the drop-down, so its list has a scroll bar. CB_SHOWDROPDOWN opens it
  // without any mouse input.
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = DroppedList();
  ASSERT_NE(list, nullptr);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &sbi));
  // Three pixels above the bar's bottom hits the down arrow.
  InjectClick((sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2, sbi.rcScrollBar.bottom - 3);
  PumpPendingMessages();
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1) << "the down arrow scrolled one line";
  EXPECT_EQ(DroppedList(), list) << "still open";
  EXPECT_EQ(GetCapture(), list) << "and holding the mouse again";
  Key(VK_ESCAPE);
  EXPECT_EQ(DroppedList(), nullptr);
  // No item was ever selected here, so cancelling keeps -1.
  EXPECT_EQ(Sel(combo), -1);
  DestroyWindow(combo);
  // The drop-down is a separate top-level window, yet destroying the combo destroys it as well.
  EXPECT_FALSE(IsWindow(list)) << "the list goes with its combo box";
}

TEST_F(ComboBoxTest, ADropDownComboEditsInItsEditChild) {
  HWND combo = Make(WC_COMBOBOX, CBS_DROPDOWN | WS_VSCROLL, 10, 10, 160, 150, 9);
  for (const char* t : {"north", "south"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  // A CBS_DROPDOWN combo has an edit child with id kComboEditId. The combo forwards the focus to
  // it, and the combo's text is the edit's text.
  HWND edit = GetDlgItem(combo, kComboEditId);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetClassNameString(edit), "Edit");
  SetFocus(combo);
  EXPECT_EQ(GetFocus(), edit) << "the edit takes the focus";
  Type("we");
  EXPECT_EQ(GetWindowTextString(combo), "we");
  // At least one CBN_EDITCHANGE per typed character; more are allowed.
  EXPECT_GE(CountOf(WM_COMMAND, CBN_EDITCHANGE), 2);
  Key(VK_F4);
  ASSERT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  // Nothing is selected yet, so Down in the open list picks the first item, "north". Return
  // confirms it and copies it into the edit.
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_EQ(GetWindowTextString(edit), "north") << "the chosen item fills the edit";
  EXPECT_EQ(CountOf(WM_COMMAND, CBN_SELENDOK), 1);
}

class ListViewTest : public ListControlTest {
 protected:
  HWND MakeView(DWORD style, int items) {
    // Views get id 5 and a client edge, and LVS_SHOWSELALWAYS is always added. Items alternate
    // "folder 0", "file 1", "folder 2" and so on, with lParam 100 + i and small images from the
    // shell list.
    HWND view = Make(WC_LISTVIEW, style | LVS_SHOWSELALWAYS, 10, 10, 300, 150, 5, WS_EX_CLIENTEDGE);
    SendMessage(view, LVM_SETIMAGELIST, LVSIL_SMALL, static_cast<LPARAM>(HandleValue(ShellSmallImageList())));
    for (int i = 0; i < items; ++i) {
      const std::string text = (i % 2 ? "file " : "folder ") + std::to_string(i);
      LVITEM item;
      item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
      item.iItem = i;
      item.pszText = const_cast<char*>(text.c_str());
      item.lParam = 100 + i;
      SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    return view;
  }
  static int Selected(HWND view) {
    // Searching from -1 starts before the first item, so this returns the first selected index, or
    // -1 when nothing is selected.
    return static_cast<int>(SendMessage(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  static POINT Centre(HWND view, int index) {
    RECT r;
    // LVM_GETITEMRECT reads which part of the item to measure from r.left; LVIR_LABEL asks for the
    // text label's rectangle in client coordinates.
    r.left = LVIR_LABEL;
    SendMessage(view, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(ListViewTest, ClicksAndKeysSelectOneItemAndTellTheParent) {
  HWND view = MakeView(LVS_LIST | LVS_SINGLESEL, 40);
  POINT c = Centre(view, 3);
  Click(view, c.x, c.y);
  EXPECT_EQ(Selected(view), 3);
  EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 3);
  // In list mode items fill columns top to bottom, so Down moves to the next item and Right jumps
  // a whole column ahead.
  Key(VK_DOWN);
  EXPECT_EQ(Selected(view), 4);
  Key(VK_RIGHT);
  EXPECT_GT(Selected(view), 4) << "Right moves a column in the list view";
  Key(VK_END);
  EXPECT_EQ(Selected(view), 39);
  // In list mode, a top index above 0 means the first visible column has moved.
  EXPECT_GT(SendMessage(view, LVM_GETTOPINDEX, 0, 0), 0) << "scrolled sideways to show it";
  Key(VK_HOME);
  EXPECT_EQ(Selected(view), 0);
  EXPECT_EQ(SendMessage(view, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  // Typing the full text "file 1" selects item 1, whose text is exactly that.
  Type("file 1");
  EXPECT_EQ(Selected(view), 1) << "type-ahead";
  Type("f");
  // Each selection change names the item that changed.
  int changed = 0;
  for (const ListEvent& e : ListLog())
    if (e.code == Code(LVN_ITEMCHANGED)) ++changed;
  EXPECT_GE(changed, 10);
}

TEST_F(ListViewTest, DoubleClickAndEnterActivateAnItem) {
  HWND view = MakeView(LVS_REPORT | LVS_SINGLESEL, 5);
  // Report mode shows nothing selectable until it has a column.
  LVCOLUMN col;
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.pszText = const_cast<char*>("Name");
  col.cx = 150;
  EXPECT_EQ(SendMessage(view, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col)), 0);
  POINT c = Centre(view, 2);
  Click(view, c.x, c.y);
  Click(view, c.x, c.y);
  std::vector<ListEvent> activations;
  // Only activation codes are kept. The double click must send NM_DBLCLK and then LVN_ITEMACTIVATE
  // naming row 2.
  for (const ListEvent& e : ListLog())
    if (e.code == Code(NM_DBLCLK) || e.code == Code(LVN_ITEMACTIVATE)) activations.push_back(e);
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[0].code, Code(NM_DBLCLK));
  EXPECT_EQ(activations[1].code, Code(LVN_ITEMACTIVATE));
  EXPECT_EQ(activations[1].item, 2);
  // Enter activates the selected row, giving a second LVN_ITEMACTIVATE.
  Key(VK_RETURN);
  EXPECT_EQ(CountOf(WM_NOTIFY, Code(LVN_ITEMACTIVATE)), 2);
  // Report rows scroll through the vertical bar.
  for (int i = 5; i < 60; ++i) {
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<char*>("more");
    SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Fifty-five more rows (5..59) make 60. One page down puts the top index at the number of rows
  // that fit on a page.
  SendMessage(view, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(SendMessage(view, LVM_GETTOPINDEX, 0, 0), SendMessage(view, LVM_GETCOUNTPERPAGE, 0, 0));
  EXPECT_EQ(SendMessage(view, LVM_GETITEMCOUNT, 0, 0), 60);
  // Deleting all items also leaves nothing selected.
  EXPECT_TRUE(SendMessage(view, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(Selected(view), -1);
}

TEST_F(ListViewTest, TheReportHeaderIsAChildThatResizesColumns) {
  HWND view = MakeView(LVS_REPORT, 3);
  const char* names[] = {"Name", "Size"};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMN col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = const_cast<char*>(names[i]);
    col.cx = 100;
    SendMessage(view, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
  }
  // LVM_GETHEADER returns the header's handle as the message result, and it is turned back into an
  // HWND.
  HWND header = MakeHandle<HWND>(static_cast<std::uintptr_t>(SendMessage(view, LVM_GETHEADER, 0, 0)));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(GetClassNameString(header), WC_HEADER);
  EXPECT_EQ(GetParent(header), view);
  EXPECT_TRUE(IsWindowVisible(header));
  EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 2);
  // Drag the first divider 30 pixels to the right.
  Press(header, 100, 5);
  MoveTo(header, 130, 5);
  Release();
  EXPECT_EQ(SendMessage(view, LVM_GETCOLUMNWIDTH, 0, 0), 130);
  // x = 150 now lies inside the second column (130..230), so the click is a column click, not a
  // drag.
  Click(header, 150, 5);
  EXPECT_EQ(CountOf(WM_NOTIFY, Code(LVN_COLUMNCLICK)), 1);
  // Setting a column's width through the list view must also resize the matching header item.
  SendMessage(view, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(60, 0));
  RECT r;
  ASSERT_TRUE(SendMessage(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(r.right - r.left, 60) << "the header follows the list view";
  SendMessage(view, LVM_SETVIEW, LV_VIEW_LIST, 0);
  EXPECT_FALSE(IsWindowVisible(header)) << "no header in the list view";
}

class TreeViewTest : public ListControlTest {
 protected:
  // Appends under parent. cChildren = 1 shows an expand button before any child exists, which the
  // lazy-loading test relies on.
  static HTREEITEM Insert(HWND tree, HTREEITEM parent, const char* text, int children) {
    TVINSERTSTRUCT ins;
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    ins.item.pszText = const_cast<char*>(text);
    ins.item.cChildren = children;
    return MakeHandle<HTREEITEM>(static_cast<std::uintptr_t>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins))));
  }
  static HTREEITEM Next(HWND tree, UINT code, HTREEITEM item) {
    return MakeHandle<HTREEITEM>(static_cast<std::uintptr_t>(
        SendMessage(tree, TVM_GETNEXTITEM, code, static_cast<LPARAM>(HandleValue(item)))));
  }
  static std::string TextOf(HWND tree, HTREEITEM item) {
    char buffer[64] = {};
    TVITEM tv;
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = sizeof buffer;
    return SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv)) ? buffer : "<none>";
  }
};

TEST_F(TreeViewTest, ChildrenArriveWhenAnItemFirstOpensAndAnEmptyOneLosesItsButton) {
  HWND tree = Make(WC_TREEVIEW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 10, 10, 200, 200, 3);
  int expanding = 0;
  // Only expansion requests are handled. "lazy" gets two children while the notification is in
  // progress, and returning FALSE lets the expansion go ahead.
  ListHook() = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT& r) {
    if (msg != WM_NOTIFY) return false;
    const auto* nm = reinterpret_cast<const NMTREEVIEW*>(lParam);
    if (nm->hdr.code != TVN_ITEMEXPANDING || nm->action != TVE_EXPAND) return false;
    ++expanding;
    if (TextOf(tree, nm->itemNew.hItem) == "lazy") {
      Insert(tree, nm->itemNew.hItem, "child a", 0);
      Insert(tree, nm->itemNew.hItem, "child b", 1);
    }
    r = FALSE;
    return true;
  };
  HTREEITEM lazy = Insert(tree, TVI_ROOT, "lazy", 1);
  HTREEITEM barren = Insert(tree, TVI_ROOT, "barren", 1);
  EXPECT_EQ(Next(tree, TVGN_CHILD, lazy), nullptr);
  SetFocus(tree);
  // With no caret yet, the first Down selects the first root item.
  Key(VK_DOWN);
  EXPECT_EQ(Next(tree, TVGN_CARET, nullptr), lazy);
  // Right on a closed item with a button asks the parent once. The children inserted during that
  // request are there when the item opens.
  Key(VK_RIGHT);
  EXPECT_EQ(expanding, 1);
  HTREEITEM a = Next(tree, TVGN_CHILD, lazy);
  EXPECT_EQ(TextOf(tree, a), "child a");
  EXPECT_EQ(TextOf(tree, Next(tree, TVGN_NEXT, a)), "child b");
  Key(VK_RIGHT);
  EXPECT_EQ(Next(tree, TVGN_CARET, nullptr), a) << "Right on an open item goes to its first child";
  Key(VK_LEFT);
  EXPECT_EQ(Next(tree, TVGN_CARET, nullptr), lazy) << "Left goes to the parent";
  Key(VK_LEFT);
  EXPECT_FALSE(SendMessage(tree, TVM_GETITEMSTATE, HandleValue(lazy), TVIS_EXPANDED)) << "then collapses it";
  // The barren item opens to nothing: its button goes.
  EXPECT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(HandleValue(barren))));
  Key(VK_ADD);
  TVITEM tv;
  tv.mask = TVIF_CHILDREN;
  tv.hItem = barren;
  SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv));
  EXPECT_EQ(tv.cChildren, 0);
  // Clicks on a button open, clicks on a label select.
  RECT r;
  // TVM_GETITEMRECT takes the item handle in the first bytes of the rectangle, and wParam TRUE
  // asks for the label's rectangle only.
  std::memcpy(static_cast<void*>(&r), &lazy, sizeof lazy);
  ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  TVHITTESTINFO hit;
  hit.pt = POINT{r.left - 19 - 19 / 2 + 10, (r.top + r.bottom) / 2};
  // Scans the row's middle from x = 0 to the label's left edge until the hit test reports the
  // button.
  for (int x = 0; x < r.left; ++x) {
    hit.pt.x = x;
    SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.flags == TVHT_ONITEMBUTTON) break;
  }
  ASSERT_EQ(hit.flags, TVHT_ONITEMBUTTON);
  Click(tree, hit.pt.x, hit.pt.y);
  EXPECT_TRUE(SendMessage(tree, TVM_GETITEMSTATE, HandleValue(lazy), TVIS_EXPANDED));
  // Three requests: Right at 1035, VK_ADD on "barren", and this click. Each user opening asks,
  // even of an item that already has children.
  EXPECT_EQ(expanding, 3) << "the user's opening asks the parent every time";
  // Four selection changes: Down to "lazy", Right to "child a", Left back to "lazy", and
  // TVM_SELECTITEM on "barren". The collapse and the button click add none.
  EXPECT_EQ(CountOf(WM_NOTIFY, Code(TVN_SELCHANGED)), 4) << "a click on a button selects nothing";
  // A deleted item's handle finds nothing.
  EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, static_cast<LPARAM>(HandleValue(lazy))));
  EXPECT_EQ(TextOf(tree, a), "<none>");
}

TEST_F(TreeViewTest, ADeepItemIsBroughtIntoViewSideways) {
  HWND tree = Make(WC_TREEVIEW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 10, 10, 160, 200, 3);
  HTREEITEM item = TVI_ROOT;
  // Each item is inserted under the one before, giving a chain eight levels deep. item ends as the
  // deepest.
  for (int depth = 0; depth < 8; ++depth) item = Insert(tree, item, "a rather long folder name", 0);
  ASSERT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(HandleValue(item))));
  RECT r;
  std::memcpy(static_cast<void*>(&r), &item, sizeof item);
  // A label rectangle comes back only for a visible item, so success shows that selecting the
  // deepest item opened all its ancestors.
  ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) << "its parents opened";
  RECT client;
  GetClientRect(tree, &client);
  EXPECT_GE(r.left, 0);
  EXPECT_LE(r.right, client.right);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(tree, SB_HORZ, &si));
  // The horizontal range is wider than the client area, and a position above 0 shows the view
  // scrolled to bring the deep label in.
  EXPECT_GT(si.nMax, client.right) << "the rows are wider than the view";
  EXPECT_GT(si.nPos, 0);
  SendMessage(tree, WM_HSCROLL, SB_LEFT, 0);
  ASSERT_TRUE(GetScrollInfo(tree, SB_HORZ, &si));
  EXPECT_EQ(si.nPos, 0);
}

TEST_F(ListControlTest, ToolBarClickSendsTheCommandAndDisabledButtonsDoNothing) {
  HWND bar = Make(TOOLBARCLASSNAME, TBSTYLE_FLAT | CCS_NORESIZE | CCS_NODIVIDER, 10, 10, 120, 26, 4);
  // The toolbar must be told the TBBUTTON size before buttons are added.
  SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP add;
  add.hInst = HINST_COMMCTRL;
  add.nID = IDB_VIEW_SMALL_COLOR;
  // TB_ADDBITMAP returns the index of the first added image, so each button's image is offset from
  // base.
  const int base = static_cast<int>(SendMessage(bar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&add)));
  EXPECT_GE(base, 0);
  TBBUTTON buttons[2];
  buttons[0].iBitmap = base + VIEW_PARENTFOLDER;
  buttons[0].idCommand = 501;
  buttons[0].fsState = TBSTATE_ENABLED;
  buttons[1].iBitmap = base + VIEW_NEWFOLDER;
  buttons[1].idCommand = 502;
  buttons[1].fsState = TBSTATE_ENABLED;
  ASSERT_TRUE(SendMessage(bar, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons)));
  EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 2);
  RECT r;
  ASSERT_TRUE(SendMessage(bar, TB_GETRECT, 502, reinterpret_cast<LPARAM>(&r)));
  MoveTo(bar, r.left + 5, r.top + 5);
  // The hot item is a zero-based button index; 1 is the second button, command 502.
  EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM, 0, 0), 1) << "hot tracking";
  Click(bar, r.left + 5, r.top + 5);
  // Exactly one log entry: the click sends a single WM_COMMAND with the button's command id, and
  // nothing else is logged.
  EXPECT_EQ(ListLog().size(), 1u);
  EXPECT_EQ(ListLog()[0].id, 502);
  EXPECT_TRUE(SendMessage(bar, TB_ENABLEBUTTON, 502, MAKELPARAM(FALSE, 0)));
  EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONENABLED, 502, 0));
  Click(bar, r.left + 5, r.top + 5);
  EXPECT_EQ(ListLog().size(), 1u);
  // Press on one button and release on the other: no command.
  RECT first;
  SendMessage(bar, TB_GETRECT, 501, reinterpret_cast<LPARAM>(&first));
  EXPECT_TRUE(SendMessage(bar, TB_ENABLEBUTTON, 502, MAKELPARAM(TRUE, 0)));
  // Pressing on 501 and releasing over 502 fires neither command.
  Press(bar, first.left + 5, first.top + 5);
  MoveTo(bar, r.left + 5, r.top + 5);
  Release();
  EXPECT_EQ(ListLog().size(), 1u);
  // An unknown command id gives -1 rather than FALSE.
  EXPECT_EQ(SendMessage(bar, TB_ISBUTTONENABLED, 999, 0), -1) << "no such command";
}

}  // namespace
}  // namespace win::test
