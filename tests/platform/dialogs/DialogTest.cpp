// The dialog manager: templates, keyboard navigation, default buttons, modal
// loops and their owners, and the message box with its child structure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/Dialogs.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Input.h"
#include "platform/user/ScreenCapture.h"
#include "platform/user/User.h"

using namespace win;

namespace {

// Ids of clicked buttons, in the order TestDialogProc saw them; SetUp clears it so each test
// starts empty.
std::vector<int> g_commands;
// Optional per-test hook that runs before the default handling. SetUp and TearDown reset it, so a
// lambda that captures a test's locals never outlives that test.
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> g_extra;

INT_PTR TestDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_extra) {
    // Only a nonzero result stops here; a hook that returns FALSE falls through to the switch
    // below.
    if (INT_PTR r = g_extra(dialog, msg, wParam, lParam)) return r;
  }
  switch (msg) {
    // TRUE lets the dialog manager put the focus on the first tab stop, which
    // TemplatesMakeTheControlsInDialogUnits checks.
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
      // Returning FALSE for other notification codes keeps g_commands limited to button clicks.
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;  // the edits' notifications
      g_commands.push_back(LOWORD(wParam));
      // Only OK and Cancel end the dialog, and the id becomes the result of a modal call; the
      // Escape-driven modal test expects IDCANCEL.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default: return FALSE;
  }
}

// Name, Address, a check box, two radio buttons in a group, OK and Cancel.
DialogTemplate Sample(DWORD extraStyle = 0) {
  // All positions and sizes are in dialog units, which the dialog manager maps to pixels when it
  // builds the window.
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | extraStyle;
  t.caption = "Sample";
  t.x = 10;
  t.y = 10;
  t.cx = 200;
  t.cy = 120;
  // Every item gets WS_VISIBLE on top of the style passed in.
  auto item = [&](const char* cls, const char* text, int id, DWORD style, int x, int y, int cx, int cy) {
    DialogItemTemplate i;
    i.className = cls;
    i.text = text;
    i.id = id;
    i.style = WS_VISIBLE | style;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    t.items.push_back(i);
  };
  item(WC_STATIC, "&Name:", 100, SS_LEFT, 5, 7, 40, 8);
  item(WC_EDIT, "first", 101, WS_TABSTOP | ES_AUTOHSCROLL | WS_BORDER, 50, 5, 100, 12);
  item(WC_STATIC, "A&ddress:", 102, SS_LEFT, 5, 23, 40, 8);
  item(WC_EDIT, "second", 103, WS_TABSTOP | ES_AUTOHSCROLL | WS_BORDER, 50, 21, 100, 12);
  item(WC_BUTTON, "&Check", 104, WS_TABSTOP | BS_AUTOCHECKBOX, 5, 40, 80, 10);
  // WS_GROUP on "One" opens the radio group, and "Two" joins it. The next WS_GROUP, on OK, closes
  // it, so arrow keys cycle between ids 105 and 106 only.
  item(WC_BUTTON, "One", 105, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 55, 60, 10);
  item(WC_BUTTON, "Two", 106, BS_AUTORADIOBUTTON, 5, 67, 60, 10);
  item(WC_BUTTON, "OK", IDOK, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 90, 100, 50, 14);
  item(WC_BUTTON, "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 145, 100, 50, 14);
  return t;
}

// Counts top-level windows of the dialog class. The callback is a captureless lambda, so the
// counter's address travels through the LPARAM.
int FindDialogs() {
  int n = 0;
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        if (GetClassNameString(w) == WC_DIALOG) ++*reinterpret_cast<int*>(p);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&n));
  return n;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a fresh platform, and the dialog class is registered after the reset.
    ResetPlatformForTesting();
    RegisterDialogClass();
    g_commands.clear();
    g_extra = nullptr;
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Owner";
    // COLOR_3DFACE + 1 follows the convention of passing a system colour index plus one as a class
    // brush.
    wc.hbrBackground = MakeHandle<HBRUSH>(COLOR_3DFACE + 1);
    ASSERT_NE(RegisterClass(&wc), 0);
    // The owner is visible and pumped before any dialog exists, so focus and activation have a
    // window to return to when a dialog ends.
    owner_ = CreateWindowEx(0, "Owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400, nullptr, nullptr,
                            nullptr, nullptr);
    PumpPendingMessages();
  }
  void TearDown() override {
    // Clears any unused AnswerWhenIdle handler, whose captured references would dangle once the
    // test returns.
    Headless().SetIdleHandler(nullptr);
    g_extra = nullptr;
    ResetPlatformForTesting();
  }
  static void Key(int vk) {
    InjectKeyPress(vk);
    PumpPendingMessages();
  }
  static void Chord(int modifier, int vk) {
    InjectKey(modifier, true);
    InjectKeyPress(vk);
    InjectKey(modifier, false);
    PumpPendingMessages();
  }
  // Runs `answer` once, when the modal loop first waits for input.
  static void AnswerWhenIdle(std::function<void()> answer) {
    // The shared pointer lets the copied handler change one stored function. Moving it out and
    // nulling it before the call makes it run once even if it re-enters the loop; later idle calls
    // return false.
    auto pending = std::make_shared<std::function<void()>>(std::move(answer));
    Headless().SetIdleHandler([pending](const std::string&) {
      if (!*pending) return false;
      auto a = std::move(*pending);
      *pending = nullptr;
      a();
      return true;
    });
  }
  // A modeless dialog whose keys go through IsDialogMessage.
  void PumpDialog(HWND dialog) {
    MSG msg;
    // IsDialogMessage sees each message first, so Tab, arrows, Enter, Escape and mnemonics take
    // their dialog meaning. Messages it declines are translated and dispatched, and the loop ends
    // when the queue is empty.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
  }
  void KeyTo(HWND dialog, int vk, int modifier = 0) {
    // The modifier is held only around the one key press.
    if (modifier) InjectKey(modifier, true);
    InjectKeyPress(vk);
    if (modifier) InjectKey(modifier, false);
    PumpDialog(dialog);
  }
  HWND owner_ = nullptr;
};

