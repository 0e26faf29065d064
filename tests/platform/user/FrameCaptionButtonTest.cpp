// Caption buttons pressed with injected mouse input, checked against the table
// of NonClientButtonTracker.h: pushed while the held mouse is over the button,
// a click only when released over it.
#include <gtest/gtest.h>

#include "FramePrinters.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/user/Input.h"
#include "platform/user/NonClientButtonTracker.h"
#include "platform/user/User.h"

using namespace win;

namespace {

std::vector<WPARAM> g_sysCommands;

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SYSCOMMAND) g_sysCommands.push_back(wParam & 0xFFF0);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Window at (100, 50), 273 x 115. Its buttons in screen coordinates
// (window + layout): close x 351..366, maximise 333..348, minimise 317..332,
// all y 56..69; the caption's empty middle is at (200, 60).
constexpr POINT kClose{358, 62}, kMaximize{340, 62}, kMinimize{324, 62}, kCaption{200, 60}, kClient{200, 120};

enum class Act { MoveTo, Release, Escape, CancelMode };

struct Step {
  Act act;
  POINT to;          // MoveTo only
  LRESULT pushed;    // the pushed button once the step has been taken
};

class FrameCaptionButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatformForTesting();
    g_sysCommands.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.hbrBackground = MakeHandle<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "CaptionButtons";
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  void TearDown() override { ResetPlatformForTesting(); }

  HWND Create(DWORD style, DWORD ex = 0) {
    HWND w = CreateWindowEx(ex, "CaptionButtons", "", style | WS_VISIBLE, 100, 50, 273, 115, nullptr, nullptr,
                            nullptr, nullptr);
    PumpPendingMessages();
    return w;
  }

  // Presses the left button at `at`, then, each time the tracking loop waits
  // for input, checks the previous step's pushed button and takes the next step.
  void Press(HWND hwnd, POINT at, LRESULT pushedOnDown, const std::vector<Step>& steps) {
    std::size_t next = 0;
    LRESULT expected = pushedOnDown;
    Headless().SetIdleHandler([&](const std::string&) {
      EXPECT_EQ(internal::PushedCaptionButton(hwnd), expected) << "before step " << next;
      if (next == steps.size()) return false;
      const Step& s = steps[next++];
      expected = s.pushed;
      switch (s.act) {
        case Act::MoveTo: InjectMouseMove(s.to.x, s.to.y); break;
        case Act::Release: InjectMouseButton(MouseButton::Left, false); break;
        case Act::Escape: InjectKeyPress(VK_ESCAPE); break;
        case Act::CancelMode: SendMessage(hwnd, WM_CANCELMODE, 0, 0); break;
      }
      return true;
    });
    InjectMouseMove(at.x, at.y);
    InjectMouseButton(MouseButton::Left, true);
    PumpPendingMessages();
    Headless().SetIdleHandler(nullptr);
    EXPECT_EQ(next, steps.size()) << "the loop ended before all steps were taken";
    if (IsWindow(hwnd)) {
      EXPECT_EQ(internal::PushedCaptionButton(hwnd), HTNOWHERE);
    }
    EXPECT_EQ(GetCapture(), nullptr);
  }
};

}  // namespace

TEST_F(FrameCaptionButtonTest, CloseClicksOnlyWhenReleasedOverTheButton) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool closes;
  };
  // clang-format off
  const std::vector<Case> cases = {
    {"press and release", {{Act::Release, {}, HTNOWHERE}}, true},
    {"move within the button, release",
     {{Act::MoveTo, {kClose.x + 3, kClose.y + 2}, HTCLOSE}, {Act::Release, {}, HTNOWHERE}}, true},
    {"off, back on, release",
     {{Act::MoveTo, kCaption, HTNOWHERE}, {Act::MoveTo, kClose, HTCLOSE}, {Act::Release, {}, HTNOWHERE}}, true},
    {"off onto the neighbour, release",
     {{Act::MoveTo, kMaximize, HTNOWHERE}, {Act::Release, {}, HTNOWHERE}}, false},
    {"off into the client area, release",
     {{Act::MoveTo, kClient, HTNOWHERE}, {Act::Release, {}, HTNOWHERE}}, false},
    {"off the window, release",
     {{Act::MoveTo, {600, 400}, HTNOWHERE}, {Act::Release, {}, HTNOWHERE}}, false},
    {"escape", {{Act::Escape, {}, HTNOWHERE}}, false},
    {"capture cancelled", {{Act::CancelMode, {}, HTNOWHERE}}, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND w = Create(WS_OVERLAPPEDWINDOW);
    Press(w, kClose, HTCLOSE, c.steps);
    EXPECT_EQ(!IsWindow(w), c.closes);
    if (IsWindow(w)) {
      InjectMouseButton(MouseButton::Left, false);  // a button left down by the escape cases
      PumpPendingMessages();
      DestroyWindow(w);
    }
  }
}

