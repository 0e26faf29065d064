// The default window procedure: what every window does with a message that its
// own procedure passes on. One switch, each case a small handler below.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/user/NonClientCaptureLoop.h"
#include "platform/user/NonClientGeometry.h"
#include "platform/user/NonClientPainter.h"
#include "platform/user/SysCommand.h"
#include "platform/user/User.h"
#include "platform/user/UserInternal.h"

namespace win {
namespace {

// Per-window state of the default procedure that the window manager does not
// keep, as window properties (they go with the window).
constexpr const char* kSmallIconProp = "win.DefWindowProc.SmallIcon";
// Icon handles are kept as property values; OnNcDestroy removes all three properties.
constexpr const char* kBigIconProp = "win.DefWindowProc.BigIcon";
// SetUiState removes this property when the bits are 0 instead of storing a zero value.
constexpr const char* kUiStateProp = "win.DefWindowProc.UiState";

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }
bool IsChildWindow(HWND hwnd) { return (StyleOf(hwnd) & WS_CHILD) != 0; }
// Only WS_CHILD windows report a parent. For any other window this gives null, so the forwarding
// handlers stop there and MapWindowPoints maps to the screen.
HWND ParentOf(HWND hwnd) { return IsChildWindow(hwnd) ? GetAncestor(hwnd, GA_PARENT) : nullptr; }
// WS_CAPTION has more than one bit set; both must be present for a caption.
bool HasCaption(HWND hwnd) { return (StyleOf(hwnd) & WS_CAPTION) == WS_CAPTION; }

// --- creation and text ----------------------------------------------------

LRESULT OnNcCreate(HWND hwnd, LPARAM lParam) {
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  // Returning TRUE lets creation go on; a null CREATESTRUCT or name stores nothing.
  if (cs && cs->lpszName) internal::SetStoredText(hwnd, cs->lpszName);
  return TRUE;
}

LRESULT OnNcDestroy(HWND hwnd) {
  RemoveProp(hwnd, kSmallIconProp);
  RemoveProp(hwnd, kBigIconProp);
  RemoveProp(hwnd, kUiStateProp);
  return 0;
}

LRESULT OnSetText(HWND hwnd, LPARAM lParam) {
  // A null lParam stores empty text rather than failing.
  const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
  if (!internal::SetStoredText(hwnd, text)) return FALSE;
  // Only a captioned frame shows the text, so only it is repainted.
  if (HasCaption(hwnd)) internal::RedrawWindowFrame(hwnd);
  return TRUE;
}

// Copies at most size - 1 bytes, backing off to a whole UTF-8 sequence.
LRESULT OnGetText(HWND hwnd, WPARAM size, LPARAM lParam) {
  auto* out = reinterpret_cast<char*>(lParam);
  if (!out || size == 0) return 0;
  const std::string text = internal::GetStoredText(hwnd);
  std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// Length in bytes of the stored UTF-8 text, not in characters.
LRESULT OnGetTextLength(HWND hwnd) { return static_cast<LRESULT>(internal::GetStoredText(hwnd).size()); }

// --- the frame ------------------------------------------------------------

LRESULT OnNcCalcSize(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // With wParam set, lParam is an NCCALCSIZE_PARAMS and only its first rectangle changes;
  // otherwise lParam is a plain RECT.
  RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  if (!r) return 0;
  const internal::NonClientLayout l = internal::ComputeNonClientLayout(
      StyleOf(hwnd), static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)), r->right - r->left, r->bottom - r->top);
  *r = RECT{r->left + l.client.left, r->top + l.client.top, r->left + l.client.right, r->top + l.client.bottom};
  return 0;
}

LRESULT OnNcHitTest(HWND hwnd, LPARAM lParam) {
  RECT wr;
  if (!GetWindowRect(hwnd, &wr)) return HTNOWHERE;
  // The screen point is made relative to the window's corner, the space the layout is computed in.
  const POINT p{GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top};
  return internal::HitTestNonClient(internal::LayoutOfWindow(hwnd), p);
}

LRESULT OnNcPaint(HWND hwnd, WPARAM wParam) {
  // 1 (and 0) ask for the whole frame; anything else is a region in screen coordinates.
  const HRGN clip = wParam > 1 ? MakeHandle<HRGN>(wParam) : nullptr;
  internal::RedrawWindowFrame(hwnd, clip);
  return 0;
}

LRESULT OnNcActivate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  internal::SetFrameActive(hwnd, wParam != 0);
  // An lParam of -1 records the new active state without repainting the frame.
  if (lParam != -1) internal::RedrawWindowFrame(hwnd);
  return TRUE;
}

