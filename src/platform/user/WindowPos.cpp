// Placement: SetWindowPos with its SWP_ flags and z-order, MoveWindow,
// ShowWindow with minimising, maximising and restoring.
#include <algorithm>

#include "platform/user/DisplayBackend.h"
#include "platform/user/WindowManager.h"

namespace win {

namespace {

// The four insert-after values that name a position rather than a sibling.
bool IsSpecialInsertAfter(HWND h) {
  return h == HWND_TOP || h == HWND_BOTTOM || h == HWND_TOPMOST || h == HWND_NOTOPMOST;
}

// Gathers, depth first, the top-level windows owned by owner directly or through a chain. The
// duplicate check stops revisits, so even an ownership cycle ends.
void CollectOwned(HWND owner, std::vector<Window*>& out) {
  for (Window* t : Desktop()->children) {
    if (t->owner == owner && std::find(out.begin(), out.end(), t) == out.end()) {
      out.push_back(t);
      CollectOwned(t->handle, out);
    }
  }
}

// Moves a top-level window and the windows it owns as one block, the owned
// ones above it, keeping their relative order.
void ApplyTopLevelZOrder(Window* w, HWND after) {
  std::vector<Window*> group;
  CollectOwned(w->handle, group);
  // Topmost and not-topmost set or clear WS_EX_TOPMOST on the window and on each window it owns
  // before anything moves.
  if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    const bool topmost = after == HWND_TOPMOST;
    w->exStyle = topmost ? (w->exStyle | WS_EX_TOPMOST) : (w->exStyle & ~WS_EX_TOPMOST);
    for (Window* o : group) o->exStyle = topmost ? (o->exStyle | WS_EX_TOPMOST) : (o->exStyle & ~WS_EX_TOPMOST);
  }
  auto& list = Desktop()->children;
  std::vector<Window*> block;
  // The block is gathered in current z-order, so owned windows keep their relative order.
  for (Window* t : list)
    if (t == w || std::find(group.begin(), group.end(), t) != group.end()) block.push_back(t);
  // The window itself goes below its owned windows.
  block.erase(std::remove(block.begin(), block.end(), w), block.end());
  // For example, [X, O2, W, O1] with O1 and O2 owned by W gives the block [O2, O1, W].
  block.push_back(w);
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](Window* t) { return std::find(block.begin(), block.end(), t) != block.end(); }),
             list.end());
  auto pos = list.begin();
  if (after == HWND_BOTTOM) {
    pos = list.end();
  } else if (!IsSpecialInsertAfter(after)) {
    Window* a = FindWindowObject(after);
    auto it = std::find(list.begin(), list.end(), a);
    // An insert-after window not among the desktop's children puts the block at the top.
    pos = it == list.end() ? list.begin() : it + 1;
  }
  list.insert(pos, block.begin(), block.end());
  // Normalising afterwards restores the topmost band and the owner-above-owned rule, whatever the
  // request asked for.
  NormalizeTopLevelOrder();
}

