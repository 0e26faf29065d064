/*
 * Declares the public side of the list-type controls: the functions that register their window
 * classes, the class-name strings used to create them, and the message, style, flag and
 * notification numbers. It also declares the records that travel in a message's LPARAM, plus the
 * image-list functions that the controls draw from. A caller first runs RegisterListControls(),
 * InitCommonControls() or InitCommonControlsEx(), then creates windows by class name and drives
 * them with LVM_, TVM_, HDM_ and TB_ messages that carry these records. The controls answer
 * through WM_NOTIFY, whose records all begin with an NMHDR so the LPARAM can be read as a header
 * first. Every notification family draws its codes from its own negative range, so one parent can
 * tell the controls' codes apart.
 */
#pragma once
// The list-type controls of the platform stand-in: LISTBOX, COMBOBOX with its
// drop-down list "ComboLBox", the list view "SysListView32", the tree view
// "SysTreeView32", the tool bar "ToolbarWindow32", and the small image lists
// they draw from. Messages, notifications, styles and records keep the
// platform's names and numbers (the 8-bit forms, strings in UTF-8).
//
// The classes exist once RegisterListControls() (LISTBOX, ComboLBox,
// COMBOBOX) or InitCommonControls() (all of them) has run; both may be called
// any number of times. Each control keeps its own state, which goes with the
// window: a message to a destroyed control fails like any stale handle.
#include "platform/core/WinFlags.h"
#include "platform/core/WinMessages.h"
#include "platform/core/WinStyles.h"
#include "platform/core/WinTypes.h"

namespace win {

// ---- registration --------------------------------------------------------

void RegisterListControls();
// Calls RegisterListControls() first and then registers the header, list view, tree view and tool
// bar classes. A flag makes each later call do nothing past that first step, and the registration
// also runs once during static initialisation.
void InitCommonControls();

// InitCommonControlsEx() returns FALSE for a null pointer or a wrong dwSize. Otherwise it runs
// InitCommonControls() and returns TRUE.
struct INITCOMMONCONTROLSEX {
  // The default already holds the size that InitCommonControlsEx() checks, so a default-built
  // record passes.
  DWORD dwSize = sizeof(INITCOMMONCONTROLSEX);
  // Not read: every class is registered whatever bits are set.
  DWORD dwICC = 0;
};
// clang-format off
constexpr DWORD ICC_LISTVIEW_CLASSES = 0x1, ICC_TREEVIEW_CLASSES = 0x2, ICC_BAR_CLASSES = 0x4,
  ICC_WIN95_CLASSES = 0xFF, ICC_STANDARD_CLASSES = 0x4000;
// clang-format on
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc);

// WC_LISTBOX, WC_COMBOLBOX and WC_COMBOBOX are registered by RegisterListControls(); the other
// names here are registered by InitCommonControls().
inline constexpr const char* WC_LISTBOX = "ListBox";
inline constexpr const char* WC_COMBOBOX = "ComboBox";
inline constexpr const char* WC_COMBOLBOX = "ComboLBox";
inline constexpr const char* WC_LISTVIEW = "SysListView32";
inline constexpr const char* WC_TREEVIEW = "SysTreeView32";
inline constexpr const char* TOOLBARCLASSNAME = "ToolbarWindow32";
inline constexpr const char* WC_HEADER = "SysHeader32";

// The id of the edit child of a CBS_DROPDOWN combo box.
constexpr int kComboEditId = 1001;

// WM_MEASUREITEM of owner-drawn list boxes and combo boxes.
struct MEASUREITEMSTRUCT {
  // CtlType, CtlID, itemID and itemData tell the owner which control and item is being measured.
  // The owner answers in the size fields.
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  // The height the owner sets here becomes the item's height.
  UINT itemHeight = 0;
  ULONG_PTR itemData = 0;
};

// List-box caret messages beyond the core's list.
constexpr UINT LB_SETCARETINDEX = 0x019E, LB_GETCARETINDEX = 0x019F;

// ---- image lists -----------------------------------------------------------

struct IMAGELIST__ {};
using HIMAGELIST = IMAGELIST__*;

// clang-format off
constexpr UINT ILC_MASK = 0x1, ILC_COLOR = 0x0, ILC_COLOR4 = 0x4, ILC_COLOR8 = 0x8,
  ILC_COLOR16 = 0x10, ILC_COLOR24 = 0x18, ILC_COLOR32 = 0x20;
