/*
 * Tracks a pressed caption button under the mouse capture and keeps it in one file-wide state,
 * which the frame painter reads through PushedCaptionButton. TrackCaptionButton fills that state
 * and runs the capture loop. As the pointer enters and leaves the button's hit zone, the button
 * switches between pushed and normal. When the loop ends, the state is cleared and the frame is
 * repainted.
 */
#include "platform/user/NonClientButtonTracker.h"

#include "platform/user/NonClientCaptureLoop.h"
#include "platform/user/NonClientGeometry.h"
#include "platform/user/NonClientPainter.h"
#include "platform/user/User.h"

namespace win::internal {
namespace {

CaptionButtonState g_button;

// The screen point is turned into window coordinates and passed to the shared hit test, so the
// pushed look follows the same zone WM_NCHITTEST answers. A failed GetWindowRect counts as off the
// button.
bool IsOver(HWND hwnd, LRESULT hit, POINT screen) {
  RECT wr;
  if (!GetWindowRect(hwnd, &wr)) return false;
  const NonClientLayout l = LayoutOfWindow(hwnd);
  return HitTestNonClient(l, POINT{screen.x - wr.left, screen.y - wr.top}) == hit;
}

// Repaints only when the look actually changes, so a stream of mouse moves over the button costs
// one frame redraw.
void Show(HWND hwnd, bool pushed) {
  if (g_button.pushed == pushed) return;
  g_button.pushed = pushed;
  RedrawWindowFrame(hwnd);
}

}  // namespace

LRESULT PushedCaptionButton(HWND hwnd) {
  return (hwnd && g_button.hwnd == hwnd && g_button.pushed) ? g_button.hit : HTNOWHERE;
}

bool TrackCaptionButton(HWND hwnd, LRESULT hit) {
  // Tracking is refused while another button is tracked, since g_button can describe only one.
  if (!IsWindow(hwnd) || g_button.hwnd) return false;
  g_button = CaptionButtonState{hwnd, hit, false};
  // Even a loop that ends by an exception leaves no button pressed behind.
  struct Reset {
    ~Reset() { g_button = CaptionButtonState{}; }
  } reset;
  Show(hwnd, true);
  bool clicked = false;
  const LoopEnd end = RunCaptureLoop(hwnd, "caption button tracking", [&](const MSG& msg, POINT p) {
    switch (msg.message) {
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE:
        Show(hwnd, IsOver(hwnd, hit, p));
        return LoopInput::Continue;
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP:
        clicked = IsOver(hwnd, hit, p);
        return LoopInput::Done;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        return msg.wParam == static_cast<WPARAM>(VK_ESCAPE) ? LoopInput::Done : LoopInput::Continue;
      default:
        return LoopInput::Continue;
    }
  });
  g_button = CaptionButtonState{};
  // A destroyed window is neither redrawn nor clicked; otherwise the frame is repainted with the
  // button up.
  if (end == LoopEnd::Destroyed) return false;
  RedrawWindowFrame(hwnd);
  return end == LoopEnd::Done && clicked;
}

}  // namespace win::internal
