/*
 * Each test gets a freshly reset platform, then the standard control classes, then one registered
 * and shown parent window, all set up in SetUp. The parent's procedure records WM_COMMAND sent by
 * controls and every WM_HSCROLL or WM_VSCROLL into one shared log. It then offers the message to
 * an optional hook and falls back to DefWindowProc only when the hook declines. Each injecting
 * helper converts a client point to a screen point and pumps the queue before it returns, so a
 * test can check state right after the call.
 */
#pragma once
// A fixture for the standard controls: a fresh platform per test, a visible
// top-level parent whose procedure logs the notifications it gets, and input
// helpers that aim at a control's client coordinates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

namespace win::test {

// One logged parent message. For WM_COMMAND, id and code are the low and high words of wParam and
// pos is 0. For scroll messages, id is the sender's control id (0 when lParam is null) and code is
// the scroll request. The defaulted == lets whole records be compared.
struct Notification {
  UINT msg = 0;
  int id = 0;
  int code = 0;
  int pos = 0;  // WM_HSCROLL / WM_VSCROLL: the position in the high word
  bool operator==(const Notification& o) const = default;
};

// A function-local static gives every user of this header-only code the same vector. It survives
// between tests, which is why SetUp clears it.
inline std::vector<Notification>& Log() {
  static std::vector<Notification> log;
  return log;
}

// The parent's extra reactions (WM_DRAWITEM, WM_CTLCOLOR..., scroll requests).
inline std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>& ParentHook() {
  // Empty unless a test sets it. SetUp and TearDown both reset it, so a lambda that captured a
  // finished test's locals is never called again.
  static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> hook;
  return hook;
}

inline LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // A zero lParam marks a menu or accelerator command rather than a control notification, so
      // only control-sent commands are logged.
      if (lParam) Log().push_back({msg, LOWORD(wParam), HIWORD(wParam), 0});
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The high word is cast to short so a negative position survives; 0xFFFF becomes -1, not
      // 65535.
      Log().push_back({msg, lParam ? GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0, LOWORD(wParam),
                       static_cast<short>(HIWORD(wParam))});
      break;
    default: break;
  }
  // Logging happens before the hook runs, so handled messages are still recorded. When the hook
  // returns true, its r becomes the result and DefWindowProc is skipped.
  if (auto& hook = ParentHook()) {
    LRESULT r = 0;
    if (hook(hwnd, msg, wParam, lParam, r)) return r;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first, and the log and hook are cleared, before any class is registered or
    // window created, so nothing from an earlier test carries over.
    ResetPlatformForTesting();
    RegisterStandardControls();
    Log().clear();
    ParentHook() = nullptr;
    WNDCLASS wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "ControlParent";
    // A system colour index plus one, used as a brush handle, is the Win32 convention for a class
    // background.
    wc.hbrBackground = MakeHandle<HBRUSH>(COLOR_3DFACE + 1);
    // A fatal assertion in SetUp stops the test body from running, so tests never meet a null
    // parent_.
    ASSERT_NE(RegisterClass(&wc), 0);
    parent_ = CreateWindowEx(0, "ControlParent", "Controls", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 30, 400, 300,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    // Pumping delivers the creation, show and paint messages before the test starts injecting
    // input.
    PumpPendingMessages();
  }
  void TearDown() override {
    ParentHook() = nullptr;
    ResetPlatformForTesting();
  }

  // The child id is passed in the menu-handle slot, as child windows expect. WS_CHILD and
  // WS_VISIBLE are always added to the style, and the result is not checked, so a failed creation
  // returns nullptr.
  HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, DWORD ex = 0) {
    HWND c = CreateWindowEx(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                            MakeHandle<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    PumpPendingMessages();
    return c;
  }

  // A point of the control's client area on the screen.
  static POINT At(HWND control, int x, int y) {
    POINT p{x, y};
    ClientToScreen(control, &p);
    return p;
  }
  static void MoveTo(HWND control, int x, int y) {
    const POINT p = At(control, x, y);
    InjectMouseMove(p.x, p.y);
    PumpPendingMessages();
  }
  // The pointer is moved first so the button goes down at that point. The button stays held until
  // Release, and MoveTo calls in between act as a drag.
  static void Press(HWND control, int x, int y) {
    MoveTo(control, x, y);
    InjectMouseButton(MouseButton::Left, true);
    PumpPendingMessages();
  }
  static void Release() {
    InjectMouseButton(MouseButton::Left, false);
    PumpPendingMessages();
  }
  static void Key(int vk) {
    InjectKeyPress(vk);
    PumpPendingMessages();
  }
  // Modifier down, key press, modifier up are injected in that order, and the queue is pumped only
  // once at the end.
  static void Chord(int modifier, int vk) {
    InjectKey(modifier, true);
    InjectKeyPress(vk);
    InjectKey(modifier, false);
    PumpPendingMessages();
  }
  // Only the message and code are matched, not the id, so notifications from several controls with
  // the same code are counted together.
  static std::vector<Notification> Commands(int code) {
    std::vector<Notification> out;
    for (const Notification& n : Log())
      if (n.msg == WM_COMMAND && n.code == code) out.push_back(n);
    return out;
  }

  HWND parent_ = nullptr;
};

}  // namespace win::test
