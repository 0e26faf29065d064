// The file-open dialog: GetOpenFileName and the dialog behind it.
//
// What the user's actions do:
//   double click or Enter on a folder       open the folder
//   double click or Enter on a file         choose it
//   click on a file                         its name goes to the file-name box
//   Backspace in the list, "up one level"   the parent folder
//   a "Look in" item                        that folder
//   a "Files of type" item                  its patterns filter the list
//   Open with a typed text:
//     empty                                 nothing (a selected folder opens)
//     with "*" or "?"                       the patterns filter the list (a folder part
//                                           before the last "/" is opened first)
//     a folder (absolute, relative to the   open it
//       folder shown, "~/…", "\" allowed)
//     an existing file                      choose it
//     a missing file                        with OFN_FILEMUSTEXIST a message box, and the
//                                           dialog stays; otherwise choose it (a missing
//                                           folder part with OFN_PATHMUSTEXIST: message)
//   Cancel, Esc, the close button           nothing is chosen
// An unreadable folder lists as empty.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/CommonControls.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/FileOpenDialogState.h"
#include "platform/dialogs/ShellFolderListing.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/kernel/Kernel.h"
#include "platform/text/Text.h"
#include "platform/user/User.h"

namespace win {
namespace {

using shell::FolderEntry;
using namespace ofn;

// The extended error of the latest GetOpenFileName call, one value for the whole process; it is
// reset when a call starts and on success, and CommDlgExtendedError returns it.
DWORD lastError = 0;

// The state InitOpenDialog stored in DWLP_USER; null before WM_INITDIALOG has run, which
// FileOpenDialogProc checks before using it.
OpenDialogState* StateOf(HWND dlg) {
  return reinterpret_cast<OpenDialogState*>(GetWindowLongPtr(dlg, DWLP_USER));
}

HWND Item(HWND dlg, int id) { return GetDlgItem(dlg, id); }

std::string ItemText(HWND dlg, int id) {
  HWND item = Item(dlg, id);
  return item ? GetWindowTextString(item) : std::string();
}

// --- the list and the folder --------------------------------------------------

std::vector<std::string> ActivePatterns(const OpenDialogState& s) {
  // Patterns typed into the file-name box take precedence over the "Files of type" choice until a
  // filter is picked again; with no filters, or an index out of range, no patterns are returned.
  if (!s.overridePatterns.empty()) return s.overridePatterns;
  if (s.filterIndex >= 0 && s.filterIndex < static_cast<int>(s.filters.size()))
    return shell::SplitPatterns(s.filters[static_cast<std::size_t>(s.filterIndex)].patterns);
  return {};
}

void FillLookIn(HWND dlg, const OpenDialogState& s) {
  HWND combo = Item(dlg, kOfnLookInId);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  const std::vector<std::string> ancestors = shell::Ancestors(s.folder);
  for (std::size_t depth = 0; depth < ancestors.size(); ++depth) {
    const std::string label = shell::LastComponent(ancestors[depth]);
    const LRESULT index = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(depth));
  }
  // Selects the last ancestor, which OnCommand treats as the folder shown: choosing it again is
  // ignored there, and any other index is mapped back through a fresh Ancestors list.
  SendMessage(combo, CB_SETCURSEL, ancestors.size() - 1, 0);
}

void FillList(HWND dlg, OpenDialogState& s) {
  HWND list = Item(dlg, kOfnListId);
  // Redrawing is off while the items are rebuilt and is turned on and invalidated at the end, so
  // the list repaints once instead of per insert.
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
  std::vector<FolderEntry> all;
  shell::ListFolder(s.folder, false, (s.flags & OFN_FORCESHOWHIDDEN) != 0, all);
  const std::vector<std::string> patterns = ActivePatterns(s);
  s.entries.clear();
  // Every folder is kept whatever the filter, so navigation stays possible; a file is kept only
  // when its name matches one of the active patterns. Entries are moved out of the listing.
  for (FolderEntry& e : all)
    if (e.folder || shell::MatchesAny(e.name, patterns)) s.entries.push_back(std::move(e));
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const FolderEntry& e = s.entries[i];
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<char*>(e.name.c_str());
    item.iImage = e.folder ? kShellIconFolder : kShellIconDocument;
    // The item's lParam is its index in s.entries; SelectedEntry, LVN_ITEMCHANGED and
    // LVN_ITEMACTIVATE read it back, and it is only meaningful until the next FillList clears
    // s.entries.
    item.lParam = static_cast<LPARAM>(i);
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    // Detail columns are filled only in the details view, which is why SetView rebuilds the list
    // when switching to it.
    if (SendMessage(list, LVM_GETVIEW, 0, 0) == LV_VIEW_DETAILS) FillDetails(list, s, static_cast<int>(i));
  }
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// A path that does not name an existing directory after normalizing leaves the state and every
// control unchanged and returns false; otherwise the folder, Look in box and list are all rebuilt.
bool Navigate(HWND dlg, OpenDialogState& s, const std::string& path) {
  const std::string folder = shell::NormalizePath(path);
  if (!DirectoryExists(folder)) return false;
  s.folder = folder;
  FillLookIn(dlg, s);
  FillList(dlg, s);
  // "Up one level" is disabled exactly when the folder shown is the root.
  SendMessage(Item(dlg, kOfnToolbarId), TB_ENABLEBUTTON, kOfnUpOneLevel, MAKELPARAM(s.folder != "/", 0));
  return true;
}

// Returns the s.entries index of the first selected list item, read from its lParam, or -1 when
// nothing is selected.
int SelectedEntry(HWND dlg) {
  const LRESULT index = SendMessage(Item(dlg, kOfnListId), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  if (index < 0) return -1;
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = static_cast<int>(index);
  SendMessage(Item(dlg, kOfnListId), LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
  return static_cast<int>(item.lParam);
}

void GoUp(HWND dlg, OpenDialogState& s) {
  if (s.folder == "/") return;
  // The child's name is taken before Navigate replaces s.folder and refills s.entries, so the
  // folder just left can be found and selected in the parent's list.
  const std::string child = shell::LastComponent(s.folder);
  Navigate(dlg, s, shell::ParentPath(s.folder));
  // The folder we came from stays selected.
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    if (!s.entries[i].folder || s.entries[i].name != child) continue;
    LVITEM state;
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(Item(dlg, kOfnListId), LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&state));
    SendMessage(Item(dlg, kOfnListId), LVM_ENSUREVISIBLE, i, FALSE);
    break;
  }
}

// The path and the read-only check box are recorded before EndDialog, because GetOpenFileName
// reads them from the state only after the modal loop returns IDOK.
void Choose(HWND dlg, OpenDialogState& s, const std::string& path) {
  s.result = path;
  s.readOnly = IsDlgButtonChecked(dlg, kOfnReadOnlyId) == BST_CHECKED;
  EndDialog(dlg, IDOK);
}

// After the warning the focus goes back to the file-name box with its whole text selected, so the
// user can retype at once.
void Complain(HWND dlg, const OpenDialogState& s, const std::string& text) {
  MessageBox(dlg, text.c_str(), s.title.c_str(), MB_OK | MB_ICONWARNING);
  SetFocus(Item(dlg, kOfnFileNameId));
  SendMessage(Item(dlg, kOfnFileNameId), EM_SETSEL, 0, -1);
}

// --- Open -----------------------------------------------------------------------

std::string Trimmed(std::string text) {
  // Strips spaces and tabs from both ends; an all-blank text gives "", e.g. "  a b\t" gives "a b".
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Backslashes become slashes, "~" or a "~/" prefix is replaced by the home folder, and a relative
// text is joined to the folder shown before normalizing, so "sub\x" in folder F becomes the
// normalized JoinPath(F, "sub/x").
std::string Resolve(const OpenDialogState& s, std::string typed) {
  std::replace(typed.begin(), typed.end(), '\\', '/');
  if (typed == "~" || typed.rfind("~/", 0) == 0) typed = shell::HomeFolder() + typed.substr(1);
  if (typed.empty() || typed[0] != '/') typed = shell::JoinPath(s.folder, typed);
  return shell::NormalizePath(typed);
}

void OpenTypedText(HWND dlg, OpenDialogState& s, const std::string& text) {
  std::string typed = text;
  std::replace(typed.begin(), typed.end(), '\\', '/');
  if (shell::HasWildcards(typed)) {
    const std::size_t slash = typed.find_last_of('/');
    if (slash != std::string::npos) {
      const std::string folder = Resolve(s, slash == 0 ? "/" : typed.substr(0, slash));
      if (!DirectoryExists(folder)) {
        Complain(dlg, s, folder + "\nPath does not exist.\nPlease verify the correct path was given.");
        return;
      }
      typed = typed.substr(slash + 1);
      s.overridePatterns = shell::SplitPatterns(typed);
      Navigate(dlg, s, folder);
    } else {
      s.overridePatterns = shell::SplitPatterns(typed);
      FillList(dlg, s);
    }
    SetDlgItemText(dlg, kOfnFileNameId, typed.c_str());
    return;
  }
  std::string path = Resolve(s, typed);
  if (DirectoryExists(path)) {
    Navigate(dlg, s, path);
    SetDlgItemText(dlg, kOfnFileNameId, "");
    return;
  }
  // A trailing slash means the user named a folder, so no extension is tried and the
  // missing-folder message applies.
  const bool namesFolder = !typed.empty() && typed.back() == '/';
  // The default extension is tried only when the name as typed is missing and its last component
  // has no dot: with extension "txt", "report" chooses "report.txt" if only that exists.
  if (!namesFolder && !FileExists(path) && !s.defaultExtension.empty() &&
      shell::LastComponent(path).find('.') == std::string::npos && FileExists(path + "." + s.defaultExtension))
    path += "." + s.defaultExtension;
  if (FileExists(path)) {
    Choose(dlg, s, path);
    return;
  }
  // The missing-folder message comes first whenever either flag is set, ahead of the
  // file-not-found one.
  const bool folderMissing = namesFolder || !DirectoryExists(shell::ParentPath(path));
  if (folderMissing && (s.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST))) {
    Complain(dlg, s, path + "\nPath does not exist.\nPlease verify the correct path was given.");
    return;
  }
  if (s.flags & OFN_FILEMUSTEXIST) {
    Complain(dlg, s, path + "\nFile not found.\nPlease verify the correct file name was given.");
    return;
  }
  // A new, nonexistent name without a dot still gets the default extension before it is chosen.
  if (!s.defaultExtension.empty() && shell::LastComponent(path).find('.') == std::string::npos)
    path += "." + s.defaultExtension;
  Choose(dlg, s, path);
}

// Open (or Enter): a selected folder opens when the list has the focus or the box is empty;
// otherwise the typed text is handled, and an empty box with no folder selected does nothing.
void OnOpen(HWND dlg, OpenDialogState& s) {
  const int selected = SelectedEntry(dlg);
  const bool listHasFocus = GetFocus() == Item(dlg, kOfnListId);
  const bool folderSelected = selected >= 0 && s.entries[static_cast<std::size_t>(selected)].folder;
  const std::string text = Trimmed(ItemText(dlg, kOfnFileNameId));
  if (folderSelected && (listHasFocus || text.empty())) {
    Navigate(dlg, s, shell::JoinPath(s.folder, s.entries[static_cast<std::size_t>(selected)].name));
    return;
  }
  if (text.empty()) return;
  OpenTypedText(dlg, s, text);
}

// Double click or Enter on an item: a folder opens and the focus returns to the list; a file's
// name goes into the box and through OpenTypedText, so it meets the same existence and extension
// rules as a typed name. Indexes out of range are ignored.
void Activate(HWND dlg, OpenDialogState& s, int entry) {
  if (entry < 0 || entry >= static_cast<int>(s.entries.size())) return;
  const FolderEntry& e = s.entries[static_cast<std::size_t>(entry)];
  const std::string path = shell::JoinPath(s.folder, e.name);
  if (e.folder) {
    Navigate(dlg, s, path);
    SetFocus(Item(dlg, kOfnListId));
  } else {
    SetDlgItemText(dlg, kOfnFileNameId, e.name.c_str());
    OpenTypedText(dlg, s, e.name);
  }
}

// --- messages ---------------------------------------------------------------------

LRESULT OnNotify(HWND dlg, OpenDialogState& s, const NMHDR* hdr) {
  // Only the list's notifications are handled; every result is 0, which the dialog procedure
  // stores in DWLP_MSGRESULT.
  if (!hdr || hdr->idFrom != static_cast<UINT_PTR>(kOfnListId)) return 0;
  switch (hdr->code) {
    case LVN_ITEMCHANGED: {
      const auto* nm = reinterpret_cast<const NMLISTVIEW*>(hdr);
      // Only a change into the selected state counts, so focus changes or repeated notifications
      // do not rewrite the box; a selected folder never puts its name there.
      const bool nowSelected = (nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED);
      const auto entry = static_cast<std::size_t>(nm->lParam);
      if (nowSelected && entry < s.entries.size() && !s.entries[entry].folder)
        SetDlgItemText(dlg, kOfnFileNameId, s.entries[entry].name.c_str());
      return 0;
    }
    case LVN_ITEMACTIVATE: {
      const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(hdr);
      Activate(dlg, s, static_cast<int>(nm->lParam));
      return 0;
    }
    case LVN_KEYDOWN:
      if (reinterpret_cast<const NMLVKEYDOWN*>(hdr)->wVKey == VK_BACK) GoUp(dlg, s);
      return 0;
    default: return 0;
  }
}

// Changing to details from another view rebuilds the list, since FillList fills detail columns
// only in that view, and finds the selected entry again by name because indexes are rebuilt; other
// changes only set the view. The toolbar's two view buttons then follow the view.
void SetView(HWND dlg, OpenDialogState& s, DWORD view) {
  HWND list = Item(dlg, kOfnListId);
  if (view == LV_VIEW_DETAILS && SendMessage(list, LVM_GETVIEW, 0, 0) != LV_VIEW_DETAILS) {
    // The details need filling in; the selection stays on its item.
    const int selected = SelectedEntry(dlg);
    // An empty name means nothing was selected, which also skips the reselect loop below.
    const std::string name = selected >= 0 ? s.entries[static_cast<std::size_t>(selected)].name : std::string();
    SendMessage(list, LVM_SETVIEW, view, 0);
    FillList(dlg, s);
    for (std::size_t i = 0; i < s.entries.size() && !name.empty(); ++i) {
      if (s.entries[i].name != name) continue;
      LVITEM state;
      state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessage(list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&state));
      SendMessage(list, LVM_ENSUREVISIBLE, i, FALSE);
      break;
    }
  } else {
    SendMessage(list, LVM_SETVIEW, view, 0);
  }
  SendMessage(Item(dlg, kOfnToolbarId), TB_CHECKBUTTON, kOfnViewList, MAKELPARAM(view == LV_VIEW_LIST, 0));
  SendMessage(Item(dlg, kOfnToolbarId), TB_CHECKBUTTON, kOfnViewDetails, MAKELPARAM(view == LV_VIEW_DETAILS, 0));
}

