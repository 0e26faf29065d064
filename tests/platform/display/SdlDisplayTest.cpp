// The SDL display on a private X server: windows shown where the window
// manager has them with its pixels, following moves, sizes and regions; desktop
// input, close requests and focus coming back as the platform's messages; the
// desktop's clipboard; the real clock; and a display that goes away.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SdlXvfb.h"
#include "platform/controls/Controls.h"
#include "platform/display/SdlClipboard.h"
#include "platform/display/SdlCursors.h"
#include "platform/display/SdlDisplay.h"
#include "platform/display/SdlTopLevel.h"
#include "platform/display/SdlVideo.h"
#include "platform/display/SdlWindow.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's video start-up opens D-Bus, which keeps a buffer for the life of the
// process; the leak checker is told to look past it, and only past it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace win {
namespace {

using testing::SdlXvfb;

// The colours TwoToneProc paints by default, and black, which the X screen shows wherever no
// window is drawn.
constexpr COLORREF kTop = RGB(230, 40, 20), kBottom = RGB(20, 90, 240), kBlack = RGB(0, 0, 0);

// The input log shared by TwoToneProc and the tests, cleared in SetUp. Pointer motion is logged
// only when `g_logMoves` is on, so other tests stay free of move noise.
std::vector<std::string> g_log;
bool g_logMoves = false;

// Upper-case hex without a prefix, for example 0xF060 gives "F060".
std::string Hex(WPARAM v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(v));
  return buf;
}

// Top half red (or the colour in its user data), bottom half blue, so a
// picture upside down or with red and blue swapped shows; notes its input.
LRESULT TwoToneProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Built for every message, but only the mouse cases use it.
  const std::string at = " " + std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam));
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT c;
      GetClientRect(hwnd, &c);
      RECT top = c, bottom = c;
      // The top half ends at c.bottom / 2: a window 150 tall has rows 0 to 74 in the top colour
      // and 75 to 149 in blue, which puts the switch at screen row 155 for a window at y 80.
      top.bottom = bottom.top = c.bottom / 2;
      // User data 0 means the default top colour.
      const COLORREF own = static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWL_USERDATA));
      for (auto [r, colour] : {std::pair{top, own ? own : kTop}, std::pair{bottom, kBottom}}) {
        HBRUSH b = CreateSolidBrush(colour);
        FillRect(dc, &r, b);
        DeleteObject(MakeHandle<HGDIOBJ>(HandleValue(b)));
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (g_logMoves) g_log.push_back("move" + at);
      return 0;
    case WM_LBUTTONDOWN: g_log.push_back("down" + at); return 0;
    case WM_LBUTTONUP: g_log.push_back("up" + at); return 0;
    case WM_KEYDOWN: g_log.push_back("keydown " + Hex(wParam)); return 0;
    case WM_KEYUP: g_log.push_back("keyup " + Hex(wParam)); return 0;
    case WM_CHAR: g_log.push_back("char " + Hex(wParam)); return 0;
    case WM_MOUSEWHEEL: g_log.push_back("wheel " + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam))); return 0;
    case WM_MOUSEHWHEEL: g_log.push_back("hwheel " + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam))); return 0;
    // The low four bits are masked off, and `break` passes the command on to DefWindowProc, which
    // still closes or minimizes the window.
    case WM_SYSCOMMAND: g_log.push_back("syscommand " + Hex(wParam & 0xFFF0)); break;
    // Any timer ends the running GetMessage loop.
    case WM_TIMER: PostQuitMessage(0); return 0;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

COLORREF PixelAt(const SurfacePtr& s, int x, int y) {
  const std::uint8_t* p = s->Row(y) + 3 * x;
  return RGB(p[2], p[1], p[0]);
}

class SdlDisplayTest : public ::testing::Test {
 protected:
  // The X server comes first, and the test is skipped before the platform is touched when there is
  // none.
  void SetUp() override {
    xvfb_ = std::make_unique<SdlXvfb>();
    if (!xvfb_->Ok()) GTEST_SKIP() << "no X server for the SDL display: " << xvfb_->Why();
    ResetPlatformForTesting();
    g_log.clear();
    g_logMoves = false;
    // Installed as the backend and also kept here, so tests can flush, wait and look up SDL
    // windows directly.
    display_ = std::make_shared<SdlDisplay>();
    InstallDisplayBackend(display_);
    WNDCLASS wc;
    wc.lpfnWndProc = TwoToneProc;
    wc.lpszClassName = "TwoTone";
    ASSERT_NE(RegisterClass(&wc), 0);
  }

