/*
 * Gives the headless display its virtual clock: waiting asks the idle handler, then jumps the
 * clock to the deadline, and throws when neither can move anything. AdvanceAndPump steps the clock
 * from wake-up to wake-up so each timer is delivered at its own time. It also provides the default
 * backend factory, sets the screen size and counts presents per window.
 */
#include "platform/display/HeadlessDisplay.h"

#include <algorithm>

#include "platform/user/User.h"

namespace win {

std::shared_ptr<DisplayBackend> CreateDefaultDisplayBackend() { return std::make_shared<HeadlessDisplay>(); }

// Any other installed backend is replaced by a fresh headless display.
HeadlessDisplay& Headless() {
  if (auto* h = dynamic_cast<HeadlessDisplay*>(&CurrentDisplay())) return *h;
  InstallDisplayBackend(std::make_shared<HeadlessDisplay>());
  return dynamic_cast<HeadlessDisplay&>(CurrentDisplay());
}

void HeadlessDisplay::WaitForInput(std::optional<std::uint64_t> deadline, const std::string& loop) {
  if (idle_ && idle_(loop)) return;
  if (deadline) {
    // The clock only moves forward; a deadline already passed leaves it as it is.
    if (*deadline > clock_) clock_ = *deadline;
    return;
  }
  throw BlockedLoopError("The " + loop +
                         " waits for input on the headless screen, but there is no idle handler to give it any, "
                         "nothing is posted and no timer is running");
}

// For example, with the clock at 100, ms 50 and wake-ups at 120 and 130, it pumps, jumps to 120,
// pumps, jumps to 130, pumps, then sets 150 and pumps once more. The max keeps an overdue wake-up
// from moving the clock back.
void HeadlessDisplay::AdvanceAndPump(std::uint64_t ms) {
  const std::uint64_t end = clock_ + ms;
  for (;;) {
    PumpPendingMessages();
    const auto next = NextWakeUp();
    if (!next || *next > end) break;
    clock_ = std::max(clock_, *next);
  }
  clock_ = end;
  PumpPendingMessages();
}

void HeadlessDisplay::SetScreenSize(int width, int height) {
  // Sizes of zero or below are clamped to 1.
  screen_ = SIZE{width > 0 ? width : 1, height > 0 ? height : 1};
}

int HeadlessDisplay::PresentCount(HWND hwnd) const {
  auto it = presents_.find(hwnd);
  return it == presents_.end() ? 0 : it->second;
}

}  // namespace win