// Creates the folder with mode 0777 as adjusted by the process umask; on failure errno is turned
// into a last error so NewFolder can show SystemErrorText for it.
bool CreateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  SetLastError(PathErrorFromErrno(errno, path));
  return false;
}

void NewFolder(HWND dlg, OpenDialogState& s) {
  std::string name = "New Folder";
  // Takes the first name not used by a folder or file: "New Folder", then "New Folder (2)", "New
  // Folder (3)" and so on.
  for (int n = 2; DirectoryExists(shell::JoinPath(s.folder, name)) || FileExists(shell::JoinPath(s.folder, name)); ++n)
    name = "New Folder (" + std::to_string(n) + ")";
  if (!CreateFolder(shell::JoinPath(s.folder, name))) {
    Complain(dlg, s, s.folder + "\nThe folder could not be created.\n" + SystemErrorText(GetLastError()));
    return;
  }
  // The list is refilled so the new folder shows; nothing is selected.
  FillList(dlg, s);
}

LRESULT OnCommand(HWND dlg, OpenDialogState& s, WPARAM wParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (id) {
    case IDOK: OnOpen(dlg, s); return TRUE;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
    case kOfnUpOneLevel: GoUp(dlg, s); return TRUE;
    case kOfnNewFolder: NewFolder(dlg, s); return TRUE;
    case kOfnViewList: SetView(dlg, s, LV_VIEW_LIST); return TRUE;
    case kOfnViewDetails: SetView(dlg, s, LV_VIEW_DETAILS); return TRUE;
    case kOfnLookInId:
      // While the list is down the selection only moves; it counts once chosen.
      if (code == CBN_SELENDOK ||
          (code == CBN_SELCHANGE && !SendMessage(Item(dlg, kOfnLookInId), CB_GETDROPPEDSTATE, 0, 0))) {
        const LRESULT index = SendMessage(Item(dlg, kOfnLookInId), CB_GETCURSEL, 0, 0);
        const std::vector<std::string> ancestors = shell::Ancestors(s.folder);
        // The index is checked against a freshly computed ancestor list, and choosing the folder
        // already shown does nothing.
        if (index >= 0 && index < static_cast<LRESULT>(ancestors.size()) &&
            ancestors[static_cast<std::size_t>(index)] != s.folder)
          Navigate(dlg, s, ancestors[static_cast<std::size_t>(index)]);
      }
      return TRUE;
    case kOfnTypeId:
      // A new filter drops any typed override patterns and refilters the list without changing the
      // folder.
      if (code == CBN_SELCHANGE) {
        const LRESULT index = SendMessage(Item(dlg, kOfnTypeId), CB_GETCURSEL, 0, 0);
        if (index >= 0) {
          s.filterIndex = static_cast<int>(index);
          s.overridePatterns.clear();
          FillList(dlg, s);
        }
      }
      return TRUE;
    default: return FALSE;
  }
}

