// Creating and destroying windows, with the platform's message order.
//
// Creation: HCBT_CREATEWND (a non-zero answer cancels: the window vanishes
// without a single message, as it never saw WM_NCCREATE), WM_GETMINMAXINFO
// (top-level windows with a caption or sizing frame), WM_NCCREATE (FALSE:
// WM_NCDESTROY and failure), WM_NCCALCSIZE, WM_CREATE (-1: DestroyWindow and
// failure), WM_SIZE, WM_MOVE, WM_PARENTNOTIFY up the parent chain, then the
// initial show.
//
// Destruction: HCBT_DESTROYWND (non-zero cancels), WM_PARENTNOTIFY to the
// parent, owned windows, hiding (which hands the activation on), focus and
// capture released, WM_DESTROY to the window and then its descendants in
// pre-order, WM_NCDESTROY to the descendants in post-order and last to the
// window; after its WM_NCDESTROY each window loses its properties and timers
// and its handle goes stale.
#include <algorithm>

#include "platform/user/DisplayBackend.h"
#include "platform/user/WindowManager.h"

namespace win {

namespace {

void SendParentNotify(Window* w, UINT event) {
  // Up the chain while the notifying window is a child that allows it.
  HWND child = w->handle;
  LPARAM lParam = reinterpret_cast<LPARAM>(child);
  const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(event), static_cast<WORD>(w->id));
  Window* cur = w;
  while (cur && !cur->IsTopLevel() && !cur->isDesktop && !(cur->exStyle & WS_EX_NOPARENTNOTIFY)) {
    Window* parent = cur->parent;
    if (!parent || parent->isDesktop) break;
    WindowPtr keep = KeepAlive(parent);
    SendTo(parent->handle, WM_PARENTNOTIFY, wParam, lParam);
    if (parent->dead) break;
    cur = parent;
  }
}

void Free(Window* w) {
  WindowManager& wm = Wm();
  const HWND hwnd = w->handle;
  w->props.clear();
  KillTimersOf(hwnd);
  ForgetWindowInInput(hwnd);
  if (wm.capture == hwnd) wm.capture = nullptr;
  if (wm.focus == hwnd) wm.focus = nullptr;
  if (wm.active == hwnd) wm.active = nullptr;
  const bool topLevel = w->IsTopLevel();
  // Windows it owned and that survived (a hook refused their destruction)
  // are left without an owner rather than with a stale one.
  for (Window* t : Desktop()->children)
    if (t->owner == hwnd) t->owner = nullptr;
  Unlink(w);
  w->parent = nullptr;
  w->dead = true;
  w->cls->windows--;
  w->surface.reset();
  wm.windows.Remove(HandleValue(hwnd));
  if (topLevel) CurrentDisplay().WindowDestroyed(hwnd);
}

void MarkDestroying(Window* w) {
  w->destroying = true;
  for (Window* c : w->children) MarkDestroying(c);
}

void SendDestroyTree(Window* w) {
  if (w->dead || w->destroySent) return;
  w->destroySent = true;
  WindowPtr keep = KeepAlive(w);
  SendTo(w->handle, WM_DESTROY, 0, 0);
  for (HWND h : ChildHandles(w)) {
    Window* c = FindWindowObject(h);
    if (c && c->parent == w) SendDestroyTree(c);
  }
}

void NcDestroyTree(Window* w) {
  WindowPtr keep = KeepAlive(w);
  // Children created or re-parented in meanwhile go too; the loop ends
  // because every pass frees the first child.
  while (!w->children.empty()) {
    Window* c = w->children.front();
    c->destroying = true;
    NcDestroyTree(c);
  }
  if (w->dead) return;
  SendTo(w->handle, WM_NCDESTROY, 0, 0);
  while (!w->children.empty()) NcDestroyTree(w->children.front());
  if (!w->dead) Free(w);
}

void DefaultMinMaxInfo(Window* w, MINMAXINFO& mmi) {
  RECT work{};
  if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0) || work.right <= work.left) {
    const SIZE s = CurrentDisplay().ScreenSize();
    work = RECT{0, 0, s.cx, s.cy};
  }
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, w->style, FALSE, w->exStyle);
  // The left edge carries no caption: its width is the frame's thickness.
  const int bx = -frame.left, by = -frame.left;
  mmi.ptMaxSize = POINT{work.right - work.left + 2 * bx, work.bottom - work.top + 2 * by};
  mmi.ptMaxPosition = POINT{work.left - bx, work.top - by};
  mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  if (mmi.ptMaxTrackSize.x <= 0) mmi.ptMaxTrackSize.x = 32767;
  if (mmi.ptMaxTrackSize.y <= 0) mmi.ptMaxTrackSize.y = 32767;
}

}  // namespace

