// The thread's message queue: sending, posting, retrieving, dispatching and
// translating messages.
//
// Retrieval order, each under the caller's window and message filters:
//   1. posted messages, oldest first (those of destroyed windows are dropped)
//   2. input (mouse, keyboard, typed text), routed when it is taken
//   3. WM_QUIT, once PostQuitMessage was called and nothing is left posted
//   4. WM_PAINT for the first window in z-order (parents before children)
//      that has something to paint
//   5. WM_TIMER for the timer that fell due first; a timer has at most one
//      WM_TIMER waiting and is rescheduled when that message is taken.
// A window filter takes the window and its descendants; (HWND)-1 takes only
// thread messages (hwnd NULL).
#include <functional>
#include <thread>

#include "platform/user/DisplayBackend.h"
#include "platform/user/WindowManager.h"

namespace win {

namespace {

// The (HWND)-1 filter value; MatchesWindow lets it take only thread messages, those whose hwnd is
// null.
const HWND kThreadOnly = MakeHandle<HWND>(static_cast<std::uintptr_t>(-1));

// Zero for both bounds means no filter; otherwise the bounds are inclusive, and a range with min
// above max matches nothing.
bool MatchesRange(UINT m, UINT min, UINT max) { return (min == 0 && max == 0) || (m >= min && m <= max); }

// A null filter takes everything, thread messages included. A window filter also takes messages
// for its descendants, but a message with a null or dead hwnd fails the descendant test.
bool MatchesWindow(HWND msgHwnd, HWND filter) {
  if (!filter) return true;
  if (filter == kThreadOnly) return msgHwnd == nullptr;
  if (msgHwnd == filter) return true;
  Window* f = FindWindowObject(filter);
  Window* w = FindWindowObject(msgHwnd);
  return f && w && IsDescendant(f, w);
}

// GetMessageTime and GetMessagePos answer from these fields. Every path in TakeMessage that
// returns a message calls this, peeks without removal included.
void Record(const MSG& msg) {
  WindowManager& wm = Wm();
  wm.lastMessageTime = msg.time;
  wm.lastMessagePos = msg.pt;
}

// The time and cursor position are stamped when the message is built. A posted message therefore
// carries the cursor as it was when posted, not when taken.
MSG Synthesized(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = static_cast<DWORD>(NowMs());
  m.pt = Wm().cursorPos;
  return m;
}

// Depth-first, parents before children, starting at the desktop. A hidden or message-only window
// hides its whole subtree. The desktop is never returned, but its children are searched, and a
// non-matching parent is still descended into so a filtered child can be found.
Window* FindPaintWindow(Window* w, HWND filter) {
  if (!w->Visible() || w->messageOnly) return nullptr;
  if (!w->isDesktop && WindowNeedsPaint(w) && MatchesWindow(w->handle, filter)) return w;
  for (Window* c : w->children)
    if (Window* found = FindPaintWindow(c, filter)) return found;
  return nullptr;
}

// Scans oldest first. Messages for destroyed windows are erased even when only peeking, while a
// matching message stays queued unless remove is set.
bool TakePosted(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  WindowManager& wm = Wm();
  for (auto it = wm.posted.begin(); it != wm.posted.end();) {
    if (it->hwnd && !FindWindowObject(it->hwnd)) {
      it = wm.posted.erase(it);
      continue;
    }
    if (MatchesWindow(it->hwnd, filter) && MatchesRange(it->message, min, max)) {
      *out = *it;
      if (remove) wm.posted.erase(it);
      return true;
    }
    ++it;
  }
  return false;
}

// Retrieval follows a fixed order: posted messages, input, quit, paint, then timers. Each step
// returns at once, so a later kind is produced only when every earlier kind has nothing that
// matches the filters.
bool TakeMessage(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  WindowManager& wm = Wm();
  CheckHoverTimeout();
  for (;;) {
    if (TakePosted(out, filter, min, max, remove)) {
      Record(*out);
      return true;
    }
    const std::size_t postedBefore = wm.posted.size();
    if (TakeInputMessage(out, filter, min, max, remove)) {
      Record(*out);
      return true;
    }
    // Routing input may post (WM_MOUSELEAVE); those come before what follows.
    if (wm.posted.size() == postedBefore) break;
  }

  // WM_QUIT needs no window filter (or the thread-only filter) and an empty posted queue. A peek
  // without removal leaves quitPending set, so the same quit is offered again.
  if (wm.quitPending && wm.posted.empty() && (!filter || filter == kThreadOnly) && MatchesRange(WM_QUIT, min, max)) {
    *out = Synthesized(nullptr, WM_QUIT, static_cast<WPARAM>(wm.quitCode), 0);
    if (remove) wm.quitPending = false;
    Record(*out);
    return true;
  }

  // Paint messages are never queued; one is built from window state on each call. Removal clears
  // only internalPaint, so if WindowNeedsPaint still holds, the same window is offered again.
  if (MatchesRange(WM_PAINT, min, max) && filter != kThreadOnly) {
    if (Window* p = FindPaintWindow(Desktop(), filter)) {
      *out = Synthesized(p->handle, WM_PAINT, 0, 0);
      if (remove) p->internalPaint = false;
      Record(*out);
      return true;
    }
  }

  // The earliest due timer wins, and ties go to the first in list order. On removal it is
  // rescheduled from now, not from its old due time: with elapse 100, due 1000 and taken at 1050,
  // the next due time is 1150. Timers of dead windows are skipped but left in the list.
  if (MatchesRange(WM_TIMER, min, max)) {
    const std::uint64_t now = NowMs();
    Timer* due = nullptr;
    for (Timer& t : wm.timers) {
      if (t.due > now || !MatchesWindow(t.hwnd, filter)) continue;
      if (t.hwnd && !FindWindowObject(t.hwnd)) continue;
      if (!due || t.due < due->due) due = &t;
    }
    if (due) {
      *out = Synthesized(due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc));
      if (remove) due->due = now + due->elapse;
      Record(*out);
      return true;
    }
  }
  return false;
}

// The earlier of the next timer and the hover deadline, or empty if there is neither; for example,
// timer 500 and hover 300 give 300.
std::optional<std::uint64_t> WaitDeadline() {
  std::optional<std::uint64_t> deadline = NextTimerDeadline();
  if (auto hover = HoverDeadline(); hover && (!deadline || *hover < *deadline)) deadline = hover;
  return deadline;
}

// Uses the innermost LoopLabel, and adds the filter details when any filter is set. The result
// names the loop in BlockedLoopError and in WaitForInput.
std::string LoopName(HWND filter, UINT min, UINT max) {
  WindowManager& wm = Wm();
  std::string name = wm.loopLabels.empty() ? std::string("message loop") : wm.loopLabels.back();
  if (filter || min || max) {
    name += " (GetMessage filtered to ";
    name += filter ? GetClassNameString(filter) : std::string("any window");
    name += ", messages " + std::to_string(min) + ".." + std::to_string(max) + ")";
  }
  return name;
}

bool ValidFilter(HWND filter) {
  if (!filter || filter == kThreadOnly) return true;
  if (FindWindowObject(filter)) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

}  // namespace

// Exposes the same deadline GetMessage and WaitMessage wait on.
std::optional<std::uint64_t> NextWakeUp() { return WaitDeadline(); }

// Labels form a stack, so nested loops report the innermost one; the destructor tolerates an empty
// stack.
LoopLabel::LoopLabel(std::string label) { Wm().loopLabels.push_back(std::move(label)); }
LoopLabel::~LoopLabel() {
  auto& labels = Wm().loopLabels;
  if (!labels.empty()) labels.pop_back();
}

// Computed once per process. The mask and the OR make it positive and non-zero, and
// PostThreadMessage compares against it.
DWORD GetCurrentThreadId() {
  // One GUI thread: a stable, non-zero number for it.
  static const DWORD id = static_cast<DWORD>((std::hash<std::thread::id>{}(std::this_thread::get_id()) & 0x7FFFFFF0u) | 4u);
  return id;
}

// Sending calls the window procedure directly, bypassing the queue. A broadcast goes to the
// desktop's children that are not message-only and returns 0, as does an unknown handle.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : ChildHandles(Desktop()))
      if (Window* t = FindWindowObject(h); t && !t->messageOnly) SendTo(h, msg, wParam, lParam);
    return 0;
  }
  Window* w = GetWindowObject(hwnd);
  if (!w) return 0;
  return CallWindowProcOf(w, msg, wParam, lParam);
}

