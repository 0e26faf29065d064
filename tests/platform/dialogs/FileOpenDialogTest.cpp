// The file-open dialog driven as a user would: filtering, navigation by double
// click and the tool bar, typed paths, cancel, errors.
#include "FileOpenDialogTestSupport.h"

#include <cstring>
#include <unistd.h>

namespace win::test {
namespace {

using Texts = std::vector<std::string>;

// The fixture fills the temp folder with two plain folders, a dot-named folder and file, files for
// each filter, and a sub folder with contents of its own.
class FileOpenDialogTest : public ShellDialogTest {
 protected:
  void SetUp() override {
    ShellDialogTest::SetUp();
    MakeDir("sub");
    MakeDir("Zeta");
    MakeDir(".hiddenDir");
    MakeFile("a.db0");
    MakeFile("B.DB1");
    MakeFile("notes.txt");
    MakeFile(".hidden.db0");
    MakeFile("sub/inner.db1");
    MakeFile("sub/skip.txt");
    std::memset(file_, 0, sizeof file_);
    // Each filter is a description and a pattern list, with ';' separating patterns; the literal's
    // own terminator completes the double-null end. Filter 1 is "*.db*".
    ofn_.lpstrFilter = "Rubezh Data Base\0*.db*\0Text and all\0*.txt;*.*\0\0";
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = sizeof file_;
    ofn_.lpstrInitialDir = folder_.Path().c_str();
    // OFN_FILEMUSTEXIST is what makes a missing name bring up a message instead of returning.
    ofn_.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  }
  // Both look up children of the active window, so they are only meaningful inside script steps
  // while the dialog is up.
  static HWND List() { return GetDlgItem(Front(), kOfnListId); }
  static HWND Edit() { return GetDlgItem(Front(), kOfnFileNameId); }

