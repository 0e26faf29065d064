#pragma once
// The state behind an HDC.
//
// Coordinates: a logical point p lands on surface pixel p + viewportOrg + origin.
// `origin` places the DC's device (0,0) on its surface (a window DC's window
// corner on its top-level window's backing surface; 0,0 for memory DCs).
// Drawing is clipped to `visible` (surface pixels, set by the window manager)
// intersected with the selected clip (device pixels relative to `origin`).
#include <optional>
#include <vector>

#include "platform/core/WinTypes.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace win {

struct DcState {
  POINT viewportOrg;
  std::optional<Region> clip;  // device pixels; nullopt: no clip selected
  HGDIOBJ bitmap = nullptr, brush = nullptr, pen = nullptr, font = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  int bkMode = 2;  // OPAQUE
  int stretchMode = 1;  // BLACKONWHITE
  UINT textAlign = 0;
  POINT penPos;
  POINT brushOrg;
};

class DeviceContext {
 public:
  bool memoryDC = false;
  HWND window = nullptr;        // window DCs: the window they draw on
  SurfacePtr surface;           // null for a memory DC with no bitmap selected
  POINT origin;                 // surface pixel of device (0,0)
  std::optional<Region> visible;  // surface pixels; nullopt: the whole surface
  DcState state;
  std::vector<DcState> saved;   // SaveDC stack

  // Where drawing may land, in surface pixels (empty when there is no surface).
  Region EffectiveClip() const;
  // Logical point to surface pixel.
  POINT ToSurface(POINT logical) const {
    return POINT{logical.x + state.viewportOrg.x + origin.x, logical.y + state.viewportOrg.y + origin.y};
  }
  RECT ToSurface(const RECT& r) const;
};

HandleTable<DeviceContext>& DeviceContexts();
DeviceContext* LookupDC(HDC h);

// For the window manager: a DC drawing on `surface` with device (0,0) at
// `origin`, never outside `visible` (surface pixels). Released with DeleteDC.
HDC CreateSurfaceDC(SurfacePtr surface, POINT origin, const Region& visible, HWND window);

// The surface selected into a memory DC or under a window DC (null if none).
SurfacePtr SurfaceOfDC(HDC h);
SurfacePtr SurfaceOfBitmap(HBITMAP h);

}  // namespace win
