// Scroll bars: the geometry and clamping rules, the state that
// GetScrollBarInfo reports, and the mouse on a "ScrollBar" control and on a
// window's own bars (arrows with auto-repeat on the virtual clock, paging,
// thumb dragging), checked as message sequences.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ControlTestSupport.h"
#include "platform/controls/ScrollBarGeometry.h"
#include "platform/controls/WindowScrollBars.h"

using namespace win;
using namespace win::internal;
using win::test::ControlTest;
using win::test::Log;
using win::test::Notification;

namespace {

// Every case uses a vertical bar 16 wide and 200 tall, so two 16 px arrows leave a 168 px track.
// The thumb takes the page's share of the track, 168 * 10 / 100 = 16.8, kept as 16. Its start
// moves over the rest: with page 10 the largest position is 99 - 10 + 1 = 90 and the run is 168 -
// 16 = 152, so position 45 starts at 16 + 45 * 152 / 90 = 92.
TEST(ScrollBarRules, ThumbGeometryAndParts) {
  struct Case {
    int minPos, maxPos;
    UINT page;
    int pos;
    int thumbStart, thumbLength;  // a vertical bar 16 x 200: arrows of 16, a track of 168
  };
  // With page 50 the thumb is 84 and the largest position 50, so position 25 starts at 16 + 42 =
  // 58. A page of 1 in 1000 positions would be under 1 px, so the 8 px minimum applies. A page of
  // 100 over the 100 positions 0..99, or a range of one position, leaves nothing to scroll.
  const Case cases[] = {
      {0, 99, 10, 0, 16, 16},      // the page's share of the track
      {0, 99, 10, 90, 168, 16},    // at the largest position the thumb touches the lower arrow
      {0, 99, 10, 45, 92, 16},     // half way
      {0, 99, 50, 25, 58, 84},
      {0, 999, 1, 0, 16, 8},       // never below the smallest thumb
      {0, 100, 0, 100, 168, 16},   // no page: a thumb of SM_CYVTHUMB
      {0, 99, 100, 0, 0, 0},       // nothing to scroll: no thumb
      {5, 5, 0, 5, 0, 0},
      {-50, 49, 10, -50, 16, 16},  // ranges below zero
  };
  for (const Case& c : cases) {
    ScrollBarData d;
    d.minPos = c.minPos;
    d.maxPos = c.maxPos;
    d.page = c.page;
    d.pos = c.pos;
    const BarGeometry g = ComputeBarGeometry(RECT{0, 0, 16, 200}, true, d, d.pos, true);
    EXPECT_EQ(g.arrow, 16);
    EXPECT_EQ(g.thumbLength, c.thumbLength) << c.maxPos << "/" << c.page << "/" << c.pos;
    if (c.thumbLength) {
      EXPECT_EQ(g.thumbStart, c.thumbStart) << c.maxPos << "/" << c.page << "/" << c.pos;
      // PositionFromThumb inverts the start computation, so 92 maps back to 45 with page 10, and
      // drawing and dragging agree in every case.
      EXPECT_EQ(PositionFromThumb(g, d, g.thumbStart), c.pos) << "the thumb's place gives its position back";
    }
  }
  ScrollBarData d;
  d.maxPos = 99;
  d.page = 10;
  d.pos = 45;
  // The same bar placed at x 100..116 and probed at x 108, its middle; with position 45 the thumb
  // covers y 92..107.
  const BarGeometry g = ComputeBarGeometry(RECT{100, 0, 116, 200}, true, d, d.pos, true);
  struct PartCase {
    int y, part;
  };
  // Arrows span 0..15 and 184..199, the thumb 92..107, and the track on either side of it pages. y
  // 200 is the rectangle's exclusive bottom and already outside.
  const PartCase parts[] = {{0, kPartLineUp},    {15, kPartLineUp},    {16, kPartPageUp}, {91, kPartPageUp},
                            {92, kPartThumb},    {107, kPartThumb},    {108, kPartPageDown},
                            {183, kPartPageDown}, {184, kPartLineDown}, {199, kPartLineDown}, {200, kPartNone}};
  for (const PartCase& p : parts) EXPECT_EQ(ScrollPartAt(g, POINT{108, p.y}), p.part) << "y " << p.y;
  EXPECT_EQ(ScrollPartAt(g, POINT{99, 50}), kPartNone) << "beside the bar";

  // At 20 px two 16 px arrows cannot fit, so each takes 10 and no track is left for a thumb.
  const BarGeometry tiny = ComputeBarGeometry(RECT{0, 0, 16, 20}, true, d, d.pos, true);
  EXPECT_EQ(tiny.arrow, 10) << "a short bar halves its arrows";
  EXPECT_EQ(tiny.thumbLength, 0);
  const BarGeometry off = ComputeBarGeometry(RECT{0, 0, 16, 200}, true, d, d.pos, false);
  EXPECT_EQ(off.thumbLength, 0) << "a disabled bar shows no thumb";
}

// ApplyScrollInfo keeps the position within min..max - page + 1 when a page is set, so 95 with
// page 10 becomes 90, and 150 with no page becomes 99. A page larger than the 100 positions is cut
// to 100, leaving 0 as the only position. A reversed range takes its minimum as the maximum too,
// and a position below the minimum rises to it.
TEST(ScrollBarRules, ScrollInfoClampsThePosition) {
  struct Case {
    UINT mask;
    int nMin, nMax;
    UINT nPage;
    int nPos;
    int minPos, maxPos;
    UINT page;
    int pos;
  };
  const Case cases[] = {
      {SIF_ALL, 0, 99, 10, 95, 0, 99, 10, 90},
      {SIF_ALL, 0, 99, 0, 150, 0, 99, 0, 99},
      {SIF_ALL, 0, 99, 500, 50, 0, 99, 100, 0},   // the page is cut to the range
      {SIF_ALL, 10, 20, 0, 5, 10, 20, 0, 10},
      {SIF_ALL, 20, 10, 0, 15, 20, 20, 0, 20},    // a reversed range collapses
      {SIF_POS, 0, 0, 0, 42, 0, 100, 0, 42},      // only the position: the default range stays
  };
  for (const Case& c : cases) {
    // A fresh ScrollBarData per case, so the SIF_POS case meets the defaults, 0..100, untouched.
    ScrollBarData d;
    SCROLLINFO si;
    si.fMask = c.mask;
    si.nMin = c.nMin;
    si.nMax = c.nMax;
    si.nPage = c.nPage;
    si.nPos = c.nPos;
    ApplyScrollInfo(d, si);
    EXPECT_EQ(d.minPos, c.minPos);
    EXPECT_EQ(d.maxPos, c.maxPos);
    EXPECT_EQ(d.page, c.page);
    EXPECT_EQ(d.pos, c.pos) << c.nMin << ".." << c.nMax << " page " << c.nPage << " pos " << c.nPos;
  }
}

// A parent that scrolls like a list: each request moves the position.
void ScrollLikeAList(HWND bar, int barKind) {
  // Returning false leaves every other message to its normal path. For scroll requests the
  // position is moved and then clamped by SetScrollPos, which is why SB_BOTTOM's nMax of 99 ends
  // at 90 in the key test. Bar and kind are captured by value, so the hook serves a control
  // (SB_CTL) and a window's own bar (SB_VERT) alike.
  win::test::ParentHook() = [bar, barKind](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& r) {
    if (msg != WM_VSCROLL && msg != WM_HSCROLL) return false;
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(bar, barKind, &si);
    int pos = si.nPos;
    switch (LOWORD(wParam)) {
      case SB_LINEUP: pos -= 1; break;
      case SB_LINEDOWN: pos += 1; break;
      case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
      case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
      // Both the live drag and the final drop take nTrackPos, so the position follows the thumb
      // while it moves.
      case SB_THUMBTRACK: case SB_THUMBPOSITION: pos = si.nTrackPos; break;
      case SB_TOP: pos = si.nMin; break;
      case SB_BOTTOM: pos = si.nMax; break;
      default: break;
    }
    SetScrollPos(bar, barKind, pos, TRUE);
    r = 0;
    return true;
  };
}

class ScrollBarControlTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // A vertical bar 16 x 200: arrows 16, track 168, thumb 16 for a page of 10 in 0..99.
    bar_ = Make(WC_SCROLLBAR, "", SBS_VERT, 300, 20, 16, 200, 50);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 0;
    // The range 0..99 with page 10 gives positions 0..90. The bar was made with ID 50, which every
    // notification below must carry.
    SetScrollInfo(bar_, SB_CTL, &si, TRUE);
    // From here every scroll request the parent receives moves this bar, so tests can check both
    // the log and Pos().
    ScrollLikeAList(bar_, SB_CTL);
  }
  void TearDown() override {
    // A second guard so no idle handler survives into the next test.
    Headless().SetIdleHandler(nullptr);
    ControlTest::TearDown();
  }
  // Holds the left button at (x, y) of the bar until the clock has moved by `ms`.
  void Hold(int x, int y, std::uint64_t ms) {
    // Press returns only when the bar's tracking loop ends, so the button-up has to come from
    // inside that loop. The idle handler injects it once the virtual clock reaches releaseAt, and
    // only once. With ms 0 it fires at the first idle call: after the first request, before any
    // repeat.
    const std::uint64_t releaseAt = GetTickCount() + ms;
    bool released = false;
    Headless().SetIdleHandler([&](const std::string&) {
      if (released || GetTickCount() < releaseAt) return false;
      InjectMouseButton(MouseButton::Left, false);
      released = true;
      return true;
    });
    Press(bar_, x, y);
    // Cleared at once, because the handler refers by reference to releaseAt and released on this
    // stack frame.
    Headless().SetIdleHandler(nullptr);
    if (!released) Release();  // the press started nothing
  }
  // Only WM_VSCROLL codes are kept, in the order they were sent, which is the order the tests
  // compare.
  std::vector<int> Codes() const {
    std::vector<int> out;
    for (const Notification& n : Log())
      if (n.msg == WM_VSCROLL) out.push_back(n.code);
    return out;
  }
  int Pos() const { return GetScrollPos(bar_, SB_CTL); }
  HWND bar_ = nullptr;
};

