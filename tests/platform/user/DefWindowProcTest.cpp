// The default window procedure on live windows: text, redraw switching, close
// and system commands, icons, background, position notices, cursors, keyboard
// cues, colours and printing.
#include <gtest/gtest.h>

#include "FramePrinters.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/user/User.h"
#include "platform/user/UserInternal.h"

using namespace win;

namespace {

// One record per message a test window's procedure receives, kept in arrival order so tests can
// count messages or find the latest one.
struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Shared by both procedures, so messages from every window are mixed together; Count and Last
// filter by handle. Tests clear it just before the step they check.
std::vector<Logged> g_log;
// What the procedure of the "answering" windows returns for a message instead
// of passing it on (0: pass on).
UINT g_answerMsg = 0;
// Read only while g_answerMsg is nonzero.
LRESULT g_answer = 0;

// Records the message, then hands it to DefWindowProc, so the default behaviour itself is what
// each test observes.
LRESULT LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  g_log.push_back({hwnd, msg, wParam, lParam});
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Used as a parent: intercepting one message shows whether a child's DefWindowProc consults its
// parent and honours the parent's answer.
LRESULT AnsweringProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  g_log.push_back({hwnd, msg, wParam, lParam});
  if (g_answerMsg && msg == g_answerMsg) return g_answer;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class DefWindowProcTest : public ::testing::Test {
 protected:
  // Platform state is reset first so each test registers its classes and creates its windows
  // afresh. Only "Logged" has a background brush (the system-colour index plus one); the erase and
  // print tests rely on the other two classes having none.
  void SetUp() override {
    ResetPlatformForTesting();
    g_log.clear();
    g_answerMsg = 0;
    Register("Logged", LoggingProc, 0, MakeHandle<HBRUSH>(COLOR_WINDOW + 1));
    Register("Answering", AnsweringProc, 0, nullptr);
    Register("NoClose", LoggingProc, CS_NOCLOSE, nullptr);
  }
  void TearDown() override { ResetPlatformForTesting(); }

  // ASSERT_NE in a void helper returns only from the helper, so a failed registration is reported
  // but SetUp carries on.
  static void Register(const char* name, WNDPROC proc, UINT style, HBRUSH background) {
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClass(&wc), 0);
  }

  // Every top-level window gets the window rectangle (100, 50)-(373, 165). The client sizes,
  // screen points and window-DC pixels checked below are all derived from it.
  static HWND Top(const char* text = "", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, const char* cls = "Logged") {
    return CreateWindowEx(0, cls, text, style, 100, 50, 273, 115, nullptr, nullptr, nullptr, nullptr);
  }
  // Position and size are given in the parent's client coordinates.
  static HWND Child(HWND parent, int x, int y, int w, int h, const char* cls = "Logged", DWORD ex = 0) {
    return CreateWindowEx(ex, cls, "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr, nullptr, nullptr);
  }
  static int Count(HWND hwnd, UINT msg) {
    int n = 0;
    for (const Logged& l : g_log) n += (l.hwnd == hwnd && l.msg == msg);
    return n;
  }
  // Searches from the newest entry, so the latest matching message wins when a step sends several.
  static const Logged* Last(HWND hwnd, UINT msg) {
    for (auto it = g_log.rbegin(); it != g_log.rend(); ++it)
      if (it->hwnd == hwnd && it->msg == msg) return &*it;
    return nullptr;
  }
};

// A 24-bit memory DC of the given size, filled black.
struct MemoryDC {
  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  // A negative height makes the DIB top-down, so GetPixel row 0 is the top row.
  MemoryDC(int w, int h) {
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bmp));
  }
  // The original bitmap is put back before the DC and then the bitmap are deleted, so the bitmap
  // is never deleted while it is still selected.
  ~MemoryDC() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bmp));
  }
};

}  // namespace

TEST_F(DefWindowProcTest, CreationTextIsStoredAndReadBack) {
  HWND w = Top("Заголовок");
  ASSERT_TRUE(w);
  EXPECT_EQ(GetWindowTextString(w), "Заголовок");
  EXPECT_TRUE(SetWindowText(w, "Other"));
  EXPECT_EQ(GetWindowTextString(w), "Other");
  // The length counts bytes: "Other" is 5.
  EXPECT_EQ(SendMessage(w, WM_GETTEXTLENGTH, 0, 0), 5);
  EXPECT_TRUE(SendMessage(w, WM_SETTEXT, 0, 0));  // NULL text empties it
  EXPECT_EQ(SendMessage(w, WM_GETTEXTLENGTH, 0, 0), 0);
}

