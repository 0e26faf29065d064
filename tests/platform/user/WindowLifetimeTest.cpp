// Creation and destruction order, the CBT hook, subclassing, properties,
// re-entrant sends and stale handles.
#include "UserTestSupport.h"

#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/user/WindowTreeDump.h"

namespace win::test {
namespace {

using Lines = std::vector<std::string>;

// The fixture inherits the recording setup and teardown from UserTest unchanged.
class WindowLifetimeTest : public UserTest {};

TEST_F(WindowLifetimeTest, CreationAndDestructionOrderOfAFamily) {
  // The filter keeps only the creation, sizing, showing, activation and destruction messages, so
  // the expected list stays readable.
  rec.Only({WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY,
            WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP,
            WM_DESTROY, WM_NCDESTROY});
  HWND p = Make("P", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HWND a = Make("A", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, p);
  HWND b = Make("B", WS_CHILD | WS_VISIBLE, 10, 40, 50, 20, p);
  HWND o = Make("O", WS_POPUP | WS_VISIBLE, 150, 150, 80, 60, p);
  ASSERT_TRUE(p && a && b && o);
  RECT pc;
  GetClientRect(p, &pc);
  POINT pcOrigin{0, 0};
  ClientToScreen(p, &pcOrigin);
  // P's client size and origin depend on the frame metrics, so they are read back from the window
  // instead of being written into the expectation.
  const std::string pSize = std::to_string(pc.right) + "," + std::to_string(pc.bottom);
  const std::string pMove = std::to_string(pcOrigin.x) + "," + std::to_string(pcOrigin.y);
  EXPECT_EQ(rec.Lines(), (Lines{
                             "P WM_GETMINMAXINFO", "P WM_NCCREATE", "P WM_NCCALCSIZE", "P WM_CREATE",
                             "P WM_SIZE " + pSize, "P WM_MOVE " + pMove, "P WM_SHOWWINDOW 1",
                             "P WM_WINDOWPOSCHANGING", "P WM_ACTIVATEAPP 1", "P WM_NCACTIVATE 1",
                             "P WM_ACTIVATE active other=0", "P WM_WINDOWPOSCHANGED",
                             // Children: created at the bottom of the z-order, parent told.
                             "A WM_NCCREATE", "A WM_NCCALCSIZE", "A WM_CREATE", "A WM_SIZE 50,20", "A WM_MOVE 10,10",
                             "P WM_PARENTNOTIFY WM_CREATE A", "A WM_SHOWWINDOW 1", "A WM_WINDOWPOSCHANGING",
                             "A WM_WINDOWPOSCHANGED",
                             "B WM_NCCREATE", "B WM_NCCALCSIZE", "B WM_CREATE", "B WM_SIZE 50,20", "B WM_MOVE 10,40",
                             "P WM_PARENTNOTIFY WM_CREATE B", "B WM_SHOWWINDOW 1", "B WM_WINDOWPOSCHANGING",
                             "B WM_WINDOWPOSCHANGED",
                             // The owned popup takes the activation from its owner.
                             "O WM_NCCREATE", "O WM_NCCALCSIZE", "O WM_CREATE", "O WM_SIZE 80,60",
                             "O WM_MOVE 150,150", "O WM_SHOWWINDOW 1", "O WM_WINDOWPOSCHANGING",
                             "P WM_NCACTIVATE 0", "P WM_ACTIVATE inactive other=O", "O WM_NCACTIVATE 1",
                             "O WM_ACTIVATE active other=P", "O WM_WINDOWPOSCHANGED"}));
  // B is created below A, so A is the first child and B follows it in z-order.
  EXPECT_EQ(GetWindow(p, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(o, GW_OWNER), p);
  EXPECT_EQ(GetParent(o), p);  // a popup answers its owner
  // O, the last window shown, is the topmost top-level window.
  EXPECT_EQ(GetTopWindow(nullptr), o);

  // Clear() keeps the filter set above and only empties the log.
  rec.Clear();
  ASSERT_TRUE(DestroyWindow(p));
  EXPECT_EQ(rec.Lines(), (Lines{
                             // Owned windows go first; a window on its way out is not activated.
                             "O WM_WINDOWPOSCHANGING", "O WM_NCACTIVATE 0", "O WM_ACTIVATE inactive other=0",
                             "O WM_ACTIVATEAPP 0", "P WM_ACTIVATEAPP 0", "O WM_WINDOWPOSCHANGED", "O WM_DESTROY",
                             "O WM_NCDESTROY", "P WM_WINDOWPOSCHANGING", "P WM_WINDOWPOSCHANGED",
                             // WM_DESTROY pre-order, WM_NCDESTROY post-order.
                             "P WM_DESTROY", "A WM_DESTROY", "B WM_DESTROY", "A WM_NCDESTROY", "B WM_NCDESTROY",
                             "P WM_NCDESTROY"}));
  // Destroying P also destroys its children and its owned popup, so all four handles become
  // invalid.
  for (HWND h : {p, a, b, o}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

// T is a top-level popup and M its child. G's creation notifies M and then T. Q has
// WS_EX_NOPARENTNOTIFY, so it notifies nobody.
TEST_F(WindowLifetimeTest, ParentNotifyClimbsTheChainUnlessRefused) {
  HWND top = Make("T", WS_POPUP, 0, 0, 100, 100);
  HWND mid = Make("M", WS_CHILD, 0, 0, 50, 50, top);
  // Only() also empties the log, so T's and M's own creation is not part of what is checked.
  rec.Only({WM_PARENTNOTIFY});
  Make("G", WS_CHILD, 0, 0, 10, 10, mid);
  Make("Q", WS_CHILD, 0, 0, 10, 10, mid, WS_EX_NOPARENTNOTIFY);
  HWND quietMid = Make("QM", WS_CHILD, 0, 0, 50, 50, top, WS_EX_NOPARENTNOTIFY);
  // This drops the lines logged for G, Q and QM, so the next expectation sees only H.
  rec.Clear();
  Make("H", WS_CHILD, 0, 0, 10, 10, quietMid);
  // H notifies its parent; the parent refuses notifications, so the chain stops there.
  EXPECT_EQ(rec.Lines(), (Lines{"QM WM_PARENTNOTIFY WM_CREATE H"}));
  rec.Clear();
  HWND g2 = Make("G2", WS_CHILD, 0, 0, 10, 10, mid);
  // Destroy notifications climb the chain in the same order as create notifications.
  DestroyWindow(g2);
  EXPECT_EQ(rec.Lines(), (Lines{"M WM_PARENTNOTIFY WM_CREATE G2", "T WM_PARENTNOTIFY WM_CREATE G2",
                                "M WM_PARENTNOTIFY WM_DESTROY G2", "T WM_PARENTNOTIFY WM_DESTROY G2"}));
}

TEST_F(WindowLifetimeTest, CreationRefusedByTheWindowItself) {
  struct Case {
    UINT message;
    LRESULT answer;
    Lines expected;
  };
  // Answering FALSE to WM_NCCREATE skips WM_CREATE and WM_DESTROY but still delivers WM_NCDESTROY.
  // Answering -1 to WM_CREATE gives the full destroy pair.
  const Case cases[] = {
      {WM_NCCREATE, FALSE, {"X WM_NCCREATE", "X WM_NCDESTROY"}},
      {WM_CREATE, -1, {"X WM_NCCREATE", "X WM_CREATE", "X WM_DESTROY", "X WM_NCDESTROY"}},
  };
  for (const Case& c : cases) {
    // The reset per case drops the handler and the name attached for the previous case's window.
    rec.Reset();
    rec.Only({WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY});
    // Both the hook and the handler are lambdas without captures. They reach the current case and
    // the new handle through these statics.
    static const Case* current = nullptr;
    static HWND seen = nullptr;
    current = &c;
    seen = nullptr;
    // The refusal is attached as soon as the handle exists.
    HHOOK attach = SetWindowsHookEx(
        WH_CBT,
        [](int code, WPARAM wParam, LPARAM) -> LRESULT {
          if (code == HCBT_CREATEWND) {
            seen = reinterpret_cast<HWND>(wParam);
            Recorder::Get().Name(seen, "X");
            // HCBT_CREATEWND comes before any message, so the refusing handler is already in place
            // when WM_NCCREATE arrives.
            Recorder::Get().handlers[seen] = [](UINT m, WPARAM, LPARAM, LRESULT& r) {
              if (m != current->message) return false;
              r = current->answer;
              return true;
            };
          }
          // Returning 0 lets the creation go ahead, so the refusal comes from the window procedure
          // and not from the hook.
          return 0;
        },
        nullptr, 0);
    HWND h = CreateWindowEx(0, kRecClass, "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    UnhookWindowsHookEx(attach);
    EXPECT_EQ(h, nullptr) << MessageName(c.message);
    // The handle seen by the hook is already invalid once creation has failed.
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_EQ(rec.Lines(), c.expected) << MessageName(c.message);
  }
}

// LoggingCbtHook is a plain hook procedure, so its log and the code it refuses are globals. A
// refuseCode of -1 matches no code, so nothing is refused.
std::vector<std::string>* hookLog = nullptr;
int refuseCode = -1;

LRESULT LoggingCbtHook(int code, WPARAM wParam, LPARAM lParam) {
  HWND h = reinterpret_cast<HWND>(wParam);
  // The array is indexed by the HCBT_ code values 0 to 9, but only codes 3, 4 and 5 (create,
  // destroy and activate) are ever looked up.
  const char* names[] = {"MOVESIZE", "MINMAX", "QS", "CREATEWND", "DESTROYWND", "ACTIVATE", "", "", "", "SETFOCUS"};
  if (code == HCBT_CREATEWND || code == HCBT_DESTROYWND || code == HCBT_ACTIVATE) {
    std::string line = std::string("hook ") + names[code] + " ";
    if (code == HCBT_CREATEWND) {
      // For creation, the name comes from the CREATESTRUCT, so it does not depend on whether the
      // recorder has named the window yet.
      line += reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs->lpszName;
    } else {
      line += Recorder::Get().NameOf(h);
    }
    if (code == HCBT_ACTIVATE)
      line += " from=" + Recorder::Get().NameOf(reinterpret_cast<CBTACTIVATESTRUCT*>(lParam)->hWndActive);
    hookLog->push_back(line);
  }
  // A nonzero result refuses the event. Any other code is passed along the chain.
  if (code == refuseCode) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook adds pseudo-messages to the recorder: WM_USER+1 or +2 for creation, +3 for activation
// and +4 for destruction. They land in one stream with the real messages, so their relative order
// can be checked.
TEST_F(WindowLifetimeTest, CbtHookCreateWndComesBeforeAnyMessage) {
  // One stream: the hook writes into the recorder too.
  static Recorder* r = nullptr;
  r = &rec;
  HHOOK hook = SetWindowsHookEx(
      WH_CBT,
      [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (code == HCBT_CREATEWND) {
          HWND h = reinterpret_cast<HWND>(wParam);
          r->Name(h, reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs->lpszName);
          // The window exists already: its handle is valid and it knows its class.
          r->Add(h, IsWindow(h) && GetClassNameString(h) == kRecClass ? WM_USER + 1 : WM_USER + 2, 0, 0);
        }
        if (code == HCBT_ACTIVATE) r->Add(reinterpret_cast<HWND>(wParam), WM_USER + 3, 0, 0);
        if (code == HCBT_DESTROYWND) r->Add(reinterpret_cast<HWND>(wParam), WM_USER + 4, 0, 0);
        return 0;
      },
      nullptr, 0);
  rec.Only({WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4, WM_NCCREATE, WM_NCACTIVATE, WM_DESTROY});
  HWND w = CreateWindowEx(0, kRecClass, "W", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(w);
  // Each hook event comes just before the messages it allows: creation before WM_NCCREATE,
  // activation before WM_NCACTIVATE, and destruction before the deactivation that precedes
  // WM_DESTROY.
  EXPECT_EQ(rec.Lines(), (Lines{"W WM_USER+1", "W WM_NCCREATE", "W WM_USER+3", "W WM_NCACTIVATE 1", "W WM_USER+4",
                                "W WM_NCACTIVATE 0", "W WM_DESTROY"}));
  UnhookWindowsHookEx(hook);
}

TEST_F(WindowLifetimeTest, CbtHookCanRefuseEachEvent) {
  std::vector<std::string> log;
  hookLog = &log;
  HHOOK hook = SetWindowsHookEx(WH_CBT, LoggingCbtHook, nullptr, 0);

  refuseCode = HCBT_CREATEWND;
  rec.Only({WM_NCCREATE, WM_NCDESTROY, WM_DESTROY});
  // Make's own naming hook is newer and runs first, and then passes HCBT_CREATEWND on to
  // LoggingCbtHook, which refuses it.
  HWND refused = Make("R", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  EXPECT_EQ(refused, nullptr);
  EXPECT_TRUE(rec.Lines().empty()) << "a refused window never hears a message";
  // No top-level window exists, which shows that the refused window was not left in the z-order.
  EXPECT_EQ(GetTopWindow(nullptr), nullptr);

  refuseCode = -1;
  HWND a = Make("A", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  HWND b = Make("B", WS_POPUP | WS_VISIBLE, 20, 0, 10, 10);
  ASSERT_EQ(GetActiveWindow(), b);

  refuseCode = HCBT_ACTIVATE;
  rec.Only({WM_NCACTIVATE, WM_ACTIVATE});
  rec.Clear();
  // A refused activation returns null, leaves B active and sends no activation messages.
  EXPECT_EQ(SetActiveWindow(a), nullptr);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_TRUE(rec.Lines().empty());

  refuseCode = HCBT_DESTROYWND;
  // Refusing HCBT_DESTROYWND makes DestroyWindow fail and keeps the window alive until the refusal
  // is lifted.
  EXPECT_FALSE(DestroyWindow(a));
  EXPECT_TRUE(IsWindow(a));
  refuseCode = -1;
  EXPECT_TRUE(DestroyWindow(a));
  UnhookWindowsHookEx(hook);
}

TEST_F(WindowLifetimeTest, HooksChainNewestFirstAndMayUnhookThemselves) {
  static std::vector<int> calls;
  // Both hook procedures pass events on with their own handle, so the handles live in statics that
  // the lambdas can reach.
  static HHOOK first = nullptr, second = nullptr;
  calls.clear();
  first = SetWindowsHookEx(
      WH_CBT,
      [](int code, WPARAM w, LPARAM l) -> LRESULT {
        calls.push_back(1);
        return CallNextHookEx(first, code, w, l);
      },
      nullptr, 0);
  second = SetWindowsHookEx(
      WH_CBT,
      [](int code, WPARAM w, LPARAM l) -> LRESULT {
        calls.push_back(2);
        // The hook removes itself on its first call. The test shows that the CallNextHookEx after
        // it still reaches the first hook.
        UnhookWindowsHookEx(second);  // removed while running, still passes on
        return CallNextHookEx(second, code, w, l);
      },
      nullptr, 0);
  HWND w = Make("W", WS_POPUP, 0, 0, 10, 10);
  ASSERT_NE(w, nullptr);
  // Make() installs its own naming hook around the call; ours follow it.
  EXPECT_EQ(calls, (std::vector<int>{2, 1}));
  calls.clear();
  DestroyWindow(w);
  // Only the first hook is still installed, so destruction is logged once.
  EXPECT_EQ(calls, (std::vector<int>{1}));
  // The second handle is no longer installed, so a second unhook fails and sets
  // ERROR_INVALID_HOOK_HANDLE.
  EXPECT_FALSE(UnhookWindowsHookEx(second));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
  EXPECT_TRUE(UnhookWindowsHookEx(first));
}

// Three subclass procedures, each keeping the procedure it replaced.
WNDPROC previous[4];
// Each layer logs WM_USER as WM_USER+n and then forwards every message to the procedure it
// replaced. previous[0] and kSubs[0] are unused, so that the index matches n.
LRESULT Sub(int n, HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) Recorder::Get().Add(h, WM_USER + n, 0, 0);
  return CallWindowProc(previous[n], h, m, w, l);
}
LRESULT Sub1(HWND h, UINT m, WPARAM w, LPARAM l) { return Sub(1, h, m, w, l); }
LRESULT Sub2(HWND h, UINT m, WPARAM w, LPARAM l) { return Sub(2, h, m, w, l); }
LRESULT Sub3(HWND h, UINT m, WPARAM w, LPARAM l) { return Sub(3, h, m, w, l); }
const WNDPROC kSubs[4] = {nullptr, Sub1, Sub2, Sub3};

TEST_F(WindowLifetimeTest, SubclassChainsUnwindInAnyOrderThePlatformsWay) {
  HWND w = Make("W", WS_POPUP, 0, 0, 10, 10);
  rec.Only({WM_USER, WM_USER + 1, WM_USER + 2, WM_USER + 3});
  // chain() sends one WM_USER and returns the layers that saw it, from outermost to innermost.
  auto chain = [&] {
    rec.Clear();
    SendMessage(w, WM_USER, 0, 0);
    std::string s;
    // The substr(2) removes the "W " window-name prefix from each line.
    for (const std::string& l : rec.Lines()) s += l.substr(2) + " ";
    return s;
  };
  auto install = [&] {
    for (int n = 1; n <= 3; ++n)
      previous[n] = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(kSubs[n])));
  };
  // Installed 1, 2, 3: the newest runs first.
  install();
  EXPECT_EQ(chain(), "WM_USER+3 WM_USER+2 WM_USER+1 WM_USER ");
  // Removed newest first: each restore hands back the one it replaced.
  for (int n = 3; n >= 1; --n)
    EXPECT_EQ(SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous[n])),
              reinterpret_cast<LONG_PTR>(kSubs[n]));
  EXPECT_EQ(chain(), "WM_USER ");
  EXPECT_EQ(GetWindowLongPtr(w, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(RecordingProc));

  // Removed out of order: the middle one restores what it replaced, which
  // drops the newer one that had been chained on top of it.
  install();
  // previous[2] is Sub1, so Sub1 becomes the top layer and Sub2 and Sub3 drop out of the chain.
  SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous[2]));
  EXPECT_EQ(chain(), "WM_USER+1 WM_USER ");
  // The dropped one restoring later puts the middle one back in.
  SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous[3]));
  EXPECT_EQ(chain(), "WM_USER+2 WM_USER+1 WM_USER ");
  // A careful subclass checks that it is on top before restoring.
  if (GetWindowLongPtr(w, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(Sub2))
    SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous[2]));
  // previous[1] is RecordingProc, so this empties the chain.
  SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous[1]));
  EXPECT_EQ(chain(), "WM_USER ");
}

