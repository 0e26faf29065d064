#pragma once
// Window-manager state that the platform's own default handling needs and that
// no public call exposes. Only platform/user code includes this.
#include <string>

#include "platform/core/WinTypes.h"

namespace win::internal {

// The text that WM_SETTEXT / WM_GETTEXT of DefWindowProc store and read.
bool SetStoredText(HWND hwnd, const std::string& text);
std::string GetStoredText(HWND hwnd);

// Sets or clears style bits without WM_STYLECHANGING/CHANGED (WM_SETREDRAW).
bool SetStyleBitsSilently(HWND hwnd, DWORD bits, bool on);
// WM_SETREDRAW: switching redraw off takes WS_VISIBLE away but leaves the
// window's pixels on the screen; switching it on sets WS_VISIBLE.
bool SetRedraw(HWND hwnd, bool on);

// Registers a class of the platform itself (standard controls, dialogs): it
// cannot be unregistered and survives ResetPlatformForTesting.
ATOM RegisterSystemClass(const WNDCLASS* wc);

// Other parts of the platform with state of their own (caret, clipboard,
// dialogs) register here to be reset by ResetPlatformForTesting, after the
// windows are gone. Handlers stay registered across resets.
void OnPlatformReset(void (*handler)());

// The frame's active look that WM_NCACTIVATE records.
bool GetFrameActive(HWND hwnd);
void SetFrameActive(HWND hwnd, bool active);

}  // namespace win::internal