// The size passed in includes the terminating NUL, so at most size - 1 bytes of text are copied,
// then cut back to a whole sequence. Example: "Жук" into 6 leaves room for 5 bytes, which end
// inside "к", so 4 bytes ("Жу") are copied. "€x" into 3 leaves 2 bytes, but "€" needs 3, so
// nothing is copied. The return value is the number of bytes copied.
TEST_F(DefWindowProcTest, GetTextTruncatesToWholeUtf8Sequences) {
  struct Case {
    const char* text;
    WPARAM size;
    const char* expected;
  };
  // "Жук" is three two-byte letters; "aЖb" mixes one- and two-byte ones.
  const Case cases[] = {
      {"Жук", 1, ""},    {"Жук", 2, ""},       {"Жук", 3, "Ж"},     {"Жук", 4, "Ж"},
      {"Жук", 6, "Жу"},  {"Жук", 7, "Жук"},    {"Жук", 100, "Жук"}, {"aЖb", 2, "a"},
      {"aЖb", 3, "a"},   {"aЖb", 4, "aЖ"},     {"aЖb", 5, "aЖb"},   {"€x", 3, ""},
      {"€x", 4, "€"},    {"plain", 3, "pl"},
  };
  HWND w = Top();
  for (const Case& c : cases) {
    SetWindowText(w, c.text);
    char buf[128];
    // Filling with '#' makes a missing terminator or an overrun show up in EXPECT_STREQ.
    std::memset(buf, '#', sizeof buf);
    const LRESULT n = SendMessage(w, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, c.expected) << c.text << " into " << c.size;
    EXPECT_EQ(n, static_cast<LRESULT>(std::strlen(c.expected))) << c.text << " into " << c.size;
  }
  // A size of 0 must write nothing, not even a NUL. A null buffer returns 0.
  char untouched = '#';
  EXPECT_EQ(SendMessage(w, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&untouched)), 0);
  EXPECT_EQ(untouched, '#');
  EXPECT_EQ(SendMessage(w, WM_GETTEXT, 10, 0), 0);
}

TEST_F(DefWindowProcTest, SetRedrawTogglesVisibilityWithoutMessages) {
  HWND w = Top();
  // Pumping first lets the creation and show messages finish, so the log afterwards holds only
  // what WM_SETREDRAW causes.
  PumpPendingMessages();
  g_log.clear();
  SendMessage(w, WM_SETREDRAW, FALSE, 0);
  EXPECT_FALSE(GetWindowLongPtr(w, GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(IsWindowVisible(w));
  SendMessage(w, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(GetWindowLongPtr(w, GWL_STYLE) & WS_VISIBLE);
  PumpPendingMessages();
  // Only the two WM_SETREDRAW themselves: no style, show or paint messages.
  ASSERT_EQ(g_log.size(), 2u);
  EXPECT_EQ(g_log[0].msg, WM_SETREDRAW);
  EXPECT_EQ(g_log[1].msg, WM_SETREDRAW);
}

TEST_F(DefWindowProcTest, SysCloseSendsCloseWhichDestroys) {
  // The second command sets low bits that must be ignored: it must still be read as SC_CLOSE.
  for (WPARAM command : {SC_CLOSE, SC_CLOSE | 0x3}) {
    HWND w = Top();
    g_log.clear();
    SendMessage(w, WM_SYSCOMMAND, command, 0);
    EXPECT_EQ(Count(w, WM_CLOSE), 1);
    EXPECT_EQ(Count(w, WM_DESTROY), 1);
    EXPECT_FALSE(IsWindow(w));
  }
}

// A CS_NOCLOSE class turns SC_CLOSE into a no-op, so no WM_CLOSE is sent.
TEST_F(DefWindowProcTest, NoCloseClassIgnoresSysClose) {
  HWND w = Top("", WS_OVERLAPPEDWINDOW | WS_VISIBLE, "NoClose");
  SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(Count(w, WM_CLOSE), 0);
  EXPECT_TRUE(IsWindow(w));
}

TEST_F(DefWindowProcTest, AltF4ClosesTheTopLevelWindowOfAChild) {
  HWND top = Top();
  HWND child = Child(top, 10, 10, 50, 20);
  // KF_ALTDOWN in the high word of lParam marks Alt as held. Sent to the child, the close still
  // reaches the top-level window.
  SendMessage(child, WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(static_cast<LONG>(KF_ALTDOWN) << 16));
  EXPECT_FALSE(IsWindow(top));
  // F4 without Alt does nothing.
  HWND other = Top();
  SendMessage(other, WM_SYSKEYDOWN, VK_F4, 0);
  EXPECT_TRUE(IsWindow(other));
}

TEST_F(DefWindowProcTest, SysCommandsMinimiseMaximiseRestore) {
  HWND w = Top();
  SendMessage(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(w));
  SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(w));
  // As with SC_CLOSE, the extra low bits must not change the command.
  SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE | 0x2, 0);
  EXPECT_TRUE(IsIconic(w));
  SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(w));
}

