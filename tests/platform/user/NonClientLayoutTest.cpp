// Frame geometry: WM_NCCALCSIZE's arithmetic and AdjustWindowRectEx are exact
// inverses, and the parts of the caption sit where the classic look puts them.
#include <gtest/gtest.h>

#include "FramePrinters.h"

#include "platform/user/NonClientGeometry.h"
#include "platform/user/User.h"

using namespace win;
using win::internal::ComputeNonClientLayout;
using win::internal::NonClientLayout;

namespace {

// One row of the inset table: a label, the styles, and the pixels the frame takes from each side
// of the window.
struct InsetCase {
  const char* name;
  DWORD style, ex;
  int left, top, right, bottom;  // what the frame takes from each side
};

// clang-format off
const InsetCase kInsets[] = {
  {"overlapped window",           WS_OVERLAPPEDWINDOW, 0,                        4, 23, 4, 4},
  {"overlapped, window edge",     WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE,         4, 23, 4, 4},
  {"overlapped, client edge",     WS_OVERLAPPEDWINDOW, WS_EX_OVERLAPPEDWINDOW,   6, 25, 6, 6},
  {"caption dialog frame",        WS_CAPTION | WS_SYSMENU, 0,                    3, 22, 3, 3},
  {"modal dialog frame",          WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME,    3, 22, 3, 3},
  {"modal frame without caption", WS_POPUP | WS_BORDER, WS_EX_DLGMODALFRAME,     3, 3, 3, 3},
  {"dialog frame alone",          WS_POPUP | WS_DLGFRAME, 0,                     3, 3, 3, 3},
  {"sizing frame, no caption",    WS_POPUP | WS_THICKFRAME, 0,                   4, 4, 4, 4},
  {"tool window",                 WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, 3, 18, 3, 3},
  {"sizable tool window",         WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW,         4, 19, 4, 4},
  {"border only",                 WS_POPUP | WS_BORDER, 0,                       1, 1, 1, 1},
  {"bordered child, client edge", WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE,        3, 3, 3, 3},
  {"child with client edge",      WS_CHILD, WS_EX_CLIENTEDGE,                    2, 2, 2, 2},
  {"child with static edge",      WS_CHILD, WS_EX_STATICEDGE,                    1, 1, 1, 1},
  {"bare popup",                  WS_POPUP, 0,                                   0, 0, 0, 0},
  {"bare child, window edge",     WS_CHILD, WS_EX_WINDOWEDGE,                    0, 0, 0, 0},
};
// clang-format on

}  // namespace

TEST(NonClientLayout, AdjustWindowRectExAndNcCalcSizeInvertEachOther) {
  for (const InsetCase& c : kInsets) {
    SCOPED_TRACE(c.name);
    // The client rectangle is placed off the origin, so the round trip also checks the translation
    // by the window's position.
    const RECT client{10, 20, 210, 120};
    RECT window = client;
    // The menu argument is FALSE, so only the frame, edges and caption count. For the overlapped
    // window this gives {6, -3, 214, 124}.
    ASSERT_TRUE(AdjustWindowRectEx(&window, c.style, FALSE, c.ex));
    EXPECT_EQ(window, (RECT{10 - c.left, 20 - c.top, 210 + c.right, 120 + c.bottom}));

    // The layout comes back in window coordinates. For the overlapped case, 208 x 127 gives a
    // client of {4, 23, 204, 123}.
    const NonClientLayout l =
        ComputeNonClientLayout(c.style, c.ex, window.right - window.left, window.bottom - window.top);
    // Adding the window's origin (6, -3) back gives {10, 20, 210, 120}, which is the starting
    // client rectangle.
    RECT back = l.client;
    back.left += window.left;
    back.right += window.left;
    back.top += window.top;
    back.bottom += window.top;
    EXPECT_EQ(back, client);
  }
}

