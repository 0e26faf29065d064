#pragma once
// Where the arrows, the track and the thumb of a scroll bar lie, and which
// part a point is on.
//
// Along a bar of length L and thickness T with arrow buttons of length A
// (SM_CYVSCROLL / SM_CXHSCROLL, or L / 2 each when 2A > L):
//
//   [ arrow | page up | thumb | page down | arrow ]
//
// The track is L - 2A long. The thumb is as long as the page's share of the
// range (at least kMinThumb; SM_CYVTHUMB / SM_CXHTHUMB when the page is 0),
// and shows only when the bar is enabled, has something to scroll and the
// thumb fits the track. Its offset in the track is
// (pos - min) * (track - thumb) / (max - min - max(page, 1) + 1).
#include "platform/controls/ScrollBarData.h"
#include "platform/core/WinTypes.h"

namespace win::internal {

enum ScrollPart : int {
  kPartNone = -1,
  kPartLineUp = 0,    // SB_LINEUP
  kPartLineDown = 1,  // SB_LINEDOWN
  kPartPageUp = 2,    // SB_PAGEUP
  kPartPageDown = 3,  // SB_PAGEDOWN
  kPartThumb = 5,     // SB_THUMBTRACK
};

constexpr int kMinThumb = 8;

struct BarGeometry {
  RECT rect;              // the whole bar, in any coordinates
  bool vertical = false;
  int length = 0, thickness = 0;
  int arrow = 0;          // length of each arrow button
  int thumbStart = 0;     // from the bar's start; meaningful when thumbLength > 0
  int thumbLength = 0;    // 0: no thumb
  int TrackLength() const { return length - 2 * arrow; }
};

// `shownPos` is the position the thumb shows (the track position while it is
// dragged).
BarGeometry ComputeBarGeometry(const RECT& r, bool vertical, const ScrollBarData& d, int shownPos, bool enabled);

// The part under p (same coordinates as the geometry's rectangle).
int ScrollPartAt(const BarGeometry& g, POINT p);

// The offset of p along the bar from its start.
int AlongBar(const BarGeometry& g, POINT p);

// The position that a thumb starting at `thumbStart` stands for.
int PositionFromThumb(const BarGeometry& g, const ScrollBarData& d, int thumbStart);

// The rectangle of a part (the arrows, the two track pieces, the thumb).
RECT ScrollPartRect(const BarGeometry& g, int part);

}  // namespace win::internal
