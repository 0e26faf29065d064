// The list box: its LB_ messages, keyboard and mouse selection, double click,
// and paging through the standard vertical scroll bar.
#include "ListBoxTestSupport.h"

#include <string>

namespace win::test {
namespace {

// Lists get id 7, and LBS_NOTIFY, a vertical scroll bar and a border are always added. Items are
// named "Item 0", "Item 1" and so on.
class ListBoxTest : public ListControlTest {
 protected:
  HWND MakeList(DWORD style, int items = 0, int height = 100) {
    HWND list = Make(WC_LISTBOX, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | style, 10, 10, 150, height, 7);
    for (int i = 0; i < items; ++i) Add(list, "Item " + std::to_string(i));
    return list;
  }
  static LRESULT Add(HWND list, const std::string& text) {
    return SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  static std::string Text(HWND list, int index) {
    // LB_GETTEXTLEN excludes the terminator, so the buffer gets one extra byte for LB_GETTEXT to
    // write the NUL, and the resize drops it. A negative length (LB_ERR) yields a marker string
    // instead.
    const LRESULT n = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0) return "<err>";
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(out.data()));
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  static int Sel(HWND list) { return static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)); }
  static int Top(HWND list) { return static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)); }
  static int ItemHeight(HWND list) { return static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)); }
};

TEST_F(ListBoxTest, SortedListFindsAndSelectsWithoutRegardToCase) {
  HWND list = MakeList(LBS_SORT);
  for (const char* t : {"pear", "Apple", "banana", "apricot"}) Add(list, t);
  // "Apple" sorting before "apricot" shows that case is ignored in the ordering: Apple, apricot,
  // banana, pear.
  EXPECT_EQ(Text(list, 0), "Apple");
  EXPECT_EQ(Text(list, 1), "apricot");
  EXPECT_EQ(Text(list, 3), "pear");
  struct Case {
    UINT msg;
    int start;
    const char* text;
    LRESULT expected;
  };
  // LB_FINDSTRING matches a prefix and searches from the item after start, wrapping round. From 0,
  // "ap" finds 1 ("apricot"); from 1 it wraps to 0. A start of -1 searches from the top, and
  // LB_FINDSTRINGEXACT needs the whole string.
  const Case cases[] = {
      {LB_FINDSTRING, -1, "AP", 0},       {LB_FINDSTRING, 0, "ap", 1},        {LB_FINDSTRING, 1, "ap", 0},
      {LB_FINDSTRINGEXACT, -1, "BANANA", 2}, {LB_FINDSTRINGEXACT, -1, "ban", LB_ERR}, {LB_FINDSTRING, -1, "x", LB_ERR},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendMessage(list, c.msg, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.expected)
        << c.text << " from " << c.start;
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("pe")), 3);
  EXPECT_EQ(Sel(list), 3);
  // Selection changed by a message, unlike one made by the user, sends no LBN_SELCHANGE.
  EXPECT_EQ(CountOf(WM_COMMAND, LBN_SELCHANGE), 0) << "selection by message is not notified";
}

TEST_F(ListBoxTest, InsertDeleteAndItemDataKeepTheSelectionOnItsItem) {
  HWND list = MakeList(0, 3);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
  // Inserting at 0 shifts "Item 1" from index 1 to 2, and the selection moves with it.
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
  EXPECT_EQ(Sel(list), 2);
  EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 2, 0x1234), TRUE);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), 0x1234);
  // Deleting returns the new count. Deleting the selected item at 1 leaves no selection, and an
  // index past the end fails with LB_ERR for each message.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(Sel(list), 1);
  EXPECT_EQ(Text(list, 1), "Item 1");
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 2);
  EXPECT_EQ(Sel(list), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_RESETCONTENT, 0, 0), LB_OKAY);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, ItemRectanglesAndPointsAgree) {
  HWND list = MakeList(0, 20);
  const int h = ItemHeight(list);
  ASSERT_GT(h, 8);
  SendMessage(list, LB_SETTOPINDEX, 4, 0);
  EXPECT_EQ(Top(list), 4);
  RECT r;
  ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&r)), LB_OKAY);
  // With the top index at 4, item 6 is the third visible row, so its top is 2 * h.
  EXPECT_EQ(r.top, 2 * h);
  EXPECT_EQ(r.bottom - r.top, h);
  // The packed hit result has the index in the low word and an outside flag in the high word: 0
  // inside the client area, 1 below the last row.
  const LRESULT hit = SendMessage(list, LB_ITEMFROMPOINT, 0, PointToLParam(5, r.top + 1));
  EXPECT_EQ(LOWORD(hit), 6);
  EXPECT_EQ(HIWORD(hit), 0);
  const LRESULT outside = SendMessage(list, LB_ITEMFROMPOINT, 0, PointToLParam(5, 1000));
  EXPECT_EQ(HIWORD(outside), 1);
}

