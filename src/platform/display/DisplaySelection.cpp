/*
 * Reads UG_DISPLAY, DISPLAY and WAYLAND_DISPLAY, chooses the headless or the SDL screen, and
 * installs the matching display and clipboard backends. ReadDisplayEnvironment captures the
 * variables, PreferredDisplay turns them into a kind, and InstallDisplayFromEnvironment acts on it
 * and returns a one-line reason. With SDL, one SdlVideo object is shared by the display and the
 * clipboard. SDL that was only preferred falls back to headless when it cannot start, while SDL
 * asked for by the override rethrows.
 */
#include "platform/display/DisplaySelection.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/controls/Controls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/SdlClipboard.h"
#include "platform/display/SdlDisplay.h"
#include "platform/display/SdlVideo.h"

namespace win {

namespace {

// Unset and empty variables read the same.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void InstallSdl(const std::shared_ptr<SdlVideo>& video) {
  InstallDisplayBackend(std::make_shared<SdlDisplay>(video));
  InstallClipboardBackend(std::make_shared<SdlClipboard>(video));
}

}  // namespace

DisplayEnvironment ReadDisplayEnvironment() {
  DisplayEnvironment env;
  env.override = Env("UG_DISPLAY");
  env.desktopNamed = !Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty();
  return env;
}

DisplayKind PreferredDisplay(const DisplayEnvironment& env) {
  // The override is compared without regard to case, so "SDL" or "Headless" are accepted. An empty
  // override leaves the choice to whether a desktop is named.
  const std::string o = Lower(env.override);
  if (o == "headless") return DisplayKind::Headless;
  if (o == "sdl") return DisplayKind::Sdl;
  if (!o.empty())
    throw std::invalid_argument("UG_DISPLAY must be \"headless\" or \"sdl\", not \"" + env.override + "\"");
  return env.desktopNamed ? DisplayKind::Sdl : DisplayKind::Headless;
}

DisplayChoice InstallDisplayFromEnvironment() {
  const DisplayEnvironment env = ReadDisplayEnvironment();
  // Any non-empty override counts as forced. An unknown value throws from PreferredDisplay on the
  // next line, before any backend is installed.
  const bool forced = !env.override.empty();
  DisplayChoice choice;
  if (PreferredDisplay(env) == DisplayKind::Headless) {
    InstallDisplayBackend(std::make_shared<HeadlessDisplay>());
    // The headless screen gets a null clipboard backend.
    InstallClipboardBackend(nullptr);
    choice.reason = forced ? "UG_DISPLAY=headless" : "no DISPLAY or WAYLAND_DISPLAY: no desktop to show windows on";
    return choice;
  }
  std::shared_ptr<SdlVideo> video;
  try {
    video = std::make_shared<SdlVideo>();
  } catch (const SdlError& e) {
    // The rethrown error keeps SDL's own message after the override's name.
    if (forced) throw SdlError(std::string("UG_DISPLAY=sdl, but ") + e.what());
    InstallDisplayBackend(std::make_shared<HeadlessDisplay>());
    InstallClipboardBackend(nullptr);
    choice.reason = std::string("a desktop is named but cannot be used (") + e.what() + ")";
    return choice;
  }
  // Display and clipboard share this video object, so both see the same Lost state.
  InstallSdl(video);
  choice.kind = DisplayKind::Sdl;
  choice.reason = (forced ? "UG_DISPLAY=sdl" : "a desktop is available") + std::string(" (SDL video driver ") +
                  video->DriverName() + ")";
  return choice;
}

}  // namespace win