LRESULT OnSetIcon(HWND hwnd, WPARAM which, LPARAM icon) {
  const char* prop = which == ICON_SMALL ? kSmallIconProp : kBigIconProp;
  // The previous handle is returned; a null icon removes the property.
  const HANDLE old = GetProp(hwnd, prop);
  if (icon)
    SetProp(hwnd, prop, MakeHandle<HANDLE>(static_cast<std::uintptr_t>(icon)));
  else
    RemoveProp(hwnd, prop);
  if (which == ICON_SMALL && HasCaption(hwnd)) internal::RedrawWindowFrame(hwnd);
  return static_cast<LRESULT>(HandleValue(old));
}

LRESULT OnGetIcon(HWND hwnd, WPARAM which) {
  return static_cast<LRESULT>(HandleValue(GetProp(hwnd, which == ICON_SMALL ? kSmallIconProp : kBigIconProp)));
}

// --- painting -------------------------------------------------------------

LRESULT OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  // Handles the paint by beginning and ending it with nothing drawn between.
  if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
  return 0;
}

LRESULT OnEraseBackground(HWND hwnd, WPARAM wParam) {
  // The class background brush; without one, or without a DC, 0 reports that nothing was erased.
  const auto brush = MakeHandle<HBRUSH>(GetClassLongPtr(hwnd, GCLP_HBRBACKGROUND));
  const auto hdc = MakeHandle<HDC>(wParam);
  if (!brush || !hdc) return 0;
  RECT r;
  if (!GetClientRect(hwnd, &r)) return 0;
  return FillRect(hdc, &r, brush) ? 1 : 0;
}

// Prints a window into a DC whose logical (0,0) is the window's corner.
LRESULT OnPrint(HWND hwnd, WPARAM wParam, LPARAM flags) {
  const auto hdc = MakeHandle<HDC>(wParam);
  if (!hdc) return 0;
  if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd)) return 0;
  // The frame is painted with logical (0,0) at the window corner, as the caller's DC is set up.
  if (flags & PRF_NONCLIENT) internal::PaintWindowFrame(hwnd, hdc);

  const RECT client = internal::ClientRectInWindow(hwnd);
  if (flags & (PRF_ERASEBKGND | PRF_CLIENT)) {
    // The viewport shift puts the client corner at logical (0,0) and the clip limits drawing to
    // the client size. RestoreDC undoes both before the children are printed.
    const int saved = SaveDC(hdc);
    OffsetViewportOrgEx(hdc, client.left, client.top, nullptr);
    IntersectClipRect(hdc, 0, 0, client.right - client.left, client.bottom - client.top);
    if (flags & PRF_ERASEBKGND) SendMessage(hwnd, WM_ERASEBKGND, wParam, 0);
    if (flags & PRF_CLIENT) SendMessage(hwnd, WM_PRINTCLIENT, wParam, flags);
    RestoreDC(hdc, saved);
  }
  if (flags & PRF_CHILDREN) {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // Bottom of the z-order first, so the top child ends up on top.
    for (HWND child = GetWindow(GetWindow(hwnd, GW_CHILD), GW_HWNDLAST); child; child = GetWindow(child, GW_HWNDPREV)) {
      if (!(StyleOf(child) & WS_VISIBLE)) continue;
      RECT cr;
      if (!GetWindowRect(child, &cr)) continue;
      const int saved = SaveDC(hdc);
      // The order matters because each clip rectangle is in the logical coordinates current at the
      // time. First the parent's client area is clipped, then the origin moves to the child's
      // corner, then the clip is narrowed to the child's size. A child at screen (110,130) in a
      // window at (100,100) is offset by (10,30).
      IntersectClipRect(hdc, client.left, client.top, client.right, client.bottom);
      OffsetViewportOrgEx(hdc, cr.left - wr.left, cr.top - wr.top, nullptr);
      IntersectClipRect(hdc, 0, 0, cr.right - cr.left, cr.bottom - cr.top);
      // Visibility was already checked through WS_VISIBLE, so the child is not asked to check
      // again.
      SendMessage(child, WM_PRINT, wParam, flags & ~PRF_CHECKVISIBLE);
      RestoreDC(hdc, saved);
    }
  }
  return 0;
}

LRESULT OnSetRedraw(HWND hwnd, WPARAM on) {
  internal::SetRedraw(hwnd, on != 0);
  return 0;
}

// --- position -------------------------------------------------------------

