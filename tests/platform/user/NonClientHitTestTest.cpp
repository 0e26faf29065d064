// WM_NCHITTEST of the classic frame, checked with the zone table of
// NonClientHitTest.cpp and with text maps of whole windows.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/NonClientGeometry.h"
#include "platform/user/User.h"

using namespace win;
using win::internal::ComputeNonClientLayout;
using win::internal::HitTestNonClient;

namespace {

// Maps each hit-test code to one map character. Any code not listed becomes '!', so an unexpected
// code stands out in a failed comparison.
char CodeChar(LRESULT c) {
  switch (c) {
    case HTNOWHERE: return ' ';
    case HTCLIENT: return '.';
    case HTCAPTION: return 'c';
    case HTSYSMENU: return 'm';
    case HTMINBUTTON: return '_';
    case HTMAXBUTTON: return 'o';
    case HTCLOSE: return 'x';
    case HTHELP: return '?';
    case HTLEFT: return 'L';
    case HTRIGHT: return 'R';
    case HTTOP: return 'T';
    case HTBOTTOM: return 'B';
    case HTTOPLEFT: return '1';
    case HTTOPRIGHT: return '2';
    case HTBOTTOMLEFT: return '3';
    case HTBOTTOMRIGHT: return '4';
    case HTBORDER: return '#';
    case HTVSCROLL: return 'V';
    case HTHSCROLL: return 'H';
    case HTSIZE: return 'S';
    default: return '!';
  }
}

// One character per 2 x 2 pixels, sampled at their top-left pixel.
std::string HitMap(DWORD style, DWORD ex, int w, int h) {
  // The layout is computed once for the whole map and then hit-tested at every sampled point.
  const auto l = ComputeNonClientLayout(style, ex, w, h);
  std::string out;
  // Stepping by 2 turns a 96 x 64 window into 32 rows of 48 characters.
  for (int y = 0; y < h; y += 2) {
    // The points are in window coordinates, with (0, 0) at the window's top-left pixel.
    for (int x = 0; x < w; x += 2) out += CodeChar(HitTestNonClient(l, POINT{x, y}));
    out += '\n';
  }
  return out;
}

}  // namespace

// A sizing corner covers the first 23 pixels along each edge. The samples at x 0..22 therefore
// give the twelve '1' columns and x 24 is the first 'T'. At the right, x 74..94 give eleven '2'
// columns, since 96 - 23 = 73.
TEST(NonClientHitTest, MapOfASizableWindowWithScrollBars) {
  // Legend: 1 2 3 4 corners, L R T B edges, m icon, c caption, _ o x caption
  // buttons, V H scroll bars, S size box, . client.
  const std::string expected =
      "111111111111TTTTTTTTTTTTTTTTTTTTTTTTT22222222222\n"
      "111111111111TTTTTTTTTTTTTTTTTTTTTTTTT22222222222\n"
      "11mmmmmmmmmmcccccccccccccccccccccccccccccccccc22\n"
      "11mmmmmmmmmmcccccccc________oooooooocxxxxxxxxc22\n"
      "11mmmmmmmmmmcccccccc________oooooooocxxxxxxxxc22\n"
      "11mmmmmmmmmmcccccccc________oooooooocxxxxxxxxc22\n"
      "11mmmmmmmmmmcccccccc________oooooooocxxxxxxxxc22\n"
      "11mmmmmmmmmmcccccccc________oooooooocxxxxxxxxc22\n"
      "11mmmmmmmmmmcccccccc________oooooooocxxxxxxxxc22\n"
      "11mmmmmmmmmmcccccccc________oooooooocxxxxxxxxc22\n"
      "11mmmmmmmmmmcccccccccccccccccccccccccccccccccc22\n"
      "11cccccccccccccccccccccccccccccccccccccccccccc22\n"
      "LL....................................VVVVVVVVRR\n"
      "LL....................................VVVVVVVVRR\n"
      "LL....................................VVVVVVVVRR\n"
      "LL....................................VVVVVVVVRR\n"
      "LL....................................VVVVVVVVRR\n"
      "LL....................................VVVVVVVVRR\n"
      "LL....................................VVVVVVVVRR\n"
      "LL....................................VVVVVVVVRR\n"
      "LL....................................VVVVVVVVRR\n"
      "33....................................VVVVVVVV44\n"
      "33HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHSSSSSSSS44\n"
      "33HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHSSSSSSSS44\n"
      "33HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHSSSSSSSS44\n"
      "33HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHSSSSSSSS44\n"
      "33HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHSSSSSSSS44\n"
      "33HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHSSSSSSSS44\n"
      "33HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHSSSSSSSS44\n"
      "33HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHSSSSSSSS44\n"
      "333333333333BBBBBBBBBBBBBBBBBBBBBBBBB44444444444\n"
      "333333333333BBBBBBBBBBBBBBBBBBBBBBBBB44444444444\n";
  // The client is x 4..92 and y 23..60. The 16-pixel bars take x 76..92 (eight 'V' columns) and y
  // 44..60 (eight 'H' rows), and their corner is the size box.
  EXPECT_EQ(HitMap(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 0, 96, 64), expected);
}

