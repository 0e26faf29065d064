/*
 * Keeps one process-wide WindowScrollBarHooks, built empty on first use; the setter overwrites it
 * by assignment and the getter hands back a reference to it.
 */
#include "platform/user/WindowScrollBarHooks.h"

namespace win::internal {

namespace {
WindowScrollBarHooks& Hooks() {
  static WindowScrollBarHooks hooks;
  return hooks;
}
}  // namespace

void SetWindowScrollBarHooks(const WindowScrollBarHooks& hooks) { Hooks() = hooks; }
const WindowScrollBarHooks& GetWindowScrollBarHooks() { return Hooks(); }

}  // namespace win::internal
