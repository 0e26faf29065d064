// Invalidation, WM_PAINT / WM_NCPAINT / WM_ERASEBKGND, device contexts of
// windows and window regions.
//
// Every window draws into its top-level window's backing surface. A window's
// visible region (surface pixels) is its rectangle, cut by its window region,
// by each ancestor's client area and window region, by the siblings above it
// when it (or an ancestor) has WS_CLIPSIBLINGS, and by its children when it
// has WS_CLIPCHILDREN. A paint DC is further cut to the update region.
//
// Update regions are kept in client coordinates, plus a pending flag for the
// frame; invalidation of hidden windows is dropped, since a window that
// becomes visible is invalidated whole. A parent without WS_CLIPCHILDREN
// passes invalidation on to the children it overlaps (unless RDW_NOCHILDREN);
// RDW_ALLCHILDREN always does.
#include <optional>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/WindowManager.h"

namespace win {

// Desktop DCs draw on a surface composed by this, called with deliverPaints false.
SurfacePtr ComposeScreenSurface(bool deliverPaints);

namespace {

// Null when rgn is no live region object; callers then fail with ERROR_INVALID_HANDLE.
GdiObject* RegionObject(HRGN rgn) { return LookupGdiObject(MakeHandle<HGDIOBJ>(HandleValue(rgn)), OBJ_REGION); }

// A window whose rectangle equals its client rectangle has no frame, so frame invalidation is
// skipped for it.
bool HasFrame(const Window* w) { return !(w->rect == w->client); }

RECT ClientBounds(const Window* w) {
  return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

// The window region is stored relative to the window's corner, so it is moved to the window's root
// position before the cut.
Region AreaInRoot(const Window* w) {
  const RECT r = WindowRectInRoot(w);
  Region area(r);
  if (w->shape) {
    Region s = *w->shape;
    s.Offset(r.left, r.top);
    area = area.Intersect(s);
  }
  return area;
}

Region VisibleRegion(const Window* w, bool clientOnly) {
  // The desktop and any window with a hidden ancestor get an empty region, so DCs made for them
  // draw nothing.
  if (w->isDesktop || !IsVisibleChain(w)) return Region();
  const Window* root = RootOf(const_cast<Window*>(w));
  Region r(clientOnly ? ClientRectInRoot(w) : WindowRectInRoot(w));
  if (w->shape) {
    Region s = *w->shape;
    const RECT wr = WindowRectInRoot(w);
    s.Offset(wr.left, wr.top);
    r = r.Intersect(s);
  }
  // Walks from w up to its root. At each level, when the current window clips siblings, the
  // siblings listed before it in parent->children are subtracted; the inner loop stops at cur, so
  // later ones never count. Then the region is cut to the parent's client area and window region.
  for (const Window* cur = w; cur != root; cur = cur->parent) {
    const Window* parent = cur->parent;
    if (cur->style & WS_CLIPSIBLINGS) {
      for (const Window* s : parent->children) {
        if (s == cur) break;
        if (s->Visible()) r = r.Subtract(AreaInRoot(s));
      }
    }
    r = r.Intersect(Region(ClientRectInRoot(parent)));
    if (parent->shape) {
      Region s = *parent->shape;
      const RECT pr = WindowRectInRoot(parent);
      s.Offset(pr.left, pr.top);
      r = r.Intersect(s);
    }
  }
  // WS_CLIPCHILDREN removes every visible child's area from w's own.
  if (w->style & WS_CLIPCHILDREN)
    for (const Window* c : w->children)
      if (c->Visible()) r = r.Subtract(AreaInRoot(c));
  return r;
}

bool NeedsPaint(const Window* w) { return !w->update.IsEmpty() || w->framePending || w->internalPaint; }

// area: client coordinates; nullopt means the whole window, frame included.
void Redraw(Window* w, const std::optional<Region>& area, UINT flags) {
  // Invalidating the desktop passes on to each top-level window as a whole, frame and all children
  // included; the area is ignored.
  if (w->isDesktop) {
    for (HWND h : ChildHandles(w))
      if (Window* t = FindWindowObject(h)) Redraw(t, std::nullopt, flags | RDW_FRAME | RDW_ALLCHILDREN);
    return;
  }
  if (!IsVisibleChain(w)) return;
  const Region client(ClientBounds(w));
  // A nullopt area covers the whole client area and also counts as touching the frame.
  const Region inClient = area ? area->Intersect(client) : client;
  bool touchesFrame = !area;
  if (area && HasFrame(w)) {
    // The window rectangle is moved into client coordinates, so the frame is that rectangle minus
    // the client bounds. Example: window {10,10,110,80} with client {14,33,106,76} gives
    // {-4,-23,96,47}; an area reaching outside {0,0,92,43} touches the frame.
    const RECT wr = OffsetRectValue(w->rect, -w->client.left, -w->client.top);
    touchesFrame = !area->Intersect(Region(wr)).Subtract(client).IsEmpty();
  }
  if (flags & RDW_INVALIDATE) {
    if (!inClient.IsEmpty()) {
      w->update = w->update.Union(inClient);
      if (flags & RDW_ERASE) w->erasePending = true;
    }
    if ((flags & RDW_FRAME) && touchesFrame && HasFrame(w)) w->framePending = true;
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  } else if (flags & RDW_VALIDATE) {
    w->update = w->update.Subtract(inClient);
    // Validating with no area always clears the frame flag. A partial validation keeps it unless
    // RDW_NOFRAME is given, and once nothing remains to update the pending erase is dropped.
    if (!area) w->framePending = false;
    if (flags & RDW_NOFRAME) w->framePending = false;
    if (flags & RDW_NOERASE) w->erasePending = false;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
    if (w->update.IsEmpty()) w->erasePending = false;
  }
  // Children are visited under RDW_ALLCHILDREN, or when the parent does not clip children and
  // RDW_NOCHILDREN is absent.
  const bool children =
      (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (!children) return;
  for (HWND h : ChildHandles(w)) {
    Window* c = FindWindowObject(h);
    if (!c || !c->Visible()) continue;
    std::optional<Region> childArea;
    if (area) {
      // Child rectangles are in this window's client coordinates, like area, so the cut is made
      // there and then moved into the child's client coordinates.
      Region a = area->Intersect(Region(c->rect));
      if (a.IsEmpty()) continue;
      a.Offset(-c->client.left, -c->client.top);
      childArea = a;
    }
    // What the parent paints over a child's frame has to be painted again.
    Redraw(c, childArea, (flags & RDW_INVALIDATE) ? (flags | RDW_FRAME) : flags);
  }
}

void Present(Window* w) {
  Window* root = RootOf(w);
  // Only a live top-level root is presented; drawing that ends at the desktop is not.
  if (root && !root->isDesktop && !root->dead) CurrentDisplay().Present(root->handle);
}

// clipClient is in the DC's own coordinates (client or whole window) and is moved by the DC's
// corner into root coordinates before it cuts the visible region. Every DC made here is recorded
// in windowDCs, so ReleaseWindowDC can recognise it.
HDC MakeWindowDC(Window* w, bool clientOnly, const Region* clipClient, bool paint) {
  if (w->isDesktop) {
    SurfacePtr screen = ComposeScreenSurface(false);
    HDC dc = CreateSurfaceDC(screen, POINT{}, Region(screen->Bounds()), w->handle);
    Wm().windowDCs[HandleValue(dc)] = WindowDcRecord{w->handle, paint};
    return dc;
  }
  Window* root = RootOf(w);
  Region vis = VisibleRegion(w, clientOnly);
  const RECT corner = clientOnly ? ClientRectInRoot(w) : WindowRectInRoot(w);
  if (clipClient) {
    Region c = *clipClient;
    c.Offset(corner.left, corner.top);
    vis = vis.Intersect(c);
  }
  // A root without a surface gets a 0 x 0 one instead.
  SurfacePtr surface = root->surface ? root->surface : std::make_shared<Surface>(0, 0, 24);
  HDC dc = CreateSurfaceDC(surface, POINT{corner.left, corner.top}, vis, w->handle);
  if (dc) Wm().windowDCs[HandleValue(dc)] = WindowDcRecord{w->handle, paint};
  return dc;
}

bool ReleaseWindowDC(HDC dc) {
  WindowManager& wm = Wm();
  auto it = wm.windowDCs.find(HandleValue(dc));
  // A DC not made by MakeWindowDC is left alone and reported as not released.
  if (it == wm.windowDCs.end()) return false;
  const HWND owner = it->second.hwnd;
  wm.windowDCs.erase(it);
  DeleteDC(dc);
  // Presenting after the release puts what was drawn on the display; the owner may already be
  // gone, in which case nothing is presented.
  if (Window* w = FindWindowObject(owner)) Present(w);
  return true;
}

// WM_NCPAINT and WM_ERASEBKGND now, for RDW_ERASENOW and GetUpdateRect.
void EraseNow(Window* w) {
  // KeepAlive holds w while messages are sent. WM_NCPAINT may destroy the window, and that ends
  // the work.
  WindowPtr keep = KeepAlive(w);
  if (w->framePending) {
    w->framePending = false;
    SendTo(w->handle, WM_NCPAINT, 1, 0);
    if (w->dead) return;
  }
  if (w->erasePending) {
    w->erasePending = false;
    const Region upd = w->update;
    // The erase DC covers the client area cut to the current update region.
    HDC dc = MakeWindowDC(w, true, &upd, false);
    const LRESULT erased = SendTo(w->handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseWindowDC(dc);
    // eraseUnhandled records a WM_ERASEBKGND that returned 0, and BeginPaint later reports it
    // through fErase.
    if (!w->dead) w->eraseUnhandled = erased == 0;
  }
}

void UpdateTree(Window* w, bool children, bool eraseOnly) {
  if (!IsVisibleChain(w)) return;
  WindowPtr keep = KeepAlive(w);
  // In erase-only mode just WM_NCPAINT and WM_ERASEBKGND go out. Otherwise WM_PAINT is sent to
  // windows that need it, and the BeginPaint it calls handles frame and erase.
  if (eraseOnly) {
    if (w->framePending || w->erasePending) EraseNow(w);
  } else if (NeedsPaint(w)) {
    SendTo(w->handle, WM_PAINT, 0, 0);
  }
  if (!children || w->dead) return;
  for (HWND h : ChildHandles(w))
    if (Window* c = FindWindowObject(h)) UpdateTree(c, true, eraseOnly);
}

BOOL RedrawInternal(HWND hwnd, const RECT* r, HRGN rgn, UINT flags) {
  Window* w = hwnd ? GetWindowObject(hwnd) : Desktop();
  if (!w) return FALSE;
  std::optional<Region> area;
  // A region takes precedence over a rectangle, and a bad region handle fails the call.
  if (rgn) {
    GdiObject* o = RegionObject(rgn);
    if (!o) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    area = o->region;
  } else if (r) {
    area = Region(*r);
  }
  WindowPtr keep = KeepAlive(w);
  if (flags & (RDW_INVALIDATE | RDW_VALIDATE)) Redraw(w, area, flags);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    const bool children = !(flags & RDW_NOCHILDREN);
    // For the desktop every top-level tree is updated with its children, whatever RDW_NOCHILDREN
    // says.
    if (w->isDesktop) {
      for (HWND h : ChildHandles(w))
        if (Window* t = FindWindowObject(h)) UpdateTree(t, true, !(flags & RDW_UPDATENOW));
    } else {
      // Without RDW_UPDATENOW, RDW_ERASENOW only erases and paints frames.
      UpdateTree(w, children, !(flags & RDW_UPDATENOW));
    }
  }
  return TRUE;
}

}  // namespace

bool WindowNeedsPaint(const Window* w) { return NeedsPaint(w); }

void UpdateSurfaceSize(Window* w) {
  // Only top-level windows own a backing surface; children drop theirs and draw into their root's.
  if (!w->IsTopLevel()) {
    w->surface.reset();
    return;
  }
  const int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
  // The surface is replaced only when the size changes, and a replaced surface invalidates the
  // whole tree so everything is painted into it again.
  if (w->surface && w->surface->Width() == width && w->surface->Height() == height) return;
  w->surface = std::make_shared<Surface>(width, -height, 24);
  InvalidateWhole(w);
}

void InvalidateWhole(Window* w) { Redraw(w, std::nullopt, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN); }

void InvalidateParentArea(Window* w, const RECT& rectInParentClient) {
  Window* parent = w->parent;
  if (!parent || parent->isDesktop) return;
  Region area(rectInParentClient);
  // The part still covered by a visible w is left out; a hidden w frees its whole rectangle.
  if (w->Visible()) area = area.Subtract(Region(w->rect));
  if (area.IsEmpty()) return;
  Redraw(parent, area, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void PaintPendingNow(Window* w, bool children) { UpdateTree(w, children, false); }

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase) {
  return RedrawInternal(hwnd, r, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  return RedrawInternal(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

// Validation touches only this window, never its children.
BOOL ValidateRect(HWND hwnd, const RECT* r) { return RedrawInternal(hwnd, r, nullptr, RDW_VALIDATE | RDW_NOCHILDREN); }

BOOL ValidateRgn(HWND hwnd, HRGN rgn) { return RedrawInternal(hwnd, nullptr, rgn, RDW_VALIDATE | RDW_NOCHILDREN); }

BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN rgn, UINT flags) { return RedrawInternal(hwnd, r, rgn, flags); }

BOOL UpdateWindow(HWND hwnd) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return FALSE;
  // For the desktop, every top-level window is painted now; any other window is painted along with
  // all its descendants.
  if (w->isDesktop) return RedrawInternal(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  UpdateTree(w, true, false);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return FALSE;
  // Erasing first may send WM_NCPAINT and WM_ERASEBKGND, which can destroy the window, hence the
  // dead check.
  if (erase) EraseNow(w);
  if (w->dead) return FALSE;
  if (r) *r = w->update.Bounds();
  return w->update.IsEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return ERROR;
  GdiObject* o = RegionObject(rgn);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  if (erase) EraseNow(w);
  if (w->dead) return ERROR;
  // The handle is looked up again, since the messages EraseNow sends may have deleted the region.
  o = RegionObject(rgn);
  if (!o) return ERROR;
  o->region = w->update;
  return o->region.Complexity();
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return nullptr;
  if (!ps) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  WindowPtr keep = KeepAlive(w);
  // The frame is painted before the client, and the paint is abandoned if the window dies during
  // it.
  if (w->framePending) {
    w->framePending = false;
    SendTo(hwnd, WM_NCPAINT, 1, 0);
    if (w->dead) return nullptr;
  }
  // The update state is taken and cleared before WM_ERASEBKGND is sent, so anything invalidated
  // while erasing or painting starts a new update region instead of being lost.
  const Region update = w->update;
  const bool erase = w->erasePending;
  // fErase ends up TRUE when this erase, or an earlier one done by EraseNow, went unhandled.
  bool stillToErase = w->eraseUnhandled;
  w->update = Region();
  w->erasePending = false;
  w->eraseUnhandled = false;
  w->internalPaint = false;
  // The paint DC is clipped to the update region taken above.
  HDC dc = MakeWindowDC(w, true, &update, true);
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  ps->rcPaint = update.Bounds();
  if (erase) {
    const LRESULT erased = SendTo(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    stillToErase = erased == 0;
  }
  ps->fErase = stillToErase ? TRUE : FALSE;
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  // Releasing the DC also presents the root; the window handle is not used.
  ReleaseWindowDC(ps->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  Window* w = hwnd ? GetWindowObject(hwnd) : Desktop();
  if (!w) return nullptr;
  return MakeWindowDC(w, true, nullptr, false);
}

HDC GetWindowDC(HWND hwnd) {
  Window* w = hwnd ? GetWindowObject(hwnd) : Desktop();
  if (!w) return nullptr;
  return MakeWindowDC(w, false, nullptr, false);
}

int ReleaseDC(HWND, HDC hdc) { return ReleaseWindowDC(hdc) ? 1 : 0; }

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return 0;
  if (w->isDesktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  std::optional<Region> shape;
  if (rgn) {
    GdiObject* o = RegionObject(rgn);
    if (!o) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    shape = o->region;
    // The window owns the region from now on.
    DeleteObject(MakeHandle<HGDIOBJ>(HandleValue(rgn)));
  }
  WindowPtr keep = KeepAlive(w);
  const bool visible = IsVisibleChain(w);
  w->shape = shape;
  if (redraw && visible) {
    // Whatever the new shape leaves uncovered belongs to the parent again.
    if (w->parent && !w->parent->isDesktop) {
      // The uncovered part is the window rectangle in parent coordinates minus the new shape moved
      // to the window's corner. With no shape the whole rectangle counts as covered, and nothing
      // is invalidated in the parent.
      Region covered = w->shape ? *w->shape : Region(RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
      covered.Offset(w->rect.left, w->rect.top);
      const Region uncovered = Region(w->rect).Subtract(covered);
      if (!uncovered.IsEmpty()) Redraw(w->parent, uncovered, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    InvalidateWhole(w);
  }
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (redraw ? 0u : SWP_NOREDRAW));
  // Only a top-level window that survived the calls above is reported to the display.
  if (!w->dead && w->IsTopLevel()) CurrentDisplay().WindowRegionChanged(hwnd);
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return ERROR;
  // A window without a region gives ERROR and leaves rgn as it was.
  if (!w->shape) return ERROR;
  GdiObject* o = RegionObject(rgn);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  o->region = *w->shape;
  return o->region.Complexity();
}

}  // namespace win