WNDPROC wrapperPrevious = nullptr;
// On WM_NCDESTROY, this procedure removes its property and puts the previous procedure back before
// forwarding. The forwarded WM_NCDESTROY therefore already sees the property gone.
LRESULT WrapperProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCDESTROY) {
    // Detach before the previous procedure sees the end.
    RemoveProp(h, "ACSBSC");
    SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(wrapperPrevious));
  }
  return CallWindowProc(wrapperPrevious, h, m, w, l);
}

TEST_F(WindowLifetimeTest, PropertyRemovedBeforeThePreviousProcedureSeesNcDestroy) {
  HWND w = Make("W", WS_POPUP, 0, 0, 10, 10);
  ASSERT_TRUE(SetProp(w, "ACSBSC", MakeHandle<HANDLE>(0x1234)));
  ASSERT_TRUE(SetProp(w, "Other", MakeHandle<HANDLE>(0x99)));
  // Property names compare without regard to case, so "OTHER" below replaces the value of "Other"
  // instead of adding a second property.
  EXPECT_EQ(GetProp(w, "acsbsc"), MakeHandle<HANDLE>(0x1234)) << "names compare without regard to case";
  EXPECT_TRUE(SetProp(w, "OTHER", MakeHandle<HANDLE>(0x98)));
  EXPECT_EQ(GetProp(w, "other"), MakeHandle<HANDLE>(0x98));
  wrapperPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(WrapperProc)));

  static HANDLE seenWrapper, seenOther;
  // The 0xDEAD sentinel shows that the handler really ran on WM_NCDESTROY. Neither expected value
  // equals it.
  seenWrapper = seenOther = MakeHandle<HANDLE>(0xDEAD);
  rec.handlers[w] = [w](UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m == WM_NCDESTROY) {
      seenWrapper = GetProp(w, "ACSBSC");
      seenOther = GetProp(w, "Other");
    }
    return false;
  };
  DestroyWindow(w);
  EXPECT_EQ(seenWrapper, nullptr);
  EXPECT_EQ(seenOther, MakeHandle<HANDLE>(0x98)) << "other properties last until WM_NCDESTROY is over";
  // After destruction, the property lookup fails because the handle itself is invalid, which is
  // why the error is ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_EQ(GetProp(w, "Other"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// The nested sends sum up: B's WM_USER+3 gives 100 + 1000 from A's WM_USER+4, which is 1100. A's
