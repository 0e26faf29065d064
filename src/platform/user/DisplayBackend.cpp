/*
 * Keeps one display backend for the program in a static; installing replaces it, and
 * CurrentDisplay creates the default one whenever none is held.
 */
#include "platform/user/DisplayBackend.h"

namespace win {

namespace {

std::shared_ptr<DisplayBackend>& Installed() {
  static std::shared_ptr<DisplayBackend> backend;
  return backend;
}

}  // namespace

void InstallDisplayBackend(std::shared_ptr<DisplayBackend> backend) { Installed() = std::move(backend); }

DisplayBackend& CurrentDisplay() {
  auto& backend = Installed();
  if (!backend) backend = CreateDefaultDisplayBackend();
  return *backend;
}

}  // namespace win
