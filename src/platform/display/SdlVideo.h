#pragma once
// The connection to the desktop through SDL's video subsystem, shared by the
// SDL display and the desktop's clipboard.
//
// A display that goes away (the X server ends, the session is closed) must
// not take the program down with it: Xlib's default answer to a broken
// connection is to exit the process. Each window's connection is watched, and
// a broken one only raises Lost(); the display then posts WM_QUIT and stops
// talking to SDL.
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace win {

class SdlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SdlVideo {
 public:
  // Throws SdlError (with SDL's own reason) when no display can be opened.
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // Watches the connection `window` lives on (X11 only; once per connection).
  void Watch(SDL_Window* window);
  bool Lost() const;
  const std::string& DriverName() const { return driver_; }

 private:
  std::string driver_;
  void* watched_ = nullptr;  // the X display whose loss is caught
};

// "<what>: <SDL's last error>"
std::string SdlFailure(const std::string& what);

}  // namespace win
