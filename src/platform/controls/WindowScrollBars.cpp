// A window's own scroll bars: where the frame puts them, their drawing on the
// window DC, hit testing and the start of their mouse interaction.
#include "platform/controls/WindowScrollBars.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/ScrollBarData.h"
#include "platform/controls/ScrollBarInternal.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/user/NonClientPainter.h"
#include "platform/user/User.h"

namespace win::internal {
namespace {

// Zero or negative width or height counts as empty.
bool IsRectEmptyValue(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The classic track: a checkerboard of the highlight and face colours.
HBRUSH DitherBrush() {
  static HBRUSH brush = nullptr;
  // The brush is built once and kept; it is rebuilt only if the kept handle no longer names a
  // brush.
  if (brush && GetObjectType(brush) == OBJ_BRUSH) return brush;
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 8;
  // A negative height makes the DIB top-down, so the first row in memory is the top row.
  bi.bmiHeader.biHeight = -8;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp || !bits) return GetSysColorBrush(COLOR_SCROLLBAR);
  const COLORREF light = GetSysColor(COLOR_3DHILIGHT), face = GetSysColor(COLOR_3DFACE);
  auto* row = static_cast<BYTE*>(bits);
  // DIB rows are padded to 4 bytes; 8 pixels of 3 bytes is 24, so the row stride needs no padding.
  for (int y = 0; y < 8; ++y, row += 24) {  // 8 pixels of 3 bytes: 24 bytes, already a multiple of 4
    for (int x = 0; x < 8; ++x) {
      // Odd x + y takes the face colour, even the highlight: (0,0) is highlight and (1,0) face,
      // giving the checkerboard.
      const COLORREF c = ((x + y) & 1) ? face : light;
      row[x * 3] = GetBValue(c);
      row[x * 3 + 1] = GetGValue(c);
      row[x * 3 + 2] = GetRValue(c);
    }
  }
  brush = CreatePatternBrush(bmp);
  DeleteObject(bmp);
  return brush ? brush : GetSysColorBrush(COLOR_SCROLLBAR);
}

void PaintBarOn(HWND hwnd, HDC hdc, int bar, const RECT& r) {
  // Without data for this bar nothing is drawn.
  const ScrollBarData* d = EnsureScrollBarData(hwnd, bar);
  if (!d) return;
  const BarGeometry g = ScrollBarGeometryOf(hwnd, bar, r);
  PaintScrollBarParts(hdc, g, PressedScrollPart(hwnd, bar), ScrollBarEnabled(hwnd, bar, *d), d->disabledArrows,
                      DitherBrush());
}

}  // namespace

// A scroll bar control fills its own client area; window bars come from the frame layout in window
// coordinates, and any other bar value gives an empty rect.
RECT ScrollBarRectInWindow(HWND hwnd, int bar) {
  if (bar == SB_CTL) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
  }
  const NonClientLayout l = LayoutOfWindow(hwnd);
  return bar == SB_HORZ ? l.hscroll : bar == SB_VERT ? l.vscroll : RECT{};
}

bool ScrollBarShown(HWND hwnd, int bar) {
  if (bar == SB_CTL) return IsWindowVisible(hwnd) != FALSE;
  const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
  // A window bar counts as shown only when its style bit is set and the layout also gives it room.
  return (StyleOf(hwnd) & bit) && !IsRectEmptyValue(ScrollBarRectInWindow(hwnd, bar));
}

bool ScrollBarIsVertical(HWND hwnd, int bar) {
  if (bar == SB_CTL) return (StyleOf(hwnd) & SBS_VERT) != 0;
  return bar == SB_VERT;
}

// Control rects are client-relative and window-bar rects window-relative, so each is shifted by
// its own origin: a window at (100, 50) moves a vertical bar at (180, 0, 197, 120) to (280, 50,
// 297, 170).
bool ScrollBarRectOnScreen(HWND hwnd, int bar, RECT* out) {
  RECT r = ScrollBarRectInWindow(hwnd, bar);
  if (IsRectEmptyValue(r)) return false;
  POINT origin{};
  if (bar == SB_CTL) {
    ClientToScreen(hwnd, &origin);
  } else {
    RECT wr;
    if (!GetWindowRect(hwnd, &wr)) return false;
    origin = POINT{wr.left, wr.top};
  }
  OffsetRect(&r, origin.x, origin.y);
  *out = r;
  return true;
}

