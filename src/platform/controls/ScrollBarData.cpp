/*
 * Keeps the state of every scroll bar in two per-window tables. One holds a horizontal and
 * vertical pair for a window's own bars, created on first need; the other holds a record per
 * "ScrollBar" control, attached at WM_NCCREATE and detached at WM_NCDESTROY. FindScrollBarData
 * only looks. EnsureScrollBarData creates a window's pair but never a control's record.
 * ApplyScrollInfo is the single path through which range, page and position change, so the
 * clamping rules hold for every bar.
 */
#include "platform/controls/ScrollBarData.h"

#include <algorithm>

#include "platform/controls/WindowStateTable.h"
#include "platform/user/User.h"

namespace win::internal {
namespace {

struct WindowBars {
  ScrollBarData horz, vert;
};

WindowStateTable<WindowBars>& WindowBarTable() {
  static WindowStateTable<WindowBars> table("win.ScrollBars");
  return table;
}

WindowStateTable<ScrollBarData>& ControlTable() {
  static WindowStateTable<ScrollBarData> table("win.ScrollBarControl");
  return table;
}

}  // namespace

int MaxScrollPos(const ScrollBarData& d) {
  // For example, min 0, max 99, page 10 gives 99 - 9 = 90. This is 64-bit, so max near INT_MIN
  // cannot overflow, and the result is never below min.
  const long long page = d.page > 0 ? static_cast<long long>(d.page) - 1 : 0;
  return static_cast<int>(std::max<long long>(d.minPos, static_cast<long long>(d.maxPos) - page));
}

bool Scrollable(const ScrollBarData& d) { return MaxScrollPos(d) > d.minPos; }

int ClampScrollPos(const ScrollBarData& d, int pos) { return std::clamp(pos, d.minPos, MaxScrollPos(d)); }

void ApplyScrollInfo(ScrollBarData& d, const SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    d.minPos = info.nMin;
    // A max below min is raised to min, so the range always holds at least one position.
    d.maxPos = std::max(info.nMin, info.nMax);
  }
  if (info.fMask & SIF_PAGE) d.page = info.nPage;
  const long long span = static_cast<long long>(d.maxPos) - d.minPos + 1;
  // Checked on every call, so a range change alone also trims the existing page. For example,
  // range 0 to 9 with page 50 becomes page 10.
  if (static_cast<long long>(d.page) > span) d.page = static_cast<UINT>(span);
  if (info.fMask & SIF_POS) d.pos = info.nPos;
  // Clamped every time, even when only the range or page changed.
  d.pos = ClampScrollPos(d, d.pos);
}

ScrollBarData* FindScrollBarData(HWND hwnd, int bar) {
  if (bar == SB_CTL) return ControlTable().Find(hwnd);
  WindowBars* w = WindowBarTable().Find(hwnd);
  if (!w) return nullptr;
  return bar == SB_HORZ ? &w->horz : bar == SB_VERT ? &w->vert : nullptr;
}

ScrollBarData* EnsureScrollBarData(HWND hwnd, int bar) {
  if (bar == SB_CTL) return ControlTable().Find(hwnd);
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  WindowBars& w = WindowBarTable().Ensure(hwnd);
  return bar == SB_HORZ ? &w.horz : &w.vert;
}

void AttachControlScrollBar(HWND hwnd) {
  ScrollBarData& d = ControlTable().Attach(hwnd);
  // Overrides the default max of 100, so a new control has nothing to scroll until a range is set.
  d.maxPos = 0;
}

void DetachControlScrollBar(HWND hwnd) { ControlTable().Detach(hwnd); }

bool ScrollBarEnabled(HWND hwnd, int bar, const ScrollBarData& d) {
  // A window's own bar ignores the window's enabled state; only its arrow bits count.
  if ((d.disabledArrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH) return false;
  return bar != SB_CTL || IsWindowEnabled(hwnd);
}

}  // namespace win::internal