TEST_F(DialogTest, TemplatesMakeTheControlsInDialogUnits) {
  DialogTemplate t = Sample(WS_VISIBLE);
  HWND d = CreateDialogIndirectParam(nullptr, &t, owner_, TestDialogProc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetClassNameString(d), "#32770");
  EXPECT_EQ(GetWindowTextString(d), "Sample");
  EXPECT_EQ(GetWindowLongPtr(d, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, WS_EX_DLGMODALFRAME);
  HWND edit = GetDlgItem(d, 101);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetClassNameString(edit), "Edit");
  EXPECT_EQ(GetParent(edit), d);

  // After mapping, right and bottom hold widths and heights, so the expected rectangle adds them
  // to left and top.
  RECT units{50, 5, 100, 12};  // x, y, cx, cy each mapped, as MapDialogRect maps a rectangle's numbers
  ASSERT_TRUE(MapDialogRect(d, &units));
  RECT r;
  GetWindowRect(edit, &r);
  // GetWindowRect is in screen coordinates; subtracting the dialog's client origin gives the
  // edit's position within the client area.
  POINT origin{0, 0};
  ClientToScreen(d, &origin);
  OffsetRect(&r, -origin.x, -origin.y);
  EXPECT_EQ(r, (RECT{units.left, units.top, units.left + units.right, units.top + units.bottom}));
  RECT client;
  GetClientRect(d, &client);
  RECT size{0, 0, 200, 120};
  MapDialogRect(d, &size);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
  EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), SendMessage(d, WM_GETFONT, 0, 0)) << "every control has the dialog font";

  EXPECT_EQ(GetFocus(), edit) << "WM_INITDIALOG TRUE: the first tab stop has the focus";
  // The default id comes in the low word with DC_HASDEFID in the high word; IDOK is the default
  // because of its BS_DEFPUSHBUTTON style.
  EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), static_cast<LRESULT>(MAKELONG(IDOK, DC_HASDEFID)));

  // -42 passes through the UINT parameter and is read back as signed because both calls pass TRUE
  // for signed.
  EXPECT_TRUE(SetDlgItemInt(d, 103, static_cast<UINT>(-42), TRUE));
  BOOL ok = FALSE;
  EXPECT_EQ(static_cast<int>(GetDlgItemInt(d, 103, &ok, TRUE)), -42);
  EXPECT_TRUE(ok);
  // The trailing "x" makes the text fail to convert, so ok turns FALSE.
  SetDlgItemText(d, 103, "12x");
  GetDlgItemInt(d, 103, &ok, TRUE);
  EXPECT_FALSE(ok);
  char buf[8];
  // The 8-byte buffer holds "first" and its terminator; the count returned excludes the
  // terminator.
  EXPECT_EQ(GetDlgItemText(d, 101, buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "first");
  CheckDlgButton(d, 104, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(d, 104), static_cast<UINT>(BST_CHECKED));
  // No control has id 999, so the call returns 0 and records the error checked next.
  EXPECT_EQ(SendDlgItemMessage(d, 999, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
  DestroyWindow(d);
}

TEST_F(DialogTest, AnswersComeFromMsgResultExceptForDirectMessages) {
  DialogTemplate t = Sample();
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // Three paths are tested. WM_APP stores 42 in DWLP_MSGRESULT and returns TRUE, so 42 comes back.
  // WM_APP + 1 returns 7, but the answer is still read from DWLP_MSGRESULT, giving 0.
  // WM_CTLCOLORDLG is answered with the procedure's return value itself, the brush.
  g_extra = [brush](HWND dialog, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    if (msg == WM_APP) {
      SetWindowLongPtr(dialog, DWLP_MSGRESULT, 42);
      return TRUE;
    }
    if (msg == WM_APP + 1) return 7;  // handled, but DWLP_MSGRESULT left at 0
    if (msg == WM_CTLCOLORDLG) return static_cast<INT_PTR>(HandleValue(brush));
    return FALSE;
  };
  HWND d = CreateDialogIndirectParam(nullptr, &t, owner_, TestDialogProc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(SendMessage(d, WM_APP, 0, 0), 42);
  EXPECT_EQ(SendMessage(d, WM_APP + 1, 0, 0), 0);
  EXPECT_EQ(SendMessage(d, WM_CTLCOLORDLG, 0, 0), static_cast<LRESULT>(HandleValue(brush)));
  SetWindowLongPtr(d, DWLP_USER, 1234);
  EXPECT_EQ(GetWindowLongPtr(d, DWLP_USER), 1234);
  DestroyWindow(d);
  DeleteObject(brush);
}

TEST_F(DialogTest, TabAndShiftTabWalkTheTabStopsAndSelectEditText) {
  DialogTemplate t = Sample(WS_VISIBLE);
  HWND d = CreateDialogIndirectParam(nullptr, &t, owner_, TestDialogProc, 0);
  ASSERT_NE(d, nullptr);
  // Focus starts in 101. Tab visits 103, the check box, the group's first radio, OK and Cancel,
  // then wraps to 101 and 103. Radio 106 has no WS_TABSTOP and is skipped.
  const std::vector<int> forward{103, 104, 105, IDOK, IDCANCEL, 101, 103};
  for (int id : forward) {
    KeyTo(d, VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
  }
  DWORD a = 0, b = 0;
  // "second" is six characters, so a whole-text selection runs from 0 to 6.
  SendDlgItemMessage(d, 103, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 6u) << "tabbing into an edit selects its text";
  // From 103, Shift+Tab retraces the same stops in reverse.
  const std::vector<int> backward{101, IDCANCEL, IDOK, 105, 104};
  for (int id : backward) {
    KeyTo(d, VK_TAB, VK_SHIFT);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
  }
  // Arrows move within the radio group and check the auto radio buttons.
  KeyTo(d, VK_TAB);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 105);
  KeyTo(d, VK_DOWN);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 106);
  EXPECT_EQ(IsDlgButtonChecked(d, 106), static_cast<UINT>(BST_CHECKED));
  // Down from 106 wraps to 105 inside the group closed by OK's WS_GROUP, and the auto radio
  // unchecks 106.
  KeyTo(d, VK_DOWN);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 105) << "the group wraps";
  EXPECT_EQ(IsDlgButtonChecked(d, 106), static_cast<UINT>(BST_UNCHECKED));

  EnableWindow(GetDlgItem(d, 104), FALSE);
  // With 104 disabled, the stop after 103 is 105.
  EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, 103), FALSE), GetDlgItem(d, 105)) << "disabled controls are skipped";
  // A null start with the previous flag set returns the last tab stop, Cancel.
  EXPECT_EQ(GetNextDlgTabItem(d, nullptr, TRUE), GetDlgItem(d, IDCANCEL));
  DestroyWindow(d);
}

