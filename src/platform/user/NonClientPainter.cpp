/*
 * Paints the classic non-client frame of a window with GDI. PaintWindowFrame builds a layout from
 * the window's styles and rectangle, and a FrameLook from its activation, stored text, the button
 * the tracker holds pushed, and CS_NOCLOSE. PaintClassicFrame then fills the frame area with the
 * face colour and draws over it, in order, the outer frame, the caption, the client edge and the
 * scroll bars, with the client rectangle clipped out. RedrawWindowFrame runs this at once on the
 * window's own DC, optionally clipped to a screen region.
 */
#include "platform/user/NonClientPainter.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"
#include "platform/user/NonClientButtonTracker.h"
#include "platform/user/User.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowScrollBarHooks.h"

namespace win::internal {
namespace {

HBRUSH SysBrush(int index) { return GetSysColorBrush(index); }

void Fill(HDC hdc, const RECT& r, int color) {
  // Empty rectangles, which a too small window produces, are skipped, so FillRect never gets an
  // inverted one.
  if (!RectIsEmpty(r)) FillRect(hdc, &r, SysBrush(color));
}

TRIVERTEX Vertex(int x, int y, COLORREF c) {
  TRIVERTEX v;
  v.x = x;
  v.y = y;
  // TRIVERTEX channels are 16 bits wide; shifting left by 8 maps 255 to 65280.
  v.Red = static_cast<COLOR16>(GetRValue(c) << 8);
  v.Green = static_cast<COLOR16>(GetGValue(c) << 8);
  v.Blue = static_cast<COLOR16>(GetBValue(c) << 8);
  return v;
}

// The outer frame: a raised 3-D edge, then the rest of the frame's thickness
// in the border colour (sizing frames) or the face colour (dialog frames).
void PaintOuterFrame(HDC hdc, const NonClientLayout& l, bool active) {
  const FrameMetrics& m = l.metrics;
  RECT r{0, 0, l.width, l.height};
  switch (m.kind) {
    case FrameKind::None:
      return;
    case FrameKind::Border:
      FrameRect(hdc, &r, SysBrush(COLOR_WINDOWFRAME));
      return;
    case FrameKind::Dialog:
    case FrameKind::Sizing: {
      // BF_ADJUST shrinks r by the edge drawn, so the four band fills below cover only what lies
      // between that edge and the inner frame line.
      DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
      const int band = m.kind == FrameKind::Sizing ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                                   : COLOR_3DFACE;
      const RECT in{m.frameX, m.frameY, l.width - m.frameX, l.height - m.frameY};
      // Each band is clamped, so a frame thicker than the window gives an empty fill rather than
      // an inverted one.
      Fill(hdc, RECT{r.left, r.top, r.right, std::max(r.top, in.top)}, band);
      Fill(hdc, RECT{r.left, std::min(r.bottom, in.bottom), r.right, r.bottom}, band);
      Fill(hdc, RECT{r.left, in.top, std::max(r.left, in.left), in.bottom}, band);
      Fill(hdc, RECT{std::min(r.right, in.right), in.top, r.right, in.bottom}, band);
      return;
    }
  }
}

void PaintCaptionText(HDC hdc, const NonClientLayout& l, const FrameLook& look) {
  if (look.text.empty() || RectIsEmpty(l.text)) return;
  NONCLIENTMETRICS ncm;
  // If the metrics or the font cannot be had, the caption is left without text.
  if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) return;
  const bool tool = (l.exStyle & WS_EX_TOOLWINDOW) != 0;
  // The font is made for each paint and deleted afterwards. The old font is selected back first,
  // because a font must not be deleted while selected.
  HFONT font = CreateFontIndirect(tool ? &ncm.lfSmCaptionFont : &ncm.lfCaptionFont);
  if (!font) return;
  HGDIOBJ oldFont = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(font));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(look.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  RECT r = l.text;
  // DT_NOPREFIX draws '&' as itself, and DT_END_ELLIPSIS ends a text too long for the slot with an
  // ellipsis.
  DrawText(hdc, look.text.c_str(), static_cast<int>(look.text.size()), &r,
           DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  SelectObject(hdc, oldFont);
  DeleteObject(reinterpret_cast<HGDIOBJ>(font));
}

void PaintCaptionButton(HDC hdc, RECT r, UINT kind, bool pushed, bool enabled) {
  if (RectIsEmpty(r)) return;
  DrawFrameControl(hdc, &r, DFC_CAPTION, kind | (pushed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
}

void PaintCaption(HDC hdc, const NonClientLayout& l, const FrameLook& look) {
  if (RectIsEmpty(l.captionBar)) return;
  const COLORREF from = GetSysColor(look.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  const COLORREF to = GetSysColor(look.active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
  // A horizontal gradient, from the caption colour at the bar's left to the gradient colour at its
  // right.
  TRIVERTEX v[2] = {Vertex(l.captionBar.left, l.captionBar.top, from),
                    Vertex(l.captionBar.right, l.captionBar.bottom, to)};
  GRADIENT_RECT mesh{0, 1};
  GradientFill(hdc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
  Fill(hdc, l.captionLine, COLOR_3DFACE);

  if (!RectIsEmpty(l.icon) && look.icon)
    DrawIconEx(hdc, l.icon.left, l.icon.top, look.icon, l.icon.right - l.icon.left, l.icon.bottom - l.icon.top, 0,
               nullptr, DI_NORMAL);
  PaintCaptionText(hdc, l, look);

  const bool maximized = (l.style & WS_MAXIMIZE) != 0, minimized = (l.style & WS_MINIMIZE) != 0;
  PaintCaptionButton(hdc, l.close, DFCS_CAPTIONCLOSE, look.pushed == HTCLOSE, look.closeEnabled);
  // A maximised window's maximise button shows the restore glyph, and so does a minimised window's
  // minimise button.
  PaintCaptionButton(hdc, l.maximize, maximized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX,
                     look.pushed == HTMAXBUTTON, l.maximizeEnabled);
  PaintCaptionButton(hdc, l.minimize, minimized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN,
                     look.pushed == HTMINBUTTON, l.minimizeEnabled);
  // Help is always drawn enabled.
  PaintCaptionButton(hdc, l.help, DFCS_CAPTIONHELP, look.pushed == HTHELP, true);
}

void PaintEdge(HDC hdc, const NonClientLayout& l) {
  if (RectIsEmpty(l.edge)) return;
  RECT r = l.edge;
  // A client edge is the two-pixel sunken edge; a static edge is only its one-pixel outer line.
  if (l.exStyle & WS_EX_CLIENTEDGE)
    DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT);
  else
    DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT);
}

// A plain stand-in for the standard scroll bars: two arrow buttons and the
// track between them.
void PaintScrollBar(HDC hdc, const RECT& bar, bool vertical) {
  if (RectIsEmpty(bar)) return;
  const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  const int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  // Each arrow button is square at the bar's thickness, but in a short bar it shrinks to half the
  // length so the two never overlap. Example: thickness 17 and length 20 give buttons 10 long and
  // an empty track.
  const int button = std::min(thickness, length / 2);
  RECT first = bar, second = bar, track = bar;
  if (vertical) {
    first.bottom = bar.top + button;
    second.top = bar.bottom - button;
    track.top = first.bottom;
    track.bottom = second.top;
  } else {
    first.right = bar.left + button;
    second.left = bar.right - button;
    track.left = first.right;
    track.right = second.left;
  }
  Fill(hdc, track, COLOR_SCROLLBAR);
  if (button > 0) {
    DrawFrameControl(hdc, &first, DFC_SCROLL, vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT);
    DrawFrameControl(hdc, &second, DFC_SCROLL, vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
  }
}

void PaintScrollBars(HDC hdc, const NonClientLayout& l) {
  PaintScrollBar(hdc, l.vscroll, true);
  PaintScrollBar(hdc, l.hscroll, false);
  if (RectIsEmpty(l.sizeBox)) return;
  Fill(hdc, l.sizeBox, COLOR_3DFACE);
  // The grip is drawn only on a sizable window; otherwise the box is plain face colour.
  if (l.sizable) {
    RECT grip = l.sizeBox;
    DrawFrameControl(hdc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  }
}

}  // namespace

void PaintClassicFrame(HDC hdc, const NonClientLayout& l, const FrameLook& look, const RECT& client) {
  if (!hdc) return;
  // SaveDC and RestoreDC undo the client exclusion, so the caller gets the DC back as given.
  const int saved = SaveDC(hdc);
  if (!RectIsEmpty(client)) ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);
  // Whatever the parts below leave uncovered shows the face colour.
  const FrameMetrics& m = l.metrics;
  // Example: a 100 x 50 window with frame 4 fills {4, 4, 96, 46}. The max clamps keep a tiny
  // window's fill from inverting.
  Fill(hdc, RECT{m.frameX, m.frameY, std::max(m.frameX, l.width - m.frameX), std::max(m.frameY, l.height - m.frameY)},
       COLOR_3DFACE);
  PaintOuterFrame(hdc, l, look.active);
  PaintCaption(hdc, l, look);
  PaintEdge(hdc, l);
  PaintScrollBars(hdc, l);
  RestoreDC(hdc, saved);
}

NonClientLayout LayoutOfWindow(HWND hwnd) {
  RECT wr{};
  // A failed GetWindowRect leaves wr zero, which gives a zero-sized layout.
  GetWindowRect(hwnd, &wr);
  const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
  const auto ex = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
  return ComputeNonClientLayout(style, ex, wr.right - wr.left, wr.bottom - wr.top);
}

RECT ClientRectInWindow(HWND hwnd) {
  RECT wr{}, cr{};
  // The client origin is converted to screen and the window's corner subtracted. Example: a window
  // at (100, 50) with its client origin at (106, 75) moves the client rectangle by (6, 25).
  if (!GetWindowRect(hwnd, &wr) || !GetClientRect(hwnd, &cr)) return RECT{};
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  OffsetRect(&cr, origin.x - wr.left, origin.y - wr.top);
  return cr;
}

HICON CaptionIconOf(HWND hwnd) {
  if (auto icon = reinterpret_cast<HICON>(SendMessage(hwnd, WM_GETICON, ICON_SMALL, 0))) return icon;
  if (auto icon = reinterpret_cast<HICON>(GetClassLongPtr(hwnd, GCLP_HICONSM))) return icon;
  if (auto icon = reinterpret_cast<HICON>(GetClassLongPtr(hwnd, GCLP_HICON))) return icon;
  return LoadIcon(nullptr, MAKEINTRESOURCE(IDI_APPLICATION));
}

FrameLook LookOfWindow(HWND hwnd) {
  FrameLook look;
  look.active = GetFrameActive(hwnd);
  look.text = GetStoredText(hwnd);
  look.pushed = PushedCaptionButton(hwnd);
  // CS_NOCLOSE in the class style greys the close button.
  look.closeEnabled = !(GetClassLongPtr(hwnd, GCL_STYLE) & CS_NOCLOSE);
  return look;
}

void PaintWindowFrame(HWND hwnd, HDC hdc) {
  if (!IsWindow(hwnd) || !hdc) return;
  const NonClientLayout l = LayoutOfWindow(hwnd);
  FrameLook look = LookOfWindow(hwnd);
  // The icon is looked up only when the layout has a slot for it, so no WM_GETICON is sent
  // otherwise.
  if (!RectIsEmpty(l.icon)) look.icon = CaptionIconOf(hwnd);
  PaintClassicFrame(hdc, l, look, ClientRectInWindow(hwnd));
  // Installed scroll-bar hooks paint over the plain bars drawn above, and only for windows that
  // have a bar.
  if (auto paintBars = GetWindowScrollBarHooks().paint; paintBars && (!RectIsEmpty(l.vscroll) || !RectIsEmpty(l.hscroll)))
    paintBars(hwnd, hdc);
}

void RedrawWindowFrame(HWND hwnd, HRGN clipScreen) {
  // Hidden windows are not drawn at all.
  if (!IsWindowVisible(hwnd)) return;
  HDC hdc = GetWindowDC(hwnd);
  if (!hdc) return;
  if (clipScreen) {
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    // The clip is copied into a new region and moved from screen to window coordinates.
    // SelectClipRgn keeps its own copy, so this region can be deleted at once.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    if (clip && CombineRgn(clip, clipScreen, nullptr, RGN_COPY) != ERROR) {
      OffsetRgn(clip, -wr.left, -wr.top);
      SelectClipRgn(hdc, clip);
    }
    if (clip) DeleteObject(reinterpret_cast<HGDIOBJ>(clip));
  }
  PaintWindowFrame(hwnd, hdc);
  ReleaseDC(hwnd, hdc);
}

}  // namespace win::internal
