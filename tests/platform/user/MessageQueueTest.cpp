// Posting, retrieval order and filters, quitting, nested loops and timers on
// the virtual clock.
#include "UserTestSupport.h"

namespace win::test {
namespace {

using Lines = std::vector<std::string>;

class MessageQueueTest : public UserTest {
 protected:
  // Takes every ready message without dispatching; "name message" per line.
  Lines Drain(HWND filter = nullptr, UINT min = 0, UINT max = 0) {
    Lines out;
    MSG m;
    // Each pass removes the first message that passes the window and range filters, and records it
    // as "<window name> <message name>". A null window prints as "0".
    while (PeekMessage(&m, filter, min, max, PM_REMOVE)) {
      out.push_back(rec.NameOf(m.hwnd) + " " + MessageName(m.message));
      // A WM_PAINT stays in the queue for as long as the window has an update region, so the drain
      // validates the window before peeking again.
      if (m.message == WM_PAINT) ValidateRect(m.hwnd, nullptr);
      // The loop stops after 51 entries, so a queue that never empties makes the test fail instead
      // of hanging it.
      if (out.size() > 50) break;
    }
    return out;
  }
};

TEST_F(MessageQueueTest, RetrievalOrderPostedThenQuitThenPaintThenTimer) {
  HWND a = Make("A", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HWND b = Make("B", WS_POPUP | WS_VISIBLE, 60, 0, 50, 50);
  // The pump consumes the first paints of the two visible windows, so only what is set up below
  // reaches the queue.
  Pump();
  SetTimer(a, 1, 10, nullptr);
  // Advancing exactly one 10 ms period makes timer 1 due before any message is posted.
  display().Advance(10);
  InvalidateRect(b, nullptr, FALSE);
  PostMessage(a, WM_USER + 1, 0, 0);
  PostMessage(b, WM_USER + 2, 0, 0);
  // A thread message has no window, so it is recorded as "0 WM_USER+3".
  PostThreadMessage(GetCurrentThreadId(), WM_USER + 3, 0, 0);
  PostMessage(a, WM_USER + 4, 0, 0);
  PostQuitMessage(7);
  MSG m;
  Lines got;
  // The first four calls return the posted messages in posting order. The fifth returns 0 for the
  // quit, which is listed as 0x12 and tagged " quit", even though paint and timer work is still
  // waiting.
  for (int i = 0; i < 5; ++i) {
    const BOOL r = GetMessage(&m, nullptr, 0, 0);
    got.push_back(rec.NameOf(m.hwnd) + " " + MessageName(m.message) + (r ? "" : " quit"));
  }
  EXPECT_EQ(got, (Lines{"A WM_USER+1", "B WM_USER+2", "0 WM_USER+3", "A WM_USER+4", "0 0x12 quit"}));
  // PostQuitMessage's exit code arrives in the quit message's wParam.
  EXPECT_EQ(m.wParam, 7u);
  // After the quit, the drain produces the paint before the timer message.
  EXPECT_EQ(Drain(), (Lines{"B WM_PAINT", "A WM_TIMER"}));
}

TEST_F(MessageQueueTest, FiltersByWindowFamilyAndMessageRange) {
  HWND a = Make("A", WS_POPUP, 0, 0, 50, 50);
  HWND a1 = Make("A1", WS_CHILD, 0, 0, 5, 5, a);
  HWND b = Make("B", WS_POPUP, 0, 0, 50, 50);
  PostMessage(b, WM_USER + 1, 0, 0);
  PostMessage(a1, WM_USER + 2, 0, 0);
  PostMessage(nullptr, WM_USER + 3, 0, 0);
  PostMessage(a, WM_USER + 10, 0, 0);
  MSG m;
  // PM_NOREMOVE leaves it where it is.
  ASSERT_TRUE(PeekMessage(&m, a, 0, 0, PM_NOREMOVE));
  // The filter window a matches a1's message, which was posted before a's own, and skips b's
  // message. So the first match is the child's.
  EXPECT_EQ(m.hwnd, a1);
  // A window filter takes the window and its children, in queue order.
  EXPECT_EQ(Drain(a, WM_USER + 5, WM_USER + 20), (Lines{"A WM_USER+10"}));
  // The earlier range call removed a's WM_USER+10, and the range 5..20 excluded a1's WM_USER+2.
  // That message is still left for this unfiltered-range drain.
  EXPECT_EQ(Drain(a), (Lines{"A1 WM_USER+2"}));
  // A window filter whose handle value is -1 selects only messages without a window, such as the
  // one posted to nullptr.
  EXPECT_EQ(Drain(MakeHandle<HWND>(static_cast<std::uintptr_t>(-1))), (Lines{"0 WM_USER+3"}));
  // Only the message for b, which matched none of the earlier filters, is left.
  EXPECT_EQ(Drain(), (Lines{"B WM_USER+1"}));
}

TEST_F(MessageQueueTest, MessagesOfADestroyedWindowAreDropped) {
  HWND a = Make("A", WS_POPUP, 0, 0, 50, 50);
  HWND b = Make("B", WS_POPUP, 0, 0, 50, 50);
  PostMessage(a, WM_USER, 0, 0);
  PostMessage(b, WM_USER, 0, 0);
  SetTimer(a, 3, 10, nullptr);
  // Destroying a removes its posted WM_USER and its timer. Without that, advancing 50 ms would
  // also queue a WM_TIMER for a.
  DestroyWindow(a);
  display().Advance(50);
  EXPECT_EQ(Drain(), (Lines{"B WM_USER"}));
  EXPECT_FALSE(KillTimer(a, 3)) << "the window's timers went with it";
}

TEST_F(MessageQueueTest, NestedLoopsEachSeeTheQuitOfTheirOwn) {
  HWND a = Make("A", WS_POPUP, 0, 0, 50, 50);
  // A handler runs a modal loop of its own; the quit that ends it is left for
  // the outer loop too, the way modal loops pass it on.
  static int innerDispatched;
  // The handler reaches the counter through static storage, and resetting it keeps repeated runs
  // of the test independent.
  innerDispatched = 0;
  rec.handlers[a] = [](UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m == WM_USER + 1) {
      LoopLabel label("inner modal loop");
      MSG msg;
      // Inside the WM_USER+1 handler, this loop dispatches WM_USER+2, which posts quit code 3. The
      // next GetMessage then returns 0 and ends the loop.
      while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        DispatchMessage(&msg);
        ++innerDispatched;
      }
      // Posting the quit again with the same code lets the outer loop end as well.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return true;
    }
    if (m == WM_USER + 2) PostQuitMessage(3);
    return false;
  };
  PostMessage(a, WM_USER + 1, 0, 0);
  PostMessage(a, WM_USER + 2, 0, 0);
  MSG msg;
  int outer = 0;
  // Only WM_USER+1 reaches the outer loop, because the inner loop dispatched WM_USER+2. The outer
  // loop then receives the re-posted quit with wParam 3.
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    DispatchMessage(&msg);
    ++outer;
  }
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(innerDispatched, 1);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageQueueTest, RegisteredMessagesShareANumberPerNameWithoutCase) {
  const UINT a = RegisterWindowMessage("SM_VELLUMCMD");
  // Registered message numbers fall in the range 0xC000 to 0xFFFF.
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  // Names that differ only in letter case get the same number.
  EXPECT_EQ(RegisterWindowMessage("sm_vellumcmd"), a);
  EXPECT_NE(RegisterWindowMessage("Another"), a);
  // An empty name registers nothing and returns 0.
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

class TimerTest : public MessageQueueTest {};

TEST_F(TimerTest, FiresOnTheVirtualClockWithoutBacklog) {
  HWND a = Make("A", WS_POPUP, 0, 0, 50, 50);
  // For a timer owned by a window, SetTimer returns the id it was given.
  EXPECT_EQ(SetTimer(a, 7, 100, nullptr), 7u);
  display().Advance(99);
  EXPECT_TRUE(Drain().empty());
  display().Advance(1);
  MSG m;
  // At 100 ms on the virtual clock, the timer has one WM_TIMER waiting.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.wParam, 7u);
  // The message's time field holds the virtual clock at the due time, here 100.
  EXPECT_EQ(m.time, 100u);
  EXPECT_TRUE(Drain().empty()) << "one WM_TIMER per period";
  // Long gaps do not pile WM_TIMERs up.
  display().Advance(1000);
  // The 1000 ms gap spans ten periods but queues only one WM_TIMER.
  EXPECT_EQ(Drain(), (Lines{"A WM_TIMER"}));

  // The same window and id replaces the timer and starts it over.
  SetTimer(a, 7, 50, nullptr);
  // Setting the timer again at 50 ms restarted it from the current time: nothing is due at 49 ms,
  // and one WM_TIMER is due at 50 ms.
  display().Advance(49);
  EXPECT_TRUE(Drain().empty());
  display().Advance(1);
  EXPECT_EQ(Drain(), (Lines{"A WM_TIMER"}));
  EXPECT_TRUE(KillTimer(a, 7));
  display().Advance(500);
  EXPECT_TRUE(Drain().empty());
  // The timer is already gone, so a second kill reports failure.
  EXPECT_FALSE(KillTimer(a, 7));
}

TEST_F(TimerTest, TimerWaitsUntilTheQueueIsOtherwiseEmpty) {
  HWND a = Make("A", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  Pump();
  SetTimer(a, 1, 10, nullptr);
  SetTimer(a, 2, 20, nullptr);
  // At 25 ms both timers are due (10 ms and 20 ms), but they are queued behind the posted message
  // and the paint.
  display().Advance(25);
  PostMessage(a, WM_USER, 0, 0);
  InvalidateRect(a, nullptr, TRUE);
  MSG m;
  Lines got;
  // Each message is dispatched as it is taken, so painting validates the window and the loop ends
  // once the queue is empty.
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    got.push_back(MessageName(m.message) + (m.message == WM_TIMER ? " " + std::to_string(m.wParam) : ""));
    DispatchMessage(&m);
  }
  EXPECT_EQ(got, (Lines{"WM_USER", "WM_PAINT", "WM_TIMER 1", "WM_TIMER 2"}));
}

// Each call of CountingTimerProc appends one line here. A test clears the list before use.
std::vector<std::string> procCalls;
void CountingTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
  procCalls.push_back((hwnd ? "w" : "thread") + std::string(" ") + MessageName(msg) + " " + std::to_string(id) +
                      " @" + std::to_string(time));
}

