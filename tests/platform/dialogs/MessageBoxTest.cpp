// The message box: answers by keyboard while its modal loop runs, its child
// structure, sizing and placement, and a picture of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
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

HWND FindBox() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        // The lambda captures nothing, so the window it finds goes back through the LPARAM, which
        // holds the address of `found`. Every match overwrites the last one, and TRUE keeps the
        // enumeration going to the end. The result is therefore the last visible dialog-class
        // window enumerated, or nullptr when none is up; the tests read nullptr as "the box has
        // closed".
        if (GetClassNameString(w) == WC_DIALOG && IsWindowVisible(w)) *reinterpret_cast<HWND*>(p) = w;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// A copy of one child control's class, text, control ID and style, taken while the box still
// exists, because the box is destroyed before MessageBox returns.
struct Child {
  std::string cls, text;
  int id;
  DWORD style;
};

std::vector<Child> ChildrenOf(HWND box) {
  std::vector<Child> out;
  // Walks from the first child through GW_HWNDNEXT, so the vector keeps sibling order; the
  // expected table in ChildStructureStylesAndPlacement is written in that order.
  for (HWND w = GetWindow(box, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    out.push_back({GetClassNameString(w), GetWindowTextString(w), GetDlgCtrlID(w),
                   static_cast<DWORD>(GetWindowLongPtr(w, GWL_STYLE))});
  return out;
}

class MessageBoxTest : public ::testing::Test {
 protected:
  // The dialog class is registered after the reset and before any box is shown; the owner's class
  // only needs DefWindowProc.
  void SetUp() override {
    ResetPlatformForTesting();
    RegisterDialogClass();
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "BoxOwner";
    ASSERT_NE(RegisterClass(&wc), 0);
    owner_ = CreateWindowEx(0, "BoxOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 400, nullptr,
                            nullptr, nullptr, nullptr);
    // Handles the owner's creation and show messages now, so the first box's loop does not meet
    // them.
    PumpPendingMessages();
  }
  void TearDown() override {
    // Run clears the handler itself, but not when MessageBox throws; the handler refers to Run's
    // locals, so it must not stay installed past the test.
    Headless().SetIdleHandler(nullptr);
    ResetPlatformForTesting();
  }
  // Each time the box's loop waits, `look` sees the box and the next key
  // chord is typed (a modifier first when not 0).
  int Run(UINT flags, std::deque<std::pair<int, int>> keys, const char* text = "Something happened.",
          const char* caption = "Title", std::function<void(HWND)> look = nullptr) {
    // `keys` and `look` are captured by reference and live in Run's frame, which is why the
    // handler is removed before Run returns.
    Headless().SetIdleHandler([&](const std::string&) {
      HWND box = FindBox();
      // Nothing is typed on a wait before the box exists or after the keys run out.
      if (!box || keys.empty()) return false;
      // `look` runs once, on the first wait that finds the box and before any key, so it sees the
      // box as first shown, focus included; clearing it skips it on later waits.
      if (look) {
        look(box);
        look = nullptr;
      }
      // One chord per wait. For example {VK_MENU, 'N'} holds Alt down, taps N, then lets Alt go.
      const auto [modifier, vk] = keys.front();
      keys.pop_front();
      if (modifier) InjectKey(modifier, true);
      InjectKeyPress(vk);
      if (modifier) InjectKey(modifier, false);
      return true;
    });
    // MessageBox runs its own modal loop and returns only once a key closes the box; the idle
    // handler is what feeds that loop.
    const int r = MessageBox(owner_, text, caption, flags);
    Headless().SetIdleHandler(nullptr);
    return r;
  }
  HWND owner_ = nullptr;
};

TEST_F(MessageBoxTest, KeysAnswerTheBox) {
  struct Case {
    const char* what;
    UINT flags;
    std::deque<std::pair<int, int>> keys;
    int result;
  };
  // Esc gives IDOK on a lone OK box but does nothing on Yes/No, so that case needs a second key
  // (Enter on the default Yes). Tab moves focus from Retry to Cancel, and the right arrow moves it
  // from Cancel to Try Again, which Space then presses.
  const Case cases[] = {
      {"OK, Enter", MB_OK, {{0, VK_RETURN}}, IDOK},
      {"OK, Esc", MB_OK, {{0, VK_ESCAPE}}, IDOK},
      {"OK/Cancel, Esc", MB_OKCANCEL, {{0, VK_ESCAPE}}, IDCANCEL},
      {"Yes/No, second default", MB_YESNO | MB_DEFBUTTON2, {{0, VK_RETURN}}, IDNO},
      {"Yes/No ignores Esc", MB_YESNO, {{0, VK_ESCAPE}, {0, VK_RETURN}}, IDYES},
      {"Abort/Retry/Ignore, third default", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {{0, VK_RETURN}}, IDIGNORE},
      {"Yes/No/Cancel, Alt+N", MB_YESNOCANCEL, {{VK_MENU, 'N'}}, IDNO},
      {"Retry/Cancel, Tab then Enter", MB_RETRYCANCEL, {{0, VK_TAB}, {0, VK_RETURN}}, IDCANCEL},
      {"Cancel/Try/Continue, Esc", MB_CANCELTRYCONTINUE, {{0, VK_ESCAPE}}, IDCANCEL},
      {"Cancel/Try/Continue, right arrow, Space", MB_CANCELTRYCONTINUE, {{0, VK_RIGHT}, {0, VK_SPACE}}, IDTRYAGAIN},
  };
  // Every case opens a fresh box over the same owner; the checks after it make sure no disabled
  // owner or lingering box carries into the next case.
  for (const Case& c : cases) {
    // Run takes the deque by value because it pops from it, so the const case table is left
    // intact.
    EXPECT_EQ(Run(c.flags, c.keys), c.result) << c.what;
    EXPECT_TRUE(IsWindowEnabled(owner_)) << c.what;
    EXPECT_EQ(FindBox(), nullptr) << c.what;
  }
}

TEST_F(MessageBoxTest, ChildStructureStylesAndPlacement) {
  std::vector<Child> children;
  DWORD style = 0;
  std::string caption;
  bool ownerEnabled = true;
  HWND focus = nullptr, defaultButton = nullptr;
  HICON icon = nullptr;
  RECT box{}, ownerRect{};
  // Everything is read inside `look`, while the box is up, before the Enter that answers it.
  const int r = Run(MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, {{0, VK_RETURN}}, "Save the changes?", "Editor",
                    [&](HWND b) {
                      children = ChildrenOf(b);
                      style = static_cast<DWORD>(GetWindowLongPtr(b, GWL_STYLE));
                      caption = GetWindowTextString(b);
                      ownerEnabled = IsWindowEnabled(owner_);
                      // Read before any key, so this is the focus the box chose itself: with
                      // MB_DEFBUTTON2 it must be the No button.
                      focus = GetFocus();
                      defaultButton = GetDlgItem(b, IDNO);
                      // The icon static is looked up by control ID 20, as the expected table below
                      // lists it.
                      icon = reinterpret_cast<HICON>(SendDlgItemMessage(b, 20, STM_GETICON, 0, 0));
                      GetWindowRect(b, &box);
                      GetWindowRect(owner_, &ownerRect);
                    });
  EXPECT_EQ(r, IDNO);
  EXPECT_EQ(caption, "Editor");
  // Masking checks only that these four bits are set; any other style bits are allowed.
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  // The owner is disabled while the box runs; KeysAnswerTheBox checks that it is enabled again
  // afterwards.
  EXPECT_FALSE(ownerEnabled);
  EXPECT_EQ(focus, defaultButton);
  EXPECT_EQ(icon, LoadIcon(nullptr, MAKEINTRESOURCE(IDI_QUESTION)));

  struct Expected {
    const char* cls;
    const char* text;
    int id;
    DWORD type;  // BS_ / SS_ type bits
  };
  // Buttons first, in the order the flags name them, then the icon static with no text, then the
  // message static.
  const Expected expected[] = {
      {"Button", "&Yes", IDYES, BS_PUSHBUTTON},     {"Button", "&No", IDNO, BS_DEFPUSHBUTTON},
      {"Button", "Cancel", IDCANCEL, BS_PUSHBUTTON}, {"Static", "", 20, SS_ICON},
      {"Static", "Save the changes?", 0xFFFF, SS_LEFT},
  };
  // ASSERT rather than EXPECT, because the loop below indexes both arrays by the same position.
  ASSERT_EQ(children.size(), std::size(expected));
  for (std::size_t i = 0; i < children.size(); ++i) {
    EXPECT_EQ(children[i].cls, expected[i].cls) << i;
    EXPECT_EQ(children[i].text, expected[i].text) << i;
    EXPECT_EQ(children[i].id, expected[i].id) << i;
    // 0x1F keeps the low type bits, so only No may carry BS_DEFPUSHBUTTON, and the statics must be
    // SS_ICON and SS_LEFT.
    EXPECT_EQ(children[i].style & 0x1F, expected[i].type) << i;
    EXPECT_NE(children[i].style & WS_CHILD, 0u);
    // Only the buttons must be tab stops; the statics may or may not be.
    if (children[i].cls == "Button") {
      EXPECT_NE(children[i].style & WS_TABSTOP, 0u);
    }
  }
  // The message static has SS_NOPREFIX, so an ampersand in the message text is shown as it is
  // rather than taken as a mnemonic.
  EXPECT_NE(children[4].style & SS_NOPREFIX, 0u);
  // Centres are integer halves, so a one-pixel tolerance absorbs rounding when the box and owner
  // widths differ in parity.
  const int boxCentre = (box.left + box.right) / 2, ownerCentre = (ownerRect.left + ownerRect.right) / 2;
  EXPECT_LE(std::abs(boxCentre - ownerCentre), 1) << "centred over the owner";
  EXPECT_LE(std::abs((box.top + box.bottom) / 2 - (ownerRect.top + ownerRect.bottom) / 2), 1);
}

TEST_F(MessageBoxTest, CaptionsAndLongTextWrapWithinTheScreen) {
  std::string caption = "?";
  // A null caption gives "Error", but an empty one stays empty; the same `caption` variable is
  // overwritten by each run.
  Run(MB_OK, {{0, VK_RETURN}}, "x", nullptr, [&](HWND b) { caption = GetWindowTextString(b); });
  EXPECT_EQ(caption, "Error");
  // Still the box's own caption, read while it is up, not a leftover from the first run.
  Run(MB_OK, {{0, VK_RETURN}}, "x", "", [&](HWND b) { caption = GetWindowTextString(b); });
  EXPECT_EQ(caption, "");

  std::string longText;
  // Sixty words ("word0 " to "word59 ") are far wider than the limit, so the box has to wrap them.
  for (int i = 0; i < 60; ++i) longText += "word" + std::to_string(i) + " ";
  RECT box{}, text{};
  Run(MB_OK | MB_ICONEXCLAMATION, {{0, VK_RETURN}}, longText.c_str(), "Long", [&](HWND b) {
    GetWindowRect(b, &box);
    GetWindowRect(GetDlgItem(b, 0xFFFF), &text);
  });
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  // The message static may take at most five eighths of the screen width; on a 1024-pixel screen
  // that is 640 pixels.
  EXPECT_LE(text.right - text.left, screen * 5 / 8);
  // More than 30 pixels tall means the text took several lines rather than being clipped to one.
  EXPECT_GT(text.bottom - text.top, 30) << "several lines";
  EXPECT_LE(box.right - box.left, screen);
  EXPECT_GE(box.left, 0);
}

TEST_F(MessageBoxTest, TaskModalBoxesDisableEveryTopLevelWindow) {
  // A second top-level window that the box has no tie to; task-modal must disable it too.
  HWND other = CreateWindowEx(0, "BoxOwner", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
  bool ownerEnabled = true, otherEnabled = true;
  // Installed directly instead of through Run, because this MessageBox call has no owner; it
  // records both windows' states on the first wait that finds the box, then presses Enter.
  Headless().SetIdleHandler([&](const std::string&) {
    HWND box = FindBox();
    if (!box) return false;
    ownerEnabled = IsWindowEnabled(owner_);
    otherEnabled = IsWindowEnabled(other);
    InjectKeyPress(VK_RETURN);
    return true;
  });
  // No owner plus MB_TASKMODAL: every top-level window is disabled, not just one.
  EXPECT_EQ(MessageBox(nullptr, "Task modal", "Box", MB_OK | MB_TASKMODAL), IDOK);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_FALSE(otherEnabled);
  // Both windows are enabled again once the box has returned.
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_TRUE(IsWindowEnabled(other));
  EXPECT_TRUE(MessageBeep(MB_OK));
}

// A picture for people to look at: build/…/message-box.png.
TEST_F(MessageBoxTest, Snapshot) {
  // The picture goes to UG_BINARY_DIR when it is set, and to the system temp directory otherwise.
  const char* dir = std::getenv("UG_BINARY_DIR");
  const std::string path =
      (dir ? std::string(dir) : std::filesystem::temp_directory_path().string()) + "/message-box.png";
  bool saved = false;
  Run(MB_OKCANCEL | MB_ICONHAND,
      {{0, VK_RETURN}},
      "Cannot open file \"C:\\Games\\1.bat\". The system cannot find the file specified.", "Unpacker",
      [&](HWND box) { saved = SaveWindowImage(box, path); });
  // `saved` stays false if `look` never ran, for example when the box never appeared, as well as
  // when saving fails.
  EXPECT_TRUE(saved) << path;
}

}  // namespace