// Held at y 190, inside the down arrow's 184..199, requests come at 0, 250, 300, 350 and 400 ms.
// That is five lines, moving the position from 0 to 5, and then SB_ENDSCROLL at release.
TEST_F(ScrollBarControlTest, ArrowsRepeatAfterADelayWhileHeld) {
  // Pressed at 0 and held until the clock reaches 400: one request at once,
  // the next at 250, then every 50 ms.
  std::vector<DWORD> pressedStates;
  // The list hook from SetUp is kept and called after recording, so the position still moves.
  auto list = win::test::ParentHook();
  win::test::ParentHook() = [&](HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
    SCROLLBARINFO sbi;
    // rgstate[5] is the bottom arrow's entry. It is sampled as each request arrives, the last
    // being SB_ENDSCROLL.
    if (msg == WM_VSCROLL && GetScrollBarInfo(bar_, OBJID_CLIENT, &sbi)) pressedStates.push_back(sbi.rgstate[5]);
    return list(h, msg, wp, lp, r);
  };
  Hold(8, 190, 400);
  const std::vector<int> expected{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL};
  EXPECT_EQ(Codes(), expected);
  EXPECT_EQ(Pos(), 5);
  ASSERT_EQ(pressedStates.size(), expected.size());
  EXPECT_NE(pressedStates.front() & STATE_SYSTEM_PRESSED, 0u) << "the arrow shows pressed while held";
  EXPECT_EQ(pressedStates.back() & STATE_SYSTEM_PRESSED, 0u) << "and not any more at SB_ENDSCROLL";
  for (const Notification& n : Log()) EXPECT_EQ(n.id, 50);
  // Tracking must release the mouse capture when it ends.
  EXPECT_EQ(GetCapture(), nullptr);
}

