// Moving and sizing with the mouse on the frame, driven by injected input.
#include <gtest/gtest.h>

#include "FramePrinters.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/user/Input.h"
#include "platform/user/MoveSizeLoop.h"
#include "platform/user/User.h"

using namespace win;

namespace {

// Holds only the four move/size loop notifications, in arrival order; cleared after the window is
// created so each test sees only its own drag.
std::vector<UINT> g_log;
// Answers of the window under test (each optional).
std::function<void(MINMAXINFO*)> g_minMax;
// Receives the WMSZ_ edge and the proposed window rectangle, and may change the rectangle in
// place.
std::function<void(WPARAM, RECT*)> g_sizing;

// The hooks edit MINMAXINFO and the sizing rectangle before DefWindowProc runs, so the default
// handling works with the edited values.
LRESULT MoveSizeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ENTERSIZEMOVE: case WM_EXITSIZEMOVE: case WM_MOVING: case WM_SIZING:
      g_log.push_back(msg);
      break;
    default:
      break;
  }
  if (msg == WM_GETMINMAXINFO && g_minMax) g_minMax(reinterpret_cast<MINMAXINFO*>(lParam));
  if (msg == WM_SIZING && g_sizing) g_sizing(wParam, reinterpret_cast<RECT*>(lParam));
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The window: (100, 50) to (373, 165), a sizing frame of 4 and a caption of 19.
constexpr RECT kStart{100, 50, 373, 165};

class FrameMoveSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting first frees the "MoveSize" class name; the ASSERT stops the test if registering
    // fails.
    ResetPlatformForTesting();
    g_log.clear();
    g_minMax = nullptr;
    g_sizing = nullptr;
    WNDCLASS wc;
    wc.lpfnWndProc = MoveSizeProc;
    wc.lpszClassName = "MoveSize";
    ASSERT_NE(RegisterClass(&wc), 0);
    hwnd_ = CreateWindowEx(0, "MoveSize", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kStart.left, kStart.top,
                           kStart.right - kStart.left, kStart.bottom - kStart.top, nullptr, nullptr, nullptr, nullptr);
    // Creation and showing produce messages of their own; pumping them before the clear keeps them
    // out of each test's log.
    PumpPendingMessages();
    g_log.clear();
  }
  void TearDown() override {
    // The hooks are cleared before the reset, so no hook left by a test runs while the reset is
    // done.
    g_minMax = nullptr;
    g_sizing = nullptr;
    ResetPlatformForTesting();
  }

  // Presses at `from`, moves through `path` (each point once the loop waits),
  // then releases, or presses `finalKey` instead when it is not 0.
  void Drag(POINT from, std::vector<POINT> path, int finalKey = 0) {
    // Far enough from the last press that this one is no double click.
    Headless().Advance(GetDoubleClickTime() + 1);
    std::size_t next = 0;
    bool finished = false;
    // Each call injects one step: the next path point, then the release or finalKey. Once both are
    // done it returns false, and from then on it only returns false.
    Headless().SetIdleHandler([&](const std::string&) {
      if (next < path.size()) {
        InjectMouseMove(path[next].x, path[next].y);
        ++next;
      } else if (!finished) {
        finished = true;
        if (finalKey) {
          InjectKeyPress(finalKey);
        } else {
          InjectMouseButton(MouseButton::Left, false);
        }
      } else {
        return false;
      }
      return true;
    });
    // The press is only queued here. Pumping it enters the move or size loop, which takes its
    // input from the idle handler, so the pump returns after the loop has ended.
    InjectMouseMove(from.x, from.y);
    InjectMouseButton(MouseButton::Left, true);
    PumpPendingMessages();
    Headless().SetIdleHandler(nullptr);
    // A loop ended by a key leaves the left button down; releasing and pumping it here lets the
    // next Drag start from a released button.
    if (finalKey) {
      InjectMouseButton(MouseButton::Left, false);
      PumpPendingMessages();
    }
    EXPECT_EQ(GetCapture(), nullptr);
  }

  RECT Rect() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return r;
  }

  HWND hwnd_ = nullptr;
};

}  // namespace

// The move of (30, 20) from (200, 60) in the caption shifts kStart by the same amount, to (130,
// 70, 403, 185).
TEST_F(FrameMoveSizeTest, CaptionDragMovesTheWindowLive) {
  Drag({200, 60}, {{210, 65}, {230, 80}});
  EXPECT_EQ(Rect(), (RECT{130, 70, 403, 185}));
  ASSERT_GE(g_log.size(), 4u);
  EXPECT_EQ(g_log.front(), WM_ENTERSIZEMOVE);
  EXPECT_EQ(g_log[1], WM_MOVING);
  EXPECT_EQ(g_log.back(), WM_EXITSIZEMOVE);
}

// Escape restores kStart even though the mouse moved by (60, 30); Enter keeps that offset, giving
// (160, 80, 433, 195).
TEST_F(FrameMoveSizeTest, EscapePutsTheStartRectangleBackAndEnterKeepsTheNewOne) {
  Drag({200, 60}, {{260, 90}}, VK_ESCAPE);
  EXPECT_EQ(Rect(), kStart);
  EXPECT_EQ(g_log.back(), WM_EXITSIZEMOVE);
  Drag({200, 60}, {{260, 90}}, VK_RETURN);
  EXPECT_EQ(Rect(), (RECT{160, 80, 433, 195}));
}

