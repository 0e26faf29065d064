#pragma once
// Which screen the program runs on. The desktop (SDL) when there is one, the
// headless screen otherwise. UG_DISPLAY=headless or UG_DISPLAY=sdl overrides
// the choice; asking for sdl where SDL cannot open a display is an error,
// not a silent fall-back.
#include <string>

namespace win {

enum class DisplayKind { Headless, Sdl };

struct DisplayEnvironment {
  std::string override;     // UG_DISPLAY
  bool desktopNamed = false;  // DISPLAY or WAYLAND_DISPLAY set and not empty
};

DisplayEnvironment ReadDisplayEnvironment();

// What to try first. Throws std::invalid_argument for an unknown override.
DisplayKind PreferredDisplay(const DisplayEnvironment& env);

struct DisplayChoice {
  DisplayKind kind = DisplayKind::Headless;
  std::string reason;  // one line for people: why this one
};

// Installs the chosen backend, and with SDL the desktop's clipboard too.
// Throws std::invalid_argument for a bad override and SdlError when SDL was
// asked for and cannot open a display.
DisplayChoice InstallDisplayFromEnvironment();

}  // namespace win