// Each page adds 10 and puts the thumb's top at 16 + pos * 152 / 90. After eight pages (80) the
// thumb spans 151..166, still above y 179. After nine (90) it spans 168..183 and covers the mouse,
// so paging stops even though the button stays held for 2000 ms.
TEST_F(ScrollBarControlTest, TrackPagesUntilTheThumbReachesTheMouse) {
  Hold(8, 179, 2000);
  std::vector<int> expected(9, SB_PAGEDOWN);
  expected.push_back(SB_ENDSCROLL);
  EXPECT_EQ(Codes(), expected) << "nine pages bring the thumb (16 px at 0..90) under y 179";
  EXPECT_EQ(Pos(), 90);

  Log().clear();
  Hold(8, 100, 0);  // above the thumb now: one page up, released before any repeat
  EXPECT_EQ(Codes(), (std::vector<int>{SB_PAGEUP, SB_ENDSCROLL}));
  EXPECT_EQ(Pos(), 80);
}

TEST_F(ScrollBarControlTest, DraggingTheThumbTracksAndEndsWithItsPosition) {
  // The thumb is at y 16..32; grab it at 20 and drag to 110, then past the end.
  const POINT start = At(bar_, 8, 20);
  // The move comes first so the press lands on the thumb; each of the two later moves yields one
  // SB_THUMBTRACK.
  InjectMouseMove(start.x, start.y);
  InjectMouseButton(MouseButton::Left, true);
  const POINT mid = At(bar_, 8, 110);
  InjectMouseMove(mid.x, mid.y);
  // y 400 is far below the bar, so the track position is held at its largest value, 90.
  const POINT end = At(bar_, 8, 400);
  InjectMouseMove(end.x, end.y);
  InjectMouseButton(MouseButton::Left, false);
  PumpPendingMessages();

  std::vector<Notification> got;
  for (const Notification& n : Log())
    if (n.msg == WM_VSCROLL) got.push_back(n);
  // The thumb's top goes from 16 to 106: 90 px of a 152 px run of 90
  // positions is 53.3, rounded to 53.
  const std::vector<Notification> expected{{WM_VSCROLL, 50, SB_THUMBTRACK, 53},
                                           {WM_VSCROLL, 50, SB_THUMBTRACK, 90},
                                           {WM_VSCROLL, 50, SB_THUMBPOSITION, 90},
                                           {WM_VSCROLL, 50, SB_ENDSCROLL, 0}};
  // Each Notification compares message, control ID, code and position; SB_ENDSCROLL carries 0.
  EXPECT_EQ(got, expected);
  EXPECT_EQ(Pos(), 90);
}

