#pragma once
// A captioned, sizable window that shows what the platform layer draws:
// wrapped Cyrillic and Latin text, a gradient strip and an icon.
#include "platform/core/WinTypes.h"

namespace demo {

// Registers the class once and creates the window (hidden); NULL on failure.
win::HWND CreateDemoWindow(int x, int y, int width, int height);

}  // namespace demo
