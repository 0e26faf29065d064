// TOpenDialog over the platform's file-open dialog, answered with injected
// input: Open gives the chosen full path, Cancel changes nothing.
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ControlsTestSupport.h"
#include "framework/controls/TOpenDialog.h"
#include "platform/dialogs/CommonDialogs.h"

namespace {

// Each test gets a fresh temporary folder holding two files that match *.db* and one that matches
// *.txt.
class OpenDialogTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    char pattern[] = "/tmp/ug-opendialog-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array rather than
    // a string literal.
    folder_ = ::mkdtemp(pattern);
    for (const char* name : {"game.db0", "other.db1", "notes.txt"}) std::ofstream(folder_ + "/" + name) << "x";
  }
  void TearDown() override {
    ControlsTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  // Runs the steps one at a time whenever the dialog's loop is idle.
  void Script(std::deque<std::function<void(win::HWND dialog)>> steps) {
    // Execute runs the dialog's modal loop and does not return until the dialog closes, so the
    // steps run from the idle handler inside that loop.
    steps_ = std::move(steps);
    win::Headless().SetIdleHandler([this](const std::string&) {
      win::HWND dialog = win::GetActiveWindow();
      // Returning false does nothing until a dialog-class window is active, so a step never runs
      // against the form before the dialog has opened.
      if (steps_.empty() || dialog == nullptr || win::GetClassNameString(dialog) != win::WC_DIALOG) return false;
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step(dialog);
      return true;
    });
  }
  static void Type(win::HWND dialog, const std::string& text) {
    win::HWND edit = win::GetDlgItem(dialog, win::kOfnFileNameId);
    win::SetFocus(edit);
    // Selecting all the text first means the typed name replaces the name the dialog offers.
    win::SendMessage(edit, win::EM_SETSEL, 0, -1);
    win::InjectText(text);
  }
  std::string folder_;
  std::deque<std::function<void(win::HWND)>> steps_;
};

}  // namespace

TEST_F(OpenDialogTest, OpenGivesTheFullPathAndCancelKeepsIt) {
  TForm* form = NewForm();
  form->Show();
  Pump();
  TOpenDialog dialog(form);
  dialog.SetFilter("Rubezh Data Base|*.db*|Text|*.txt");
  dialog.SetInitialDir(folder_);
  dialog.SetTitle("Pick one");
  // The filter index counts from 1, so 1 is the first description|pattern pair.
  EXPECT_EQ(dialog.FilterIndex(), 1);
  EXPECT_EQ(dialog.Options(), (TOpenOptions{ofHideReadOnly, ofEnableSizing}));

  std::string title;
  bool formDisabled = false;
  Script({[&](win::HWND d) {
    title = win::GetWindowTextString(d);
    formDisabled = !win::IsWindowEnabled(form->Handle());
    Type(d, "game.db0");
    win::InjectKeyPress(win::VK_RETURN);
  }});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(title, "Pick one");
  EXPECT_TRUE(formDisabled);
  EXPECT_TRUE(win::IsWindowEnabled(form->Handle()));
  EXPECT_EQ(dialog.FileName(), folder_ + "/game.db0");
  EXPECT_EQ(dialog.Files()->Count(), 1);

  // The next run offers the name it returned; Cancel leaves it.
  std::string offered;
  // The second run offers the name from the first run. Escape makes Execute return false and
  // leaves FileName unchanged.
  Script({[&](win::HWND d) {
    offered = win::GetWindowTextString(win::GetDlgItem(d, win::kOfnFileNameId));
    Type(d, "other.db1");
    win::InjectKeyPress(win::VK_ESCAPE);
  }});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_NE(offered.find("game.db0"), std::string::npos);
  EXPECT_EQ(dialog.FileName(), folder_ + "/game.db0");
}

TEST_F(OpenDialogTest, ChosenFilterIndexComesBack) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter("Rubezh Data Base|*.db*|Text|*.txt");
  dialog.SetFilterIndex(2);
  dialog.SetInitialDir(folder_);
  Script({[&](win::HWND d) {
    Type(d, "notes.txt");
    win::InjectKeyPress(win::VK_RETURN);
  }});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FilterIndex(), 2);
  EXPECT_EQ(dialog.FileName(), folder_ + "/notes.txt");
}

TEST_F(OpenDialogTest, PlatformFilterText) {
  // A text with its NULs: the literal without the compiler's own one.
  auto bytes = [](const auto& literal) { return std::string(literal, sizeof literal - 1); };
  EXPECT_EQ(TOpenDialog::PlatformFilter("Rubezh Data Base|*.db*"), bytes("Rubezh Data Base\0*.db*\0\0"));
  EXPECT_EQ(TOpenDialog::PlatformFilter("A|*.a|B|*.b;*.c"), bytes("A\0*.a\0B\0*.b;*.c\0\0"));
  EXPECT_EQ(TOpenDialog::PlatformFilter("Lonely"), bytes("Lonely\0\0\0"));
  EXPECT_EQ(TOpenDialog::PlatformFilter(""), "");
}
