// The "ScrollBar" class: a scroll bar as a child window (SBS_HORZ /
// SBS_VERT), or a size box (SBS_SIZEBOX / SBS_SIZEGRIP) that sizes its
// top-level window. It shares its rules, drawing and mouse handling with the
// windows' own bars and reports to its parent with itself as lParam.
//
// | key            | request                     |
// |----------------|-----------------------------|
// | Up / Left      | SB_LINEUP, SB_ENDSCROLL     |
// | Down / Right   | SB_LINEDOWN, SB_ENDSCROLL   |
// | Page Up / Down | SB_PAGEUP / SB_PAGEDOWN, SB_ENDSCROLL |
// | Home / End     | SB_TOP / SB_BOTTOM, SB_ENDSCROLL      |
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ScrollBarApiInternal.h"
#include "platform/controls/ScrollBarData.h"
#include "platform/controls/ScrollBarInternal.h"
#include "platform/controls/StandardClasses.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace win::internal {
namespace {

// Either size-box style replaces scrolling in mouse, key and paint handling.
bool IsSizeBox(HWND hwnd) { return (StyleOf(hwnd) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }

LRESULT OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  PaintScrollBarControl(hwnd, hdc);
  EndPaint(hwnd, &ps);
  return 0;
}

LRESULT OnLButtonDown(HWND hwnd, LPARAM lParam) {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // Converted to screen coordinates because both the sizing command and TrackScrollBar take screen
  // points.
  ClientToScreen(hwnd, &p);
  if (IsSizeBox(hwnd)) {
    // The size box starts a bottom-right sizing of its top-level window, and never of itself when
    // it is its own root.
    if (HWND root = GetAncestor(hwnd, GA_ROOT); root && root != hwnd)
      SendMessage(root, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, PointToLParam(p.x, p.y));
    return 0;
  }
  if (StyleOf(hwnd) & WS_TABSTOP) SetFocus(hwnd);
  // SetFocus can run handlers that destroy the control, so the control is checked before tracking
  // starts. TrackScrollBar returns only when the button is released, the capture is lost or the
  // window is gone.
  if (IsWindow(hwnd)) TrackScrollBar(hwnd, SB_CTL, p);
  return 0;
}

LRESULT OnKeyDown(HWND hwnd, WPARAM key) {
  int code = -1;
  switch (static_cast<int>(key)) {
    case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return 0;
  }
  const ScrollBarData* d = FindScrollBarData(hwnd, SB_CTL);
  // A size box, a control without data, or a disabled bar ignores these keys.
  if (IsSizeBox(hwnd) || !d || !ScrollBarEnabled(hwnd, SB_CTL, *d)) return 0;
  SendScrollRequest(hwnd, SB_CTL, code, 0);
  // SB_ENDSCROLL is sent only if the parent's handling of the first request left the control
  // alive.
  if (IsWindow(hwnd)) SendScrollRequest(hwnd, SB_CTL, SB_ENDSCROLL, 0);
  return 0;
}

LRESULT OnSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (!IsSizeBox(hwnd)) return DefWindowProc(hwnd, WM_SETCURSOR, wParam, lParam);
  // The diagonal sizing cursor covers the whole size box. Returning TRUE stops the default cursor
  // handling.
  SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_SIZENWSE)));
  return TRUE;
}

// SBM_SETPOS returns the position from before the change, unlike SBM_SETSCROLLINFO, which returns
// the new one. It returns 0 when the control has no data.
int SetPosition(HWND hwnd, int pos, bool redraw) {
  const ScrollBarData* d = FindScrollBarData(hwnd, SB_CTL);
  if (!d) return 0;
  const int previous = d->pos;
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = pos;
  SetBarInfo(hwnd, SB_CTL, info, redraw);
  return previous;
}

// Returns the previous position even when the new range clamps it. For example, pos 50 with a new
// range 0 to 10 is clamped to 10, and 50 is returned.
LRESULT SetRange(HWND hwnd, int minPos, int maxPos, bool redraw) {
  const ScrollBarData* d = FindScrollBarData(hwnd, SB_CTL);
  if (!d) return 0;
  const int previous = d->pos;
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  info.nMin = minPos;
  info.nMax = maxPos;
  SetBarInfo(hwnd, SB_CTL, info, redraw);
  return previous;
}

