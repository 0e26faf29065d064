// The "Static" class: hit testing, notifications, icons and the colours and
// text it draws.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"

using namespace win;
using win::test::ControlTest;
using win::test::Log;

namespace {

// Hit testing of a plain static versus one with SS_NOTIFY. Make, At, Commands and parent_ come
// from ControlTest.
class StaticTest : public ControlTest {};

TEST_F(StaticTest, ClicksGoThroughUnlessNotifyIsSet) {
  HWND label = Make(WC_STATIC, "Label", SS_LEFT, 10, 10, 100, 16, 1);
  HWND notify = Make(WC_STATIC, "Link", SS_LEFT | SS_NOTIFY, 10, 40, 100, 16, 2);
  // The test expects the point over the plain label to resolve to parent_. Clicks on a static
  // without SS_NOTIFY therefore pass through to the window beneath.
  const POINT p = At(label, 5, 5);
  EXPECT_EQ(WindowFromPoint(p), parent_);
  EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  // At is called once for x and once for y, both at client point (5, 5) of the SS_NOTIFY label.
  InjectClick(At(notify, 5, 5).x, At(notify, 5, 5).y);
  PumpPendingMessages();
  // Exactly one STN_CLICKED is expected, and its id 2 is the last argument given to Make for the
  // notify label.
  EXPECT_EQ(Commands(STN_CLICKED).size(), 1u);
  EXPECT_EQ(Commands(STN_CLICKED)[0].id, 2);
}

TEST_F(StaticTest, IconsTakeTheIconSizeAndTextUsesTheParentsColours) {
  // The 5x5 size asked for here is overridden: after STM_SETICON the client rectangle is expected
  // to match the system icon metrics.
  HWND icon = Make(WC_STATIC, "", SS_ICON, 10, 10, 5, 5, 20);
  const HICON hand = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_HAND));
  // STM_SETICON answers with the icon it replaced; the control had none yet, so 0.
  EXPECT_EQ(SendMessage(icon, STM_SETICON, static_cast<WPARAM>(HandleValue(hand)), 0), 0);
  EXPECT_EQ(SendMessage(icon, STM_GETICON, 0, 0), static_cast<LRESULT>(HandleValue(hand)));
  RECT r;
  GetClientRect(icon, &r);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));

  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  // The hook answers the parent's WM_CTLCOLORSTATIC by setting yellow text on the DC passed in
  // wParam and returning the blue brush as the background. It is installed before the label is
  // created so that the label's painting consults it.
  win::test::ParentHook() = [&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& res) {
    if (msg != WM_CTLCOLORSTATIC) return false;
    SetTextColor(MakeHandle<HDC>(wParam), RGB(255, 255, 0));
    res = static_cast<LRESULT>(HandleValue(blue));
    return true;
  };
  HWND text = Make(WC_STATIC, "MMMM", SS_LEFT | SS_NOPREFIX, 10, 60, 100, 20, 3);
  HDC hdc = GetDC(text);
  // (95, 15) lies inside the 100x20 control but past the four glyphs, so only the background brush
  // should show there.
  EXPECT_EQ(GetPixel(hdc, 95, 15), RGB(0, 0, 255));
  bool yellow = false;
  // Scans the left 40x16 area where "MMMM" is drawn, and stops at the first yellow pixel.
  for (int x = 0; x < 40 && !yellow; ++x)
    for (int y = 0; y < 16 && !yellow; ++y) yellow = GetPixel(hdc, x, y) == RGB(255, 255, 0);
  EXPECT_TRUE(yellow);
  ReleaseDC(text, hdc);
  DeleteObject(blue);

  HWND sunken = Make(WC_STATIC, "", SS_SUNKEN, 10, 90, 50, 20, 4);
  // SS_SUNKEN is expected to add WS_EX_STATICEDGE to the extended style.
  EXPECT_NE(GetWindowLongPtr(sunken, GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);
}

}  // namespace
