// Injected mouse and keyboard input: routing, activation by click, capture,
// window regions, double clicks, keys and characters, focus and hover.
#include "UserTestSupport.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/Input.h"

namespace win::test {
namespace {

using Lines = std::vector<std::string>;

// InputTest adds nothing to UserTest; KeyboardTest below builds on it.
class InputTest : public UserTest {};

TEST_F(InputTest, ClickGivesDownAndUpAndDoubleClicksNeedTheClassStyle) {
  struct Case {
    const char* cls;
    std::uint64_t delay;
    int dx;
    bool doubleClick;
  };
  // Double clicks need kRecDblClass, a second click at most 500 ms after the first and at most 2
  // px away: 500 ms and 2 px pass, while 501 ms or 3 px do not.
  const Case cases[] = {
      {kRecDblClass, 100, 0, true},   {kRecDblClass, 500, 2, true},   {kRecDblClass, 501, 0, false},
      {kRecDblClass, 100, 3, false},  {kRecClass, 100, 0, false},
  };
  for (const Case& c : cases) {
    // The reset and a fresh SetUp mean the previous case's clicks cannot pair with this case's
    // first click, and the window is made with the case's class.
    ResetPlatformForTesting();
    SetUp();
    HWND w = Make("W", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, nullptr, 0, c.cls);
    Pump();
    rec.Only({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
    InjectClick(60, 70);
    Pump();
    display().Advance(c.delay);
    InjectClick(60 + c.dx, 70);
    Pump();
    // The window starts at screen (50, 50), so screen (60, 70) is client (10, 20) and the second
    // click lands at 10 + dx.
    const std::string x2 = std::to_string(10 + c.dx);
    EXPECT_EQ(rec.Lines(), (Lines{"W WM_MOUSEMOVE 10,20 mk=0", "W WM_LBUTTONDOWN 10,20 mk=1", "W WM_LBUTTONUP 10,20 mk=0",
                                  "W WM_MOUSEMOVE " + x2 + ",20 mk=0",
                                  std::string("W ") + (c.doubleClick ? "WM_LBUTTONDBLCLK " : "WM_LBUTTONDOWN ") + x2 +
                                      ",20 mk=1",
                                  "W WM_LBUTTONUP " + x2 + ",20 mk=0"}))
        << c.cls << " after " << c.delay << " ms, " << c.dx << " px";
    // GetMessagePos packs the last message's screen x into the low word and y into the high word.
    EXPECT_EQ(GetMessagePos(), MAKELONG(static_cast<WORD>(60 + c.dx), 70));
    (void)w;
  }
}

TEST_F(InputTest, PressOnAnInactiveWindowActivatesItFirst) {
  HWND b = Make("B", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND c = Make("C", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, b);
  HWND a = Make("A", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  Pump();
  ASSERT_EQ(GetActiveWindow(), a);
  rec.Only({WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP});
  InjectClick(15, 15);
  Pump();
  // C gets WM_MOUSEACTIVATE with hit 1 and the press. A is deactivated and the top-level B is
  // activated by click, not the child C. The button messages follow, each preceded by
  // WM_SETCURSOR.
  EXPECT_EQ(rec.Lines(), (Lines{"C WM_SETCURSOR hit=1 WM_MOUSEMOVE", "C WM_MOUSEACTIVATE hit=1 WM_LBUTTONDOWN",
                                "A WM_NCACTIVATE 0", "A WM_ACTIVATE inactive other=B", "B WM_NCACTIVATE 1",
                                "B WM_ACTIVATE click other=A", "C WM_SETCURSOR hit=1 WM_LBUTTONDOWN",
                                "C WM_LBUTTONDOWN 5,5 mk=1", "C WM_SETCURSOR hit=1 WM_LBUTTONUP",
                                "C WM_LBUTTONUP 5,5 mk=0"}));
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetTopWindow(nullptr), b) << "activation brings it to the top";

  // The *EAT answers swallow the press; MA_NOACTIVATE leaves the activation alone.
  struct Case {
    LRESULT answer;
    bool activates, delivered;
  };
  for (const Case k : {Case{MA_NOACTIVATE, false, true}, Case{MA_NOACTIVATEANDEAT, false, false},
                       Case{MA_ACTIVATEANDEAT, true, false}}) {
    // Activating A again before each case makes B's activation observable.
    SetActiveWindow(a);
    rec.handlers[c] = [k](UINT m, WPARAM, LPARAM, LRESULT& r) {
      // A handler returning true takes r as the window's answer; the comma sets r first.
      if (m == WM_MOUSEACTIVATE) return r = k.answer, true;
      return false;
    };
    rec.Only({WM_LBUTTONDOWN});
    InjectClick(15, 15);
    Pump();
    // Only MA_ACTIVATEANDEAT activates B, and both eat answers drop the WM_LBUTTONDOWN.
    EXPECT_EQ(GetActiveWindow() == b, k.activates) << k.answer;
    EXPECT_EQ(rec.Lines().size(), k.delivered ? 1u : 0u) << k.answer;
  }
}

TEST_F(InputTest, HitTestingHonoursRegionsTransparencyAndDisabledChildren) {
  HWND p = Make("P", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND round = Make("Round", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, p);
  // The round region is a circle inside the child's 100 x 100, so the child's corners fall outside
  // it.
  SetWindowRgn(round, CreateRoundRectRgn(0, 0, 100, 100, 100, 100), TRUE);
  HWND glass = Make("Glass", WS_CHILD | WS_VISIBLE, 160, 0, 40, 40, p);
  rec.handlers[glass] = [](UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m == WM_NCHITTEST) return r = HTTRANSPARENT, true;
    return false;
  };
  HWND off = Make("Off", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 160, 40, 40, p);
  HWND hidden = Make("Hidden", WS_CHILD, 160, 160, 40, 40, p);
  Pump();
  struct Case {
    int x, y;
    HWND expected;
    const char* why;
  };
  // (52, 52) is child (2, 2), outside the circle. (100, 52) is child (50, 2), just inside the top
  // of the circle.
  const Case cases[] = {
      {100, 100, round, "centre of the circle"},
      {52, 52, p, "corner of the child, outside its region"},
      {100, 52, round, "top of the circle"},
      {170, 10, p, "HTTRANSPARENT passes to the window below"},
      {10, 170, p, "a disabled child is passed over"},
      {170, 170, p, "a hidden child is passed over"},
      {300, 300, nullptr, "the desktop"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowFromPoint(POINT{c.x, c.y}), c.expected) << c.why;
    rec.Only({WM_LBUTTONDOWN});
    InjectClick(c.x, c.y);
    Pump();
    Lines expected;
    if (c.expected) {
      POINT cp{c.x, c.y};
      // P sits at the screen origin, so its client coordinates equal the screen ones; Round's
      // centre (100, 100) becomes (50, 50).
      ScreenToClient(c.expected, &cp);
      expected.push_back(rec.NameOf(c.expected) + " WM_LBUTTONDOWN " + std::to_string(cp.x) + "," +
                         std::to_string(cp.y) + " mk=1");
    }
    EXPECT_EQ(rec.Lines(), expected) << c.why;
  }
  // Unlike WindowFromPoint, ChildWindowFromPoint returns the disabled and the hidden child.
  EXPECT_EQ(ChildWindowFromPoint(p, POINT{10, 170}), off) << "ChildWindowFromPoint skips nothing";
  EXPECT_EQ(ChildWindowFromPoint(p, POINT{170, 170}), hidden);
}

TEST_F(InputTest, CaptureTakesAllMouseInputUntilReleased) {
  HWND p = Make("P", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND c = Make("C", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, p);
  SetWindowRgn(c, CreateRectRgn(25, 25, 75, 75), TRUE);
  Pump();
  rec.Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_CAPTURECHANGED, WM_SETCURSOR});
  // SetCapture returns the previous capture window, and there is none yet.
  EXPECT_EQ(SetCapture(c), nullptr);
  // (180, 10) lies outside C, yet C gets the click in its own client coordinates: 180 - 50 and 10
  // - 50.
  InjectClick(180, 10);
  Pump();
  // No WM_SETCURSOR under capture; client coordinates even outside.
  EXPECT_EQ(rec.Lines(), (Lines{"C WM_LBUTTONDOWN 130,-40 mk=1", "C WM_LBUTTONUP 130,-40 mk=0"}));
  rec.Clear();
  // Moving the capture returns the old holder, which is told of the change with WM_CAPTURECHANGED
  // naming the new one.
  EXPECT_EQ(SetCapture(p), c);
  EXPECT_EQ(rec.Lines(), (Lines{"C WM_CAPTURECHANGED new=P"}));
  rec.Clear();
  ReleaseCapture();
  EXPECT_EQ(rec.Lines(), (Lines{"P WM_CAPTURECHANGED new=0"}));
  EXPECT_EQ(GetCapture(), nullptr);
  // Released: the region decides again.
  rec.Only({WM_LBUTTONDOWN});
  // (60, 60) is inside C's rectangle but outside its region, which begins at screen 75, so P gets
  // the press.
  InjectClick(60, 60);
  Pump();
  EXPECT_EQ(rec.Lines(), (Lines{"P WM_LBUTTONDOWN 60,60 mk=1"}));
}

TEST_F(InputTest, PressReleasedOverAnotherWindowGoesToTheCapturingOne) {
  // The capture is taken while the press is handled, so the release queued
  // behind it follows the capture rather than the cursor.
  HWND a = Make("A", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Make("B", WS_POPUP | WS_VISIBLE, 100, 0, 100, 100);
  Pump();
  rec.handlers[a] = [a](UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m == WM_LBUTTONDOWN) SetCapture(a);
    if (m == WM_LBUTTONUP) ReleaseCapture();
    return false;
  };
  rec.Only({WM_LBUTTONDOWN, WM_LBUTTONUP});
  // All four inputs are queued before one pump, so the release is already queued when A takes the
  // capture.
  InjectMouseMove(10, 10);
  InjectMouseButton(MouseButton::Left, true);
  InjectMouseMove(150, 10);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  // The release is reported in A's client coordinates, at x 150, beyond A's 100-pixel width.
  EXPECT_EQ(rec.Lines(), (Lines{"A WM_LBUTTONDOWN 10,10 mk=1", "A WM_LBUTTONUP 150,10 mk=0"}));
}

TEST_F(InputTest, DisabledTopLevelWindowEatsTheClick) {
  HWND w = Make("W", WS_POPUP | WS_VISIBLE | WS_DISABLED, 0, 0, 100, 100);
  Pump();
  rec.Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_NCHITTEST});
  InjectClick(10, 10);
  Pump();
  // Each mouse event gives only a WM_SETCURSOR with hit -2; no WM_MOUSEACTIVATE or button message
  // reaches the disabled window.
  EXPECT_EQ(rec.Lines(), (Lines{"W WM_SETCURSOR hit=-2 WM_MOUSEMOVE", "W WM_SETCURSOR hit=-2 WM_LBUTTONDOWN",
                                "W WM_SETCURSOR hit=-2 WM_LBUTTONUP"}));
  (void)w;
}

class KeyboardTest : public InputTest {
 protected:
  HWND edit = nullptr;
  void SetUp() override {
    InputTest::SetUp();
    HWND top = Make("T", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    edit = Make("E", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top);
    // The focus is on the child E of T, so key messages are recorded under E.
    SetFocus(edit);
    Pump();
    // System keys stop here: the default procedure's menu and close handling is not under test.
    rec.handlers[edit] = [](UINT m, WPARAM, LPARAM, LRESULT& r) {
      if (m == WM_SYSKEYDOWN || m == WM_SYSKEYUP || m == WM_SYSCHAR) return r = 0, true;
      return false;
    };
  }
};

TEST_F(KeyboardTest, KeyPressesBecomeCharactersThroughTranslateMessage) {
  struct Case {
    std::vector<int> held;
    int vk;
    int ch;  // 0: none
  };
  // ch 0 means no WM_CHAR: VK_LEFT has none, while Ctrl+C gives 3 and the shifted VK_OEM_2 gives
  // '?'.
  const Case cases[] = {
      {{}, 'A', 'a'},           {{VK_SHIFT}, 'A', 'A'},       {{VK_SHIFT}, '1', '!'},     {{}, '7', '7'},
      {{}, VK_RETURN, 13},      {{}, VK_BACK, 8},             {{}, VK_TAB, 9},            {{}, VK_ESCAPE, 27},
      {{}, VK_SPACE, ' '},      {{VK_CONTROL}, 'C', 3},       {{}, VK_LEFT, 0},           {{}, VK_OEM_PERIOD, '.'},
      {{VK_SHIFT}, VK_OEM_2, '?'},
  };
  for (const Case& c : cases) {
    // The held keys are pressed and pumped before the filter is set, so their own messages do not
    // appear in the expected lines.
    for (int k : c.held) InjectKey(k, true);
    Pump();
    rec.Only({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    InjectKeyPress(c.vk);
    Pump();
    Lines expected{"E WM_KEYDOWN " + std::to_string(c.vk)};
    if (c.ch) expected.push_back("E WM_CHAR " + std::to_string(c.ch));
    expected.push_back("E WM_KEYUP " + std::to_string(c.vk));
    EXPECT_EQ(rec.Lines(), expected) << "vk " << c.vk;
    for (int k : c.held) InjectKey(k, false);
    Pump();
  }
}

TEST_F(KeyboardTest, AltMakesSystemKeysAndKeyStateFollowsTheQueue) {
  rec.Only({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR, WM_CHAR});
  // Everything is queued without pumping, so the checks just below see the state before any
  // message is read.
  InjectKey(VK_MENU, true);
  InjectKeyPress('F');
  InjectKey(VK_MENU, false);
  InjectKeyPress(VK_F10);
  // The async state follows the injection at once, while GetKeyState follows the messages read so
  // far; both read Alt as up at this point.
  EXPECT_EQ(GetAsyncKeyState(VK_MENU) & 0x8000, 0) << "released already";
  EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
  MSG m;
  Lines got;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_SYSKEYDOWN && m.wParam == 'F') {
      // While the 'F' key-down is read, GetKeyState reports Alt as down, and bit 29 of lParam
      // carries the Alt context.
      EXPECT_LT(GetKeyState(VK_MENU), 0) << "Alt is down as of this message";
      EXPECT_NE(m.lParam & (1 << 29), 0) << "context code: Alt held";
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  // 18 is VK_MENU, 70 is 'F', and 102 is 'f' as WM_SYSCHAR. 121 is VK_F10, which comes as a system
  // key even without Alt.
  EXPECT_EQ(rec.Lines(), (Lines{"E WM_SYSKEYDOWN 18", "E WM_SYSKEYDOWN 70", "E WM_SYSCHAR 102", "E WM_SYSKEYUP 70",
                                "E WM_SYSKEYUP 18", "E WM_SYSKEYDOWN 121", "E WM_SYSKEYUP 121"}));
  EXPECT_GE(GetKeyState(VK_MENU), 0);
}

TEST_F(KeyboardTest, KeyMessageBitsAndTypedText) {
  InjectKey('Q', true);
  InjectKey('Q', true);  // auto-repeat
  InjectKey('Q', false);
  MSG m[3];
  for (MSG& x : m) ASSERT_TRUE(PeekMessage(&x, nullptr, 0, 0, PM_REMOVE));
  const auto bits = [](const MSG& x) { return static_cast<std::uint32_t>(x.lParam); };
  // lParam packs the repeat count in bits 0..15 and the scan code in bits 16..23. Bit 30 holds the
  // previous key state and bit 31 the transition, so 3 means down before and now going up.
  EXPECT_EQ(bits(m[0]) & 0xFFFF, 1u);
  EXPECT_EQ((bits(m[0]) >> 16) & 0xFF, 0x10u) << "scan code of Q";
  EXPECT_EQ(bits(m[0]) >> 30, 0u);
  EXPECT_EQ(bits(m[1]) >> 30, 1u) << "previous state: down";
  EXPECT_EQ(bits(m[2]) >> 30, 3u) << "release: previous down, transition up";

  rec.Only({WM_CHAR});
  // Each character of the text becomes one WM_CHAR carrying its code point, including those above
  // 255.
  InjectText("Пр!");
  Pump();
  EXPECT_EQ(rec.Lines(), (Lines{"E WM_CHAR 1055", "E WM_CHAR 1088", "E WM_CHAR 33"}));
}

TEST_F(InputTest, FocusAndActivationMessageOrder) {
  HWND b = Make("B", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND bc = Make("BC", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, b);
  HWND a = Make("A", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  ASSERT_EQ(GetActiveWindow(), a);
  // A, the last window shown, holds both the activation and the focus.
  ASSERT_EQ(GetFocus(), a);
  // Both handle WM_ACTIVATE themselves: the focus moves are the window manager's.
  for (HWND h : {a, b})
    rec.handlers[h] = [](UINT m, WPARAM, LPARAM, LRESULT& r) { return m == WM_ACTIVATE ? (r = 0, true) : false; };
  rec.Only({WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE});
  // Focusing a child of the inactive B first moves the activation from A to B. The focus then goes
  // from A to B to BC, and SetFocus returns A, the previous focus.
  EXPECT_EQ(SetFocus(bc), a);
  EXPECT_EQ(rec.Lines(), (Lines{"A WM_NCACTIVATE 0", "A WM_ACTIVATE inactive other=B", "B WM_NCACTIVATE 1",
                                "B WM_ACTIVATE active other=A", "A WM_KILLFOCUS other=B", "B WM_SETFOCUS other=A",
                                "B WM_KILLFOCUS other=BC", "BC WM_SETFOCUS other=B"}));
  EXPECT_EQ(GetFocus(), bc);
  EXPECT_EQ(GetActiveWindow(), b);

  // Disabling the focus window takes the focus away; a disabled window may
  // still be given it.
  rec.Clear();
  EnableWindow(bc, FALSE);
  // Disabling BC sends WM_KILLFOCUS with no new window before WM_ENABLE.
  EXPECT_EQ(rec.Lines(), (Lines{"BC WM_KILLFOCUS other=0", "BC WM_ENABLE 0"}));
  EXPECT_EQ(GetFocus(), nullptr);
  // SetFocus returns the previous focus, which is none after the disable.
  EXPECT_EQ(SetFocus(bc), nullptr);
  EXPECT_EQ(GetFocus(), bc);

  // Hiding a focused child hands the focus to its parent.
  rec.Clear();
  ShowWindow(bc, SW_HIDE);
  EXPECT_EQ(rec.Lines(), (Lines{"BC WM_KILLFOCUS other=B", "B WM_SETFOCUS other=BC"}));
  // Hiding the active window activates the next one.
  rec.Clear();
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  // A disabled window cannot be activated.
  ShowWindow(b, SW_SHOWNA);
  EnableWindow(b, FALSE);
  // SetActiveWindow on the disabled B returns null and leaves A active.
  EXPECT_EQ(SetActiveWindow(b), nullptr);
  EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(InputTest, HoverAndLeaveTracking) {
  HWND w = Make("W", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100);
  // The cursor at screen (60, 60) is client (10, 10) of W.
  InjectMouseMove(60, 60);
  Pump();
  rec.Only({WM_MOUSEHOVER, WM_MOUSELEAVE});
  TRACKMOUSEEVENT t;
  t.dwFlags = TME_HOVER | TME_LEAVE;
  t.hwndTrack = w;
  t.dwHoverTime = HOVER_DEFAULT;
  ASSERT_TRUE(TrackMouseEvent(&t));
  // HOVER_DEFAULT waits 400 ms here: nothing at 399 ms, then the hover at 400 ms.
  display().Advance(399);
  Pump();
  EXPECT_TRUE(rec.Lines().empty());
  display().Advance(1);
  Pump();
  EXPECT_EQ(rec.Lines(), (Lines{"W WM_MOUSEHOVER 10,10 mk=0"}));
  // Screen (10, 10) lies outside W. The recorded lines were not cleared, so the hover line is
  // still there before the leave.
  InjectMouseMove(10, 10);
  Pump();
  EXPECT_EQ(rec.Lines(), (Lines{"W WM_MOUSEHOVER 10,10 mk=0", "W WM_MOUSELEAVE"}));
  TRACKMOUSEEVENT q;
  q.dwFlags = TME_QUERY;
  // After the leave, tracking has ended and the query reports no window.
  TrackMouseEvent(&q);
  EXPECT_EQ(q.hwndTrack, nullptr);
  // Asking while the cursor is already elsewhere leaves at once.
  rec.Clear();
  // The cursor is already outside W, so the request posts WM_MOUSELEAVE at once and no hover
  // follows.
  TrackMouseEvent(&t);
  Pump();
  EXPECT_EQ(rec.Lines(), (Lines{"W WM_MOUSELEAVE"}));
}

TEST_F(InputTest, WheelGoesToTheFocusWindow) {
  HWND a = Make("A", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Make("B", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  SetFocus(a);
  rec.Only({WM_MOUSEWHEEL});
  InjectMouseMove(250, 50);
  // The cursor is over B, yet the wheel message goes to the focus window A, and its lParam keeps
  // the screen position; PeekMessage reads it without a dispatch.
  InjectMouseWheel(-WHEEL_DELTA);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE));
  EXPECT_EQ(m.hwnd, a);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m.wParam), -WHEEL_DELTA);
  EXPECT_EQ(GET_X_LPARAM(m.lParam), 250) << "screen coordinates";
}

}  // namespace
}  // namespace win::test