// Shared with ShowWindow (maximising) and the move/size code of DefWindowProc
// through WM_GETMINMAXINFO.
MINMAXINFO QueryMinMaxInfo(Window* w) {
  MINMAXINFO mmi;
  DefaultMinMaxInfo(w, mmi);
  SendTo(w->handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return mmi;
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parentHandle, HMENU menuOrId, HINSTANCE inst, void* param) {
  WindowManager& wm = Wm();
  auto cls = FindWindowClass(className);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const bool messageOnly = parentHandle == HWND_MESSAGE;
  Window* given = nullptr;
  if (parentHandle && !messageOnly) {
    given = GetWindowObject(parentHandle);
    if (!given) return nullptr;
    if (given->destroying || RootOf(given)->destroying) {
      // A window on its way out takes no new children or owned windows.
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  const bool child = (style & WS_CHILD) && !messageOnly;
  if (child && (!given || given->isDesktop)) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  const bool overlapped = !child && !(style & WS_POPUP);
  if (overlapped) style |= WS_CLIPSIBLINGS | WS_CAPTION;
  if ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) exStyle |= WS_EX_WINDOWEDGE;

  const SIZE screen = CurrentDisplay().ScreenSize();
  if (overlapped && !messageOnly) {
    if (x == CW_USEDEFAULT) {
      x = y = 26 * (1 + wm.cascade % 8);
      ++wm.cascade;
    }
    if (width == CW_USEDEFAULT) {
      width = screen.cx * 3 / 4;
      height = screen.cy * 3 / 4;
    } else if (height == CW_USEDEFAULT) {
      height = screen.cy * 3 / 4;
    }
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }
  if (y == CW_USEDEFAULT) y = 0;
  if (height == CW_USEDEFAULT) height = 0;

  const DWORD requested = style;
  style &= ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);

  auto w = std::make_shared<Window>();
  w->cls = cls;
  cls->windows++;
  w->proc = cls->proc;
  w->style = style;
  w->exStyle = exStyle;
  w->id = static_cast<LONG_PTR>(HandleValue(menuOrId));
  w->inst = inst;
  w->extra.assign(static_cast<std::size_t>(cls->cbWndExtra), 0);
  w->messageOnly = messageOnly;
  w->rect = w->client = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  w->handle = MakeHandle<HWND>(wm.windows.Add(std::make_unique<WindowRef>(WindowRef{w})));
  const HWND hwnd = w->handle;
  if (!child && given) w->owner = RootOf(given)->handle;
  const HWND defaultAfter = child ? HWND_BOTTOM : HWND_TOP;
  LinkAt(child ? given : Desktop(), w.get(), defaultAfter);
  UpdateSurfaceSize(w.get());

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = inst;
  cs.hMenu = menuOrId;
  cs.hwndParent = messageOnly ? nullptr : parentHandle;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = static_cast<LONG>(requested);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  CBT_CREATEWND cbt{&cs, defaultAfter};
  if (CallCbtHooks(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)) != 0) {
    if (!w->dead) {
      w->destroying = true;
      while (!w->children.empty()) NcDestroyTree(w->children.front());
      Free(w.get());
    }
    return nullptr;
  }
  if (w->dead || w->destroying) return nullptr;
  if (cbt.hwndInsertAfter != defaultAfter) LinkAt(w->parent, w.get(), cbt.hwndInsertAfter);

  if (!child && ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME))) {
    const MINMAXINFO mmi = QueryMinMaxInfo(w.get());
    if (w->dead || w->destroying) return nullptr;
    cs.cx = std::min<int>(cs.cx, mmi.ptMaxTrackSize.x);
    cs.cy = std::min<int>(cs.cy, mmi.ptMaxTrackSize.y);
    if (mmi.ptMinTrackSize.x > 0) cs.cx = std::max<int>(cs.cx, mmi.ptMinTrackSize.x);
    if (mmi.ptMinTrackSize.y > 0) cs.cy = std::max<int>(cs.cy, mmi.ptMinTrackSize.y);
  }
  cs.cx = std::max(cs.cx, 0);
  cs.cy = std::max(cs.cy, 0);
  w->rect = w->client = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  UpdateSurfaceSize(w.get());

  if (!SendTo(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (!w->dead && !w->destroying) {
      MarkDestroying(w.get());
      NcDestroyTree(w.get());
    }
    return nullptr;
  }
  if (w->dead || w->destroying) return nullptr;

  RECT calc = w->rect;
  SendTo(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
  if (w->dead || w->destroying) return nullptr;
  w->client = calc;

  if (SendTo(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (w->dead || w->destroying) return nullptr;

  SendTo(hwnd, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                    static_cast<WORD>(w->client.bottom - w->client.top)));
  if (w->dead || w->destroying) return nullptr;
  SendTo(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
  if (w->dead || w->destroying) return nullptr;

  if (child) SendParentNotify(w.get(), WM_CREATE);
  if (w->dead || w->destroying) return nullptr;

  if (requested & WS_VISIBLE) {
    int cmd = SW_SHOW;
    if (requested & WS_MINIMIZE)
      cmd = SW_SHOWMINIMIZED;
    else if (requested & WS_MAXIMIZE)
      cmd = SW_SHOWMAXIMIZED;
    ShowWindow(hwnd, cmd);
  } else if (requested & (WS_MINIMIZE | WS_MAXIMIZE)) {
    // Placed minimised or maximised while still hidden.
    ShowWindow(hwnd, (requested & WS_MINIMIZE) ? SW_MINIMIZE : SW_MAXIMIZE);
    if (!w->dead) ShowWindow(hwnd, SW_HIDE);
  }
  if (w->dead || w->destroying) return nullptr;
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return FALSE;
  if (w->isDesktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Nested calls while the window is already going: nothing more to do.
  if (w->destroying) return TRUE;
  WindowPtr keep = KeepAlive(w);
  if (CallCbtHooks(HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0) != 0) return FALSE;
  if (w->dead || w->destroying) return TRUE;
  MarkDestroying(w);

  if (!w->IsTopLevel()) SendParentNotify(w, WM_DESTROY);

  if (w->IsTopLevel()) {
    std::vector<HWND> owned;
    for (Window* t : Desktop()->children)
      if (t->owner == hwnd) owned.push_back(t->handle);
    for (HWND h : owned) {
      if (!DestroyWindow(h))
        if (Window* t = FindWindowObject(h)) t->owner = nullptr;
    }
  }

  if (!w->dead && w->Visible())
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  WindowManager& wm = Wm();
  if (!w->dead && wm.active == hwnd) ActivateOtherWindow(w);
  if (!w->dead) FocusAwayFrom(w);
  if (!w->dead) {
    Window* cap = FindWindowObject(wm.capture);
    if (cap && (cap == w || IsDescendant(w, cap))) ReleaseCapture();
  }
  if (!w->dead) SendDestroyTree(w);
  if (!w->dead) NcDestroyTree(w);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindowObject(hwnd) ? TRUE : FALSE; }

}  // namespace win
