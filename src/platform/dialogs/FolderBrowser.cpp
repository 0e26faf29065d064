// The folder browser: SHBrowseForFolder and the dialog behind it.
//
// The tree shows the home folder and the file system's root "/" (or only the
// BROWSEINFO's root), folders only, hidden folders left out. A folder's
// children are read when it first opens; a folder that cannot be read opens
// to nothing and loses its button.
//
// The caller's callback hears BFFM_INITIALIZED once the dialog is ready and
// BFFM_SELCHANGED (with a temporary item list) whenever the selection moves;
// it may answer with the BFFM_ messages: SETSELECTION (a path text or an item
// list) opens the tree down to that folder and selects it, ENABLEOK enables or
// disables OK, SETSTATUSTEXT and SETOKTEXT change those texts, SETEXPANDED
// opens a folder.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/CommonControls.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ItemIdListInternal.h"
#include "platform/dialogs/ShellFolderListing.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/text/Utf8.h"
#include "platform/user/User.h"
#include "platform/user/UserInternal.h"

namespace win {
namespace {

// Every handler reaches this through DWLP_USER. It lives on SHBrowseForFolder's stack for as long
// as the modal dialog runs.
struct BrowseState {
  BROWSEINFO* info = nullptr;
  // AddItem only appends and nothing is ever removed, so a tree item's index stays valid for the
  // dialog's whole life.
  std::vector<std::string> paths;  // by the tree items' lParam
  // Set only by OnOk, just before the dialog ends with IDOK.
  std::string result;
  HWND tree = nullptr;
};

// Returns null until OnInitDialog stores the state.
BrowseState* StateOf(HWND dlg) { return reinterpret_cast<BrowseState*>(GetWindowLongPtr(dlg, DWLP_USER)); }

// --- the tree host window ------------------------------------------------------------

// The host passes the tree's notifications on to the dialog and keeps the
// tree filling its client area.
LRESULT TreeHostProc(HWND host, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NOTIFY:
      // The tree's parent is this host, not the dialog, so its TVN_ notifications are passed on
      // for OnNotify to handle. The dialog's answer goes back to the tree.
      if (HWND dlg = GetParent(host)) return SendMessage(dlg, WM_NOTIFY, wParam, lParam);
      return 0;
    case WM_SIZE:
      // Keeps the tree covering the whole host whenever the dialog's layout resizes the host.
      if (HWND tree = GetDlgItem(host, kBrowseTreeId)) MoveWindow(tree, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (HWND tree = GetDlgItem(host, kBrowseTreeId)) SetFocus(tree);
      return 0;
    // Nothing is erased, because the tree covers the host completely.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(host, msg, wParam, lParam);
  }
}

void RegisterTreeHost() {
  // The class is registered at most once per process.
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASS wc;
  wc.lpfnWndProc = TreeHostProc;
  wc.lpszClassName = kBrowseTreeHostClass;
  wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
  internal::RegisterSystemClass(&wc);
}

// --- tree items ----------------------------------------------------------------------

std::string PathOfItem(const BrowseState& s, HTREEITEM item) {
  // An empty string stands for no folder. TellSelection disables OK on it, and OnOk will not
  // finish with it.
  if (!item) return {};
  TVITEM tv;
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  if (!SendMessage(s.tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv))) return {};
  const auto index = static_cast<std::size_t>(tv.lParam);
  return index < s.paths.size() ? s.paths[index] : std::string();
}

HTREEITEM AddItem(BrowseState& s, HTREEITEM parent, const std::string& path, const std::string& label, int image,
                  bool children) {
  // The path is stored first, so its index, the vector size minus one, can go into lParam.
  s.paths.push_back(path);
  TVINSERTSTRUCT ins;
  ins.hParent = parent ? parent : TVI_ROOT;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
  ins.item.pszText = const_cast<char*>(label.c_str());
  ins.item.lParam = static_cast<LPARAM>(s.paths.size() - 1);
  ins.item.iImage = image;
  // Plain folders show an open-folder image when selected. The home and drive images stay the
  // same.
  ins.item.iSelectedImage = image == kShellIconFolder ? kShellIconFolderOpen : image;
  // A cChildren of 1 gives the item an expand button before its children are read.
  ins.item.cChildren = children ? 1 : 0;
  return MakeHandle<HTREEITEM>(
      static_cast<std::uintptr_t>(SendMessage(s.tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins))));
}

