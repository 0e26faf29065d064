// Invalidation and WM_PAINT, erasing, the frame, and where a window's drawing
// may land on its top-level window's pixels.
#include "UserTestSupport.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/user/ScreenCapture.h"

namespace win::test {
namespace {

using Lines = std::vector<std::string>;

// Writes "left,top,right,bottom" so that a failed comparison shows readable coordinates.
std::string RectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

COLORREF PixelAt(const SurfacePtr& s, int x, int y) {
  // Each pixel takes 3 bytes in a row; p[2] holds red and p[0] blue.
  const std::uint8_t* p = s->Row(y) + 3 * x;
  return RGB(p[2], p[1], p[0]);
}

// Fills its whole client area with the colour kept in its user data.
void FillOnPaint(Recorder& rec, HWND hwnd) {
  // The erase is answered as done without drawing anything, so only the WM_PAINT fill sets the
  // client's pixels.
  rec.handlers[hwnd] = [hwnd](UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m == WM_ERASEBKGND) return r = 1, true;
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    // The colour is read at paint time from GWL_USERDATA, so changing the user data and
    // invalidating repaints the window in the new colour.
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWL_USERDATA)));
    FillRect(dc, &c, brush);
    // DeleteObject takes an HGDIOBJ, so the brush handle is converted through its handle value.
    DeleteObject(MakeHandle<HGDIOBJ>(HandleValue(brush)));
    EndPaint(hwnd, &ps);
    return true;
  };
}

class PaintingTest : public UserTest {
 protected:
  // The colour is stored before the handler is installed, so a paint never runs without a colour.
  HWND MakeFilled(const std::string& name, DWORD style, int x, int y, int w, int h, HWND parent, COLORREF c) {
    HWND hwnd = Make(name, style, x, y, w, h, parent);
    SetWindowLongPtr(hwnd, GWL_USERDATA, static_cast<LONG_PTR>(c));
    FillOnPaint(rec, hwnd);
    return hwnd;
  }
};