  // The platform lets go of the display before the display is destroyed, and the X server goes
  // last.
  void TearDown() override {
    ResetPlatformForTesting();
    InstallClipboardBackend(nullptr);
    display_.reset();
    xvfb_.reset();
  }

  // Pumping and then flushing leave the SDL window placed and painted before the test looks at it.
  HWND Show(DWORD style, int x, int y, int w, int h, DWORD exStyle = 0, HWND owner = nullptr) {
    HWND hwnd = CreateWindowEx(exStyle, "TwoTone", "test", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    PumpPendingMessages();
    display_->Flush();
    return hwnd;
  }

  // Waits for what was pushed to come in, then delivers it.
  void Deliver() {
    // Waits until the SDL events pushed by the test arrive, at most one second by the display's
    // clock, then dispatches what they became.
    display_->WaitForInput(display_->NowMs() + 1000, "test");
    PumpPendingMessages();
  }

  // A failed capture fails the test with SDL's reason but still returns null, so callers ASSERT on
  // the result.
  SurfacePtr Screen() {
    std::string why;
    SurfacePtr s = xvfb_->CaptureScreen(&why);
    if (!s) ADD_FAILURE() << why;
    return s;
  }

  // The SDL window ID that synthetic events must carry to reach this window.
  Uint32 IdOf(HWND hwnd) { return SDL_GetWindowID(display_->SdlWindowOf(hwnd)); }

  std::unique_ptr<SdlXvfb> xvfb_;
  std::shared_ptr<SdlDisplay> display_;
};

// A left-button event at x, y relative to the SDL window.
SDL_Event MouseButton(Uint32 window, bool down, int x, int y) {
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.windowID = window;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.button.clicks = 1;
  ev.button.x = x;
  ev.button.y = y;
  return ev;
}

SDL_Event WindowEvent(Uint32 window, Uint8 event) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.windowID = window;
  ev.window.event = event;
  return ev;
}

// WS_POPUP becomes a borderless SDL window at exactly the window's rectangle.
TEST_F(SdlDisplayTest, ShowsATopLevelWindowWhereItIsWithItsOwnPixels) {
  HWND hwnd = Show(WS_POPUP, 100, 80, 200, 150);
  SDL_Window* sdl = display_->SdlWindowOf(hwnd);
  ASSERT_NE(sdl, nullptr);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(sdl, &x, &y);
  SDL_GetWindowSize(sdl, &w, &h);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 80);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 150);
  const Uint32 flags = SDL_GetWindowFlags(sdl);
  EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
  EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);

  SurfacePtr screen = Screen();
  ASSERT_TRUE(screen);
  // The corners of each half, and one pixel past each edge, which must be black.
  EXPECT_EQ(PixelAt(screen, 100, 80), kTop);
  EXPECT_EQ(PixelAt(screen, 299, 154), kTop);
  EXPECT_EQ(PixelAt(screen, 100, 155), kBottom);
  EXPECT_EQ(PixelAt(screen, 299, 229), kBottom);
  EXPECT_EQ(PixelAt(screen, 99, 80), kBlack);
  EXPECT_EQ(PixelAt(screen, 300, 229), kBlack);
  EXPECT_EQ(PixelAt(screen, 100, 230), kBlack);

  // The desktop's task bar names it as the window does.
  SetWindowText(hwnd, "Окно");
  display_->Flush();
  EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Окно");
}