// ILD_SELECTED and ILD_FOCUS are aliases of the blend flags, so a style value cannot tell them
// apart from ILD_BLEND50 and ILD_BLEND25.
constexpr UINT ILD_NORMAL = 0x0, ILD_TRANSPARENT = 0x1, ILD_MASK = 0x10, ILD_BLEND25 = 0x2,
  ILD_BLEND50 = 0x4, ILD_SELECTED = ILD_BLEND50, ILD_FOCUS = ILD_BLEND25;
// Both sentinels have a non-zero top byte, which an ordinary 0x00BBGGRR colour never has.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF, CLR_DEFAULT = 0xFF000000;
// clang-format on

// Images are kept as 32-bit pixels with a transparency mask. ImageList_Add
// cuts the bitmap into images of the list's width; with a mask bitmap (or, in
// ImageList_AddMasked, the key colour) the masked pixels stay transparent.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
// After this call the handle must not be passed to the other ImageList_ functions.
BOOL ImageList_Destroy(HIMAGELIST himl);
int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask);  // index of the first image, -1 on failure
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF key);
// This is the index one past the last image. For example, after adding a 48-pixel-wide bitmap to a
// 16-wide list it is 3.
int ImageList_GetImageCount(HIMAGELIST himl);
// The sizes are the cx and cy given to ImageList_Create.
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
BOOL ImageList_Remove(HIMAGELIST himl, int index);  // -1 removes all
// The style takes ILD_ flags. DrawShellIcon passes ILD_TRANSPARENT so that masked pixels keep what
// is already drawn.
BOOL ImageList_Draw(HIMAGELIST himl, int index, HDC hdc, int x, int y, UINT style);

// The platform's own small (16 x 16) images of folders, files and drives,
// drawn by the stand-in, shared by the list controls and the shell dialogs.
// The list lives as long as the process; do not destroy it.
enum ShellSmallIcon : int {
  // The values are image indices into ShellSmallImageList().
  kShellIconFolder = 0,
  kShellIconFolderOpen = 1,
  kShellIconDocument = 2,
  kShellIconDrive = 3,
  kShellIconHome = 4,
  // This is the number of images, one past the last valid index, not an image.
  kShellIconCount = 5,
};
// Returns the same shared list on every call.
HIMAGELIST ShellSmallImageList();

// ---- list view -------------------------------------------------------------

// clang-format off
constexpr DWORD LVS_ICON = 0x0, LVS_REPORT = 0x1, LVS_SMALLICON = 0x2, LVS_LIST = 0x3,
  LVS_TYPEMASK = 0x3, LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8, LVS_SORTASCENDING = 0x10,
  LVS_SORTDESCENDING = 0x20, LVS_SHAREIMAGELISTS = 0x40, LVS_NOLABELWRAP = 0x80,
  LVS_AUTOARRANGE = 0x100, LVS_EDITLABELS = 0x200, LVS_OWNERDATA = 0x1000, LVS_NOSCROLL = 0x2000,
  LVS_NOCOLUMNHEADER = 0x4000, LVS_NOSORTHEADER = 0x8000;
// These equal the LVS_TYPEMASK values. For example, the style LVS_REPORT | LVS_SINGLESEL = 0x5
// masked with 0x3 gives 1, which is LV_VIEW_DETAILS.
constexpr DWORD LV_VIEW_ICON = 0, LV_VIEW_DETAILS = 1, LV_VIEW_SMALLICON = 2, LV_VIEW_LIST = 3;