TEST_F(PaintingTest, TwoInvalidRectanglesMakeOnePaintWithTheirUnion) {
  HWND w = Make("W", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  Pump();
  // Static, so the handler, which captures only w, can write the results for the test to read.
  static RECT painted;
  static int paints;
  paints = 0;
  rec.handlers[w] = [w](UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    painted = ps.rcPaint;
    ++paints;
    EndPaint(w, &ps);
    return true;
  };
  RECT r1{10, 10, 20, 20}, r2{50, 30, 60, 90};
  InvalidateRect(w, &r1, FALSE);
  InvalidateRect(w, &r2, FALSE);
  Pump();
  EXPECT_EQ(paints, 1);
  // The two rectangles, {10, 10, 20, 20} and {50, 30, 60, 90}, merge into their bounding box.
  EXPECT_EQ(RectText(painted), "10,10,60,90");
  RECT upd;
  // Painting leaves no update region behind.
  EXPECT_FALSE(GetUpdateRect(w, &upd, FALSE));

  // Validated parts are not painted; a fully validated window is not either.
  InvalidateRect(w, &r1, FALSE);
  InvalidateRect(w, &r2, FALSE);
  // Validating r1 removes it from the update region, so the next paint covers only r2.
  ValidateRect(w, &r1);
  Pump();
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(RectText(painted), "50,30,60,90");
  InvalidateRect(w, nullptr, FALSE);
  // With the whole window validated again, the queue produces no WM_PAINT.
  ValidateRect(w, nullptr);
  Pump();
  EXPECT_EQ(paints, 2);
}

TEST_F(PaintingTest, BeginPaintSendsFrameAndEraseFirst) {
  HWND w = Make("W", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  // Only these three messages are recorded from here on.
  rec.Only({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND});
  rec.Clear();
  InvalidateRect(w, nullptr, FALSE);
  Pump();
  // InvalidateRect without an erase request, and without the frame, produces a bare WM_PAINT.
  EXPECT_EQ(rec.Lines(), (Lines{"W WM_PAINT"}));
  rec.Clear();
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  Pump();
  // WM_PAINT is recorded when it is dispatched. The frame and erase requests then produce
  // WM_NCPAINT and WM_ERASEBKGND during that paint.
  EXPECT_EQ(rec.Lines(), (Lines{"W WM_PAINT", "W WM_NCPAINT", "W WM_ERASEBKGND"}));
  // RDW_ERASENOW erases at once; the paint itself waits for the queue.
  rec.Clear();
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
  // Only the erase has happened so far. UpdateWindow below delivers the paint that is still
  // pending.
  EXPECT_EQ(rec.Lines(), (Lines{"W WM_ERASEBKGND"}));
  // UpdateWindow paints before it returns.
  rec.Clear();
  UpdateWindow(w);
  EXPECT_EQ(rec.Lines(), (Lines{"W WM_PAINT"}));
  rec.Clear();
  UpdateWindow(w);
  // The first UpdateWindow left no update region behind.
  EXPECT_TRUE(rec.Lines().empty()) << "nothing left to paint";
}

TEST_F(PaintingTest, EraseResultIsReportedInFErase) {
  HWND w = Make("W", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  // An answer of 0 means the background was not erased, so fErase reports TRUE. An answer of 1
  // gives FALSE.
  for (LRESULT answer : {0, 1}) {
    rec.handlers[w] = [answer](UINT m, WPARAM, LPARAM, LRESULT& r) {
      if (m == WM_ERASEBKGND) return r = answer, true;
      return false;
    };
    InvalidateRect(w, nullptr, TRUE);
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    EXPECT_EQ(ps.fErase, answer ? FALSE : TRUE) << "erase answered " << answer;
    EndPaint(w, &ps);
  }
}

TEST_F(PaintingTest, ChildrenShareTheParentsInvalidationUnlessClipChildren) {
  struct Case {
    DWORD parentStyle;
    UINT flags;  // RedrawWindow flags; 0: InvalidateRect
    bool childPainted;
  };
  const Case cases[] = {
      {0, 0, true},
      {WS_CLIPCHILDREN, 0, false},
      {0, RDW_INVALIDATE | RDW_NOCHILDREN, false},
      {WS_CLIPCHILDREN, RDW_INVALIDATE | RDW_ALLCHILDREN, true},
  };
  for (const Case& c : cases) {
    // Resetting the platform and running SetUp again gives each case fresh windows and a fresh
    // recorder.
    ResetPlatformForTesting();
    SetUp();
    HWND p = Make("P", WS_POPUP | WS_VISIBLE | c.parentStyle, 0, 0, 100, 100);
    Make("C", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, p);
    // Far lies at 60..90, outside the 0..50 invalid rectangle, so it never paints in any case.
    Make("Far", WS_CHILD | WS_VISIBLE, 60, 60, 30, 30, p);
    Pump();
    rec.Only({WM_PAINT});
    rec.Clear();
    // This rectangle overlaps child C at 10..40.
    RECT r{0, 0, 50, 50};
    if (c.flags)
      RedrawWindow(p, &r, nullptr, c.flags);
    else
      InvalidateRect(p, &r, TRUE);
    Pump();
    Lines expected{"P WM_PAINT"};
    if (c.childPainted) expected.push_back("C WM_PAINT");
    EXPECT_EQ(rec.Lines(), expected) << "style " << c.parentStyle << " flags " << c.flags;
  }
}

TEST_F(PaintingTest, PaintsComeInZOrderParentsFirst) {
  HWND back = Make("Back", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HWND front = Make("Front", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HWND child = Make("FrontChild", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, front);
  Pump();
  rec.Only({WM_PAINT});
  rec.Clear();
  // The invalidation order does not matter. Paints go top of the z-order first, and a parent
  // before its child.
  for (HWND h : {child, back, front}) InvalidateRect(h, nullptr, FALSE);
  Pump();
  EXPECT_EQ(rec.Lines(), (Lines{"Front WM_PAINT", "FrontChild WM_PAINT", "Back WM_PAINT"}));
}

TEST_F(PaintingTest, AChildsDrawingIsClippedToItsParentsClientArea) {
  const COLORREF white = RGB(255, 255, 255), green = RGB(0, 128, 0), red = RGB(255, 0, 0);
  HWND top = MakeFilled("T", WS_POPUP | WS_VISIBLE, 10, 10, 200, 200, nullptr, white);
  // M's client covers 20..80 of T. Its child G, at 40..100 inside M, would span 60..120 of T but
  // is cut at 80.
  HWND mid = MakeFilled("M", WS_CHILD | WS_VISIBLE, 20, 20, 60, 60, top, green);
  MakeFilled("G", WS_CHILD | WS_VISIBLE, 40, 40, 60, 60, mid, red);
  SurfacePtr s = CaptureWindowImage(top);
  ASSERT_TRUE(s);
  EXPECT_EQ(PixelAt(s, 65, 65), red);     // inside both
  EXPECT_EQ(PixelAt(s, 85, 85), white);   // past the middle window's client area
  EXPECT_EQ(PixelAt(s, 30, 30), green);
  // A window DC of the grandchild is held to the same bounds.
  HDC dc = GetWindowDC(GetWindow(mid, GW_CHILD));
  // This rectangle covers all of G, but only the part at 60..80 of T lies inside M.
  RECT all{0, 0, 60, 60};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &all, blue);
  ReleaseDC(nullptr, dc);
  DeleteObject(MakeHandle<HGDIOBJ>(HandleValue(blue)));
  s = CaptureWindowImage(top);
  // The blue fill lands inside M's client but not past it.
  EXPECT_EQ(PixelAt(s, 65, 65), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(s, 85, 85), white);
}

TEST_F(PaintingTest, ClipSiblingsAndClipChildrenKeepDrawingOffOthers) {
  const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  HWND top = MakeFilled("T", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100, nullptr, white);
  // Upper is above Lower in z-order (created later, children go to the bottom: move it up).
  HWND lower = MakeFilled("L", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 50, 50, top, red);
  HWND upper = MakeFilled("U", WS_CHILD | WS_VISIBLE, 30, 30, 50, 50, top, blue);
  // Moving U to the top of its siblings makes it the window that owns the overlap.
  SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_EQ(GetTopWindow(top), upper);
  SurfacePtr s = CaptureWindowImage(top);
  // Lower repaints later, but its clipping leaves the overlap to Upper.
  InvalidateRect(lower, nullptr, TRUE);
  s = CaptureWindowImage(top);
  // L has WS_CLIPSIBLINGS, so its repaint stays out of U's area. (40, 40) stays blue, while (20,
  // 20), where only L lies, is red.
  EXPECT_EQ(PixelAt(s, 40, 40), blue);
  EXPECT_EQ(PixelAt(s, 20, 20), red);
  // The parent with WS_CLIPCHILDREN paints around its children.
  InvalidateRect(top, nullptr, TRUE);
  UpdateWindow(top);
  s = CaptureWindowImage(top);
  // T has WS_CLIPCHILDREN, so its white fill stops at its children: (20, 20) stays red and only
  // T's own pixels are white.
  EXPECT_EQ(PixelAt(s, 20, 20), red);
  EXPECT_EQ(PixelAt(s, 5, 5), white);
}

TEST_F(PaintingTest, WindowRegionClipsDrawingAndTheParentShowsThrough) {
  const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0);
  HWND top = MakeFilled("T", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100, nullptr, white);
  HWND c = MakeFilled("C", WS_CHILD | WS_VISIBLE, 20, 20, 60, 60, top, red);
  // The region is in C's window coordinates, so it covers 30..70 of T.
  EXPECT_EQ(SetWindowRgn(c, CreateRectRgn(10, 10, 50, 50), TRUE), 1);
  SurfacePtr s = CaptureWindowImage(top);
  EXPECT_EQ(PixelAt(s, 25, 25), white) << "outside the region: the parent";
  EXPECT_EQ(PixelAt(s, 40, 40), red);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  // The region is copied into the given handle, and the return value reports its kind: one
  // rectangle is SIMPLEREGION.
  EXPECT_EQ(GetWindowRgn(c, copy), SIMPLEREGION);
  RECT box;
  GetRgnBox(copy, &box);
  EXPECT_EQ(RectText(box), "10,10,50,50");
  DeleteObject(MakeHandle<HGDIOBJ>(HandleValue(copy)));

  // A top-level window's region: outside it the desktop shows.
  SetWindowRgn(top, CreateRoundRectRgn(0, 0, 100, 100, 40, 40), TRUE);
  // With 40-pixel rounded corners, the corner pixel falls outside the region and the top middle
  // falls inside it.
  s = CaptureWindowImage(top);
  EXPECT_EQ(PixelAt(s, 0, 0), GetSysColor(COLOR_BACKGROUND));
  EXPECT_EQ(PixelAt(s, 50, 5), white);
  SetWindowRgn(top, nullptr, TRUE);
  // After the region is removed with nullptr, there is none left to copy.
  EXPECT_EQ(GetWindowRgn(top, copy), ERROR);
}

TEST_F(PaintingTest, HiddenWindowsTakeNoInvalidationAndShowingPaintsThemWhole) {
  HWND w = Make("W", WS_POPUP, 0, 0, 100, 100);
  rec.Only({WM_PAINT});
  // The window is hidden, so the invalidation queues nothing.
  InvalidateRect(w, nullptr, TRUE);
  Pump();
  EXPECT_TRUE(rec.Lines().empty());
  // Showing the window invalidates all of it, so one paint follows.
  ShowWindow(w, SW_SHOWNA);
  Pump();
  EXPECT_EQ(rec.Lines(), (Lines{"W WM_PAINT"}));
  EXPECT_GT(display().PresentCount(w), 0) << "painted pixels are presented";
}

// Switching redraw off takes the visible style away, as the platform does,
// but not the window's last pixels off the screen: a skin change freezes a
// form's old look while it rebuilds the new one.
TEST_F(PaintingTest, AWindowWithRedrawOffStaysOnTheScreenUntilHidden) {
  HWND w = MakeFilled("W", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, RGB(200, 0, 0));
  Pump();
  ASSERT_EQ(PixelAt(CaptureScreenImage(), 20, 20), RGB(200, 0, 0));
  const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);

  // WM_SETREDRAW FALSE clears the visible style, but the window's pixels stay on the screen.
  SendMessage(w, WM_SETREDRAW, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(w));
  SetWindowLongPtr(w, GWL_USERDATA, static_cast<LONG_PTR>(RGB(0, 0, 200)));
  InvalidateRect(w, nullptr, TRUE);
  // While redraw is off, the blue repaint does not reach the screen.
  Pump();
  EXPECT_EQ(PixelAt(CaptureScreenImage(), 20, 20), RGB(200, 0, 0)) << "the old pixels stay, unpainted";

  SendMessage(w, WM_SETREDRAW, TRUE, 0);
  // RDW_UPDATENOW paints before it returns, so the screen already shows blue.
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(PixelAt(CaptureScreenImage(), 20, 20), RGB(0, 0, 200));

  SendMessage(w, WM_SETREDRAW, FALSE, 0);
  ShowWindow(w, SW_HIDE);
  // Hiding removes the window's pixels, even with redraw off.
  EXPECT_EQ(PixelAt(CaptureScreenImage(), 20, 20), desktop) << "hiding takes it off the screen";
  // Turning redraw off again on a hidden window does not bring its pixels back.
  SendMessage(w, WM_SETREDRAW, FALSE, 0);
  EXPECT_EQ(PixelAt(CaptureScreenImage(), 20, 20), desktop) << "a hidden window does not come back";
}

}  // namespace
}  // namespace win::test
