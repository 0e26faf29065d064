// The headless screen: the virtual clock, the idle handler that drives
// waiting loops, and reading windows and the whole screen back as pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/user/Input.h"
#include "platform/user/ScreenCapture.h"
#include "platform/user/User.h"

namespace win {
namespace {

// Written by FillProc and compared whole by the tests; SetUp clears it.
std::vector<std::string> events;

// Fills its client area with the colour in its user data; notes clicks and timers.
LRESULT FillProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // Every point counts as client area, so clicks arrive as WM_LBUTTONDOWN in client coordinates.
    case WM_NCHITTEST: return HTCLIENT;
    // Claiming the erase is done leaves WM_PAINT alone to decide the pixels.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT c;
      GetClientRect(hwnd, &c);
      // The colour comes from GWL_USERDATA, so a window whose user data was never set is painted
      // black (0).
      HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWL_USERDATA)));
      FillRect(dc, &c, b);
      DeleteObject(MakeHandle<HGDIOBJ>(HandleValue(b)));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // Client coordinates taken from lParam, for example "click 10,20".
      events.push_back("click " + std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam)));
      return 0;
    // Stamps the clock at delivery time, so the log shows when each timer actually ran on the
    // virtual clock.
    case WM_TIMER: events.push_back("timer @" + std::to_string(GetTickCount())); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Reads a 24-bit surface with three bytes per pixel, blue first, and rebuilds the COLORREF; x and
// y are not bounds-checked.
COLORREF PixelAt(const SurfacePtr& s, int x, int y) {
  const std::uint8_t* p = s->Row(y) + 3 * x;
  return RGB(p[2], p[1], p[0]);
}

class HeadlessDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatformForTesting();
    events.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = FillProc;
    wc.lpszClassName = "Fill";
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  void TearDown() override { ResetPlatformForTesting(); }

  // The colour is stored after creation, so the window is invalidated to make its first visible
  // paint use that colour instead of 0.
  HWND Filled(COLORREF colour, DWORD style, int x, int y, int w, int h, HWND parent = nullptr) {
    HWND hwnd = CreateWindowEx(0, "Fill", "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    SetWindowLongPtr(hwnd, GWL_USERDATA, static_cast<LONG_PTR>(colour));
    InvalidateRect(hwnd, nullptr, TRUE);
    return hwnd;
  }
};

TEST_F(HeadlessDisplayTest, IdleHandlerFeedsAWaitingLoop) {
  HWND w = Filled(RGB(1, 2, 3), WS_POPUP | WS_VISIBLE, 100, 100, 50, 50);
  std::vector<std::string> loops;
  int calls = 0;
  // Called once per wait with the waiting loop's label. The first wait clicks at screen 110,120,
  // which is client 10,20 of the window at 100,100. The second posts the quit that makes
  // GetMessage return 0.
  Headless().SetIdleHandler([&](const std::string& loop) {
    loops.push_back(loop);
    if (++calls == 1)
      InjectClick(110, 120);
    else
      PostQuitMessage(0);
    return true;
  });
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"click 10,20"}));
  // Exactly two waits: one delivered the click, the other ended the loop.
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_EQ(loops[0], "message loop");
  (void)w;
}

TEST_F(HeadlessDisplayTest, WithoutAHandlerTheClockJumpsToTheNextTimerOrTheLoopFails) {
  // Not visible; it only owns the timer.
  HWND w = Filled(0, WS_POPUP, 0, 0, 10, 10);
  SetTimer(w, 1, 250, nullptr);
  MSG msg;
  // With no handler, the pending 250 ms timer lets the clock jump straight to 250, so GetMessage
  // returns the WM_TIMER at once.
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(GetTickCount(), 250u);
  KillTimer(w, 1);
  // The label stays in force until the end of the test and names the loop in the error a blocked
  // wait raises.
  LoopLabel label("DialogBox \"Open\"");
  try {
    // No timer and no handler means nothing could ever arrive, so the wait throws BlockedLoopError
    // instead of blocking.
    GetMessage(&msg, nullptr, 0, 0);
    FAIL() << "the loop should not wait for ever";
  } catch (const BlockedLoopError& e) {
    EXPECT_NE(std::string(e.what()).find("DialogBox \"Open\""), std::string::npos) << e.what();
  }
}

TEST_F(HeadlessDisplayTest, AdvanceAndPumpRunsEveryTimerStepOnTime) {
  HWND w = Filled(0, WS_POPUP, 0, 0, 10, 10);
  SetTimer(w, 1, 100, nullptr);
  // Moving 350 ms with a 100 ms timer delivers it at 100, 200 and 300, each at its own time rather
  // than all at 350.
  Headless().AdvanceAndPump(350);
  EXPECT_EQ(events, (std::vector<std::string>{"timer @100", "timer @200", "timer @300"}));
  EXPECT_EQ(GetTickCount(), 350u);
  events.clear();
  // A bare Advance only moves the clock; whoever pumps gets one WM_TIMER.
  Headless().Advance(1000);
  EXPECT_TRUE(events.empty());
  PumpPendingMessages();
  // The missed periods between 350 and 1350 collapse into one message, stamped with the time it is
  // pumped.
  EXPECT_EQ(events, (std::vector<std::string>{"timer @1350"}));
}