// Each message is an offset from this base. For example, LVM_INSERTITEM = 0x1007, and the gaps in
// the offsets are messages not declared here.
constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0, LVM_SETBKCOLOR = LVM_FIRST + 1,
  LVM_GETIMAGELIST = LVM_FIRST + 2, LVM_SETIMAGELIST = LVM_FIRST + 3,
  LVM_GETITEMCOUNT = LVM_FIRST + 4, LVM_GETITEM = LVM_FIRST + 5, LVM_SETITEM = LVM_FIRST + 6,
  LVM_INSERTITEM = LVM_FIRST + 7, LVM_DELETEITEM = LVM_FIRST + 8,
  LVM_DELETEALLITEMS = LVM_FIRST + 9, LVM_GETNEXTITEM = LVM_FIRST + 12,
  LVM_FINDITEM = LVM_FIRST + 13, LVM_GETITEMRECT = LVM_FIRST + 14,
  LVM_GETSTRINGWIDTH = LVM_FIRST + 17, LVM_HITTEST = LVM_FIRST + 18,
  LVM_ENSUREVISIBLE = LVM_FIRST + 19, LVM_SCROLL = LVM_FIRST + 20,
  LVM_REDRAWITEMS = LVM_FIRST + 21, LVM_GETCOLUMN = LVM_FIRST + 25,
  LVM_SETCOLUMN = LVM_FIRST + 26, LVM_INSERTCOLUMN = LVM_FIRST + 27,
  LVM_DELETECOLUMN = LVM_FIRST + 28, LVM_GETCOLUMNWIDTH = LVM_FIRST + 29,
  LVM_SETCOLUMNWIDTH = LVM_FIRST + 30, LVM_GETHEADER = LVM_FIRST + 31,
  LVM_GETTOPINDEX = LVM_FIRST + 39, LVM_GETCOUNTPERPAGE = LVM_FIRST + 40,
  LVM_UPDATE = LVM_FIRST + 42, LVM_SETITEMSTATE = LVM_FIRST + 43,
  LVM_GETITEMSTATE = LVM_FIRST + 44, LVM_GETITEMTEXT = LVM_FIRST + 45,
  LVM_SETITEMTEXT = LVM_FIRST + 46, LVM_SORTITEMS = LVM_FIRST + 48,
  LVM_GETSELECTEDCOUNT = LVM_FIRST + 50, LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54,
  LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55, LVM_GETSELECTIONMARK = LVM_FIRST + 66,
  LVM_SETSELECTIONMARK = LVM_FIRST + 67, LVM_SETVIEW = LVM_FIRST + 142,
  LVM_GETVIEW = LVM_FIRST + 143;

// The mask of an LVITEM; only the fields named by set bits are read or written.
constexpr UINT LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8,
  LVIF_INDENT = 0x10;
// Item state bits; an LVITEM's stateMask chooses which of them its state value sets or reports.
constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_CUT = 0x4, LVIS_DROPHILITED = 0x8;
// The low bits pick items by state, and the 0x100 and higher bits give a direction from the start
// item.
constexpr UINT LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2, LVNI_ABOVE = 0x100,
  LVNI_BELOW = 0x200, LVNI_TOLEFT = 0x400, LVNI_TORIGHT = 0x800;
// These choose which part of an item LVM_GETITEMRECT returns.
constexpr int LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2, LVIR_SELECTBOUNDS = 3;
// This is the image-list slot for LVM_SETIMAGELIST and LVM_GETIMAGELIST.
constexpr int LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2;
// Negative column widths ask LVM_SETCOLUMNWIDTH to size the column to its content, or to its
// content and header.
constexpr int LVSCW_AUTOSIZE = -1, LVSCW_AUTOSIZE_USEHEADER = -2;
// The mask of an LVCOLUMN, naming which of its fields are used.
constexpr UINT LVCF_FMT = 0x1, LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4, LVCF_SUBITEM = 0x8;
constexpr int LVCFMT_LEFT = 0x0, LVCFMT_RIGHT = 0x1, LVCFMT_CENTER = 0x2;
// LVHT_ONITEM = 0xE combines the icon (0x2), label (0x4) and state-icon (0x8) bits. A single &
// test therefore catches a hit on any part of an item.
constexpr UINT LVHT_NOWHERE = 0x1, LVHT_ONITEMICON = 0x2, LVHT_ONITEMLABEL = 0x4,
  LVHT_ONITEMSTATEICON = 0x8, LVHT_ONITEM = 0xE, LVHT_ABOVE = 0x8, LVHT_BELOW = 0x10,
  LVHT_TORIGHT = 0x20, LVHT_TOLEFT = 0x40;
// LVFI_PARAM matches on lParam and LVFI_STRING on text; LVFI_PARTIAL turns a string match into a
// prefix match.
constexpr UINT LVFI_PARAM = 0x1, LVFI_STRING = 0x2, LVFI_PARTIAL = 0x8, LVFI_WRAP = 0x20;
// Extended styles, set through LVM_SETEXTENDEDLISTVIEWSTYLE rather than the window style.
constexpr DWORD LVS_EX_GRIDLINES = 0x1, LVS_EX_FULLROWSELECT = 0x20, LVS_EX_ONECLICKACTIVATE = 0x40,
  LVS_EX_DOUBLEBUFFER = 0x10000;
