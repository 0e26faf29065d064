// The open dialog's template, layout and item drawing.
//
// Layout (pixels of the client area, cx by cy; everything stretches sideways,
// the list also downwards):
//   y 8    "Look in:" | Look-in combo ............. | tool bar (100 wide)
//   y 38   list view from the left margin to the right margin
//   ...    "File name:" | edit .................... | Open (80 x 23)
//   ...    "Files of type:" | combo ............... | Cancel
//   ...    [ ] Open as read-only (only without OFN_HIDEREADONLY)
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/controls/CommonControls.h"
#include "platform/dialogs/FileOpenDialogState.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"
#include "platform/user/User.h"

namespace win::ofn {
namespace {

constexpr int kMargin = 8;
constexpr int kButtonWidth = 80, kButtonHeight = 23;
constexpr int kLabelWidth = 84;
constexpr int kToolbarWidth = 100;
constexpr int kRowStep = 29;

// Every item starts visible with a 10 by 10 placeholder size. OpenDialogTemplate hides the
// read-only box by its position in the item list, so the order of the items matters.
DialogItemTemplate ItemOf(const char* cls, const char* text, int id, DWORD style, DWORD exStyle = 0) {
  DialogItemTemplate item;
  item.className = cls;
  item.text = text;
  item.id = id;
  item.style = WS_VISIBLE | style;
  item.exStyle = exStyle;
  item.cx = item.cy = 10;  // placed by LayOutOpenDialog
  return item;
}

// The read-only box is shown unless OFN_HIDEREADONLY is set. The template height, the layout and
// the initial check all depend on this test.
bool ReadOnlyShown(DWORD flags) { return !(flags & OFN_HIDEREADONLY); }

void Place(HWND dlg, int id, int x, int y, int w, int h) {
  // Missing items are skipped. A client area smaller than the fixed parts gives negative widths or
  // heights, and those are clamped to zero.
  if (HWND item = GetDlgItem(dlg, id)) MoveWindow(item, x, y, std::max(0, w), std::max(0, h), TRUE);
}

}  // namespace

DialogTemplate OpenDialogTemplate(const OpenDialogState& s) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_CLIPCHILDREN;
  if (s.flags & OFN_ENABLESIZING) t.style |= WS_THICKFRAME;
  t.pixels = true;
  t.cx = 436;
  // The extra 22 pixels make room for the read-only row below Cancel.
  t.cy = ReadOnlyShown(s.flags) ? 284 : 262;
  t.caption = s.title;
  t.items = {
      ItemOf("Static", "Look &in:", kOfnLookInLabelId, SS_LEFT | SS_CENTERIMAGE),
      ItemOf(WC_COMBOBOX, "", kOfnLookInId,
             CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP | WS_GROUP),
      ItemOf(TOOLBARCLASSNAME, "", kOfnToolbarId, TBSTYLE_FLAT | CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN),
      ItemOf(WC_LISTVIEW, "", kOfnListId,
             LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | WS_TABSTOP | WS_GROUP,
             WS_EX_CLIENTEDGE),
      ItemOf("Static", "File &name:", kOfnFileNameLabelId, SS_LEFT),
      ItemOf("Edit", "", kOfnFileNameId, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE),
      ItemOf("Static", "Files of &type:", kOfnTypeLabelId, SS_LEFT),
      ItemOf(WC_COMBOBOX, "", kOfnTypeId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP),
      ItemOf("Button", "Open as &read-only", kOfnReadOnlyId, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP),
      ItemOf("Button", "&Open", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
      ItemOf("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP),
  };
  // Index 8 is the read-only check box, so this depends on the order of the list above. Hiding the
  // box also takes it out of the tab order.
  if (!ReadOnlyShown(s.flags)) t.items[8].style &= ~(WS_VISIBLE | WS_TABSTOP);
  return t;
}

void SetUpOpenDialogControls(HWND dlg, const OpenDialogState& s) {
  HWND toolbar = GetDlgItem(dlg, kOfnToolbarId);
  // The button structure size is set before any buttons are added.
  SendMessage(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP bitmaps;
  bitmaps.hInst = HINST_COMMCTRL;
  bitmaps.nID = IDB_VIEW_SMALL_COLOR;
  // TB_ADDBITMAP returns the index of the first image it added, and each VIEW_ constant is an
  // offset from that index.
  const int base = static_cast<int>(SendMessage(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&bitmaps)));
  TBBUTTON buttons[5];
  const struct {
    int image, command;
    BYTE style, state;
  } specs[5] = {
      {VIEW_PARENTFOLDER, kOfnUpOneLevel, TBSTYLE_BUTTON, TBSTATE_ENABLED},
      {VIEW_NEWFOLDER, kOfnNewFolder, TBSTYLE_BUTTON, TBSTATE_ENABLED},
      {8, 0, TBSTYLE_SEP, 0},
      {VIEW_LIST, kOfnViewList, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED},
      {VIEW_DETAILS, kOfnViewDetails, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED},
  };
  // List and Details form a check group, so only one of them stays pressed. List starts pressed,
  // which matches the template's LVS_LIST style.
  for (int i = 0; i < 5; ++i) {
    // For a separator, iBitmap is its width in pixels (8 here) rather than an image, so the base
    // is added only to real buttons.
    buttons[i].iBitmap = specs[i].style == TBSTYLE_SEP ? specs[i].image : base + specs[i].image;
    buttons[i].idCommand = specs[i].command;
    buttons[i].fsStyle = specs[i].style;
    buttons[i].fsState = specs[i].state;
  }
  SendMessage(toolbar, TB_ADDBUTTONS, 5, reinterpret_cast<LPARAM>(buttons));

  HWND list = GetDlgItem(dlg, kOfnListId);
  // The template gives the list LVS_SHAREIMAGELISTS, so the list does not destroy this shared
  // image list.
  SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, static_cast<LPARAM>(HandleValue(ShellSmallImageList())));
  const struct {
    const char* name;
    int width, fmt;
  } columns[4] = {{"Name", 180, LVCFMT_LEFT}, {"Size", 70, LVCFMT_RIGHT}, {"Type", 90, LVCFMT_LEFT},
                  {"Modified", 110, LVCFMT_LEFT}};
  // The columns are shown only in the details view. Their sub-item numbers 0 to 3 are the ones
  // FillDetails writes to.
  for (int i = 0; i < 4; ++i) {
    LVCOLUMN c;
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    c.pszText = const_cast<char*>(columns[i].name);
    c.cx = columns[i].width;
    c.fmt = columns[i].fmt;
    c.iSubItem = i;
    SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
  }

  HWND types = GetDlgItem(dlg, kOfnTypeId);
  // Filter names are added in order, so a combo index equals an index into filters, and the
  // 0-based filterIndex selects its filter directly.
  for (const Filter& f : s.filters) SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
  SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(s.filterIndex), 0);
  // With no filters, the combo stays empty and is disabled.
  if (s.filters.empty()) EnableWindow(types, FALSE);
  // The box follows OFN_READONLY only when it is shown.
  if (ReadOnlyShown(s.flags) && (s.flags & OFN_READONLY)) CheckDlgButton(dlg, kOfnReadOnlyId, BST_CHECKED);