// WM_USER+1 adds 10 from WM_USER+2, for a total of 1110.
TEST_F(WindowLifetimeTest, ReentrantSendsNestAndReturnTheirResults) {
  HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
  HWND b = Make("B", WS_POPUP, 0, 0, 10, 10);
  rec.Only({WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4});
  rec.Clear();
  rec.handlers[a] = [a, b](UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m == WM_USER + 1) {
      r = SendMessage(a, WM_USER + 2, 0, 0) + SendMessage(b, WM_USER + 3, 0, 0);
      return true;
    }
    // The comma expression stores the result and returns true, meaning handled.
    if (m == WM_USER + 2) return r = 10, true;
    if (m == WM_USER + 4) return r = 1000, true;
    return false;
  };
  rec.handlers[b] = [a](UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m == WM_USER + 3) return r = 100 + SendMessage(a, WM_USER + 4, 0, 0), true;
    return false;
  };
  EXPECT_EQ(SendMessage(a, WM_USER + 1, 0, 0), 1110);
  EXPECT_EQ(rec.Lines(), (Lines{"A WM_USER+1", "A WM_USER+2", "B WM_USER+3", "A WM_USER+4"}));
}

TEST_F(WindowLifetimeTest, WindowDestroyedInsideItsOwnHandler) {
  HWND top = Make("T", WS_POPUP, 0, 0, 100, 100);
  HWND child = Make("C", WS_CHILD, 0, 0, 10, 10, top);
  rec.Only({WM_USER + 5, WM_DESTROY, WM_NCDESTROY});
  rec.Clear();
  // The child destroys its parent (and so itself) while handling a message,
  // and tries again from inside its own WM_DESTROY.
  rec.handlers[child] = [top, child](UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m == WM_USER + 5) {
      EXPECT_TRUE(DestroyWindow(top));
      EXPECT_FALSE(IsWindow(child));
      r = 42;
      return true;
    }
    // This second DestroyWindow runs while the child is already being destroyed. The expected
    // lines show it adds no further WM_DESTROY or WM_NCDESTROY.
    if (m == WM_DESTROY) DestroyWindow(child);
    return false;
  };
  EXPECT_EQ(SendMessage(child, WM_USER + 5, 0, 0), 42);
  EXPECT_EQ(rec.Lines(),
            (Lines{"C WM_USER+5", "T WM_DESTROY", "C WM_DESTROY", "C WM_NCDESTROY", "T WM_NCDESTROY"}));
  SetLastError(0);
  // A send to the destroyed handle returns 0 and sets ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_EQ(SendMessage(child, WM_USER + 5, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowLifetimeTest, ClassesCompareWithoutCaseAndCannotGoWhileInUse) {
  WNDCLASS wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "recorder";
  // "recorder" matches the "Recorder" class registered in SetUp, because class names compare
  // without regard to case.
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  HWND w = CreateWindowEx(0, "RECORDER", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetClassNameString(w), "Recorder");
  char small[4];
  // A 4-byte buffer holds 3 characters and the terminator, and the call returns the 3 characters
  // copied.
  EXPECT_EQ(GetClassName(w, small, sizeof small), 3);
  EXPECT_STREQ(small, "Rec");
  // A class cannot be unregistered while a window of that class exists.
  EXPECT_FALSE(UnregisterClass("Recorder", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("RECORDER", nullptr));
  EXPECT_EQ(CreateWindowEx(0, "Recorder", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  WNDCLASS info;
  EXPECT_FALSE(GetClassInfo(nullptr, "Recorder", &info));
  EXPECT_TRUE(GetClassInfo(nullptr, "recorderdbl", &info));
  EXPECT_EQ(info.style, CS_DBLCLKS);
  // The lookup reports the style and extra-byte count that SetUp registered.
  EXPECT_EQ(info.cbWndExtra, 16);
}

TEST_F(WindowLifetimeTest, WindowLongsAndExtraBytes) {
  HWND top = Make("T", WS_POPUP, 0, 0, 100, 100);
  // The id 77 travels in the menu slot, which is why GWL_ID and GetDlgItem find it.
  HWND child = Make("C", WS_CHILD, 0, 0, 10, 10, top, 0, kRecClass, 77);
  // The owner passed is a child window, so the top-level T becomes the owner instead.
  HWND owned = Make("O", WS_POPUP, 0, 0, 10, 10, child);
  EXPECT_EQ(GetWindowLongPtr(child, GWL_ID), 77);
  EXPECT_EQ(GetDlgCtrlID(child), 77);
  EXPECT_EQ(GetDlgItem(top, 77), child);
  EXPECT_EQ(GetDlgItem(top, 78), nullptr);
  EXPECT_EQ(GetWindowLongPtr(child, GWL_HWNDPARENT), reinterpret_cast<LONG_PTR>(top));
  EXPECT_EQ(GetWindowLongPtr(owned, GWL_HWNDPARENT), reinterpret_cast<LONG_PTR>(top)) << "owner is the root";
  EXPECT_EQ(SetWindowLongPtr(child, GWL_USERDATA, 5), 0);
  EXPECT_EQ(GetWindowLongPtr(child, GWL_USERDATA), 5);
  // Extra bytes: 16 of them hold two pointer-sized slots.
  EXPECT_EQ(SetWindowLongPtr(child, 8, 0x55), 0);
  EXPECT_EQ(GetWindowLongPtr(child, 8), 0x55);
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtr(child, 9), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);

  rec.Only({WM_STYLECHANGING, WM_STYLECHANGED});
  rec.Clear();
  rec.handlers[child] = [](UINT m, WPARAM, LPARAM l, LRESULT&) {
    // The handler may change the new style on its way in.
    if (m == WM_STYLECHANGING) reinterpret_cast<STYLESTRUCT*>(l)->styleNew |= WS_TABSTOP;
    return false;
  };
  // The old style is just WS_CHILD because the child was made without WS_VISIBLE. The stored style
  // picks up the WS_TABSTOP that the handler added.
  const LONG_PTR old = SetWindowLongPtr(child, GWL_STYLE, WS_CHILD | WS_BORDER);
  EXPECT_EQ(old, static_cast<LONG_PTR>(WS_CHILD));
  EXPECT_EQ(GetWindowLongPtr(child, GWL_STYLE), static_cast<LONG_PTR>(WS_CHILD | WS_BORDER | WS_TABSTOP));
  EXPECT_EQ(rec.Lines(), (Lines{"C WM_STYLECHANGING", "C WM_STYLECHANGED"}));
}

TEST_F(WindowLifetimeTest, WindowTextTravelsByMessages) {
  HWND w = Make("W", WS_POPUP, 0, 0, 10, 10);
  rec.Only({WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH});
  // The text is non-ASCII UTF-8 and must round-trip unchanged.
  EXPECT_TRUE(SetWindowText(w, "Обзор"));
  EXPECT_EQ(GetWindowTextString(w), "Обзор");
  // Reading the text asks for its length first and then fetches it, both by messages to the
  // window.
  EXPECT_EQ(rec.Lines(), (Lines{"W WM_SETTEXT", "W WM_GETTEXTLENGTH", "W WM_GETTEXT"}));
  // A procedure that answers on its own is what callers see.
  rec.handlers[w] = [](UINT m, WPARAM wParam, LPARAM lParam, LRESULT& r) {
    if (m == WM_GETTEXTLENGTH) return r = 2, true;
    // "hi" needs 3 bytes with its terminator, so the handler passes WM_GETTEXT on when the buffer
    // is smaller.
    if (m != WM_GETTEXT || wParam < 3) return false;
    std::strcpy(reinterpret_cast<char*>(lParam), "hi");
    return r = 2, true;
  };
  EXPECT_EQ(GetWindowTextString(w), "hi");
  char small[2];
  EXPECT_EQ(GetWindowText(w, small, sizeof small), 0) << "too small for the procedure above: it declines";
}

TEST_F(WindowLifetimeTest, StaleAndForeignHandlesFailCleanly) {
  HWND destroyed = Make("D", WS_POPUP, 0, 0, 10, 10);
  DestroyWindow(destroyed);
  HRGN region = CreateRectRgn(0, 0, 1, 1);
  // The four bad handles are a destroyed window, a live region handle reused as a window, an
  // arbitrary value and -5. Each must be rejected by every call below.
  const HWND handles[] = {destroyed, MakeHandle<HWND>(HandleValue(region)), MakeHandle<HWND>(0x12345678),
                          MakeHandle<HWND>(static_cast<std::uintptr_t>(-5))};
  struct Call {
    const char* name;
    std::function<bool(HWND)> failsCleanly;  // true when it answered the failure value
  };
  MSG msg;
  RECT r;
  POINT pt{};
  PAINTSTRUCT ps;
  char buf[8];
  // Each entry returns true when the call produced its documented failure value. For example,
  // GetMessage must return -1, not 0.
  const Call calls[] = {
      {"IsWindow", [](HWND h) { return !IsWindow(h); }},
      {"DestroyWindow", [](HWND h) { return !DestroyWindow(h); }},
      {"SendMessage", [](HWND h) { return SendMessage(h, WM_USER, 0, 0) == 0; }},
      {"PostMessage", [](HWND h) { return !PostMessage(h, WM_USER, 0, 0); }},
      {"GetWindowLongPtr", [](HWND h) { return GetWindowLongPtr(h, GWL_STYLE) == 0; }},
      {"SetWindowLongPtr", [](HWND h) { return SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Sub1)) == 0; }},
      {"SetWindowPos", [](HWND h) { return !SetWindowPos(h, nullptr, 0, 0, 5, 5, SWP_NOZORDER); }},
      {"ShowWindow", [](HWND h) { return !ShowWindow(h, SW_SHOW); }},
      {"EnableWindow", [](HWND h) { return !EnableWindow(h, FALSE); }},
      {"GetWindowRect", [&](HWND h) { return !GetWindowRect(h, &r); }},
      {"ClientToScreen", [&](HWND h) { return !ClientToScreen(h, &pt); }},
      {"GetDC", [](HWND h) { return GetDC(h) == nullptr; }},
      {"GetWindowDC", [](HWND h) { return GetWindowDC(h) == nullptr; }},
      {"BeginPaint", [&](HWND h) { return BeginPaint(h, &ps) == nullptr; }},
      {"InvalidateRect", [](HWND h) { return !InvalidateRect(h, nullptr, TRUE); }},
      {"UpdateWindow", [](HWND h) { return !UpdateWindow(h); }},
      {"SetProp", [](HWND h) { return !SetProp(h, "x", MakeHandle<HANDLE>(1)); }},
      {"GetProp", [](HWND h) { return GetProp(h, "x") == nullptr; }},
      {"SetWindowText", [](HWND h) { return !SetWindowText(h, "x"); }},
      {"GetWindowText", [&](HWND h) { return GetWindowText(h, buf, sizeof buf) == 0 && buf[0] == 0; }},
      {"GetClassName", [&](HWND h) { return GetClassName(h, buf, sizeof buf) == 0; }},
      {"GetParent", [](HWND h) { return GetParent(h) == nullptr; }},
      {"GetWindow", [](HWND h) { return GetWindow(h, GW_CHILD) == nullptr; }},
      {"SetParent", [](HWND h) { return SetParent(h, nullptr) == nullptr; }},
      {"EnumChildWindows", [](HWND h) { return !EnumChildWindows(h, [](HWND, LPARAM) { return TRUE; }, 0); }},
      {"SetFocus", [](HWND h) { return SetFocus(h) == nullptr; }},
      {"SetActiveWindow", [](HWND h) { return SetActiveWindow(h) == nullptr; }},
      {"SetCapture", [](HWND h) { return SetCapture(h) == nullptr; }},
      {"SetTimer", [](HWND h) { return SetTimer(h, 1, 10, nullptr) == 0; }},
      {"SetWindowRgn", [](HWND h) { return SetWindowRgn(h, nullptr, TRUE) == 0; }},
      {"GetMessage", [&](HWND h) { return GetMessage(&msg, h, 0, 0) == -1; }},
      {"PeekMessage", [&](HWND h) { return !PeekMessage(&msg, h, 0, 0, PM_REMOVE); }},
      {"TrackMouseEvent", [](HWND h) {
         TRACKMOUSEEVENT t;
         t.dwFlags = TME_LEAVE;
         t.hwndTrack = h;
         return !TrackMouseEvent(&t);
       }},
  };
  // Every call is tried with every handle, and each one except IsWindow must also set
  // ERROR_INVALID_WINDOW_HANDLE.
  for (HWND h : handles) {
    for (const Call& c : calls) {
      SetLastError(0);
      EXPECT_TRUE(c.failsCleanly(h)) << c.name << " with " << HandleValue(h);
      // IsWindow answers without touching the last error, like the platform's.
      if (std::string(c.name) != "IsWindow") {
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE) << c.name << " with " << HandleValue(h);
      }
    }
  }
  // Rejecting the region handle as a window must leave it a valid region.
  EXPECT_EQ(GetObjectType(MakeHandle<HGDIOBJ>(HandleValue(region))), OBJ_REGION) << "the region is untouched";
  DeleteObject(MakeHandle<HGDIOBJ>(HandleValue(region)));
}