TEST_F(TimerTest, TimerProcIsCalledByDispatch) {
  procCalls.clear();
  // With no window and id 0, SetTimer creates a thread timer and returns a new nonzero id.
  const UINT_PTR id = SetTimer(nullptr, 0, 30, CountingTimerProc);
  ASSERT_NE(id, 0u);
  EXPECT_NE(SetTimer(nullptr, 0, 30, CountingTimerProc), id) << "each thread timer gets its own id";
  KillTimer(nullptr, id + 1);
  // GetMessage waits on the virtual clock: it jumps to the timer's due time.
  MSG m;
  // The queue is empty and the only timer is due at 30 ms, so GetMessage moves the virtual clock
  // forward to 30 and returns the WM_TIMER.
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(GetTickCount(), 30u);
  // Dispatching a windowless WM_TIMER calls the timer procedure with a null window, the message,
  // the timer id and the time, 30.
  DispatchMessage(&m);
  EXPECT_EQ(procCalls, (Lines{"thread WM_TIMER " + std::to_string(id) + " @30"}));
  // A posted WM_TIMER whose lParam is no live timer's procedure calls nothing.
  KillTimer(nullptr, id);
  // After the kill, the copy still carries the procedure in lParam, but no live timer matches it,
  // so dispatching it adds no call.
  MSG forged = m;
  DispatchMessage(&forged);
  EXPECT_EQ(procCalls.size(), 1u);
}

TEST_F(TimerTest, AWaitWithNothingToWaitForFailsLoudly) {
  MSG m;
  try {
    LoopLabel label("test loop");
    // The queue is empty and there are no timers, so this wait could never end. GetMessage throws
    // BlockedLoopError instead of returning, and the error text names the active loop label.
    GetMessage(&m, nullptr, 0, 0);
    FAIL() << "GetMessage returned";
  } catch (const BlockedLoopError& e) {
    EXPECT_NE(std::string(e.what()).find("test loop"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace win::test