// These are special iImage values, not indices: -1 asks the parent for the image and -2 draws
// none.
constexpr int I_IMAGECALLBACK = -1, I_IMAGENONE = -2;
// A pointer with all bits set, used as a marker meaning the parent supplies the text. Compare
// against it; never read through it.
inline char* const LPSTR_TEXTCALLBACK = reinterpret_cast<char*>(static_cast<std::intptr_t>(-1));

// Notifications (WM_NOTIFY codes)
constexpr UINT NM_FIRST = 0;
// Subtracting from zero wraps in unsigned arithmetic, so NM_CLICK = 0xFFFFFFFE and NM_CUSTOMDRAW =
// 0xFFFFFFF4.
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1, NM_CLICK = NM_FIRST - 2, NM_DBLCLK = NM_FIRST - 3,
  NM_RETURN = NM_FIRST - 4, NM_RCLICK = NM_FIRST - 5, NM_RDBLCLK = NM_FIRST - 6,
  NM_SETFOCUS = NM_FIRST - 7, NM_KILLFOCUS = NM_FIRST - 8, NM_CUSTOMDRAW = NM_FIRST - 12,
  NM_HOVER = NM_FIRST - 13;
// LVN_FIRST = 0xFFFFFF9C, so LVN_ITEMCHANGED is -101. This range stays clear of the NM_ codes,
// HDN_ (-300) and TVN_ (-400).
constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0, LVN_ITEMCHANGED = LVN_FIRST - 1,
  LVN_INSERTITEM = LVN_FIRST - 2, LVN_DELETEITEM = LVN_FIRST - 3,
  LVN_DELETEALLITEMS = LVN_FIRST - 4, LVN_COLUMNCLICK = LVN_FIRST - 8,
  LVN_BEGINDRAG = LVN_FIRST - 9, LVN_ITEMACTIVATE = LVN_FIRST - 14,
  LVN_GETDISPINFO = LVN_FIRST - 50, LVN_KEYDOWN = LVN_FIRST - 55;
// Modifier keys held during an activation, reported in NMITEMACTIVATE::uKeyFlags.
constexpr UINT LVKF_ALT = 0x1, LVKF_CONTROL = 0x2, LVKF_SHIFT = 0x4;
// clang-format on

struct LVITEM {
  UINT mask = 0;
  // This is the item index; iSubItem 0 means the item itself and a higher value means that
  // column's text.
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  // Only the state bits set here are taken from or reported in state.
  UINT stateMask = 0;
  // When getting text this is the caller's buffer of cchTextMax bytes, NUL included.
  // LPSTR_TEXTCALLBACK is the marker meaning the parent supplies the text.
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  // This is the caller's own value, handed back in notifications and to the PFNLVCOMPARE callback
  // of LVM_SORTITEMS.
  LPARAM lParam = 0;
  int iIndent = 0;
};

// Column description for LVM_INSERTCOLUMN, LVM_GETCOLUMN and LVM_SETCOLUMN; mask takes LVCF_ bits
// and fmt takes LVCFMT_ values.
struct LVCOLUMN {
  UINT mask = 0;
  int fmt = 0;
  int cx = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
  int iImage = 0;
  int iOrder = 0;
};

// pt is given in client coordinates; flags and iItem come back, and -1 means no item was hit.
struct LVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = 0;
};

// flags holds LVFI_ bits and selects whether psz or lParam is matched.
struct LVFINDINFO {
  UINT flags = 0;
  const char* psz = nullptr;
  LPARAM lParam = 0;
  POINT pt;
  UINT vkDirection = 0;
};

// Sent with LVN_ codes. uChanged holds LVIF_ bits, and uOldState and uNewState hold LVIS_ bits for
// a state change.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};

// Has the same layout as NMLISTVIEW with uKeyFlags added at the end, so the shared fields can be
// read through either record.
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
  UINT uKeyFlags = 0;
};

// wVKey is the virtual key of an LVN_KEYDOWN.
struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

// The parent fills the fields named by item.mask when it gets LVN_GETDISPINFO.
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};

// Compare callback of LVM_SORTITEMS: the two items' lParams and the caller's value.
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// ---- header (the column header of the list view's report view) --------------

// clang-format off
constexpr DWORD HDS_HORZ = 0x0, HDS_BUTTONS = 0x2, HDS_HOTTRACK = 0x4, HDS_HIDDEN = 0x8,
  HDS_FULLDRAG = 0x80;
