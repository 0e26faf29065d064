// System metrics and parameters of the classic look.
//
// Every size the non-client code, the standard controls and the skin engine ask
// for comes from the one table below; the frame arithmetic (NonClientGeometry)
// and AdjustWindowRectEx read the same values, so a change here moves the
// painted frame, the hit zones and the client rectangle together.
#include <algorithm>
#include <cstring>

#include "platform/user/NonClientGeometry.h"
#include "platform/user/User.h"

namespace win {
namespace {

// A metric is either a fixed number or the screen's width/height plus a delta.
enum class Base { Fixed, ScreenX, ScreenY };

struct Metric {
  int index;
  Base base;
  int value;
};

// clang-format off
constexpr Metric kMetrics[] = {
  // Frames and edges. A sizing frame is the raised 2-pixel edge plus a 2-pixel
  // band of the border colour; a dialog frame is the edge plus one pixel.
  {SM_CXBORDER, Base::Fixed, 1},        {SM_CYBORDER, Base::Fixed, 1},
  {SM_CXEDGE, Base::Fixed, 2},          {SM_CYEDGE, Base::Fixed, 2},
  {SM_CXDLGFRAME, Base::Fixed, 3},      {SM_CYDLGFRAME, Base::Fixed, 3},
  {SM_CXFRAME, Base::Fixed, 4},         {SM_CYFRAME, Base::Fixed, 4},
  {SM_CXFOCUSBORDER, Base::Fixed, 1},   {SM_CYFOCUSBORDER, Base::Fixed, 1},
  {SM_CXPADDEDBORDER, Base::Fixed, 0},
  // Captions: the height includes the one-pixel line under the bar, so the bar
  // itself is one pixel lower (18 / 14). Caption buttons are SIZE - 2 wide and
  // SIZE - 4 high (16 x 14, small 10 x 10).
  {SM_CYCAPTION, Base::Fixed, 19},      {SM_CYSMCAPTION, Base::Fixed, 15},
  {SM_CXSIZE, Base::Fixed, 18},         {SM_CYSIZE, Base::Fixed, 18},
  {SM_CXSMSIZE, Base::Fixed, 12},       {SM_CYSMSIZE, Base::Fixed, 14},
  {SM_CYMENU, Base::Fixed, 19},
  {SM_CXMENUSIZE, Base::Fixed, 18},     {SM_CYMENUSIZE, Base::Fixed, 18},
  {SM_CXMENUCHECK, Base::Fixed, 13},    {SM_CYMENUCHECK, Base::Fixed, 13},
  // Scroll bars
  {SM_CXVSCROLL, Base::Fixed, 16},      {SM_CYHSCROLL, Base::Fixed, 16},
  {SM_CYVSCROLL, Base::Fixed, 16},      {SM_CXHSCROLL, Base::Fixed, 16},
  {SM_CYVTHUMB, Base::Fixed, 16},       {SM_CXHTHUMB, Base::Fixed, 16},
  // Icons and cursors
  {SM_CXICON, Base::Fixed, 32},         {SM_CYICON, Base::Fixed, 32},
  {SM_CXSMICON, Base::Fixed, 16},       {SM_CYSMICON, Base::Fixed, 16},
  {SM_CXCURSOR, Base::Fixed, 32},       {SM_CYCURSOR, Base::Fixed, 32},
  {SM_CXICONSPACING, Base::Fixed, 75},  {SM_CYICONSPACING, Base::Fixed, 75},
  // Window sizes
  {SM_CXMIN, Base::Fixed, 112},         {SM_CYMIN, Base::Fixed, 27},
  {SM_CXMINTRACK, Base::Fixed, 112},    {SM_CYMINTRACK, Base::Fixed, 27},
  {SM_CXMINIMIZED, Base::Fixed, 160},   {SM_CYMINIMIZED, Base::Fixed, 24},
  // A maximised window hangs its sizing frame over the screen's edges.
  {SM_CXMAXIMIZED, Base::ScreenX, 8},   {SM_CYMAXIMIZED, Base::ScreenY, 8},
  {SM_CXMAXTRACK, Base::ScreenX, 12},   {SM_CYMAXTRACK, Base::ScreenY, 12},
  {SM_CXFULLSCREEN, Base::ScreenX, 0},  {SM_CYFULLSCREEN, Base::ScreenY, -19},
  // Screen and input
  {SM_CXSCREEN, Base::ScreenX, 0},      {SM_CYSCREEN, Base::ScreenY, 0},
  {SM_CXVIRTUALSCREEN, Base::ScreenX, 0}, {SM_CYVIRTUALSCREEN, Base::ScreenY, 0},
  {SM_CMONITORS, Base::Fixed, 1},       {SM_MOUSEPRESENT, Base::Fixed, 1},
  {SM_SWAPBUTTON, Base::Fixed, 0},      {SM_MENUDROPALIGNMENT, Base::Fixed, 0},
  {SM_CXDOUBLECLK, Base::Fixed, 4},     {SM_CYDOUBLECLK, Base::Fixed, 4},
  {SM_CXDRAG, Base::Fixed, 4},          {SM_CYDRAG, Base::Fixed, 4},
};
// clang-format on

constexpr int kDefaultScreenWidth = 1024, kDefaultScreenHeight = 768;

// The screen is the desktop window's rectangle. The window manager may itself
// ask for SM_CXSCREEN while it answers, so a nested question gets the default.
SIZE ScreenSize() {
  thread_local bool asking = false;
  SIZE s{kDefaultScreenWidth, kDefaultScreenHeight};
  if (asking) return s;
  asking = true;
  RECT r;
  if (HWND desktop = GetDesktopWindow(); desktop && GetWindowRect(desktop, &r) && r.right > r.left &&
                                         r.bottom > r.top) {
    s = {r.right - r.left, r.bottom - r.top};
  }
  asking = false;
  return s;
}

void SetFace(LOGFONT& lf, LONG height, LONG weight) {
  lf = LOGFONT{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  // The classic UI face; the text layer substitutes a metric-compatible sans face.
  std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
}

NONCLIENTMETRICS MakeNonClientMetrics() {
  NONCLIENTMETRICS m;
  m.iBorderWidth = 1;
  m.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  m.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
  m.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
  m.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
  SetFace(m.lfCaptionFont, -11, FW_BOLD);
  m.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
  m.iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
  SetFace(m.lfSmCaptionFont, -11, FW_NORMAL);
  m.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
  m.iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
  SetFace(m.lfMenuFont, -11, FW_NORMAL);
  SetFace(m.lfStatusFont, -11, FW_NORMAL);
  SetFace(m.lfMessageFont, -11, FW_NORMAL);
  m.iPaddedBorderWidth = 0;
  return m;
}

// Callers built for the older layout pass the size without the last field.
constexpr UINT kNonClientMetricsOldSize = offsetof(NONCLIENTMETRICS, iPaddedBorderWidth);

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL PutBool(void* out, BOOL value) {
  if (!out) return Fail(ERROR_INVALID_PARAMETER);
  *static_cast<BOOL*>(out) = value;
  return TRUE;
}

}  // namespace

int GetSystemMetrics(int index) {
  for (const Metric& m : kMetrics) {
    if (m.index != index) continue;
    switch (m.base) {
      case Base::Fixed: return m.value;
      case Base::ScreenX: return ScreenSize().cx + m.value;
      case Base::ScreenY: return ScreenSize().cy + m.value;
    }
  }
  return 0;
}

BOOL SystemParametersInfo(UINT action, UINT, void* pvParam, UINT) {
  switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
      auto* out = static_cast<NONCLIENTMETRICS*>(pvParam);
      if (!out || (out->cbSize != sizeof(NONCLIENTMETRICS) && out->cbSize != kNonClientMetricsOldSize))
        return Fail(ERROR_INVALID_PARAMETER);
      const UINT size = out->cbSize;
      NONCLIENTMETRICS m = MakeNonClientMetrics();
      m.cbSize = size;
      std::memcpy(out, &m, size);
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT: {
      if (!pvParam) return Fail(ERROR_INVALID_PARAMETER);
      SetFace(*static_cast<LOGFONT*>(pvParam), -11, FW_NORMAL);
      return TRUE;
    }
    case SPI_GETWORKAREA: {
      if (!pvParam) return Fail(ERROR_INVALID_PARAMETER);
      // No task bar: the whole screen is work area.
      const SIZE s = ScreenSize();
      *static_cast<RECT*>(pvParam) = RECT{0, 0, s.cx, s.cy};
      return TRUE;
    }
    case SPI_GETDRAGFULLWINDOWS: return PutBool(pvParam, TRUE);
    case SPI_GETGRADIENTCAPTIONS: return PutBool(pvParam, TRUE);
    case SPI_GETKEYBOARDCUES: return PutBool(pvParam, FALSE);
    case SPI_GETFLATMENU: return PutBool(pvParam, FALSE);
    default:
      // The classic values are fixed; nothing can be set.
      return Fail(ERROR_INVALID_SPI_VALUE);
  }
}

BOOL AdjustWindowRectEx(RECT* r, DWORD style, BOOL menu, DWORD exStyle) {
  if (!r) return Fail(ERROR_INVALID_PARAMETER);
  const internal::FrameMetrics f = internal::ComputeFrameMetrics(style, exStyle);
  r->left -= f.left;
  r->top -= f.top;
  r->right += f.right;
  r->bottom += f.bottom;
  // Windows here never have a menu bar, but callers asking for one get its room.
  if (menu) r->top -= GetSystemMetrics(SM_CYMENU);
  return TRUE;
}

}  // namespace win
