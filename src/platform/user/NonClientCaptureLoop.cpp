#include "platform/user/NonClientCaptureLoop.h"

#include "platform/user/DisplayBackend.h"
#include "platform/user/User.h"

namespace win::internal {
namespace {

// The window whose capture loop runs (one at most: there is one capture).
HWND g_looping = nullptr;

}  // namespace

void WakeCaptureLoop(HWND hwnd) {
  if (hwnd && hwnd == g_looping) PostMessage(hwnd, WM_NULL, 0, 0);
}

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

POINT ScreenPointOfMessage(const MSG& msg) {
  POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  const bool screen = (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK) ||
                      msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL;
  if (!screen && msg.hwnd) ClientToScreen(msg.hwnd, &p);
  return p;
}

LoopEnd RunCaptureLoop(HWND hwnd, const char* label, const std::function<LoopInput(const MSG&, POINT)>& onInput) {
  const LoopLabel name(label);
  SetCapture(hwnd);
  // An exception from the queue (a loop that would block forever) must not
  // leave the capture behind.
  struct Release {
    HWND hwnd, outer;
    ~Release() {
      g_looping = outer;
      if (GetCapture() == hwnd) ReleaseCapture();
    }
  } release{hwnd, g_looping};
  g_looping = hwnd;
  LoopEnd end = LoopEnd::Cancelled;
  MSG msg;
  for (;;) {
    if (!IsWindow(hwnd)) return LoopEnd::Destroyed;
    if (GetCapture() != hwnd) break;
    const BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (got == 0) {
      // Leave the quit request for the loop that owns it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0) break;
    if (IsMouseMessage(msg.message) || IsKeyMessage(msg.message)) {
      const POINT p = IsMouseMessage(msg.message) ? ScreenPointOfMessage(msg) : POINT{};
      if (onInput(msg, p) == LoopInput::Done) {
        end = LoopEnd::Done;
        break;
      }
      continue;
    }
    DispatchMessage(&msg);
  }
  if (!IsWindow(hwnd)) return LoopEnd::Destroyed;
  return end;
}

}  // namespace win::internal