  RECT wr;
  GetWindowRect(dlg, &wr);
  // The state is received as const, but this writes to it. It keeps the window's outer size right
  // after creation, which is the template size, as the minimum size.
  auto* state = const_cast<OpenDialogState*>(&s);
  state->minimumSize = POINT{wr.right - wr.left, wr.bottom - wr.top};
}

void LayOutOpenDialog(HWND dlg, int cx, int cy) {
  // The state comes from DWLP_USER and is null if the layout runs before it is stored. In that
  // case the read-only row is left out of the sums.
  const OpenDialogState* s = reinterpret_cast<OpenDialogState*>(GetWindowLongPtr(dlg, DWLP_USER));
  const bool readOnly = s && ReadOnlyShown(s->flags);
  const int toolbarX = cx - kMargin - kToolbarWidth;
  Place(dlg, kOfnLookInLabelId, kMargin, 11, 56, 16);
  // With cx 436, the tool bar starts at x 328. The combo runs from x 66 to 6 pixels before the
  // tool bar, so it is 256 wide; its height of 300 includes the drop-down list.
  Place(dlg, kOfnLookInId, kMargin + 58, 8, toolbarX - 6 - (kMargin + 58), 300);
  Place(dlg, kOfnToolbarId, toolbarX, 6, kToolbarWidth, 26);

  const int buttonX = cx - kMargin - kButtonWidth;
  const int fieldX = kMargin + kLabelWidth + 4;
  const int fieldWidth = buttonX - 8 - fieldX;
  // Rows stack up from the bottom. With cx 436, cy 284 and the box shown, Cancel sits at y 229,
  // Open at 200 and the box at 258, ending 8 above the bottom. The buttons start at x 348, and the
  // fields start at x 96 and are 244 wide.
  const int cancelY = cy - kMargin - kButtonHeight - (readOnly ? 24 : 0);
  const int openY = cancelY - kRowStep;
  const int listTop = 38;
  // The list takes the space that is left, from y 38 down to 10 pixels above the Open row, which
  // is 152 high in that example.
  Place(dlg, kOfnListId, kMargin, listTop, cx - 2 * kMargin, openY - 10 - listTop);
  Place(dlg, kOfnFileNameLabelId, kMargin, openY + 5, kLabelWidth, 16);
  Place(dlg, kOfnFileNameId, fieldX, openY + 1, fieldWidth, 21);
  Place(dlg, IDOK, buttonX, openY, kButtonWidth, kButtonHeight);
  Place(dlg, kOfnTypeLabelId, kMargin, cancelY + 5, kLabelWidth, 16);
  Place(dlg, kOfnTypeId, fieldX, cancelY + 1, fieldWidth, 160);
  Place(dlg, IDCANCEL, buttonX, cancelY, kButtonWidth, kButtonHeight);
  Place(dlg, kOfnReadOnlyId, fieldX, cancelY + kRowStep, 200, 18);
  InvalidateRect(dlg, nullptr, TRUE);
}

