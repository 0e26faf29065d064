/*
 * Runs the shell's folder browser as a modal dialog and returns the chosen folder as a file-system
 * path. BrowseResources holds the shell allocator, the name buffer and the optional root item, and
 * frees them on every return or throw. A non-empty root path is parsed into the root item. An
 * existing start folder is selected through the SelectStartFolder callback. The other task windows
 * are disabled and critical-error boxes are off only while the browser is open.
 */
#include "app/BrowseForFolder.h"

#include "framework/controls/TApplication.h"
#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

namespace {

constexpr win::UINT kErrorModeNoCriticalBoxes = 1;

// On BFFM_INITIALIZED, selects the start folder: wParam 1 says that `data` is a path string, here
// the caller's `folder`.
int SelectStartFolder(win::HWND browser, win::UINT msg, win::LPARAM, win::LPARAM data) {
  if (msg == win::BFFM_INITIALIZED) win::SendMessage(browser, win::BFFM_SETSELECTION, 1, data);
  return 0;
}

// Gives back what the browse borrowed, on every way out.
struct BrowseResources {
  win::IMalloc* malloc = nullptr;
  char* buffer = nullptr;
  win::LPITEMIDLIST root = nullptr;
  ~BrowseResources() {
    // Without an allocator nothing else can have been allocated, so there is nothing to free.
    if (malloc == nullptr) return;
    if (root != nullptr) malloc->Free(root);
    if (buffer != nullptr) malloc->Free(buffer);
    malloc->Release();
  }
};

}  // namespace

bool BrowseForFolder(const std::string& caption, const std::u16string& root, std::string& folder) {
  if (!DirectoryExists(folder)) folder.clear();

  BrowseResources r;
  if (win::FAILED(win::SHGetMalloc(&r.malloc)) || r.malloc == nullptr) {
    // SHGetMalloc may fail and still write a pointer, and the destructor would Release it.
    r.malloc = nullptr;
    return false;
  }
  r.buffer = static_cast<char*>(r.malloc->Alloc(win::MAX_PATH));
  if (r.buffer == nullptr) return false;
  r.buffer[0] = '\0';

  if (!root.empty()) {
    win::IShellFolder* desktop = nullptr;
    if (win::SUCCEEDED(win::SHGetDesktopFolder(&desktop)) && desktop != nullptr) {
      // ParseDisplayName takes a writable buffer, so the const root is copied. If parsing fails,
      // r.root stays null and the tree starts at the desktop.
      std::u16string name = root;
      win::ULONG eaten = 0;
      desktop->ParseDisplayName(Application->Handle(), nullptr, name.data(), &eaten, &r.root, nullptr);
      desktop->Release();
    }
  }

  win::BROWSEINFO info;
  info.hwndOwner = Application->Handle();
  info.pidlRoot = r.root;
  info.pszDisplayName = r.buffer;
  info.lpszTitle = caption.c_str();
  info.ulFlags = win::BIF_RETURNONLYFSDIRS;
  if (!folder.empty()) {
    info.lpfn = &SelectStartFolder;
    // The callback reads folder's characters, so `folder` must stay unchanged until
    // SHBrowseForFolder returns.
    info.lParam = reinterpret_cast<win::LPARAM>(folder.c_str());
  }

  win::LPITEMIDLIST chosen = nullptr;
  {
    std::vector<win::HWND> disabled = DisableTaskWindows(nullptr);
    const win::UINT oldMode = win::SetErrorMode(kErrorModeNoCriticalBoxes);
    // Error mode and window state are restored on both paths; the exception is then rethrown.
    try {
      chosen = win::SHBrowseForFolder(&info);
    } catch (...) {
      win::SetErrorMode(oldMode);
      EnableTaskWindows(disabled);
      throw;
    }
    win::SetErrorMode(oldMode);
    EnableTaskWindows(disabled);
  }
  if (chosen == nullptr) return false;

  const bool converted = win::SHGetPathFromIDList(chosen, r.buffer) != win::FALSE;
  // The item list is freed before the possible throw, since BrowseResources does not track it.
  r.malloc->Free(chosen);
  // A path the buffer cannot hold would otherwise empty the user's field.
  if (!converted) throw Exception("Путь к выбранной папке слишком длинный: он не помещается в 259 байт.");
  folder = r.buffer;
  return true;
}
