#include "platform/display/SdlVideo.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>

namespace win {

namespace {

// Set from inside Xlib when the connection breaks; read by the display between
// two waits. One flag for the process: there is one desktop connection.
std::atomic<bool> g_lost{false};
std::atomic<int> g_sessions{0};
// SDL keeps a lost connection for good: asking it to let go waits for the
// desktop's answers, which never come.
std::atomic<bool> g_abandoned{false};

#if defined(SDL_VIDEO_DRIVER_X11)
using ExitHandler = void (*)(Display*, void*);
using SetExitHandler = void (*)(Display*, ExitHandler, void*);
using IoHandler = int (*)(Display*);
using SetIoHandler = IoHandler (*)(IoHandler);

// Xlib first calls the process's I/O error handler (whose default exits at
// once), then the connection's exit handler (whose default exits too).
// Returning from both leaves the connection marked broken: later Xlib calls
// on it return without waiting.
int OnIoError(Display*) {
  g_lost = true;
  return 0;
}
void OnConnectionBroken(Display*, void*) { g_lost = true; }

void CatchIoErrors() {
  static const bool installed = [] {
    auto set = reinterpret_cast<SetIoHandler>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"));
    if (set) set(OnIoError);
    return set != nullptr;
  }();
  (void)installed;
}
#endif

}  // namespace

std::string SdlFailure(const std::string& what) {
  const char* reason = SDL_GetError();
  return what + ": " + (reason && *reason ? reason : "no reason given");
}

SdlVideo::SdlVideo() {
  // Closing the last window is the program's decision (it may ask to save
  // first), not SDL's: only a real quit request becomes WM_QUIT.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A click on an inactive window both activates it and reaches it, as the
  // window manager's WM_MOUSEACTIVATE rules expect.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Our pixels go up as they are: the desktop's own shared-memory images do,
  // without loading a 3-D driver (a software one on a virtual screen, slow to
  // start and, under the address sanitizer, prone to deadlock).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (g_abandoned) throw SdlError("SDL cannot open the display again: the one it had was lost");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlError(SdlFailure("SDL cannot open the display"));
  if (g_sessions++ == 0) g_lost = false;
#if defined(SDL_VIDEO_DRIVER_X11)
  CatchIoErrors();
#endif
  const char* driver = SDL_GetCurrentVideoDriver();
  driver_ = driver ? driver : "";
}

SdlVideo::~SdlVideo() {
  --g_sessions;
  if (g_lost)
    g_abandoned = true;
  else
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlVideo::Watch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  if (!display || display == watched_) return;
  // Found at run time: SDL loads Xlib for us, and an older Xlib without the
  // call simply keeps its own behaviour.
  auto set = reinterpret_cast<SetExitHandler>(dlsym(RTLD_DEFAULT, "XSetIOErrorExitHandler"));
  if (!set) return;
  set(display, OnConnectionBroken, nullptr);
  watched_ = display;
#else
  (void)window;
#endif
}

bool SdlVideo::Lost() const { return g_lost; }

}  // namespace win