// Before any change the whole bar's state is 0, its rectangle is in screen coordinates, and at
// position 0 the thumb runs from 16 to 32, its bottom one past its last pixel.
TEST_F(ScrollBarControlTest, DisabledBarsReportUnavailableAndIgnoreTheMouse) {
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(bar_, OBJID_CLIENT, &sbi));
  EXPECT_EQ(sbi.rgstate[0], 0u);
  const POINT origin = At(bar_, 0, 0);
  EXPECT_EQ(sbi.rcScrollBar, (RECT{origin.x, origin.y, origin.x + 16, origin.y + 200})) << "screen coordinates";
  EXPECT_EQ(sbi.dxyLineButton, 16);
  EXPECT_EQ(sbi.xyThumbTop, 16);
  EXPECT_EQ(sbi.xyThumbBottom, 32);

  EXPECT_TRUE(EnableScrollBar(bar_, SB_CTL, ESB_DISABLE_BOTH));
  // EnableScrollBar returns FALSE when the arrows already have the requested state.
  EXPECT_FALSE(EnableScrollBar(bar_, SB_CTL, ESB_DISABLE_BOTH)) << "nothing changed";
  ASSERT_TRUE(GetScrollBarInfo(bar_, OBJID_CLIENT, &sbi));
  EXPECT_NE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE, 0u);
  // Index 3 is the thumb, hidden while the bar is disabled.
  EXPECT_NE(sbi.rgstate[3] & STATE_SYSTEM_INVISIBLE, 0u) << "no thumb";
  // Hold's fallback release is what ends this press, since a disabled bar starts no tracking.
  Hold(8, 190, 0);
  EXPECT_TRUE(Codes().empty());

  // ESB_DISABLE_DOWN replaces the earlier state, so only the bottom arrow (index 5) stays
  // unavailable and the bar as a whole is available again.
  EnableScrollBar(bar_, SB_CTL, ESB_DISABLE_DOWN);
  ASSERT_TRUE(GetScrollBarInfo(bar_, OBJID_CLIENT, &sbi));
  EXPECT_EQ(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE, 0u);
  EXPECT_NE(sbi.rgstate[5] & STATE_SYSTEM_UNAVAILABLE, 0u);
  Hold(8, 190, 0);
  EXPECT_TRUE(Codes().empty()) << "the disabled arrow does nothing";
  // y 5 is in the top arrow; SB_LINEUP is sent even though the position is already 0.
  Hold(8, 5, 0);
  EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEUP, SB_ENDSCROLL})) << "the other one works";

  // With both arrows enabled again, a page of 100 covers all of 0..99, and SIF_DISABLENOSCROLL
  // makes the bar disabled rather than active.
  EnableScrollBar(bar_, SB_CTL, ESB_ENABLE_BOTH);
  SCROLLINFO si;
  si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
  si.nPage = 100;
  SetScrollInfo(bar_, SB_CTL, &si, TRUE);
  ASSERT_TRUE(GetScrollBarInfo(bar_, OBJID_CLIENT, &sbi));
  EXPECT_NE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE, 0u) << "an empty range";

  // A control answers only for OBJID_CLIENT, and a cbSize that does not match SCROLLBARINFO fails
  // with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(GetScrollBarInfo(bar_, OBJID_WINDOW, &sbi));
  sbi.cbSize = 12;
  EXPECT_FALSE(GetScrollBarInfo(bar_, OBJID_CLIENT, &sbi));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// With focus, VK_NEXT pages to 10 and VK_DOWN moves to 11. VK_END asks for SB_BOTTOM, which
