// WM_NCHITTEST of the classic frame.
//
// The zones, tried in this order (P in window coordinates, W x H the window,
// F the outer frame thickness, C = SM_CYCAPTION):
//
// | where P lies                                   | answer                                  |
// |------------------------------------------------|-----------------------------------------|
// | outside the window                             | HTNOWHERE                               |
// | in the client rectangle                        | HTCLIENT                                |
// | in the outer frame, sizing frame, not max/min  | HTLEFT, HTRIGHT, HTTOP, HTBOTTOM, or    |
// |                                                | the corner code within F + C of a corner |
// |                                                | (HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT,   |
// |                                                | HTBOTTOMRIGHT)                          |
// | in the outer frame, any other frame            | HTBORDER                                |
// | on a caption button (shown, enabled or not)    | HTCLOSE, HTMAXBUTTON, HTMINBUTTON,      |
// |                                                | HTHELP                                  |
// | on the icon's slot at the caption's left end   | HTSYSMENU                               |
// | elsewhere in the caption bar or its line       | HTCAPTION                               |
// | on the vertical / horizontal scroll bar        | HTVSCROLL / HTHSCROLL                   |
// | in the box where both scroll bars meet         | HTSIZE when sizable, else HTBORDER      |
// | anywhere else (client or static edge)          | HTBORDER                                |
//
// No window has a menu bar, so HTMENU never comes up.
#include "platform/user/NonClientGeometry.h"
#include "platform/user/User.h"

namespace win::internal {
namespace {

LRESULT SizingEdge(const NonClientLayout& l, POINT p) {
  const FrameMetrics& m = l.metrics;
  const int c = GetSystemMetrics(SM_CYCAPTION);
  const bool left = p.x < m.frameX, right = p.x >= l.width - m.frameX;
  const bool top = p.y < m.frameY;
  const bool nearTop = p.y < m.frameY + c, nearBottom = p.y >= l.height - m.frameY - c;
  const bool nearLeft = p.x < m.frameX + c, nearRight = p.x >= l.width - m.frameX - c;
  if (left || right) {
    if (nearTop) return left ? HTTOPLEFT : HTTOPRIGHT;
    if (nearBottom) return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
    return left ? HTLEFT : HTRIGHT;
  }
  if (nearLeft) return top ? HTTOPLEFT : HTBOTTOMLEFT;
  if (nearRight) return top ? HTTOPRIGHT : HTBOTTOMRIGHT;
  return top ? HTTOP : HTBOTTOM;
}

}  // namespace

LRESULT HitTestNonClient(const NonClientLayout& l, POINT p) {
  if (p.x < 0 || p.y < 0 || p.x >= l.width || p.y >= l.height) return HTNOWHERE;
  if (RectContains(l.client, p)) return HTCLIENT;

  const FrameMetrics& m = l.metrics;
  const bool inFrame =
      p.x < m.frameX || p.x >= l.width - m.frameX || p.y < m.frameY || p.y >= l.height - m.frameY;
  if (inFrame) return l.sizable ? SizingEdge(l, p) : HTBORDER;

  if (RectContains(l.captionBar, p) || RectContains(l.captionLine, p)) {
    if (RectContains(l.close, p)) return HTCLOSE;
    if (RectContains(l.maximize, p)) return HTMAXBUTTON;
    if (RectContains(l.minimize, p)) return HTMINBUTTON;
    if (RectContains(l.help, p)) return HTHELP;
    if (RectContains(l.sysMenu, p)) return HTSYSMENU;
    return HTCAPTION;
  }
  if (RectContains(l.vscroll, p)) return HTVSCROLL;
  if (RectContains(l.hscroll, p)) return HTHSCROLL;
  if (RectContains(l.sizeBox, p)) return l.sizable ? HTSIZE : HTBORDER;
  return HTBORDER;
}

}  // namespace win::internal