// The header's messages start at 0x1200, clear of the list view's range that starts at 0x1000.
constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0, HDM_INSERTITEM = HDM_FIRST + 1,
  HDM_DELETEITEM = HDM_FIRST + 2, HDM_GETITEM = HDM_FIRST + 3, HDM_SETITEM = HDM_FIRST + 4,
  HDM_LAYOUT = HDM_FIRST + 5, HDM_HITTEST = HDM_FIRST + 6, HDM_GETITEMRECT = HDM_FIRST + 7;
// HDI_WIDTH and HDI_HEIGHT share 0x1 because HDITEM::cxy holds whichever size the header's
// orientation uses.
constexpr UINT HDI_WIDTH = 0x1, HDI_HEIGHT = 0x1, HDI_TEXT = 0x2, HDI_FORMAT = 0x4, HDI_LPARAM = 0x8;
// HDF_JUSTIFYMASK (0x3) covers the three alignments, so fmt & HDF_JUSTIFYMASK yields exactly one
// of them.
constexpr int HDF_LEFT = 0x0, HDF_RIGHT = 0x1, HDF_CENTER = 0x2, HDF_JUSTIFYMASK = 0x3, HDF_STRING = 0x4000;
// HHT_ONDIVIDER marks a point on the edge between two items, where dragging resizes rather than
// clicks.
constexpr UINT HHT_NOWHERE = 0x1, HHT_ONHEADER = 0x2, HHT_ONDIVIDER = 0x4;
// HDN_FIRST = (UINT)-300; the tracking codes follow a drag from HDN_BEGINTRACK through HDN_TRACK
// to HDN_ENDTRACK.
constexpr UINT HDN_FIRST = static_cast<UINT>(-300);
constexpr UINT HDN_ITEMCHANGING = HDN_FIRST - 0, HDN_ITEMCHANGED = HDN_FIRST - 1,
  HDN_ITEMCLICK = HDN_FIRST - 2, HDN_DIVIDERDBLCLICK = HDN_FIRST - 5, HDN_BEGINTRACK = HDN_FIRST - 6,
  HDN_ENDTRACK = HDN_FIRST - 7, HDN_TRACK = HDN_FIRST - 8;
// clang-format on

struct HDITEM {
  // mask takes HDI_ bits. cxy is the width in a horizontal header, and pszText is read or filled
  // in as in LVITEM.
  UINT mask = 0;
  int cxy = 0;
  char* pszText = nullptr;
  HBITMAP hbm = nullptr;
  int cchTextMax = 0;
  int fmt = 0;
  LPARAM lParam = 0;
  int iImage = 0;
  int iOrder = 0;
};

struct HDLAYOUT {
  RECT* prc = nullptr;          // in: the parent's area; out: what is left under the header
  WINDOWPOS* pwpos = nullptr;   // out: where the header goes
};

// pt goes in; flags (HHT_) and iItem come back, and -1 means no item.
struct HDHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  int iItem = -1;
};

// pitem may point at the item's HDITEM; iButton tells which mouse button.
struct NMHEADER {
  NMHDR hdr;
  int iItem = -1;
  int iButton = 0;
  HDITEM* pitem = nullptr;
};

// ---- tree view -------------------------------------------------------------

struct TREEITEM__ {};
using HTREEITEM = TREEITEM__*;

