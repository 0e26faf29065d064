// The drop-down list of a combo box ("ComboLBox"): a list box in a popup
// window that holds the mouse while it is shown. The mouse rules:
//   move over an item                  the item is highlighted (no notification)
//   release on an item                 accept it and close
//   press outside the list             close and cancel (a press on the combo box
//                                      itself is eaten, so it does not drop again)
//   release outside after the press    nothing: the list stays open
//     that dropped it
//   press on the list's scroll bar     the scroll bar works as usual
//   the capture taken away             close and cancel
// The keyboard stays with the combo box, which moves the list's selection.
#include "platform/controls/CommonControlsInternal.h"
#include "platform/controls/ListBox.h"
#include "platform/gdi/Gdi.h"

namespace win::controls {
namespace {

// Set while a press on the scroll bar is handed to the default procedure,
// whose tracking takes the capture for a moment.
bool scrollBarTracking = false;

POINT ClientPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

bool InClient(HWND list, POINT p) {
  RECT r;
  GetClientRect(list, &r);
  return PtInRect(&r, p) != FALSE;
}

bool InWindow(HWND hwnd, POINT client, HWND clientOf) {
  POINT screen = client;
  ClientToScreen(clientOf, &screen);
  RECT wr;
  return GetWindowRect(hwnd, &wr) && PtInRect(&wr, screen);
}

LRESULT OnMouseMove(HWND list, LPARAM lParam) {
  const POINT p = ClientPoint(lParam);
  if (!InClient(list, p)) return 0;
  const int item = ListBoxItemAt(list, p);
  if (item >= 0) ListBoxSelect(list, item, false);
  return 0;
}

LRESULT OnButtonDown(HWND list, HWND combo, LPARAM lParam) {
  const POINT p = ClientPoint(lParam);
  if (InClient(list, p)) {
    const int item = ListBoxItemAt(list, p);
    if (item >= 0) ListBoxSelect(list, item, false);
    return 0;
  }
  if (InWindow(list, p, list)) {
    // The scroll bar: let the default handling track it, then take the mouse back.
    POINT screen = p;
    ClientToScreen(list, &screen);
    const LRESULT hit = SendMessage(list, WM_NCHITTEST, 0, PointToLParam(screen.x, screen.y));
    scrollBarTracking = true;
    SendMessage(list, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), PointToLParam(screen.x, screen.y));
    scrollBarTracking = false;
    if (IsWindow(list) && ComboIsDropped(combo) && GetCapture() != list) SetCapture(list);
    return 0;
  }
  ComboCloseUp(combo, false);
  return 0;
}

LRESULT OnButtonUp(HWND list, HWND combo, LPARAM lParam) {
  const POINT p = ClientPoint(lParam);
  // A release elsewhere, after the press that dropped the list or not, leaves it open.
  ComboTakeDropPress(combo);
  if (InClient(list, p)) {
    const int item = ListBoxItemAt(list, p);
    if (item >= 0) {
      ListBoxSelect(list, item, false);
      ComboCloseUp(combo, true);
    }
    return 0;
  }
  return 0;
}

LRESULT OnCaptureChanged(HWND list, HWND combo, LPARAM lParam) {
  if (scrollBarTracking) return 0;
  if (MakeHandle<HWND>(static_cast<std::uintptr_t>(lParam)) != list && ComboIsDropped(combo))
    ComboCloseUp(combo, false);
  return 0;
}

}  // namespace

LRESULT ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND combo = ListBoxCombo(hwnd);
  if (!combo || !ComboIsDropped(combo)) {
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return ListBoxProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: return OnButtonDown(hwnd, combo, lParam);
    case WM_LBUTTONUP: return OnButtonUp(hwnd, combo, lParam);
    case WM_CAPTURECHANGED: return OnCaptureChanged(hwnd, combo, lParam);
    default: return ListBoxProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace win::controls