TEST_F(WindowLifetimeTest, EnumerationVisitsDescendantsDepthFirstAndStops) {
  HWND top = Make("T", WS_POPUP, 0, 0, 100, 100);
  HWND a = Make("A", WS_CHILD, 0, 0, 10, 10, top);
  HWND a1 = Make("A1", WS_CHILD, 0, 0, 5, 5, a);
  HWND b = Make("B", WS_CHILD, 0, 0, 10, 10, top);
  static std::vector<HWND> seen;
  static HWND stopAt;
  seen.clear();
  stopAt = nullptr;
  // A lambda without captures converts to the enumeration callback, so it keeps its results in
  // statics. Returning FALSE at stopAt ends the walk.
  auto visit = [](HWND h, LPARAM) -> BOOL {
    seen.push_back(h);
    return h != stopAt;
  };
  EnumChildWindows(top, visit, 0);
  // The walk is depth-first: A1, A's child, comes before B, A's sibling.
  EXPECT_EQ(seen, (std::vector<HWND>{a, a1, b}));
  seen.clear();
  stopAt = a1;
  // When the callback stops the walk, EnumChildWindows returns FALSE and no later window is
  // visited.
  EXPECT_FALSE(EnumChildWindows(top, visit, 0));
  EXPECT_EQ(seen, (std::vector<HWND>{a, a1}));
  EXPECT_TRUE(IsChild(top, a1));
  EXPECT_FALSE(IsChild(a1, top));
  EXPECT_EQ(GetAncestor(a1, GA_ROOT), top);
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  // Disabling B adds WS_DISABLED, turning its style 0x40000000 into 0x48000000. None of the
  // windows has WS_VISIBLE, so the dump shows each one as hidden.
  EnableWindow(b, FALSE);
  EXPECT_EQ(DumpWindowTree(top),
            "Recorder \"T\" id=0 (0,0)-(100,100) style=0x80000000 hidden\n"
            "  Recorder \"A\" id=0 (0,0)-(10,10) style=0x40000000 hidden\n"
            "    Recorder \"A1\" id=0 (0,0)-(5,5) style=0x40000000 hidden\n"
            "  Recorder \"B\" id=0 (0,0)-(10,10) style=0x48000000 hidden disabled\n");
}

}  // namespace
}  // namespace win::test