// clang-format off
inline const HTREEITEM TVI_ROOT = MakeHandle<HTREEITEM>(static_cast<std::uintptr_t>(-0x10000));
// TVI_ROOT and these three values are markers compared by value, never real items. TVI_ROOT goes
// in hParent, while TVI_FIRST, TVI_LAST and TVI_SORT go in hInsertAfter.
inline const HTREEITEM TVI_FIRST = MakeHandle<HTREEITEM>(static_cast<std::uintptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = MakeHandle<HTREEITEM>(static_cast<std::uintptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = MakeHandle<HTREEITEM>(static_cast<std::uintptr_t>(-0x0FFFD));

constexpr DWORD TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4,
  TVS_EDITLABELS = 0x8, TVS_DISABLEDRAGDROP = 0x10, TVS_SHOWSELALWAYS = 0x20,
  TVS_RTLREADING = 0x40, TVS_NOTOOLTIPS = 0x80, TVS_CHECKBOXES = 0x100, TVS_TRACKSELECT = 0x200,
  TVS_SINGLEEXPAND = 0x400, TVS_INFOTIP = 0x800, TVS_FULLROWSELECT = 0x1000,
  TVS_NOSCROLL = 0x2000, TVS_NONEVENHEIGHT = 0x4000, TVS_NOHSCROLL = 0x8000;

constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_INSERTITEM = TV_FIRST + 0, TVM_DELETEITEM = TV_FIRST + 1,
  TVM_EXPAND = TV_FIRST + 2, TVM_GETITEMRECT = TV_FIRST + 4, TVM_GETCOUNT = TV_FIRST + 5,
  TVM_GETINDENT = TV_FIRST + 6, TVM_SETINDENT = TV_FIRST + 7, TVM_GETIMAGELIST = TV_FIRST + 8,
  TVM_SETIMAGELIST = TV_FIRST + 9, TVM_GETNEXTITEM = TV_FIRST + 10,
  TVM_SELECTITEM = TV_FIRST + 11, TVM_GETITEM = TV_FIRST + 12, TVM_SETITEM = TV_FIRST + 13,
  TVM_GETVISIBLECOUNT = TV_FIRST + 16, TVM_HITTEST = TV_FIRST + 17,
  TVM_SORTCHILDREN = TV_FIRST + 19, TVM_ENSUREVISIBLE = TV_FIRST + 20,
  TVM_SETITEMHEIGHT = TV_FIRST + 27, TVM_GETITEMHEIGHT = TV_FIRST + 28,
  TVM_SETBKCOLOR = TV_FIRST + 29, TVM_SETTEXTCOLOR = TV_FIRST + 30,
  TVM_GETBKCOLOR = TV_FIRST + 31, TVM_GETTEXTCOLOR = TV_FIRST + 32,
  TVM_GETITEMSTATE = TV_FIRST + 39;

// TVE_TOGGLE = 0x3 is TVE_COLLAPSE | TVE_EXPAND.
constexpr UINT TVE_COLLAPSE = 0x1, TVE_EXPAND = 0x2, TVE_TOGGLE = 0x3,
  TVE_EXPANDPARTIAL = 0x4000, TVE_COLLAPSERESET = 0x8000;
// These choose which neighbour TVM_GETNEXTITEM returns relative to the item in LPARAM.
constexpr UINT TVGN_ROOT = 0x0, TVGN_NEXT = 0x1, TVGN_PREVIOUS = 0x2, TVGN_PARENT = 0x3,
  TVGN_CHILD = 0x4, TVGN_FIRSTVISIBLE = 0x5, TVGN_NEXTVISIBLE = 0x6,
  TVGN_PREVIOUSVISIBLE = 0x7, TVGN_DROPHILITE = 0x8, TVGN_CARET = 0x9, TVGN_LASTVISIBLE = 0xA;
// TVIF_HANDLE says TVITEM::hItem names the item to get or set.
constexpr UINT TVIF_TEXT = 0x1, TVIF_IMAGE = 0x2, TVIF_PARAM = 0x4, TVIF_STATE = 0x8,
  TVIF_HANDLE = 0x10, TVIF_SELECTEDIMAGE = 0x20, TVIF_CHILDREN = 0x40, TVIF_INTEGRAL = 0x80;
// TVIS_SELECTED, TVIS_CUT and TVIS_DROPHILITED have the same bits as their LVIS_ counterparts.
constexpr UINT TVIS_SELECTED = 0x2, TVIS_CUT = 0x4, TVIS_DROPHILITED = 0x8, TVIS_BOLD = 0x10,
  TVIS_EXPANDED = 0x20, TVIS_EXPANDEDONCE = 0x40, TVIS_EXPANDPARTIAL = 0x80;
// Put in cChildren, this value asks the parent whether an item has children instead of stating it.
constexpr int I_CHILDRENCALLBACK = -1;
constexpr int TVSIL_NORMAL = 0, TVSIL_STATE = 2;
// TVHT_ONITEM = 0x2 | 0x4 | 0x40 = 0x46, which is a hit on the icon, label or state icon.
constexpr UINT TVHT_NOWHERE = 0x1, TVHT_ONITEMICON = 0x2, TVHT_ONITEMLABEL = 0x4,
  TVHT_ONITEMINDENT = 0x8, TVHT_ONITEMBUTTON = 0x10, TVHT_ONITEMRIGHT = 0x20,
  TVHT_ONITEMSTATEICON = 0x40, TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON,
  TVHT_ABOVE = 0x100, TVHT_BELOW = 0x200, TVHT_TORIGHT = 0x400, TVHT_TOLEFT = 0x800;
// These values go in NMTREEVIEW::action for selection changes and tell what caused the change.
constexpr UINT TVC_UNKNOWN = 0x0, TVC_BYMOUSE = 0x1, TVC_BYKEYBOARD = 0x2;

// TVN_FIRST = (UINT)-400, so TVN_SELCHANGED = -402. No code uses TVN_FIRST itself.
constexpr UINT TVN_FIRST = static_cast<UINT>(-400);
constexpr UINT TVN_SELCHANGING = TVN_FIRST - 1, TVN_SELCHANGED = TVN_FIRST - 2,
  TVN_GETDISPINFO = TVN_FIRST - 3, TVN_SETDISPINFO = TVN_FIRST - 4,
  TVN_ITEMEXPANDING = TVN_FIRST - 5, TVN_ITEMEXPANDED = TVN_FIRST - 6,
  TVN_BEGINDRAG = TVN_FIRST - 7, TVN_DELETEITEM = TVN_FIRST - 9, TVN_KEYDOWN = TVN_FIRST - 12;
// clang-format on

struct TVITEM {
  UINT mask = 0;
  // Read when mask has TVIF_HANDLE.
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  UINT stateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  // The child count, or I_CHILDRENCALLBACK.
  int cChildren = 0;
  LPARAM lParam = 0;
};

// hParent is TVI_ROOT or an item; hInsertAfter is an item or one of TVI_FIRST, TVI_LAST or
// TVI_SORT.
struct TVINSERTSTRUCT {
  HTREEITEM hParent = nullptr;
  HTREEITEM hInsertAfter = nullptr;
  TVITEM item;
};

// pt goes in; flags (TVHT_) and hItem come back, and a null handle means no item.
struct TVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  HTREEITEM hItem = nullptr;
};

// action holds TVC_ codes for selection notices and TVE_ codes for expansion notices. itemOld and
// itemNew give the item before and after.
struct NMTREEVIEW {
  NMHDR hdr;
  UINT action = 0;
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag;
};

struct NMTVDISPINFO {
  NMHDR hdr;
  TVITEM item;
};

// wVKey is the virtual key of a TVN_KEYDOWN.
struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

// ---- tool bar --------------------------------------------------------------

// clang-format off
constexpr UINT TB_ENABLEBUTTON = WM_USER + 1, TB_CHECKBUTTON = WM_USER + 2,
  TB_PRESSBUTTON = WM_USER + 3, TB_HIDEBUTTON = WM_USER + 4, TB_ISBUTTONENABLED = WM_USER + 9,
  TB_ISBUTTONCHECKED = WM_USER + 10, TB_ISBUTTONPRESSED = WM_USER + 11,
  TB_ISBUTTONHIDDEN = WM_USER + 12, TB_SETSTATE = WM_USER + 17, TB_GETSTATE = WM_USER + 18,
  TB_ADDBITMAP = WM_USER + 19, TB_ADDBUTTONS = WM_USER + 20, TB_INSERTBUTTON = WM_USER + 21,
  TB_DELETEBUTTON = WM_USER + 22, TB_GETBUTTON = WM_USER + 23, TB_BUTTONCOUNT = WM_USER + 24,
  TB_COMMANDTOINDEX = WM_USER + 25, TB_GETITEMRECT = WM_USER + 29,
  TB_BUTTONSTRUCTSIZE = WM_USER + 30, TB_SETBUTTONSIZE = WM_USER + 31,
  TB_SETBITMAPSIZE = WM_USER + 32, TB_AUTOSIZE = WM_USER + 33, TB_SETIMAGELIST = WM_USER + 48,
  TB_GETIMAGELIST = WM_USER + 49, TB_GETRECT = WM_USER + 51, TB_GETBUTTONSIZE = WM_USER + 58,
  TB_GETHOTITEM = WM_USER + 71, TB_SETHOTITEM = WM_USER + 72,
  TB_SETEXTENDEDSTYLE = WM_USER + 84, TB_GETEXTENDEDSTYLE = WM_USER + 85;

// The button state bits, held in TBBUTTON::fsState and read or written by TB_GETSTATE and
// TB_SETSTATE.
constexpr BYTE TBSTATE_CHECKED = 0x1, TBSTATE_PRESSED = 0x2, TBSTATE_ENABLED = 0x4,
  TBSTATE_HIDDEN = 0x8, TBSTATE_INDETERMINATE = 0x10, TBSTATE_WRAP = 0x20;
// TBSTYLE_CHECKGROUP = 0x6 is TBSTYLE_CHECK | TBSTYLE_GROUP. These fit a BYTE for
// TBBUTTON::fsStyle, while the window styles below are DWORDs.
constexpr BYTE TBSTYLE_BUTTON = 0x0, TBSTYLE_SEP = 0x1, TBSTYLE_CHECK = 0x2,
  TBSTYLE_GROUP = 0x4, TBSTYLE_CHECKGROUP = 0x6, TBSTYLE_DROPDOWN = 0x8,
  TBSTYLE_AUTOSIZE = 0x10, TBSTYLE_NOPREFIX = 0x20;
// These BTNS_ names are aliases of the TBSTYLE_ button styles above and share their values.
constexpr BYTE BTNS_BUTTON = TBSTYLE_BUTTON, BTNS_SEP = TBSTYLE_SEP, BTNS_CHECK = TBSTYLE_CHECK,
  BTNS_CHECKGROUP = TBSTYLE_CHECKGROUP;
// Window styles of the tool bar and the other common controls
constexpr DWORD TBSTYLE_TOOLTIPS = 0x100, TBSTYLE_WRAPABLE = 0x200, TBSTYLE_ALTDRAG = 0x400,
  TBSTYLE_FLAT = 0x800, TBSTYLE_LIST = 0x1000, TBSTYLE_CUSTOMERASE = 0x2000,
  TBSTYLE_REGISTERDROP = 0x4000, TBSTYLE_TRANSPARENT = 0x8000;
// CCS_BOTTOM (0x3) contains the bits of both CCS_TOP and CCS_NOMOVEY, so (style & CCS_TOP) is also
// true for a bottom bar.
constexpr DWORD CCS_TOP = 0x1, CCS_NOMOVEY = 0x2, CCS_BOTTOM = 0x3, CCS_NORESIZE = 0x4,
  CCS_NOPARENTALIGN = 0x8, CCS_ADJUSTABLE = 0x20, CCS_NODIVIDER = 0x40, CCS_VERT = 0x80;

// TB_ADDBITMAP with the platform's own bitmaps
inline const HINSTANCE HINST_COMMCTRL = MakeHandle<HINSTANCE>(static_cast<std::uintptr_t>(-1));
// These are nID values for a TBADDBITMAP whose hInst is HINST_COMMCTRL.
constexpr UINT_PTR IDB_STD_SMALL_COLOR = 0, IDB_VIEW_SMALL_COLOR = 4;
// These are image positions within the view set. AddViewImages appends the images in this order,
// so the index it returns plus VIEW_ gives the image.
constexpr int VIEW_LARGEICONS = 0, VIEW_SMALLICONS = 1, VIEW_LIST = 2, VIEW_DETAILS = 3,
  VIEW_SORTNAME = 4, VIEW_SORTSIZE = 5, VIEW_SORTDATE = 6, VIEW_SORTTYPE = 7,
  VIEW_PARENTFOLDER = 8, VIEW_NETCONNECT = 9, VIEW_NETDISCONNECT = 10, VIEW_NEWFOLDER = 11,
  VIEW_VIEWMENU = 12;
// clang-format on

struct TBBUTTON {
  // iBitmap is an image index, and idCommand is the id the button reports.
  int iBitmap = 0;
  int idCommand = 0;
  // fsState takes TBSTATE_ bits and fsStyle takes BTNS_ or TBSTYLE_ button styles.
  BYTE fsState = 0;
  BYTE fsStyle = 0;
  BYTE bReserved[6] = {};
  ULONG_PTR dwData = 0;
  INT_PTR iString = 0;  // a text pointer (the stand-in has no string pool)
};

// Passed with TB_ADDBITMAP; the two fields together name either one of the platform's bitmaps or a
// caller's bitmap.
struct TBADDBITMAP {
  HINSTANCE hInst = nullptr;  // HINST_COMMCTRL for the platform's own bitmaps
  UINT_PTR nID = 0;           // IDB_ of HINST_COMMCTRL, or an HBITMAP when hInst is NULL
};

}  // namespace win
