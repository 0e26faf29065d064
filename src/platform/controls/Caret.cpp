// The caret: one per thread, owned by a window that draws it at the end of
// its paint (DrawOwnedCaret). Changes invalidate the caret's rectangle in the
// owner, so the next paint shows it where it is now. It does not blink.
#include "platform/controls/CaretInternal.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace win {
namespace {

struct CaretState {
  HWND owner = nullptr;
  int width = 0, height = 0;
  POINT pos;
  int hideCount = 1;  // a new caret is hidden until ShowCaret
  UINT blinkTime = 530;
};

CaretState& Caret() {
  thread_local CaretState state;
  return state;
}

bool OwnerAlive(CaretState& c) {
  if (c.owner && !IsWindow(c.owner)) c.owner = nullptr;
  return c.owner != nullptr;
}

RECT CaretRect(const CaretState& c) { return RECT{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height}; }

void InvalidateCaret(const CaretState& c) {
  if (!c.owner || c.hideCount > 0) return;
  const RECT r = CaretRect(c);
  InvalidateRect(c.owner, &r, FALSE);
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  (void)bitmap;  // a solid caret stands in for a bitmap one
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DestroyCaret();
  CaretState& c = Caret();
  c.owner = hwnd;
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  c.pos = POINT{};
  c.hideCount = 1;
  return TRUE;
}

BOOL DestroyCaret() {
  CaretState& c = Caret();
  if (!OwnerAlive(c)) return FALSE;
  InvalidateCaret(c);
  c.owner = nullptr;
  c.hideCount = 1;
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  CaretState& c = Caret();
  if (!OwnerAlive(c) || (hwnd && hwnd != c.owner)) return FALSE;
  if (c.hideCount > 0 && --c.hideCount == 0) InvalidateCaret(c);
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  CaretState& c = Caret();
  if (!OwnerAlive(c) || (hwnd && hwnd != c.owner)) return FALSE;
  InvalidateCaret(c);
  ++c.hideCount;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  CaretState& c = Caret();
  if (!OwnerAlive(c)) return FALSE;
  if (c.pos.x == x && c.pos.y == y) return TRUE;
  InvalidateCaret(c);
  c.pos = POINT{x, y};
  InvalidateCaret(c);
  return TRUE;
}

BOOL GetCaretPos(POINT* p) {
  CaretState& c = Caret();
  if (!p || !OwnerAlive(c)) return FALSE;
  *p = c.pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return Caret().blinkTime; }

BOOL SetCaretBlinkTime(UINT ms) {
  Caret().blinkTime = ms;
  return TRUE;
}

namespace internal {

HWND CaretOwner() {
  CaretState& c = Caret();
  return OwnerAlive(c) ? c.owner : nullptr;
}

bool VisibleCaretRect(HWND hwnd, RECT* r) {
  CaretState& c = Caret();
  if (!OwnerAlive(c) || c.owner != hwnd || c.hideCount > 0) return false;
  if (r) *r = CaretRect(c);
  return true;
}

void DrawOwnedCaret(HWND hwnd, HDC hdc) {
  RECT r;
  if (!VisibleCaretRect(hwnd, &r)) return;
  PatBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
}

}  // namespace internal
}  // namespace win
