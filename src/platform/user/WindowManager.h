#pragma once
// The one home of the window manager's state: windows, classes, z-order, focus,
// activation, capture, the message queue, timers, hooks, key state, cursor and
// hover tracking. Every user call reads and writes it through Wm(); nothing of
// it lives in scattered statics.
//
// Windows live behind HandleTable handles (kTagWindow) as shared objects: a
// window procedure that destroys its own window keeps the object alive until
// the call returns, while its handle goes stale at once.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/HandleTable.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/user/User.h"

namespace win {

struct WindowClass {
  std::string name;  // as registered
  std::string key;   // lower case, for look-ups
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cbClsExtra = 0, cbWndExtra = 0;
  HINSTANCE inst = nullptr;
  HICON icon = nullptr, iconSm = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  const char* menuNameRef = nullptr;  // what GetClassInfo hands back
  std::string menuName;
  std::vector<std::uint8_t> extra;
  int windows = 0;
  bool system = false;  // survives ResetPlatformForTesting and UnregisterClass
};

struct WindowProperty {
  std::string key;  // lower case (atoms compare without regard to case)
  HANDLE data = nullptr;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0, exStyle = 0;

  Window* parent = nullptr;         // the desktop for top-level windows; null only for the desktop
  std::vector<Window*> children;    // z-order, topmost first
  HWND owner = nullptr;             // top-level windows only

  RECT rect;    // window rectangle in the parent's client coordinates
  RECT client;  // client rectangle in the parent's client coordinates
  std::optional<RECT> normalRect;   // the restored placement while minimised or maximised
  bool restoreMaximized = false;    // minimised from the maximised state

  std::string text;
  LONG_PTR id = 0;  // GWL_ID of a child, the menu of a top-level window
  HINSTANCE inst = nullptr;
  LONG_PTR userData = 0;
  std::vector<std::uint8_t> extra;
  std::vector<WindowProperty> props;

  // Painting: the update region is in client coordinates.
  Region update;
  bool erasePending = false, framePending = false, internalPaint = false;
  bool eraseUnhandled = false;  // WM_ERASEBKGND went out early and was not handled
  std::optional<Region> shape;  // SetWindowRgn, window coordinates
  SurfacePtr surface;           // top-level windows: the backing pixels of the whole window
  bool frameActive = false;

  bool isDesktop = false, messageOnly = false;
  bool destroying = false;      // DestroyWindow has begun; further calls are ignored
  bool destroySent = false;     // WM_DESTROY delivered
  bool dead = false;            // WM_NCDESTROY delivered, handle stale

  // WM_SETREDRAW false takes WS_VISIBLE away without hiding the window: its
  // last pixels stay on the screen until redraw is switched on or it is hidden.
  bool redrawOff = false;

  bool IsTopLevel() const { return parent && parent->isDesktop; }
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  // What the screen shows: a visible window, or one whose redraw is off.
  bool OnScreen() const { return Visible() || redrawOff; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
};

using WindowPtr = std::shared_ptr<Window>;

struct Timer {
  HWND hwnd = nullptr;  // null: a thread timer
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t due = 0;
};

struct Hook {
  HHOOK handle = nullptr;
  int idHook = 0;
  HOOKPROC proc = nullptr;
  bool removed = false;
};

// Input as injected, before it is turned into a window message. Mouse events
// are routed (hit test, capture, activation) when they are taken from the
// queue, like the platform does, so a capture set while handling a button
// press decides where the release goes.
struct InputEvent {
  enum class Kind { MouseMove, ButtonDown, ButtonUp, Wheel, HWheel, KeyDown, KeyUp, Char } kind = Kind::MouseMove;
  int button = 0;  // 0 left, 1 right, 2 middle
  POINT pt;        // screen position of the cursor
  int wheelDelta = 0;
  int vk = 0;
  bool sysKey = false;    // decided when injected (Alt held, or F10)
  bool repeat = false;    // key was already down
  char32_t ch = 0;
  std::uint64_t time = 0;
};

struct MouseTracking {
  HWND hwnd = nullptr;
  DWORD flags = 0;  // TME_HOVER | TME_LEAVE | TME_NONCLIENT
  DWORD hoverTime = 400;
  POINT hoverOrigin;
  std::uint64_t hoverDeadline = 0;
};

struct LastClick {
  HWND hwnd = nullptr;
  UINT message = 0;  // the button-down message of the first click
  POINT pt;
  std::uint64_t time = 0;
  bool valid = false;
};

struct WindowDcRecord {
  HWND hwnd = nullptr;
  bool paint = false;
};

struct WindowRef {
  WindowPtr window;
};

class WindowManager {
 public:
  WindowManager();

