#pragma once
// The screen behind the window manager: a clock, a screen size, notifications
// about top-level windows, presenting a window's pixels, and waiting for input.
//
// Two implementations: the headless display (platform/display, a virtual screen
// and a virtual clock driven by tests and the UI driver) and, later, SDL. The
// headless display is used when no other backend is installed.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/WinTypes.h"

namespace win {

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  // Milliseconds since the display started; GetTickCount() reads it.
  virtual std::uint64_t NowMs() = 0;
  // Holds the thread for `ms` of the display's clock (Sleep): a real display
  // waits, a virtual clock is moved on.
  virtual void Pause(std::uint32_t ms) = 0;
  virtual SIZE ScreenSize() = 0;

  // Top-level windows only.
  virtual void WindowShown(HWND) {}
  virtual void WindowHidden(HWND) {}
  virtual void WindowMoved(HWND) {}
  virtual void WindowResized(HWND) {}
  virtual void WindowDestroyed(HWND) {}
  virtual void WindowRegionChanged(HWND) {}
  virtual void CursorChanged(HCURSOR) {}

  // The top-level window's surface has new pixels.
  virtual void Present(HWND) {}

  // A message loop has nothing to deliver. `deadline` is the clock value at
  // which the next timer (or hover check) falls due, if any; `loop` names the
  // innermost loop. Must make progress: deliver input, post a message, move
  // the clock, or throw BlockedLoopError. It must not hang.
  virtual void WaitForInput(std::optional<std::uint64_t> deadline, const std::string& loop) = 0;
};

// A message loop would wait forever: no input, nothing posted, no timer.
class BlockedLoopError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// nullptr goes back to the default (headless) backend.
void InstallDisplayBackend(std::shared_ptr<DisplayBackend> backend);
DisplayBackend& CurrentDisplay();

// When the queue next has something to deliver by itself (a timer or a hover
// check falling due), if ever; always later than now.
std::optional<std::uint64_t> NextWakeUp();

// Defined by platform/display: the backend used when none is installed.
std::shared_ptr<DisplayBackend> CreateDefaultDisplayBackend();

// Names a nested message loop for as long as it runs, so that a loop that
// would block says which one it is ("DialogBox", "move/size", ...).
class LoopLabel {
 public:
  explicit LoopLabel(std::string label);
  ~LoopLabel();
  LoopLabel(const LoopLabel&) = delete;
  LoopLabel& operator=(const LoopLabel&) = delete;
};

}  // namespace win