// The state pointer is stored first because every later message reads it; a null state leaves the
// dialog without controls and every later message unhandled. If the initial folder has gone, the
// root is shown instead.
INT_PTR InitOpenDialog(HWND dlg, OpenDialogState* s) {
  if (!s) return TRUE;
  SetWindowLongPtr(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
  SetWindowText(dlg, s->title.c_str());
  SetUpOpenDialogControls(dlg, *s);
  if (!Navigate(dlg, *s, s->folder)) Navigate(dlg, *s, "/");
  SetDlgItemText(dlg, kOfnFileNameId, s->initialName.c_str());
  RECT client;
  GetClientRect(dlg, &client);
  LayOutOpenDialog(dlg, client.right, client.bottom);
  HWND edit = Item(dlg, kOfnFileNameId);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, -1);
  return FALSE;  // the focus is set
}

// The dialog procedure: one switch, small handlers.
INT_PTR FileOpenDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_INITDIALOG is handled before the state lookup because the state is stored only during it.
  if (msg == WM_INITDIALOG) return InitOpenDialog(dlg, reinterpret_cast<OpenDialogState*>(lParam));
  OpenDialogState* s = StateOf(dlg);
  if (!s) return FALSE;
  switch (msg) {
    case WM_COMMAND: return OnCommand(dlg, *s, wParam);
    case WM_NOTIFY:
      // The notification's result reaches the list through DWLP_MSGRESULT; TRUE only says the
      // message was handled.
      SetWindowLongPtr(dlg, DWLP_MSGRESULT, OnNotify(dlg, *s, reinterpret_cast<const NMHDR*>(lParam)));
      return TRUE;
    case WM_DRAWITEM:
      if (wParam == static_cast<WPARAM>(kOfnLookInId)) {
        DrawLookInItem(*s, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      return FALSE;
    case WM_MEASUREITEM:
      if (wParam == static_cast<WPARAM>(kOfnLookInId)) {
        // Every owner-drawn Look in item is 18 pixels high.
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 18;
        return TRUE;
      }
      return FALSE;
    case WM_SIZE: LayOutOpenDialog(dlg, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = s->minimumSize;
      return TRUE;
    }
    default: return FALSE;
  }
}

// --- the call ---------------------------------------------------------------------------

bool ReadFilters(const char* text, std::vector<Filter>& out) {
  // Reads pairs of NUL-terminated name and pattern strings up to an empty string:
  // "Text\0*.txt\0All\0*.*\0\0" gives two filters. A null text gives none; a name followed
  // directly by the terminator fails.
  out.clear();
  if (!text) return true;
  const char* p = text;
  while (*p) {
    Filter f;
    f.name = p;
    p += f.name.size() + 1;
    if (!*p) return false;  // a name without patterns
    f.patterns = p;
    p += f.patterns.size() + 1;
    out.push_back(std::move(f));
  }
  return true;
}

void InitialFolderAndName(const OPENFILENAME& ofn, OpenDialogState& s) {
  // strnlen keeps the read within nMaxFile even when the buffer has no terminator.
  std::string initial = ofn.lpstrFile ? std::string(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile)) : "";
  std::replace(initial.begin(), initial.end(), '\\', '/');
  s.folder.clear();
  // An existing folder is shown directly; otherwise the text is the initial name (its last
  // component if it has a slash) and its parent is shown when it has a slash and exists:
  // "/tmp/a.txt" shows "/tmp" with name "a.txt". Failing that, lpstrInitialDir if it exists, else
  // the current folder.
  if (!initial.empty()) {
    const std::string path = shell::NormalizePath(initial[0] == '/' ? initial : shell::JoinPath(shell::CurrentFolder(), initial));
    if (DirectoryExists(path)) {
      s.folder = path;
    } else {
      if (initial.find('/') != std::string::npos && DirectoryExists(shell::ParentPath(path))) s.folder = shell::ParentPath(path);
      s.initialName = initial.find('/') != std::string::npos ? shell::LastComponent(path) : initial;
    }
  }
  if (s.folder.empty() && ofn.lpstrInitialDir && *ofn.lpstrInitialDir) {
    const std::string dir = shell::NormalizePath(ofn.lpstrInitialDir);
    if (DirectoryExists(dir)) s.folder = dir;
  }
  if (s.folder.empty()) s.folder = shell::CurrentFolder();
}

