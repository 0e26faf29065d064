// The button's press rules (the table of ButtonPress.h) and the "Button"
// class driven by injected input.
#include <gtest/gtest.h>

#include <vector>

#include "ControlTestSupport.h"
#include "platform/controls/ButtonPress.h"

using namespace win;
using namespace win::internal;
using win::test::ControlTest;
using win::test::Log;

namespace {

// The rows of ButtonPress.h's table, each as a sequence from idle.
struct PressCase {
  // The events run from a fresh ButtonPress; the three fields after them are its expected end
  // state and totals.
  const char* name;
  std::vector<ButtonEvent> events;
  bool pushedAfter;
  int clicks;
  bool holdsCapture;  // capture taken and not released
};

// E.g. "down, off, back": the button shows pushed again, no click has fired yet and the capture is
// still held.
const PressCase kPressCases[] = {
    {"down", {ButtonEvent::MouseDown}, true, 0, true},
    {"down, off", {ButtonEvent::MouseDown, ButtonEvent::MouseMoveOutside}, false, 0, true},
    {"down, off, back", {ButtonEvent::MouseDown, ButtonEvent::MouseMoveOutside, ButtonEvent::MouseMoveInside}, true, 0,
     true},
    {"down, up inside", {ButtonEvent::MouseDown, ButtonEvent::MouseUpInside}, false, 1, false},
    {"down, off, up outside", {ButtonEvent::MouseDown, ButtonEvent::MouseMoveOutside, ButtonEvent::MouseUpOutside},
     false, 0, false},
    {"down, capture lost, up", {ButtonEvent::MouseDown, ButtonEvent::CaptureLost, ButtonEvent::MouseUpInside}, false, 0,
     false},
    {"space", {ButtonEvent::SpaceDown, ButtonEvent::SpaceUp}, false, 1, false},
    {"space up alone", {ButtonEvent::SpaceUp}, false, 0, false},
    {"space during mouse press", {ButtonEvent::MouseDown, ButtonEvent::SpaceDown, ButtonEvent::SpaceUp}, true, 0, true},
    {"mouse during space press", {ButtonEvent::SpaceDown, ButtonEvent::MouseDown, ButtonEvent::MouseUpInside}, true, 0,
     false},
    {"focus lost while held", {ButtonEvent::MouseDown, ButtonEvent::FocusLost, ButtonEvent::MouseUpInside}, false, 0,
     false},
    {"focus lost during space", {ButtonEvent::SpaceDown, ButtonEvent::FocusLost, ButtonEvent::SpaceUp}, false, 0,
     false},
};

// Sums the reactions. Each take of capture adds 1 and each release subtracts 1, and CaptureLost
// resets the counter; the capture is held exactly when the counter ends at 1.
TEST(ButtonPressRules, FollowTheTable) {
  for (const PressCase& c : kPressCases) {
    ButtonPress press;
    int clicks = 0, captures = 0;
    for (ButtonEvent e : c.events) {
      const ButtonReaction r = ApplyButtonEvent(press, e);
      clicks += r.click;
      captures += r.takeCapture ? 1 : 0;
      captures -= r.releaseCapture ? 1 : 0;
      if (e == ButtonEvent::CaptureLost) captures = 0;  // another window holds it now
    }
    EXPECT_EQ(press.pushed, c.pushedAfter) << c.name;
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_EQ(captures == 1, c.holdsCapture) << c.name;
  }
}

class ButtonTest : public ControlTest {};

// Returns the state bits; a destroyed handle gives 0, as the last test shows.
LRESULT State(HWND b) { return SendMessage(b, BM_GETSTATE, 0, 0); }

TEST_F(ButtonTest, ClickInsideNotifiesOnceAndReleaseOutsideNotAtAll) {
  HWND b = Make(WC_BUTTON, "&Go", BS_PUSHBUTTON, 10, 10, 80, 24, 101);
  // (40,12) is inside the 80x24 button. The press takes capture and focus and shows pushed, but
  // BN_CLICKED waits for the release.
  Press(b, 40, 12);
  EXPECT_EQ(GetCapture(), b);
  EXPECT_EQ(State(b) & (BST_PUSHED | BST_FOCUS), static_cast<LRESULT>(BST_PUSHED | BST_FOCUS));
  EXPECT_TRUE(Commands(BN_CLICKED).empty()) << "nothing before the release";
  Release();
  ASSERT_EQ(Commands(BN_CLICKED).size(), 1u);
  EXPECT_EQ(Commands(BN_CLICKED)[0].id, 101);
  EXPECT_EQ(State(b) & BST_PUSHED, 0);
  EXPECT_EQ(GetCapture(), nullptr);

  // Clears the log, so Commands sees only the second gesture.
  Log().clear();
  Press(b, 40, 12);
  // (200,100) lies off the button and (20,5) on it. Releasing after moving off again gives no
  // click, but the capture is still freed.
  MoveTo(b, 200, 100);
  EXPECT_EQ(State(b) & BST_PUSHED, 0) << "off the button it shows unpushed";
  MoveTo(b, 20, 5);
  EXPECT_NE(State(b) & BST_PUSHED, 0) << "back on it, pushed again";
  MoveTo(b, 200, 100);
  Release();
  EXPECT_TRUE(Commands(BN_CLICKED).empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceClicksAndBmClickClicks) {
  HWND b = Make(WC_BUTTON, "OK", BS_DEFPUSHBUTTON, 10, 10, 80, 24, 1);
  // Space acts only on the focused button: key down shows it pushed, key up sends the click.
  SetFocus(b);
  InjectKey(VK_SPACE, true);
  PumpPendingMessages();
  EXPECT_NE(State(b) & BST_PUSHED, 0);
  EXPECT_TRUE(Commands(BN_CLICKED).empty());
  InjectKey(VK_SPACE, false);
  PumpPendingMessages();
  EXPECT_EQ(Commands(BN_CLICKED).size(), 1u);

  // BM_CLICK clicks at once, raising the count to 2; once the button is disabled it adds nothing.
  SendMessage(b, BM_CLICK, 0, 0);
  EXPECT_EQ(Commands(BN_CLICKED).size(), 2u);
  EnableWindow(b, FALSE);
  SendMessage(b, BM_CLICK, 0, 0);
  EXPECT_EQ(Commands(BN_CLICKED).size(), 2u) << "a disabled button does not click";
}

TEST_F(ButtonTest, AutoCheckBoxesCycleAndAutoRadioButtonsUncheckTheirGroup) {
  HWND check = Make(WC_BUTTON, "Check", BS_AUTOCHECKBOX, 10, 10, 100, 20, 1);
  HWND tri = Make(WC_BUTTON, "Three", BS_AUTO3STATE, 10, 35, 100, 20, 2);
  HWND r1 = Make(WC_BUTTON, "One", BS_AUTORADIOBUTTON | WS_GROUP, 10, 60, 100, 20, 3);
  HWND r2 = Make(WC_BUTTON, "Two", BS_AUTORADIOBUTTON, 10, 85, 100, 20, 4);
  HWND r3 = Make(WC_BUTTON, "Three", BS_AUTORADIOBUTTON, 10, 110, 100, 20, 5);
  // WS_GROUP starts a new group here, so r1 to r3 form one group that ends before this button.
  HWND other = Make(WC_BUTTON, "Other group", BS_AUTORADIOBUTTON | WS_GROUP, 10, 135, 100, 20, 6);
  SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);

  // The auto check box toggles on each click; the three-state one cycles through checked,
  // indeterminate and unchecked.
  const std::vector<LRESULT> expectedCheck{BST_CHECKED, BST_UNCHECKED, BST_CHECKED};
  for (LRESULT expected : expectedCheck) {
    SendMessage(check, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), expected);
  }
  const std::vector<LRESULT> expectedTri{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED};
  for (LRESULT expected : expectedTri) {
    SendMessage(tri, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(tri, BM_GETCHECK, 0, 0), expected);
  }

