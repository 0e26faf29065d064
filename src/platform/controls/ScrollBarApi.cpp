// The scroll-bar calls. A window's own bars (SB_HORZ, SB_VERT) are handled
// here; SB_CTL goes to the "ScrollBar" control as its SBM_ message, which
// comes back to the same rules (ScrollBarControl.cpp).
//
// Setting the range or page of a window's bar decides whether it is needed
// (the largest position lies beyond the smallest):
//
// | needed | SIF_DISABLENOSCROLL | the bar                          |
// |--------|---------------------|----------------------------------|
// | yes    | either              | shown; enabled when the flag is  |
// | no     | no                  | hidden                           |
// | no     | yes                 | shown and disabled               |
#include "platform/controls/Controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/ScrollBarApiInternal.h"
#include "platform/controls/ScrollBarData.h"
#include "platform/controls/ScrollBarInternal.h"
#include "platform/core/LastError.h"
#include "platform/user/User.h"
#include "platform/user/UserInternal.h"

namespace win {
namespace {

// ERROR_NO_SCROLLBARS is what GetScrollInfo reports for a window bar that has neither its style
// bit nor stored data. ERROR_INVALID_SCROLLBAR_RANGE is what SetScrollRange reports for a range
// wider than a signed int can span.
constexpr DWORD ERROR_NO_SCROLLBARS = 1447;
constexpr DWORD ERROR_INVALID_SCROLLBAR_RANGE = 1448;

// Every public call starts with this check. On a dead handle it records
// ERROR_INVALID_WINDOW_HANDLE, and the caller returns its 0 or FALSE result.
bool CheckWindow(HWND hwnd) {
  if (IsWindow(hwnd)) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

// Only SB_HORZ and SB_VERT have a style bit. SB_CTL, SB_BOTH and any other value give 0, so
// HasBarStyle is false for them.
DWORD StyleBitOf(int bar) { return bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : 0; }

bool HasBarStyle(HWND hwnd, int bar) { return (internal::StyleOf(hwnd) & StyleBitOf(bar)) != 0; }

// A window's bar that has neither its style bit nor any state set yet.
bool NoWindowBar(HWND hwnd, int bar) { return !HasBarStyle(hwnd, bar) && !internal::FindScrollBarData(hwnd, bar); }

// Creates a window bar's data when missing; a control's data must already exist, otherwise this
// returns false. Only the ESB_DISABLE_BOTH bits are kept. It returns false without redrawing when
// they already match, so EnableScrollBar reports FALSE for a request that changes nothing.
bool SetBarEnabled(HWND hwnd, int bar, UINT arrows) {
  internal::ScrollBarData* d = internal::EnsureScrollBarData(hwnd, bar);
  if (!d) return false;
  arrows &= ESB_DISABLE_BOTH;
  if (d->disabledArrows == arrows) return false;
  d->disabledArrows = arrows;
  internal::RedrawScrollBar(hwnd, bar);
  return true;
}

}  // namespace

namespace internal {

// The one setter behind both a window's bars and the control. ApplyScrollInfo cuts the page and
// clamps the position first, and only then is visibility decided by the table above. The result is
// the clamped position after the change, not the previous one.
int SetBarInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw) {
  ScrollBarData* d = EnsureScrollBarData(hwnd, bar);
  if (!d) return 0;
  ApplyScrollInfo(*d, info);
  const int pos = d->pos;
  // A position-only change never shows, hides, enables or disables the bar.
  if (info.fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
    const bool needed = Scrollable(*d);
    if (info.fMask & SIF_DISABLENOSCROLL) {
      // A window bar without its style is shown first so that it can appear disabled. The control
      // is never shown or hidden here.
      if (bar != SB_CTL && !HasBarStyle(hwnd, bar)) ShowScrollBar(hwnd, bar, TRUE);
      // For example, range 0 to 9 with page 10 gives MaxScrollPos max(0, 9 - 9) = 0, which is not
      // beyond min, so both arrows are disabled.
      SetBarEnabled(hwnd, bar, needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    } else if (bar != SB_CTL && needed != HasBarStyle(hwnd, bar)) {
      ShowScrollBar(hwnd, bar, needed);
    }
  }
  // The redraw happens even when nothing visible changed.
  if (redraw) RedrawScrollBar(hwnd, bar);
  return pos;
}

// A bar with no data yet reports the ScrollBarData defaults: range 0 to 100, page 0, position 0.
BOOL GetBarInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  const ScrollBarData* d = FindScrollBarData(hwnd, bar);
  static const ScrollBarData kDefault;
  if (!d) d = &kDefault;
  if (info->fMask & SIF_RANGE) {
    info->nMin = d->minPos;
    info->nMax = d->maxPos;
  }
  if (info->fMask & SIF_PAGE) info->nPage = d->page;
  if (info->fMask & SIF_POS) info->nPos = d->pos;
  // The dragged value is reported only while this very bar's thumb is being dragged; at any other
  // time nTrackPos equals nPos.
  if (info->fMask & SIF_TRACKPOS) {
    const ScrollTracking& t = CurrentScrollTracking();
    info->nTrackPos = (t.hwnd == hwnd && t.bar == bar && t.dragging) ? d->trackPos : d->pos;
  }
  // FALSE when the mask asks for none of the fields, even though nothing failed.
  return (info->fMask & SIF_ALL) ? TRUE : FALSE;
}

BOOL EnableBarArrows(HWND hwnd, int bar, UINT arrows) { return SetBarEnabled(hwnd, bar, arrows) ? TRUE : FALSE; }

BOOL FillScrollBarInfo(HWND hwnd, int bar, SCROLLBARINFO* info) {
  const ScrollBarData* found = FindScrollBarData(hwnd, bar);
  static const ScrollBarData kDefault;
  const ScrollBarData& d = found ? *found : kDefault;
  const bool shown = ScrollBarShown(hwnd, bar);
  RECT r{};
  if (!ScrollBarRectOnScreen(hwnd, bar, &r)) {
    // A hidden bar still has a place: an empty one at the window's corner.
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    r = RECT{wr.left, wr.top, wr.left, wr.top};
  }
  const BarGeometry g = ScrollBarGeometryOf(hwnd, bar, r);
  // This flag is set on all six entries. It is set when the bar is disabled (both arrows, or a
  // disabled control window) or when it has nothing to scroll.
  const bool unavailable = !ScrollBarEnabled(hwnd, bar, d) || !Scrollable(d);
  info->rcScrollBar = r;
  info->dxyLineButton = g.arrow;
  // With no thumb, both thumb edges collapse onto the start of the track.
  info->xyThumbTop = g.thumbLength ? g.thumbStart : g.arrow;
  info->xyThumbBottom = g.thumbLength ? g.thumbStart + g.thumbLength : g.arrow;
  info->reserved = 0;
  // 0 the bar, 1 the up/left arrow, 2 the track before the thumb, 3 the
  // thumb, 4 the track after it, 5 the down/right arrow.
  constexpr int kPartOfIndex[6] = {kPartNone, kPartLineUp, kPartPageUp, kPartThumb, kPartPageDown, kPartLineDown};
  const int pressed = PressedScrollPart(hwnd, bar);
  for (int i = 0; i < 6; ++i) {
    DWORD s = 0;
    if (!shown) s |= STATE_SYSTEM_INVISIBLE;
    if (unavailable) s |= STATE_SYSTEM_UNAVAILABLE;
    if (i == 1 && (d.disabledArrows & ESB_DISABLE_LTUP)) s |= STATE_SYSTEM_UNAVAILABLE;
    if (i == 5 && (d.disabledArrows & ESB_DISABLE_RTDN)) s |= STATE_SYSTEM_UNAVAILABLE;
    if (i >= 2 && i <= 4 && g.thumbLength == 0) s |= STATE_SYSTEM_INVISIBLE;
    // Entry 0 maps to kPartNone, which is also what PressedScrollPart gives when nothing is
    // pressed. Skipping i == 0 keeps the whole bar from being marked pressed.
    if (i > 0 && pressed == kPartOfIndex[i]) s |= STATE_SYSTEM_PRESSED;
    info->rgstate[i] = s;
  }
  return TRUE;
}

}  // namespace internal

// SB_BOTH is rejected here. SB_CTL becomes SBM_SETSCROLLINFO, whose handler applies SetBarInfo
// with the same rules.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  if (!CheckWindow(hwnd)) return 0;
  if (!info || (bar != SB_HORZ && bar != SB_VERT && bar != SB_CTL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  return internal::SetBarInfo(hwnd, bar, *info, redraw != FALSE);
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  if (!CheckWindow(hwnd)) return FALSE;
  if (!info || (bar != SB_HORZ && bar != SB_VERT && bar != SB_CTL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (bar == SB_CTL) return SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
  // Unlike the setters, reading never creates data. A bar with neither its style nor stored data
  // fails.
  if (NoWindowBar(hwnd, bar)) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return FALSE;
  }
  return internal::GetBarInfo(hwnd, bar, info);
}

// Returns the position from before the change. For example, pos 150 on range 0 to 100 with page 0
// stores 100, but returns the old value.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (!CheckWindow(hwnd)) return 0;
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
  if (bar != SB_HORZ && bar != SB_VERT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // For SB_HORZ and SB_VERT this always yields data, creating the default 0 to 100 range for a bar
  // never used before.
  const internal::ScrollBarData* d = internal::EnsureScrollBarData(hwnd, bar);
  const int previous = d->pos;
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = pos;
  internal::SetBarInfo(hwnd, bar, info, redraw != FALSE);
  return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  // 0 on any failure, which cannot be told apart from a real position 0.
  return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (!CheckWindow(hwnd)) return FALSE;
  // The difference is taken in 64 bits so it cannot overflow. For example, min -1 and max
  // 0x7FFFFFFF give 0x80000000, which is rejected. A reversed range passes, and ApplyScrollInfo
  // raises max to min.
  if (static_cast<long long>(maxPos) - minPos > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_SCROLLBAR_RANGE);
    return FALSE;
  }
  if (bar == SB_CTL) {
    // The message's result is ignored; the control case always reports TRUE.
    SendMessage(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos);
    return TRUE;
  }
  if (bar != SB_HORZ && bar != SB_VERT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  info.nMin = minPos;
  info.nMax = maxPos;
  internal::SetBarInfo(hwnd, bar, info, redraw != FALSE);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  if (!minPos || !maxPos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *minPos = *maxPos = 0;
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  // A live window without this bar still returns TRUE with both values 0. Only a dead handle
  // returns FALSE, with the error set by GetScrollInfo.
  if (!GetScrollInfo(hwnd, bar, &info)) return IsWindow(hwnd) ? TRUE : FALSE;
  *minPos = info.nMin;
  *maxPos = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!CheckWindow(hwnd)) return FALSE;
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  DWORD bits = 0;
  switch (bar) {
    case SB_HORZ: bits = WS_HSCROLL; break;
    case SB_VERT: bits = WS_VSCROLL; break;
    case SB_BOTH: bits = WS_HSCROLL | WS_VSCROLL; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
  const DWORD style = internal::StyleOf(hwnd);
  // Nothing changes when the bits already match. For SB_BOTH, every bit must already be in the
  // requested state.
  if (((style & bits) == (show ? bits : 0))) return TRUE;
  internal::SetStyleBitsSilently(hwnd, bits, show != FALSE);
  if (show) {
    if (bits & WS_HSCROLL) internal::EnsureScrollBarData(hwnd, SB_HORZ);
    // Data is created for newly shown bars so that they have state to paint and report.
    if (bits & WS_VSCROLL) internal::EnsureScrollBarData(hwnd, SB_VERT);
  }
  // SWP_FRAMECHANGED makes the non-client area be recomputed, so the bar gains or loses its room.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (!CheckWindow(hwnd)) return FALSE;
  switch (static_cast<int>(bar)) {
    case SB_CTL: return SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0) ? TRUE : FALSE;
    case SB_HORZ:
    case SB_VERT: return internal::EnableBarArrows(hwnd, static_cast<int>(bar), arrows);
    case SB_BOTH: {
      const BOOL h = internal::EnableBarArrows(hwnd, SB_HORZ, arrows);
      const BOOL v = internal::EnableBarArrows(hwnd, SB_VERT, arrows);
      // For SB_BOTH the result is TRUE when either bar changed.
      return (h || v) ? TRUE : FALSE;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

BOOL GetScrollBarInfo(HWND hwnd, LONG idObject, SCROLLBARINFO* info) {
  if (!CheckWindow(hwnd)) return FALSE;
  if (!info || info->cbSize != sizeof(SCROLLBARINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  switch (idObject) {
    case OBJID_HSCROLL: return internal::FillScrollBarInfo(hwnd, SB_HORZ, info);
    case OBJID_VSCROLL: return internal::FillScrollBarInfo(hwnd, SB_VERT, info);
    // The window is asked through SBM_GETSCROLLBARINFO. Any window that answers 0 fails with
    // ERROR_INVALID_PARAMETER.
    case OBJID_CLIENT:
      if (SendMessage(hwnd, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(info))) return TRUE;
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

}  // namespace win
