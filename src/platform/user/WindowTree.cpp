// Relations between windows: parents, children, owners, z-order siblings,
// enumeration and dialog items.
#include <algorithm>
#include <functional>

#include "platform/user/WindowManager.h"

namespace win {

HWND GetDesktopWindow() { return Desktop()->handle; }

// A child window answers its parent. A popup answers its owner, but only while that owner still
// exists. Any other top-level window answers null, even when it has an owner.
HWND GetParent(HWND hwnd) {
  Window* w = GetWindowObject(hwnd);
  if (!w || w->isDesktop) return nullptr;
  if (!w->IsTopLevel()) return w->parent->handle;
  if ((w->style & WS_POPUP) && FindWindowObject(w->owner)) return w->owner;
  return nullptr;
}

// Moves a window under a new parent and returns the old parent's handle, or null on failure. A
// visible window is hidden for the move and shown again afterwards.
HWND SetParent(HWND child, HWND newParent) {
  Window* w = GetWindowObject(child);
  if (!w) return nullptr;
  if (w->isDesktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // A null new parent means the desktop, which turns the window into a top-level one.
  Window* np = newParent ? GetWindowObject(newParent) : Desktop();
  if (!np) return nullptr;
  // A window placed under itself or under one of its own descendants would make a loop in the
  // tree, so both are refused, as are message-only parents.
  if (np == w || IsDescendant(w, np) || np->messageOnly) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The hide and the activation change below can run code that destroys the window, so the object
  // is kept alive and its dead flag is checked after each of them.
  WindowPtr keep = KeepAlive(w);
  Window* old = w->parent;
  const HWND oldHandle = old->handle;
  // Re-parenting to the same parent returns at once, without hiding, relinking or showing.
  if (np == old) return oldHandle;
  const bool visible = w->Visible();
  if (visible) {
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (w->dead) return nullptr;
  }
  WindowManager& wm = Wm();
  // An active window that is about to become a child hands activation to another window first.
  if (wm.active == child && !np->isDesktop) ActivateOtherWindow(w);
  if (w->dead) return nullptr;
  LinkAt(np, w, HWND_TOP);
  // Only top-level windows keep an owner, so a move back to the desktop leaves the owner as it
  // was.
  if (!np->isDesktop) w->owner = nullptr;
  UpdateSurfaceSize(w);
  if (visible)
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return oldHandle;
}

// Resolves a relation of hwnd by its command: child, owner, enabled popup, or one of four z-order
// siblings.
HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
  if (cmd == GW_OWNER) return FindWindowObject(w->owner) ? w->owner : nullptr;
  // Finds the first visible, enabled popup among the top-level windows that hwnd owns. When there
  // is none, hwnd itself is returned rather than null.
  if (cmd == GW_ENABLEDPOPUP) {
    for (Window* t : Desktop()->children)
      if (t != w && t->owner == hwnd && (t->style & WS_POPUP) && t->Visible() && t->Enabled()) return t->handle;
    return hwnd;
  }
  // The test assumes every valid command is numbered at or below GW_ENABLEDPOPUP.
  if (cmd > GW_ENABLEDPOPUP) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!w->parent) return nullptr;  // the desktop has no siblings
  const auto& siblings = w->parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), w);
  switch (cmd) {
    case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front()->handle;
    case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back()->handle;
    case GW_HWNDNEXT:
      // If w is not found in its parent's list, the iterator is end() and both neighbour queries
      // give null.
      if (it == siblings.end() || it + 1 == siblings.end()) return nullptr;
      return (*(it + 1))->handle;
    case GW_HWNDPREV:
      if (it == siblings.end() || it == siblings.begin()) return nullptr;
      return (*(it - 1))->handle;
    default: return nullptr;
  }
}

// A null handle stands for the desktop, so the result is the topmost top-level window.
HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return nullptr;
  if (w->isDesktop) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT: return RootOf(w)->handle;
    case GA_ROOTOWNER: {
      Window* r = RootOf(w);
      // The walk follows at most 64 owner hops, so an owner chain that leads back to itself cannot
      // loop forever.
      for (int guard = 0; guard < 64; ++guard) {
        Window* o = FindWindowObject(r->owner);
        if (!o) break;
        r = RootOf(o);
      }
      return r->handle;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* p = FindWindowObject(parent);
  Window* w = FindWindowObject(hwnd);
  // The desktop never counts as a parent here, so IsChild(desktop, x) is always FALSE.
  return p && w && !p->isDesktop && IsDescendant(p, w) ? TRUE : FALSE;
}

namespace {

// Pre-order, depth first: each child is followed by its whole subtree. With children A and B,
// where A has A1, the order is A, A1, B.
void CollectDescendants(const Window* w, std::vector<HWND>& out) {
  for (const Window* c : w->children) {
    out.push_back(c->handle);
    CollectDescendants(c, out);
  }
}

}  // namespace

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Works from a snapshot of the top-level handles, message-only windows left out, because the
  // callback may create or destroy windows.
  std::vector<HWND> list;
  for (Window* t : Desktop()->children)
    if (!t->messageOnly) list.push_back(t->handle);
  for (HWND h : list) {
    if (!FindWindowObject(h)) continue;
    // The first callback that returns FALSE stops the walk, and the function then returns FALSE as
    // well.
    if (!proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  // With a null parent only the top-level windows are visited, not their descendants.
  if (!parent) return EnumWindows(proc, lParam);
  Window* p = GetWindowObject(parent);
  if (!p) return FALSE;
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A snapshot: windows created meanwhile are not visited, destroyed ones are skipped.
  std::vector<HWND> list;
  CollectDescendants(p, list);
  for (HWND h : list) {
    if (!FindWindowObject(h)) continue;
    if (!proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* d = GetWindowObject(dialog);
  if (!d) return nullptr;
  // Looks only at direct children, in z-order, and returns the first with a matching id; ids are
  // compared after a cast to int.
  for (Window* c : d->children)
    if (static_cast<int>(c->id) == id) return c->handle;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = GetWindowObject(hwnd);
  // A missing window and the desktop both give 0, which cannot be told apart from a real id of 0.
  if (!w || w->isDesktop) return 0;
  return static_cast<int>(w->id);
}

}  // namespace win