BarGeometry ScrollBarGeometryOf(HWND hwnd, int bar, const RECT& r) {
  const ScrollBarData* d = FindScrollBarData(hwnd, bar);
  static const ScrollBarData kDefault;
  // Missing data falls back to a default-built record, so geometry can still be computed.
  const ScrollBarData& data = d ? *d : kDefault;
  const ScrollTracking& t = CurrentScrollTracking();
  // While this bar's thumb is dragged the geometry uses trackPos, so the thumb follows the mouse
  // before pos changes.
  const bool dragged = t.hwnd == hwnd && t.bar == bar && t.dragging;
  return ComputeBarGeometry(r, ScrollBarIsVertical(hwnd, bar), data, dragged ? data.trackPos : data.pos,
                            ScrollBarEnabled(hwnd, bar, data));
}

void SendScrollRequest(HWND hwnd, int bar, int code, int pos) {
  // The code goes in the low word and the position in the high word, each cut to 16 bits.
  const WPARAM wp = MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos));
  if (bar == SB_CTL) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    const UINT msg = ScrollBarIsVertical(hwnd, bar) ? WM_VSCROLL : WM_HSCROLL;
    // A control reports to its parent with its own handle in lParam; window bars below message
    // their own window with lParam 0.
    SendMessage(parent, msg, wp, reinterpret_cast<LPARAM>(hwnd));
    return;
  }
  SendMessage(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, wp, 0);
}

void PaintWindowScrollBar(HWND hwnd, HDC windowDC, int bar) {
  if (!ScrollBarShown(hwnd, bar)) return;
  PaintBarOn(hwnd, windowDC, bar, ScrollBarRectInWindow(hwnd, bar));
}

// Hidden windows are skipped; the control repaints through PaintNow, window bars straight onto a
// window DC that is released afterwards.
void RedrawScrollBar(HWND hwnd, int bar) {
  if (!IsWindowVisible(hwnd)) return;
  if (bar == SB_CTL) {
    PaintNow(hwnd, [&](HDC hdc) { PaintScrollBarControl(hwnd, hdc); });
    return;
  }
  HDC hdc = GetWindowDC(hwnd);
  if (!hdc) return;
  PaintWindowScrollBar(hwnd, hdc, bar);
  ReleaseDC(hwnd, hdc);
}

void PaintWindowScrollBars(HWND hwnd, HDC windowDC) {
  if (!IsWindow(hwnd) || !windowDC) return;
  PaintWindowScrollBar(hwnd, windowDC, SB_HORZ);
  PaintWindowScrollBar(hwnd, windowDC, SB_VERT);
  const NonClientLayout l = LayoutOfWindow(hwnd);
  // The size box is drawn only when the layout gives it room.
  if (!IsRectEmptyValue(l.sizeBox)) PaintSizeBox(windowDC, l.sizeBox, l.sizable);
}

LRESULT ScrollBarHitTest(HWND hwnd, POINT screen) {
  // The horizontal bar is tested first.
  for (int bar : {SB_HORZ, SB_VERT}) {
    RECT r;
    if (ScrollBarShown(hwnd, bar) && ScrollBarRectOnScreen(hwnd, bar, &r) && PtInRect(&r, screen))
      return bar == SB_HORZ ? HTHSCROLL : HTVSCROLL;
  }
  return HTNOWHERE;
}

void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen) {
  // Only window bars that are shown start tracking; SB_CTL and hidden bars return at once.
  if ((bar != SB_HORZ && bar != SB_VERT) || !ScrollBarShown(hwnd, bar)) return;
  EnsureScrollBarData(hwnd, bar);
  TrackScrollBar(hwnd, bar, screen);
}

}  // namespace win::internal