// Compares against a copy taken before the change, so the caller learns whether the sibling order
// really changed.
bool ApplyZOrder(Window* w, HWND after) {
  const std::vector<Window*> before = w->parent->children;
  if (w->IsTopLevel()) {
    ApplyTopLevelZOrder(w, after);
  } else {
    HWND a = after;
    // Children have no topmost band, so both of these mean the top.
    if (a == HWND_TOPMOST || a == HWND_NOTOPMOST) a = HWND_TOP;
    LinkAt(w->parent, w, a);
  }
  return before != w->parent->children;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // The window's procedure can destroy it during each message sent here. The call then stops, and
  // the kept pointer keeps the object valid for these checks.
  Window* w = GetWindowObject(hwnd);
  if (!w) return FALSE;
  if (w->isDesktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  WindowPtr keep = KeepAlive(w);
  const bool topLevel = w->IsTopLevel();
  // Child windows never activate.
  if (!topLevel) flags |= SWP_NOACTIVATE;
  if (!(flags & SWP_NOZORDER) && !IsSpecialInsertAfter(insertAfter)) {
    Window* a = FindWindowObject(insertAfter);
    if (!a) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Only a sibling can be a place in the z-order.
    if (a == w || a->parent != w->parent) flags |= SWP_NOZORDER;
  }

  WINDOWPOS wp;
  wp.hwnd = hwnd;
  wp.hwndInsertAfter = insertAfter;
  wp.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
  wp.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
  // Negative sizes are clamped to 0 unless SWP_NOSIZE keeps the current size.
  wp.cx = (flags & SWP_NOSIZE) ? Width(w->rect) : std::max(cx, 0);
  wp.cy = (flags & SWP_NOSIZE) ? Height(w->rect) : std::max(cy, 0);
  // Asking for the current values counts as no move or no size. For example, moving a window
  // already at (10,20) to (10,20) sets SWP_NOMOVE.
  if (wp.x == w->rect.left && wp.y == w->rect.top) flags |= SWP_NOMOVE;
  if (wp.cx == Width(w->rect) && wp.cy == Height(w->rect)) flags |= SWP_NOSIZE;
  // Showing a visible window and hiding a hidden one are dropped.
  if (w->Visible())
    flags &= ~SWP_SHOWWINDOW;
  else
    flags &= ~SWP_HIDEWINDOW;
  wp.flags = flags;

  if (!(flags & SWP_NOSENDCHANGING)) {
    SendTo(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (w->dead) return FALSE;
  }
  // The WM_WINDOWPOSCHANGING handler may rewrite wp. Its flags and values are used from here on,
  // with sizes clamped again.
  flags = wp.flags;
  wp.cx = std::max(wp.cx, 0);
  wp.cy = std::max(wp.cy, 0);

  const RECT oldRect = w->rect, oldClient = w->client;
  RECT newRect = oldRect;
  if (!(flags & SWP_NOMOVE)) newRect = OffsetRectValue(oldRect, wp.x - oldRect.left, wp.y - oldRect.top);
  if (!(flags & SWP_NOSIZE)) {
    newRect.right = newRect.left + wp.cx;
    newRect.bottom = newRect.top + wp.cy;
  }
  const bool sized = Width(newRect) != Width(oldRect) || Height(newRect) != Height(oldRect);
  const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  // Recomputed from the final rectangles, since the handler may have changed them.
  if (!moved) flags |= SWP_NOMOVE;
  if (!sized) flags |= SWP_NOSIZE;

  // Without WM_NCCALCSIZE the client rectangle moves by the same offset as the window.
  RECT newClient = OffsetRectValue(oldClient, newRect.left - oldRect.left, newRect.top - oldRect.top);
  if (sized || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p;
    p.rgrc[0] = newRect;
    p.rgrc[1] = oldRect;
    p.rgrc[2] = oldClient;
    p.lppos = &wp;
    SendTo(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    if (w->dead) return FALSE;
    // The handler's rgrc[0] becomes the client rectangle, in the parent's client coordinates.
    newClient = p.rgrc[0];
  }

  bool zChanged = false;
  if (!(flags & SWP_NOZORDER)) zChanged = ApplyZOrder(w, wp.hwndInsertAfter);
  w->rect = newRect;
  w->client = newClient;
  // The surface is resized only when the size changed, not on a pure move.
  if (sized) UpdateSurfaceSize(w);

  const bool wasVisible = w->Visible();
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  // Hiding also clears redrawOff, so pixels left by a redraw-off window go too.
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE, w->redrawOff = false;
  const bool shown = !wasVisible && w->Visible();
  const bool hidden = wasVisible && !w->Visible();

  if (!(flags & SWP_NOREDRAW)) {
    if (shown) {
      InvalidateWhole(w);
    } else if (w->Visible()) {
      // Children draw straight into their top-level's pixels, so a child that
      // moves, grows or comes forward is drawn again; a top-level window's own
      // pixels move with it.
      if (sized || (flags & SWP_FRAMECHANGED) || (!topLevel && (moved || zChanged))) InvalidateWhole(w);
    }
    // A child that hides, moves or resizes leaves its old rectangle for the parent to repaint.
    if (!topLevel && (hidden || (w->Visible() && (moved || sized)))) InvalidateParentArea(w, oldRect);
  } else if (flags & SWP_FRAMECHANGED) {
    // With SWP_NOREDRAW, a frame change is only marked as pending.
    w->framePending = true;
  }

  if (topLevel) {
    DisplayBackend& display = CurrentDisplay();
    if (shown) display.WindowShown(hwnd);
    if (hidden) display.WindowHidden(hwnd);
    if (moved) display.WindowMoved(hwnd);
    if (sized) display.WindowResized(hwnd);
  }

  if (hidden) {
    // Hiding the active window hands activation on first. Focus then leaves the window, unless the
    // window died meanwhile.
    if (Wm().active == hwnd) ActivateOtherWindow(w);
    if (!w->dead) FocusAwayFrom(w);
  } else if (!(flags & SWP_NOACTIVATE) && topLevel && w->Visible() && !w->messageOnly) {
    ActivateWindowInternal(w, false);
  }
  // A window destroyed during activation still reports success, but gets no WM_WINDOWPOSCHANGED.
  if (w->dead) return TRUE;

  // WM_WINDOWPOSCHANGED reports the stored rectangle, which may differ from the request.
  wp.x = w->rect.left;
  wp.y = w->rect.top;
  wp.cx = Width(w->rect);
  wp.cy = Height(w->rect);
  wp.flags = flags;
  SendTo(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // Never changes z-order or activation. A repaint of FALSE adds SWP_NOREDRAW.
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

// Only the z-order changes, because the position and size are ignored.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

namespace {

// Where a maximised window goes: the work area (or the parent's client area)
// with the frame hanging over its edges.
bool MaximizedRect(Window* w, RECT& out) {
  // A top-level window uses WM_GETMINMAXINFO's values. For example, position (-8,-8) and size
  // (1296,1040) give {-8,-8,1288,1032}.
  if (w->IsTopLevel()) {
    const MINMAXINFO mmi = QueryMinMaxInfo(w);
    // The WM_GETMINMAXINFO handler may destroy the window.
    if (w->dead) return false;
    out = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
               mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
  } else {
    out = RECT{0, 0, w->parent->client.right - w->parent->client.left,
               w->parent->client.bottom - w->parent->client.top};
    // A child fills its parent's client area, grown by its own frame.
    AdjustWindowRectEx(&out, w->style, FALSE, w->exStyle);
  }
  return true;
}

// The placement for a minimise, maximise or restore; sets the style bits that
// WM_SIZE's type is derived from. Returns false when nothing changes.
bool MinMaximize(Window* w, int cmd, RECT& out) {
  const bool minimized = (w->style & WS_MINIMIZE) != 0, maximized = (w->style & WS_MAXIMIZE) != 0;
  // A CBT hook returning nonzero vetoes the change before any style bit moves.
  if (CallCbtHooks(HCBT_MINMAX, reinterpret_cast<WPARAM>(w->handle), cmd) != 0) return false;
  if (w->dead) return false;
  switch (cmd) {
    case SW_MINIMIZE: {
      if (minimized) return false;
      // The normal placement is saved only from the normal state, so minimising a maximised window
      // keeps the earlier one. restoreMaximized makes the next restore maximise again.
      if (!maximized) w->normalRect = w->rect;
      w->restoreMaximized = maximized;
      w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
      int cw = GetSystemMetrics(SM_CXMINIMIZED), ch = GetSystemMetrics(SM_CYMINIMIZED);
      // Fallback sizes are used when the metrics report nothing.
      if (cw <= 0) cw = 160;
      if (ch <= 0) ch = 24;
      if (w->IsTopLevel()) {
        out = RECT{-32000, -32000, -32000 + cw, -32000 + ch};
      } else {
        const int ph = w->parent->client.bottom - w->parent->client.top;
        // A child goes to the bottom-left of its parent's client area. For example, a client
        // height of 300 with ch 24 gives {0,276,160,300}.
        out = RECT{0, ph - ch, cw, ph};
      }
      return true;
    }
    case SW_MAXIMIZE:
      if (maximized) return false;
      if (!minimized) w->normalRect = w->rect;
      w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
      return MaximizedRect(w, out);
    default:  // restore
      if (!minimized && !maximized) return false;
      if (minimized && w->restoreMaximized) {
        // Back to maximised; the normal placement stays what it was.
        w->restoreMaximized = false;
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        return MaximizedRect(w, out);
      }
      w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
      // Falls back to the current rectangle when no normal placement was recorded.
      out = w->normalRect.value_or(w->rect);
      w->normalRect.reset();
      return true;
  }
}

}  // namespace

// Returns whether the window was visible before. SW_HIDE instead returns FALSE when the window is
// already hidden, and an unknown command fails with ERROR_INVALID_PARAMETER.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return FALSE;
  if (w->isDesktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  WindowPtr keep = KeepAlive(w);
  const bool wasVisible = w->Visible();
  // Captured before any message, since minimising may change activation.
  const bool wasActive = Wm().active == hwnd;

  if (cmd == SW_HIDE) {
    if (!wasVisible) {
      // Redraw switched off left the window's pixels on the screen: hiding
      // takes them away.
      if (w->redrawOff) {
        w->redrawOff = false;
        if (w->IsTopLevel())
          CurrentDisplay().WindowHidden(hwnd);
        else
          InvalidateParentArea(w, w->rect);
      }
      return FALSE;
    }
    // WM_SHOWWINDOW goes out before the window is hidden.
    SendTo(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (w->dead) return TRUE;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }

  // activate asks for activation of a top-level window. place means MinMaximize chose a new
  // placement. minimizeAway passes activation to another window afterwards.
  bool activate = false, place = false, minimizeAway = false;
  RECT placement{};
  switch (cmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      place = MinMaximize(w, SW_MINIMIZE, placement);
      // Among the minimise commands, only SW_SHOWMINIMIZED activates.
      activate = cmd == SW_SHOWMINIMIZED;
      minimizeAway = cmd == SW_MINIMIZE || cmd == SW_FORCEMINIMIZE;
      break;
    case SW_SHOWMAXIMIZED:
      place = MinMaximize(w, SW_MAXIMIZE, placement);
      activate = true;
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      place = MinMaximize(w, SW_RESTORE, placement);
      activate = true;
      break;
    case SW_SHOWNOACTIVATE:
      place = MinMaximize(w, SW_RESTORE, placement);
      break;
    case SW_SHOW:
      activate = true;
      break;
    case SW_SHOWNA:
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  // A CBT hook or WM_GETMINMAXINFO handler may have destroyed the window.
  if (w->dead) return wasVisible;
  if (!wasVisible) {
    SendTo(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (w->dead) return FALSE;
  }
  const bool topLevel = w->IsTopLevel();
  // An already visible window with no new placement can only gain activation.
  if (wasVisible && !place) {
    if (activate && topLevel && Wm().active != hwnd) ActivateWindowInternal(w, false);
    return TRUE;
  }
  UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER;
  if (!activate || !topLevel) flags |= SWP_NOACTIVATE;
  // A new placement carries SWP_FRAMECHANGED, so WM_NCCALCSIZE recomputes the client area even
  // when the size is unchanged. Otherwise the call only shows the window.
  if (place)
    flags |= SWP_FRAMECHANGED;
  else
    flags |= SWP_NOMOVE | SWP_NOSIZE;
  SetWindowPos(hwnd, nullptr, placement.left, placement.top, placement.right - placement.left,
               placement.bottom - placement.top, flags);
  // Minimising hands activation on if the window was or has become active.
  if (!w->dead && minimizeAway && (wasActive || Wm().active == hwnd)) ActivateOtherWindow(w);
  return wasVisible;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = GetWindowObject(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = GetWindowObject(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = GetWindowObject(hwnd);
  // Visible only when the window and every ancestor carry WS_VISIBLE.
  return w && IsVisibleChain(w) ? TRUE : FALSE;
}

}  // namespace win
