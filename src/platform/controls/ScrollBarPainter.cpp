// The classic look of a scroll bar: arrow buttons of DrawFrameControl, the
// track in the scroll-bar colour (the pressed piece dark), a raised thumb.
#include "platform/controls/ScrollBarInternal.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"

namespace win::internal {

// Draws the track first and the arrows last, so the arrow buttons sit at both ends of the track.
// The track piece equal to pressedPart is filled with the dark shadow brush instead of track.
void PaintScrollBarParts(HDC hdc, const BarGeometry& g, int pressedPart, bool enabled, UINT disabledArrows,
                         HBRUSH track) {
  // A zero or negative size leaves the DC untouched.
  if (g.length <= 0 || g.thickness <= 0) return;
  const RECT trackRect = ScrollPartRect(g, kPartPageUp);
  // With no thumb, one fill runs from the start of the page-up piece to the end of the page-down
  // piece, and no piece is drawn pressed.
  if (g.thumbLength == 0) {
    RECT whole{trackRect.left, trackRect.top, 0, 0};
    const RECT end = ScrollPartRect(g, kPartPageDown);
    whole.right = g.vertical ? trackRect.right : end.right;
    whole.bottom = g.vertical ? end.bottom : trackRect.bottom;
    FillRect(hdc, &whole, track);
  } else {
    // The two track pieces lie on either side of the thumb.
    for (int part : {kPartPageUp, kPartPageDown}) {
      RECT r = ScrollPartRect(g, part);
      FillRect(hdc, &r, part == pressedPart ? GetSysColorBrush(COLOR_3DDKSHADOW) : track);
    }
    RECT thumb = ScrollPartRect(g, kPartThumb);
    DrawFrameControl(hdc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
  // Arrows are drawn only when the geometry gives them room. A pressed arrow is drawn pushed and
  // flat, and a disabled one is drawn inactive.
  if (g.arrow > 0) {
    RECT up = ScrollPartRect(g, kPartLineUp), down = ScrollPartRect(g, kPartLineDown);
    UINT upState = g.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
    UINT downState = g.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
    if (!enabled || (disabledArrows & ESB_DISABLE_LTUP)) upState |= DFCS_INACTIVE;
    if (!enabled || (disabledArrows & ESB_DISABLE_RTDN)) downState |= DFCS_INACTIVE;
    if (pressedPart == kPartLineUp) upState |= DFCS_PUSHED | DFCS_FLAT;
    if (pressedPart == kPartLineDown) downState |= DFCS_PUSHED | DFCS_FLAT;
    DrawFrameControl(hdc, &up, DFC_SCROLL, upState);
    DrawFrameControl(hdc, &down, DFC_SCROLL, downState);
  }
}

// Fills the corner square with the face colour. The grip is added only when grip is true.
void PaintSizeBox(HDC hdc, const RECT& r, bool grip) {
  FillRect(hdc, &r, GetSysColorBrush(COLOR_3DFACE));
  if (!grip) return;
  RECT g = r;
  DrawFrameControl(hdc, &g, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

}  // namespace win::internal
