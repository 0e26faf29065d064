/*
 * Cuts an X11 window to a region through the SHAPE extension, finding the four X calls it needs at
 * run time among what the process has already loaded. ShapeX11Window gets the X display and window
 * from SDL, checks that every call was found and that the server has the extension, then sets both
 * the bounding and the input shape. Those shapes come either from the region's rectangles or are
 * cleared back to the whole window. The table of calls is filled once and kept for the rest of the
 * process.
 */
#include "platform/display/SdlX11Shape.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/extensions/shape.h>
#endif

namespace win {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Looked up at run time: the library comes with SDL, and the program is not
// linked against it itself.
using CombineRectangles = void (*)(Display*, ::Window, int, int, int, XRectangle*, int, int, int);
using CombineMask = void (*)(Display*, ::Window, int, int, int, Pixmap, int);
using QueryExtension = Bool (*)(Display*, int*, int*);
using Flush = int (*)(Display*);

struct ShapeCalls {
  CombineRectangles rectangles = nullptr;
  CombineMask mask = nullptr;
  QueryExtension query = nullptr;
  Flush flush = nullptr;
  // If any symbol was missing, ShapeX11Window returns false without calling any of them.
  bool Complete() const { return rectangles && mask && query && flush; }
};

const ShapeCalls& Calls() {
  // Filled on first use by a static initializer; a failed lookup stays null and is never tried
  // again.
  static const ShapeCalls calls = [] {
    ShapeCalls c;
    c.rectangles = reinterpret_cast<CombineRectangles>(dlsym(RTLD_DEFAULT, "XShapeCombineRectangles"));
    c.mask = reinterpret_cast<CombineMask>(dlsym(RTLD_DEFAULT, "XShapeCombineMask"));
    c.query = reinterpret_cast<QueryExtension>(dlsym(RTLD_DEFAULT, "XShapeQueryExtension"));
    c.flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "XFlush"));
    return c;
  }();
  return calls;
}

// XRectangle has 16-bit fields, so positions are clamped to the short range and extents to
// 0..65535 before narrowing: a width of 70000 becomes 65535 and a negative width becomes 0.
short Coordinate(long v) { return static_cast<short>(std::clamp<long>(v, -32768, 32767)); }
unsigned short Extent(long v) { return static_cast<unsigned short>(std::clamp<long>(v, 0, 65535)); }

}  // namespace

bool ShapeX11Window(SDL_Window* window, const std::optional<Region>& shape) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  const ShapeCalls& calls = Calls();
  if (!calls.Complete()) return false;
  Display* display = info.info.x11.display;
  const ::Window xwindow = info.info.x11.window;
  int eventBase = 0, errorBase = 0;
  // The event and error bases are not used further; only whether the server has SHAPE matters.
  if (!calls.query(display, &eventBase, &errorBase)) return false;
  if (!shape) {
    // A None mask set with ShapeSet removes the shape, so the whole window is drawn and takes
    // input again.
    calls.mask(display, xwindow, ShapeBounding, 0, 0, None, ShapeSet);
    calls.mask(display, xwindow, ShapeInput, 0, 0, None, ShapeSet);
  } else {
    std::vector<XRectangle> rects;
    rects.reserve(shape->Rects().size());
    for (const RECT& r : shape->Rects())
      rects.push_back(XRectangle{Coordinate(r.left), Coordinate(r.top), Extent(r.right - r.left),
                                 Extent(r.bottom - r.top)});
    // Canonical regions are y-x banded already.
    for (int kind : {ShapeBounding, ShapeInput})
      calls.rectangles(display, xwindow, kind, 0, 0, rects.data(), static_cast<int>(rects.size()), ShapeSet,
                       YXBanded);
  }
  // Flushed so the shape requests go to the server now instead of waiting in Xlib's output buffer.
  calls.flush(display);
  return true;
}

#else

// Without X11 support in SDL this always reports failure.
bool ShapeX11Window(SDL_Window*, const std::optional<Region>&) { return false; }

#endif

}  // namespace win
