#pragma once
// The state of one scroll bar (a window's horizontal or vertical bar, or a
// "ScrollBar" control), where it is kept, and the rules that change it.
#include "platform/core/WinTypes.h"

namespace win::internal {

struct ScrollBarData {
  int minPos = 0, maxPos = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;         // valid while the thumb is dragged
  UINT disabledArrows = 0;  // ESB_DISABLE_LTUP | ESB_DISABLE_RTDN
};

// The largest position: max - max(page - 1, 0).
int MaxScrollPos(const ScrollBarData& d);
// Something to scroll: the largest position lies beyond the smallest.
bool Scrollable(const ScrollBarData& d);
int ClampScrollPos(const ScrollBarData& d, int pos);

// The SIF_RANGE / SIF_PAGE / SIF_POS parts of `info` applied the platform's
// way: the page is cut to the range, the position clamped to
// [min, max - max(page - 1, 0)].
void ApplyScrollInfo(ScrollBarData& d, const SCROLLINFO& info);

// The bar's data. A window's bars get theirs when first asked (the range 0 to
// 100); a "ScrollBar" control has its own from creation.
ScrollBarData* FindScrollBarData(HWND hwnd, int bar);
ScrollBarData* EnsureScrollBarData(HWND hwnd, int bar);
// For the control class: a fresh, empty (0 to 0) state, and its end.
void AttachControlScrollBar(HWND hwnd);
void DetachControlScrollBar(HWND hwnd);

// The bar answers input and shows a thumb only when neither its arrows are
// both disabled nor (for a control) its window is.
bool ScrollBarEnabled(HWND hwnd, int bar, const ScrollBarData& d);

}  // namespace win::internal