  char file_[260];
  OPENFILENAME ofn_;
};

TEST_F(FileOpenDialogTest, HasThePlatformsChildrenAndTitle) {
  DialogScript script;
  std::vector<std::pair<int, std::string>> found;
  // The step runs when the dialog first idles. Escape closes it, so GetOpenFileName returns FALSE,
  // and Done confirms the step was consumed.
  script.Then([&] {
    HWND dlg = Front();
    EXPECT_EQ(GetClassNameString(dlg), "#32770");
    EXPECT_EQ(GetWindowTextString(dlg), "Open");
    const std::pair<int, const char*> expected[] = {
        {kOfnLookInLabelId, "Static"}, {kOfnLookInId, "ComboBox"}, {kOfnToolbarId, "ToolbarWindow32"},
        {kOfnListId, "SysListView32"}, {kOfnFileNameLabelId, "Static"}, {kOfnFileNameId, "Edit"},
        {kOfnTypeLabelId, "Static"},  {kOfnTypeId, "ComboBox"},      {IDOK, "Button"},
        {IDCANCEL, "Button"}};
    for (const auto& [id, cls] : expected) {
      HWND item = GetDlgItem(dlg, id);
      EXPECT_EQ(GetClassNameString(item), cls) << id;
      EXPECT_TRUE(IsWindowVisible(item)) << id;
    }
    EXPECT_EQ(GetWindowTextString(GetDlgItem(dlg, kOfnLookInLabelId)), "Look &in:");
    EXPECT_EQ(GetWindowTextString(GetDlgItem(dlg, IDOK)), "&Open");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, kOfnReadOnlyId))) << "OFN_HIDEREADONLY";
    EXPECT_EQ(GetWindowTextString(GetDlgItem(dlg, kOfnTypeId)), "Rubezh Data Base");
    EXPECT_EQ(GetWindowTextString(GetDlgItem(dlg, kOfnLookInId)), LastOf(folder_.Path()));
    EXPECT_EQ(GetFocus(), Edit());
    PressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_TRUE(script.Done());
}

TEST_F(FileOpenDialogTest, FilterNavigationIntoASubFolderAndBackUpThenADoubleClickChooses) {
  DialogScript script;
  script
      .Then([&] {
        // "sub" before "Zeta" and "a.db0" before "B.DB1" show names compared without case, since
        // 'Z' and 'B' precede 's' and 'a' in ASCII. "B.DB1" also matches "*.db*" regardless of
        // case.
        EXPECT_EQ(ListTexts(List()), (Texts{"sub", "Zeta", "a.db0", "B.DB1"}))
            << "folders first, then the files the filter lets through; hidden ones left out";
        DoubleClickListItem(List(), "sub");
      })
      .Then([&] {
        EXPECT_EQ(ListTexts(List()), (Texts{"inner.db1"}));
        EXPECT_EQ(GetWindowTextString(GetDlgItem(Front(), kOfnLookInId)), "sub");
        ClickToolButton(GetDlgItem(Front(), kOfnToolbarId), kOfnUpOneLevel);
      })
      .Then([&] {
        EXPECT_EQ(ListTexts(List()), (Texts{"sub", "Zeta", "a.db0", "B.DB1"}));
        // -1 searches from the start; index 0 is "sub".
        EXPECT_EQ(SendMessage(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0)
            << "the folder we came from is selected";
        DoubleClickListItem(List(), "a.db0");
      });
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  const std::string expected = folder_.Path("a.db0");
  EXPECT_EQ(std::string(file_), expected);
  // "a.db0" is five characters, so the name starts five from the end, and nFileExtension points
  // just past the dot.
  EXPECT_EQ(ofn_.nFileOffset, expected.size() - 5);
  EXPECT_EQ(std::string(file_ + ofn_.nFileExtension), "db0");
  // Filter indexes count from 1.
  EXPECT_EQ(ofn_.nFilterIndex, 1u);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileOpenDialogTest, TypedPathsNavigateFilterAndChoose) {
  DialogScript script;
  script
      .Then([&] {
        TypeInto(Edit(), "sub");
        PressKey(VK_RETURN);
      })
      .Then([&] {
        EXPECT_EQ(ListTexts(List()), (Texts{"inner.db1"})) << "a typed folder opens";
        EXPECT_EQ(GetWindowTextString(Edit()), "");
        // The backslash path climbs one level, and "*.TXT" matches notes.txt regardless of case;
        // folders are listed whatever the pattern.
        TypeInto(Edit(), "..\\*.TXT");
        PressKey(VK_RETURN);
      })
      .Then([&] {
        EXPECT_EQ(ListTexts(List()), (Texts{"sub", "Zeta", "notes.txt"})) << "typed wildcards filter";
        // Resolved relative to the folder now shown, the top one.
        TypeInto(Edit(), "sub\\inner.db1");
        PressKey(VK_RETURN);
      });
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(std::string(file_), folder_.Path("sub/inner.db1"));
}

TEST_F(FileOpenDialogTest, ChoosingAnotherTypeRefilters) {
  DialogScript script;
  script
      .Then([&] {
        HWND types = GetDlgItem(Front(), kOfnTypeId);
        SetFocus(types);
        // Down moves the type combo to the second filter, whose "*.*" lets every visible file
        // through; nFilterIndex becomes 2.
        PressKey(VK_DOWN);
      })
      .Then([&] {
        EXPECT_EQ(ListTexts(List()), (Texts{"sub", "Zeta", "a.db0", "B.DB1", "notes.txt"}));
        // An absolute path is accepted as well as a relative one.
        TypeInto(Edit(), folder_.Path("notes.txt"));
        PressKey(VK_RETURN);
      });
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(std::string(file_), folder_.Path("notes.txt"));
  EXPECT_EQ(ofn_.nFilterIndex, 2u);
}

TEST_F(FileOpenDialogTest, LookInListsTheAncestorsAndOpensTheOneChosen) {
  // The parent path is everything before the last '/'.
  const std::string parent = folder_.Path().substr(0, folder_.Path().find_last_of('/'));
  DialogScript script;
  script
      .Then([&] {
        HWND lookIn = GetDlgItem(Front(), kOfnLookInId);
        const int count = static_cast<int>(SendMessage(lookIn, CB_GETCOUNT, 0, 0));
        ASSERT_GE(count, 2);
        EXPECT_EQ(SendMessage(lookIn, CB_GETCURSEL, 0, 0), count - 1) << "the folder shown is the last";
        // A click inside the combo at (10, 8) drops its list down.
        ClickAt(lookIn, 10, 8);
      })
      .Then([&] {
        HWND lookIn = GetDlgItem(Front(), kOfnLookInId);
        ASSERT_TRUE(SendMessage(lookIn, CB_GETDROPPEDSTATE, 0, 0));
        // Up moves from the last entry, the current folder, to the one above it.
        PressKey(VK_UP);  // the parent folder, chosen with Enter
        PressKey(VK_RETURN);
      })
      .Then([&] {
        EXPECT_EQ(GetWindowTextString(GetDlgItem(Front(), kOfnLookInId)), LastOf(parent));
        EXPECT_GE(FindListItem(List(), LastOf(folder_.Path())), 0) << "the parent's list shows our folder";
        PressKey(VK_ESCAPE);
      });
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_TRUE(script.Done());
}

TEST_F(FileOpenDialogTest, CancelLeavesTheBufferAsItWas) {
  // A name already in the buffer pre-fills the edit.
  std::strcpy(file_, "previous.db0");
  DialogScript script;
  script.Then([&] {
    EXPECT_EQ(GetWindowTextString(Edit()), "previous.db0") << "the buffer's name is offered";
    TypeInto(Edit(), "other");
    PressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // Cancelling leaves the buffer as it was, even though the edit was changed.
  EXPECT_STREQ(file_, "previous.db0");
}

TEST_F(FileOpenDialogTest, AMissingFileIsReportedAndTheDialogStays) {
  DialogScript script;
  std::string message;
  script
      .Then([&] {
        TypeInto(Edit(), "missing.db0");
        PressKey(VK_RETURN);
      })
      .Then([&] {
        HWND box = Front();
        // Reads the message box's text control by its id; the box carries the dialog's title.
        message = GetWindowTextString(GetDlgItem(box, 0xFFFF));
        EXPECT_EQ(GetWindowTextString(box), "Open");
        // Enter dismisses the box and returns to the still-open dialog.
        PressKey(VK_RETURN);
      })
      .Then([&] {
        EXPECT_EQ(GetDlgItem(Front(), kOfnListId) != nullptr, true) << "back in the open dialog";
        PressKey(VK_ESCAPE);
      });
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(message, folder_.Path("missing.db0") + "\nFile not found.\nPlease verify the correct file name was given.");
}

TEST_F(FileOpenDialogTest, ATooSmallBufferGetsTheSizeNeeded) {
  // Eight characters cannot hold the full path. On FNERR_BUFFERTOOSMALL the first two bytes
  // receive the size needed as a WORD: path length plus terminator.
  char small[8] = "abc";
  ofn_.lpstrFile = small;
  ofn_.nMaxFile = sizeof small;
  DialogScript script;
  script.Then([&] {
    TypeInto(Edit(), "a.db0");
    PressKey(VK_RETURN);
  });
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  WORD needed = 0;
  std::memcpy(&needed, small, 2);
  EXPECT_EQ(needed, folder_.Path("a.db0").size() + 1);
}

TEST_F(FileOpenDialogTest, BadCallsFailWithoutADialog) {
  OPENFILENAME bad = ofn_;
  // A wrong lStructSize fails with CDERR_STRUCTSIZE before any window is made.
  bad.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileName(&bad));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  bad = ofn_;
  // Creating and then destroying a window gives a handle that is certainly stale.
  HWND gone = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  bad.hwndOwner = gone;
  EXPECT_FALSE(GetOpenFileName(&bad));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);
  // A null structure is reported as a size error.
  EXPECT_FALSE(GetOpenFileName(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(FileOpenDialogTest, AnUnreadableFolderShowsEmpty) {
  MakeDir("locked");
  MakeFile("locked/inside.db0");
  ::chmod(folder_.Path("locked").c_str(), 0);
  const std::string locked = folder_.Path("locked");
  // Root reads every folder; the check runs as an unprivileged user.
  const int shown = RunUnprivileged([&] {
    ofn_.lpstrInitialDir = locked.c_str();
    int count = -1;
    DialogScript script;
    script.Then([&] {
      count = static_cast<int>(SendMessage(List(), LVM_GETITEMCOUNT, 0, 0));
      PressKey(VK_ESCAPE);
    });
    GetOpenFileName(&ofn_);
    // 99 marks a step that never ran, told apart from a genuine count.
    return count < 0 ? 99 : count;
  });
  ::chmod(locked.c_str(), 0755);
  // The unreadable folder lists zero items instead of failing.
  EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace win::test