BOOL WriteResult(OPENFILENAME& ofn, const OpenDialogState& s) {
  const std::string& path = s.result;
  const std::size_t needed = path.size() + 1;
  // When the path and its terminator do not fit, or exceed 0xFFFF, the needed size capped at
  // 0xFFFF goes into the first two bytes of the buffer (if it holds two) and FNERR_BUFFERTOOSMALL
  // is set.
  if (needed > ofn.nMaxFile || needed > 0xFFFF) {
    if (ofn.nMaxFile >= 2) {
      const WORD size = static_cast<WORD>(std::min<std::size_t>(needed, 0xFFFF));
      std::memcpy(ofn.lpstrFile, &size, 2);
    }
    lastError = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  std::memcpy(ofn.lpstrFile, path.c_str(), needed);
  const std::size_t slash = path.find_last_of('/');
  // Offsets for "/home/u/a.txt": nFileOffset 8 and nFileExtension 10, just past the dot; a dot
  // only in a folder part, or none, gives 0.
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  ofn.nFileOffset = static_cast<WORD>(nameAt);
  const std::size_t dot = path.find_last_of('.');
  ofn.nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= nameAt ? dot + 1 : 0);
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
    const std::string name = path.substr(nameAt);
    // The file title is cut to nMaxFileTitle - 1 bytes and always terminated.
    const std::size_t n = std::min<std::size_t>(name.size(), ofn.nMaxFileTitle - 1);
    std::memcpy(ofn.lpstrFileTitle, name.data(), n);
    ofn.lpstrFileTitle[n] = '\0';
  }
  // The filter index goes back 1-based, and only when there were filters.
  if (!s.filters.empty()) ofn.nFilterIndex = static_cast<DWORD>(s.filterIndex + 1);
  // Both flags are cleared first so values passed in never survive; each is set only from this
  // dialog's outcome.
  ofn.Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
  if (s.readOnly) ofn.Flags |= OFN_READONLY;
  if (!s.defaultExtension.empty()) {
    const std::string ext = ofn.nFileExtension ? path.substr(ofn.nFileExtension) : std::string();
    // OFN_EXTENSIONDIFFERENT is set when a default extension was given and the chosen name has
    // none or a different one, compared case-sensitively.
    if (ext != s.defaultExtension) ofn.Flags |= OFN_EXTENSIONDIFFERENT;
  }
  lastError = 0;
  return TRUE;
}

}  // namespace

