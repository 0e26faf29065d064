// Rectangles, coordinate mapping and finding the window under a point.
//
// Hit testing visits the windows that contain a point deepest first: a
// child's own children before the child, a window before the siblings below
// it, the parent after all its children. Hidden windows, disabled children
// and points outside a window region are passed over; a window answering
// WM_NCHITTEST with HTTRANSPARENT hands the point to the next one. A disabled
// top-level window stops the search: input there is eaten (HTERROR).
#include "platform/gdi/Gdi.h"
#include "platform/user/WindowManager.h"

namespace win {

namespace {

bool ContainsPoint(const Window* w, POINT inParentClient) {
  if (inParentClient.x < w->rect.left || inParentClient.x >= w->rect.right || inParentClient.y < w->rect.top ||
      inParentClient.y >= w->rect.bottom)
    return false;
  return !w->shape || w->shape->Contains(inParentClient.x - w->rect.left, inParentClient.y - w->rect.top);
}

bool InClient(const Window* w, POINT inParentClient) {
  return inParentClient.x >= w->client.left && inParentClient.x < w->client.right &&
         inParentClient.y >= w->client.top && inParentClient.y < w->client.bottom;
}

void Candidates(const Window* parent, POINT pt, std::vector<HWND>& out) {
  for (const Window* c : parent->children) {
    if (!c->Visible() || c->messageOnly) continue;
    const bool topLevel = parent->isDesktop;
    if (!topLevel && !c->Enabled()) continue;
    if (!ContainsPoint(c, pt)) continue;
    if (c->Enabled() && !(c->style & WS_MINIMIZE) && InClient(c, pt))
      Candidates(c, POINT{pt.x - c->client.left, pt.y - c->client.top}, out);
    out.push_back(c->handle);
  }
}

}  // namespace

HitResult HitTestScreen(POINT screen, bool sendHitTest) {
  std::vector<HWND> list;
  Candidates(Desktop(), screen, list);
  for (HWND h : list) {
    Window* w = FindWindowObject(h);
    if (!w) continue;
    if (w->IsTopLevel() && !w->Enabled()) return HitResult{w, HTERROR};
    if (!sendHitTest) return HitResult{w, HTCLIENT};
    const LRESULT hit = SendTo(h, WM_NCHITTEST, 0, PointToLParam(screen.x, screen.y));
    if (hit == HTTRANSPARENT) continue;
    w = FindWindowObject(h);
    if (w) return HitResult{w, hit};
  }
  return HitResult{};
}

BOOL GetWindowRect(HWND hwnd, RECT* r) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return FALSE;
  if (!r) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *r = w->isDesktop ? Desktop()->rect : WindowRectOnScreen(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* r) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return FALSE;
  if (!r) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (w->isDesktop) Desktop();
  *r = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
  Window* w = GetWindowObject(hwnd);
  if (!w || !p) return FALSE;
  const POINT o = ClientOriginOnScreen(w);
  p->x += o.x;
  p->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
  Window* w = GetWindowObject(hwnd);
  if (!w || !p) return FALSE;
  const POINT o = ClientOriginOnScreen(w);
  p->x -= o.x;
  p->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count) {
  POINT a{}, b{};
  if (from) {
    Window* w = GetWindowObject(from);
    if (!w) return 0;
    a = ClientOriginOnScreen(w);
  }
  if (to) {
    Window* w = GetWindowObject(to);
    if (!w) return 0;
    b = ClientOriginOnScreen(w);
  }
  const int dx = a.x - b.x, dy = a.y - b.y;
  if (pts) {
    for (UINT i = 0; i < count; ++i) {
      pts[i].x += dx;
      pts[i].y += dy;
    }
  }
  SetLastError(0);
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

HWND WindowFromPoint(POINT p) {
  const HitResult r = HitTestScreen(p, true);
  return r.window ? r.window->handle : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  Window* p = GetWindowObject(parent);
  if (!p) return nullptr;
  for (Window* c : p->children)
    if (ContainsPoint(c, clientPoint)) return c->handle;
  // The parent itself, when the point lies anywhere on it.
  const RECT own = OffsetRectValue(p->rect, -p->client.left, -p->client.top);
  if (p->isDesktop || (clientPoint.x >= own.left && clientPoint.x < own.right && clientPoint.y >= own.top &&
                       clientPoint.y < own.bottom))
    return parent;
  return nullptr;
}

}  // namespace win