HTREEITEM FirstChild(const BrowseState& s, HTREEITEM item) {
  return MakeHandle<HTREEITEM>(static_cast<std::uintptr_t>(
      SendMessage(s.tree, TVM_GETNEXTITEM, TVGN_CHILD, static_cast<LPARAM>(HandleValue(item)))));
}

HTREEITEM NextSibling(const BrowseState& s, HTREEITEM item) {
  return MakeHandle<HTREEITEM>(static_cast<std::uintptr_t>(
      SendMessage(s.tree, TVM_GETNEXTITEM, TVGN_NEXT, static_cast<LPARAM>(HandleValue(item)))));
}

void FillChildren(BrowseState& s, HTREEITEM item) {
  // Any existing child means the folder was already read. An empty folder has no children, so it
  // is listed again on every expansion.
  if (FirstChild(s, item)) return;  // read already
  const std::string path = PathOfItem(s, item);
  std::vector<shell::FolderEntry> entries;
  shell::ListFolder(path, true, false, entries);
  for (const shell::FolderEntry& e : entries) {
    const std::string child = shell::JoinPath(path, e.name);
    AddItem(s, item, child, e.name, kShellIconFolder, shell::MayHaveSubfolders(child));
  }
}

void InsertRoots(BrowseState& s) {
  std::string root;
  // A root from BROWSEINFO is used alone, and only if its item list names an existing directory.
  // Otherwise the tree falls back to home and /.
  if (s.info->pidlRoot && shell::PathOfIdList(s.info->pidlRoot, root) && DirectoryExists(root)) {
    const HTREEITEM item = AddItem(s, nullptr, root, shell::LastComponent(root),
                                   root == "/" ? kShellIconDrive : kShellIconFolder, true);
    SendMessage(s.tree, TVM_EXPAND, TVE_EXPAND, static_cast<LPARAM>(HandleValue(item)));
    SendMessage(s.tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(HandleValue(item)));
    return;
  }
  const std::string home = shell::HomeFolder();
  HTREEITEM first = nullptr;
  // Home is left out when it is / itself, so / is not listed twice. When Home is present, it is
  // listed first and is the one opened and selected.
  if (home != "/" && DirectoryExists(home)) first = AddItem(s, nullptr, home, "Home", kShellIconHome, true);
  const HTREEITEM fs = AddItem(s, nullptr, "/", "/", kShellIconDrive, true);
  // Without Home, / is the root that gets opened and selected.
  if (!first) first = fs;
  SendMessage(s.tree, TVM_EXPAND, TVE_EXPAND, static_cast<LPARAM>(HandleValue(first)));
  SendMessage(s.tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(HandleValue(first)));
}

// Opens the tree down to `path` and returns its item; null when the path is
// not a folder under one of the roots.
HTREEITEM ItemForPath(BrowseState& s, const std::string& wanted) {
  const std::string path = shell::NormalizePath(wanted);
  if (!DirectoryExists(path)) return nullptr;
  // The root that holds the path most closely.
  HTREEITEM best = nullptr;
  std::string bestPath;
  for (HTREEITEM root = FirstChild(s, TVI_ROOT); root; root = NextSibling(s, root)) {
    const std::string rootPath = PathOfItem(s, root);
    // The root / holds every path. Any other root must equal the path or be followed by a slash in
    // it, so /home/al does not hold /home/alice.
    const bool holds = rootPath == "/" || path == rootPath || path.rfind(rootPath + "/", 0) == 0;
    // Using >= keeps the longest root that holds the path. For /home/u/docs with roots /home/u and
    // /, the walk starts at /home/u.
    if (holds && rootPath.size() >= bestPath.size()) {
      best = root;
      bestPath = rootPath;
    }
  }
  if (!best) return nullptr;
  HTREEITEM item = best;
  std::string at = bestPath;
  while (at != path) {
    // Each pass takes the next name after at. With at /home/u and path /home/u/docs/x, from is 8
    // and the name is docs; when at is /, the name starts right after the slash.
    const std::size_t from = at == "/" ? 1 : at.size() + 1;
    const std::size_t slash = path.find('/', from);
    const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    const std::string next = shell::JoinPath(at, name);
    SendMessage(s.tree, TVM_EXPAND, TVE_EXPAND, static_cast<LPARAM>(HandleValue(item)));
    // Lists the children even if the expansion did not; this returns at once when they are already
    // there.
    FillChildren(s, item);
    HTREEITEM child = FirstChild(s, item);
    while (child && PathOfItem(s, child) != next) child = NextSibling(s, child);
    // A hidden folder is not listed, but may still be asked for.
    if (!child) child = AddItem(s, item, next, name, kShellIconFolder, shell::MayHaveSubfolders(next));
    item = child;
    at = next;
  }
  return item;
}

