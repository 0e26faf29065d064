#pragma once
// The standard scroll bars of WS_HSCROLL / WS_VSCROLL windows belong to the
// window's frame. The frame code lays out their room (and the size box where
// both meet) and calls these to draw them and to hand them the mouse.
#include "platform/core/WinTypes.h"

namespace win::internal {

// Draws the window's shown scroll bars and their size box on its window DC
// (logical (0,0) at the window's top-left corner). Call after the frame.
void PaintWindowScrollBars(HWND hwnd, HDC windowDC);

// HTHSCROLL or HTVSCROLL when `screen` lies on one of the window's shown bars,
// else HTNOWHERE.
LRESULT ScrollBarHitTest(HWND hwnd, POINT screen);

// The modal mouse interaction that WM_NCLBUTTONDOWN on HTHSCROLL / HTVSCROLL
// (or SC_HSCROLL / SC_VSCROLL) starts; bar is SB_HORZ or SB_VERT. Returns when
// the button is released. Sends the window WM_HSCROLL / WM_VSCROLL.
void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen);

}  // namespace win::internal
