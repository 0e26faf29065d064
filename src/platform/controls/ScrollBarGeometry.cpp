/*
 * Turns a bar's rectangle and ScrollBarData into arrow, track and thumb spans along the bar.
 * ComputeBarGeometry builds the BarGeometry that the other functions read: ScrollPartAt maps a
 * point to a part, PositionFromThumb maps a dragged thumb back to a position, and ScrollPartRect
 * gives a part's rectangle.
 */
#include "platform/controls/ScrollBarGeometry.h"

#include <algorithm>
#include <cstdint>

#include "platform/user/User.h"

namespace win::internal {
namespace {

// A zero divisor gives 0, and the division truncates toward zero.
int MulDivTrunc(long long a, long long b, long long c) {
  if (c == 0) return 0;
  return static_cast<int>(a * b / c);
}

}  // namespace

BarGeometry ComputeBarGeometry(const RECT& r, bool vertical, const ScrollBarData& d, int shownPos, bool enabled) {
  BarGeometry g;
  g.rect = r;
  g.vertical = vertical;
  g.length = std::max<int>(0, vertical ? r.bottom - r.top : r.right - r.left);
  g.thickness = std::max<int>(0, vertical ? r.right - r.left : r.bottom - r.top);
  const int arrow = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
  // For example, a bar 30 long with 17-pixel arrows gets arrows of 15 each, and no track or thumb.
  if (2 * arrow > g.length) {
    g.arrow = g.length / 2;
    return g;
  }
  g.arrow = arrow;
  if (!enabled || !Scrollable(d)) return g;

  const int track = g.TrackLength();
  const long long range = static_cast<long long>(d.maxPos) - d.minPos;
  // For example, range 0 to 99, page 10 and track 200 give 10 * 200 / 100 = 20 pixels.
  int thumb = d.page == 0 ? GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB)
                          : MulDivTrunc(d.page, track, range + 1);
  thumb = std::max(thumb, kMinThumb);
  // A scrollable bar whose thumb would not fit gets no thumb at all.
  if (thumb > track) return g;
  const long long steps = range - std::max<long long>(d.page, 1) + 1;
  const int pos = std::clamp(shownPos, d.minPos, MaxScrollPos(d));
  // For example, pos 45, track 200, thumb 20 and steps 99 - 10 + 1 = 90 give 45 * 180 / 90 = 90
  // pixels into the track.
  const int offset = std::clamp(MulDivTrunc(static_cast<long long>(pos) - d.minPos, track - thumb, steps), 0, track - thumb);
  g.thumbLength = thumb;
  g.thumbStart = g.arrow + offset;
  return g;
}

int AlongBar(const BarGeometry& g, POINT p) { return g.vertical ? p.y - g.rect.top : p.x - g.rect.left; }

int ScrollPartAt(const BarGeometry& g, POINT p) {
  const int across = g.vertical ? p.x - g.rect.left : p.y - g.rect.top;
  const int along = AlongBar(g, p);
  if (across < 0 || across >= g.thickness || along < 0 || along >= g.length) return kPartNone;
  if (along < g.arrow) return kPartLineUp;
  if (along >= g.length - g.arrow) return kPartLineDown;
  // Without a thumb, the track between the arrows belongs to no part, so pressing there does
  // nothing.
  if (g.thumbLength == 0) return kPartNone;
  if (along < g.thumbStart) return kPartPageUp;
  if (along < g.thumbStart + g.thumbLength) return kPartThumb;
  return kPartPageDown;
}

int PositionFromThumb(const BarGeometry& g, const ScrollBarData& d, int thumbStart) {
  const int span = g.TrackLength() - g.thumbLength;
  if (span <= 0) return d.minPos;
  const int offset = std::clamp(thumbStart - g.arrow, 0, span);
  // For example, span 180, steps 90 and offset 90 give (8100 + 90) / 180 = 45, which is the
  // position the thumb was drawn from.
  const long long steps = static_cast<long long>(d.maxPos) - d.minPos - std::max<long long>(d.page, 1) + 1;
  // Round to the nearest position so that a thumb dragged back to where it
  // started gives its position again.
  const long long pos = d.minPos + (offset * steps + span / 2) / span;
  return ClampScrollPos(d, static_cast<int>(pos));
}

RECT ScrollPartRect(const BarGeometry& g, int part) {
  int a = 0, b = 0;
  switch (part) {
    case kPartLineUp: a = 0; b = g.arrow; break;
    case kPartLineDown: a = g.length - g.arrow; b = g.length; break;
    // Without a thumb, each page piece covers the whole track.
    case kPartPageUp: a = g.arrow; b = g.thumbLength ? g.thumbStart : g.length - g.arrow; break;
    case kPartPageDown: a = g.thumbLength ? g.thumbStart + g.thumbLength : g.length - g.arrow; b = g.length - g.arrow; break;
    case kPartThumb: a = g.thumbStart; b = g.thumbStart + g.thumbLength; break;
    default: return RECT{};
  }
  if (g.vertical) return RECT{g.rect.left, g.rect.top + a, g.rect.right, g.rect.top + b};
  return RECT{g.rect.left + a, g.rect.top, g.rect.left + b, g.rect.bottom};
}

}  // namespace win::internal