// A 3-pixel dialog frame plus a 2-pixel client edge puts the client at {5, 24, 75, 35}. So the
// samples at x 4 and x 76, and the rows at y 22 and y 36, read '#'.
TEST(NonClientHitTest, MapOfAFixedDialogWithHelpAndClientEdge) {
  // # fixed frame and client edge, ? help button.
  const std::string expected =
      "########################################\n"
      "########################################\n"
      "##mmmmmmmmmcccccccccccccccccccccccccccc#\n"
      "##mmmmmmmmmcccccccccc????????cxxxxxxxxc#\n"
      "##mmmmmmmmmcccccccccc????????cxxxxxxxxc#\n"
      "##mmmmmmmmmcccccccccc????????cxxxxxxxxc#\n"
      "##mmmmmmmmmcccccccccc????????cxxxxxxxxc#\n"
      "##mmmmmmmmmcccccccccc????????cxxxxxxxxc#\n"
      "##mmmmmmmmmcccccccccc????????cxxxxxxxxc#\n"
      "##mmmmmmmmmcccccccccc????????cxxxxxxxxc#\n"
      "##mmmmmmmmmcccccccccccccccccccccccccccc#\n"
      "########################################\n"
      "###...................................##\n"
      "###...................................##\n"
      "###...................................##\n"
      "###...................................##\n"
      "###...................................##\n"
      "###...................................##\n"
      "########################################\n"
      "########################################\n";
  // There is no sizing frame, so corners and edges report HTBORDER. WS_EX_CONTEXTHELP puts '?'
  // where the minimise and maximise buttons would be.
  EXPECT_EQ(HitMap(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_CONTEXTHELP | WS_EX_CLIENTEDGE, 80, 40), expected);
}

