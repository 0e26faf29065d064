#pragma once
// Injecting mouse and keyboard input: the one entrance for input from tests,
// the headless screen's driver and the SDL backend. Injected input is queued
// and routed when a message loop takes it, by the same rules as real input:
// capture, hit testing through z-order, visibility, enabled state, window
// regions and WM_NCHITTEST, WM_MOUSEACTIVATE and activation on a press,
// WM_SETCURSOR, double clicks, keys to the focus window.
#include <string>

#include "platform/core/WinTypes.h"

namespace win {

enum class MouseButton { Left, Right, Middle };

// Moves the cursor to a screen point (GetCursorPos answers it at once).
void InjectMouseMove(int x, int y);
// Presses or releases a button where the cursor is.
void InjectMouseButton(MouseButton button, bool down);
// Turns the wheel by `delta` (WHEEL_DELTA per notch); it goes to the focus window.
void InjectMouseWheel(int delta, bool horizontal = false);
// A key by virtual-key code. While Alt is held (without Ctrl), and for F10,
// keys arrive as WM_SYSKEYDOWN / WM_SYSKEYUP.
void InjectKey(int vk, bool down);
// Typed text: one WM_CHAR per Unicode code point (wParam is the code point);
// no TranslateMessage needed.
void InjectText(const std::string& utf8);

// Conveniences
void InjectClick(int x, int y, MouseButton button = MouseButton::Left);  // move, press, release
void InjectKeyPress(int vk);                                             // down, up

}  // namespace win
