#include "platform/user/MoveSizeLoop.h"

#include <algorithm>

#include "platform/user/NonClientCaptureLoop.h"
#include "platform/user/NonClientGeometry.h"
#include "platform/user/User.h"

namespace win::internal {
namespace {

bool MovesLeft(WPARAM e) { return e == WMSZ_LEFT || e == WMSZ_TOPLEFT || e == WMSZ_BOTTOMLEFT; }
bool MovesRight(WPARAM e) { return e == WMSZ_RIGHT || e == WMSZ_TOPRIGHT || e == WMSZ_BOTTOMRIGHT; }
bool MovesTop(WPARAM e) { return e == WMSZ_TOP || e == WMSZ_TOPLEFT || e == WMSZ_TOPRIGHT; }
bool MovesBottom(WPARAM e) { return e == WMSZ_BOTTOM || e == WMSZ_BOTTOMLEFT || e == WMSZ_BOTTOMRIGHT; }

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, std::max(lo, hi))); }

struct MoveSize {
  HWND hwnd;
  bool sizing;
  WPARAM edge;
  POINT start;
  RECT startRect;  // screen coordinates
  POINT parentOrigin;  // screen position of the parent's client origin (children)
  MINMAXINFO mmi;
  RECT current;
  POINT last;  // the cursor when the rectangle was last proposed

  void Apply(RECT r) {
    if (r == current) return;
    current = r;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!sizing) flags |= SWP_NOSIZE;
    SetWindowPos(hwnd, nullptr, r.left - parentOrigin.x, r.top - parentOrigin.y, r.right - r.left, r.bottom - r.top,
                 flags);
  }

  void Track(POINT p) {
    if (p == last) return;
    last = p;
    const int dx = p.x - start.x, dy = p.y - start.y;
    RECT r;
    if (sizing) {
      r = SizedRect(startRect, edge, dx, dy, mmi);
      SendMessage(hwnd, WM_SIZING, edge, reinterpret_cast<LPARAM>(&r));
    } else {
      r = RECT{startRect.left + dx, startRect.top + dy, startRect.right + dx, startRect.bottom + dy};
      SendMessage(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
    }
    Apply(r);
  }
};

}  // namespace

MINMAXINFO DefaultMinMaxInfo(HWND hwnd) {
  MINMAXINFO mmi;
  const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
  const auto ex = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
  const FrameMetrics f = ComputeFrameMetrics(style, ex);
  // Maximised, the frame hangs over the screen's edges; caption and edges stay.
  mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN) + 2 * f.frameX, GetSystemMetrics(SM_CYSCREEN) + 2 * f.frameY};
  mmi.ptMaxPosition = POINT{-f.frameX, -f.frameY};
  mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  return mmi;
}

RECT SizedRect(const RECT& s, WPARAM edge, int dx, int dy, const MINMAXINFO& mmi) {
  RECT r = s;
  const int minW = mmi.ptMinTrackSize.x, maxW = mmi.ptMaxTrackSize.x;
  const int minH = mmi.ptMinTrackSize.y, maxH = mmi.ptMaxTrackSize.y;
  if (MovesLeft(edge)) r.left = s.right - Clamp(s.right - (s.left + dx), minW, maxW);
  if (MovesRight(edge)) r.right = s.left + Clamp(s.right + dx - s.left, minW, maxW);
  if (MovesTop(edge)) r.top = s.bottom - Clamp(s.bottom - (s.top + dy), minH, maxH);
  if (MovesBottom(edge)) r.bottom = s.top + Clamp(s.bottom + dy - s.top, minH, maxH);
  return r;
}

namespace {

constexpr int kKeyStep = 8;

WPARAM EdgeOf(bool left, bool right, bool top, bool bottom) {
  if (top) return left ? WMSZ_TOPLEFT : right ? WMSZ_TOPRIGHT : WMSZ_TOP;
  if (bottom) return left ? WMSZ_BOTTOMLEFT : right ? WMSZ_BOTTOMRIGHT : WMSZ_BOTTOM;
  return left ? WMSZ_LEFT : right ? WMSZ_RIGHT : 0;
}

// An arrow picks the edge on its side unless that axis already has one.
WPARAM AddEdge(WPARAM edge, WPARAM vk) {
  bool l = MovesLeft(edge), r = MovesRight(edge), t = MovesTop(edge), b = MovesBottom(edge);
  const bool horizontal = l || r, vertical = t || b;
  if (vk == VK_LEFT && !horizontal) l = true;
  if (vk == VK_RIGHT && !horizontal) r = true;
  if (vk == VK_UP && !vertical) t = true;
  if (vk == VK_DOWN && !vertical) b = true;
  return EdgeOf(l, r, t, b);
}

// Where the cursor sits for the chosen edges: on them, else in the middle.
POINT EdgePoint(const RECT& r, WPARAM edge) {
  const int x = MovesLeft(edge) ? r.left : MovesRight(edge) ? r.right - 1 : (r.left + r.right) / 2;
  const int y = MovesTop(edge) ? r.top : MovesBottom(edge) ? r.bottom - 1 : (r.top + r.bottom) / 2;
  return POINT{x, y};
}

bool IsArrow(WPARAM vk) { return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN; }

}  // namespace