TEST_F(SdlDisplayTest, WindowsStackAsTheWindowManagerHasThemAndUncoveredPartsComeBack) {
  constexpr COLORREF kGreen = RGB(30, 200, 60), kYellow = RGB(250, 220, 10);
  HWND below = Show(WS_POPUP, 100, 100, 200, 150);
  // The colours are stored after Show, so both windows are invalidated and repainted below.
  SetWindowLongPtr(below, GWL_USERDATA, kGreen);
  HWND above = Show(WS_POPUP, 150, 120, 200, 150);
  SetWindowLongPtr(above, GWL_USERDATA, kYellow);
  for (HWND h : {below, above}) InvalidateRect(h, nullptr, TRUE);
  PumpPendingMessages();
  display_->Flush();
  SurfacePtr screen = Screen();
  ASSERT_TRUE(screen);
  // 200,130 lies inside both windows.
  EXPECT_EQ(PixelAt(screen, 200, 130), kYellow) << "the window shown last is on top";

  // Activation raises the window below; 320,130 is covered only by the other window, which spans
  // 150 to 349.
  SetActiveWindow(below);  // comes to the top of the z-order
  display_->Flush();
  screen = Screen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(PixelAt(screen, 200, 130), kGreen);
  EXPECT_EQ(PixelAt(screen, 320, 130), kYellow);

  // What a window covered shows again when it goes, without any painting in
  // the window manager (nothing changes for the window below): the desktop
  // asks for it.
  HWND cover = CreateWindowEx(0, "TwoTone", "", WS_POPUP, 120, 110, 50, 50, below, nullptr, nullptr, nullptr);
  SetWindowLongPtr(cover, GWL_USERDATA, kYellow);
  ShowWindow(cover, SW_SHOWNOACTIVATE);
  UpdateWindow(cover);
  display_->Flush();
  screen = Screen();
  ASSERT_TRUE(screen);
  ASSERT_EQ(PixelAt(screen, 130, 120), kYellow);
  ASSERT_EQ(GetActiveWindow(), below);
  // Hiding the cover changes nothing for `below` itself; the 300 ms wait lets the desktop's
  // request for the uncovered area come in and be painted.
  ShowWindow(cover, SW_HIDE);
  PumpPendingMessages();
  display_->WaitForInput(display_->NowMs() + 300, "test");
  screen = Screen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(PixelAt(screen, 130, 120), kGreen);
}

// The region keeps the left 100 columns, which are screen x 100 to 199.
TEST_F(SdlDisplayTest, AWindowRegionShapesTheWindowOnTheDesktop) {
  HWND hwnd = Show(WS_POPUP, 100, 100, 200, 100);
  ASSERT_NE(display_->SdlWindowOf(hwnd), nullptr);
  // Set while shown: the window has to become a shaped one.
  SetWindowRgn(hwnd, CreateRectRgn(0, 0, 100, 100), TRUE);
  PumpPendingMessages();
  display_->Flush();
  SurfacePtr screen = Screen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(PixelAt(screen, 150, 120), kTop);
  EXPECT_EQ(PixelAt(screen, 150, 180), kBottom);
  // Outside the region the screen may show anything but the window's own colours.
  EXPECT_NE(PixelAt(screen, 250, 120), kTop) << "outside the region the window is not seen";
  EXPECT_NE(PixelAt(screen, 250, 180), kBottom);
  EXPECT_TRUE(SDL_GetWindowFlags(display_->SdlWindowOf(hwnd)) & SDL_WINDOW_SHOWN);

  // Growing keeps the shape, which is in window coordinates.
  SetWindowPos(hwnd, nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpPendingMessages();
  display_->Flush();
  screen = Screen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(PixelAt(screen, 150, 120), kTop);
  EXPECT_NE(PixelAt(screen, 350, 120), kTop);

  // No region: the whole window again.
  SetWindowRgn(hwnd, nullptr, TRUE);
  PumpPendingMessages();
  display_->Flush();
  screen = Screen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(PixelAt(screen, 250, 120), kTop);
}

// Where the desktop cannot cut windows, the outside of a region is drawn in
// the desktop colour. The pixels here are stored bottom-up.
TEST_F(SdlDisplayTest, WithoutTheDesktopsShapesTheOutsideOfARegionIsTheDesktopColour) {
  // An SdlWindow built straight from a view, without the window manager; the rectangle is 100 by
  // 60 at 200,100.
  TopLevelView view;
  view.screenRect = RECT{200, 100, 300, 160};
  view.text = "plain";
  SdlWindow window(view);
  Surface pixels(100, 60, 24);
  // The surface is bottom-up, but rows are still filled through Row(y) with y 0 at the top; the
  // screen check then shows the picture the right way up.
  ASSERT_FALSE(pixels.TopDown());
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      std::uint8_t* p = pixels.Row(y) + 3 * x;
      const COLORREF c = y < 30 ? kTop : kBottom;
      // Bytes are written blue, green, red, the order PixelAt reads.
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  window.Show();
  // Only the left 50 columns are inside the region, so screen x 250 to 299 must be the desktop
  // colour.
  window.Present(pixels, Region(RECT{0, 0, 50, 60}));
  SurfacePtr screen = Screen();
  ASSERT_TRUE(screen);
  const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
  EXPECT_EQ(PixelAt(screen, 200, 100), kTop);
  EXPECT_EQ(PixelAt(screen, 249, 159), kBottom);
  EXPECT_EQ(PixelAt(screen, 250, 100), desktop);
  EXPECT_EQ(PixelAt(screen, 299, 159), desktop);
}

TEST_F(SdlDisplayTest, AClickReachesTheWindowAtItsClientCoordinates) {
  HWND hwnd = Show(WS_OVERLAPPEDWINDOW, 50, 60, 300, 200);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // The SDL window covers the whole frame, so these offsets turn client coordinates into SDL
  // window coordinates. The caption makes the top inset larger than the side one.
  const int fx = origin.x - 50, fy = origin.y - 60;  // the frame's width and caption's height
  ASSERT_GT(fy, fx);
  SDL_Event down = MouseButton(IdOf(hwnd), true, fx + 10, fy + 20);
  SDL_Event up = MouseButton(IdOf(hwnd), false, fx + 12, fy + 21);
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);
  Deliver();
  EXPECT_EQ(g_log, (std::vector<std::string>{"down 10,20", "up 12,21"}));
  POINT cursor;
  // The pointer position follows the last event: client 12,21.
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, origin.x + 12);
  EXPECT_EQ(cursor.y, origin.y + 21);
}

