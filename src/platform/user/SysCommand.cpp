// Frame clicks turn into system commands; system commands into actions.
//
// | left button down on       | what happens                                         |
// |---------------------------|------------------------------------------------------|
// | HTCAPTION                 | SC_MOVE + HTCAPTION: the move loop                   |
// | HTLEFT ... HTBOTTOMRIGHT  | SC_SIZE + the WMSZ_ edge: the size loop              |
// | HTSIZE (grip)             | SC_SIZE + WMSZ_BOTTOMRIGHT                           |
// | HTSYSMENU                 | SC_MOUSEMENU + HTSYSMENU (no system menu: nothing)   |
// | HTVSCROLL / HTHSCROLL     | SC_VSCROLL / SC_HSCROLL + the code                   |
// | an enabled caption button | tracked; a click sends its command:                  |
// |                           | close SC_CLOSE, maximise SC_MAXIMIZE (SC_RESTORE     |
// |                           | when maximised), minimise SC_MINIMIZE (SC_RESTORE    |
// |                           | when minimised), help SC_CONTEXTHELP                 |
// | a disabled caption button | nothing                                              |
//
// | double click on  | what happens                                                   |
// |------------------|----------------------------------------------------------------|
// | HTCAPTION        | minimised: SC_RESTORE; with WS_MAXIMIZEBOX: SC_RESTORE when     |
// |                  | maximised, else SC_MAXIMIZE                                    |
// | HTSYSMENU        | SC_CLOSE                                                       |
#include "platform/user/SysCommand.h"

#include "platform/user/MoveSizeLoop.h"
#include "platform/user/NonClientButtonTracker.h"
#include "platform/user/NonClientPainter.h"
#include "platform/user/User.h"
#include "platform/user/WindowScrollBarHooks.h"

namespace win::internal {
namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

bool CaptionButtonEnabled(HWND hwnd, LRESULT hit) {
  const NonClientLayout l = LayoutOfWindow(hwnd);
  switch (hit) {
    case HTCLOSE: return !(GetClassLongPtr(hwnd, GCL_STYLE) & CS_NOCLOSE) && !RectIsEmpty(l.close);
    case HTMAXBUTTON: return l.maximizeEnabled;
    case HTMINBUTTON: return l.minimizeEnabled;
    case HTHELP: return !RectIsEmpty(l.help);
    default: return false;
  }
}

LPARAM PointParam(POINT p) { return PointToLParam(p.x, p.y); }

}  // namespace

WPARAM CaptionButtonCommand(HWND hwnd, LRESULT hit) {
  switch (hit) {
    case HTCLOSE: return SC_CLOSE;
    case HTMAXBUTTON: return IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
    case HTMINBUTTON: return IsIconic(hwnd) ? SC_RESTORE : SC_MINIMIZE;
    case HTHELP: return SC_CONTEXTHELP;
    default: return 0;
  }
}

LRESULT HandleSysCommand(HWND hwnd, WPARAM command, LPARAM point) {
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      if (!(GetClassLongPtr(hwnd, GCL_STYLE) & CS_NOCLOSE)) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_MAXIMIZE);
      return 0;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      return 0;
    case SC_MOVE:
    case SC_SIZE:
      RunMoveSizeLoop(hwnd, command, POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)});
      return 0;
    case SC_VSCROLL:
    case SC_HSCROLL:
      if (auto track = GetWindowScrollBarHooks().track)
        track(hwnd, (command & 0xFFF0) == SC_VSCROLL ? SB_VERT : SB_HORZ, POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)});
      return 0;
    default:
      // SC_KEYMENU, SC_MOUSEMENU (no menus), SC_CONTEXTHELP, ...
      return 0;
  }
}

LRESULT HandleNcLButtonDown(HWND hwnd, WPARAM hit, LPARAM point) {
  const auto code = static_cast<LRESULT>(hit);
  switch (code) {
    case HTCAPTION:
      SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, point);
      return 0;
    case HTLEFT: case HTRIGHT: case HTTOP: case HTTOPLEFT:
    case HTTOPRIGHT: case HTBOTTOM: case HTBOTTOMLEFT: case HTBOTTOMRIGHT:
      if (StyleOf(hwnd) & WS_THICKFRAME)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(code - HTLEFT) + WMSZ_LEFT, point);
      return 0;
    case HTSIZE:
      if (StyleOf(hwnd) & WS_THICKFRAME) SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, point);
      return 0;
    case HTSYSMENU:
      SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, point);
      return 0;
    case HTVSCROLL:
      SendMessage(hwnd, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, point);
      return 0;
    case HTHSCROLL:
      SendMessage(hwnd, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, point);
      return 0;
    case HTCLOSE: case HTMAXBUTTON: case HTMINBUTTON: case HTHELP: {
      if (!CaptionButtonEnabled(hwnd, code) || !TrackCaptionButton(hwnd, code)) return 0;
      POINT p{};
      GetCursorPos(&p);
      SendMessage(hwnd, WM_SYSCOMMAND, CaptionButtonCommand(hwnd, code), PointParam(p));
      return 0;
    }
    default:
      return 0;
  }
}

LRESULT HandleNcLButtonDblClk(HWND hwnd, WPARAM hit, LPARAM point) {
  switch (static_cast<LRESULT>(hit)) {
    case HTCAPTION:
      if (IsIconic(hwnd))
        SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, point);
      else if (StyleOf(hwnd) & WS_MAXIMIZEBOX)
        SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, point);
      return 0;
    case HTSYSMENU:
      SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, point);
      return 0;
    default:
      return 0;
  }
}

}  // namespace win::internal
