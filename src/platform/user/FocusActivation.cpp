// Enabling, keyboard focus, activation and mouse capture.
//
// Activation of B while A is active:
//   HCBT_ACTIVATE(B)                   a non-zero answer keeps A active
//   A: WM_NCACTIVATE(FALSE), WM_ACTIVATE(WA_INACTIVE, B)
//   all top-level windows: WM_ACTIVATEAPP when the program gains or loses
//   the activation altogether
//   B comes to the top of the z-order with the windows it owns
//   B: WM_NCACTIVATE(TRUE), WM_ACTIVATE(WA_ACTIVE or WA_CLICKACTIVE, A)
//   then, unless B's handler put the focus inside B itself (as the default
//   procedure does), the focus moves to B.
// Focus and activation keep one rule: the focus is null or inside the active
// window.
//
// SetFocus on a disabled or hidden window succeeds, as on the platform, where
// a disabled control still gets WM_SETFOCUS (and may choose to ignore it); a
// disabled top-level window, though, cannot be activated, so focus cannot move
// into it from another one.
#include <algorithm>

#include "platform/user/WindowManager.h"

namespace win {

bool IsOwnedBy(const Window* w, HWND owner) {
  for (int guard = 0; w && guard < 64; ++guard) {
    if (!w->owner) return false;
    if (w->owner == owner) return true;
    w = FindWindowObject(w->owner);
  }
  return false;
}

namespace {

WPARAM ActivateWParam(WORD state, const Window* w) {
  return MAKEWPARAM(state, static_cast<WORD>((w->style & WS_MINIMIZE) ? 1 : 0));
}

// Whether the window is already as high as it may go: only windows it owns,
// or topmost windows when it is not topmost itself, are above it.
bool AtTopOfBand(const Window* w) {
  for (const Window* t : Desktop()->children) {
    if (t == w) return true;
    if (IsOwnedBy(t, w->handle)) continue;
    if ((t->exStyle & WS_EX_TOPMOST) && !(w->exStyle & WS_EX_TOPMOST)) continue;
    return false;
  }
  return true;
}

bool CanActivate(const Window* t) {
  return t->Visible() && t->Enabled() && !(t->style & WS_MINIMIZE) && !t->messageOnly && !t->destroying &&
         !(t->exStyle & WS_EX_NOACTIVATE);
}

}  // namespace

bool SetFocusInternal(Window* w) {
  WindowManager& wm = Wm();
  HWND old = FindWindowObject(wm.focus) ? wm.focus : nullptr;
  const HWND next = w ? w->handle : nullptr;
  if (old == next) {
    wm.focus = next;
    return true;
  }
  if (CallCbtHooks(HCBT_SETFOCUS, reinterpret_cast<WPARAM>(next), reinterpret_cast<LPARAM>(old)) != 0) return false;
  if (w && w->dead) return false;
  WindowPtr keep = KeepAlive(w);
  wm.focus = next;
  if (old) SendTo(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
  if (w && !w->dead && wm.focus == next) SendTo(next, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return true;
}

void FocusAwayFrom(Window* w) {
  WindowManager& wm = Wm();
  Window* f = FindWindowObject(wm.focus);
  if (!f || (f != w && !IsDescendant(w, f))) return;
  Window* parent = w->parent;
  SetFocusInternal(parent && !parent->isDesktop ? parent : nullptr);
}

bool ActivateWindowInternal(Window* w, bool mouse) {
  WindowManager& wm = Wm();
  Window* old = FindWindowObject(wm.active);
  const HWND oldH = old ? old->handle : nullptr;
  const HWND newH = w ? w->handle : nullptr;
  if (w && (w->dead || !w->IsTopLevel())) return false;
  // A window must be enabled before it can be activated.
  if (w && !w->Enabled() && oldH != newH) return false;
  if (oldH == newH) {
    if (w && !AtTopOfBand(w))
      SetWindowPos(newH, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
  }
  if (w) {
    CBTACTIVATESTRUCT cas{mouse ? TRUE : FALSE, oldH};
    if (CallCbtHooks(HCBT_ACTIVATE, reinterpret_cast<WPARAM>(newH), reinterpret_cast<LPARAM>(&cas)) != 0) return false;
    if (w->dead) return false;
  }
  WindowPtr keepOld = KeepAlive(old), keepNew = KeepAlive(w);
  wm.active = newH;
  if (old && !old->dead) {
    SendTo(oldH, WM_NCACTIVATE, FALSE, 0);
    if (!old->dead) SendTo(oldH, WM_ACTIVATE, ActivateWParam(WA_INACTIVE, old), reinterpret_cast<LPARAM>(newH));
  }
  // A handler that activated yet another window has the last word.
  if (wm.active != newH) return false;
  if (!old != !w) {
    std::vector<HWND> all = ChildHandles(Desktop());
    for (HWND h : all) {
      Window* t = FindWindowObject(h);
      if (t && !t->messageOnly) SendTo(h, WM_ACTIVATEAPP, w ? TRUE : FALSE, static_cast<LPARAM>(GetCurrentThreadId()));
    }
    if (wm.active != newH) return false;
  }
  if (!w) {
    SetFocusInternal(nullptr);
    return true;
  }
  if (w->dead) return false;
  if (!AtTopOfBand(w)) SetWindowPos(newH, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (w->dead || wm.active != newH) return false;
  SendTo(newH, WM_NCACTIVATE, TRUE, 0);
  if (w->dead || wm.active != newH) return false;
  SendTo(newH, WM_ACTIVATE, ActivateWParam(mouse ? WA_CLICKACTIVE : WA_ACTIVE, w), reinterpret_cast<LPARAM>(oldH));
  if (w->dead || wm.active != newH) return false;
  Window* f = FindWindowObject(wm.focus);
  if (w->style & WS_MINIMIZE) {
    if (f) SetFocusInternal(nullptr);
  } else if (!f || RootOf(f) != w) {
    SetFocusInternal(w);
  }
  return true;
}

void ActivateOtherWindow(Window* leaving) {
  Window* next = nullptr;
  Window* owner = FindWindowObject(leaving->owner);
  if (owner && CanActivate(owner)) {
    next = owner;
  } else {
    for (Window* t : Desktop()->children) {
      if (t == leaving || IsOwnedBy(t, leaving->handle) || !CanActivate(t)) continue;
      next = t;
      break;
    }
  }
  if (!next || !ActivateWindowInternal(next, false)) {
    if (Wm().active == leaving->handle) ActivateWindowInternal(nullptr, false);
  }
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return FALSE;
  WindowPtr keep = KeepAlive(w);
  const bool wasDisabled = !w->Enabled();
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    SendTo(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    SendTo(hwnd, WM_CANCELMODE, 0, 0);
    if (w->dead) return FALSE;
    w->style |= WS_DISABLED;
    Window* f = FindWindowObject(Wm().focus);
    if (f && (f == w || IsDescendant(w, f))) SetFocusInternal(nullptr);
    if (!w->dead) SendTo(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = GetWindowObject(hwnd);
  return w && w->Enabled() ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) {
  WindowManager& wm = Wm();
  const HWND before = FindWindowObject(wm.focus) ? wm.focus : nullptr;
  if (!hwnd) {
    SetFocusInternal(nullptr);
    return before;
  }
  Window* w = GetWindowObject(hwnd);
  if (!w) return nullptr;
  if (w->isDesktop || w->messageOnly) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  WindowPtr keep = KeepAlive(w);
  Window* root = RootOf(w);
  if (wm.active != root->handle) {
    if (!ActivateWindowInternal(root, false) || w->dead) return nullptr;
  }
  if (!SetFocusInternal(w)) return nullptr;
  return before;
}

HWND GetFocus() {
  WindowManager& wm = Wm();
  return FindWindowObject(wm.focus) ? wm.focus : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
  WindowManager& wm = Wm();
  const HWND before = FindWindowObject(wm.active) ? wm.active : nullptr;
  if (!hwnd) {
    ActivateWindowInternal(nullptr, false);
    return before;
  }
  Window* w = GetWindowObject(hwnd);
  if (!w) return nullptr;
  if (w->isDesktop || w->messageOnly) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!ActivateWindowInternal(RootOf(w), false)) return nullptr;
  return before;
}

HWND GetActiveWindow() {
  WindowManager& wm = Wm();
  return FindWindowObject(wm.active) ? wm.active : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  Window* w = GetWindowObject(hwnd);
  if (!w || w->isDesktop) return FALSE;
  return ActivateWindowInternal(RootOf(w), false) ? TRUE : FALSE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetCapture(HWND hwnd) {
  WindowManager& wm = Wm();
  const HWND prev = FindWindowObject(wm.capture) ? wm.capture : nullptr;
  if (!hwnd) {
    ReleaseCapture();
    return prev;
  }
  Window* w = GetWindowObject(hwnd);
  if (!w || w->isDesktop) return nullptr;
  wm.capture = hwnd;
  if (prev && prev != hwnd) SendTo(prev, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return prev;
}

BOOL ReleaseCapture() {
  WindowManager& wm = Wm();
  const HWND prev = FindWindowObject(wm.capture) ? wm.capture : nullptr;
  wm.capture = nullptr;
  if (prev) SendTo(prev, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  WindowManager& wm = Wm();
  return FindWindowObject(wm.capture) ? wm.capture : nullptr;
}

}  // namespace win
