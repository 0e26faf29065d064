/*
 * Publishes the dialog properties and implements Execute. Execute turns the component's fields
 * into an OPENFILENAME, shows the platform dialog while the program's other windows are disabled,
 * and copies the results back only when the user confirms. PlatformFilter converts the
 * '|'-separated Filter into the NUL-separated form the platform reads, and kOptionFlags maps each
 * TOpenOption to its flag by position.
 */
#include "framework/controls/TOpenDialog.h"

#include <vector>

#include "framework/controls/TApplication.h"
#include "framework/core/ClassBuilder.h"
#include "framework/core/SysUtils.h"
#include "platform/controls/CommonControls.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/user/User.h"

UG_IMPLEMENT_CLASS(TCommonDialog)
void TCommonDialog::Publish(TClassBuilder<TCommonDialog>& c) {
  c.Property("OnShow", &TCommonDialog::OnShow);
  c.Property("OnClose", &TCommonDialog::OnClose);
}

UG_IMPLEMENT_CLASS(TOpenDialog)
void TOpenDialog::Publish(TClassBuilder<TOpenDialog>& c) {
  c.Property("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
  c.Property("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
  c.Property("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
  c.Property("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
  c.Property("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
  c.Property("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions)
      .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing});
  c.Property("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}

namespace {

// The platform flag of each option, in the order of TOpenOption;
// ofOldStyleDialog is the absence of OFN_EXPLORER.
constexpr win::DWORD kOptionFlags[] = {
    win::OFN_READONLY,        win::OFN_OVERWRITEPROMPT,    win::OFN_HIDEREADONLY,      win::OFN_NOCHANGEDIR,
    win::OFN_SHOWHELP,        win::OFN_NOVALIDATE,         win::OFN_ALLOWMULTISELECT,  win::OFN_EXTENSIONDIFFERENT,
    win::OFN_PATHMUSTEXIST,   win::OFN_FILEMUSTEXIST,      win::OFN_CREATEPROMPT,      win::OFN_SHAREAWARE,
    win::OFN_NOREADONLYRETURN, win::OFN_NOTESTFILECREATE,  win::OFN_NONETWORKBUTTON,   win::OFN_NOLONGNAMES,
    0,                        win::OFN_NODEREFERENCELINKS, win::OFN_ENABLEINCLUDENOTIFY, win::OFN_ENABLESIZING};
// The assertion keeps the table as long as the enum, so an option added without its flag fails to
// compile.
static_assert(std::size(kOptionFlags) == ofEnableSizing + 1);

// The size of the file-name buffer in characters, terminating NUL included.
constexpr std::size_t kMaxFileName = 0x10000;

}  // namespace

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), FFiles(std::make_unique<TStringList>()) {}

// Example: "Text|*.txt" has one '|', an odd count, so it becomes "Text\0*.txt\0\0". "Text" alone
// has none, so a padding NUL stands in for the missing patterns before the final one.
std::string TOpenDialog::PlatformFilter(const std::string& filter) {
  if (filter.empty()) return {};
  std::string out = filter;
  for (char& c : out)
    if (c == '|') c = '\0';
  out.push_back('\0');
  // A filter that ends with a description but no patterns gets an empty one.
  std::size_t parts = 0;
  for (char c : filter)
    if (c == '|') ++parts;
  if (parts % 2 == 0) out.push_back('\0');
  out.push_back('\0');
  return out;
}

bool TOpenDialog::Execute() {
  win::InitCommonControls();
  win::RegisterDialogClass();
  const std::string filter = PlatformFilter(FFilter);
  std::vector<char> file(kMaxFileName, '\0');
  // At most size − 1 characters are copied, so the buffer always ends in a NUL; a longer name is
  // cut.
  FFileName.copy(file.data(), std::min(FFileName.size(), file.size() - 1));
  const std::string initialDir = FInitialDir.empty() ? std::string() : ExcludeTrailingPathDelimiter(FInitialDir);

  win::OPENFILENAME ofn;
  ofn.hwndOwner = Application->Handle();
  ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  // A negative index is sent as 0.
  ofn.nFilterIndex = static_cast<win::DWORD>(std::max(FFilterIndex, 0));
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<win::DWORD>(file.size());
  ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  ofn.lpstrTitle = FTitle.empty() ? nullptr : FTitle.c_str();
  ofn.lpstrDefExt = FDefaultExt.empty() ? nullptr : FDefaultExt.c_str();
  // Each set option adds its flag; ofOldStyleDialog has 0 in the table and acts only through the
  // OFN_EXPLORER check below.
  for (int i = 0; i <= ofEnableSizing; ++i)
    if (FOptions.Contains(static_cast<TOpenOption>(i))) ofn.Flags |= kOptionFlags[i];
  if (!FOptions.Contains(ofOldStyleDialog)) ofn.Flags |= win::OFN_EXPLORER;

  // Modal for the whole program, as the framework's dialogs are.
  win::HWND active = win::GetActiveWindow();
  // The windows disabled here are enabled again on both the normal and the exception path.
  std::vector<win::HWND> disabled = DisableTaskWindows(ofn.hwndOwner);
  bool chosen;
  try {
    OnShow(this);
    // OnShow and OnClose bracket the blocking call; an exception from OnShow means the dialog is
    // never shown.
    chosen = win::GetOpenFileName(&ofn) != win::FALSE;
    OnClose(this);
  } catch (...) {
    EnableTaskWindows(disabled);
    throw;
  }
  EnableTaskWindows(disabled);
  // Activation goes back to the window that had it, but only if that window still exists.
  if (active != nullptr && win::IsWindow(active)) win::SetActiveWindow(active);
  if (!chosen) return false;

  FFiles->Clear();
  // The buffer is read up to its first NUL, and Files gets just that one entry.
  FFileName = file.data();
  FFiles->Add(FFileName);
  // The filter the user picked is kept, so the next Execute opens on it.
  FFilterIndex = static_cast<int>(ofn.nFilterIndex);
  // ofReadOnly and ofExtensionDifferent are also outputs: they are set or cleared from the flags
  // the dialog returned.
  if (ofn.Flags & win::OFN_READONLY)
    FOptions.Include(ofReadOnly);
  else
    FOptions.Exclude(ofReadOnly);
  if (ofn.Flags & win::OFN_EXTENSIONDIFFERENT)
    FOptions.Include(ofExtensionDifferent);
  else
    FOptions.Exclude(ofExtensionDifferent);
  return true;
}
