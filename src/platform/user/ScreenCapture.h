#pragma once
// Reading the screen as the user would see it: a window's pixels (frame,
// client area and children composed, outside its window region the desktop)
// or the whole screen composed from the visible top-level windows in z-order
// over the desktop colour. Pending paints of what is captured are delivered
// first, so a capture never shows a stale picture.
#include <string>

#include "platform/core/WinTypes.h"
#include "platform/gdi/Surface.h"

namespace win {

// A copy, 24 bits, top-down; null for a bad handle. A child window gives its
// own rectangle cut out of its top-level window's picture.
SurfacePtr CaptureWindowImage(HWND hwnd);
SurfacePtr CaptureScreenImage();

bool SaveWindowImage(HWND hwnd, const std::string& pngPath);
bool SaveScreenImage(const std::string& pngPath);

}  // namespace win
