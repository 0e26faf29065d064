#pragma once
// Window regions on an X11 desktop. SDL's own shaped windows lose their
// shape and their place when shown on this SDL, so the SHAPE extension is
// asked directly, with the region's rectangles as they are, for the picture
// and for the mouse alike.
#include <optional>

#include "platform/gdi/Region.h"

struct SDL_Window;

namespace win {

// Cuts the window to `shape` (window coordinates); none gives the whole
// window back. False when the desktop is not X11 or has no SHAPE extension.
bool ShapeX11Window(SDL_Window* window, const std::optional<Region>& shape);

}  // namespace win
