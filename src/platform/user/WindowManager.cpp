/*
 * Holds the single window manager instance and the helpers every user call shares: handle
 * look-ups, the keep-alive taken around window procedure calls, coordinate conversion up the
 * parent chain, and z-order linking. Windows live as shared objects behind the windows handle
 * table. The desktop is built once in the constructor, and Reset keeps it while wiping almost all
 * other state. ResetPlatformForTesting resets the manager first and then runs every handler
 * registered through OnPlatformReset, in registration order. Linking a window under the desktop
 * re-normalises the top-level order after each insertion.
 */
#include "platform/user/WindowManager.h"

#include <algorithm>
#include <cctype>

#include "platform/gdi/Gdi.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/UserInternal.h"

namespace win {

namespace {

constexpr const char* kDesktopClass = "#32769";

// Builds the desktop with its own system class, counted as one window. It is registered in the
// handle table so its HWND resolves like any other window's.
WindowPtr MakeDesktop(WindowManager& wm) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = kDesktopClass;
  cls->key = kDesktopClass;
  cls->atom = 0x8001;
  cls->proc = DefWindowProc;
  cls->system = true;
  cls->windows = 1;
  auto w = std::make_shared<Window>();
  w->cls = cls;
  w->proc = DefWindowProc;
  w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  w->isDesktop = true;
  // The table's WindowRef holds a strong reference alongside the manager's desktop pointer.
  w->handle = MakeHandle<HWND>(wm.windows.Add(std::make_unique<WindowRef>(WindowRef{w})));
  return w;
}

}  // namespace

WindowManager::WindowManager() { desktop = MakeDesktop(*this); }

// Registered messages, their counter and nextAtom are left untouched.
void WindowManager::Reset() {
  // Windows vanish without messages: their procedures may belong to tests
  // that are already gone.
  std::vector<std::uintptr_t> handles;
  // Handles are copied out first so that removing entries never happens inside the table's own
  // walk.
  windows.ForEach([&](std::uintptr_t h, WindowRef&) { handles.push_back(h); });
  for (std::uintptr_t h : handles) {
    WindowRef* ref = windows.Get(h);
    // The desktop keeps its entry and its handle.
    if (!ref || ref->window->isDesktop) continue;
    // Marking dead and cutting the links leaves any WindowPtr still held elsewhere pointing at a
    // detached window, for which CallWindowProcOf returns 0.
    ref->window->dead = true;
    ref->window->children.clear();
    ref->window->parent = nullptr;
    windows.Remove(h);
  }
  desktop->children.clear();
  // System classes stay registered with their window count zeroed, and all other classes are
  // dropped. erase returns the next iterator, so the walk continues.
  for (auto it = classes.begin(); it != classes.end();) {
    if (it->second->system) {
      it->second->windows = 0;
      ++it;
    } else {
      it = classes.erase(it);
    }
  }
  active = focus = capture = nullptr;
  cursor = nullptr;
  cursorPos = POINT{};
  posted.clear();
  input.clear();
  quitPending = false;
  quitCode = 0;
  lastMessageTime = 0;
  lastMessagePos = POINT{};
  timers.clear();
  nextThreadTimerId = 1;
  std::vector<std::uintptr_t> hooks;
  // Same copy-then-remove pattern as the windows.
  hookTable.ForEach([&](std::uintptr_t h, Hook&) { hooks.push_back(h); });
  for (std::uintptr_t h : hooks) hookTable.Remove(h);
  hookOrder.clear();
  hookDepth = 0;
  runningHooks.clear();
  asyncKeys.fill(0);
  syncKeys.fill(0);
  asyncPressedSinceQuery.fill(false);
  lastClick = LastClick{};
  tracking = MouseTracking{};
  // Each DC handed out for a window is deleted before its record is forgotten.
  for (auto& [dc, record] : windowDCs) DeleteDC(MakeHandle<HDC>(dc));
  windowDCs.clear();
  loopLabels.clear();
  cascade = 0;
}

