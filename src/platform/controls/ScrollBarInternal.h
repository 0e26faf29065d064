#pragma once
// What the scroll-bar files share: where a bar lies, how it is drawn and
// redrawn, the notifications it sends, and the one mouse interaction that can
// run at a time.
#include "platform/controls/ScrollBarGeometry.h"
#include "platform/core/WinTypes.h"

namespace win::internal {

// The pressed part of the scroll bar that the mouse is working on. Only one
// interaction runs at a time (it holds the capture), so this is the one place
// that knows it; painting and GetScrollBarInfo read it.
struct ScrollTracking {
  HWND hwnd = nullptr;
  int bar = -1;             // SB_HORZ, SB_VERT or SB_CTL
  int part = kPartNone;     // the part the button went down on
  bool pressed = false;     // the mouse is over that part (the thumb: always while dragged)
  bool dragging = false;    // the thumb is dragged
  int grab = 0;             // the mouse's offset into the thumb
  int lastPos = 0;          // the track position last sent
};
const ScrollTracking& CurrentScrollTracking();
// The part drawn pressed on this bar, or kPartNone.
int PressedScrollPart(HWND hwnd, int bar);

// The bar's rectangle: a window bar's in window coordinates (empty when the
// window does not show it), a control's client rectangle.
RECT ScrollBarRectInWindow(HWND hwnd, int bar);
bool ScrollBarRectOnScreen(HWND hwnd, int bar, RECT* r);
// Whether the window shows the bar (the style bit and the room for it).
bool ScrollBarShown(HWND hwnd, int bar);
bool ScrollBarIsVertical(HWND hwnd, int bar);

BarGeometry ScrollBarGeometryOf(HWND hwnd, int bar, const RECT& r);

// WM_HSCROLL / WM_VSCROLL: to the window itself for its own bars, to the
// parent (with the control as lParam) for a control.
void SendScrollRequest(HWND hwnd, int bar, int code, int pos);

// Paints at once (when the window is visible).
void RedrawScrollBar(HWND hwnd, int bar);

// The drawing of one bar on hdc, whose coordinates are those of g.rect.
void PaintScrollBarParts(HDC hdc, const BarGeometry& g, int pressedPart, bool enabled, UINT disabledArrows,
                         HBRUSH track);
void PaintSizeBox(HDC hdc, const RECT& r, bool grip);

// The control's own paint (client DC).
void PaintScrollBarControl(HWND hwnd, HDC hdc);
// One of a window's bars on its window DC.
void PaintWindowScrollBar(HWND hwnd, HDC windowDC, int bar);

// The mouse interaction started by a left button press at `screen` on the
// bar: arrows and track repeat while held, the thumb is dragged. Returns when
// the button is released, the capture is lost or the window is destroyed.
void TrackScrollBar(HWND hwnd, int bar, POINT screen);

}  // namespace win::internal
