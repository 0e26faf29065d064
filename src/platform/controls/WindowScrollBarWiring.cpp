// Hands the frame code the real window scroll bars as soon as this library is
// part of the program.
#include "platform/controls/WindowScrollBars.h"
#include "platform/user/WindowScrollBarHooks.h"

namespace win::internal {
namespace {

const bool wired = [] {
  SetWindowScrollBarHooks(WindowScrollBarHooks{&PaintWindowScrollBars, &TrackWindowScrollBar});
  return true;
}();

}  // namespace
}  // namespace win::internal
