// The rectangle helpers of the GDI API. A null pointer fails with FALSE, and
// an empty result is written as {0,0,0,0}, as the platform does.
#include <cstdint>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Region.h"

namespace win {

namespace {

// The platform's arithmetic wraps around at the ends of the 32-bit range.
LONG Wrap(long long v) { return static_cast<LONG>(static_cast<std::uint32_t>(v)); }

}  // namespace

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* r) {
  if (!r) return FALSE;
  *r = RECT{};
  return TRUE;
}

BOOL CopyRect(RECT* dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* r) { return !r || IsRectEmptyValue(*r) ? TRUE : FALSE; }

BOOL PtInRect(const RECT* r, POINT p) {
  if (!r) return FALSE;
  return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom ? TRUE : FALSE;
}

BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  *r = RECT{Wrap(static_cast<long long>(r->left) + dx), Wrap(static_cast<long long>(r->top) + dy),
            Wrap(static_cast<long long>(r->right) + dx), Wrap(static_cast<long long>(r->bottom) + dy)};
  return TRUE;
}

BOOL InflateRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  *r = RECT{Wrap(static_cast<long long>(r->left) - dx), Wrap(static_cast<long long>(r->top) - dy),
            Wrap(static_cast<long long>(r->right) + dx), Wrap(static_cast<long long>(r->bottom) + dy)};
  return TRUE;
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  *dst = IntersectRects(*a, *b);
  return IsRectEmptyValue(*dst) ? FALSE : TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  *dst = UnionRects(*a, *b);
  return IsRectEmptyValue(*dst) ? FALSE : TRUE;
}

// a minus b, when what is left is still one rectangle; otherwise a itself.
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  RECT r = *a;
  RECT cut = IntersectRects(*a, *b);
  if (!IsRectEmptyValue(cut)) {
    bool fullWidth = cut.left == r.left && cut.right == r.right;
    bool fullHeight = cut.top == r.top && cut.bottom == r.bottom;
    if (fullWidth && fullHeight) {
      r = RECT{};
    } else if (fullWidth) {
      if (cut.top == r.top)
        r.top = cut.bottom;
      else if (cut.bottom == r.bottom)
        r.bottom = cut.top;
    } else if (fullHeight) {
      if (cut.left == r.left)
        r.left = cut.right;
      else if (cut.right == r.right)
        r.right = cut.left;
    }
  }
  *dst = IsRectEmptyValue(r) ? RECT{} : r;
  return IsRectEmptyValue(*dst) ? FALSE : TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return *a == *b ? TRUE : FALSE;
}

}  // namespace win