LRESULT OnWindowPosChanged(HWND hwnd, LPARAM lParam) {
  const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (!wp) return 0;
  RECT client;
  if (!GetClientRect(hwnd, &client)) return 0;
  if (!(wp->flags & SWP_NOMOVE)) {
    POINT origin{0, 0};
    // WM_MOVE gets the client origin in the parent's client coordinates, or in screen coordinates
    // for a window without a parent.
    MapWindowPoints(hwnd, ParentOf(hwnd), &origin, 1);
    SendMessage(hwnd, WM_MOVE, 0, PointToLParam(origin.x, origin.y));
  }
  if (!(wp->flags & SWP_NOSIZE)) {
    const DWORD style = StyleOf(hwnd);
    const WPARAM kind = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    // GetClientRect's origin is (0,0), so right and bottom are the client width and height, each
    // cut to 16 bits.
    SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
  return 0;
}

// --- mouse and keyboard -----------------------------------------------------

HCURSOR StockCursor(int id) { return LoadCursor(nullptr, MAKEINTRESOURCE(id)); }

LRESULT OnSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // The parent is asked first; TRUE from it ends the handling here.
  if (HWND parent = ParentOf(hwnd); parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  // The hit-test code is the sign-extended low word, so negative codes stay negative and reach the
  // default case.
  const auto hit = static_cast<LRESULT>(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
  switch (hit) {
    case HTCLIENT: {
      // Without a class cursor the window sets its own.
      const auto cursor = MakeHandle<HCURSOR>(GetClassLongPtr(hwnd, GCLP_HCURSOR));
      if (!cursor) return FALSE;
      SetCursor(cursor);
      return TRUE;
    }
    case HTLEFT: case HTRIGHT: SetCursor(StockCursor(IDC_SIZEWE)); return TRUE;
    case HTTOP: case HTBOTTOM: SetCursor(StockCursor(IDC_SIZENS)); return TRUE;
    case HTTOPLEFT: case HTBOTTOMRIGHT: case HTSIZE: SetCursor(StockCursor(IDC_SIZENWSE)); return TRUE;
    case HTTOPRIGHT: case HTBOTTOMLEFT: SetCursor(StockCursor(IDC_SIZENESW)); return TRUE;
    // Caption, menu, error and other codes get the arrow.
    default: SetCursor(StockCursor(IDC_ARROW)); return TRUE;
  }
}

LRESULT OnMouseActivate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (HWND parent = ParentOf(hwnd)) {
    // A nonzero answer from the parent is returned as is; 0 leaves the choice to this window.
    if (LRESULT r = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
  }
  return MA_ACTIVATE;
}

LRESULT OnActivate(HWND hwnd, WPARAM wParam) {
  const UINT state = LOWORD(wParam);
  // A minimized window does not take the focus.
  if ((state == WA_ACTIVE || state == WA_CLICKACTIVE) && !IsIconic(hwnd)) SetFocus(hwnd);
  return 0;
}

LRESULT OnCancelMode(HWND hwnd) {
  // Only a capture held by this window is released.
  if (GetCapture() == hwnd) ReleaseCapture();
  return 0;
}

LRESULT OnCaptureChanged(HWND hwnd) {
  internal::WakeCaptureLoop(hwnd);
  return 0;
}

LRESULT OnMouseWheel(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The wheel message climbs the parent chain; a window without a parent drops it and returns 0.
  if (HWND parent = ParentOf(hwnd)) return SendMessage(parent, msg, wParam, lParam);
  return 0;
}

LRESULT OnSysKeyDown(HWND hwnd, WPARAM key, LPARAM lParam) {
  // The Alt state travels as KF_ALTDOWN in the high word of lParam.
  const bool alt = (HIWORD(static_cast<std::uintptr_t>(lParam)) & KF_ALTDOWN) != 0;
  if (key == static_cast<WPARAM>(VK_F4) && alt) {
    HWND root = GetAncestor(hwnd, GA_ROOT);
    // Alt+F4 closes the top-level ancestor, not the child that got the key.
    SendMessage(root ? root : hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return 0;
}

// Edits and list boxes sit on the window colour; everything else on the face.
LRESULT OnCtlColor(UINT msg, WPARAM wParam) {
  const auto hdc = MakeHandle<HDC>(wParam);
  const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  // Scroll bars get their own brush, but their text and background colours stay the face colours
  // set below.
  const int background = msg == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : window ? COLOR_WINDOW : COLOR_3DFACE;
  SetTextColor(hdc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(hdc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
  // The brush handle is the result the control paints its background with.
  return static_cast<LRESULT>(HandleValue(GetSysColorBrush(background)));
}

// --- keyboard cues ----------------------------------------------------------

UINT UiStateOf(HWND hwnd) { return static_cast<UINT>(HandleValue(GetProp(hwnd, kUiStateProp))); }

void SetUiState(HWND hwnd, UINT bits) {
  if (bits)
    SetProp(hwnd, kUiStateProp, MakeHandle<HANDLE>(bits));
  else
    RemoveProp(hwnd, kUiStateProp);
}

// UIS_SET adds only these bits; UIS_CLEAR clears whatever bits it is given.
constexpr UINT kUiBits = UISF_HIDEFOCUS | UISF_HIDEACCEL | UISF_ACTIVE;

// The state that an action on `bits` leaves; UIS_INITIALIZE hides the cues
// because keyboard cues are off.
UINT ApplyUiAction(UINT state, UINT action, UINT bits) {
  switch (action) {
    case UIS_SET: return state | (bits & kUiBits);
    case UIS_CLEAR: return state & ~bits;
    // UIS_INITIALIZE ignores the given bits, sets both hide flags and keeps UISF_ACTIVE.
    case UIS_INITIALIZE: return (state & ~(UISF_HIDEFOCUS | UISF_HIDEACCEL)) | UISF_HIDEFOCUS | UISF_HIDEACCEL;
    default: return state;
  }
}

LRESULT OnUpdateUiState(HWND hwnd, WPARAM wParam) {
  // The new state is stored before the children are told. Only direct children get the message,
  // and each child's default handling passes it on to its own children.
  SetUiState(hwnd, ApplyUiAction(UiStateOf(hwnd), LOWORD(wParam), HIWORD(wParam)));
  // Every descendant follows.
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessage(child, WM_UPDATEUISTATE, wParam, 0);
  return 0;
}

LRESULT OnChangeUiState(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Children pass the request up, so only the window without a parent decides and broadcasts the
  // change downwards.
  if (HWND parent = ParentOf(hwnd)) return SendMessage(parent, WM_CHANGEUISTATE, wParam, lParam);
  const UINT before = UiStateOf(hwnd);
  // UIS_INITIALIZE is broadcast even when it leaves the root's state as it was.
  if (ApplyUiAction(before, LOWORD(wParam), HIWORD(wParam)) != before || LOWORD(wParam) == UIS_INITIALIZE)
    SendMessage(hwnd, WM_UPDATEUISTATE, wParam, 0);
  return 0;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A handle that is not a window sets the last error and returns 0 for any message.
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (msg) {
    case WM_NCCREATE: return OnNcCreate(hwnd, lParam);
    case WM_NCDESTROY: return OnNcDestroy(hwnd);
    case WM_SETTEXT: return OnSetText(hwnd, lParam);
    case WM_GETTEXT: return OnGetText(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH: return OnGetTextLength(hwnd);

    case WM_NCCALCSIZE: return OnNcCalcSize(hwnd, wParam, lParam);
    case WM_NCHITTEST: return OnNcHitTest(hwnd, lParam);
    case WM_NCPAINT: return OnNcPaint(hwnd, wParam);
    case WM_NCACTIVATE: return OnNcActivate(hwnd, wParam, lParam);
    case WM_SETICON: return OnSetIcon(hwnd, wParam, lParam);
    case WM_GETICON: return OnGetIcon(hwnd, wParam);

    case WM_PAINT: return OnPaint(hwnd);
    case WM_ERASEBKGND: return OnEraseBackground(hwnd, wParam);
    case WM_PRINT: return OnPrint(hwnd, wParam, lParam);
    case WM_SETREDRAW: return OnSetRedraw(hwnd, wParam);
    case WM_WINDOWPOSCHANGED: return OnWindowPosChanged(hwnd, lParam);

    // Closing by default destroys the window at once.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return internal::HandleSysCommand(hwnd, wParam, lParam);
    case WM_NCLBUTTONDOWN: return internal::HandleNcLButtonDown(hwnd, wParam, lParam);
    case WM_NCLBUTTONDBLCLK: return internal::HandleNcLButtonDblClk(hwnd, wParam, lParam);
    case WM_SETCURSOR: return OnSetCursor(hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE: return OnMouseActivate(hwnd, wParam, lParam);
    case WM_ACTIVATE: return OnActivate(hwnd, wParam);
    case WM_CANCELMODE: return OnCancelMode(hwnd);
    case WM_CAPTURECHANGED: return OnCaptureChanged(hwnd);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: return OnMouseWheel(hwnd, msg, wParam, lParam);
    case WM_SYSKEYDOWN: return OnSysKeyDown(hwnd, wParam, lParam);

    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
      return OnCtlColor(msg, wParam);

    // The stored bits themselves; a window whose bits are cleared has no property.
    case WM_QUERYUISTATE: return static_cast<LRESULT>(UiStateOf(hwnd));
    case WM_UPDATEUISTATE: return OnUpdateUiState(hwnd, wParam);
    case WM_CHANGEUISTATE: return OnChangeUiState(hwnd, wParam, lParam);

    // Everything else (WM_GETMINMAXINFO, WM_SHOWWINDOW, WM_SYSCHAR, WM_KEYDOWN,
    // WM_NCRBUTTONUP, WM_CONTEXTMENU, WM_PARENTNOTIFY, WM_DRAWITEM,
    // WM_GETDLGCODE, ...) needs nothing by default.
    default: return 0;
  }
}

}  // namespace win