// The move loop moves the window under the pointer: what the desktop sent
// before a move is placed where the window was then.
TEST_F(SdlDisplayTest, MouseEventsSentBeforeAMoveKeepTheirPlace) {
  HWND hwnd = Show(WS_POPUP, 100, 100, 200, 150);
  g_logMoves = true;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = IdOf(hwnd);
  motion.motion.x = 60;
  motion.motion.y = 40;
  // Recorded while the window is still at 100,100. After the move to 150,120 the same point is
  // client 10,20.
  SDL_PushEvent(&motion);  // at 160,140 on the screen
  SetWindowPos(hwnd, nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SDL_Event down = MouseButton(IdOf(hwnd), true, 5, 6);
  // Relative to the window's new place, and preceded in the log by a move to its own point.
  SDL_PushEvent(&down);  // sent after the move
  Deliver();
  EXPECT_EQ(g_log, (std::vector<std::string>{"move 10,20", "move 5,6", "down 5,6"}));
}

TEST_F(SdlDisplayTest, SetCursorPosMovesTheDesktopsPointer) {
  Show(WS_POPUP, 0, 0, 100, 100);
  // Flushing and then SDL_PumpEvents let SDL's global mouse state see the warp.
  SetCursorPos(300, 200);
  PumpPendingMessages();
  display_->Flush();
  SDL_PumpEvents();
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
}

TEST_F(SdlDisplayTest, TheWheelTurnsInNotchesOfTheFocusWindow) {
  HWND hwnd = Show(WS_POPUP, 0, 0, 100, 100);
  SetFocus(hwnd);
  struct Turn {
    int x, y;
    float preciseX, preciseY;
    Uint32 direction;
  };
  // One notch is 120: -2 gives -240, a flipped direction negates, and a half notch with an integer
  // value of 0 uses the precise 0.5 to give 60; an x turn becomes WM_MOUSEHWHEEL.
  const Turn turns[] = {{0, 1, 0, 1, SDL_MOUSEWHEEL_NORMAL},
                        {0, -2, 0, -2, SDL_MOUSEWHEEL_NORMAL},
                        {0, 1, 0, 1, SDL_MOUSEWHEEL_FLIPPED},
                        {0, 0, 0, 0.5f, SDL_MOUSEWHEEL_NORMAL},  // a touchpad's half notch
                        {1, 0, 1, 0, SDL_MOUSEWHEEL_NORMAL}};
  for (const Turn& t : turns) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.windowID = IdOf(hwnd);
    ev.wheel.x = t.x;
    ev.wheel.y = t.y;
    ev.wheel.preciseX = t.preciseX;
    ev.wheel.preciseY = t.preciseY;
    ev.wheel.direction = t.direction;
    SDL_PushEvent(&ev);
  }
  Deliver();
  EXPECT_EQ(g_log, (std::vector<std::string>{"wheel 120", "wheel -240", "wheel -120", "wheel 60", "hwheel 120"}));
}