TEST(NonClientLayout, MainWindowOf273By115HasA265By88ClientArea) {
  // 273 - 4 - 4 = 265 pixels wide and 115 - 23 - 4 = 88 high.
  const NonClientLayout l = ComputeNonClientLayout(WS_OVERLAPPEDWINDOW, 0, 273, 115);
  EXPECT_EQ(l.client, (RECT{4, 23, 269, 111}));
  EXPECT_EQ(l.client.right - l.client.left, 265);
  EXPECT_EQ(l.client.bottom - l.client.top, 88);
}

TEST(NonClientLayout, AdjustWindowRectExCountsAMenuBarButNotScrollBars) {
  RECT r{0, 0, 100, 100};
  // The menu bar adds 19 pixels above the caption's 23. The scroll bar styles change nothing, so
  // the left, right and bottom stay at 4.
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, TRUE, 0);
  EXPECT_EQ(r, (RECT{-4, -23 - 19, 104, 104}));
  // With no rectangle to adjust, the call reports failure.
  EXPECT_FALSE(AdjustWindowRectEx(nullptr, WS_OVERLAPPEDWINDOW, FALSE, 0));
}

TEST(NonClientLayout, ScrollBarsTakeRoomInsideTheEdge) {
  struct Case {
    const char* name;
    DWORD style, ex;
    RECT client, vscroll, hscroll, sizeBox;
  };
  // An empty rectangle stands for a part the style does not have.
  const RECT none{};
  // clang-format off
  const Case cases[] = {
    {"vertical", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 0,
     {4, 23, 253, 111}, {253, 23, 269, 111}, none, none},
    {"horizontal", WS_OVERLAPPEDWINDOW | WS_HSCROLL, 0,
     {4, 23, 269, 95}, none, {4, 95, 269, 111}, none},
    {"both", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 0,
     {4, 23, 253, 95}, {253, 23, 269, 95}, {4, 95, 253, 111}, {253, 95, 269, 111}},
    {"both, left scroll bar", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, WS_EX_LEFTSCROLLBAR,
     {20, 23, 269, 95}, {4, 23, 20, 95}, {20, 95, 269, 111}, {4, 95, 20, 111}},
    {"both, client edge", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE,
     {6, 25, 251, 93}, {251, 25, 267, 93}, {6, 93, 251, 109}, {251, 93, 267, 109}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each 16-pixel bar comes out of the client, inside any client edge. For example, 269 - 16 =
    // 253 for the vertical bar and 111 - 16 = 95 for the horizontal one. WS_EX_LEFTSCROLLBAR moves
    // the vertical bar to x 4..20.
    const NonClientLayout l = ComputeNonClientLayout(c.style, c.ex, 273, 115);
    EXPECT_EQ(l.client, c.client);
    EXPECT_EQ(l.vscroll, c.vscroll);
    EXPECT_EQ(l.hscroll, c.hscroll);
    EXPECT_EQ(l.sizeBox, c.sizeBox);
  }
}

TEST(NonClientLayout, TooSmallAWindowKeepsAnEmptyClientAndNoScrollBar) {
  // 20 wide leaves 12 pixels between the frames: too few for a 16-pixel bar.
  const NonClientLayout l = ComputeNonClientLayout(WS_OVERLAPPEDWINDOW | WS_VSCROLL, 0, 20, 10);
  // The 10-pixel height is less than the 23 + 4 the frame needs, so the client's bottom is held at
  // its top, 23. The width leaves x 4..16.
  EXPECT_EQ(l.client, (RECT{4, 23, 16, 23}));
  EXPECT_TRUE(internal::RectIsEmpty(l.vscroll));
  // A zero-sized window yields an empty client rather than a negative one.
  const NonClientLayout zero = ComputeNonClientLayout(WS_OVERLAPPEDWINDOW, 0, 0, 0);
  EXPECT_TRUE(internal::RectIsEmpty(zero.client));
}

TEST(NonClientLayout, CaptionButtonsByStyle) {
  struct Case {
    const char* name;
    DWORD style, ex;
    RECT close, maximize, minimize, help;
    // Whether the minimise and maximise buttons are active. A button can be laid out while
    // disabled, when only its partner's box style is set.
    bool minEnabled, maxEnabled;
    RECT icon, text;
  };
  const RECT none{};
  // 273 wide: the bar runs from x 4 to 269 (sizing) or 3 to 270 (dialog frame).
  // clang-format off
  const Case cases[] = {
    {"overlapped window", WS_OVERLAPPEDWINDOW, 0,
     {251, 6, 267, 20}, {233, 6, 249, 20}, {217, 6, 233, 20}, none, true, true,
     {6, 5, 22, 21}, {24, 4, 215, 22}},
    {"minimise box only", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0,
     {252, 5, 268, 19}, {234, 5, 250, 19}, {218, 5, 234, 19}, none, true, false,
     {5, 4, 21, 20}, {23, 3, 216, 21}},
    {"maximise box only", WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, 0,
     {252, 5, 268, 19}, {234, 5, 250, 19}, {218, 5, 234, 19}, none, false, true,
     {5, 4, 21, 20}, {23, 3, 216, 21}},
    {"close only", WS_CAPTION | WS_SYSMENU, 0,
     {252, 5, 268, 19}, none, none, none, false, false,
     {5, 4, 21, 20}, {23, 3, 250, 21}},
    {"context help", WS_CAPTION | WS_SYSMENU, WS_EX_CONTEXTHELP,
     {252, 5, 268, 19}, none, none, {234, 5, 250, 19}, false, false,
     {5, 4, 21, 20}, {23, 3, 232, 21}},
    {"help yields to min/max", WS_OVERLAPPEDWINDOW, WS_EX_CONTEXTHELP,
     {251, 6, 267, 20}, {233, 6, 249, 20}, {217, 6, 233, 20}, none, true, true,
     {6, 5, 22, 21}, {24, 4, 215, 22}},
    {"no system menu: no buttons, no icon", WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0,
     none, none, none, none, false, false,
     none, {5, 3, 268, 21}},
    {"modal frame: no icon", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME,
     {252, 5, 268, 19}, none, none, none, false, false,
     none, {5, 3, 250, 21}},
    {"tool window: small close only", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_TOOLWINDOW,
     {258, 5, 268, 15}, none, none, none, false, false,
     none, {5, 3, 256, 17}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every style is laid out at 273 x 115. The dialog frame shifts each part by one pixel
    // compared with the 4-pixel sizing frame.
    const NonClientLayout l = ComputeNonClientLayout(c.style, c.ex, 273, 115);
    EXPECT_EQ(l.close, c.close);
    EXPECT_EQ(l.maximize, c.maximize);
    EXPECT_EQ(l.minimize, c.minimize);
    EXPECT_EQ(l.help, c.help);
    EXPECT_EQ(l.minimizeEnabled, c.minEnabled);
    EXPECT_EQ(l.maximizeEnabled, c.maxEnabled);
    EXPECT_EQ(l.icon, c.icon);
    EXPECT_EQ(l.text, c.text);
  }
}

TEST(NonClientLayout, CaptionBarLeavesItsBottomLineToTheFrame) {
  const NonClientLayout l = ComputeNonClientLayout(WS_OVERLAPPEDWINDOW, 0, 273, 115);
  // The bar spans y 4..22 and the single row at y 22 is the caption line, so the client starts at
  // 23.
  EXPECT_EQ(l.captionBar, (RECT{4, 4, 269, 22}));
  EXPECT_EQ(l.captionLine, (RECT{4, 22, 269, 23}));
  // A tool window's caption is 14 pixels high: inside the 3-pixel dialog frame, the bar spans y
  // 3..17 and the line sits at y 17.
  const NonClientLayout small = ComputeNonClientLayout(WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, 100, 50);
  EXPECT_EQ(small.captionBar, (RECT{3, 3, 97, 17}));
}