  // Windows
  HandleTable<WindowRef> windows{kTagWindow};
  WindowPtr desktop;
  std::map<std::string, std::shared_ptr<WindowClass>> classes;  // by lower-case name
  ATOM nextAtom = 0xC000;
  std::map<std::string, UINT> registeredMessages;  // kept across resets
  UINT nextRegisteredMessage = 0xC000;
  int cascade = 0;

  // Activation, focus, capture, cursor
  HWND active = nullptr, focus = nullptr, capture = nullptr;
  HCURSOR cursor = nullptr;
  POINT cursorPos;

  // Queue
  std::deque<MSG> posted;
  std::deque<InputEvent> input;
  bool quitPending = false;
  int quitCode = 0;
  DWORD lastMessageTime = 0;
  POINT lastMessagePos;

  // Timers and hooks
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimerId = 1;
  HandleTable<Hook> hookTable{kTagHook};
  std::vector<HHOOK> hookOrder;  // newest first
  int hookDepth = 0;
  std::vector<HHOOK> runningHooks;  // innermost last

  // Keyboard and mouse state
  std::array<BYTE, 256> asyncKeys{};   // bit 0x80 down, 0x01 toggled
  std::array<BYTE, 256> syncKeys{};    // as of the last message taken from the queue
  std::array<bool, 256> asyncPressedSinceQuery{};
  LastClick lastClick;
  MouseTracking tracking;

  // Device contexts handed out for windows
  std::map<std::uintptr_t, WindowDcRecord> windowDCs;

  // Labels of nested message loops, for the error of a loop that would block.
  std::vector<std::string> loopLabels;

  void Reset();
};

WindowManager& Wm();

// Look-ups. Find() returns null for stale, foreign and made-up handles without
// touching the last error; Get() sets ERROR_INVALID_WINDOW_HANDLE when it fails.
Window* FindWindowObject(HWND hwnd);
Window* GetWindowObject(HWND hwnd);
WindowPtr KeepAlive(Window* w);
Window* Desktop();

std::shared_ptr<WindowClass> FindWindowClass(const char* name);  // a name or an integer atom
std::string LowerAscii(const char* s);
std::string AtomKey(const char* name);  // lower-case name, or "#n" for an integer atom

// Window procedure calls (re-entrant; the window stays alive during the call).
LRESULT CallWindowProcOf(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendTo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Tree and geometry helpers
Window* RootOf(Window* w);  // the top-level ancestor (the window itself when top-level)
bool IsDescendant(const Window* ancestor, const Window* w);
bool IsVisibleChain(const Window* w);
POINT ClientOriginOnScreen(const Window* w);
RECT WindowRectOnScreen(const Window* w);
RECT WindowRectInRoot(const Window* w);  // coordinates of the top-level's surface
RECT ClientRectInRoot(const Window* w);
std::vector<HWND> ChildHandles(const Window* w);
void Unlink(Window* w);
void LinkAt(Window* parent, Window* w, HWND insertAfter);  // HWND_TOP/BOTTOM or a sibling
void NormalizeTopLevelOrder();

// WM_GETMINMAXINFO with the platform's defaults filled in.
MINMAXINFO QueryMinMaxInfo(Window* w);

// Surfaces and invalidation
void UpdateSurfaceSize(Window* w);
void InvalidateWhole(Window* w);  // frame, erase, all children
void InvalidateParentArea(Window* w, const RECT& rectInParentClient);
void PaintPendingNow(Window* w, bool children);  // UpdateWindow
bool WindowNeedsPaint(const Window* w);
SurfacePtr ComposeScreenSurface(bool deliverPaints);

// Focus and activation
bool ActivateWindowInternal(Window* w, bool mouse);  // w may be null: deactivate
void ActivateOtherWindow(Window* leaving);
void FocusAwayFrom(Window* w);  // focus inside w moves to its parent (or nothing)
bool SetFocusInternal(Window* w);  // no activation; w may be null; false when a hook refused
bool IsOwnedBy(const Window* w, HWND owner);  // directly or through a chain of owners

// Timers
std::optional<std::uint64_t> NextTimerDeadline();
void KillTimersOf(HWND hwnd);
std::uint64_t NowMs();

// Hooks
LRESULT CallCbtHooks(int code, WPARAM wParam, LPARAM lParam);

// Input
bool TakeInputMessage(MSG* msg, HWND filterWnd, UINT min, UINT max, bool remove);
void ForgetWindowInInput(HWND hwnd);
void CheckHoverTimeout();
std::optional<std::uint64_t> HoverDeadline();

// Hit testing: the window that mouse input at `screen` goes to, and its hit code.
struct HitResult {
  Window* window = nullptr;
  LRESULT hit = HTNOWHERE;
};
HitResult HitTestScreen(POINT screen, bool sendHitTest);

}  // namespace win