// With the mouse (the command's low bits set) the loop follows the held
// button and ends on its release. From the keyboard (low bits 0, as a system
// menu sends it) the cursor is put on the caption (moving) or the window's
// middle (sizing); arrows step it by 8 pixels and the window follows, and for
// sizing the first arrow of each axis picks the edge instead (two make a
// corner); the mouse moves it too, and a click or Enter ends the loop.
// Either way Esc or a lost capture puts the start rectangle back.
void RunMoveSizeLoop(HWND hwnd, WPARAM command, POINT start) {
  const WPARAM kind = command & 0xFFF0, low = command & 0x000F;
  if (!IsWindow(hwnd)) return;
  const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
  if (style & WS_MAXIMIZE) return;
  const bool sizing = kind == SC_SIZE;
  if (sizing && (!(style & WS_THICKFRAME) || (style & WS_MINIMIZE) || low > WMSZ_BOTTOMRIGHT)) return;
  const bool keyboard = low == 0;

  MoveSize ms{hwnd, sizing, sizing ? low : 0, start, {}, {0, 0}, DefaultMinMaxInfo(hwnd), {}, start};
  GetWindowRect(hwnd, &ms.startRect);
  ms.current = ms.startRect;
  if ((style & WS_CHILD) && GetAncestor(hwnd, GA_PARENT)) ClientToScreen(GetAncestor(hwnd, GA_PARENT), &ms.parentOrigin);
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&ms.mmi));

  POINT cursor = start;
  if (keyboard) {
    const FrameMetrics f =
        ComputeFrameMetrics(style, static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)));
    cursor = EdgePoint(ms.startRect, 0);
    if (!sizing && f.caption) cursor.y = ms.startRect.top + f.frameY + f.caption / 2;
    ms.start = ms.last = cursor;
    SetCursorPos(cursor.x, cursor.y);
  }

  auto step = [&](WPARAM vk) {
    if (sizing && AddEdge(ms.edge, vk) != ms.edge) {
      ms.edge = AddEdge(ms.edge, vk);
      ms.startRect = ms.current;
      cursor = EdgePoint(ms.current, ms.edge);
      ms.start = ms.last = cursor;
    } else {
      cursor.x += vk == VK_LEFT ? -kKeyStep : vk == VK_RIGHT ? kKeyStep : 0;
      cursor.y += vk == VK_UP ? -kKeyStep : vk == VK_DOWN ? kKeyStep : 0;
      ms.Track(cursor);
    }
    SetCursorPos(cursor.x, cursor.y);
  };

  SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  const RECT original = ms.startRect;
  bool restore = false;
  const LoopEnd end = RunCaptureLoop(hwnd, sizing ? "size loop" : "move loop", [&](const MSG& msg, POINT p) {
    switch (msg.message) {
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE:
        if (!sizing || ms.edge) {
          cursor = p;
          ms.Track(p);
        }
        return LoopInput::Continue;
      case WM_LBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
        return keyboard ? LoopInput::Done : LoopInput::Continue;
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP:
        if (!sizing || ms.edge) ms.Track(p);
        return LoopInput::Done;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (msg.wParam == static_cast<WPARAM>(VK_ESCAPE)) {
          restore = true;
          return LoopInput::Done;
        }
        if (msg.wParam == static_cast<WPARAM>(VK_RETURN)) return LoopInput::Done;
        if (keyboard && IsArrow(msg.wParam)) step(msg.wParam);
        return LoopInput::Continue;
      default:
        return LoopInput::Continue;
    }
  });
  if (end == LoopEnd::Destroyed) return;
  if (restore || end == LoopEnd::Cancelled) ms.Apply(original);
  SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace win::internal