TEST_F(HeadlessDisplayTest, ScreenIsComposedInZOrderOverTheDesktop) {
  // The desktop window follows the screen size, as the next checks show.
  Headless().SetScreenSize(320, 240);
  RECT desk;
  GetWindowRect(GetDesktopWindow(), &desk);
  EXPECT_EQ(desk.right, 320);
  EXPECT_EQ(desk.bottom, 240);
  const COLORREF red = RGB(200, 0, 0), blue = RGB(0, 0, 200), green = RGB(0, 200, 0);
  HWND back = Filled(red, WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
  HWND front = Filled(blue, WS_POPUP | WS_VISIBLE, 60, 60, 100, 100);
  HWND hidden = Filled(green, WS_POPUP, 0, 0, 300, 200);
  // The region is in window coordinates: the left 30 columns, which are screen x 60 to 89. Point
  // 80,80 is therefore blue, 100,80 falls through to the red window (10 to 109), and 130,80 is
  // outside both windows.
  SetWindowRgn(front, CreateRectRgn(0, 0, 30, 100), TRUE);
  // The larger green window is never shown, so it appears nowhere in the picture.
  SurfacePtr s = CaptureScreenImage();
  ASSERT_EQ(s->Width(), 320);
  EXPECT_EQ(PixelAt(s, 5, 5), GetSysColor(COLOR_BACKGROUND));
  EXPECT_EQ(PixelAt(s, 20, 20), red);
  EXPECT_EQ(PixelAt(s, 80, 80), blue);
  EXPECT_EQ(PixelAt(s, 130, 80), GetSysColor(COLOR_BACKGROUND)) << "outside the front window's region";
  EXPECT_EQ(PixelAt(s, 100, 80), red) << "the back window shows through";

  // Bringing the back window forward and moving it changes the picture.
  SetWindowPos(back, HWND_TOP, 50, 50, 0, 0, SWP_NOSIZE);
  // The back window now spans 50 to 149 on top, so 80,80 is red, and 20,20, which it left, shows
  // the desktop.
  s = CaptureScreenImage();
  EXPECT_EQ(PixelAt(s, 80, 80), red);
  EXPECT_EQ(PixelAt(s, 20, 20), GetSysColor(COLOR_BACKGROUND));

  // The PNG holds exactly the captured pixels.
  const std::string path = (std::filesystem::temp_directory_path() / "headless_screen_test.png").string();
  ASSERT_TRUE(SaveScreenImage(path));
  SurfacePtr loaded = LoadSurfaceFromPng(path);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->Width(), s->Width());
  // Every seventh pixel in each direction is compared, which is enough to catch a flipped or
  // channel-swapped file.
  for (int y = 0; y < s->Height(); y += 7)
    for (int x = 0; x < s->Width(); x += 7) ASSERT_EQ(PixelAt(loaded, x, y), PixelAt(s, x, y)) << x << "," << y;
  std::filesystem::remove(path);
  (void)hidden;
}

TEST_F(HeadlessDisplayTest, WindowCaptureDeliversPendingPaintsAndCutsOutChildren) {
  const COLORREF grey = RGB(90, 90, 90), yellow = RGB(250, 250, 0);
  // WS_CLIPCHILDREN keeps the parent's fill out of the child's rectangle.
  HWND top = Filled(grey, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 80, 60);
  HWND child = Filled(yellow, WS_CHILD | WS_VISIBLE, 20, 10, 30, 20, top);
  // Nothing pumped: the capture paints first.
  SurfacePtr whole = CaptureWindowImage(top);
  ASSERT_EQ(whole->Width(), 80);
  ASSERT_EQ(whole->Height(), 60);
  EXPECT_EQ(PixelAt(whole, 0, 0), grey);
  // 25,15 lies inside the child, which sits at 20,10 and is 30 by 20.
  EXPECT_EQ(PixelAt(whole, 25, 15), yellow);
  // A child can be captured on its own; its picture starts at the child's own origin.
  SurfacePtr part = CaptureWindowImage(child);
  ASSERT_EQ(part->Width(), 30);
  EXPECT_EQ(PixelAt(part, 0, 0), yellow);
  // The capture counts as presenting the top window's paint.
  EXPECT_GT(Headless().PresentCount(top), 0);

  // The child is recoloured and invalidated, and nothing is pumped: the next capture must repaint
  // it first.
  SetWindowLongPtr(child, GWL_USERDATA, static_cast<LONG_PTR>(grey));
  InvalidateRect(child, nullptr, TRUE);
  EXPECT_EQ(PixelAt(CaptureWindowImage(top), 25, 15), grey) << "never a stale picture";
  // A handle that names no window gives no picture, not an empty one.
  EXPECT_EQ(CaptureWindowImage(MakeHandle<HWND>(0x4321)), nullptr);
}

}  // namespace
}  // namespace win
