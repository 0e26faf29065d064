/*
 * Turns on SDL's window-manager events when the X11 driver is running, and reads the root-window
 * (screen) position out of the X motion and button events they carry. Builds without X11 support
 * never yield a point.
 */
#include "platform/display/SdlX11Pointer.h"

#include <SDL_syswm.h>
#include <SDL_video.h>

#include <cstring>

namespace win {

void ReceiveX11Events() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

std::optional<POINT> X11PointerScreenPoint(const SDL_Event& ev) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // A null message, another windowing subsystem or any X event other than motion or button gives
  // nothing.
  if (ev.type != SDL_SYSWMEVENT || !ev.syswm.msg || ev.syswm.msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& x = ev.syswm.msg->msg.x11.event;
  switch (x.type) {
    case MotionNotify: return POINT{x.xmotion.x_root, x.xmotion.y_root};
    case ButtonPress:
    case ButtonRelease: return POINT{x.xbutton.x_root, x.xbutton.y_root};
    default: return std::nullopt;
  }
#else
  (void)ev;
  return std::nullopt;
#endif
}

}  // namespace win