// A null hwnd posts a thread message. An unknown window fails with FALSE, while a broadcast posts
// one copy per non-message-only child of the desktop.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = Wm();
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : ChildHandles(Desktop()))
      if (Window* t = FindWindowObject(h); t && !t->messageOnly) wm.posted.push_back(Synthesized(h, msg, wParam, lParam));
    return TRUE;
  }
  if (hwnd && !GetWindowObject(hwnd)) return FALSE;
  wm.posted.push_back(Synthesized(hwnd, msg, wParam, lParam));
  return TRUE;
}

// Only the id from GetCurrentThreadId is accepted; any other id fails.
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (threadId != GetCurrentThreadId()) {
    SetLastError(1444);  // ERROR_INVALID_THREAD_ID
    return FALSE;
  }
  Wm().posted.push_back(Synthesized(nullptr, msg, wParam, lParam));
  return TRUE;
}

// Nothing is queued; a flag is set, and a second call overwrites the exit code. WM_QUIT is
// delivered only after the posted messages drain.
void PostQuitMessage(int exitCode) {
  WindowManager& wm = Wm();
  wm.quitPending = true;
  wm.quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!ValidFilter(hwnd)) return FALSE;
  // Never waits; only the PM_REMOVE bit decides whether the message is consumed.
  return TakeMessage(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Returns -1 for a null msg or a bad filter, 0 for WM_QUIT and 1 otherwise.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!ValidFilter(hwnd)) return -1;
  // A waiting loop whose idle handler keeps answering without giving it
  // anything would spin for ever; give up loudly instead.
  constexpr int kMaxFruitlessWaits = 100000;
  for (int waits = 0;; ++waits) {
    if (TakeMessage(msg, hwnd, filterMin, filterMax, true)) return msg->message == WM_QUIT ? 0 : 1;
    // The filter window may be destroyed while waiting, so the filter is checked again before the
    // next wait.
    if (!ValidFilter(hwnd)) return -1;
    if (waits >= kMaxFruitlessWaits)
      throw BlockedLoopError("GetMessage in " + LoopName(hwnd, filterMin, filterMax) +
                             " found nothing after " + std::to_string(waits) + " waits for input");
    CurrentDisplay().WaitForInput(WaitDeadline(), LoopName(hwnd, filterMin, filterMax));
  }
}