void SelectPath(BrowseState& s, const std::string& path) {
  if (HTREEITEM item = ItemForPath(s, path)) {
    SendMessage(s.tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(HandleValue(item)));
    // Scrolls the tree so that the selected item is in view.
    SendMessage(s.tree, TVM_ENSUREVISIBLE, 0, static_cast<LPARAM>(HandleValue(item)));
  }
}

// --- the callback ------------------------------------------------------------------------

int CallBack(HWND dlg, const BrowseState& s, UINT msg, LPARAM lParam) {
  // Without a callback, every message is answered with 0.
  if (!s.info->lpfn) return 0;
  return s.info->lpfn(dlg, msg, lParam, s.info->lParam);
}

void TellSelection(HWND dlg, BrowseState& s, const std::string& path) {
  // The edit box, when present, shows only the last component of the selected path.
  if (HWND edit = GetDlgItem(dlg, kBrowseEditId)) SetWindowText(edit, shell::LastComponent(path).c_str());
  // OK is enabled only when the selection names a path.
  EnableWindow(GetDlgItem(dlg, IDOK), !path.empty());
  if (!s.info->lpfn || path.empty()) return;
  // The item list is freed as soon as the callback returns, so the callback cannot keep it.
  LPITEMIDLIST pidl = shell::MakeIdList(path);
  CallBack(dlg, s, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(pidl));
  ILFree(pidl);
}

std::string Utf8OfWide(const WCHAR* text) {
  std::u32string code;
  for (const WCHAR* p = text; p && *p; ++p) {
    char32_t c = *p;
    // A high surrogate followed by a low one becomes a single code point; for example, D83D DE00
    // gives 1F600. An unpaired surrogate passes through unchanged, and a null pointer gives an
    // empty string.
    if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    }
    code.push_back(c);
  }
  return EncodeUtf8(code);
}

// The path that a BFFM_ message's (wParam, lParam) names.
std::string PathOfMessage(UINT msg, WPARAM isText, LPARAM lParam) {
  // A nonzero wParam means lParam is a path text, and zero means it is an item list. A null lParam
  // names nothing.
  if (!lParam) return {};
  if (!isText) {
    std::string path;
    return shell::PathOfIdList(reinterpret_cast<LPCITEMIDLIST>(lParam), path) ? path : std::string();
  }
  // Only BFFM_SETSELECTIONW text is read as UTF-16; other texts are read as narrow strings.
  std::string text = msg == BFFM_SETSELECTIONW ? Utf8OfWide(reinterpret_cast<const WCHAR*>(lParam))
                                               : std::string(reinterpret_cast<const char*>(lParam));
  // Backslashes become slashes before normalizing. An empty text stays empty and is not
  // normalized.
  std::replace(text.begin(), text.end(), '\\', '/');
  return text.empty() ? text : shell::NormalizePath(text);
}

// --- layout -----------------------------------------------------------------------------------

constexpr int kMargin = 12, kButtonWidth = 75, kButtonHeight = 23;