// A function-local static, so it is built on first use and the desktop exists before any call
// reads it.
WindowManager& Wm() {
  static WindowManager manager;
  return manager;
}

namespace {
std::vector<void (*)()>& ResetHandlers() {
  static std::vector<void (*)()> handlers;
  return handlers;
}
}  // namespace

namespace internal {
void OnPlatformReset(void (*handler)()) {
  auto& handlers = ResetHandlers();
  // Null and duplicate handlers are ignored, so a function registered twice still runs once per
  // reset.
  if (handler && std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) handlers.push_back(handler);
}
}  // namespace internal

void ResetPlatformForTesting() {
  Wm().Reset();
  InstallDisplayBackend(nullptr);
  // Module handlers run after the manager and display are reset, and the last error ends at 0.
  for (auto handler : ResetHandlers()) handler();
  SetLastError(0);
}

// Stale or unknown handles give null without touching the last error.
Window* FindWindowObject(HWND hwnd) {
  WindowRef* ref = Wm().windows.Get(HandleValue(hwnd));
  return ref ? ref->window.get() : nullptr;
}

Window* GetWindowObject(HWND hwnd) {
  Window* w = FindWindowObject(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// Returns the table's strong reference, or null once the handle is gone. A caller can hold it
// across a procedure call that destroys the window.
WindowPtr KeepAlive(Window* w) {
  if (!w) return nullptr;
  WindowRef* ref = Wm().windows.Get(HandleValue(w->handle));
  return ref ? ref->window : nullptr;
}

Window* Desktop() {
  Window* d = Wm().desktop.get();
  const SIZE s = CurrentDisplay().ScreenSize();
  // The desktop's rectangles are refreshed from the display on every call. For example, a 1024x768
  // screen sets both to {0,0,1024,768}.
  d->rect = d->client = RECT{0, 0, s.cx, s.cy};
  return d;
}

std::string LowerAscii(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string AtomKey(const char* name) {
  if (!name) return {};
  // Integer atoms become "#" plus the decimal value, for example 49152 gives "#49152". This lets
  // them share keys with lower-cased names.
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  return LowerAscii(name);
}

LRESULT CallWindowProcOf(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Dead windows and windows without a procedure give 0 without a call. The kept pointer holds the
  // object until the procedure returns, even if it destroys the window.
  if (!w || w->dead || !w->proc) return 0;
  WindowPtr keep = KeepAlive(w);
  if (!keep) return 0;
  return w->proc(w->handle, msg, wParam, lParam);
}

LRESULT SendTo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowObject(hwnd);
  if (!w) return 0;
  return CallWindowProcOf(w, msg, wParam, lParam);
}

// Climbs until the parent is the desktop. Null and the desktop come back unchanged, and a
// parentless window returns itself.
Window* RootOf(Window* w) {
  if (!w || w->isDesktop) return w;
  while (w->parent && !w->parent->isDesktop) w = w->parent;
  return w;
}

// Only proper ancestors count: a window is not its own descendant.
bool IsDescendant(const Window* ancestor, const Window* w) {
  if (!ancestor || !w) return false;
  for (const Window* p = w->parent; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

// Every window up to the top of the chain must carry WS_VISIBLE. The desktop is created with it.
bool IsVisibleChain(const Window* w) {
  for (; w; w = w->parent)
    if (!w->Visible()) return false;
  return true;
}

// Each client rectangle is in its parent's client coordinates, so summing the offsets up to the
// desktop gives the screen origin. For example, a top-level client at (8,30) holding a child
// client at (10,5) gives (18,35).
POINT ClientOriginOnScreen(const Window* w) {
  POINT p{};
  for (; w && !w->isDesktop; w = w->parent) {
    p.x += w->client.left;
    p.y += w->client.top;
  }
  return p;
}

RECT WindowRectOnScreen(const Window* w) {
  if (!w) return RECT{};
  if (w->isDesktop) return w->rect;
  // rect is relative to the parent's client origin, so it is shifted by that origin.
  const POINT o = ClientOriginOnScreen(w->parent);
  return OffsetRectValue(w->rect, o.x, o.y);
}

RECT WindowRectInRoot(const Window* w) {
  const RECT screen = WindowRectOnScreen(w);
  const RECT root = WindowRectOnScreen(RootOf(const_cast<Window*>(w)));
  // The result is relative to the top-level's window rectangle, which is the space of its surface.
  return OffsetRectValue(screen, -root.left, -root.top);
}

RECT ClientRectInRoot(const Window* w) {
  const POINT o = ClientOriginOnScreen(w);
  const RECT root = WindowRectOnScreen(RootOf(const_cast<Window*>(w)));
  return RECT{o.x - root.left, o.y - root.top, o.x - root.left + (w->client.right - w->client.left),
              o.y - root.top + (w->client.bottom - w->client.top)};
}

// Handles come out in z-order, topmost first.
std::vector<HWND> ChildHandles(const Window* w) {
  std::vector<HWND> out;
  if (!w) return out;
  out.reserve(w->children.size());
  for (const Window* c : w->children) out.push_back(c->handle);
  return out;
}

void Unlink(Window* w) {
  if (!w->parent) return;
  auto& list = w->parent->children;
  // Removes every occurrence of w. A window without a parent is left as it is.
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

void LinkAt(Window* parent, Window* w, HWND insertAfter) {
  // Unlinking first keeps w from appearing twice. It also means an insertAfter equal to w is no
  // longer found and puts w at the top.
  Unlink(w);
  w->parent = parent;
  auto& list = parent->children;
  if (insertAfter == HWND_BOTTOM) {
    list.push_back(w);
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    // HWND_TOPMOST and HWND_NOTOPMOST only place at the front here; no style bit changes.
    list.insert(list.begin(), w);
  } else {
    Window* after = FindWindowObject(insertAfter);
    auto it = std::find(list.begin(), list.end(), after);
    // A handle that is not a child of parent puts w at the top.
    if (it == list.end())
      list.insert(list.begin(), w);
    else
      list.insert(it + 1, w);
  }
  if (parent->isDesktop) NormalizeTopLevelOrder();
}

// Topmost windows stay above the others, and an owned window stays above its
// owner: the platform keeps both rules whatever the caller asked for.
void NormalizeTopLevelOrder() {
  auto& list = Desktop()->children;
  // A stable partition keeps the relative order inside the topmost band and inside the normal
  // band.
  std::stable_partition(list.begin(), list.end(), [](Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; });
  bool moved = true;
  // Each pass moves at most one owned window and restarts. Passes end when nothing moved or after
  // 64 passes.
  for (int guard = 0; moved && guard < 64; ++guard) {
    moved = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
      Window* owned = list[i];
      Window* owner = FindWindowObject(owned->owner);
      // Only an owner that is a sibling of the owned window counts.
      if (!owner || owner->parent != owned->parent) continue;
      auto ownerIt = std::find(list.begin(), list.end(), owner);
      auto ownedIt = list.begin() + static_cast<std::ptrdiff_t>(i);
      // Lower index means higher in z-order, so this catches an owner sitting above its owned
      // window.
      if (ownerIt < ownedIt) {
        // Topmost bands: an owned window that is not topmost may not climb
        // over topmost windows, so only move it when both share a band.
        if (((owned->exStyle ^ owner->exStyle) & WS_EX_TOPMOST) != 0 && !(owned->exStyle & WS_EX_TOPMOST)) continue;
        list.erase(ownedIt);
        ownerIt = std::find(list.begin(), list.end(), owner);
        // The owned window goes just above its owner: [owner, X, owned] becomes [owned, owner, X].
        // The iterator is found again because erase invalidated it.
        list.insert(ownerIt, owned);
        moved = true;
        break;
      }
    }
  }
}

}  // namespace win
