#pragma once
// Where the X server says the pointer was, on the screen, when it sent a
// motion or button event. SDL gives only the point in the window, and the
// frame's move loop moves that window while the pointer moves; the screen
// point of the X event itself is right whatever happened to the window.
#include <SDL_events.h>

#include <optional>

#include "platform/core/WinTypes.h"

namespace win {

// Asks SDL for the desktop's own events (SDL_SYSWMEVENT), each just before
// the SDL event made from it. No-op on anything but X11.
void ReceiveX11Events();

// The screen point of an X pointer event carried by an SDL_SYSWMEVENT; nothing
// for any other event. Read it when the event is taken: SDL reuses the
// message's memory on the next take.
std::optional<POINT> X11PointerScreenPoint(const SDL_Event& ev);

}  // namespace win
