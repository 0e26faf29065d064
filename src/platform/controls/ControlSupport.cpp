/*
 * Stateless helpers that controls call through their window handle. They read styles and find a
 * child's parent, send WM_COMMAND notifications, and ask the parent for a WM_CTLCOLOR brush with a
 * default as fallback. They also measure a font's line height, paint at once through a window DC,
 * read the UI-state cues, and draw text either plain or embossed for a disabled control.
 */
#include "platform/controls/ControlSupport.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"
#include "platform/user/User.h"

namespace win::internal {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }
DWORD ExStyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)); }

// Only a WS_CHILD window has a parent here; a popup yields null even when it has an owner.
HWND ParentOf(HWND hwnd) { return (StyleOf(hwnd) & WS_CHILD) ? GetAncestor(hwnd, GA_PARENT) : nullptr; }

void NotifyParent(HWND hwnd, UINT code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  const auto id = static_cast<WORD>(GetDlgCtrlID(hwnd));
  // The id is cut to 16 bits to fit WM_COMMAND's WPARAM.
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, static_cast<WORD>(code)), reinterpret_cast<LPARAM>(hwnd));
}

HBRUSH AskCtlColor(HWND hwnd, HDC hdc, UINT msg) {
  const auto wp = static_cast<WPARAM>(HandleValue(hdc));
  const auto lp = reinterpret_cast<LPARAM>(hwnd);
  HWND parent = GetParent(hwnd);
  LRESULT brush = parent ? SendMessage(parent, msg, wp, lp) : 0;
  // A zero answer, or no parent, falls back to the default handling of the parent, or of the
  // control when there is no parent.
  if (!brush) brush = DefWindowProc(parent ? parent : hwnd, msg, wp, lp);
  return MakeHandle<HBRUSH>(static_cast<std::uintptr_t>(brush));
}

HFONT SelectFontOrDefault(HDC hdc, HFONT font) {
  // A null font leaves the DC's current font and returns null, so there is nothing to select back.
  if (!font) return nullptr;
  return MakeHandle<HFONT>(HandleValue(SelectObject(hdc, font)));
}

int FontLineHeight(HFONT font) {
  HDC hdc = CreateCompatibleDC(nullptr);
  // Returns 13 when no DC is available and, below, when the metrics call fails.
  if (!hdc) return 13;
  SelectFontOrDefault(hdc, font);
  TEXTMETRIC tm;
  const int h = GetTextMetrics(hdc, &tm) ? tm.tmHeight : 13;
  DeleteDC(hdc);
  return h;
}

void PaintNow(HWND hwnd, const std::function<void(HDC)>& paint) {
  // A hidden window is not painted, and paint runs only with a DC that will be released.
  if (!IsWindowVisible(hwnd)) return;
  HDC hdc = GetDC(hwnd);
  if (!hdc) return;
  paint(hdc);
  ReleaseDC(hwnd, hdc);
}

// Both cues come from bits of the WM_QUERYUISTATE answer.
bool HideFocusCue(HWND hwnd) { return (SendMessage(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0; }
bool HideAccelCue(HWND hwnd) { return (SendMessage(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) != 0; }

void DrawControlText(HDC hdc, const std::string& text, RECT r, UINT format, bool enabled) {
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  if (enabled) {
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, format);
  } else {
    // Disabled text is drawn twice: a highlight copy one pixel down and right, then the shadow
    // copy over it. This gives an embossed look, and the text colour and background mode are
    // restored afterwards.
    const COLORREF old = SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
    RECT shifted = r;
    OffsetRect(&shifted, 1, 1);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
    SetTextColor(hdc, GetSysColor(COLOR_3DSHADOW));
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SetTextColor(hdc, old);
  }
  SetBkMode(hdc, oldMode);
}

}  // namespace win::internal
