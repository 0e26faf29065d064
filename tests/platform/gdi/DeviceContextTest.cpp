/*
 * Exercises the device-context layer through its public calls: a surface DC whose corner and
 * visible region sit inside a larger surface, the save/restore stack, bitmap selection and
 * deletion rules, rejection of bad handles, and clipping of extreme coordinates. Each test builds
 * its own DC, either the WindowLike fixture or a test::Canvas, draws through the API and reads
 * results back with GetPixel, GetClipBox or raw surface bytes. Stock objects are the only thing
 * shared between tests, and several tests rely on them surviving DeleteObject.
 */
#include "platform/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "GdiTestCanvas.h"
#include "platform/gdi/Gdi.h"

namespace win {
namespace {

using test::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A surface of 20x20 with a "window" whose corner is at (5,5) and of which
// only (5,5)-(15,12) is visible.
struct WindowLike {
  WindowLike() : surface(std::make_shared<Surface>(20, -20, 32)) {
    // Device (0,0) lands on surface (5,5), and drawing is limited to the 10x7 rectangle
    // (5,5)-(15,12), which is given in surface coordinates.
    dc = CreateSurfaceDC(surface, POINT{5, 5}, Region(RECT{5, 5, 15, 12}), nullptr);
  }
  // The fixture owns the DC. The surface is held through the shared pointer, so Count can still
  // read pixels after drawing.
  ~WindowLike() { DeleteDC(dc); }
  // Counts surface pixels of exactly the given colour by reading raw bytes past the DC's clip, so
  // it sees every one of the 400 pixels.
  int Count(COLORREF color) const {
    int n = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const std::uint8_t* p = surface->Row(y) + x * 4;
        // Each pixel is stored as blue, green, red and a fourth byte that is ignored. RGB rebuilds
        // the COLORREF for the comparison.
        n += RGB(p[2], p[1], p[0]) == color;
      }
    return n;
  }
  SurfacePtr surface;
  HDC dc;
};

TEST(DeviceContext, SurfaceDcDrawsOnlyInsideItsVisibleRegion) {
  WindowLike w;
  RECT everything{-100, -100, 100, 100};
  HBRUSH white = test::StockBrush(WHITE_BRUSH);
  EXPECT_EQ(FillRect(w.dc, &everything, white), 1);
  // Only the visible 10x7 part of the huge rectangle is painted, which is 70 pixels.
  EXPECT_EQ(w.Count(kWhite), 10 * 7);
  // Device (0,0) is surface (5,5); the viewport origin moves logical points further.
  EXPECT_EQ(GetPixel(w.dc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(w.dc, 10, 0), CLR_INVALID);  // outside the visible region
  // Device (9,6) is surface (14,11), the last visible column and row, because the right edge (15)
  // and bottom edge (12) are exclusive. The next call's (9,7) falls one row below.
  EXPECT_EQ(SetPixel(w.dc, 9, 6, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(SetPixel(w.dc, 9, 7, RGB(1, 2, 3)), CLR_INVALID);
  SetViewportOrgEx(w.dc, 2, 3, nullptr);
  // With viewport origin (2,3), logical (7,3) maps to device (9,6), the pixel just set.
  EXPECT_EQ(GetPixel(w.dc, 7, 3), RGB(1, 2, 3));
  POINT org;
  GetDCOrgEx(w.dc, &org);
  // The DC's corner on the surface is not moved by the viewport origin.
  EXPECT_EQ(org, (POINT{5, 5}));
  RECT box;
  // The visible device box (0,0)-(10,7), shifted back by the viewport origin (2,3), gives the
  // logical box.
  EXPECT_EQ(GetClipBox(w.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{-2, -3, 8, 4}));  // logical units
  POINT pts[1] = {{1, 1}};
  LPtoDP(w.dc, pts, 1);
  // LPtoDP adds the viewport origin: (1,1)+(2,3)=(3,4).
  EXPECT_EQ(pts[0], (POINT{3, 4}));

  // A selected clip region is in device units, relative to the DC's corner,
  // whatever the viewport origin.
  HRGN clip = CreateRectRgn(0, 0, 2, 2);
  EXPECT_EQ(SelectClipRgn(w.dc, clip), SIMPLEREGION);
  HBRUSH gray = test::StockBrush(GRAY_BRUSH);
  FillRect(w.dc, &everything, gray);
  // Device (0,0)-(2,2) is surface (5,5)-(7,7). Those four pixels are the only ones the gray fill
  // reaches.
  EXPECT_EQ(w.Count(RGB(128, 128, 128)), 4);
  // Logical (-2,-3) and (-1,-2) map to device (0,0) and (1,1), both inside the clip.
  EXPECT_EQ(GetPixel(w.dc, -2, -3), RGB(128, 128, 128));
  EXPECT_EQ(GetPixel(w.dc, -1, -2), RGB(128, 128, 128));
  EXPECT_EQ(GetPixel(w.dc, 0, 0), CLR_INVALID);  // clipped away
  SelectClipRgn(w.dc, nullptr);
  // With the clip removed, logical (0,0) is device (2,3), which is surface (7,8), still white from
  // the first fill.
  EXPECT_EQ(GetPixel(w.dc, 0, 0), kWhite);
  DeleteObject(clip);
}

TEST(DeviceContext, SaveAndRestoreBringBackOriginAndClip) {
  Canvas c(10, 10);
  RECT box;
  // Save numbers start at 1 and grow by one per save. Each SaveDC captures the origin and clip in
  // force at that moment.
  int first = SaveDC(c.dc);
  EXPECT_EQ(first, 1);
  SetViewportOrgEx(c.dc, 3, 4, nullptr);
  IntersectClipRect(c.dc, 0, 0, 2, 2);  // device (3,4)-(5,6)
  // Save 2 holds origin (3,4) and the clip (3,4)-(5,6). Save 3 below holds origin 0 and no clip.
  EXPECT_EQ(SaveDC(c.dc), 2);
  SetViewportOrgEx(c.dc, 0, 0, nullptr);
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(SaveDC(c.dc), 3);
  ExcludeClipRect(c.dc, 0, 0, 10, 5);

  EXPECT_TRUE(RestoreDC(c.dc, -1));  // the last save: no clip, origin 0
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  // Restoring by number also drops every later save, leaving only save 1. That is why the same
  // number then fails and -5 reaches past the stack.
  EXPECT_TRUE(RestoreDC(c.dc, 2));  // the second save, by number
  POINT org;
  GetViewportOrgEx(c.dc, &org);
  EXPECT_EQ(org, (POINT{3, 4}));
  GetClipBox(c.dc, &box);
  // The clip box is reported in logical units, so device (3,4)-(5,6) with origin (3,4) comes back
  // as (0,0,2,2).
  EXPECT_EQ(box, (RECT{0, 0, 2, 2}));
  EXPECT_FALSE(RestoreDC(c.dc, 2));  // already popped
  EXPECT_FALSE(RestoreDC(c.dc, -5));
  EXPECT_TRUE(RestoreDC(c.dc, first));
  GetViewportOrgEx(c.dc, &org);
  EXPECT_EQ(org, (POINT{0, 0}));
  EXPECT_FALSE(RestoreDC(c.dc, -1));  // nothing left
}

TEST(DeviceContext, RestoreDcReselectsTheSavedBitmap) {
  Canvas c(4, 4);
  c.Fill(kWhite);
  HBITMAP other = test::MakeDib(2, 2, 24);
  SaveDC(c.dc);
  // SelectObject hands back the previously selected bitmap, which is the canvas's own c.bmp.
  EXPECT_EQ(SelectObject(c.dc, other), static_cast<HGDIOBJ>(static_cast<void*>(c.bmp)));
  EXPECT_EQ(GetPixel(c.dc, 3, 3), CLR_INVALID);  // the 2x2 bitmap is current
  // Popping the save reselects c.bmp, which releases the 2x2 bitmap from this DC.
  RestoreDC(c.dc, -1);
  EXPECT_EQ(GetPixel(c.dc, 3, 3), kWhite);
  EXPECT_TRUE(DeleteObject(other));  // no longer selected anywhere
}

TEST(DeviceContext, MemoryDcWithoutBitmapDrawsNothing) {
  HDC dc = CreateCompatibleDC(nullptr);
  RECT r{0, 0, 10, 10};
  // FillRect reports success even though the DC has no pixel storage to paint into.
  EXPECT_EQ(FillRect(dc, &r, test::StockBrush(BLACK_BRUSH)), 1);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  // A fresh memory DC still has a current bitmap object, and it is a stock one.
  HGDIOBJ defaultBitmap = GetCurrentObject(dc, OBJ_BITMAP);
  EXPECT_EQ(GetObjectType(defaultBitmap), OBJ_BITMAP);
  EXPECT_TRUE(DeleteObject(defaultBitmap));  // stock: refused silently
  EXPECT_EQ(GetObjectType(defaultBitmap), OBJ_BITMAP);
  // A DC handle reports its own object type, and a memory DC reports OBJ_MEMDC.
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(dc)), OBJ_MEMDC);
  EXPECT_TRUE(DeleteDC(dc));
}

// Every call with a stale, foreign or made-up handle fails the platform's way.
TEST(DeviceContext, StaleAndForeignHandlesFail) {
  HDC deadDc = CreateCompatibleDC(nullptr);
  DeleteDC(deadDc);
  HBITMAP deadBmp = test::MakeDib(2, 2, 24);
  DeleteObject(deadBmp);
  HRGN deadRgn = CreateRectRgn(0, 0, 1, 1);
  DeleteObject(deadRgn);
  HBRUSH deadBrush = CreateSolidBrush(0);
  DeleteObject(deadBrush);
  HDC foreignDc = reinterpret_cast<HDC>(CreateRectRgn(0, 0, 1, 1));  // a region's handle used as a DC
  HDC madeUp = reinterpret_cast<HDC>(std::uintptr_t{0x12345});
  Canvas live(2, 2);
  RECT r{0, 0, 1, 1};

  // The four kinds of bad DC are a deleted one, a region handle cast to HDC, a literal value and
  // null.
  for (HDC bad : {deadDc, foreignDc, madeUp, static_cast<HDC>(nullptr)}) {
    EXPECT_EQ(GetPixel(bad, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(bad, 0, 0, 0), CLR_INVALID);
    EXPECT_FALSE(BitBlt(bad, 0, 0, 1, 1, live.dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(live.dc, 0, 0, 1, 1, bad, 0, 0, SRCCOPY));
    EXPECT_FALSE(StretchBlt(live.dc, 0, 0, 2, 2, bad, 0, 0, 1, 1, SRCCOPY));
    EXPECT_EQ(FillRect(bad, &r, test::StockBrush(BLACK_BRUSH)), 0);
    EXPECT_EQ(SelectObject(bad, GetStockObject(BLACK_BRUSH)), nullptr);
    EXPECT_EQ(SaveDC(bad), 0);
    EXPECT_FALSE(RestoreDC(bad, -1));
    EXPECT_EQ(IntersectClipRect(bad, 0, 0, 1, 1), ERROR);
    EXPECT_EQ(GetClipBox(bad, &r), ERROR);
    EXPECT_EQ(SetTextColor(bad, 0), CLR_INVALID);
    EXPECT_EQ(GetCurrentObject(bad, OBJ_BRUSH), nullptr);
    // CreateCompatibleDC(nullptr) is a valid request for a memory DC, so the null case is checked
    // with the dead DC instead.
    EXPECT_EQ(CreateCompatibleDC(bad == nullptr ? deadDc : bad), nullptr);
    EXPECT_FALSE(DeleteDC(bad));
  }
  // A deleted bitmap or brush cannot be selected, filled with or deleted again, and its type reads
  // as 0.
  EXPECT_EQ(SelectObject(live.dc, reinterpret_cast<HGDIOBJ>(deadBmp)), nullptr);
  EXPECT_EQ(SelectObject(live.dc, reinterpret_cast<HGDIOBJ>(deadBrush)), nullptr);
  EXPECT_EQ(FillRect(live.dc, &r, deadBrush), 0);
  EXPECT_FALSE(DeleteObject(deadBmp));
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(live.dc)));
  EXPECT_EQ(GetObjectType(deadBrush), 0u);
  BITMAP bm;
  EXPECT_EQ(GetObject(deadBmp, sizeof bm, &bm), 0);
  HRGN live2 = CreateRectRgn(0, 0, 1, 1);
  // Each region call fails when any of its region arguments is dead, whether that region is a
  // source or the destination.
  EXPECT_EQ(CombineRgn(live2, deadRgn, live2, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(deadRgn, live2, live2, RGN_OR), ERROR);
  EXPECT_EQ(SelectClipRgn(live.dc, deadRgn), ERROR);
  EXPECT_EQ(GetRgnBox(deadRgn, &r), ERROR);
  EXPECT_FALSE(PtInRegion(deadRgn, 0, 0));
  // GetClipRgn signals failure with -1 rather than ERROR.
  EXPECT_EQ(GetClipRgn(live.dc, deadRgn), -1);
  EXPECT_FALSE(FillRgn(live.dc, deadRgn, test::StockBrush(BLACK_BRUSH)));
  EXPECT_EQ(GetDIBits(live.dc, deadBmp, 0, 1, nullptr, nullptr, DIB_RGB_COLORS), 0);
  // A brush handle passed as an icon is rejected by both icon calls.
  EXPECT_FALSE(DrawIconEx(live.dc, 0, 0, reinterpret_cast<HICON>(deadBrush), 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(deadBrush)));
  DeleteObject(live2);
  DeleteObject(reinterpret_cast<HGDIOBJ>(foreignDc));
}

// Coordinates and sizes at the ends of the integer range are clipped like any
// others: no overflow, no giant allocation, no endless loop.
TEST(DeviceContext, ExtremeCoordinatesAndSizesAreClipped) {
  constexpr int kMax = INT32_MAX, kMin = INT32_MIN;
  Canvas c(8, 8), src(4, 4);
  src.Fill(RGB(9, 9, 9));
  RECT huge{kMin, kMin, kMax, kMax};
  // The whole 8x8 canvas lies inside the huge rectangle, so even its last pixel (7,7) turns gray.
  EXPECT_EQ(FillRect(c.dc, &huge, test::StockBrush(GRAY_BRUSH)), 1);
  EXPECT_EQ(GetPixel(c.dc, 7, 7), RGB(128, 128, 128));
  // These blits, with widths and source origins at the integer limits, only have to succeed; their
  // pixels are not checked.
  EXPECT_TRUE(BitBlt(c.dc, kMin, kMin, kMax, kMax, src.dc, kMax, kMin, SRCCOPY));
  EXPECT_TRUE(BitBlt(c.dc, kMax, 0, kMin, 4, src.dc, 0, 0, SRCCOPY));
  SetStretchBltMode(c.dc, HALFTONE);
  EXPECT_TRUE(StretchBlt(c.dc, kMin, kMin, kMax, kMax, src.dc, 0, 0, 4, 4, SRCCOPY));
  EXPECT_TRUE(StretchBlt(c.dc, 0, 0, 8, 8, src.dc, kMin, kMin, kMax, kMax, SRCCOPY));
  SetStretchBltMode(c.dc, COLORONCOLOR);
  // This stretch has negative extents, with both destination corners at the limits.
  EXPECT_TRUE(StretchBlt(c.dc, kMax, kMax, kMin, kMin, src.dc, 0, 0, 4, 4, SRCCOPY));
  // The pattern blit from (-100,-100) with width kMax still covers the canvas, resetting it to
  // white for the line check.
  EXPECT_TRUE(PatBlt(c.dc, -100, -100, kMax, kMax, WHITENESS));
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 255, 255));

  MoveToEx(c.dc, kMin, 5, nullptr);
  EXPECT_TRUE(LineTo(c.dc, kMax, 5));
  // A line across the whole range at y=5 draws in the default black pen over the first three
  // pixels of row 5.
  EXPECT_EQ(c.Row(5, 0, 3), "000000 000000 000000");
  MoveToEx(c.dc, kMin, kMin, nullptr);
  EXPECT_TRUE(LineTo(c.dc, kMax, kMax));
  const POINT triangle[] = {{kMin, kMin}, {kMax, kMin}, {0, kMax}};
  EXPECT_TRUE(Polygon(c.dc, triangle, 3));
  EXPECT_TRUE(Ellipse(c.dc, kMin, kMin, kMax, kMax));
  EXPECT_TRUE(Rectangle(c.dc, kMin, kMin, kMax, kMax));
  // This pen is as wide as the integer range and is used on an ordinary 8x8 ellipse.
  HPEN wide = CreatePen(PS_SOLID, kMax, RGB(1, 1, 1));
  HGDIOBJ oldPen = SelectObject(c.dc, wide);
  EXPECT_TRUE(Ellipse(c.dc, 0, 0, 8, 8));
  SelectObject(c.dc, oldPen);
  DeleteObject(wide);

  TRIVERTEX v[3];
  v[0].x = kMin, v[0].y = kMin, v[1].x = kMax, v[1].y = kMax, v[2].x = kMin, v[2].y = kMax;
  GRADIENT_RECT rect{0, 1};
  GRADIENT_TRIANGLE tri{0, 1, 2};
  EXPECT_TRUE(GradientFill(c.dc, v, 3, &rect, 1, GRADIENT_FILL_RECT_H));
  EXPECT_TRUE(GradientFill(c.dc, v, 3, &tri, 1, GRADIENT_FILL_TRIANGLE));

  // The region has its corners and rounding at the limits. Offsetting it by kMax more must not
  // report ERROR.
  HRGN rgn = CreateRoundRectRgn(kMin, kMin, kMax, kMax, kMax, kMax);
  EXPECT_TRUE(FrameRgn(c.dc, rgn, test::StockBrush(BLACK_BRUSH), kMax, kMax));
  EXPECT_NE(OffsetRgn(rgn, kMax, kMax), ERROR);
  EXPECT_TRUE(FillRgn(c.dc, rgn, test::StockBrush(BLACK_BRUSH)));
  DeleteObject(rgn);

  HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_WARNING));
  // Drawing an icon at kMax by kMax is refused (DrawIconEx fails), and so are copies to huge sizes
  // (CopyImage returns null).
  EXPECT_FALSE(DrawIconEx(c.dc, 0, 0, icon, kMax, kMax, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(CopyImage(MakeHandle<HANDLE>(HandleValue(icon)), IMAGE_ICON, kMax, kMax, 0), nullptr);
  EXPECT_EQ(CopyImage(MakeHandle<HANDLE>(HandleValue(c.bmp)), IMAGE_BITMAP, 30000, 30000, 0), nullptr);

  // With the viewport origin at kMax, every logical coordinate maps far off the canvas. The fill
  // still reports 1, and reading logical (kMax,kMax) fails.
  SetViewportOrgEx(c.dc, kMax, kMax, nullptr);
  EXPECT_EQ(FillRect(c.dc, &huge, test::StockBrush(BLACK_BRUSH)), 1);
  EXPECT_EQ(GetPixel(c.dc, kMax, kMax), CLR_INVALID);
  EXPECT_NE(IntersectClipRect(c.dc, kMin, kMin, kMax, kMax), ERROR);
}

TEST(DeviceContext, SelectedObjectsAndDeletion) {
  Canvas c(2, 2);
  // A bitmap lives in one DC at a time and cannot be deleted while selected.
  HDC second = CreateCompatibleDC(nullptr);
  // c.bmp is already selected into c.dc, so selecting it into a second DC fails and returns null.
  EXPECT_EQ(SelectObject(second, c.bmp), nullptr);
  // Deletion is refused while c.bmp is selected.
  EXPECT_FALSE(DeleteObject(c.bmp));
  DeleteDC(second);

  // A selected brush may be deleted: it keeps painting until it is deselected.
  HBRUSH brush = CreateSolidBrush(RGB(9, 8, 7));
  HGDIOBJ old = SelectObject(c.dc, brush);
  EXPECT_TRUE(DeleteObject(brush));
  // PATCOPY paints with the selected brush, which still uses its colour after DeleteObject.
  PatBlt(c.dc, 0, 0, 1, 1, PATCOPY);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(9, 8, 7));
  SelectObject(c.dc, old);
  // Once deselected, the deleted brush is gone and its type reads 0.
  EXPECT_EQ(GetObjectType(brush), 0u);

  // Stock objects survive DeleteObject.
  HGDIOBJ pen = GetStockObject(BLACK_PEN);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  LOGFONT lf;
  // GetObject returns the number of bytes written, here the whole LOGFONT.
  ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
  // A negative height asks for a character height of 11 pixels, and weight 400 is the normal
  // weight.
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, 400);
  // The canvas DC has a current font without one ever being selected.
  EXPECT_EQ(GetObjectType(GetCurrentObject(c.dc, OBJ_FONT)), OBJ_FONT);
}

}  // namespace
}  // namespace win