TEST_F(DialogTest, EnterEscapeMnemonicsAndTheDefaultButton) {
  DialogTemplate t = Sample(WS_VISIBLE);
  // Clicks are answered here with TRUE, so the switch in TestDialogProc never calls EndDialog and
  // the dialog stays open for the whole test.
  g_extra = [](HWND, UINT msg, WPARAM wParam, LPARAM) -> INT_PTR {
    // Keep the dialog open: record only.
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
      g_commands.push_back(LOWORD(wParam));
      return TRUE;
    }
    return FALSE;
  };
  HWND d = CreateDialogIndirectParam(nullptr, &t, owner_, TestDialogProc, 0);
  ASSERT_NE(d, nullptr);
  HWND ok = GetDlgItem(d, IDOK), cancel = GetDlgItem(d, IDCANCEL);
  // BS_TYPEMASK isolates the button-type bits from the rest of the style.
  auto isDefault = [](HWND b) { return (GetWindowLongPtr(b, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; };

  KeyTo(d, VK_RETURN);  // in the first edit: the default button
  // Escape becomes a click of IDCANCEL.
  KeyTo(d, VK_ESCAPE);
  EXPECT_EQ(g_commands, (std::vector<int>{IDOK, IDCANCEL}));

  g_commands.clear();
  SetFocus(cancel);
  // lParam TRUE makes wParam the control to focus, and the test expects this message to move the
  // default look to Cancel.
  SendMessage(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
  EXPECT_TRUE(isDefault(cancel)) << "a focused push button shows as the default";
  EXPECT_FALSE(isDefault(ok));
  KeyTo(d, VK_RETURN);
  EXPECT_EQ(g_commands, (std::vector<int>{IDCANCEL}));
  SendMessage(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, 103)), TRUE);
  EXPECT_TRUE(isDefault(ok)) << "away from push buttons the dialog's default comes back";
  EXPECT_FALSE(isDefault(cancel));

  // This changes the dialog's own default. Focus is still in 103, so Enter now clicks Cancel.
  SendMessage(d, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_TRUE(isDefault(cancel));
  EXPECT_FALSE(isDefault(ok));
  g_commands.clear();
  KeyTo(d, VK_RETURN);
  EXPECT_EQ(g_commands, (std::vector<int>{IDCANCEL}));

  // Mnemonics: Alt+D focuses the edit after "A&ddress:", Alt+C clicks the check box.
  KeyTo(d, 'D', VK_MENU);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 103);
  KeyTo(d, 'C', VK_MENU);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 104);
  EXPECT_EQ(IsDlgButtonChecked(d, 104), static_cast<UINT>(BST_CHECKED));
  KeyTo(d, 'N');  // the check box takes no characters: a plain letter is a mnemonic
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 101);
  KeyTo(d, 'N');  // the edit takes it as text
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 101);

  EnableWindow(cancel, FALSE);
  g_commands.clear();
  // With Cancel disabled, Escape produces no command at all.
  KeyTo(d, VK_ESCAPE);
  EXPECT_TRUE(g_commands.empty()) << "a disabled Cancel button is not pressed";
  DestroyWindow(d);
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerUntilEndDialog) {
  DialogTemplate t = Sample();
  bool ownerDisabledWhileRunning = false;
  // Runs at the modal loop's first idle wait. It samples whether the owner is disabled, then
  // injects Escape, which TestDialogProc turns into EndDialog(IDCANCEL).
  AnswerWhenIdle([&] {
    ownerDisabledWhileRunning = !IsWindowEnabled(owner_);
    InjectKeyPress(VK_ESCAPE);
  });
  // Blocks until EndDialog, then returns the value passed to it.
  const INT_PTR r = DialogBoxIndirectParam(nullptr, &t, owner_, TestDialogProc, 0);
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_TRUE(ownerDisabledWhileRunning);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(GetActiveWindow(), owner_);
  // No dialog-class window remains once the modal call returns.
  EXPECT_EQ(FindDialogs(), 0);
}

