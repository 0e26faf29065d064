/*
 * Gives the GDI tests a drawable surface. MakeDib creates a DIB section, and Canvas selects it
 * into a memory DC, holding bitmap, DC and the DC's original object until destruction, when it
 * restores the original before deleting. Fill and FillArea paint in device pixels whatever
 * viewport origin or clip region a test has set on dc, and put both back afterwards, so a
 * background can be laid down without disturbing the state under test. Row reads pixels back
 * through GetPixel as hex text, and PrintTo lets gtest print RECT values when a comparison fails.
 */
#pragma once
// A memory DC with a DIB section selected, for the GDI tests.
#include <cstdio>
#include <ostream>
#include <string>

#include "platform/gdi/Gdi.h"

namespace win {

// Prints as {left,top,right,bottom}, so a failed EXPECT_EQ on two RECTs shows their coordinates.
inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

}  // namespace win

namespace win::test {

// GetStockObject returns the generic object handle, so it is rebuilt as an HBRUSH from its raw
// handle value.
inline HBRUSH StockBrush(int which) { return MakeHandle<HBRUSH>(HandleValue(GetStockObject(which))); }

// A positive height gives bottom-up rows and a negative one top-down; bits, when given, receives
// the address of the pixel memory, which belongs to the returned bitmap.
inline HBITMAP MakeDib(int width, int height, int bpp, void** bits = nullptr) {
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  bi.bmiHeader.biCompression = BI_RGB;
  void* dummy = nullptr;
  // CreateDIBSection writes the pixel address through its fourth argument, so a local stands in
  // when the caller does not want it.
  return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits ? bits : &dummy, nullptr, 0);
}

class Canvas {
 public:
  // height > 0: bottom-up rows; < 0: top-down.
  Canvas(int width, int height, int bpp = 24) {
    // The DC's original bitmap is kept in old so that the destructor can select it back.
    bmp = MakeDib(width, height, bpp, &bits);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bmp);
  }
  ~Canvas() {
    // The DIB is selected out first, since GDI does not delete an object that is still selected
    // into a DC.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  // A copy would delete the same DC and bitmap a second time, so copying is refused.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Covers device pixels -1000 to 999 on each axis, which is the whole surface for any canvas up
  // to 1000 pixels on a side.
  void Fill(COLORREF color) { FillArea(RECT{-1000, -1000, 1000, 1000}, color); }
  void FillArea(RECT r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    POINT org;
    // The origin goes to 0,0 so that r is read as device pixels; the old origin is kept to be
    // restored at the end.
    SetViewportOrgEx(dc, 0, 0, &org);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn copies the DC's clip into clip and returns 1 when there is one, and 0 when there
    // is none.
    int hadClip = GetClipRgn(dc, clip);
    SelectClipRgn(dc, nullptr);
    FillRect(dc, &r, brush);
    // The clip is restored only if there was one; SelectClipRgn keeps its own copy, so the
    // temporary region can be deleted right afterwards.
    SelectClipRgn(dc, hadClip == 1 ? clip : nullptr);
    DeleteObject(clip);
    SetViewportOrgEx(dc, org.x, org.y, nullptr);
    DeleteObject(brush);
  }
  // The row of pixels as text, one hex colour (RRGGBB) per pixel, for compact checks.
  std::string Row(int y, int x0, int x1) const {
    std::string s;
    // Room for six hex digits and the terminating NUL.
    char buf[8];
    for (int x = x0; x < x1; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      std::snprintf(buf, sizeof buf, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
      // The separator goes only between pixels, never in front of the first.
      if (!s.empty()) s += ' ';
      s += buf;
    }
    return s;
  }

  // These are public so that tests can draw on dc directly; bits points into memory owned by bmp
  // and stays valid until the destructor runs.
  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  void* bits = nullptr;
};

}  // namespace win::test