TEST_F(FrameCaptionButtonTest, EachButtonSendsItsCommand) {
  struct Case {
    const char* name;
    DWORD style, ex;
    POINT at;
    LRESULT pushed;  // HTNOWHERE: the button is disabled and never pushed
    std::vector<WPARAM> commands;
  };
  // clang-format off
  const Case cases[] = {
    {"maximise", WS_OVERLAPPEDWINDOW, 0, kMaximize, HTMAXBUTTON, {SC_MAXIMIZE}},
    {"minimise", WS_OVERLAPPEDWINDOW, 0, kMinimize, HTMINBUTTON, {SC_MINIMIZE}},
    {"disabled maximise", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, {341, 61}, HTNOWHERE, {}},
    {"help", WS_CAPTION | WS_SYSMENU, WS_EX_CONTEXTHELP, {341, 61}, HTHELP, {SC_CONTEXTHELP}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND w = Create(c.style, c.ex);
    g_sysCommands.clear();
    if (c.pushed == HTNOWHERE) {
      InjectClick(c.at.x, c.at.y);
      PumpPendingMessages();
    } else {
      Press(w, c.at, c.pushed, {{Act::Release, {}, HTNOWHERE}});
    }
    EXPECT_EQ(g_sysCommands, c.commands);
    DestroyWindow(w);
  }
}

TEST_F(FrameCaptionButtonTest, MaximiseButtonTogglesAndRestores) {
  HWND w = Create(WS_OVERLAPPEDWINDOW);
  Press(w, kMaximize, HTMAXBUTTON, {{Act::Release, {}, HTNOWHERE}});
  ASSERT_TRUE(IsZoomed(w));
  // Maximised, the window covers the screen with its frame over the edges.
  RECT wr;
  GetWindowRect(w, &wr);
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  const POINT restore{screen + 4 - 4 - 2 - 16 - 2 - 8, 4 + 2 + 7 - 4};
  EXPECT_EQ(wr.left, -4);
  Press(w, restore, HTMAXBUTTON, {{Act::Release, {}, HTNOWHERE}});
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &wr);
  EXPECT_EQ(wr, (RECT{100, 50, 373, 165}));
}

TEST_F(FrameCaptionButtonTest, PushedButtonIsPaintedPushed) {
  HWND w = Create(WS_OVERLAPPEDWINDOW);
  // The close button's top-left pixel: light when up, dark when pushed.
  auto corner = [&] {
    HDC dc = GetWindowDC(w);
    const COLORREF c = GetPixel(dc, 251, 6);
    ReleaseDC(w, dc);
    return c;
  };
  const COLORREF up = corner();
  std::vector<COLORREF> seen;
  Headless().SetIdleHandler([&](const std::string&) {
    seen.push_back(corner());
    if (seen.size() == 1) {
      InjectMouseMove(kCaption.x, kCaption.y);
    } else {
      InjectMouseButton(MouseButton::Left, false);
    }
    return true;
  });
  InjectMouseMove(kClose.x, kClose.y);
  InjectMouseButton(MouseButton::Left, true);
  PumpPendingMessages();
  Headless().SetIdleHandler(nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0], up);  // pushed
  EXPECT_EQ(seen[1], up);  // the mouse left it
  EXPECT_EQ(corner(), up);
  EXPECT_TRUE(IsWindow(w));
}

TEST_F(FrameCaptionButtonTest, DoubleClicksOnTheCaptionAndIcon) {
  HWND w = Create(WS_OVERLAPPEDWINDOW);
  SendMessage(w, WM_NCLBUTTONDBLCLK, HTCAPTION, PointToLParam(kCaption.x, kCaption.y));
  EXPECT_TRUE(IsZoomed(w));
  SendMessage(w, WM_NCLBUTTONDBLCLK, HTCAPTION, PointToLParam(kCaption.x, kCaption.y));
  EXPECT_FALSE(IsZoomed(w));

  HWND fixed = Create(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  SendMessage(fixed, WM_NCLBUTTONDBLCLK, HTCAPTION, PointToLParam(kCaption.x, kCaption.y));
  EXPECT_FALSE(IsZoomed(fixed));
  SendMessage(fixed, WM_NCLBUTTONDBLCLK, HTSYSMENU, PointToLParam(110, 60));
  EXPECT_FALSE(IsWindow(fixed));
}