void DrawLookInItem(const OpenDialogState&, const DRAWITEMSTRUCT* dis) {
  // An itemID of -1 means there is no item to draw, so nothing is drawn.
  if (!dis || static_cast<int>(dis->itemID) < 0) return;
  HDC dc = dis->hDC;
  RECT r = dis->rcItem;
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  // In the closed combo's own field, the item is drawn without its depth indent.
  const bool inField = (dis->itemState & 0x1000) != 0;  // ODS_COMBOBOXEDIT
  const LRESULT length = SendMessage(dis->hwndItem, CB_GETLBTEXTLEN, dis->itemID, 0);
  // The buffer has room for the terminating zero that CB_GETLBTEXT writes, and that zero is
  // trimmed afterwards. A negative length, which is an error, gives an empty text.
  std::string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
  SendMessage(dis->hwndItem, CB_GETLBTEXT, dis->itemID, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
  // The item data holds the folder's depth. Depth 0 gets the drive image and deeper items an open
  // folder, indented 10 pixels per level, so depth 3 starts 30 pixels in.
  const int depth = static_cast<int>(dis->itemData);
  const int indent = inField ? 0 : depth * 10;
  FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
  const int iconX = r.left + 2 + indent;
  // Centres the 16-pixel image vertically; in a 20-pixel row it sits 2 pixels down.
  const int iconY = r.top + (r.bottom - r.top - 16) / 2;
  ImageList_Draw(ShellSmallImageList(), depth == 0 ? kShellIconDrive : kShellIconFolderOpen, dc, iconX, iconY,
                 ILD_TRANSPARENT);
  SIZE extent;
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  // The label starts 19 pixels after the image's left edge and is the text width plus 4, cut off
  // at the item's right edge. Only this part is highlighted.
  RECT label{iconX + 19, r.top + 1, std::min(static_cast<int>(r.right), iconX + 19 + extent.cx + 4), r.bottom - 1};
  SetBkMode(dc, TRANSPARENT);
  if (selected) {
    FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    SetTextColor(dc, GetSysColor((dis->itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  }
  RECT textRect = label;
  textRect.left += 2;
  DrawText(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The focus rectangle goes around the label only when the item is both selected and focused.
  if (selected && (dis->itemState & ODS_FOCUS)) DrawFocusRect(dc, &label);
}

void FillDetails(HWND list, const OpenDialogState& s, int index) {
  // Indexes outside entries are ignored.
  if (index < 0 || index >= static_cast<int>(s.entries.size())) return;
  const shell::FolderEntry& e = s.entries[static_cast<std::size_t>(index)];
  struct stat st {};
  // If stat fails, the size and date stay empty, but the type is still derived from the name.
  const bool known = ::stat(shell::JoinPath(s.folder, e.name).c_str(), &st) == 0;
  std::string size, type, modified;
  // Sizes round up to whole kilobytes. For example, 1 byte and 1024 bytes both show 1 KB, 1025
  // bytes shows 2 KB and an empty file shows 0 KB.
  if (!e.folder && known) size = std::to_string((static_cast<long long>(st.st_size) + 1023) / 1024) + " KB";
  if (e.folder) {
    type = "File Folder";
  } else {
    const std::size_t dot = e.name.find_last_of('.');
    // A name with no dot, or whose only dot is its first character as in .profile, gets the plain
    // type File.
    if (dot == std::string::npos || dot == 0) {
      type = "File";
    } else {
      // Only ASCII letters are upper-cased, so photo.jpg becomes JPG File.
      for (char c : e.name.substr(dot + 1)) type += static_cast<char>((c >= 'a' && c <= 'z') ? c - 32 : c);
      type += " File";
    }
  }
  if (known) {
    std::tm tm{};
    const std::time_t when = st.st_mtime;
    // The date is shown in local time as year-month-day hours:minutes.
    localtime_r(&when, &tm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min);
    modified = buffer;
  }
  const std::string* texts[3] = {&size, &type, &modified};
  // Sub-items 1 to 3 are the Size, Type and Modified columns. Column 0, the name, is left as it
  // is.
  for (int sub = 1; sub <= 3; ++sub) {
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.iSubItem = sub;
    item.pszText = const_cast<char*>(texts[sub - 1]->c_str());
    SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
}

}  // namespace win::ofn
