// Choosing a folder: the folder browser is shown with the program's other
// windows disabled and critical-error boxes off, both given back afterwards,
// and every block of the shell's allocator freed, whatever the user does.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/BrowseForFolder.h"
#include "framework/controls/TApplication.h"
#include "framework/controls/TCustomForm.h"
#include "framework/core/Exception.h"
#include "platform/controls/Controls.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

namespace fs = std::filesystem;

namespace {

// Because this differs from 1, the checks can tell the browser's mode apart from the restored one.
constexpr win::UINT kCallerMode = 0x8000;  // SEM_NOOPENFILEERRORBOX: what the caller had before

// Each test starts from a reset headless platform with one visible form that the browser must
// disable. It also gets a temporary folder holding "chosen", the caller's error mode set, and the
// count of live shell blocks noted.
class BrowseForFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetPlatformForTesting();
    win::Headless();
    win::RegisterStandardControls();
    win::RegisterDialogClass();
    Application->Initialize();
    FForm = TCustomForm::Create<TForm>(Application);
    FForm->SetBounds(100, 100, 300, 200);
    FForm->Show();
    std::string pattern = (fs::temp_directory_path() / "browse-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
    fs::create_directories(FDir + "/chosen");
    win::SetErrorMode(kCallerMode);
    // The block count is taken last, so allocations made during setup are not counted as leaks.
    FBlocksBefore = win::ShellAllocatorLiveBlocks();
  }
  void TearDown() override {
    // The handler captures this fixture, so it is cleared before the forms and platform are torn
    // down.
    win::Headless().SetIdleHandler(nullptr);
    Application->DestroyForms();
    win::SetErrorMode(0);
    win::ResetPlatformForTesting();
    std::error_code ec;
    fs::remove_all(FDir, ec);
  }

  // Answers the browser once it shows: notes what holds while it is open and
  // presses `button`, after selecting `select` when that is given.
  void AnswerWith(int button, std::string select = {}) {
    // Returns false while no browser window is found, and true once it has answered.
    win::Headless().SetIdleHandler([this, button, select](const std::string&) {
      win::HWND browser = nullptr;
      // The first visible window of the dialog class is taken as the browser; returning FALSE ends
      // the enumeration, and the handle comes back through the LPARAM pointer.
      win::EnumWindows(
          [](win::HWND hwnd, win::LPARAM found) -> win::BOOL {
            if (win::IsWindowVisible(hwnd) && win::GetClassNameString(hwnd) == win::WC_DIALOG) {
              *reinterpret_cast<win::HWND*>(found) = hwnd;
              return win::FALSE;
            }
            return win::TRUE;
          },
          reinterpret_cast<win::LPARAM>(&browser));
      if (browser == nullptr) return false;
      FModeWhileOpen = win::GetErrorMode();
      FFormEnabledWhileOpen = win::IsWindowEnabled(FForm->Handle()) != win::FALSE;
      FTitle = win::GetWindowTextString(win::GetDlgItem(browser, win::kBrowseTitleId));
      if (!select.empty())
        win::SendMessage(browser, win::BFFM_SETSELECTION, win::TRUE, reinterpret_cast<win::LPARAM>(select.c_str()));
      // The press is posted rather than sent, so the browser handles it from its own loop after
      // this handler returns.
      win::PostMessage(browser, win::WM_COMMAND, static_cast<win::WPARAM>(button), 0);
      return true;
    });
  }
  void ExpectEverythingGivenBack() {
    EXPECT_EQ(FModeWhileOpen, 1u);  // no critical-error boxes while browsing
    EXPECT_FALSE(FFormEnabledWhileOpen);
    EXPECT_EQ(win::GetErrorMode(), kCallerMode);
    EXPECT_TRUE(win::IsWindowEnabled(FForm->Handle()));
    EXPECT_EQ(win::ShellAllocatorLiveBlocks(), FBlocksBefore);
  }

  TForm* FForm = nullptr;
  std::string FDir, FTitle;
  std::size_t FBlocksBefore = 0;
  win::UINT FModeWhileOpen = 0;
  // Both fields start at values that fail the checks, so a browser that never showed cannot pass.
  bool FFormEnabledWhileOpen = true;
};

}  // namespace

TEST_F(BrowseForFolderTest, AChosenFolderIsReturned) {
  AnswerWith(win::IDOK, FDir + "/chosen");
  std::string folder;
  EXPECT_TRUE(BrowseForFolder("Выберите папку...", u"", folder));
  EXPECT_EQ(folder, FDir + "/chosen");
  EXPECT_EQ(FTitle, "Выберите папку...");
  ExpectEverythingGivenBack();
}

TEST_F(BrowseForFolderTest, CancelLeavesTheFolder) {
  AnswerWith(win::IDCANCEL, FDir + "/chosen");
  std::string folder = FDir;
  EXPECT_FALSE(BrowseForFolder("Выберите папку...", u"", folder));
  EXPECT_EQ(folder, FDir);
  ExpectEverythingGivenBack();
}

TEST_F(BrowseForFolderTest, AnExistingStartFolderIsPreselected) {
  // No selection is made, so the returned folder shows what the browser preselected from the start
  // value.
  AnswerWith(win::IDOK);
  std::string folder = FDir + "/chosen";
  EXPECT_TRUE(BrowseForFolder("Выберите папку...", u"", folder));
  EXPECT_EQ(folder, FDir + "/chosen");
  ExpectEverythingGivenBack();
}

TEST_F(BrowseForFolderTest, AStartFolderThatIsNoFolderIsEmptied) {
  // Even on cancel, a start value that is not an existing folder comes back empty.
  AnswerWith(win::IDCANCEL);
  std::string folder = FDir + "/missing";
  EXPECT_FALSE(BrowseForFolder("Выберите папку...", u"", folder));
  EXPECT_EQ(folder, "");
  ExpectEverythingGivenBack();
}

TEST_F(BrowseForFolderTest, ARootLimitsTheTreeAndIsFreedAgain) {
  AnswerWith(win::IDOK, FDir + "/chosen");
  std::u16string root;
  // Widening each byte to char16_t is correct only for an ASCII temporary path.
  for (char c : FDir) root += static_cast<char16_t>(c);
  std::string folder;
  EXPECT_TRUE(BrowseForFolder("Выберите папку...", root, folder));
  EXPECT_EQ(folder, FDir + "/chosen");
  ExpectEverythingGivenBack();
}

// A path longer than the 260-byte buffer cannot come back through it; the
// user hears why instead of finding the field emptied.
TEST_F(BrowseForFolderTest, AFolderPathTooLongForTheBufferIsReportedAndTheFolderKept) {
  std::string deep = FDir;
  while (deep.size() < 300) deep += "/" + std::string(50, 'd');
  fs::create_directories(deep);
  AnswerWith(win::IDOK, deep);
  std::string folder = FDir;
  try {
    BrowseForFolder("Выберите папку...", u"", folder);
    ADD_FAILURE() << "no error for a path of " << deep.size() << " bytes";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("слишком длинный"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(folder, FDir);
  ExpectEverythingGivenBack();
}
