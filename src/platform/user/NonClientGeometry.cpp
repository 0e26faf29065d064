/*
 * Works out, from a window's styles and size alone, where each part of the classic frame lies.
 * Frame, edge and caption thicknesses come first. Then the caption bar is placed with its buttons,
 * icon slot and text slot. Finally the client edge and the scroll bars are cut from the inner
 * rectangle, and what remains is the client area. Most rectangles are built through Rect, which
 * never lets right or bottom fall below left or top, so a window too small for its frame gets
 * empty rectangles rather than inverted ones.
 */
#include "platform/user/NonClientGeometry.h"

#include <algorithm>

#include "platform/user/User.h"

namespace win::internal {
namespace {

// Example: Rect(4, 4, 2, 10) gives {4, 4, 4, 10}, which RectIsEmpty reports as empty and
// RectContains never matches.
RECT Rect(int l, int t, int r, int b) { return RECT{l, t, std::max(l, r), std::max(t, b)}; }

// Both bits must be set: WS_CAPTION is WS_BORDER | WS_DLGFRAME, so WS_BORDER alone gives no
// caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// The caption buttons, right to left:  [min][max]··[close]  or  [help]··[close]
// ('··' is a two-pixel gap; minimise and maximise touch). A button is
// SIZE - 2 wide and SIZE - 4 high, centred in the bar, two pixels from its end.
void PlaceCaptionButtons(NonClientLayout& l) {
  const DWORD style = l.style, ex = l.exStyle;
  // Without a system menu no button is placed, not even close.
  if (!(style & WS_SYSMENU)) return;
  const bool tool = (ex & WS_EX_TOOLWINDOW) != 0;
  const int bw = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
  const int bh = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
  const RECT& bar = l.captionBar;
  // Centring example: a bar 18 high with bh 14 puts the buttons at bar.top + 2.
  const int top = bar.top + ((bar.bottom - bar.top) - bh) / 2;
  auto place = [&](int right) { return RECT{right - bw, top, right, top + bh}; };

  l.close = place(bar.right - 2);
  // A tool window shows the close button only.
  if (tool) return;
  const bool minBox = (style & WS_MINIMIZEBOX) != 0, maxBox = (style & WS_MAXIMIZEBOX) != 0;
  if (minBox || maxBox) {
    // Maximise sits two pixels left of close, and minimise takes the slot right against maximise.
    // Both are placed even when only one box style is set; the enabled flags then grey the other.
    l.maximize = place(l.close.left - 2);
    l.minimize = place(l.maximize.left);
    l.minimizeEnabled = minBox;
    l.maximizeEnabled = maxBox;
  } else if (ex & WS_EX_CONTEXTHELP) {
    l.help = place(l.close.left - 2);
  }
}

void PlaceCaption(NonClientLayout& l) {
  const FrameMetrics& m = l.metrics;
  if (!m.caption) return;
  const int barTop = m.frameY;
  // The bar spans the inner width between the side frames and is caption - 1 high. The last row of
  // the caption height is the line beneath it. Example: frameY 4 and caption 19 give bar rows 4 to
  // 21 and the line at row 22.
  l.captionBar = Rect(m.frameX, barTop, l.width - m.frameX, barTop + m.caption - 1);
  l.captionLine = Rect(m.frameX, barTop + m.caption - 1, l.width - m.frameX, barTop + m.caption);
  PlaceCaptionButtons(l);

  const bool tool = (l.exStyle & WS_EX_TOOLWINDOW) != 0;
  const bool modal = (l.exStyle & WS_EX_DLGMODALFRAME) != 0;
  int textLeft = l.captionBar.left + 2;
  // Tool windows and dialog-modal frames show no icon, so their text starts two pixels in from the
  // bar's left end.
  if ((l.style & WS_SYSMENU) && !tool && !modal) {
    const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    const int top = l.captionBar.top + ((l.captionBar.bottom - l.captionBar.top) - cy) / 2;
    l.icon = RECT{l.captionBar.left + 2, top, l.captionBar.left + 2 + cx, top + cy};
    l.sysMenu = Rect(l.captionBar.left, l.captionBar.top, l.icon.right + 1, l.captionBar.bottom);
    textLeft = l.icon.right + 2;
  }
  int textRight = l.captionBar.right - 2;
  // The text ends two pixels before the leftmost button shown; empty button rectangles are
  // skipped.
  for (const RECT* b : {&l.close, &l.maximize, &l.minimize, &l.help})
    if (!RectIsEmpty(*b)) textRight = std::min<int>(textRight, b->left - 2);
  l.text = Rect(textLeft, l.captionBar.top, textRight, l.captionBar.bottom);
}

// The standard scroll bars take their room from the client side of the edge:
// the vertical one first (on the left with WS_EX_LEFTSCROLLBAR), then the
// horizontal one under what is left; each only when the room is there.
void PlaceScrollBars(NonClientLayout& l, RECT& inner) {
  if (l.style & WS_VSCROLL) {
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    // A bar is placed only when the inner rectangle is at least as wide as the bar's thickness;
    // otherwise that room stays with the client.
    if (inner.right - inner.left >= cx) {
      if (l.exStyle & WS_EX_LEFTSCROLLBAR) {
        l.vscroll = RECT{inner.left, inner.top, inner.left + cx, inner.bottom};
        inner.left += cx;
      } else {
        l.vscroll = RECT{inner.right - cx, inner.top, inner.right, inner.bottom};
        inner.right -= cx;
      }
    }
  }
  if (l.style & WS_HSCROLL) {
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    if (inner.bottom - inner.top >= cy) {
      l.hscroll = RECT{inner.left, inner.bottom - cy, inner.right, inner.bottom};
      inner.bottom -= cy;
      // With both bars, the vertical one is cut short above the horizontal one, and the square at
      // their crossing becomes the size box.
      if (!RectIsEmpty(l.vscroll)) {
        l.vscroll.bottom = inner.bottom;
        l.sizeBox = RECT{l.vscroll.left, inner.bottom, l.vscroll.right, l.hscroll.bottom};
      }
    }
  }
}

}  // namespace

// Half-open: a point on the right or bottom line lies outside.
bool RectContains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
bool RectIsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

FrameMetrics ComputeFrameMetrics(DWORD style, DWORD exStyle) {
  FrameMetrics m;
  // A thick frame wins over a dialog frame, which wins over a plain border.
  if (style & WS_THICKFRAME) {
    m.kind = FrameKind::Sizing;
    m.frameX = GetSystemMetrics(SM_CXFRAME);
    m.frameY = GetSystemMetrics(SM_CYFRAME);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    m.kind = FrameKind::Dialog;
    m.frameX = GetSystemMetrics(SM_CXDLGFRAME);
    m.frameY = GetSystemMetrics(SM_CYDLGFRAME);
  } else if (style & WS_BORDER) {
    m.kind = FrameKind::Border;
    m.frameX = GetSystemMetrics(SM_CXBORDER);
    m.frameY = GetSystemMetrics(SM_CYBORDER);
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    m.edgeX = GetSystemMetrics(SM_CXEDGE);
    m.edgeY = GetSystemMetrics(SM_CYEDGE);
  } else if (exStyle & WS_EX_STATICEDGE) {
    m.edgeX = GetSystemMetrics(SM_CXBORDER);
    m.edgeY = GetSystemMetrics(SM_CYBORDER);
  }
  if (HasCaption(style))
    m.caption = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  // Example: WS_THICKFRAME with frame 4, WS_EX_CLIENTEDGE 2 and caption 19 gives left = right =
  // bottom = 6 and top = 25.
  m.left = m.right = m.frameX + m.edgeX;
  m.bottom = m.frameY + m.edgeY;
  m.top = m.frameY + m.caption + m.edgeY;
  return m;
}

NonClientLayout ComputeNonClientLayout(DWORD style, DWORD exStyle, int width, int height) {
  NonClientLayout l;
  l.metrics = ComputeFrameMetrics(style, exStyle);
  l.style = style;
  l.exStyle = exStyle;
  l.width = std::max(0, width);
  l.height = std::max(0, height);
  const FrameMetrics& m = l.metrics;
  // This flag decides both the sizing hit codes (edges, corners, HTSIZE) and whether the size grip
  // is drawn.
  l.sizable = m.kind == FrameKind::Sizing && !(style & (WS_MAXIMIZE | WS_MINIMIZE));

  PlaceCaption(l);

  // Too small a window keeps an empty client rectangle where the frame ends.
  RECT inner = Rect(m.frameX, m.frameY + m.caption, l.width - m.frameX, l.height - m.frameY);
  if (m.edgeX || m.edgeY) {
    l.edge = inner;
    // The edge rectangle keeps the outer bounds for drawing, and the client shrinks by the edge on
    // every side.
    inner = Rect(inner.left + m.edgeX, inner.top + m.edgeY, inner.right - m.edgeX, inner.bottom - m.edgeY);
  }
  PlaceScrollBars(l, inner);
  l.client = inner;
  // A minimised window is its caption alone.
  if (style & WS_MINIMIZE) l.client = RECT{inner.left, inner.top, inner.left, inner.top};
  return l;
}

}  // namespace win::internal
