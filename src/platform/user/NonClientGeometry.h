#pragma once
// Where the parts of the classic frame lie for a style and a window size.
//
// One computation serves WM_NCCALCSIZE, AdjustWindowRectEx, WM_NCHITTEST, the
// frame painter and the move/size loop, so they can never disagree. All
// rectangles are in window coordinates (0,0 is the window's top-left corner).
#include "platform/core/WinTypes.h"

namespace win::internal {

enum class FrameKind {
  None,    // no frame at all
  Border,  // WS_BORDER alone: one dark line (SM_CXBORDER)
  Dialog,  // WS_DLGFRAME, WS_EX_DLGMODALFRAME or a caption without sizing: SM_CXDLGFRAME
  Sizing,  // WS_THICKFRAME: SM_CXFRAME
};

// How much of each side the non-client area takes (scroll bars aside: the
// platform's AdjustWindowRectEx leaves them out too).
//
//   side  = frame + edge            (left, right, bottom)
//   top   = frame + caption + edge
//
// frame:   SM_CXFRAME / SM_CXDLGFRAME / SM_CXBORDER / 0 by FrameKind. The raised
//          3-D edge that WS_EX_WINDOWEDGE names is drawn inside these pixels and
//          adds nothing.
// edge:    WS_EX_CLIENTEDGE 2 (SM_CXEDGE), else WS_EX_STATICEDGE 1 (SM_CXBORDER).
// caption: with both caption bits: SM_CYCAPTION, or SM_CYSMCAPTION for a tool
//          window. It counts the one-pixel line under the caption bar, so the
//          bar itself is caption - 1 pixels high.
struct FrameMetrics {
  FrameKind kind = FrameKind::None;
  int frameX = 0, frameY = 0;
  int edgeX = 0, edgeY = 0;
  int caption = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};
FrameMetrics ComputeFrameMetrics(DWORD style, DWORD exStyle);

struct NonClientLayout {
  FrameMetrics metrics;
  DWORD style = 0, exStyle = 0;
  int width = 0, height = 0;
  RECT captionBar;   // the gradient bar; empty without a caption
  RECT captionLine;  // the line under it
  RECT icon;         // the small icon; empty when not shown
  RECT sysMenu;      // answers HTSYSMENU: the icon's slot across the bar's height
  RECT text;         // where the caption text goes
  RECT close, maximize, minimize, help;  // empty when absent
  bool minimizeEnabled = false, maximizeEnabled = false;
  RECT edge;         // the client edge is drawn inside this rectangle; empty without one
  RECT vscroll, hscroll, sizeBox;  // empty when absent
  RECT client;
  bool sizable = false;  // a sizing frame that is neither maximised nor minimised
};
NonClientLayout ComputeNonClientLayout(DWORD style, DWORD exStyle, int width, int height);

// The code WM_NCHITTEST answers for a point in window coordinates.
LRESULT HitTestNonClient(const NonClientLayout& layout, POINT windowPoint);

bool RectContains(const RECT& r, POINT p);
bool RectIsEmpty(const RECT& r);

}  // namespace win::internal