  // r2 is clicked by mouse, then r1 and r3 by BM_CLICK. Each check clears the rest of the group,
  // leaving only r3 checked.
  Press(r2, 5, 10);
  Release();
  SendMessage(r1, BM_CLICK, 0, 0);
  SendMessage(r3, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group is left alone";
  EXPECT_NE(GetWindowLongPtr(r3, GWL_STYLE) & WS_TABSTOP, 0) << "the checked radio button is the group's tab stop";
  EXPECT_EQ(GetWindowLongPtr(r1, GWL_STYLE) & WS_TABSTOP, 0);
  // 9 = 3 check-box clicks + 3 three-state clicks + 3 radio clicks; the BM_SETCHECK on other sends
  // none.
  EXPECT_EQ(Commands(BN_CLICKED).size(), 9u);
}

TEST_F(ButtonTest, OwnerDrawnButtonsAskTheParentWithTheirState) {
  std::vector<UINT> states;
  std::vector<UINT> actions;
  // The parent's WM_DRAWITEM is caught here. The hook records state and action and returns true
  // with TRUE as the result to mark it handled.
  win::test::ParentHook() = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT& r) {
    if (msg != WM_DRAWITEM) return false;
    const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    EXPECT_EQ(dis->CtlType, ODT_BUTTON);
    EXPECT_EQ(dis->CtlID, 7u);
    states.push_back(dis->itemState);
    actions.push_back(dis->itemAction);
    r = TRUE;
    return true;
  };
  HWND b = Make(WC_BUTTON, "Drawn", BS_OWNERDRAW, 10, 10, 80, 24, 7);
  // The hook is set before Make, so the paint that comes with creation is recorded.
  ASSERT_FALSE(states.empty()) << "the first paint draws it";
  EXPECT_EQ(states.back(), 0u);
  EXPECT_EQ(actions.back(), static_cast<UINT>(ODA_DRAWENTIRE));

