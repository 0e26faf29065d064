/*
 * Checks the drawing primitives pixel by pixel on small test::Canvas surfaces: gradients, lines,
 * shapes, region frames, system-colour fills, 3D edges, frame controls, icons and cursors, and a
 * PNG save/load round trip. Each test prepares the canvas, draws through the GDI calls, then
 * compares GetPixel results or Canvas::Row strings, which list pixels as RRGGBB hex separated by
 * spaces. Expected values follow from the system colour table, the pen and brush colours, and
 * exact coverage rules such as the excluded end point of a line. HalfTransparentIcon builds the
 * alpha icon used by the icon tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GdiTestCanvas.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SysColors.h"

namespace win {
namespace {

using test::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

TEST(GradientFill, RectanglesReachTheirEndColoursAndInterpolateBetween) {
  Canvas c(11, 11);
  TRIVERTEX v[2];
  // TRIVERTEX channels are 16-bit and the high byte becomes the 8-bit colour, so 0xFF00 is 255,
  // 0xC800 is 200 and 0x1000 is 16.
  v[0].x = 0, v[0].y = 0, v[0].Red = 0, v[0].Green = 0xFF00, v[0].Blue = 0x1000;
  // The second vertex is the exclusive bottom-right corner, so the gradient spans columns 0 to 10
  // of the 11-wide canvas.
  v[1].x = 11, v[1].y = 11, v[1].Red = 0xC800, v[1].Green = 0, v[1].Blue = 0x1000;
  GRADIENT_RECT mesh{0, 1};
  ASSERT_TRUE(GradientFill(c.dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H));
  // Column 0 gets the first colour exactly and column 10 gets the second.
  EXPECT_EQ(GetPixel(c.dc, 0, 5), RGB(0, 255, 16));
  // Column 5 is halfway from 0 to 10: red is 200*5/10=100, and green, 255-127.5, comes out as 127.
  EXPECT_EQ(GetPixel(c.dc, 5, 5), RGB(100, 127, 16));  // midpoint of 0..200 and 255..0
  EXPECT_EQ(GetPixel(c.dc, 10, 5), RGB(200, 0, 16));
  EXPECT_EQ(GetPixel(c.dc, 10, 0), GetPixel(c.dc, 10, 10));  // columns are flat

  // The vertical mode runs the same ramp down the rows instead of across the columns.
  ASSERT_TRUE(GradientFill(c.dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(GetPixel(c.dc, 3, 0), RGB(0, 255, 16));
  EXPECT_EQ(GetPixel(c.dc, 3, 5), RGB(100, 127, 16));
  EXPECT_EQ(GetPixel(c.dc, 3, 10), RGB(200, 0, 16));

  // Vertex index 5 is past the two vertices given, and mode 7 is not a defined mode, so both calls
  // fail.
  GRADIENT_RECT badMesh{0, 5};
  EXPECT_FALSE(GradientFill(c.dc, v, 2, &badMesh, 1, GRADIENT_FILL_RECT_H));
  EXPECT_FALSE(GradientFill(c.dc, v, 2, &mesh, 1, 7));
}

TEST(GradientFill, TrianglesBlendTheirVertexColours) {
  Canvas c(40, 40);
  c.Fill(kWhite);
  TRIVERTEX v[3];
  v[0].x = 0, v[0].y = 0, v[0].Red = 0xFF00;
  v[1].x = 40, v[1].y = 0, v[1].Green = 0xFF00;
  v[2].x = 0, v[2].y = 40, v[2].Blue = 0xFF00;
  GRADIENT_TRIANGLE tri{0, 1, 2};
  ASSERT_TRUE(GradientFill(c.dc, v, 3, &tri, 1, GRADIENT_FILL_TRIANGLE));
  // (13,13) is close to the centroid (40/3,40/3), where each vertex weighs a third, giving about
  // 255/3=85 per channel.
  COLORREF nearRed = GetPixel(c.dc, 0, 0), centroid = GetPixel(c.dc, 13, 13);
  EXPECT_GE(GetRValue(nearRed), 245);
  EXPECT_LE(GetGValue(nearRed), 10);
  EXPECT_NEAR(GetRValue(centroid), 85, 4);
  EXPECT_NEAR(GetGValue(centroid), 85, 4);
  EXPECT_NEAR(GetBValue(centroid), 85, 4);
  EXPECT_EQ(GetPixel(c.dc, 39, 39), kWhite);  // outside the triangle
}

TEST(Lines, EndPointExcludedAndPenColour) {
  Canvas c(8, 8);
  c.Fill(kWhite);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 200));
  HGDIOBJ old = SelectObject(c.dc, pen);
  POINT prev;
  MoveToEx(c.dc, 1, 1, &prev);
  ASSERT_TRUE(LineTo(c.dc, 5, 1));
  // The line from (1,1) to (5,1) paints x=1 to 4, and the end point (5,1) stays white.
  EXPECT_EQ(c.Row(1, 0, 6), "FFFFFF 0000C8 0000C8 0000C8 0000C8 FFFFFF");
  ASSERT_TRUE(LineTo(c.dc, 5, 5));  // continues from the current position
  EXPECT_EQ(GetPixel(c.dc, 5, 1), RGB(0, 0, 200));
  // The vertical leg starts on its first point (5,1) and stops before (5,5).
  EXPECT_EQ(GetPixel(c.dc, 5, 4), RGB(0, 0, 200));
  EXPECT_EQ(GetPixel(c.dc, 5, 5), kWhite);
  MoveToEx(c.dc, 0, 7, nullptr);
  LineTo(c.dc, 3, 4);  // diagonal
  // From (0,7) to (3,4), the pixels (0,7), (1,6) and (2,5) are drawn and (3,4) is not.
  EXPECT_EQ(GetPixel(c.dc, 1, 6), RGB(0, 0, 200));
  EXPECT_EQ(GetPixel(c.dc, 2, 5), RGB(0, 0, 200));
  SelectObject(c.dc, old);
  DeleteObject(pen);
}

TEST(Shapes, RectangleEllipseAndPolygonUsePenAndBrush) {
  Canvas c(12, 12);
  c.Fill(kWhite);
  HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
  HGDIOBJ oldBrush = SelectObject(c.dc, brush);
  // Rectangle(1,1,6,5) covers x 1 to 5 and y 1 to 4. The default black pen traces that border and
  // the green brush fills the inside.
  ASSERT_TRUE(Rectangle(c.dc, 1, 1, 6, 5));
  EXPECT_EQ(c.Row(1, 0, 7), "FFFFFF 000000 000000 000000 000000 000000 FFFFFF");
  EXPECT_EQ(c.Row(2, 0, 7), "FFFFFF 000000 008000 008000 008000 000000 FFFFFF");
  EXPECT_EQ(GetPixel(c.dc, 3, 4), kBlack);
  // Row 5 is the exclusive bottom edge, so it is left white.
  EXPECT_EQ(GetPixel(c.dc, 3, 5), kWhite);

  c.Fill(kWhite);
  // In the 12x12 ellipse the corners stay untouched, the pen lies on the top and right extremes
  // (6,0) and (11,6), and the brush fills the middle.
  ASSERT_TRUE(Ellipse(c.dc, 0, 0, 12, 12));
  EXPECT_EQ(GetPixel(c.dc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(c.dc, 6, 0), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 6, 6), RGB(0, 128, 0));
  EXPECT_EQ(GetPixel(c.dc, 11, 6), kBlack);

  c.Fill(kWhite);
  // With NULL_PEN only the brush fill remains, so coverage is decided by each pixel's centre
  // against the triangle's edges.
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  const POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
  ASSERT_TRUE(Polygon(c.dc, tri, 3));
  EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(0, 128, 0));
  // The centre of (8,8) is (8.5,8.5), which lies beyond the hypotenuse x+y=10.
  EXPECT_EQ(GetPixel(c.dc, 8, 8), kWhite);
  EXPECT_EQ(GetPixel(c.dc, 0, 8), RGB(0, 128, 0));
  EXPECT_EQ(GetPixel(c.dc, 0, 9), kWhite);  // centre (0.5, 9.5) lies on the hypotenuse
  EXPECT_EQ(GetPixel(c.dc, 9, 1), kWhite);  // centre (9.5, 1.5) lies outside the hypotenuse
  SelectObject(c.dc, oldBrush);
  DeleteObject(brush);
}

// FrameRgn paints the pixels of the region whose box of (2w+1) x (2h+1)
// pixels around them reaches outside it; random regions against that model.
TEST(Fills, FrameRgnPaintsWhatLiesWithinTheBrushSizeOfTheOutside) {
  // Each round builds a random region on a 20x20 grid and checks FrameRgn against a brute-force
  // model.
  constexpr int kGrid = 20;
  std::uint32_t seed = 777;
  // A fixed-seed linear congruential generator makes every run repeat the same 60 rounds. next(n)
  // returns a value from 0 to n-1.
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  Canvas c(kGrid, kGrid);
  for (int round = 0; round < 60; ++round) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // Each region gets one to four parts. A part is a rectangle two times in three, otherwise a
    // rounded rectangle. It is OR-ed in three times in four, otherwise subtracted.
    for (int i = 1 + next(4); i > 0; --i) {
      int l = next(kGrid), t = next(kGrid);
      // Rectangles are at least one pixel wide and high and end no later than the grid edge.
      // Rounded ones are at least two pixels and may reach one pixel past it.
      HRGN part = next(3) ? CreateRectRgn(l, t, l + 1 + next(kGrid - l), t + 1 + next(kGrid - t))
                          : CreateRoundRectRgn(l, t, l + 2 + next(kGrid - l), t + 2 + next(kGrid - t), 8, 8);
      CombineRgn(rgn, rgn, part, next(4) ? RGN_OR : RGN_DIFF);
      DeleteObject(part);
    }
    // Brush sizes run from 0 to 3. With 0x0 the box is the pixel itself, so nothing inside the
    // region is framed.
    const int w = next(4), h = next(4);
    c.Fill(kWhite);
    ASSERT_TRUE(FrameRgn(c.dc, rgn, test::StockBrush(BLACK_BRUSH), w, h));
    for (int y = 0; y < kGrid; ++y)
      for (int x = 0; x < kGrid; ++x) {
        bool nearOutside = false;
        // Scans the (2w+1)x(2h+1) box around the pixel, stopping at the first point outside the
        // region. Points off the canvas count as outside unless the region covers them.
        for (int dy = -h; dy <= h && !nearOutside; ++dy)
          for (int dx = -w; dx <= w && !nearOutside; ++dx) nearOutside = !PtInRegion(rgn, x + dx, y + dy);
        const bool framed = PtInRegion(rgn, x, y) && nearOutside;
        ASSERT_EQ(GetPixel(c.dc, x, y), framed ? kBlack : kWhite)
            << "round " << round << " at " << x << "," << y << " brush " << w << "x" << h;
      }
    DeleteObject(rgn);
  }
}

TEST(Fills, SystemColourBrushesFramesAndInversion) {
  Canvas c(6, 6);
  RECT all{0, 0, 6, 6}, inner{1, 1, 5, 5};
  // A brush handle equal to a colour index plus one selects that system colour. Button face is
  // (212,208,200).
  EXPECT_EQ(FillRect(c.dc, &all, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), 1);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(212, 208, 200));
  // COLOR_BTNFACE and COLOR_3DFACE share one brush.
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_3DFACE));
  EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(10, 36, 106));
  // Index 25 has no colour here, so both its brush and the index-plus-one form fail, and the fill
  // returns 0.
  EXPECT_EQ(GetSysColorBrush(25), nullptr);
  EXPECT_EQ(FillRect(c.dc, &all, reinterpret_cast<HBRUSH>(25 + 1)), 0);
  // FrameRect draws a one-pixel border along the inside of (1,1)-(5,5): all of columns 1 to 4 on
  // row 1, but only columns 1 and 4 on row 2.
  EXPECT_EQ(FrameRect(c.dc, &inner, test::StockBrush(BLACK_BRUSH)), 1);
  EXPECT_EQ(c.Row(1, 0, 6), "D4D0C8 000000 000000 000000 000000 D4D0C8");
  EXPECT_EQ(c.Row(2, 0, 6), "D4D0C8 000000 D4D0C8 D4D0C8 000000 D4D0C8");
  EXPECT_TRUE(InvertRect(c.dc, &inner));
  // InvertRect flips every bit, so black becomes FFFFFF and D4D0C8 becomes 255 minus each channel,
  // which is 2B2F37.
  EXPECT_EQ(c.Row(2, 0, 6), "D4D0C8 FFFFFF 2B2F37 2B2F37 FFFFFF D4D0C8");
  // A focus rectangle drawn twice leaves nothing behind.
  std::string before = c.Row(1, 0, 6) + c.Row(2, 0, 6) + c.Row(4, 0, 6);
  EXPECT_TRUE(DrawFocusRect(c.dc, &inner));
  // The first focus rectangle changes the sampled rows, and the second, drawn the same way,
  // returns them to the saved string.
  EXPECT_NE(c.Row(1, 0, 6) + c.Row(2, 0, 6) + c.Row(4, 0, 6), before);
  EXPECT_TRUE(DrawFocusRect(c.dc, &inner));
  EXPECT_EQ(c.Row(1, 0, 6) + c.Row(2, 0, 6) + c.Row(4, 0, 6), before);
}

TEST(Edges, ClassicColoursPerLayerAndAdjust) {
  Canvas c(10, 10);
  c.Fill(kBlack);
  const COLORREF light = GetSysColor(COLOR_3DLIGHT), hilight = GetSysColor(COLOR_3DHILIGHT),
                 shadow = GetSysColor(COLOR_3DSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW),
                 face = GetSysColor(COLOR_BTNFACE);
  RECT r{0, 0, 10, 10};
  // EDGE_RAISED draws two one-pixel layers, so BF_ADJUST shrinks the rectangle by 2 on each side.
  ASSERT_TRUE(DrawEdge(c.dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST));
  EXPECT_EQ(r, (RECT{2, 2, 8, 8}));
  // Raised edges put the outer layer light at top-left and dark at bottom-right, and the inner
  // layer highlight at top-left and shadow at bottom-right.
  EXPECT_EQ(GetPixel(c.dc, 0, 0), light);
  EXPECT_EQ(GetPixel(c.dc, 1, 1), hilight);
  EXPECT_EQ(GetPixel(c.dc, 9, 9), dark);
  EXPECT_EQ(GetPixel(c.dc, 8, 8), shadow);
  EXPECT_EQ(GetPixel(c.dc, 9, 0), dark);  // the top-right corner belongs to the right side
  EXPECT_EQ(GetPixel(c.dc, 0, 9), dark);
  EXPECT_EQ(GetPixel(c.dc, 5, 5), kBlack);  // no BF_MIDDLE

  r = RECT{0, 0, 10, 10};
  // Sunken swaps the roles: outer shadow and highlight, inner dark shadow and light. Without
  // BF_ADJUST the rectangle is unchanged, and BF_MIDDLE fills the rest with face.
  DrawEdge(c.dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
  EXPECT_EQ(r, (RECT{0, 0, 10, 10}));
  EXPECT_EQ(GetPixel(c.dc, 0, 0), shadow);
  EXPECT_EQ(GetPixel(c.dc, 1, 1), dark);
  EXPECT_EQ(GetPixel(c.dc, 9, 9), hilight);
  EXPECT_EQ(GetPixel(c.dc, 8, 8), light);
  EXPECT_EQ(GetPixel(c.dc, 5, 5), face);

  c.Fill(kBlack);
  r = RECT{0, 0, 10, 10};
  // Only the outer layer is drawn, on the left and top sides, and adjust moves just those edges in
  // by one.
  DrawEdge(c.dc, &r, BDR_RAISEDOUTER, BF_LEFT | BF_TOP | BF_SOFT | BF_ADJUST);
  EXPECT_EQ(r, (RECT{1, 1, 10, 10}));
  EXPECT_EQ(GetPixel(c.dc, 0, 5), hilight);  // soft: the outer top-left is the highlight
  EXPECT_EQ(GetPixel(c.dc, 9, 5), kBlack);
  r = RECT{0, 0, 10, 10};
  // BF_FLAT draws the outer layer in shadow on every side and the inner layer in face.
  DrawEdge(c.dc, &r, EDGE_RAISED, BF_RECT | BF_FLAT);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), shadow);
  EXPECT_EQ(GetPixel(c.dc, 9, 9), shadow);
  EXPECT_EQ(GetPixel(c.dc, 1, 1), face);
}

TEST(FrameControls, DrawTheirFacesAndGlyphs) {
  Canvas c(16, 14);
  const COLORREF face = GetSysColor(COLOR_BTNFACE), text = GetSysColor(COLOR_BTNTEXT);
  RECT r{0, 0, 16, 14};
  // Counts canvas pixels of one colour through GetPixel.
  auto count = [&](COLORREF color) {
    int n = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 16; ++x) n += GetPixel(c.dc, x, y) == color;
    return n;
  };
  for (UINT glyph : {DFCS_CAPTIONCLOSE, DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE, DFCS_CAPTIONHELP}) {
    SCOPED_TRACE(glyph);
    // The canvas is prefilled with a colour no control uses, so any pixel still holding it marks a
    // gap in the painting.
    c.Fill(RGB(1, 2, 3));
    ASSERT_TRUE(DrawFrameControl(c.dc, &r, DFC_CAPTION, glyph));
    EXPECT_EQ(count(RGB(1, 2, 3)), 0);  // the whole button is painted
    EXPECT_GT(count(text), 6);          // a glyph in the text colour
    EXPECT_GT(count(face), 40);
    ASSERT_TRUE(DrawFrameControl(c.dc, &r, DFC_CAPTION, glyph | DFCS_INACTIVE));
    EXPECT_EQ(count(text), 0);
  }
  // Pressed caption buttons show the sunken edge.
  DrawFrameControl(c.dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED);
  // The top-left pixel of the pushed button is the outer sunken colour.
  EXPECT_EQ(GetPixel(c.dc, 0, 0), GetSysColor(COLOR_3DSHADOW));
  for (UINT arrow : {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT, DFCS_SCROLLSIZEGRIP}) {
    c.Fill(RGB(1, 2, 3));
    ASSERT_TRUE(DrawFrameControl(c.dc, &r, DFC_SCROLL, arrow));
    EXPECT_EQ(count(RGB(1, 2, 3)), 0);
  }
  c.Fill(RGB(1, 2, 3));
  ASSERT_TRUE(DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));
  // Centring 13 pixels across 16 puts the box at x=(16-13)/2=1, so column 0 is never touched.
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(1, 2, 3));  // the 13x13 box is centred
  // The check mark is drawn in the window text colour.
  EXPECT_GT(count(GetSysColor(COLOR_WINDOWTEXT)), 10);
  ASSERT_TRUE(DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED));
  ASSERT_TRUE(DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH));
  // A push button's outer corners are the highlight at top-left and the dark shadow at
  // bottom-right.
  EXPECT_EQ(GetPixel(c.dc, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(GetPixel(c.dc, 15, 13), GetSysColor(COLOR_3DDKSHADOW));
  // An unknown control type is refused.
  EXPECT_FALSE(DrawFrameControl(c.dc, &r, 99, 0));
}

// Builds a size x size 32-bit icon in one colour, with the left half of each row opaque and the
// right half fully transparent.
HICON HalfTransparentIcon(int size, COLORREF color) {
  void* bits = nullptr;
  HBITMAP colorBmp = test::MakeDib(size, -size, 32, &bits);
  auto* p = static_cast<std::uint8_t*>(bits);
  for (int i = 0; i < size * size; ++i) {
    p[i * 4 + 0] = GetBValue(color), p[i * 4 + 1] = GetGValue(color), p[i * 4 + 2] = GetRValue(color);
    // i % size is the column, so with size 4 columns 0 and 1 are opaque.
    p[i * 4 + 3] = (i % size) < size / 2 ? 255 : 0;  // left half opaque, right half clear
  }
  // The mask bitmap is passed with nothing written into it.
  HBITMAP mask = test::MakeDib(size, size, 24);
  ICONINFO ii;
  ii.fIcon = TRUE;
  ii.hbmColor = colorBmp;
  ii.hbmMask = mask;
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(colorBmp);  // the icon keeps its own copies
  DeleteObject(mask);
  return icon;
}

TEST(Icons, StockIconsAreSharedAndDrawWithAlpha) {
  HICON error = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_ERROR));
  ASSERT_NE(error, nullptr);
  // IDI_HAND names the same stock icon, so the same handle comes back.
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(IDI_HAND)), error);
  EXPECT_TRUE(DestroyIcon(error));  // shared: survives
  for (int id : {IDI_APPLICATION, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION, IDI_WINLOGO})
    EXPECT_NE(LoadIcon(nullptr, MAKEINTRESOURCE(id)), nullptr) << id;
  // An id with no stock icon, or a string name with a null instance, yields null.
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(1)), nullptr);
  EXPECT_EQ(LoadIcon(nullptr, "MAINICON"), nullptr);

  Canvas c(40, 40);
  c.Fill(RGB(0, 255, 0));
  // DrawIcon draws the icon at its own size with its top-left corner at (4,4).
  ASSERT_TRUE(DrawIcon(c.dc, 4, 4, error));
  EXPECT_EQ(GetPixel(c.dc, 4, 4), RGB(0, 255, 0));  // see-through corner
  EXPECT_EQ(GetPixel(c.dc, 20, 20), kWhite);       // the middle of the cross
  // (20,9) lies on the red disc around the white cross.
  COLORREF disc = GetPixel(c.dc, 20, 9);
  EXPECT_GT(GetRValue(disc), 180);
  EXPECT_LT(GetGValue(disc), 60);
  // DI_MASK alone blackens the opaque part and keeps the rest.
  c.Fill(RGB(0, 255, 0));
  DrawIconEx(c.dc, 4, 4, error, 0, 0, 0, nullptr, DI_MASK);
  EXPECT_EQ(GetPixel(c.dc, 20, 20), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 4, 4), RGB(0, 255, 0));

  HCURSOR arrow = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
  ASSERT_NE(arrow, nullptr);
  // Cursors are shared too: loading IDC_ARROW twice gives one handle, and the record found by
  // LookupIcon keeps the cursor id.
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW)), arrow);
  EXPECT_EQ(LookupIcon(arrow)->cursorId, IDC_ARROW);
  EXPECT_NE(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_SIZEWE)), arrow);
  // An id with no stock cursor yields null.
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(5)), nullptr);
}

TEST(Icons, CreatedIconsBlendCopyAndScale) {
  // The icon is 4x4, with columns 0 and 1 opaque (200,0,100) and columns 2 and 3 clear.
  HICON icon = HalfTransparentIcon(4, RGB(200, 0, 100));
  ASSERT_NE(icon, nullptr);
  Canvas c(8, 8);
  c.Fill(RGB(0, 0, 0));
  ASSERT_TRUE(DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  // At its own size the clear columns leave the black beneath, and column 4 lies outside the icon.
  EXPECT_EQ(c.Row(0, 0, 5), "C80064 C80064 000000 000000 000000");
  // Scaled to 8x8 the opaque half covers four columns.
  ASSERT_TRUE(DrawIconEx(c.dc, 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
  // At 8x8 each source column becomes two, so columns 2 and 3 are opaque and columns 4 and 5 are
  // clear.
  EXPECT_EQ(c.Row(5, 2, 6), "C80064 C80064 000000 000000");
  // DI_IMAGE copies the picture without its transparency.
  ASSERT_TRUE(DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE));
  // Column 3 was clear in the alpha draw, but it gets the colour now.
  EXPECT_EQ(GetPixel(c.dc, 3, 0), RGB(200, 0, 100));

  // A 2:1 copy averages: the middle column mixes opaque and clear pixels.
  HICON small = MakeHandle<HICON>(HandleValue(CopyImage(MakeHandle<HANDLE>(HandleValue(icon)), IMAGE_ICON, 2, 2, 0)));
  ASSERT_NE(small, nullptr);
  ICONINFO ii;
  // GetIconInfo hands out bitmaps, and the test deletes them after use.
  ASSERT_TRUE(GetIconInfo(small, &ii));
  EXPECT_TRUE(ii.fIcon);
  BITMAP bm;
  GetObject(ii.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 2);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  c.Fill(RGB(0, 0, 0));
  DrawIconEx(c.dc, 0, 0, small, 0, 0, 0, nullptr, DI_NORMAL);
  // Only column 0 shows the colour, and column 1 stays black.
  EXPECT_EQ(c.Row(0, 0, 3), "C80064 000000 000000");
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  EXPECT_TRUE(DestroyIcon(small));
  // A second destroy fails because the handle is already gone.
  EXPECT_FALSE(DestroyIcon(small));

  // A flicker-free brush becomes the background.
  DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, test::StockBrush(WHITE_BRUSH), DI_NORMAL);
  // The brush fills the icon's 4x4 area first, so the clear columns show white and column 4 keeps
  // its black.
  EXPECT_EQ(c.Row(0, 0, 5), "C80064 C80064 FFFFFF FFFFFF 000000");
  EXPECT_TRUE(DestroyIcon(icon));
}

TEST(Png, SaveAndLoadRoundTrip) {
  // The files go into a dedicated folder under the temp directory, which is removed at the end.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "ug_gdi_png_test";
  std::filesystem::create_directories(dir);
  Surface s(5, 3, 32);  // bottom-up, 32 bits
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      std::uint8_t* p = s.Row(y) + x * 4;
      // Blue and green encode the column and row (x*50 and y*100, at most 200), red is a constant
      // 7, and the fourth byte is 0.
      p[0] = static_cast<std::uint8_t>(x * 50), p[1] = static_cast<std::uint8_t>(y * 100), p[2] = 7, p[3] = 0;
    }
  std::string path = (dir / "round.png").string();
  ASSERT_TRUE(SaveSurfaceAsPng(s, path));
  SurfacePtr back = LoadSurfaceFromPng(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Width(), 5);
  EXPECT_EQ(back->Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      // The loaded surface has three bytes per pixel, and Row(y) still returns row y, so the image
      // is not flipped by the source's bottom-up storage.
      const std::uint8_t* p = back->Row(y) + x * 3;
      ASSERT_EQ(p[0], x * 50);
      ASSERT_EQ(p[1], y * 100);
      // The colour bytes come back unchanged even though the saved fourth byte was 0.
      ASSERT_EQ(p[2], 7);
    }
  // Corrupt and missing files load as nothing.
  std::string bad = (dir / "bad.png").string();
  std::ofstream(bad, std::ios::binary) << "\x89PNG\r\n\x1a\n garbage that is not a png";
  EXPECT_EQ(LoadSurfaceFromPng(bad), nullptr);
  EXPECT_EQ(LoadSurfaceFromPng((dir / "missing.png").string()), nullptr);
  // Saving into a folder that does not exist returns false.
  EXPECT_FALSE(SaveSurfaceAsPng(s, (dir / "no/such/dir/x.png").string()));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace win
