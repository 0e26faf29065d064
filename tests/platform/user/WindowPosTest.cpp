// Placement: SetWindowPos and its messages, z-order rules, minimising,
// maximising and restoring, re-parenting and default positions.
#include "UserTestSupport.h"

namespace win::test {
namespace {

using Lines = std::vector<std::string>;

std::string RectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

std::string WindowRectText(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return RectText(r);
}

// Fixture over UserTest that adds a z-order reader. The `rec`, `Make` and `Pump` members it relies
// on come from the base.
class WindowPosTest : public UserTest {
 protected:
  // Walks the top-level list from the top with GW_HWNDNEXT and appends each window's recorder name
  // plus one space. That is why every expected order string ends with a space.
  std::string TopLevelOrder() {
    std::string s;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) s += rec.NameOf(h) + " ";
    return s;
  }
};

// Which placement messages SetWindowPos sends depends on its flags, checked one flag set per case
// on a single bordered popup.
TEST_F(WindowPosTest, MessagesOfSetWindowPosByWhatChanges) {
  HWND w = Make("W", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 100, 100);
  struct Case {
    int x, y, cx, cy;
    UINT flags;
    Lines expected;
  };
  // A pure move gives no WM_NCCALCSIZE, a resize does, and SWP_FRAMECHANGED forces it even with
  // both move and size suppressed. SWP_NOSENDCHANGING drops only the WM_WINDOWPOSCHANGING notice.
  const Case cases[] = {
      {10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER, {"W WM_WINDOWPOSCHANGING", "W WM_WINDOWPOSCHANGED"}},
      {0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER, {"W WM_WINDOWPOSCHANGING", "W WM_NCCALCSIZE", "W WM_WINDOWPOSCHANGED"}},
      {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED,
       {"W WM_WINDOWPOSCHANGING", "W WM_NCCALCSIZE", "W WM_WINDOWPOSCHANGED"}},
      {20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING, {"W WM_WINDOWPOSCHANGED"}},
  };
  // The cases share one window and run in order, so placement accumulates: moved to 10,10, then
  // resized to 50x50, then moved to 20,20.
  for (const Case& c : cases) {
    rec.Only({WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED});
    EXPECT_TRUE(SetWindowPos(w, nullptr, c.x, c.y, c.cx, c.cy, c.flags));
    // The unnamed cases are told apart in a failure message by their flags value.
    EXPECT_EQ(rec.Lines(), c.expected) << "flags " << c.flags;
  }
  // The accumulated result: origin 20,20 from the last case, size 50x50 from the second, giving
  // 20,20,70,70.
  EXPECT_EQ(WindowRectText(w), "20,20,70,70");
}

TEST_F(WindowPosTest, ChangingHandlerMayRewriteThePlacement) {
  HWND w = Make("W", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // Static so the captureless handler lambda can write it and the test can read it after the call.
  static WINDOWPOS changed;
  rec.handlers[w] = [](UINT m, WPARAM, LPARAM l, LRESULT&) {
    auto* wp = reinterpret_cast<WINDOWPOS*>(l);
    // Only a call that carries a size is rewritten; MoveWindow always does, so the asked 200
    // becomes 77.
    if (m == WM_WINDOWPOSCHANGING && !(wp->flags & SWP_NOSIZE)) wp->cx = 77;
    if (m == WM_WINDOWPOSCHANGED) changed = *wp;
    return false;
  };
  MoveWindow(w, 5, 6, 200, 100, TRUE);
  // The x and y come from MoveWindow and the height stays 100, while the width is the handler's
  // 77: 5+77=82 and 6+100=106.
  EXPECT_EQ(WindowRectText(w), "5,6,82,106");
  EXPECT_EQ(changed.cx, 77);
  EXPECT_EQ(changed.x, 5);
  // The final WINDOWPOS still reports both a move and a size, with the rewritten width.
  EXPECT_EQ(changed.flags & (SWP_NOMOVE | SWP_NOSIZE), 0u);
  RECT c;
  GetClientRect(w, &c);
  // A WS_POPUP with no border has a client area equal to its window, so the client rect shows the
  // same 77x100.
  EXPECT_EQ(RectText(c), "0,0,77,100");
}

TEST_F(WindowPosTest, ZOrderKeepsTopmostBandAndOwnedWindowsAboveOwners) {
  HWND a = Make("A", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  HWND b = Make("B", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  HWND c = Make("C", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  // Each new top-level window goes to the top, so creation order A, B, C reads back reversed.
  EXPECT_EQ(TopLevelOrder(), "C B A ");
  SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(TopLevelOrder(), "B A C ");
  // Passing a as the insert-after handle places B directly below A, not at the top.
  SetWindowPos(b, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(TopLevelOrder(), "A B C ");
  HWND t = Make("T", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, WS_EX_TOPMOST);
  HWND o = Make("O", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, c);
  // T is topmost, so it heads the list. O, owned by C, sits above A even though C is at the
  // bottom.
  EXPECT_EQ(TopLevelOrder(), "T O A B C ");
  // Activating the owner brings it up with the window it owns, below the topmost band.
  SetActiveWindow(c);
  // C rises to just under its owned O, and both stay beneath T.
  EXPECT_EQ(TopLevelOrder(), "T O C A B ");
  SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Sending the owner to the bottom takes its owned window along, keeping O directly above C.
  EXPECT_EQ(TopLevelOrder(), "T A B O C ");
  SetWindowPos(t, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // B enters the topmost band ahead of T's old spot, and T drops to the top of the normal band.
  EXPECT_EQ(TopLevelOrder(), "B T A O C ");
  EXPECT_NE(GetWindowLongPtr(b, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  (void)o;
}

TEST_F(WindowPosTest, MinimiseMaximiseAndRestore) {
  HWND other = Make("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  HWND w = Make("W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  // The last created visible overlapped window holds the activation, which the minimise step hands
  // away.
  ASSERT_EQ(GetActiveWindow(), w);
  RECT frame{0, 0, 0, 0};
  // Growing an empty rect by the frame of W's style makes `frame.left` negative by the frame
  // thickness, so `b` is that thickness.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtr(w, GWL_STYLE)), FALSE, 0);
  const int b = -frame.left;
  const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};

  ShowWindow(w, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(w));
  // For example, with a frame of 8 on a 1024x768 screen the maximised rect is -8,-8,1032,776.
  EXPECT_EQ(WindowRectText(w), RectText(RECT{-b, -b, screen.cx + b, screen.cy + b})) << "the frame hangs over the edges";
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_FALSE(IsZoomed(w));
  EXPECT_EQ(GetActiveWindow(), other) << "minimising hands the activation on";
  ShowWindow(w, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(w)) << "back to where it was before minimising";
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w) || IsIconic(w));
  // The normal placement from creation survives both transitions: 100,100 with size 300x200 gives
  // 100,100,400,300.
  EXPECT_EQ(WindowRectText(w), "100,100,400,300");
  EXPECT_EQ(GetActiveWindow(), w);
}

TEST_F(WindowPosTest, MovingAChildRepaintsWhatItUncovers) {
  HWND p = Make("P", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND c = Make("C", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, p);
  // Flushes the paints from creation so that the recording below sees only those caused by the
  // moves.
  Pump();
  // Static because the handler captures only `p`.
  static RECT parentPaint;
  rec.handlers[p] = [p](UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    // BeginPaint supplies the invalid rect in `rcPaint` and validates it, so the paint is not sent
    // again.
    BeginPaint(p, &ps);
    parentPaint = ps.rcPaint;
    EndPaint(p, &ps);
    return true;
  };
  rec.Only({WM_PAINT});
  // C leaves its old spot 10,10 to 30,30 in P's client coordinates, which P must repaint.
  SetWindowPos(c, nullptr, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(rec.Lines(), (Lines{"P WM_PAINT", "C WM_PAINT"}));
  // Only the uncovered old area is invalid in P, not the new spot, which C itself paints.
  EXPECT_EQ(RectText(parentPaint), "10,10,30,30");
  rec.Clear();
  // With SWP_NOREDRAW nothing is invalidated, so the next pump yields no paint at all.
  SetWindowPos(c, nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
  Pump();
  EXPECT_TRUE(rec.Lines().empty());
}

TEST_F(WindowPosTest, SetParentMovesWindowsBetweenParentsAndTheDesktop) {
  HWND p1 = Make("P1", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND p2 = Make("P2", WS_POPUP | WS_VISIBLE, 200, 200, 100, 100);
  HWND c = Make("C", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, p1);
  EXPECT_EQ(SetParent(c, p2), p1);
  EXPECT_EQ(GetParent(c), p2);
  // C keeps its 10,10 offset within P2, whose borderless client area starts at 200,200.
  EXPECT_EQ(WindowRectText(c), "210,210,230,230") << "same place in the new parent's client area";
  EXPECT_EQ(SetParent(p2, c), nullptr) << "no loops";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Returns the previous parent. A null parent puts C under the desktop as a top-level window.
  EXPECT_EQ(SetParent(c, nullptr), p2);
  EXPECT_EQ(GetAncestor(c, GA_PARENT), GetDesktopWindow());
  // The newly top-level window is placed at the top of the z-order.
  EXPECT_EQ(GetTopWindow(nullptr), c);
}

TEST_F(WindowPosTest, DefaultPositionsCascadeForOverlappedWindowsOnly) {
  // CW_USEDEFAULT in both x and cx lets the system pick both position and size.
  HWND a = Make("A", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0);
  // With only x defaulted, the position is chosen but the explicit 300x200 is kept.
  HWND b = Make("B", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 300, 200);
  // A popup gets no defaults at all; every coordinate comes out as 0.
  HWND p = Make("P", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  RECT ra, rb;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  EXPECT_GT(ra.right - ra.left, 100);
  // The second default position is cascaded further right than the first.
  EXPECT_GT(rb.left, ra.left);
  EXPECT_EQ(rb.right - rb.left, 300);
  EXPECT_EQ(WindowRectText(p), "0,0,0,0");
  // Overlapped windows always have a caption and clip their siblings.
  EXPECT_EQ(GetWindowLongPtr(a, GWL_STYLE) & (WS_CAPTION | WS_CLIPSIBLINGS),
            static_cast<LONG_PTR>(WS_CAPTION | WS_CLIPSIBLINGS));
}

}  // namespace
}  // namespace win::test