void LayOut(HWND dlg, int cx, int cy) {
  const BrowseState* s = StateOf(dlg);
  // Without a state, as before OnInitDialog, the optional status and edit rows are left out.
  const bool status = s && (s->info->ulFlags & BIF_STATUSTEXT);
  const bool edit = s && (s->info->ulFlags & BIF_EDITBOX);
  int y = 10;
  if (HWND title = GetDlgItem(dlg, kBrowseTitleId)) MoveWindow(title, kMargin, y, cx - 2 * kMargin, 40, TRUE);
  // The title takes 40 pixels plus a 2-pixel gap, so the tree starts at y 52, or at 70 below a
  // status line.
  y += 42;
  if (status) {
    MoveWindow(GetDlgItem(dlg, kBrowseStatusId), kMargin, y, cx - 2 * kMargin, 16, TRUE);
    y += 18;
  }
  // With the base size of 320 by 350 and no options, the buttons sit at y 315 and the tree runs
  // from 52 to 305, which is 253 high. OK is at x 152 and Cancel at x 233, and the edit row moves
  // the tree's bottom up to 274.
  const int buttonsY = cy - kMargin - kButtonHeight;
  const int editY = buttonsY - 10 - 21;
  const int treeBottom = (edit ? editY : buttonsY) - 10;
  // The tree host is never less than 40 pixels high, even when the window is smaller than that.
  MoveWindow(GetDlgItem(dlg, kBrowseTreeHostId), kMargin, y, cx - 2 * kMargin, std::max(40, treeBottom - y), TRUE);
  if (edit) {
    MoveWindow(GetDlgItem(dlg, kBrowseEditLabelId), kMargin, editY + 3, 44, 16, TRUE);
    MoveWindow(GetDlgItem(dlg, kBrowseEditId), kMargin + 48, editY, cx - 2 * kMargin - 48, 21, TRUE);
  }
  MoveWindow(GetDlgItem(dlg, IDCANCEL), cx - kMargin - kButtonWidth, buttonsY, kButtonWidth, kButtonHeight, TRUE);
  MoveWindow(GetDlgItem(dlg, IDOK), cx - kMargin - 2 * kButtonWidth - 6, buttonsY, kButtonWidth, kButtonHeight, TRUE);
}

DialogItemTemplate ItemOf(const char* cls, const char* text, int id, DWORD style, DWORD exStyle = 0) {
  DialogItemTemplate item;
  item.className = cls;
  item.text = text;
  item.id = id;
  item.style = WS_VISIBLE | style;
  item.exStyle = exStyle;
  item.cx = item.cy = 10;  // placed by LayOut
  return item;
}