  // The press redraws with ODA_SELECT, showing selected and focused; the release clears selected
  // but keeps focus.
  Press(b, 10, 10);
  EXPECT_EQ(states.back() & (ODS_SELECTED | ODS_FOCUS), static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
  EXPECT_EQ(actions.back(), static_cast<UINT>(ODA_SELECT));
  Release();
  EXPECT_EQ(states.back() & ODS_SELECTED, 0u);
  EXPECT_NE(states.back() & ODS_FOCUS, 0u);

  // Disabling and forcing a repaint must report ODS_DISABLED. The single click counted is the
  // earlier press and release.
  EnableWindow(b, FALSE);
  InvalidateRect(b, nullptr, TRUE);
  PumpPendingMessages();
  EXPECT_NE(states.back() & ODS_DISABLED, 0u);
  EXPECT_EQ(Commands(BN_CLICKED).size(), 1u);
}

TEST_F(ButtonTest, DialogCodesStylesAndFonts) {
  struct Case {
    DWORD style;
    LRESULT code;
  };
  // Push buttons say whether they are the default, radio buttons add the radio flag and the group
  // box reports itself as static.
  const Case cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}, {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON}, {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_CHECKBOX, DLGC_BUTTON},                          {BS_GROUPBOX, DLGC_STATIC},
      {BS_OWNERDRAW, DLGC_BUTTON},
  };
  for (const Case& c : cases) {
    HWND b = Make(WC_BUTTON, "x", c.style, 0, 0, 50, 20, 1);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
    // Destroyed each time, so the next case starts fresh with the same id.
    DestroyWindow(b);
  }
  HWND b = Make(WC_BUTTON, "x", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 50, 20, 1);
  // BM_SETSTYLE replaces only the button type bits; WS_TABSTOP and WS_CHILD survive.
  SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLongPtr(b, GWL_STYLE) & (BS_TYPEMASK | WS_TABSTOP | WS_CHILD),
            static_cast<LONG_PTR>(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_CHILD));
  HFONT font = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  // WM_GETFONT returns the same handle given to WM_SETFONT; the font is deleted only after the
  // checks.
  SendMessage(b, WM_SETFONT, static_cast<WPARAM>(HandleValue(font)), TRUE);
  EXPECT_EQ(SendMessage(b, WM_GETFONT, 0, 0), static_cast<LRESULT>(HandleValue(font)));
  SetWindowText(b, "New");
  EXPECT_EQ(GetWindowTextString(b), "New");
  DeleteObject(font);
}

TEST_F(ButtonTest, GroupBoxesLetClicksThrough) {
  HWND group = Make(WC_BUTTON, "Group", BS_GROUPBOX, 10, 10, 200, 100, 9);
  const POINT p = At(group, 100, 50);
  // HTTRANSPARENT over its interior makes WindowFromPoint pass through the group box to the
  // parent.
  EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, PointToLParam(p.x, p.y)), HTTRANSPARENT);
  EXPECT_EQ(WindowFromPoint(p), parent_);
}

TEST_F(ButtonTest, StaleHandlesFailQuietly) {
  HWND b = Make(WC_BUTTON, "x", BS_PUSHBUTTON, 0, 0, 50, 20, 1);
  DestroyWindow(b);
  // A destroyed handle answers 0 to both messages and leaves ERROR_INVALID_WINDOW_HANDLE as the
  // last error.
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 0);
  EXPECT_EQ(SendMessage(b, BM_CLICK, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace

namespace {

// Printing and skins hand the controls a DC of their own in WM_PAINT's
// wParam or with WM_PRINTCLIENT.
TEST_F(ButtonTest, ControlsPaintIntoAGivenDc) {
  // Empty captions keep text off the middle pixel (40,12), so only the background colour is
  // sampled there.
  HWND b = Make(WC_BUTTON, "", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
  HWND e = Make(WC_EDIT, "", ES_AUTOHSCROLL, 10, 40, 80, 24, 2);
  for (UINT msg : {static_cast<UINT>(WM_PAINT), static_cast<UINT>(WM_PRINTCLIENT)}) {
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(mem, 80, 24);
    const HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 80, 24};
    // The DC is filled black first, so the expected colour at (40,12) can only come from the
    // control painting into this DC.
    FillRect(mem, &all, MakeHandle<HBRUSH>(HandleValue(GetStockObject(BLACK_BRUSH))));
    SendMessage(b, msg, static_cast<WPARAM>(HandleValue(mem)), PRF_CLIENT);
    EXPECT_EQ(GetPixel(mem, 40, 12), GetSysColor(COLOR_3DFACE)) << msg;
    SendMessage(e, msg, static_cast<WPARAM>(HandleValue(mem)), PRF_CLIENT);
    EXPECT_EQ(GetPixel(mem, 40, 12), GetSysColor(COLOR_WINDOW)) << msg;
    // The old bitmap is put back before DeleteObject, since GDI won't delete a bitmap still
    // selected into a DC.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
  }
}

}  // namespace