TEST_F(SdlDisplayTest, KeysBecomeKeyMessagesAndTextBecomesOneCharacterEach) {
  HWND hwnd = Show(WS_POPUP, 0, 0, 100, 100);
  SetFocus(hwnd);
  // Value-initialised, so the fields not set here are zero.
  std::vector<SDL_Event> events(4);
  events[0].type = SDL_KEYDOWN;
  events[0].key.state = SDL_PRESSED;
  events[0].key.keysym.scancode = SDL_SCANCODE_A;
  events[0].key.keysym.sym = SDLK_a;
  events[1].type = SDL_TEXTINPUT;
  std::snprintf(events[1].text.text, sizeof events[1].text.text, "a");
  events[2] = events[0];
  events[2].type = SDL_KEYUP;
  events[2].key.state = SDL_RELEASED;
  events[3].type = SDL_TEXTINPUT;
  // "ж" is two bytes of UTF-8 but becomes a single WM_CHAR of 0x436; the A key becomes virtual key
  // 0x41, and the text "a" becomes 0x61.
  std::snprintf(events[3].text.text, sizeof events[3].text.text, "ж");
  for (SDL_Event& e : events) SDL_PushEvent(&e);
  Deliver();
  EXPECT_EQ(g_log, (std::vector<std::string>{"keydown 41", "char 61", "keyup 41", "char 436"}));
}