TEST_F(DefWindowProcTest, SetIconReturnsThePreviousOne) {
  HWND w = Top();
  HICON a = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_APPLICATION));
  HICON b = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_WARNING));
  // The small-icon slot starts empty, so the first set returns 0. The big slot is separate and
  // stays 0.
  EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(HandleValue(a))), 0);
  EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(HandleValue(b))),
            static_cast<LRESULT>(HandleValue(a)));
  EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_SMALL, 0), static_cast<LRESULT>(HandleValue(b)));
  EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_BIG, 0), 0);
}

TEST_F(DefWindowProcTest, EraseBackgroundFillsWithTheClassBrush) {
  HWND w = Top();
  MemoryDC mem(300, 150);
  // A return of 1 means the background was erased.
  EXPECT_EQ(SendMessage(w, WM_ERASEBKGND, HandleValue(mem.dc), 0), 1);
  EXPECT_EQ(GetPixel(mem.dc, 0, 0), GetSysColor(COLOR_WINDOW));
  // The fill covers only the 265 x 88 client rectangle from the DC origin: (264, 87) is its last
  // pixel, and (265, 88) keeps the DIB's black.
  EXPECT_EQ(GetPixel(mem.dc, 264, 87), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetPixel(mem.dc, 265, 88), RGB(0, 0, 0));  // outside the 265 x 88 client area

  // Without a class brush nothing is erased, and 0 is returned.
  HWND bare = Top("", WS_OVERLAPPEDWINDOW, "Answering");
  EXPECT_EQ(SendMessage(bare, WM_ERASEBKGND, HandleValue(mem.dc), 0), 0);
}

// A WS_EX_CLIENTEDGE child moved to (30, 40) at 80 x 60 has a 2-pixel edge on each side. Its
// client area therefore starts at (32, 42) and measures 76 x 56.
TEST_F(DefWindowProcTest, WindowPosChangedReportsMoveAndSize) {
  HWND top = Top();
  HWND child = Child(top, 10, 10, 50, 20, "Logged", WS_EX_CLIENTEDGE);
  g_log.clear();
  SetWindowPos(child, nullptr, 30, 40, 80, 60, SWP_NOZORDER | SWP_NOACTIVATE);
  const Logged* move = Last(child, WM_MOVE);
  const Logged* size = Last(child, WM_SIZE);
  ASSERT_TRUE(move && size);
  // The client origin in the parent's client coordinates, inside the 2-pixel edge.
  EXPECT_EQ(GET_X_LPARAM(move->lParam), 32);
  EXPECT_EQ(GET_Y_LPARAM(move->lParam), 42);
  EXPECT_EQ(size->wParam, SIZE_RESTORED);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(size->lParam)), 76);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(size->lParam)), 56);

  g_log.clear();
  // SWP_NOMOVE changes only the size, so WM_SIZE is sent without WM_MOVE.
  SetWindowPos(child, nullptr, 0, 0, 90, 60, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  EXPECT_EQ(Count(child, WM_MOVE), 0);
  EXPECT_EQ(Count(child, WM_SIZE), 1);

  g_log.clear();
  ShowWindow(top, SW_MAXIMIZE);
  ASSERT_TRUE(Last(top, WM_SIZE));
  EXPECT_EQ(Last(top, WM_SIZE)->wParam, SIZE_MAXIMIZED);
}

