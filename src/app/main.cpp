// The entry point of Unpacker: a window on the desktop (SDL).
#include <cstdio>
#include <exception>

#include "app/UnpackerMain.h"
#include "platform/display/DisplaySelection.h"

int main() {
  try {
    const win::DisplayChoice choice = win::InstallDisplayFromEnvironment();
    // With no display, the program explains this and exits with 2. An exception that escapes the
    // run exits with 1, and a normal run exits with 0.
    if (choice.kind == win::DisplayKind::Headless) {
      std::fprintf(stderr,
                   "Unpacker: there is no display to show the window on (%s).\n"
                   "The UI driver runs the program without one: see \"UI driver\" in README.md.\n",
                   choice.reason.c_str());
      return 2;
    }
    RunUnpacker();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Unpacker: %s\n", e.what());
    return 1;
  }
  return 0;
}
