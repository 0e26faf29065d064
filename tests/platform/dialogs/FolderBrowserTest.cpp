// The folder browser with and without the select-folder callback, the item
// lists it returns, and the shell's allocator and desktop folder.
#include "FileOpenDialogTestSupport.h"

#include <cstring>

#include "platform/kernel/Kernel.h"

namespace win::test {
namespace {

// The fixture builds the chain one/two/three plus "empty". It notes the shell allocator's live
// blocks so that TearDown can require every returned item list to be freed.
class FolderBrowserTest : public ShellDialogTest {
 protected:
  void SetUp() override {
    ShellDialogTest::SetUp();
    MakeDir("one");
    MakeDir("one/two");
    MakeDir("one/two/three");
    MakeDir("empty");
    blocksBefore_ = ShellAllocatorLiveBlocks();
  }
  void TearDown() override {
    EXPECT_EQ(ShellAllocatorLiveBlocks(), blocksBefore_) << "every item list was freed";
    ShellDialogTest::TearDown();
  }
  // The tree sits inside a host child, so two GetDlgItem steps are needed to reach it.
  static HWND Tree() { return GetDlgItem(GetDlgItem(Front(), kBrowseTreeHostId), kBrowseTreeId); }
  static std::string SelectedText() {
    HWND tree = Tree();
    char buffer[260] = {};
    TVITEM item;
    item.mask = TVIF_TEXT;
    // The caret item's handle comes back as the LRESULT and is converted to HTREEITEM.
    item.hItem = MakeHandle<HTREEITEM>(static_cast<std::uintptr_t>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    return buffer;
  }
  static std::string PathOf(LPITEMIDLIST pidl) {
    char path[MAX_PATH];
    return SHGetPathFromIDList(pidl, path) ? path : "<none>";
  }

  std::size_t blocksBefore_ = 0;
};

TEST_F(FolderBrowserTest, KeyboardChoosesAFolderUnderTheRoot) {
  // The root limits the tree to the temp folder.
  LPITEMIDLIST root = ILCreateFromPath(folder_.Path().c_str());
  ASSERT_NE(root, nullptr);
  // "unchanged" lets the test see the buffer overwritten with the chosen folder's name.
  char name[MAX_PATH] = "unchanged";
  BROWSEINFO bi;
  bi.pidlRoot = root;
  bi.pszDisplayName = name;
  bi.lpszTitle = "Pick one";
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  DialogScript script;
  script
      .Then([&] {
        HWND dlg = Front();
        EXPECT_EQ(GetWindowTextString(dlg), "Browse for Folder");
        EXPECT_EQ(GetWindowTextString(GetDlgItem(dlg, kBrowseTitleId)), "Pick one");
        HWND host = GetDlgItem(dlg, kBrowseTreeHostId);
        EXPECT_NE(GetClassNameString(host).find("SHBrowseForFolder"), std::string::npos);
        EXPECT_EQ(GetClassNameString(Tree()), "SysTreeView32");
        EXPECT_EQ(GetFocus(), Tree());
        EXPECT_EQ(SelectedText(), LastOf(folder_.Path())) << "the root starts selected and open";
        PressKey(VK_DOWN);  // "empty"
        PressKey(VK_DOWN);  // "one"
        PressKey(VK_RIGHT);  // opens it
        PressKey(VK_RIGHT);  // its first child
      })
      .Then([&] {
        EXPECT_EQ(SelectedText(), "two");
        PressKey(VK_RETURN);
      });
  LPITEMIDLIST chosen = SHBrowseForFolder(&bi);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(PathOf(chosen), folder_.Path("one/two"));
  EXPECT_STREQ(name, "two");
  // Freeing through IMalloc must balance the live-block count, just as ILFree does elsewhere.
  IMalloc* malloc = nullptr;
  ASSERT_EQ(SHGetMalloc(&malloc), S_OK);
  malloc->Free(chosen);
  malloc->Release();
  ILFree(root);
}

// The way the program calls it: a callback that selects the start folder when
// the browser reports that it is ready (message 1126 with the path text).
int selectionChanges = 0;
std::string lastSelection;

int SelectStartFolder(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data) {
  // wParam 1 marks lParam as a path string: the data pointer taken from bi.lParam, not an item
  // list.
  if (msg == BFFM_INITIALIZED) SendMessage(hwnd, BFFM_SETSELECTION, 1, data);
  if (msg == BFFM_SELCHANGED) {
    char path[MAX_PATH];
    ++selectionChanges;
    // lParam carries the newly selected item list.
    lastSelection = SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path) ? path : "<bad>";
  }
  return 0;
}

TEST_F(FolderBrowserTest, TheCallbackOpensTheBrowserAtTheGivenFolder) {
  // Pins the constants to the numbers the program sends.
  static_assert(BFFM_SETSELECTION == 1126 && BFFM_SETSELECTIONW == 1127 && BFFM_INITIALIZED == 1);
  const std::string start = folder_.Path("one/two/three");
  char name[MAX_PATH] = {};
  BROWSEINFO bi;
  bi.pszDisplayName = name;
  // With no pidlRoot the tree starts at its default root; the title is non-ASCII text.
  bi.lpszTitle = "Выберите папку...";
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  bi.lpfn = SelectStartFolder;
  // The callback receives start's text through this pointer, so start must outlive the call.
  bi.lParam = reinterpret_cast<LPARAM>(start.c_str());
  selectionChanges = 0;
  DialogScript script;
  script.Then([&] {
    EXPECT_EQ(SelectedText(), "three");
    EXPECT_EQ(lastSelection, start) << "the callback heard of the new selection";
    RECT r;
    GetWindowRect(GetDlgItem(Front(), IDOK), &r);
    // GetWindowRect is in screen coordinates, so its centre can be clicked directly.
    InjectClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  });
  LPITEMIDLIST chosen = SHBrowseForFolder(&bi);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(PathOf(chosen), start);
  EXPECT_STREQ(name, "three");
  EXPECT_GE(selectionChanges, 1);
  ILFree(chosen);
}

TEST_F(FolderBrowserTest, CancelReturnsNothingAndKeepsTheName) {
  char name[MAX_PATH] = "kept";
  BROWSEINFO bi;
  bi.pszDisplayName = name;
  DialogScript script;
  script.Then([&] { PressKey(VK_ESCAPE); });
  // Cancel returns no list and leaves the name buffer untouched.
  EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);
  EXPECT_STREQ(name, "kept");
}

// Whether an unreadable folder has sub-folders is known only by opening it:
// it shows a button, opens to nothing, and the button goes.
TEST_F(FolderBrowserTest, AnUnreadableFolderLosesItsButtonWhenOpened) {
  MakeDir("locked");
  MakeDir("locked/inside");
  ::chmod(folder_.Path("locked").c_str(), 0);
  const std::string root = folder_.Path();
  const int outcome = RunUnprivileged([&] {
    LPITEMIDLIST rootList = ILCreateFromPath(root.c_str());
    BROWSEINFO bi;
    bi.pidlRoot = rootList;
    int before = -1, after = -1;
    std::string selected;
    // cChildren is read from the caret item: 1 shows an expand button, 0 none.
    auto children = [] {
      TVITEM item;
      item.mask = TVIF_CHILDREN;
      item.hItem = MakeHandle<HTREEITEM>(static_cast<std::uintptr_t>(SendMessage(Tree(), TVM_GETNEXTITEM, TVGN_CARET, 0)));
      SendMessage(Tree(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
      return item.cChildren;
    };
    DialogScript script;
    script
        .Then([&] {
          PressKey(VK_DOWN);  // "empty"
          PressKey(VK_DOWN);  // "locked"
        })
        .Then([&] {
          selected = SelectedText();
          before = children();
          PressKey(VK_RIGHT);
        })
        .Then([&] {
          after = children();
          PressKey(VK_ESCAPE);
        });
    LPITEMIDLIST chosen = SHBrowseForFolder(&bi);
    ILFree(rootList);
    // 90 flags a folder being chosen or the wrong item being selected.
    if (chosen || selected != "locked") return 90;
    // A button before opening and none after gives 1 * 10 + 0.
    return before * 10 + after;  // 10: a button before, none after
  });
  ::chmod(folder_.Path("locked").c_str(), 0755);
  EXPECT_EQ(outcome, 10);
}

// BrowseForFolder's own steps around the call: allocator, desktop folder,
// parsing the root, converting and freeing through the allocator.
TEST_F(FolderBrowserTest, AllocatorAndDesktopFolderRoundTripAPath) {
  IMalloc* malloc = nullptr;
  ASSERT_EQ(SHGetMalloc(&malloc), S_OK);
  char* buffer = static_cast<char*>(malloc->Alloc(MAX_PATH));
  ASSERT_NE(buffer, nullptr);
  // GetSize reports the size requested, and DidAlloc answers 1 for the allocator's own block.
  EXPECT_EQ(malloc->GetSize(buffer), static_cast<SIZE_T>(MAX_PATH));
  EXPECT_EQ(malloc->DidAlloc(buffer), 1);
  EXPECT_EQ(ShellAllocatorLiveBlocks(), blocksBefore_ + 1);

  IShellFolder* desktop = nullptr;
  ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
  std::u16string wide;
  // The path is widened byte by byte, then '/' is swapped for '\' to show both separators parse.
  for (char c : folder_.Path("one")) wide.push_back(static_cast<char16_t>(c));
  for (char16_t& c : wide)
    if (c == u'/') c = u'\\';  // the platform's separators are accepted
  // Attributes are in and out: both flags are asked for and both come back, since "one" contains
  // "two".
  ULONG eaten = 0, attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
  LPITEMIDLIST pidl = nullptr;
  ASSERT_EQ(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), &eaten, &pidl, &attributes), S_OK);
  // Every character of the name is consumed.
  EXPECT_EQ(eaten, wide.size());
  EXPECT_EQ(attributes, SFGAO_FOLDER | SFGAO_HASSUBFOLDER);
  ASSERT_TRUE(SHGetPathFromIDList(pidl, buffer));
  EXPECT_EQ(std::string(buffer), folder_.Path("one"));

  std::u16string missing = u"/no/such/folder";
  // Starting non-null shows that a failed parse writes null.
  LPITEMIDLIST none = reinterpret_cast<LPITEMIDLIST>(1);
  EXPECT_TRUE(FAILED(desktop->ParseDisplayName(nullptr, nullptr, missing.data(), nullptr, &none, nullptr)));
  EXPECT_EQ(none, nullptr);
  std::u16string relative = u"relative";
  // A relative name is rejected with E_INVALIDARG.
  EXPECT_EQ(desktop->ParseDisplayName(nullptr, nullptr, relative.data(), nullptr, &none, nullptr), E_INVALIDARG);
  // The count drops to 0, so the test held the only reference.
  EXPECT_EQ(desktop->Release(), 0u);

  // A list whose size runs past its block is refused, not read.
  LPITEMIDLIST clone = ILClone(pidl);
  // The first two bytes of an item list are its first item's size; 0x7FFF claims far more than the
  // cloned block holds.
  WORD huge = 0x7FFF;
  std::memcpy(clone, &huge, 2);
  EXPECT_FALSE(SHGetPathFromIDList(clone, buffer));
  // A failed conversion leaves the buffer empty.
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(SHGetPathFromIDList(nullptr, buffer));
  ILFree(clone);

  malloc->Free(pidl);
  malloc->Free(buffer);
  malloc->Free(reinterpret_cast<void*>(&huge));  // not the allocator's: ignored
  // One reference remains after this release, so the allocator keeps one beyond the test's.
  EXPECT_EQ(malloc->Release(), 1u);
}

}  // namespace
}  // namespace win::test
