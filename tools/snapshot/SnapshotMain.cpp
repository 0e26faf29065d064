// Writes PNG pictures of the three system dialogs, made on the headless
// screen: a message box, the file-open dialog on a temporary folder (in its
// list and details views) and the folder browser with a few levels open.
//
//   snapshot [folder]      (default: out) prints the path of each picture
//
// Each dialog runs modally as in the program; the picture is taken when its
// message loop has nothing left to do, then the dialog is cancelled.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/controls/CommonControls.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/user/Input.h"
#include "platform/user/ScreenCapture.h"
#include "platform/user/User.h"

namespace {

using namespace win;

// Runs `steps` one at a time whenever the modal loop is idle.
class Script {
 public:
  explicit Script(std::deque<std::function<void()>> steps) : steps_(std::move(steps)) {
    Headless().SetIdleHandler([this](const std::string&) {
      if (steps_.empty()) return false;
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
      return true;
    });
  }
  ~Script() { Headless().SetIdleHandler(nullptr); }

 private:
  std::deque<std::function<void()>> steps_;
};

bool Save(HWND hwnd, const std::string& path) {
  if (!SaveWindowImage(hwnd, path)) {
    std::fprintf(stderr, "snapshot: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

void Touch(const std::string& path) { std::ofstream(path) << "data"; }

// A folder with sub-folders, archives and other files, made for the picture.
std::string MakeSampleFolder() {
  char pattern[] = "/tmp/ug-snapshot-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (!made) return {};
  const std::string root = made;
  for (const char* dir : {"Saves", "Mods", "Textures", "Maps/Island"})
    std::filesystem::create_directories(root + "/" + dir);
  for (const char* file : {"gamedata.db0", "gamedata.db1", "gamedata.db2", "patch.db0", "readme.txt", "config.ini",
                           "unpacker.exe"})
    Touch(root + "/" + file);
  return root;
}

bool SnapMessageBox(const std::string& out) {
  bool ok = false;
  Script script({[&] {
    ok = Save(GetActiveWindow(), out + "/message-box.png");
    InjectKeyPress(VK_ESCAPE);
  }});
  MessageBox(nullptr,
             "Cannot open file \"/home/user/Unpacker/1.bat\". The system cannot find the file specified. "
             "Check that the script lies beside the program and try again.",
             "Unpacker", MB_OK | MB_ICONHAND);
  return ok;
}

bool SnapOpenDialog(const std::string& out, const std::string& sample) {
  char file[260] = "";
  OPENFILENAME ofn;
  ofn.lpstrFilter = "Rubezh Data Base\0*.db*\0All files\0*.*\0\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = sample.c_str();
  ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  bool ok = false;
  Script script({
      [&] {
        // Select an archive, as a user about to press Open.
        HWND list = GetDlgItem(GetActiveWindow(), kOfnListId);
        LVITEM state;
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        const int index = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)) - 3;
        SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
      },
      [&] {
        ok = Save(GetActiveWindow(), out + "/open-dialog.png");
        // The same folder in the details view, through its tool bar button.
        HWND toolbar = GetDlgItem(GetActiveWindow(), kOfnToolbarId);
        RECT r;
        SendMessage(toolbar, TB_GETRECT, kOfnViewDetails, reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(toolbar, &p);
        InjectClick(p.x, p.y);
      },
      [&] {
        ok = Save(GetActiveWindow(), out + "/open-dialog-details.png") && ok;
        InjectKeyPress(VK_ESCAPE);
      },
  });
  GetOpenFileName(&ofn);
  return ok;
}

bool SnapFolderBrowser(const std::string& out, const std::string& sample) {
  char name[260] = "";
  const std::string start = sample + "/Maps/Island";
  BROWSEINFO bi;
  bi.pszDisplayName = name;
  bi.lpszTitle = "Выберите папку...";
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  bi.lParam = reinterpret_cast<LPARAM>(start.c_str());
  bi.lpfn = [](HWND hwnd, UINT msg, LPARAM, LPARAM data) {
    if (msg == BFFM_INITIALIZED) SendMessage(hwnd, BFFM_SETSELECTION, 1, data);
    return 0;
  };
  bool ok = false;
  Script script({[&] {
    ok = Save(GetActiveWindow(), out + "/folder-browser.png");
    InjectKeyPress(VK_ESCAPE);
  }});
  if (LPITEMIDLIST pidl = SHBrowseForFolder(&bi)) ILFree(pidl);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "out";
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "snapshot: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  RegisterStandardControls();
  InitCommonControls();
  RegisterDialogClass();
  Headless();
  const std::string sample = MakeSampleFolder();
  if (sample.empty()) {
    std::fprintf(stderr, "snapshot: cannot make a sample folder\n");
    return 1;
  }
  const bool ok = SnapMessageBox(out) & SnapOpenDialog(out, sample) & SnapFolderBrowser(out, sample);
  std::filesystem::remove_all(sample, ec);
  return ok ? 0 : 1;
}