// The frame is 4 pixels wide, so the left grab at x 101 lies in 100..103 and the right one at 372
// in 369..372; the corner grabs sit on the window's corners.
TEST_F(FrameMoveSizeTest, EachEdgeSizesItsSides) {
  struct Case {
    const char* edge;
    POINT grab;  // on the frame, away from the caption buttons
    RECT expected;  // after a drag by (+10, +20)
  };
  // clang-format off
  const Case cases[] = {
    {"left",         {101, 110}, {110, 50, 373, 165}},
    {"right",        {372, 110}, {100, 50, 383, 165}},
    {"top",          {200, 51},  {100, 70, 373, 165}},
    {"bottom",       {200, 164}, {100, 50, 373, 185}},
    {"top-left",     {100, 50},  {110, 70, 373, 165}},
    {"top-right",    {372, 50},  {100, 70, 383, 165}},
    {"bottom-left",  {100, 164}, {110, 50, 373, 185}},
    {"bottom-right", {372, 164}, {100, 50, 383, 185}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    // 273 x 115 is kStart's size, so each case starts from the same rectangle.
    SetWindowPos(hwnd_, nullptr, kStart.left, kStart.top, 273, 115, SWP_NOZORDER);
    g_log.clear();
    Drag(c.grab, {{c.grab.x + 10, c.grab.y + 20}});
    EXPECT_EQ(Rect(), c.expected);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), WM_SIZING), 1);
  }
}

TEST_F(FrameMoveSizeTest, SizingHonoursTrackSizesAndTheSizingAnswer) {
  // The default minimum track width is SM_CXMINTRACK.
  Drag({101, 110}, {{400, 110}});
  // Dragging the left edge from 101 to 400 would leave a width of -27; it is held at
  // SM_CXMINTRACK, and the right edge stays at 373.
  EXPECT_EQ(Rect().right - Rect().left, GetSystemMetrics(SM_CXMINTRACK));
  EXPECT_EQ(Rect().right, kStart.right);

  SetWindowPos(hwnd_, nullptr, kStart.left, kStart.top, 273, 115, SWP_NOZORDER);
  g_minMax = [](MINMAXINFO* mmi) {
    mmi->ptMinTrackSize = POINT{200, 80};
    mmi->ptMaxTrackSize = POINT{300, 140};
  };
  // The bottom-right drag by (228, 236) proposes 501 x 351, which is clamped to the maximum 300 x
  // 140.
  Drag({372, 164}, {{600, 400}});
  EXPECT_EQ(Rect(), (RECT{100, 50, 400, 190}));
  // (399, 189) is the new bottom-right corner. Moving it by (-249, -129) proposes 51 x 11, which
  // is clamped to the minimum 200 x 80.
  Drag({399, 189}, {{150, 60}});
  EXPECT_EQ(Rect(), (RECT{100, 50, 300, 130}));

  // WM_SIZING may change the proposal: here widths snap to tens.
  g_minMax = nullptr;
  g_sizing = [](WPARAM edge, RECT* r) {
    EXPECT_EQ(edge, WMSZ_RIGHT);
    r->right = r->left + (r->right - r->left) / 10 * 10;
  };
  // The right edge at 299 moves by 37, proposing width 237. The hook snaps it to 230, so right
  // becomes 330, and the height stays 80.
  Drag({299, 100}, {{336, 100}});
  EXPECT_EQ(Rect(), (RECT{100, 50, 330, 130}));
}

TEST_F(FrameMoveSizeTest, MaximisedWindowNeitherMovesNorSizes) {
  ShowWindow(hwnd_, SW_MAXIMIZE);
  const RECT maximised = Rect();
  g_log.clear();
  // Both system commands are sent directly, so no mouse is involved. The maximised window starts
  // neither loop and logs no notification.
  SendMessage(hwnd_, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, PointToLParam(200, 10));
  SendMessage(hwnd_, WM_SYSCOMMAND, SC_SIZE | WMSZ_LEFT, PointToLParam(0, 100));
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(Rect(), maximised);
}

TEST_F(FrameMoveSizeTest, ChildWindowMovesInItsParentsCoordinates) {
  HWND child = CreateWindowEx(0, "MoveSize", "", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME, 10, 10, 120, 60,
                              hwnd_, nullptr, nullptr, nullptr);
  PumpPendingMessages();
  // The child's caption at parent client (60, 20): screen (104 + 60, 73 + 20).
  std::size_t steps = 0;
  Headless().SetIdleHandler([&](const std::string&) {
    if (steps++ == 0) {
      // The first idle call moves the cursor by (15, 5) and every later call releases the button.
      InjectMouseMove(164 + 15, 93 + 5);
    } else {
      InjectMouseButton(MouseButton::Left, false);
    }
    return true;
  });
  InjectMouseMove(164, 93);
  InjectMouseButton(MouseButton::Left, true);
  PumpPendingMessages();
  Headless().SetIdleHandler(nullptr);
  RECT r;
  GetWindowRect(child, &r);
  // Expected screen position: parent client origin (104, 73) plus the child's start (10, 10) plus
  // the drag (15, 5), which gives (129, 88). The size 120 x 60 is kept.
  EXPECT_EQ(r, (RECT{104 + 25, 73 + 15, 104 + 145, 73 + 75}));
}