TEST_F(ListBoxTest, KeyboardMovesTheSelectionAndNotifiesEachChange) {
  HWND list = MakeList(0, 30);
  SetFocus(list);
  // Rows fully visible in the 100-pixel-high list.
  const int page = 100 / ItemHeight(list);
  struct Step {
    int vk;
    int expected;
  };
  // The first Down with nothing selected picks 0. End goes to 29, and Down there stays at 29. Up
  // at 0 stays at 0. Page Down moves page - 1 rows, so the old bottom row becomes the top.
  const Step steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_END, 29}, {VK_DOWN, 29}, {VK_HOME, 0}, {VK_UP, 0},
                        {VK_NEXT, page - 1}, {VK_NEXT, 2 * (page - 1)}, {VK_PRIOR, page - 1}};
  int changes = 0, last = -1;
  for (const Step& s : steps) {
    Key(s.vk);
    EXPECT_EQ(Sel(list), s.expected) << "after key " << s.vk;
    // Only steps that really change the selection are counted, matching one LBN_SELCHANGE per
    // change.
    if (s.expected != last) ++changes;
    last = s.expected;
    EXPECT_GE(s.expected, Top(list));
    EXPECT_LT(s.expected, Top(list) + page) << "the selection stays in view";
  }
  EXPECT_EQ(CountOf(WM_COMMAND, LBN_SELCHANGE), changes);
}

TEST_F(ListBoxTest, FirstLetterCyclesThroughMatchingItems) {
  HWND list = MakeList(0);
  for (const char* t : {"alpha", "Beta", "bravo", "charlie", "Бета"}) Add(list, t);
  SetFocus(list);
  // Typing a letter selects the next item starting with it, ignoring case: "Beta" (1), "bravo"
  // (2), then back to 1.
  Type("b");
  EXPECT_EQ(Sel(list), 1);
  Type("B");
  EXPECT_EQ(Sel(list), 2);
  Type("b");
  EXPECT_EQ(Sel(list), 1) << "wraps around";
  // "б" matches the capital "Б" of item 4. A letter that starts no item leaves the selection where
  // it is.
  Type("б");
  EXPECT_EQ(Sel(list), 4) << "Cyrillic letters without regard to case";
  Type("z");
  EXPECT_EQ(Sel(list), 4);
}

TEST_F(ListBoxTest, MouseSelectsDragsAndDoubleClicks) {
  HWND list = MakeList(0, 10);
  const int h = ItemHeight(list);
  // Adding 2 to the row's top lands inside row 2. Pressing selects and focuses; dragging to row 4
  // reselects, and the two changes each notify.
  Press(list, 20, h * 2 + 2);
  EXPECT_EQ(Sel(list), 2);
  EXPECT_EQ(GetFocus(), list);
  MoveTo(list, 20, h * 4 + 2);
  EXPECT_EQ(Sel(list), 4) << "dragging follows the mouse";
  Release();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(CountOf(WM_COMMAND, LBN_SELCHANGE), 2);
  // Two clicks at one point; the test expects the second to count as a double click.
  DoubleClick(list, 20, h * 1 + 2);
  EXPECT_EQ(Sel(list), 1);
  EXPECT_EQ(CountOf(WM_COMMAND, LBN_DBLCLK), 1);
  Click(list, 20, 95);  // below the last item shown? 10 items fill 100 px or not: no crash either way
}

TEST_F(ListBoxTest, ScrollBarPagesAndWheelScrollsTheList) {
  HWND list = MakeList(0, 60, 120);
  // page is the number of whole rows that fit in 118 of the list's 120 pixels. The scroll range
  // runs 0..59, one unit per item.
  const int page = static_cast<int>(120 - 2) / ItemHeight(list);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 59);
  EXPECT_EQ(static_cast<int>(si.nPage), page);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &sbi));
  // A click on the track below the thumb pages down.
  const int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
  // xyThumbBottom is measured from the bar's top, so 4 pixels past it is track below the thumb.
  const int y = sbi.rcScrollBar.top + sbi.xyThumbBottom + 4;
  InjectClick(x, y);
  PumpPendingMessages();
  EXPECT_EQ(Top(list), page);
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
  EXPECT_EQ(si.nPos, page);
  // The arrow at the bottom scrolls one line.
  InjectClick(x, sbi.rcScrollBar.bottom - 3);
  PumpPendingMessages();
  EXPECT_EQ(Top(list), page + 1);
  // The focus goes to the list so the wheel message reaches it. One notch down is expected to
  // scroll three rows, from page + 1 to page + 4.
  SetFocus(list);
  InjectMouseWheel(-WHEEL_DELTA);
  PumpPendingMessages();
  EXPECT_EQ(Top(list), page + 4);
  SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
  // SB_BOTTOM leaves the last full page showing: the top is 60 - page.
  EXPECT_EQ(Top(list), 60 - page);
}

TEST_F(ListBoxTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheParent) {
  int drawn = 0;
  // The hook is set before the list exists, so it can answer the measure request. It then checks
  // that each drawn item gets a 20-pixel-high rectangle.
  ListHook() = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT& r) {
    if (msg == WM_MEASUREITEM) {
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 20;
      r = TRUE;
      return true;
    }
    if (msg == WM_DRAWITEM) {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      EXPECT_EQ(dis->CtlType, static_cast<UINT>(ODT_LISTBOX));
      EXPECT_EQ(dis->rcItem.bottom - dis->rcItem.top, 20);
      ++drawn;
      r = TRUE;
      return true;
    }
    return false;
  };
  HWND list = MakeList(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 3);
  EXPECT_EQ(ItemHeight(list), 20);
  // UpdateWindow paints now, and each of the 3 items is drawn once. LBS_HASSTRINGS keeps the text
  // readable even though the parent draws the items.
  UpdateWindow(list);
  EXPECT_EQ(drawn, 3);
  EXPECT_EQ(Text(list, 2), "Item 2");
}

TEST_F(ListBoxTest, MessagesToADestroyedListFailQuietly) {
  HWND list = MakeList(0, 3);
  DestroyWindow(list);
  // A destroyed handle answers 0, for a query and for an add alike.
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), 0);
}

}  // namespace
}  // namespace win::test