// The rows of the zone table, one probe each, on a 273 x 115 window.
TEST(NonClientHitTest, ZoneTable) {
  // One probe: the zone's label, the window styles, a window-relative point, and the hit-test code
  // it must return.
  struct Case {
    const char* zone;
    DWORD style, ex;
    POINT p;
    LRESULT code;
  };
  // A sizable frame is 4 pixels wide and the caption ends at y 23, so the client of a 273 x 115
  // window is {4, 23, 269, 111}.
  constexpr DWORD kSizable = WS_OVERLAPPEDWINDOW;
  // A popup with a caption and system menu but no sizing frame gets the 3-pixel dialog frame,
  // whose every part reports HTBORDER.
  constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // clang-format off
  const Case cases[] = {
    {"outside, left",                 kSizable, 0, {-1, 50}, HTNOWHERE},
    {"outside, below",                kSizable, 0, {100, 115}, HTNOWHERE},
    {"client, first pixel",           kSizable, 0, {4, 23}, HTCLIENT},
    {"client, last pixel",            kSizable, 0, {268, 110}, HTCLIENT},
    {"left edge",                     kSizable, 0, {0, 60}, HTLEFT},
    {"right edge, inner pixel",       kSizable, 0, {269, 60}, HTRIGHT},
    {"top edge",                      kSizable, 0, {100, 0}, HTTOP},
    {"bottom edge",                   kSizable, 0, {100, 114}, HTBOTTOM},
    {"top-left corner",               kSizable, 0, {0, 0}, HTTOPLEFT},
    {"top-left along the left edge",  kSizable, 0, {1, 22}, HTTOPLEFT},
    {"left edge below the corner",    kSizable, 0, {1, 23}, HTLEFT},
    {"top-left along the top edge",   kSizable, 0, {22, 2}, HTTOPLEFT},
    {"top edge after the corner",     kSizable, 0, {23, 2}, HTTOP},
    {"top-right corner",              kSizable, 0, {272, 0}, HTTOPRIGHT},
    {"top-right along the top edge",  kSizable, 0, {250, 3}, HTTOPRIGHT},
    {"bottom-left corner",            kSizable, 0, {0, 114}, HTBOTTOMLEFT},
    {"bottom-left along the left",    kSizable, 0, {3, 92}, HTBOTTOMLEFT},
    {"bottom-right corner",           kSizable, 0, {272, 114}, HTBOTTOMRIGHT},
    {"maximised: frame is a border",  kSizable | WS_MAXIMIZE, 0, {0, 60}, HTBORDER},
    {"dialog frame",                  kDialog, 0, {1, 60}, HTBORDER},
    {"dialog frame corner",           kDialog, 0, {0, 0}, HTBORDER},
    {"border-only frame",             WS_POPUP | WS_BORDER, 0, {0, 10}, HTBORDER},
    {"close button",                  kSizable, 0, {251, 6}, HTCLOSE},
    {"close button, last pixel",      kSizable, 0, {266, 19}, HTCLOSE},
    {"gap before close",              kSizable, 0, {250, 10}, HTCAPTION},
    {"maximise button",               kSizable, 0, {248, 10}, HTMAXBUTTON},
    {"minimise button",               kSizable, 0, {232, 10}, HTMINBUTTON},
    {"above the buttons",             kSizable, 0, {255, 5}, HTCAPTION},
    {"disabled maximise still answers", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, {240, 10}, HTMAXBUTTON},
    {"help button",                   kDialog, WS_EX_CONTEXTHELP, {240, 10}, HTHELP},
    {"icon",                          kSizable, 0, {10, 10}, HTSYSMENU},
    {"icon slot's right end",         kSizable, 0, {22, 10}, HTSYSMENU},
    {"caption after the icon",        kSizable, 0, {23, 10}, HTCAPTION},
    {"caption line",                  kSizable, 0, {100, 22}, HTCAPTION},
    {"no system menu: no icon",       WS_CAPTION, 0, {10, 10}, HTCAPTION},
    {"vertical scroll bar",           kSizable | WS_VSCROLL, 0, {260, 50}, HTVSCROLL},
    {"horizontal scroll bar",         kSizable | WS_HSCROLL, 0, {50, 100}, HTHSCROLL},
    {"size box, sizable",             kSizable | WS_VSCROLL | WS_HSCROLL, 0, {260, 100}, HTSIZE},
    {"size box, fixed",               kDialog | WS_VSCROLL | WS_HSCROLL, 0, {260, 100}, HTBORDER},
    {"client edge",                   kSizable, WS_EX_CLIENTEDGE, {5, 60}, HTBORDER},
    {"static edge",                   WS_CHILD, WS_EX_STATICEDGE, {0, 60}, HTBORDER},
    {"bare child is all client",      WS_CHILD, 0, {0, 0}, HTCLIENT},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Every case uses the same 273 x 115 size, so the points in the table are comparable across
    // styles.
    const auto l = ComputeNonClientLayout(c.style, c.ex, 273, 115);
    // On failure, the zone label and the point identify the case that failed.
    EXPECT_EQ(HitTestNonClient(l, c.p), c.code) << c.zone << " at " << c.p.x << "," << c.p.y;
  }
}