TEST(MoveSizeArithmetic, SizedRectKeepsTheOppositeEdgesAndClamps) {
  MINMAXINFO mmi;
  mmi.ptMinTrackSize = POINT{50, 40};
  mmi.ptMaxTrackSize = POINT{300, 200};
  const RECT s{100, 100, 200, 180};
  struct Case {
    WPARAM edge;
    int dx, dy;
    RECT expected;
  };
  // The cases trace to: left edges ignore dy; LEFT +80 leaves width 20, held at 50 with right 200;
  // TOPLEFT -500 proposes 600 x 580, held at 300 x 200, so left -100 and top -20.
  const Case cases[] = {
      {WMSZ_LEFT, -20, 99, {80, 100, 200, 180}},     {WMSZ_LEFT, 80, 0, {150, 100, 200, 180}},
      {WMSZ_RIGHT, 500, 0, {100, 100, 400, 180}},    {WMSZ_TOP, 0, 70, {100, 140, 200, 180}},
      {WMSZ_BOTTOM, 0, -100, {100, 100, 200, 140}},  {WMSZ_TOPLEFT, -500, -500, {-100, -20, 200, 180}},
      {WMSZ_BOTTOMRIGHT, 5, 6, {100, 100, 205, 186}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(internal::SizedRect(s, c.edge, c.dx, c.dy, mmi), c.expected) << "edge " << c.edge;
}

// Loops started from the keyboard (as a system menu starts them): arrows step
// by 8 pixels; for sizing the first arrow of an axis picks the edge.
TEST_F(FrameMoveSizeTest, KeyboardLoops) {
  struct Case {
    const char* name;
    WPARAM command;
    std::vector<int> keys;  // the last one ends the loop
    RECT expected;
  };
  // clang-format off
  const Case cases[] = {
    {"move right and down", SC_MOVE, {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}, {108, 66, 381, 181}},
    {"move, then escape", SC_MOVE, {VK_LEFT, VK_UP, VK_ESCAPE}, kStart},
    {"size the right edge", SC_SIZE, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_RETURN}, {100, 50, 381, 165}},
    {"size the top-right corner", SC_SIZE, {VK_RIGHT, VK_UP, VK_RIGHT, VK_UP, VK_RETURN}, {100, 42, 381, 165}},
    {"size the left edge inwards", SC_SIZE, {VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RETURN}, {116, 50, 373, 165}},
    {"size, then escape", SC_SIZE, {VK_DOWN, VK_DOWN, VK_ESCAPE}, kStart},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowPos(hwnd_, nullptr, kStart.left, kStart.top, 273, 115, SWP_NOZORDER);
    std::size_t next = 0;
    Headless().SetIdleHandler([&](const std::string&) {
      // Returning false after the last key lets the loop end on that key alone.
      if (next == c.keys.size()) return false;
      InjectKeyPress(c.keys[next++]);
      return true;
    });
    g_log.clear();
    // SendMessage returns only after the keyboard loop has ended; next equalling the key count
    // shows every key was used.
    SendMessage(hwnd_, WM_SYSCOMMAND, c.command, 0);
    Headless().SetIdleHandler(nullptr);
    EXPECT_EQ(next, c.keys.size());
    EXPECT_EQ(Rect(), c.expected);
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.front(), WM_ENTERSIZEMOVE);
    EXPECT_EQ(g_log.back(), WM_EXITSIZEMOVE);
  }
}

TEST_F(FrameMoveSizeTest, KeyboardMovePutsTheCursorOnTheCaptionAndFollowsTheMouse) {
  std::size_t steps = 0;
  POINT cursorAtStart{};
  // The first idle call records where the loop put the cursor and moves it by (20, 10). The second
  // presses the button, and the window follows the mouse by the same offset.
  Headless().SetIdleHandler([&](const std::string&) {
    switch (steps++) {
      case 0:
        GetCursorPos(&cursorAtStart);
        InjectMouseMove(cursorAtStart.x + 20, cursorAtStart.y + 10);
        return true;
      case 1:
        InjectMouseButton(MouseButton::Left, true);
        return true;
      default:
        return false;
    }
  });
  SendMessage(hwnd_, WM_SYSCOMMAND, SC_MOVE, 0);
  Headless().SetIdleHandler(nullptr);
  // The press ended the loop, but the button is still down; it is released and pumped so no mouse
  // state is left over.
  InjectMouseButton(MouseButton::Left, false);
  PumpPendingMessages();
  EXPECT_EQ(cursorAtStart, (POINT{236, 63}));  // the caption's middle: x (100 + 373) / 2, y 50 + 4 + 9
  EXPECT_EQ(Rect(), (RECT{120, 60, 393, 175}));
}