TEST_F(DialogTest, ADialogWhoseOwnerIsDestroyedEndsItsLoop) {
  DialogTemplate t = Sample();
  HWND seen = nullptr;
  // Records the dialog's handle during WM_INITDIALOG and returns FALSE, so TestDialogProc still
  // handles the message.
  g_extra = [&](HWND dialog, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) seen = dialog;
    return FALSE;
  };
  // Destroying the owner is expected to take the owned dialog with it and end the loop with result
  // 0.
  AnswerWhenIdle([&] { DestroyWindow(owner_); });
  const INT_PTR r = DialogBoxIndirectParam(nullptr, &t, owner_, TestDialogProc, 0);
  EXPECT_EQ(r, 0);
  EXPECT_FALSE(IsWindow(owner_));
  EXPECT_FALSE(IsWindow(seen));

  // owner_ is now a stale handle: the call returns -1 and sets ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, owner_, TestDialogProc, 0), -1) << "a stale owner";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(MessageBox(owner_, "x", "y", MB_OK), 0);
  // The dialog handle is dead, so EndDialog fails and the tab search finds nothing.
  EXPECT_FALSE(EndDialog(seen, 1));
  EXPECT_EQ(GetNextDlgTabItem(seen, nullptr, FALSE), nullptr);
}

}  // namespace