TEST_F(SdlDisplayTest, ACloseRequestSendsScCloseUnlessAModalDialogHoldsTheWindow) {
  HWND owner = Show(WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
  HWND dialog = Show(WS_POPUP | WS_CAPTION, 60, 60, 150, 100, 0, owner);
  EnableWindow(owner, FALSE);
  SetActiveWindow(dialog);
  ASSERT_EQ(GetActiveWindow(), dialog);
  SDL_Event closeOwner = WindowEvent(IdOf(owner), SDL_WINDOWEVENT_CLOSE);
  SDL_PushEvent(&closeOwner);
  Deliver();
  // The streamed front() is evaluated only when the expectation fails, that is, only when the log
  // is not empty.
  EXPECT_TRUE(g_log.empty()) << g_log.front();
  EXPECT_TRUE(IsWindow(owner));

  // Once the owner is enabled and the dialog is gone, the same request becomes SC_CLOSE, and
  // DefWindowProc destroys the window and its SDL window.
  EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  g_log.clear();
  closeOwner = WindowEvent(IdOf(owner), SDL_WINDOWEVENT_CLOSE);
  SDL_PushEvent(&closeOwner);
  Deliver();
  EXPECT_EQ(g_log, (std::vector<std::string>{"syscommand F060"}));
  EXPECT_FALSE(IsWindow(owner)) << "the default procedure closes it";
  EXPECT_EQ(display_->SdlWindowOf(owner), nullptr);
}

TEST_F(SdlDisplayTest, TheDesktopsRequestsBecomeSystemCommandsAndAQuitEndsTheLoop) {
  HWND hwnd = Show(WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
  struct Case {
    Uint8 event;
    const char* message;
    bool minimized;
  };
  // A second minimized or restored event for a window already in that state sends nothing.
  const Case cases[] = {{SDL_WINDOWEVENT_MINIMIZED, "syscommand F020", true},
                        {SDL_WINDOWEVENT_MINIMIZED, nullptr, true},  // it already is
                        {SDL_WINDOWEVENT_RESTORED, "syscommand F120", false},
                        {SDL_WINDOWEVENT_RESTORED, nullptr, false}};
  for (const Case& c : cases) {
    g_log.clear();
    SDL_Event ev = WindowEvent(IdOf(hwnd), c.event);
    SDL_PushEvent(&ev);
    display_->WaitForInput(display_->NowMs() + 200, "test");
    PumpPendingMessages();
    EXPECT_EQ(g_log, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(IsIconic(hwnd) != FALSE, c.minimized);
  }

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_TRUE(IsWindow(hwnd)) << "the program decides what a quit closes";
}

TEST_F(SdlDisplayTest, TheDesktopsFocusActivatesWindowsButNotDropDowns) {
  HWND a = Show(WS_OVERLAPPEDWINDOW, 10, 10, 200, 150);
  HWND b = Show(WS_OVERLAPPEDWINDOW, 300, 10, 200, 150);
  // A tool window owned by `b`, standing in for a drop-down; it stays off the task bar.
  HWND list = Show(WS_POPUP | WS_BORDER, 300, 200, 100, 80, WS_EX_TOOLWINDOW, b);
  SetActiveWindow(b);
  ASSERT_EQ(GetActiveWindow(), b);
  EXPECT_TRUE(SDL_GetWindowFlags(display_->SdlWindowOf(list)) & SDL_WINDOW_SKIP_TASKBAR);
  EXPECT_FALSE(SDL_GetWindowFlags(display_->SdlWindowOf(b)) & SDL_WINDOW_SKIP_TASKBAR);

  SDL_Event focusList = WindowEvent(IdOf(list), SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_PushEvent(&focusList);
  // Focus given to the drop-down must not activate it.
  display_->WaitForInput(display_->NowMs() + 300, "test");
  EXPECT_EQ(GetActiveWindow(), b) << "a drop-down list is not activated by the desktop";

  // Of several focus changes in one go only the last counts.
  SDL_Event focusB = WindowEvent(IdOf(b), SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event focusA = WindowEvent(IdOf(a), SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_PushEvent(&focusB);
  SDL_PushEvent(&focusA);
  // Two focus events delivered in one batch: only the last one takes effect.
  Deliver();
  EXPECT_EQ(GetActiveWindow(), a);
}

// The desktop raises a window it gives the focus to; a window held by a modal
// dialog hands both on to the dialog.
TEST_F(SdlDisplayTest, ADisabledWindowGivenTheFocusPutsItsDialogBackOnTop) {
  constexpr COLORREF kGreen = RGB(30, 200, 60);
  HWND owner = Show(WS_POPUP, 100, 100, 300, 200);
  SetWindowLongPtr(owner, GWL_USERDATA, kGreen);
  InvalidateRect(owner, nullptr, TRUE);
  HWND dialog = Show(WS_POPUP | WS_CAPTION, 150, 150, 150, 100, 0, owner);
  EnableWindow(owner, FALSE);
  PumpPendingMessages();
  display_->Flush();
  ASSERT_EQ(GetActiveWindow(), dialog);

  // A point inside the dialog that the owner's green top half would show if the owner were on top.
  POINT inDialog{10, 5};  // where the owner's top half is green
  ClientToScreen(dialog, &inDialog);
  // X raises the disabled owner over its dialog; the wait lets the owner repaint the part it
  // uncovered.
  SDL_RaiseWindow(display_->SdlWindowOf(owner));  // as a desktop does on a click
  display_->WaitForInput(display_->NowMs() + 200, "test");  // it draws what it uncovered
  SurfacePtr screen = Screen();
  ASSERT_TRUE(screen);
  ASSERT_EQ(PixelAt(screen, inDialog.x, inDialog.y), kGreen);
  SDL_Event focus = WindowEvent(IdOf(owner), SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_PushEvent(&focus);
  // Focus on the disabled owner activates its dialog and raises it again: the point shows the
  // dialog's own top colour, and 380,120, which the dialog does not cover, still shows the owner.
  display_->WaitForInput(display_->NowMs() + 300, "test");
  EXPECT_EQ(GetActiveWindow(), dialog);
  screen = Screen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(PixelAt(screen, inDialog.x, inDialog.y), kTop) << "the dialog is on top again";
  EXPECT_EQ(PixelAt(screen, 380, 120), kGreen);
}

TEST_F(SdlDisplayTest, TheCursorFollowsSetCursor) {
  Show(WS_POPUP, 0, 0, 100, 100);
  SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM)));
  // Any stock cursor shows the pointer; a null one hides it.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  SetCursor(nullptr);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "SetCursor(NULL) hides the pointer";
  SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW)));
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(SdlDisplayTest, TheClipboardIsTheDesktops) {
  // A clipboard backed by this display's SDL video; text must pass both ways.
  InstallClipboardBackend(std::make_shared<SdlClipboard>(display_->Video()));
  ASSERT_TRUE(SetClipboardText("Привет, desktop"));
  char* desktop = SDL_GetClipboardText();
  EXPECT_STREQ(desktop, "Привет, desktop");
  SDL_free(desktop);

  SDL_SetClipboardText("from another program");
  std::string text;
  ASSERT_TRUE(GetClipboardText(&text));
  EXPECT_EQ(text, "from another program");
}

TEST_F(SdlDisplayTest, TimersRunOnTheRealClockInAMessageLoop) {
  HWND hwnd = Show(WS_POPUP, 0, 0, 50, 50);
  const DWORD start = GetTickCount();
  // The window procedure posts quit on WM_TIMER, so the loop ends after at least 60 ms of real
  // time.
  SetTimer(hwnd, 1, 60, nullptr);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);  // the timer posts WM_QUIT
  EXPECT_GE(GetTickCount() - start, 60u);
}

// SDL cannot let go of a lost display, so this runs in a process of its own.
void LoseTheDisplayWhileAWindowIsUp() {
  SdlXvfb xvfb;
  // Exit code 2 means no server, 1 a failure described on stderr, and 0 success; _Exit skips
  // destructors and exit handlers.
  if (!xvfb.Ok()) std::_Exit(2);
  auto fail = [](const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::_Exit(1);
  };
  ResetPlatformForTesting();
  auto display = std::make_shared<SdlDisplay>();
  InstallDisplayBackend(display);
  InstallClipboardBackend(std::make_shared<SdlClipboard>(display->Video()));
  WNDCLASS wc;
  wc.lpfnWndProc = TwoToneProc;
  wc.lpszClassName = "TwoTone";
  RegisterClass(&wc);
  HWND hwnd = CreateWindowEx(0, "TwoTone", "test", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  display->Flush();
  // The X server dies while the window is still up.
  xvfb.Kill();

  alarm(20);  // a hang ends the process with a signal, not with 0
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  try {
    // A second wait with no deadline has nothing left that could wake it, so it throws instead of
    // blocking.
    display->WaitForInput(std::nullopt, "main loop");
    fail("a second wait without a timer neither threw nor hung");
  } catch (const BlockedLoopError&) {
  }
  // A wait with a deadline still has to last until that deadline.
  const std::uint64_t deadline = display->NowMs() + 30;
  display->WaitForInput(deadline, "main loop");
  if (display->NowMs() < deadline) fail("a wait with a timer came back before it was due");

  // The window manager carries on without a screen.
  SetWindowPos(hwnd, nullptr, 50, 50, 80, 80, SWP_NOZORDER);
  SetWindowRgn(hwnd, CreateRectRgn(0, 0, 40, 40), TRUE);
  SetCursor(nullptr);
  ShowWindow(hwnd, SW_HIDE);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  display->Flush();
  std::string text;
  // The platform's clipboard must still hold text after the desktop is gone.
  if (!SetClipboardText("kept") || !GetClipboardText(&text) || text != "kept") fail("the clipboard was lost too");
  DestroyWindow(hwnd);
  ResetPlatformForTesting();
  InstallClipboardBackend(nullptr);
  display.reset();
  // A new display must not open on the lost connection.
  try {
    SdlDisplay again;
    fail("a second display opened on the lost connection");
  } catch (const SdlError&) {
  }
  std::_Exit(0);
}

TEST(SdlDisplayLoss, ALostDisplayEndsTheProgramInsteadOfHangingOrCrashing) {
  {
    // Only a probe, gone at the end of this scope so the child process starts its own server.
    SdlXvfb probe;
    if (!probe.Ok()) GTEST_SKIP() << "no X server for the SDL display: " << probe.Why();
  }
  // The threadsafe style runs the death test in a freshly started process, with no SDL state
  // inherited from this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LoseTheDisplayWhileAWindowIsUp(), ::testing::ExitedWithCode(0), "");
}

TEST(SdlCursors, StockCursorsMapToTheDesktopsPointers) {
  struct Case {
    int id;
    SDL_SystemCursor sdl;
  };
  const Case cases[] = {{IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},     {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
                        {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},       {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE},
                        {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS},   {IDC_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENWSE},
                        {IDC_SIZENESW, SDL_SYSTEM_CURSOR_SIZENESW}, {IDC_SIZEALL, SDL_SYSTEM_CURSOR_SIZEALL},
                        {IDC_HAND, SDL_SYSTEM_CURSOR_HAND},       {IDC_NO, SDL_SYSTEM_CURSOR_NO},
                        {IDC_APPSTARTING, SDL_SYSTEM_CURSOR_WAITARROW}, {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR}};
  // Each stock cursor maps to its SDL system cursor; IDC_APPSTARTING maps to the wait arrow, and a
  // null cursor maps to none.
  for (const Case& c : cases) EXPECT_EQ(SdlCursors::SystemCursorFor(LoadCursor(nullptr, MAKEINTRESOURCE(c.id))), c.sdl) << c.id;
  EXPECT_EQ(SdlCursors::SystemCursorFor(nullptr), std::nullopt);
}

}  // namespace
}  // namespace win
