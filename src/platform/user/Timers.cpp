// Window and thread timers on the display's clock. WM_TIMER is made when a
// timer is due and the queue has nothing else to give (MessageQueue.cpp); a
// timer never piles up more than one.
#include <algorithm>

#include "platform/user/DisplayBackend.h"
#include "platform/user/WindowManager.h"

namespace win {

std::uint64_t NowMs() { return CurrentDisplay().NowMs(); }

DWORD GetTickCount() { return static_cast<DWORD>(NowMs()); }

void Sleep(DWORD ms) { CurrentDisplay().Pause(ms); }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  WindowManager& wm = Wm();
  if (hwnd) {
    Window* w = GetWindowObject(hwnd);
    if (!w) return 0;
    if (w->dead || w->isDesktop) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
  }
  const UINT elapse = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  const std::uint64_t due = NowMs() + elapse;
  // Same window and id (or an existing thread timer's id): the timer is replaced.
  if (hwnd || id) {
    for (Timer& t : wm.timers) {
      if (t.hwnd == hwnd && t.id == id) {
        t.elapse = elapse;
        t.proc = proc;
        t.due = due;
        return hwnd ? (id ? id : 1) : id;
      }
    }
  }
  if (!hwnd) {
    // A fresh id that no other thread timer uses.
    for (;;) {
      id = wm.nextThreadTimerId++;
      if (wm.nextThreadTimerId > 0x7FFF) wm.nextThreadTimerId = 1;
      bool used = false;
      for (const Timer& t : wm.timers) used = used || (!t.hwnd && t.id == id);
      if (!used) break;
    }
  }
  wm.timers.push_back(Timer{hwnd, id, elapse, proc, due});
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& timers = Wm().timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) {
    SetLastError(hwnd && !FindWindowObject(hwnd) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(it);
  return TRUE;
}

void KillTimersOf(HWND hwnd) {
  auto& timers = Wm().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
               timers.end());
}

std::optional<std::uint64_t> NextTimerDeadline() {
  const std::uint64_t now = NowMs();
  std::optional<std::uint64_t> next;
  for (const Timer& t : Wm().timers)
    if (t.due > now && (!next || t.due < *next)) next = t.due;
  return next;
}

}  // namespace win