// Probes with no filter and without removing, so the message stays for the next GetMessage or
// PeekMessage.
BOOL WaitMessage() {
  MSG probe;
  constexpr int kMaxFruitlessWaits = 100000;
  for (int waits = 0;; ++waits) {
    if (TakeMessage(&probe, nullptr, 0, 0, false)) return TRUE;
    if (waits >= kMaxFruitlessWaits)
      throw BlockedLoopError("WaitMessage in " + LoopName(nullptr, 0, 0) + " found nothing after " +
                             std::to_string(waits) + " waits for input");
    CurrentDisplay().WaitForInput(WaitDeadline(), LoopName(nullptr, 0, 0));
  }
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The timer procedure is called only if hwnd, id and procedure all match a live timer. KeepAlive
  // holds the window for the duration of the call, and GetTickCount is passed as the time.
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a procedure of a live timer is called: a posted WM_TIMER with a
    // made-up lParam must not become a jump to an arbitrary address.
    const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    for (const Timer& t : Wm().timers) {
      if (t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc) {
        WindowPtr keep = KeepAlive(FindWindowObject(msg->hwnd));
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
      }
    }
  }
  // Thread messages and WM_QUIT have no window and are not dispatched anywhere.
  if (!msg->hwnd) return 0;
  Window* w = GetWindowObject(msg->hwnd);
  if (!w) return 0;
  return CallWindowProcOf(w, msg->message, msg->wParam, msg->lParam);
}

LONG GetMessageTime() { return static_cast<LONG>(Wm().lastMessageTime); }

// Coordinates are truncated to 16-bit words, so x = -5 becomes 0xFFFB in the low word.
DWORD GetMessagePos() {
  const POINT p = Wm().lastMessagePos;
  return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Names are matched after ASCII lowercasing, so different casings share an id. New ids are issued
// in sequence until the counter passes 0xFFFF.
UINT RegisterWindowMessage(const char* name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowManager& wm = Wm();
  const std::string key = LowerAscii(name);
  auto it = wm.registeredMessages.find(key);
  if (it != wm.registeredMessages.end()) return it->second;
  if (wm.nextRegisteredMessage > 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  const UINT id = wm.nextRegisteredMessage++;
  wm.registeredMessages[key] = id;
  return id;
}

// Drains the queue without waiting. On WM_QUIT it calls PostQuitMessage again so an outer
// GetMessage still receives the quit; WM_QUIT is not counted. The limit guards against a source
// that never runs dry.
int PumpPendingMessages() {
  constexpr int kLimit = 1000000;
  MSG msg;
  int count = 0;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    if (++count >= kLimit)
      throw BlockedLoopError("PumpPendingMessages: messages keep coming (last " + std::to_string(msg.message) +
                             "); a WM_PAINT handler that never validates?");
  }
  return count;
}

}  // namespace win