// SetScrollPos clamps from 99 to 90. Each key is followed by its own SB_ENDSCROLL.
TEST_F(ScrollBarControlTest, KeysAndTheControlsMessages) {
  SetFocus(bar_);
  Key(VK_NEXT);
  Key(VK_DOWN);
  Key(VK_END);
  EXPECT_EQ(Codes(), (std::vector<int>{SB_PAGEDOWN, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL, SB_BOTTOM, SB_ENDSCROLL}));
  EXPECT_EQ(Pos(), 90);
  // SBM_SETPOS returns the previous position, 90.
  EXPECT_EQ(SendMessage(bar_, SBM_SETPOS, 20, TRUE), 90);
  EXPECT_EQ(SendMessage(bar_, SBM_GETPOS, 0, 0), 20);
  int lo = -1, hi = -1;
  EXPECT_TRUE(GetScrollRange(bar_, SB_CTL, &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 99);
  EXPECT_EQ(SendMessage(bar_, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  DestroyWindow(bar_);
  // After destruction the handle is invalid: GetScrollPos returns 0 and sets
  // ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_EQ(GetScrollPos(bar_, SB_CTL), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// A window whose own vertical bar is wired the way the frame code calls it.
LRESULT ScrollingWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCHITTEST: {
      // Hit testing falls back to DefWindowProc whenever ScrollBarHitTest returns HTNOWHERE, so
      // the caption and borders keep their own codes.
      const LRESULT hit = ScrollBarHitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return hit != HTNOWHERE ? hit : DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_NCLBUTTONDOWN:
      // Only presses on a bar start tracking. The bar is chosen by the hit code, and the point is
      // passed in screen coordinates, as WM_NCLBUTTONDOWN delivers it. Other non-client presses
      // fall through to default handling.
      if (wParam == static_cast<WPARAM>(HTVSCROLL) || wParam == static_cast<WPARAM>(HTHSCROLL)) {
        TrackWindowScrollBar(hwnd, wParam == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : SB_HORZ,
                             POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      }
      break;
    case WM_NCPAINT: {
      // The default frame is painted first, then the bars are drawn over it on the window DC.
      const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      HDC hdc = GetWindowDC(hwnd);
      PaintWindowScrollBars(hwnd, hdc);
      ReleaseDC(hwnd, hdc);
      return r;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      // Routed to the shared parent procedure so the window's own notifications reach the log and
      // the list hook, as a control's would reach its parent.
      return win::test::ParentProc(hwnd, msg, wParam, lParam);
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class WindowScrollBarTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    WNDCLASS wc;
    wc.lpfnWndProc = ScrollingWindowProc;
    wc.lpszClassName = "Scrolling";
    wc.hbrBackground = MakeHandle<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_NE(RegisterClass(&wc), 0);
    // Created without WS_VSCROLL; the bar appears only once a range needs it.
    win_ = CreateWindowEx(0, "Scrolling", "List", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 100, 240, 260, nullptr,
                          nullptr, nullptr, nullptr);
    PumpPendingMessages();
    // The hook reads and moves win_'s own vertical bar.
    ScrollLikeAList(win_, SB_VERT);
  }
  HWND win_ = nullptr;
};

TEST_F(WindowScrollBarTest, SettingTheRangeShowsAndHidesTheBar) {
  EXPECT_EQ(GetWindowLongPtr(win_, GWL_STYLE) & WS_VSCROLL, 0);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  EXPECT_FALSE(GetScrollInfo(win_, SB_VERT, &si)) << "no bar yet";
  RECT before;
  GetClientRect(win_, &before);

  si.fMask = SIF_RANGE | SIF_PAGE;
  si.nMin = 0;
  si.nMax = 999;
  si.nPage = 100;
  // A page of 100 in 1000 positions leaves scrolling to do, so the style gains WS_VSCROLL and the
  // frame narrows the client area by SM_CXVSCROLL.
  SetScrollInfo(win_, SB_VERT, &si, TRUE);
  EXPECT_NE(GetWindowLongPtr(win_, GWL_STYLE) & WS_VSCROLL, 0) << "needed: shown";
  RECT after;
  GetClientRect(win_, &after);
  EXPECT_EQ(after.right, before.right - GetSystemMetrics(SM_CXVSCROLL)) << "the frame made room";

  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(win_, OBJID_VSCROLL, &sbi));
  EXPECT_EQ(sbi.rgstate[0], 0u);
  // The bar starts at the client area's top-right corner in screen coordinates and is as tall as
  // the client area, since no horizontal bar sits below it.
  POINT corner{after.right, 0};
  ClientToScreen(win_, &corner);
  EXPECT_EQ(sbi.rcScrollBar.left, corner.x);
  EXPECT_EQ(sbi.rcScrollBar.top, corner.y);
  EXPECT_EQ(sbi.rcScrollBar.bottom - sbi.rcScrollBar.top, after.bottom);
  ASSERT_TRUE(GetScrollBarInfo(win_, OBJID_HSCROLL, &sbi));
  EXPECT_NE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);

  si.fMask = SIF_PAGE;
  si.nPage = 1000;
  // A page of 1000 covers all 1000 positions. Without SIF_DISABLENOSCROLL the bar is removed; with
  // it the bar stays but is disabled.
  SetScrollInfo(win_, SB_VERT, &si, TRUE);
  EXPECT_EQ(GetWindowLongPtr(win_, GWL_STYLE) & WS_VSCROLL, 0) << "not needed: hidden";
  si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
  SetScrollInfo(win_, SB_VERT, &si, TRUE);
  EXPECT_NE(GetWindowLongPtr(win_, GWL_STYLE) & WS_VSCROLL, 0) << "kept, disabled";
  ASSERT_TRUE(GetScrollBarInfo(win_, OBJID_VSCROLL, &sbi));
  EXPECT_NE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE, 0u);

  // Hiding the bar explicitly gives the client area back its original width.
  EXPECT_TRUE(ShowScrollBar(win_, SB_VERT, FALSE));
  EXPECT_EQ(GetWindowLongPtr(win_, GWL_STYLE) & WS_VSCROLL, 0);
  GetClientRect(win_, &after);
  EXPECT_EQ(after, before);
}

// The window's own bar sends notifications with ID 0, unlike the control's 50. Each step clears
// the log, acts and pumps, then checks the whole log, the position and that capture was released.
TEST_F(WindowScrollBarTest, TheMouseScrollsALongRange) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE;
  si.nMin = 0;
  si.nMax = 999;
  si.nPage = 100;
  SetScrollInfo(win_, SB_VERT, &si, TRUE);
  PumpPendingMessages();
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(win_, OBJID_VSCROLL, &sbi));
  // x is the bar's horizontal middle in screen coordinates, used for every click.
  const int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
  EXPECT_EQ(ScrollBarHitTest(win_, POINT{x, sbi.rcScrollBar.top + 40}), HTVSCROLL);

  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<Notification> expected;
    int posAfter;
  };
  const int top = sbi.rcScrollBar.top, bottom = sbi.rcScrollBar.bottom;
  const int thumbMiddle = top + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
  // Starting from 0, the down arrow gives 1. A click 30 px above the bottom lands in the track
  // below the thumb and pages by 100 to 101. A drag far past the end reaches the largest position,
  // 999 - 100 + 1 = 900, and the up arrow then gives 899.
  const std::vector<Step> steps{
      {"down arrow", [&] { InjectClick(x, bottom - 4); },
       {{WM_VSCROLL, 0, SB_LINEDOWN, 0}, {WM_VSCROLL, 0, SB_ENDSCROLL, 0}}, 1},
      {"track below the thumb", [&] { InjectClick(x, bottom - 30); },
       {{WM_VSCROLL, 0, SB_PAGEDOWN, 0}, {WM_VSCROLL, 0, SB_ENDSCROLL, 0}}, 101},
      {"thumb dragged past the end",
       [&] {
         // The bar is read again when this step runs, since earlier steps moved the thumb, so the
         // press lands on its middle.
         GetScrollBarInfo(win_, OBJID_VSCROLL, &sbi);
         InjectMouseMove(x, top + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2);
         InjectMouseButton(MouseButton::Left, true);
         InjectMouseMove(x, bottom + 50);
         InjectMouseButton(MouseButton::Left, false);
       },
       {{WM_VSCROLL, 0, SB_THUMBTRACK, 900}, {WM_VSCROLL, 0, SB_THUMBPOSITION, 900}, {WM_VSCROLL, 0, SB_ENDSCROLL, 0}},
       900},
      {"up arrow", [&] { InjectClick(x, top + 4); },
       {{WM_VSCROLL, 0, SB_LINEUP, 0}, {WM_VSCROLL, 0, SB_ENDSCROLL, 0}}, 899},
  };
  (void)thumbMiddle;
  for (const Step& s : steps) {
    Log().clear();
    s.act();
    PumpPendingMessages();
    EXPECT_EQ(Log(), s.expected) << s.what;
    EXPECT_EQ(GetScrollPos(win_, SB_VERT), s.posAfter) << s.what;
    EXPECT_EQ(GetCapture(), nullptr) << s.what;
  }
}

}  // namespace
