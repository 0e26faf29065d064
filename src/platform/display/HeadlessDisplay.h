#pragma once
// The headless display: a virtual screen (1024 x 768 unless set otherwise) and
// a virtual clock that only moves when told to. Nothing sleeps and nothing is
// shown; windows are read back as pixels (platform/user/ScreenCapture.h).
//
// When a message loop has nothing to deliver, the idle handler runs (tests and
// the UI driver install it to inject input, move the clock or post WM_QUIT).
// It returns whether it did something. Without a handler, or when it did
// nothing, the clock jumps to the next timer; with no timer either, the loop
// would wait for ever and BlockedLoopError names it instead.
#include <functional>
#include <map>
#include <memory>

#include "platform/user/DisplayBackend.h"

namespace win {

class HeadlessDisplay : public DisplayBackend {
 public:
  using IdleHandler = std::function<bool(const std::string& loop)>;

  std::uint64_t NowMs() override { return clock_; }
  void Pause(std::uint32_t ms) override { Advance(ms); }
  SIZE ScreenSize() override { return screen_; }
  void Present(HWND hwnd) override { ++presents_[hwnd]; }
  void WaitForInput(std::optional<std::uint64_t> deadline, const std::string& loop) override;

  // Moves the clock; timers that fall due are delivered by whoever pumps next.
  void Advance(std::uint64_t ms) { clock_ += ms; }
  // Moves the clock by `ms` in steps from timer to timer, delivering every
  // message that is ready at each step (timers, paint, posted work).
  void AdvanceAndPump(std::uint64_t ms);

  void SetScreenSize(int width, int height);
  void SetIdleHandler(IdleHandler handler) { idle_ = std::move(handler); }

  int PresentCount(HWND hwnd) const;

 private:
  std::uint64_t clock_ = 0;
  SIZE screen_{1024, 768};
  IdleHandler idle_;
  std::map<HWND, int> presents_;
};

// The installed backend when it is the headless one; otherwise a fresh
// headless display is installed first.
HeadlessDisplay& Headless();

}  // namespace win
