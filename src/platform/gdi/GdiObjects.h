#pragma once
// The objects behind GDI handles (bitmaps, brushes, pens, fonts, regions) and
// behind icons, in tables of the platform.
#include <memory>

#include "platform/core/HandleTable.h"
#include "platform/core/WinTypes.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace win {

class FontFace;  // the text layer's rasteriser state for one LOGFONT

struct GdiObject {
  DWORD type = 0;       // OBJ_BITMAP, OBJ_BRUSH, OBJ_PEN, OBJ_FONT, OBJ_REGION
  bool stock = false;   // stock objects ignore DeleteObject
  HDC selectedInto = nullptr;  // a bitmap lives in at most one memory DC

  SurfacePtr surface;   // OBJ_BITMAP; also the pattern of a pattern brush
  LOGBRUSH brush;       // OBJ_BRUSH
  LOGPEN pen;           // OBJ_PEN
  LOGFONT font;         // OBJ_FONT
  std::shared_ptr<FontFace> face;  // OBJ_FONT, resolved lazily by the text layer
  Region region;        // OBJ_REGION
};

struct IconObject {
  SurfacePtr color;     // 32 bits per pixel, alpha in the fourth byte
  SurfacePtr mask;      // 24 bits per pixel: white where the icon is see-through
  POINT hotspot;
  bool cursor = false;
  bool shared = false;  // stock icons and cursors survive DestroyIcon
  int cursorId = 0;     // IDC_ value for stock cursors, else 0
};

HandleTable<GdiObject>& GdiObjects();
HandleTable<IconObject>& IconObjects();

// The object of a handle when it is live and of the given type (0: any type).
GdiObject* LookupGdiObject(HGDIOBJ h, DWORD type = 0);
IconObject* LookupIcon(HICON h);

template <class H>
H AddGdiObject(std::unique_ptr<GdiObject> object) {
  return MakeHandle<H>(GdiObjects().Add(std::move(object)));
}

}  // namespace win
