/*
 * Builds 24-bit top-down pictures of what is on screen by filling a surface with the desktop
 * colour and copying top-level window surfaces onto it, clipped to each window's region
 * rectangles. The screen picture first delivers pending paints to visible top-level windows, then
 * stacks the desktop's children. A window picture paints and draws its top-level root, then cuts a
 * child's rectangle out of that. The Save functions pass these pictures to the PNG writer.
 */
#include "platform/user/ScreenCapture.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/WindowManager.h"

namespace win {

namespace {

void Fill(Surface& s, COLORREF c) {
  // Surface rows hold pixels as blue, green, red bytes, so the colour is split in that order.
  const std::uint8_t px[3] = {GetBValue(c), GetGValue(c), GetRValue(c)};
  for (int y = 0; y < s.Height(); ++y) {
    std::uint8_t* row = s.Row(y);
    for (int x = 0; x < s.Width(); ++x) std::memcpy(row + 3 * x, px, 3);
  }
}

// Copies `rect` (source pixels) of a 24-bit source to `at` + rect's offset in dst.
void CopyRect(Surface& dst, const Surface& src, RECT rect, POINT at) {
  // The rectangle is clipped to the source, moved to destination coordinates and clipped again,
  // then moved back. For example, rect {0,0,100,50} at {-10,0} into an 80-wide destination gives
  // {-10,0,90,50}, then {0,0,80,50}, then source {10,0,90,50}.
  rect = IntersectRects(rect, src.Bounds());
  // Clip against the destination too.
  RECT d = OffsetRectValue(rect, at.x, at.y);
  const RECT clipped = IntersectRects(d, dst.Bounds());
  if (IsRectEmptyValue(clipped)) return;
  rect = OffsetRectValue(clipped, -at.x, -at.y);
  const int bpp = src.BytesPerPixel();
  const std::size_t width = static_cast<std::size_t>(rect.right - rect.left);
  for (int y = rect.top; y < rect.bottom; ++y) {
    const std::uint8_t* s = src.Row(y) + static_cast<std::ptrdiff_t>(rect.left) * bpp;
    std::uint8_t* t = dst.Row(y + at.y) + static_cast<std::ptrdiff_t>(rect.left + at.x) * 3;
    // Sources with other depths give only the first three bytes of each pixel.
    if (bpp == 3) {
      std::memcpy(t, s, width * 3);
    } else {
      for (std::size_t x = 0; x < width; ++x) std::memcpy(t + 3 * x, s + bpp * x, 3);
    }
  }
}

// The top-level window's pixels at `at`, only inside its window region.
void DrawTopLevel(Surface& dst, const Window* t, POINT at) {
  if (!t->surface) return;
  // Without a window region the whole surface is copied.
  if (!t->shape) {
    CopyRect(dst, *t->surface, t->surface->Bounds(), at);
    return;
  }
  for (const RECT& r : t->shape->Rects()) CopyRect(dst, *t->surface, r, at);
}

COLORREF DesktopColour() { return GetSysColor(COLOR_BACKGROUND); }

}  // namespace

SurfacePtr ComposeScreenSurface(bool deliverPaints) {
  Window* desktop = Desktop();
  if (deliverPaints) {
    for (HWND h : ChildHandles(desktop)) {
      Window* t = FindWindowObject(h);
      if (t && t->Visible() && !t->messageOnly) PaintPendingNow(t, true);
    }
  }
  const SIZE size = CurrentDisplay().ScreenSize();
  // The negative height asks for a top-down surface.
  auto screen = std::make_shared<Surface>(size.cx, -size.cy, 24);
  Fill(*screen, DesktopColour());
  const auto& order = Desktop()->children;
  // Walking the children backwards paints the first child last, so it ends up on top.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Window* t = *it;
    if (!t->OnScreen() || t->messageOnly) continue;
    const RECT r = WindowRectOnScreen(t);
    DrawTopLevel(*screen, t, POINT{r.left, r.top});
  }
  return screen;
}

SurfacePtr CaptureWindowImage(HWND hwnd) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return nullptr;
  if (w->isDesktop) return ComposeScreenSurface(true);
  // Both windows are held while pending paints run, and the dead check afterwards catches either
  // being destroyed during that painting.
  WindowPtr keep = KeepAlive(w);
  Window* root = RootOf(w);
  WindowPtr keepRoot = KeepAlive(root);
  if (IsVisibleChain(root)) PaintPendingNow(root, true);
  if (w->dead || root->dead) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const RECT rootRect = WindowRectOnScreen(root);
  auto whole = std::make_shared<Surface>(rootRect.right - rootRect.left, -(rootRect.bottom - rootRect.top), 24);
  Fill(*whole, DesktopColour());
  DrawTopLevel(*whole, root, POINT{0, 0});
  if (w == root) return whole;
  const RECT part = WindowRectInRoot(w);
  auto cut = std::make_shared<Surface>(part.right - part.left, -(part.bottom - part.top), 24);
  Fill(*cut, DesktopColour());
  // Shifting by the part's negated origin puts its top-left at the cut's origin; part
  // {10,20,60,40} takes root pixel (10,20) to (0,0).
  CopyRect(*cut, *whole, part, POINT{-part.left, -part.top});
  return cut;
}

SurfacePtr CaptureScreenImage() { return ComposeScreenSurface(true); }

bool SaveWindowImage(HWND hwnd, const std::string& pngPath) {
  SurfacePtr s = CaptureWindowImage(hwnd);
  // A failed capture returns false without writing a file.
  return s && SaveSurfaceAsPng(*s, pngPath);
}

bool SaveScreenImage(const std::string& pngPath) { return SaveSurfaceAsPng(*CaptureScreenImage(), pngPath); }

}  // namespace win