// The 273 x 115 frame insets the client area by 4 on the left, right and bottom and by 23 at the
// top. This gives 265 x 88 at screen (104, 73).
TEST_F(DefWindowProcTest, ClientAreaOfTheMainWindowSize) {
  HWND w = Top();
  RECT client;
  ASSERT_TRUE(GetClientRect(w, &client));
  EXPECT_EQ(client, (RECT{0, 0, 265, 88}));
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  EXPECT_EQ(origin, (POINT{104, 73}));

  NCCALCSIZE_PARAMS params;
  params.rgrc[0] = RECT{100, 50, 373, 165};
  // With TRUE, rgrc[0] is shrunk in place by the same insets. With FALSE, lParam is a plain RECT,
  // so (0, 0, 100, 100) becomes (4, 23, 96, 96).
  EXPECT_EQ(SendMessage(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params)), 0);
  EXPECT_EQ(params.rgrc[0], (RECT{104, 73, 369, 161}));
  RECT r{0, 0, 100, 100};
  SendMessage(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r, (RECT{4, 23, 96, 96}));
}

TEST_F(DefWindowProcTest, HitTestTakesScreenCoordinates) {
  HWND w = Top();
  // lParam holds screen coordinates: (355, 60) lies on the close button. (100, 50) is the window's
  // top-left pixel, a sizing corner, and x = 99 lies just outside the window.
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, PointToLParam(100 + 255, 50 + 10)), HTCLOSE);
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, PointToLParam(100 + 50, 50 + 50)), HTCLIENT);
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, PointToLParam(100, 50)), HTTOPLEFT);
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, PointToLParam(99, 50)), HTNOWHERE);
}

TEST_F(DefWindowProcTest, NcActivateRecordsTheLook) {
  HWND w = Top();
  // WM_NCACTIVATE returns TRUE either way, and internal::GetFrameActive reads back which look was
  // recorded.
  EXPECT_EQ(SendMessage(w, WM_NCACTIVATE, FALSE, 0), TRUE);
  EXPECT_FALSE(internal::GetFrameActive(w));
  EXPECT_EQ(SendMessage(w, WM_NCACTIVATE, TRUE, 0), TRUE);
  EXPECT_TRUE(internal::GetFrameActive(w));
}

TEST_F(DefWindowProcTest, SetCursorByHitCodeAndParentFirst) {
  struct Case {
    LRESULT hit;
    int cursor;
  };
  // Each edge maps to its sizing cursor, and HTSIZE shares the diagonal one. Caption, button and
  // plain border hits get the arrow.
  const Case cases[] = {
      {HTLEFT, IDC_SIZEWE},          {HTRIGHT, IDC_SIZEWE},         {HTTOP, IDC_SIZENS},
      {HTBOTTOM, IDC_SIZENS},        {HTTOPLEFT, IDC_SIZENWSE},     {HTBOTTOMRIGHT, IDC_SIZENWSE},
      {HTTOPRIGHT, IDC_SIZENESW},    {HTBOTTOMLEFT, IDC_SIZENESW},  {HTSIZE, IDC_SIZENWSE},
      {HTCAPTION, IDC_ARROW},        {HTCLOSE, IDC_ARROW},          {HTBORDER, IDC_ARROW},
  };
  HWND w = Top();
  for (const Case& c : cases) {
    // Clearing the cursor first stops one case's result from passing for the next. In the lParam,
    // the hit code is the low word and the mouse message the high word.
    SetCursor(nullptr);
    EXPECT_EQ(SendMessage(w, WM_SETCURSOR, HandleValue(w), MAKELPARAM(static_cast<WORD>(c.hit), WM_MOUSEMOVE)), TRUE);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, MAKEINTRESOURCE(c.cursor))) << "hit " << c.hit;
  }

  // A parent that answers TRUE decides for its child.
  HWND parent = Top("", WS_OVERLAPPEDWINDOW | WS_VISIBLE, "Answering");
  HWND child = Child(parent, 0, 0, 50, 50);
  // The parent answers TRUE, so the child's DefWindowProc returns TRUE without setting a cursor.
  // The cursor stays null, and the parent saw exactly one WM_SETCURSOR.
  g_answerMsg = WM_SETCURSOR;
  g_answer = TRUE;
  SetCursor(nullptr);
  EXPECT_EQ(SendMessage(child, WM_SETCURSOR, HandleValue(child), MAKELPARAM(HTLEFT, WM_MOUSEMOVE)), TRUE);
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_EQ(Count(parent, WM_SETCURSOR), 1);
}