DialogTemplate BrowseTemplate(const BROWSEINFO& info) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_CLIPCHILDREN;
  if (info.ulFlags & BIF_NEWDIALOGSTYLE) t.style |= WS_THICKFRAME;
  t.pixels = true;
  t.cx = 320;
  // The extra 30 and 18 pixels make room for the edit row and the status line that LayOut adds.
  t.cy = 350 + ((info.ulFlags & BIF_EDITBOX) ? 30 : 0) + ((info.ulFlags & BIF_STATUSTEXT) ? 18 : 0);
  t.caption = "Browse for Folder";
  // With SS_NOPREFIX, an & in the caller's title is shown as it is.
  t.items.push_back(ItemOf("Static", info.lpszTitle ? info.lpszTitle : "", kBrowseTitleId, SS_LEFT | SS_NOPREFIX));
  if (info.ulFlags & BIF_STATUSTEXT)
    t.items.push_back(ItemOf("Static", "", kBrowseStatusId, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS));
  // WS_EX_CONTROLPARENT lets the dialog's keyboard navigation reach the tree inside the host.
  t.items.push_back(ItemOf(kBrowseTreeHostClass, "", kBrowseTreeHostId, WS_TABSTOP | WS_GROUP, WS_EX_CONTROLPARENT));
  if (info.ulFlags & BIF_EDITBOX) {
    t.items.push_back(ItemOf("Static", "Fol&der:", kBrowseEditLabelId, SS_LEFT));
    t.items.push_back(ItemOf("Edit", "", kBrowseEditId, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE));
  }
  t.items.push_back(ItemOf("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP));
  t.items.push_back(ItemOf("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP));
  return t;
}

// --- messages -------------------------------------------------------------------------------

INT_PTR OnInitDialog(HWND dlg, BrowseState* s) {
  // Without a state nothing is stored, and BrowseDialogProc leaves every later message unhandled.
  if (!s) return TRUE;
  // The state is stored first, because LayOut and the tree's notifications during InsertRoots look
  // it up.
  SetWindowLongPtr(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
  HWND host = GetDlgItem(dlg, kBrowseTreeHostId);
  // The tree is created as a child of the host with id kBrowseTreeId, which is how TreeHostProc
  // finds it.
  s->tree = CreateWindowEx(WS_EX_CLIENTEDGE, WC_TREEVIEW, "",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                               TVS_SHOWSELALWAYS,
                           0, 0, 10, 10, host, MakeHandle<HMENU>(static_cast<std::uintptr_t>(kBrowseTreeId)), nullptr,
                           nullptr);
  SendMessage(s->tree, WM_SETFONT, static_cast<WPARAM>(SendMessage(dlg, WM_GETFONT, 0, 0)), 0);
  SendMessage(s->tree, TVM_SETIMAGELIST, TVSIL_NORMAL, static_cast<LPARAM>(HandleValue(ShellSmallImageList())));
  RECT client;
  GetClientRect(dlg, &client);
  // Sizes the host first, then fits the tree to the host's client area.
  LayOut(dlg, client.right, client.bottom);
  RECT hostClient;
  GetClientRect(host, &hostClient);
  MoveWindow(s->tree, 0, 0, hostClient.right, hostClient.bottom, TRUE);
  InsertRoots(*s);
  SetFocus(s->tree);
  // The callback hears BFFM_INITIALIZED only after the roots are inserted and one is selected.
  CallBack(dlg, *s, BFFM_INITIALIZED, 0);
  // Returns FALSE because focus has already been given to the tree.
  return FALSE;
}

LRESULT OnNotify(HWND dlg, BrowseState& s, const NMHDR* hdr) {
  // Only notifications from the tree are handled.
  if (!hdr || hdr->hwndFrom != s.tree) return 0;
  const auto* nm = reinterpret_cast<const NMTREEVIEW*>(hdr);
  switch (hdr->code) {
    case TVN_ITEMEXPANDING:
      // Children are read before the tree expands, and FALSE lets the expansion go on.
      if (nm->action & TVE_EXPAND) FillChildren(s, nm->itemNew.hItem);
      return FALSE;
    case TVN_SELCHANGED: TellSelection(dlg, s, PathOfItem(s, nm->itemNew.hItem)); return 0;
    default: return 0;
  }
}

void OnOk(HWND dlg, BrowseState& s) {
  // Starts from the tree's selection. Text typed in the edit box replaces it when the text differs
  // from the selection's last component.
  const HTREEITEM selected = MakeHandle<HTREEITEM>(
      static_cast<std::uintptr_t>(SendMessage(s.tree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
  std::string path = PathOfItem(s, selected);
  if (HWND edit = GetDlgItem(dlg, kBrowseEditId)) {
    std::string typed = GetWindowTextString(edit);
    std::replace(typed.begin(), typed.end(), '\\', '/');
    if (!typed.empty() && typed != shell::LastComponent(path)) {
      // An absolute text is used as is, and a relative one is taken beside the selection. For
      // example, with /home/u/docs selected, typing pics gives /home/u/pics.
      const std::string wanted = shell::NormalizePath(typed[0] == '/' ? typed : shell::JoinPath(shell::ParentPath(path), typed));
      if (!DirectoryExists(wanted)) {
        // When the folder does not exist and BIF_VALIDATE is off, a warning is shown and the
        // dialog stays open. With BIF_VALIDATE on, a nonzero answer from the callback keeps the
        // dialog open silently, and a zero answer ends it as cancelled.
        const bool keepOpen = (s.info->ulFlags & BIF_VALIDATE) &&
                              CallBack(dlg, s, BFFM_VALIDATEFAILED, reinterpret_cast<LPARAM>(typed.c_str())) != 0;
        if (keepOpen || !(s.info->ulFlags & BIF_VALIDATE)) {
          if (!keepOpen) MessageBox(dlg, (typed + "\nThe folder does not exist.").c_str(), "Browse for Folder", MB_OK | MB_ICONWARNING);
          return;
        }
        EndDialog(dlg, IDCANCEL);
        return;
      }
      path = wanted;
    }
  }
  // An empty path leaves the dialog open.
  if (path.empty()) return;
  s.result = path;
  EndDialog(dlg, IDOK);
}

INT_PTR Answer(HWND dlg, LRESULT result) {
  // DWLP_MSGRESULT carries the answer back to the sender of the message, and returning TRUE marks
  // the message as handled.
  SetWindowLongPtr(dlg, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR BrowseDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The lParam of WM_INITDIALOG is the BrowseState passed to DialogBoxIndirectParam.
  if (msg == WM_INITDIALOG) return OnInitDialog(dlg, reinterpret_cast<BrowseState*>(lParam));
  BrowseState* state = StateOf(dlg);
  if (!state) return FALSE;
  BrowseState& s = *state;
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) OnOk(dlg, s);
      else if (LOWORD(wParam) == IDCANCEL) EndDialog(dlg, IDCANCEL);
      else return FALSE;
      return TRUE;
    case WM_NOTIFY: return Answer(dlg, OnNotify(dlg, s, reinterpret_cast<const NMHDR*>(lParam)));
    // The LOWORD and HIWORD of lParam are the new client width and height.
    case WM_SIZE: LayOut(dlg, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case BFFM_SETSELECTION:
    case BFFM_SETSELECTIONW: {
      const std::string path = PathOfMessage(msg, wParam, lParam);
      // ItemForPath opens the tree down to the folder, and SelectPath then finds the same item
      // again. The answer is TRUE only when the path was found.
      const bool found = !path.empty() && ItemForPath(s, path) != nullptr;
      if (found) SelectPath(s, path);
      return Answer(dlg, found ? TRUE : FALSE);
    }
    case BFFM_SETEXPANDED: {
      // A text path is read as UTF-16 here, the same as for BFFM_SETSELECTIONW.
      const std::string path = PathOfMessage(BFFM_SETSELECTIONW, wParam, lParam);
      HTREEITEM item = path.empty() ? nullptr : ItemForPath(s, path);
      if (item) SendMessage(s.tree, TVM_EXPAND, TVE_EXPAND, static_cast<LPARAM>(HandleValue(item)));
      return Answer(dlg, item ? TRUE : FALSE);
    }
    // A nonzero lParam enables OK, and zero disables it.
    case BFFM_ENABLEOK: EnableWindow(GetDlgItem(dlg, IDOK), lParam != 0); return Answer(dlg, 0);
    case BFFM_SETSTATUSTEXT:
    case BFFM_SETSTATUSTEXTW: {
      const std::string text = msg == BFFM_SETSTATUSTEXTW ? Utf8OfWide(reinterpret_cast<const WCHAR*>(lParam))
                                                          : std::string(lParam ? reinterpret_cast<const char*>(lParam) : "");
      SetDlgItemText(dlg, kBrowseStatusId, text.c_str());
      return Answer(dlg, 0);
    }
    case BFFM_SETOKTEXT:
      // The new OK text is always read as UTF-16.
      SetDlgItemText(dlg, IDOK, Utf8OfWide(reinterpret_cast<const WCHAR*>(lParam)).c_str());
      return Answer(dlg, 0);
    default: return FALSE;
  }
}

}  // namespace

LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* info) {
  // A null info, or an owner that is not a window, returns null without showing anything.
  if (!info || (info->hwndOwner && !IsWindow(info->hwndOwner))) return nullptr;
  InitCommonControls();
  RegisterDialogClass();
  RegisterTreeHost();
  BrowseState state;
  state.info = info;
  const DialogTemplate tmpl = BrowseTemplate(*info);
  const INT_PTR result = DialogBoxIndirectParam(nullptr, &tmpl, info->hwndOwner, BrowseDialogProc,
                                                reinterpret_cast<LPARAM>(&state));
  // Cancel, or an OK that ended without a path, returns null.
  if (result != IDOK || state.result.empty()) return nullptr;
  LPITEMIDLIST pidl = shell::MakeIdList(state.result);
  if (pidl && info->pszDisplayName) {
    const std::string name = shell::LastComponent(state.result);
    // The name is cut to the byte count that Utf8PrefixLength gives for a limit of MAX_PATH - 1,
    // and then the terminator is written.
    const std::size_t n = Utf8PrefixLength(name, MAX_PATH - 1);
    std::memcpy(info->pszDisplayName, name.data(), n);
    info->pszDisplayName[n] = '\0';
  }
  // iImage is set on every OK that has a path, even when no item list could be made.
  info->iImage = kShellIconFolder;
  return pidl;
}

}  // namespace win
