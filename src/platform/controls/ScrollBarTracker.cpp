// The mouse on a scroll bar. The left button goes down on a part and the bar
// holds the capture in a loop of its own until the button comes up:
//
// | pressed on         | at once        | while held                           | on release            |
// |--------------------|----------------|--------------------------------------|-----------------------|
// | an arrow           | SB_LINEUP/DOWN | again after 250 ms, then every 50 ms,| SB_ENDSCROLL          |
// |                    |                | while the mouse is over the arrow    |                       |
// | the track before / | SB_PAGEUP/DOWN | as an arrow, while the mouse is over | SB_ENDSCROLL          |
// | after the thumb    |                | that piece (until the thumb reaches  |                       |
// |                    |                | the mouse)                           |                       |
// | the thumb          | (nothing)      | SB_THUMBTRACK with the track position| SB_THUMBPOSITION with |
// |                    |                | at each move that changes it         | it, then SB_ENDSCROLL |
// | a disabled arrow,  | nothing, no tracking                                                          |
// | a disabled bar     |                                                                               |
//
// A part is drawn pressed while the mouse is over it (the thumb while it is
// dragged). Repeats follow the virtual clock of the display.
#include <algorithm>

#include "platform/controls/ScrollBarData.h"
#include "platform/controls/ScrollBarInternal.h"
#include "platform/user/User.h"

namespace win::internal {
namespace {

constexpr UINT_PTR kRepeatTimer = 0xFFFB;
constexpr UINT kFirstRepeatMs = 250;
constexpr UINT kRepeatMs = 50;

ScrollTracking& Tracking() {
  static ScrollTracking t;
  return t;
}

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}
bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

POINT ScreenPointOf(const MSG& msg) {
  POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  const bool screen = (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK) ||
                      msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL;
  if (!screen && msg.hwnd) ClientToScreen(msg.hwnd, &p);
  return p;
}

bool CurrentGeometry(HWND hwnd, int bar, BarGeometry* g) {
  RECT r;
  if (!ScrollBarRectOnScreen(hwnd, bar, &r)) return false;
  *g = ScrollBarGeometryOf(hwnd, bar, r);
  return true;
}

void SetPressed(ScrollTracking& t, bool pressed) {
  if (t.pressed == pressed) return;
  t.pressed = pressed;
  RedrawScrollBar(t.hwnd, t.bar);
}

// An arrow or track piece: is the mouse still over the part it went down on?
bool OverPressedPart(const ScrollTracking& t, POINT screen) {
  BarGeometry g;
  return CurrentGeometry(t.hwnd, t.bar, &g) && ScrollPartAt(g, screen) == t.part;
}

void OnRepeat(ScrollTracking& t, bool& firstRepeat) {
  if (firstRepeat) {
    firstRepeat = false;
    SetTimer(t.hwnd, kRepeatTimer, kRepeatMs, nullptr);
  }
  POINT cursor;
  GetCursorPos(&cursor);
  const bool over = OverPressedPart(t, cursor);
  SetPressed(t, over);
  if (over) SendScrollRequest(t.hwnd, t.bar, t.part, 0);
}

void OnDrag(ScrollTracking& t, POINT screen) {
  ScrollBarData* d = FindScrollBarData(t.hwnd, t.bar);
  BarGeometry g;
  if (!d || !CurrentGeometry(t.hwnd, t.bar, &g) || g.thumbLength == 0) return;
  const int pos = PositionFromThumb(g, *d, AlongBar(g, screen) - t.grab);
  if (pos == t.lastPos) return;
  t.lastPos = pos;
  d->trackPos = pos;
  RedrawScrollBar(t.hwnd, t.bar);
  SendScrollRequest(t.hwnd, t.bar, SB_THUMBTRACK, pos);
}

// Starts the interaction; false when the press does nothing.
bool Begin(HWND hwnd, int bar, POINT screen) {
  ScrollBarData* d = FindScrollBarData(hwnd, bar);
  BarGeometry g;
  if (!d || !ScrollBarEnabled(hwnd, bar, *d) || !CurrentGeometry(hwnd, bar, &g)) return false;
  const int part = ScrollPartAt(g, screen);
  if (part == kPartNone) return false;
  if (part == kPartLineUp && (d->disabledArrows & ESB_DISABLE_LTUP)) return false;
  if (part == kPartLineDown && (d->disabledArrows & ESB_DISABLE_RTDN)) return false;
  ScrollTracking& t = Tracking();
  t = ScrollTracking{};
  t.hwnd = hwnd;
  t.bar = bar;
  t.part = part;
  t.pressed = true;
  if (part == kPartThumb) {
    t.dragging = true;
    t.grab = AlongBar(g, screen) - g.thumbStart;
    t.lastPos = d->trackPos = d->pos;
  }
  return true;
}

}  // namespace

const ScrollTracking& CurrentScrollTracking() { return Tracking(); }

int PressedScrollPart(HWND hwnd, int bar) {
  const ScrollTracking& t = Tracking();
  return (t.hwnd == hwnd && t.bar == bar && t.pressed) ? t.part : kPartNone;
}

void TrackScrollBar(HWND hwnd, int bar, POINT screen) {
  if (Tracking().hwnd || !Begin(hwnd, bar, screen)) return;
  ScrollTracking& t = Tracking();
  // Whatever way the loop ends, the bar is left idle and unpressed.
  struct Finish {
    HWND hwnd;
    int bar;
    ~Finish() {
      KillTimer(hwnd, kRepeatTimer);
      if (GetCapture() == hwnd) ReleaseCapture();
      Tracking() = ScrollTracking{};
      if (IsWindow(hwnd)) RedrawScrollBar(hwnd, bar);
    }
  } finish{hwnd, bar};

  SetCapture(hwnd);
  RedrawScrollBar(hwnd, bar);
  bool firstRepeat = true;
  if (!t.dragging) {
    SendScrollRequest(hwnd, bar, t.part, 0);
    SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
  }

  MSG msg;
  while (IsWindow(hwnd) && GetCapture() == hwnd) {
    const BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that owns it
      break;
    }
    if (got < 0) break;
    if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == kRepeatTimer) {
      if (!t.dragging) OnRepeat(t, firstRepeat);
      continue;
    }
    if (IsMouseMessage(msg.message)) {
      const POINT p = ScreenPointOf(msg);
      if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        if (t.dragging)
          OnDrag(t, p);
        else
          SetPressed(t, OverPressedPart(t, p));
      } else if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
        if (t.dragging) OnDrag(t, p);
        break;
      }
      continue;
    }
    if (IsKeyMessage(msg.message)) continue;  // the keyboard waits for the mouse
    DispatchMessage(&msg);
  }
  if (!IsWindow(hwnd)) return;
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (t.dragging) {
    const int pos = t.lastPos;
    SendScrollRequest(hwnd, bar, SB_THUMBPOSITION, pos);
    if (!IsWindow(hwnd)) return;
  }
  Tracking() = ScrollTracking{};
  RedrawScrollBar(hwnd, bar);
  SendScrollRequest(hwnd, bar, SB_ENDSCROLL, 0);
}

}  // namespace win::internal