// Checks the structure size (current or 400 layout), a live owner and a file buffer, each with its
// own error, before building the state; the state lives on the heap for the whole modal loop and
// its address is the WM_INITDIALOG parameter.
BOOL GetOpenFileName(OPENFILENAME* ofn) {
  lastError = 0;
  if (!ofn || (ofn->lStructSize != sizeof(OPENFILENAME) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400)) {
    lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (ofn->hwndOwner && !IsWindow(ofn->hwndOwner)) {
    lastError = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    lastError = FNERR_INVALIDFILENAME;
    return FALSE;
  }
  InitCommonControls();
  RegisterDialogClass();
  auto state = std::make_unique<OpenDialogState>();
  OpenDialogState& s = *state;
  if (!ReadFilters(ofn->lpstrFilter, s.filters)) {
    lastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  // nFilterIndex is 1-based; 0 and values past the last filter both select the first, e.g. 3 with
  // two filters gives 0.
  s.filterIndex = ofn->nFilterIndex == 0 ? 0 : static_cast<int>(ofn->nFilterIndex) - 1;
  if (s.filterIndex >= static_cast<int>(s.filters.size())) s.filterIndex = 0;
  s.flags = ofn->Flags;
  s.title = ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : "Open";
  if (ofn->lpstrDefExt) s.defaultExtension = ofn->lpstrDefExt;
  InitialFolderAndName(*ofn, s);
  const DialogTemplate tmpl = OpenDialogTemplate(s);
  const INT_PTR result = DialogBoxIndirectParam(nullptr, &tmpl, ofn->hwndOwner, FileOpenDialogProc,
                                                reinterpret_cast<LPARAM>(&s));
  // -1 means the dialog could not be made; any other result except IDOK, such as Cancel or 0 when
  // the dialog went away, returns FALSE with no extended error.
  if (result == -1) {
    lastError = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  if (result != IDOK) return FALSE;
  return WriteResult(*ofn, s);
}

// The code left by the latest GetOpenFileName call; 0 after success or cancel.
DWORD CommDlgExtendedError() { return lastError; }

}  // namespace win
