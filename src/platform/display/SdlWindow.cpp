/*
 * Wraps one SDL window for each top-level window and mirrors the window manager's state onto it.
 * Each setter compares with what it last applied (shown_, minimized_, title_, placed_) and calls
 * SDL only on a change, so callers can apply the full state again and again. Present converts the
 * window's composed pixels into the SDL window surface. Where shaping failed, it paints the
 * desktop colour outside the region.
 */
#include "platform/display/SdlWindow.h"

#include <SDL_surface.h>

#include <algorithm>

#include "platform/display/SdlTopLevel.h"
#include "platform/display/SdlVideo.h"
#include "platform/display/SdlX11Shape.h"
#include "platform/core/WinFlags.h"
#include "platform/gdi/SysColors.h"

namespace win {

namespace {

// The result is at least 1, so an empty or inverted rectangle still gives a 1 by 1 window; a
// rectangle with right less than left gets width 1.
int Width(const RECT& r) { return std::max<int>(1, r.right - r.left); }
int Height(const RECT& r) { return std::max<int>(1, r.bottom - r.top); }

// Rows [top, bottom) of a 24- or 32-bit source into the window's surface,
// through row pointers: a bottom-up source steps backwards.
void CopyRows(const Surface& src, SDL_Surface* dst, const RECT& part) {
  const Uint32 srcFormat = src.BitsPerPixel() == 32 ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_BGR24;
  const int width = part.right - part.left;
  const int dstBpp = dst->format->BytesPerPixel;
  auto* dstPixels = static_cast<Uint8*>(dst->pixels);
  // A top-down source is converted in one call, with RowStep as the source pitch. A bottom-up
  // source goes row by row, since its rows run backwards in memory.
  if (src.TopDown()) {
    SDL_ConvertPixels(width, part.bottom - part.top, srcFormat,
                      src.Row(part.top) + static_cast<std::ptrdiff_t>(part.left) * src.BytesPerPixel(),
                      src.RowStep(), dst->format->format,
                      dstPixels + static_cast<std::ptrdiff_t>(part.top) * dst->pitch + part.left * dstBpp, dst->pitch);
    return;
  }
  for (int y = part.top; y < part.bottom; ++y)
    SDL_ConvertPixels(width, 1, srcFormat, src.Row(y) + static_cast<std::ptrdiff_t>(part.left) * src.BytesPerPixel(),
                      src.Stride(), dst->format->format,
                      dstPixels + static_cast<std::ptrdiff_t>(y) * dst->pitch + part.left * dstBpp, dst->pitch);
}

}  // namespace

SdlWindow::SdlWindow(const TopLevelView& view) {
  const RECT& r = view.screenRect;
  Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  if (view.SkipsTaskbar()) flags |= SDL_WINDOW_SKIP_TASKBAR;
  window_ = SDL_CreateWindow(view.text.c_str(), r.left, r.top, Width(r), Height(r), flags);
  if (!window_) throw SdlError(SdlFailure("SDL cannot make a window for \"" + view.text + "\""));
  id_ = SDL_GetWindowID(window_);
  title_ = view.text;
  // The rectangle is stored with the same clamp Place applies, so a later Place to the same
  // rectangle does nothing.
  placed_ = RECT{r.left, r.top, r.left + Width(r), r.top + Height(r)};
}

SdlWindow::~SdlWindow() {
  // After Abandon the handle is null, so an abandoned window is not destroyed.
  if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::Show() {
  if (shown_) return;
  SDL_ShowWindow(window_);
  shown_ = true;
}

void SdlWindow::Hide() {
  if (!shown_) return;
  SDL_HideWindow(window_);
  shown_ = false;
}

void SdlWindow::Raise() { SDL_RaiseWindow(window_); }

void SdlWindow::SetMinimized(bool minimized) {
  if (minimized == minimized_) return;
  minimized_ = minimized;
  if (minimized)
    SDL_MinimizeWindow(window_);
  else
    SDL_RestoreWindow(window_);
}

void SdlWindow::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::Place(const RECT& screenRect) {
  const RECT want{screenRect.left, screenRect.top, screenRect.left + Width(screenRect),
                  screenRect.top + Height(screenRect)};
  if (want.left == placed_.left && want.top == placed_.top && want.right == placed_.right &&
      want.bottom == placed_.bottom)
    return;
  // Only what changed is sent to SDL. Moving (0,0)-(100,50) to (10,0)-(110,50) keeps the size and
  // calls only SDL_SetWindowPosition.
  if (Width(want) != Width(placed_) || Height(want) != Height(placed_))
    SDL_SetWindowSize(window_, Width(want), Height(want));
  if (want.left != placed_.left || want.top != placed_.top) SDL_SetWindowPosition(window_, want.left, want.top);
  placed_ = want;
}

bool SdlWindow::SetShape(const std::optional<Region>& shape) { return ShapeX11Window(window_, shape); }

void SdlWindow::Present(const Surface& pixels, const std::optional<Region>& unshaped) {
  SDL_Surface* dst = SDL_GetWindowSurface(window_);
  // With no surface, or a lock that fails, this frame is dropped without any error.
  if (!dst) return;
  if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) return;
  // The source and the window surface share window coordinates. Copying is clipped to both, so a
  // surface larger or smaller than the window is cut to their overlap.
  const RECT area = IntersectRects(pixels.Bounds(), RECT{0, 0, dst->w, dst->h});
  if (unshaped) {
    // The whole surface is first painted with the desktop colour, and then only the region's
    // rectangles are copied over it.
    const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    SDL_FillRect(dst, nullptr, SDL_MapRGB(dst->format, GetRValue(desktop), GetGValue(desktop), GetBValue(desktop)));
    for (const RECT& r : unshaped->Rects()) {
      const RECT part = IntersectRects(r, area);
      if (!IsRectEmptyValue(part)) CopyRows(pixels, dst, part);
    }
  } else if (!IsRectEmptyValue(area)) {
    CopyRows(pixels, dst, area);
  }
  if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
  // The whole window surface is pushed, not only the rectangles that were copied.
  SDL_UpdateWindowSurface(window_);
}

}  // namespace win