TEST_F(DefWindowProcTest, MouseActivateAsksTheParentOfAChild) {
  HWND parent = Top("", WS_OVERLAPPEDWINDOW | WS_VISIBLE, "Answering");
  HWND child = Child(parent, 0, 0, 50, 50);
  // With no answer, the parent's own DefWindowProc gives MA_ACTIVATE, which the child returns.
  // Once the parent answers MA_NOACTIVATE, that value is passed through.
  EXPECT_EQ(SendMessage(child, WM_MOUSEACTIVATE, HandleValue(parent), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_ACTIVATE);
  g_answerMsg = WM_MOUSEACTIVATE;
  g_answer = MA_NOACTIVATE;
  EXPECT_EQ(SendMessage(child, WM_MOUSEACTIVATE, HandleValue(parent), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
}

TEST_F(DefWindowProcTest, MouseWheelGoesUpToTheParent) {
  HWND parent = Top();
  HWND child = Child(parent, 0, 0, 50, 50);
  // The child's DefWindowProc forwards the wheel message, so the parent receives it exactly once.
  SendMessage(child, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), PointToLParam(5, 5));
  EXPECT_EQ(Count(parent, WM_MOUSEWHEEL), 1);
}

TEST_F(DefWindowProcTest, KeyboardCuesFollowFromTheTopDown) {
  HWND top = Top();
  HWND child = Child(top, 0, 0, 50, 50);
  HWND grandChild = Child(child, 0, 0, 10, 10);
  // No cue flags are set at first.
  EXPECT_EQ(SendMessage(top, WM_QUERYUISTATE, 0, 0), 0);
  // A child's request goes to the top, which updates everyone.
  SendMessage(grandChild, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  for (HWND w : {top, child, grandChild}) EXPECT_EQ(SendMessage(w, WM_QUERYUISTATE, 0, 0), UISF_HIDEFOCUS);
  // WM_UPDATEUISTATE sent to the top reaches its descendants, adding UISF_HIDEACCEL to the flag
  // already set.
  SendMessage(top, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), 0);
  EXPECT_EQ(SendMessage(grandChild, WM_QUERYUISTATE, 0, 0), UISF_HIDEFOCUS | UISF_HIDEACCEL);
  SendMessage(child, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
  EXPECT_EQ(SendMessage(grandChild, WM_QUERYUISTATE, 0, 0), 0);
  // Nothing changes: no update goes out.
  g_log.clear();
  // Clearing a flag that is already clear leaves the state unchanged, so no WM_UPDATEUISTATE is
  // sent.
  SendMessage(top, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  EXPECT_EQ(Count(top, WM_UPDATEUISTATE), 0);
}

TEST_F(DefWindowProcTest, ControlColoursByKind) {
  HWND w = Top();
  MemoryDC mem(4, 4);
  struct Case {
    UINT msg;
    int brush, text, back;
  };
  // Each message returns a brush and sets the DC's text and background colours. The scroll bar
  // pairs its own brush with button text on a face background.
  const Case cases[] = {
      {WM_CTLCOLOREDIT, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_WINDOW},
      {WM_CTLCOLORLISTBOX, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_WINDOW},
      {WM_CTLCOLORBTN, COLOR_3DFACE, COLOR_BTNTEXT, COLOR_3DFACE},
      {WM_CTLCOLORSTATIC, COLOR_3DFACE, COLOR_BTNTEXT, COLOR_3DFACE},
      {WM_CTLCOLORDLG, COLOR_3DFACE, COLOR_BTNTEXT, COLOR_3DFACE},
      {WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR, COLOR_BTNTEXT, COLOR_3DFACE},
  };
  for (const Case& c : cases) {
    // The odd text colour set beforehand catches a message that leaves the text colour untouched.
    SetTextColor(mem.dc, RGB(1, 2, 3));
    const LRESULT brush = SendMessage(w, c.msg, HandleValue(mem.dc), 0);
    EXPECT_EQ(brush, static_cast<LRESULT>(HandleValue(GetSysColorBrush(c.brush)))) << c.msg;
    EXPECT_EQ(GetTextColor(mem.dc), GetSysColor(c.text)) << c.msg;
    EXPECT_EQ(GetBkColor(mem.dc), GetSysColor(c.back)) << c.msg;
  }
}

TEST_F(DefWindowProcTest, PrintDrawsFrameClientAndChildrenAtTheirPlaces) {
  // This class has no brush, so the client area stays black. The red child, at client (10, 20) and
  // 30 x 15, lands at window-DC x 14..43 and y 43..57, offset by the client origin (4, 23). (43,
  // 57) is its last red pixel, and (44, 58) lies outside it.
  HWND top = Top("", WS_OVERLAPPEDWINDOW | WS_VISIBLE, "NoClose");  // no background brush
  Register("Red", LoggingProc, 0, CreateSolidBrush(RGB(255, 0, 0)));
  Child(top, 10, 20, 30, 15, "Red");
  MemoryDC mem(273, 115);
  SendMessage(top, WM_PRINT, HandleValue(mem.dc), PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN);
  // The frame's outer light line, the caption's left end, the child at client (10, 20).
  EXPECT_EQ(GetPixel(mem.dc, 0, 50), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(GetPixel(mem.dc, 4, 10), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(GetPixel(mem.dc, 4 + 10, 23 + 20), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(mem.dc, 4 + 39, 23 + 34), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(mem.dc, 4 + 40, 23 + 35), RGB(0, 0, 0));

  // PRF_CHECKVISIBLE skips a hidden window.
  MemoryDC other(273, 115);
  // Once the window is hidden, PRF_CHECKVISIBLE makes WM_PRINT draw nothing, so the frame pixel
  // stays black.
  ShowWindow(top, SW_HIDE);
  SendMessage(top, WM_PRINT, HandleValue(other.dc), PRF_CHECKVISIBLE | PRF_NONCLIENT);
  EXPECT_EQ(GetPixel(other.dc, 0, 50), RGB(0, 0, 0));
}

TEST_F(DefWindowProcTest, StaleWindowIsRefusedQuietly) {
  HWND w = Top("text");
  DestroyWindow(w);
  char buf[8] = "xxxxxxx";
  EXPECT_EQ(DefWindowProc(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 0);
  EXPECT_EQ(DefWindowProc(w, WM_NCHITTEST, 0, 0), 0);
  EXPECT_EQ(DefWindowProc(w, WM_NCPAINT, 1, 0), 0);
  EXPECT_EQ(DefWindowProc(w, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0), 0);
  // Every call on the destroyed handle returns 0; the error code is checked after the last one.
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(DefWindowProcTest, NcPaintKeepsToTheRegionAndOffTheClientArea) {
  HWND w = Top();
  PumpPendingMessages();
  const COLORREF black = RGB(0, 0, 0);
  HDC dc = GetWindowDC(w);
  const RECT all{0, 0, 273, 115};
  // Painting the whole window DC black first means any pixel that is not black afterwards was
  // drawn by WM_NCPAINT.
  FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

  // In window-DC terms, the region covers columns 0..9 of the whole height. The client pixel (5,
  // 30) lies inside it but must stay black.
  HRGN left = CreateRectRgn(100, 50, 110, 165);  // screen coordinates: the left ten columns
  SendMessage(w, WM_NCPAINT, HandleValue(left), 0);
  EXPECT_NE(GetPixel(dc, 0, 60), black);    // frame inside the region
  EXPECT_NE(GetPixel(dc, 6, 10), black);    // the icon's slot inside the region
  EXPECT_EQ(GetPixel(dc, 150, 10), black);  // caption outside it
  EXPECT_EQ(GetPixel(dc, 5, 30), black);    // client area inside it

  // A wParam of 1 means the whole frame. Rows 10 and 12 of the caption then match, showing its
  // background was filled.
  SendMessage(w, WM_NCPAINT, 1, 0);
  EXPECT_EQ(GetPixel(dc, 150, 10), GetPixel(dc, 150, 12));
  EXPECT_NE(GetPixel(dc, 150, 10), black);
  EXPECT_EQ(GetPixel(dc, 50, 50), black);  // never the client area
  ReleaseDC(w, dc);
  DeleteObject(reinterpret_cast<HGDIOBJ>(left));
}

TEST_F(DefWindowProcTest, SetTextRepaintsTheCaption) {
  HWND w = Top();
  PumpPendingMessages();
  // Counts caption-text-coloured pixels in the caption strip x 24..214, y 4..21. With an empty
  // title the count is 0.
  auto textPixels = [&] {
    HDC dc = GetWindowDC(w);
    int n = 0;
    for (int y = 4; y < 22; ++y)
      for (int x = 24; x < 215; ++x) n += GetPixel(dc, x, y) == GetSysColor(COLOR_CAPTIONTEXT);
    ReleaseDC(w, dc);
    return n;
  };
  EXPECT_EQ(textPixels(), 0);
  SetWindowText(w, "Шаг");
  // SetWindowText repaints the caption at once, with no pump in between, so the new title's pixels
  // appear.
  EXPECT_GT(textPixels(), 20);
  SendMessage(w, WM_NCACTIVATE, FALSE, 0);  // inactive text has its own colour
  EXPECT_EQ(textPixels(), 0);
}