// Either output pointer may be null. The message always returns 0.
LRESULT OnGetRange(HWND hwnd, WPARAM minOut, LPARAM maxOut) {
  const ScrollBarData* d = FindScrollBarData(hwnd, SB_CTL);
  if (!d) return 0;
  if (auto* p = reinterpret_cast<int*>(minOut)) *p = d->minPos;
  if (auto* p = reinterpret_cast<int*>(maxOut)) *p = d->maxPos;
  return 0;
}

}  // namespace

void PaintScrollBarControl(HWND hwnd, HDC hdc) {
  const ScrollBarData* d = FindScrollBarData(hwnd, SB_CTL);
  if (!d || !hdc) return;
  RECT r;
  GetClientRect(hwnd, &r);
  // SaveDC and RestoreDC keep the brush and the WM_CTLCOLORSCROLLBAR changes from leaking into a
  // DC that the caller passed in.
  const int saved = SaveDC(hdc);
  if (IsSizeBox(hwnd)) {
    PaintSizeBox(hdc, r, (StyleOf(hwnd) & SBS_SIZEGRIP) != 0);
  } else {
    // The parent's answer to WM_CTLCOLORSCROLLBAR supplies the track brush.
    const HBRUSH track = AskCtlColor(hwnd, hdc, WM_CTLCOLORSCROLLBAR);
    const BarGeometry g = ScrollBarGeometryOf(hwnd, SB_CTL, r);
    PaintScrollBarParts(hdc, g, PressedScrollPart(hwnd, SB_CTL), ScrollBarEnabled(hwnd, SB_CTL, *d), d->disabledArrows,
                        track);
  }
  RestoreDC(hdc, saved);
}

LRESULT ScrollBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      // Data is attached before any SBM_ message can arrive, with range 0 to 0, and removed at
      // WM_NCDESTROY. After that, every handler finds no data and returns 0.
      AttachControlScrollBar(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
      DetachControlScrollBar(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      // A DC in wParam asks for a paint into it (printing, skins), outside any paint cycle.
      if (wParam) {
        PaintScrollBarControl(hwnd, MakeHandle<HDC>(wParam));
        return 0;
      }
      return OnPaint(hwnd);
    case WM_PRINTCLIENT: PaintScrollBarControl(hwnd, MakeHandle<HDC>(wParam)); return 0;
    // Nonzero without erasing, since the paint covers the whole client area.
    case WM_ERASEBKGND: return 1;
    // ScrollBarEnabled reads the control window's enabled state, so the look changes and needs a
    // repaint.
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnLButtonDown(hwnd, lParam);
    case WM_KEYDOWN: return OnKeyDown(hwnd, wParam);
    // Asks the dialog for the arrow keys only.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETCURSOR: return OnSetCursor(hwnd, wParam, lParam);
    case SBM_SETSCROLLINFO: {
      const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      return info ? SetBarInfo(hwnd, SB_CTL, *info, wParam != 0) : 0;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      return info ? GetBarInfo(hwnd, SB_CTL, info) : FALSE;
    }
    case SBM_SETPOS: return SetPosition(hwnd, static_cast<int>(wParam), lParam != 0);
    case SBM_GETPOS: {
      const ScrollBarData* d = FindScrollBarData(hwnd, SB_CTL);
      return d ? d->pos : 0;
    }
    case SBM_SETRANGE: return SetRange(hwnd, static_cast<int>(wParam), static_cast<int>(lParam), false);
    case SBM_SETRANGEREDRAW: return SetRange(hwnd, static_cast<int>(wParam), static_cast<int>(lParam), true);
    case SBM_GETRANGE: return OnGetRange(hwnd, wParam, lParam);
    case SBM_ENABLE_ARROWS: return EnableBarArrows(hwnd, SB_CTL, static_cast<UINT>(wParam));
    case SBM_GETSCROLLBARINFO: {
      auto* info = reinterpret_cast<SCROLLBARINFO*>(lParam);
      return info ? FillScrollBarInfo(hwnd, SB_CTL, info) : FALSE;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace win::internal
