#pragma once
// The system's file-open dialog and folder browser, and the pieces of the
// shell they hand out: item lists (PIDLs), the shell's allocator and the
// desktop folder. Strings are UTF-8; paths are Linux paths ("\" is accepted as
// a separator in what the user types).
//
// Both dialogs are modal "#32770" dialogs built from the standard classes, so
// that code which looks for their children by class and id finds them:
//
//   open dialog (GetOpenFileName)           folder browser (SHBrowseForFolder)
//   1091 Static "Look &in:"                 14146 Static: BROWSEINFO's title
//   1137 ComboBox, the folder path          14147 Static: status text (BIF_STATUSTEXT)
//   1088 ToolbarWindow32: up one level,     14145 "SHBrowseForFolder ShellNameSpace Control",
//        new folder, list, details                holding 100 SysTreeView32: "/" and the home folder
//   1120 SysListView32: folders, then the   14148 Static "Folder:" and 14149 Edit (BIF_EDITBOX)
//        files that match the filter        IDOK "OK", IDCANCEL "Cancel"
//   1090 Static "File &name:", 1152 Edit
//   1089 Static "Files of &type:", 1136 ComboBox
//   1040 Button "Open as &read-only" (hidden with OFN_HIDEREADONLY)
//   IDOK "&Open", IDCANCEL "Cancel"
//
// The list view of the open dialog is a direct child of the dialog (no view
// host window between them).
#include <cstddef>
#include <string>

#include "platform/core/WinFlags.h"
#include "platform/core/WinMessages.h"
#include "platform/core/WinTypes.h"

namespace win {

// ---- results and interfaces of the shell -------------------------------------

using HRESULT = LONG;
using SIZE_T = std::size_t;
using WCHAR = char16_t;
// clang-format off
constexpr HRESULT S_OK = 0, S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001), E_NOINTERFACE = static_cast<HRESULT>(0x80004002),
  E_POINTER = static_cast<HRESULT>(0x80004003), E_FAIL = static_cast<HRESULT>(0x80004005),
  E_INVALIDARG = static_cast<HRESULT>(0x80070057), E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
// clang-format on
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr HRESULT HRESULT_FROM_WIN32(DWORD code) {
  return code == 0 ? 0 : static_cast<HRESULT>((code & 0xFFFF) | 0x80070000u);
}

struct GUID {
  DWORD Data1 = 0;
  WORD Data2 = 0, Data3 = 0;
  BYTE Data4[8] = {};
};
using IID = GUID;
using REFIID = const IID&;
bool operator==(const GUID& a, const GUID& b);
extern const IID IID_IUnknown, IID_IMalloc, IID_IShellFolder;

// The interfaces are plain abstract classes with the platform's methods in
// the platform's order.
class IUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IMalloc : public IUnknown {
 public:
  virtual void* Alloc(SIZE_T size) = 0;
  virtual void* Realloc(void* block, SIZE_T size) = 0;
  virtual void Free(void* block) = 0;
  virtual SIZE_T GetSize(void* block) = 0;  // (SIZE_T)-1 for a block it did not hand out
  virtual int DidAlloc(void* block) = 0;    // 1 yes, 0 no
  virtual void HeapMinimize() = 0;

 protected:
  ~IMalloc() = default;
};

class IBindCtx;

// An item list: items of a 2-byte size (the size counting itself) and their
// bytes, ending with a size of 0. This shell's items hold one absolute path
// each, in UTF-8 without a NUL; an empty list names the file system's root.
#pragma pack(push, 1)
struct SHITEMID {
  WORD cb;
  BYTE abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
#pragma pack(pop)
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

// clang-format off
constexpr UINT STRRET_WSTR = 0, STRRET_OFFSET = 1, STRRET_CSTR = 2;
constexpr DWORD SHGDN_NORMAL = 0, SHGDN_INFOLDER = 1, SHGDN_FORPARSING = 0x8000;
constexpr ULONG SFGAO_FOLDER = 0x20000000, SFGAO_FILESYSTEM = 0x40000000,
  SFGAO_HASSUBFOLDER = 0x80000000u, SFGAO_FILESYSANCESTOR = 0x10000000, SFGAO_READONLY = 0x4,
  SFGAO_HIDDEN = 0x80000;
// clang-format on
struct STRRET {
  UINT uType = STRRET_CSTR;
  union {
    WCHAR* pOleStr;
    UINT uOffset;
    char cStr[260];
  };
};

class IShellFolder : public IUnknown {
 public:
  // displayName: an absolute path ("\" or "/"); *pidl gets an item list that the
  // caller frees with ILFree. attributes (optional, in: the SFGAO_ bits asked,
  // out: those that hold).
  virtual HRESULT ParseDisplayName(HWND owner, IBindCtx* bindContext, WCHAR* displayName, ULONG* eaten,
                                   LPITEMIDLIST* pidl, ULONG* attributes) = 0;
  virtual HRESULT EnumObjects(HWND owner, DWORD flags, void** enumIdList) = 0;
  virtual HRESULT BindToObject(LPCITEMIDLIST pidl, IBindCtx* bindContext, REFIID riid, void** out) = 0;
  virtual HRESULT BindToStorage(LPCITEMIDLIST pidl, IBindCtx* bindContext, REFIID riid, void** out) = 0;
  // HRESULT with the result of comparing the two paths in its low word (-1, 0, 1).
  virtual HRESULT CompareIDs(LPARAM lParam, LPCITEMIDLIST a, LPCITEMIDLIST b) = 0;
  virtual HRESULT CreateViewObject(HWND owner, REFIID riid, void** out) = 0;
  virtual HRESULT GetAttributesOf(UINT count, LPCITEMIDLIST* pidls, ULONG* inOut) = 0;
  virtual HRESULT GetUIObjectOf(HWND owner, UINT count, LPCITEMIDLIST* pidls, REFIID riid, UINT* reserved,
                                void** out) = 0;
  virtual HRESULT GetDisplayNameOf(LPCITEMIDLIST pidl, DWORD flags, STRRET* name) = 0;
  virtual HRESULT SetNameOf(HWND owner, LPCITEMIDLIST pidl, const WCHAR* name, DWORD flags, LPITEMIDLIST* out) = 0;

 protected:
  ~IShellFolder() = default;
};

// The shell's allocator (one per process). Its blocks are counted, so that a
// leak of an item list shows.
HRESULT SHGetMalloc(IMalloc** malloc);
HRESULT SHGetDesktopFolder(IShellFolder** folder);
void* CoTaskMemAlloc(SIZE_T size);
void* CoTaskMemRealloc(void* block, SIZE_T size);
void CoTaskMemFree(void* block);
// Blocks of the shell's allocator not freed yet.
std::size_t ShellAllocatorLiveBlocks();

void ILFree(LPITEMIDLIST pidl);
UINT ILGetSize(LPCITEMIDLIST pidl);  // bytes, the terminating size included
LPITEMIDLIST ILClone(LPCITEMIDLIST pidl);
LPITEMIDLIST ILCreateFromPath(const char* path);  // NULL for a path that does not exist
// Writes the item list's path (at most MAX_PATH bytes with the NUL); FALSE for
// a null, malformed or too long list (path is then the empty string).
BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, char* path);

// ---- folder browser ----------------------------------------------------------------

// clang-format off
constexpr UINT BIF_RETURNONLYFSDIRS = 0x1, BIF_DONTGOBELOWDOMAIN = 0x2, BIF_STATUSTEXT = 0x4,
  BIF_RETURNFSANCESTORS = 0x8, BIF_EDITBOX = 0x10, BIF_VALIDATE = 0x20, BIF_NEWDIALOGSTYLE = 0x40,
  BIF_USENEWUI = 0x50, BIF_NONEWFOLDERBUTTON = 0x200, BIF_BROWSEFORCOMPUTER = 0x1000,
  BIF_BROWSEFORPRINTER = 0x2000, BIF_BROWSEINCLUDEFILES = 0x4000;
// Callback messages (uMsg of the callback)
constexpr UINT BFFM_INITIALIZED = 1, BFFM_SELCHANGED = 2, BFFM_VALIDATEFAILED = 3,
  BFFM_VALIDATEFAILEDW = 4, BFFM_IUNKNOWN = 5;
// Messages to the browser. The 8-bit forms take UTF-8 texts, the wide forms UTF-16.
constexpr UINT BFFM_SETSTATUSTEXT = WM_USER + 100, BFFM_ENABLEOK = WM_USER + 101,
  BFFM_SETSELECTION = WM_USER + 102, BFFM_SETSELECTIONW = WM_USER + 103,
  BFFM_SETSTATUSTEXTW = WM_USER + 104, BFFM_SETOKTEXT = WM_USER + 105,
  BFFM_SETEXPANDED = WM_USER + 106;
// clang-format on

using BFFCALLBACK = int (*)(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data);

struct BROWSEINFO {
  HWND hwndOwner = nullptr;
  LPCITEMIDLIST pidlRoot = nullptr;  // NULL: the whole file system
  char* pszDisplayName = nullptr;    // MAX_PATH bytes: the chosen folder's name
  const char* lpszTitle = nullptr;
  UINT ulFlags = 0;
  BFFCALLBACK lpfn = nullptr;
  LPARAM lParam = 0;
  int iImage = 0;
};

inline constexpr const char* kBrowseTreeHostClass = "SHBrowseForFolder ShellNameSpace Control";
constexpr int kBrowseTreeHostId = 14145, kBrowseTitleId = 14146, kBrowseStatusId = 14147,
              kBrowseEditLabelId = 14148, kBrowseEditId = 14149, kBrowseTreeId = 100;

// Returns the chosen folder's item list (free it with ILFree or the shell's
// allocator), or NULL when cancelled or when the dialog cannot be made.
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* info);

// ---- file-open dialog ------------------------------------------------------------------

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
  DWORD lStructSize = sizeof(OPENFILENAME);
  HWND hwndOwner = nullptr;
  HINSTANCE hInstance = nullptr;
  const char* lpstrFilter = nullptr;  // "name\0pattern;pattern\0...\0\0"
  char* lpstrCustomFilter = nullptr;
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 0;  // 1-based; 0: the first
  char* lpstrFile = nullptr;
  DWORD nMaxFile = 0;
  char* lpstrFileTitle = nullptr;
  DWORD nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  DWORD Flags = 0;
  WORD nFileOffset = 0;
  WORD nFileExtension = 0;
  const char* lpstrDefExt = nullptr;
  LPARAM lCustData = 0;
  LPOFNHOOKPROC lpfnHook = nullptr;
  const char* lpTemplateName = nullptr;
  void* pvReserved = nullptr;
  DWORD dwReserved = 0;
  DWORD FlagsEx = 0;
};
// The size of the older form of the record, without the last three fields.
constexpr DWORD OPENFILENAME_SIZE_VERSION_400 = static_cast<DWORD>(offsetof(OPENFILENAME, pvReserved));

// clang-format off
constexpr DWORD OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4,
  OFN_NOCHANGEDIR = 0x8, OFN_SHOWHELP = 0x10, OFN_ENABLEHOOK = 0x20, OFN_ENABLETEMPLATE = 0x40,
  OFN_ENABLETEMPLATEHANDLE = 0x80, OFN_NOVALIDATE = 0x100, OFN_ALLOWMULTISELECT = 0x200,
  OFN_EXTENSIONDIFFERENT = 0x400, OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000,
  OFN_CREATEPROMPT = 0x2000, OFN_SHAREAWARE = 0x4000, OFN_NOREADONLYRETURN = 0x8000,
  OFN_NOTESTFILECREATE = 0x10000, OFN_NONETWORKBUTTON = 0x20000, OFN_NOLONGNAMES = 0x40000,
  OFN_EXPLORER = 0x80000, OFN_NODEREFERENCELINKS = 0x100000, OFN_LONGNAMES = 0x200000,
  OFN_ENABLEINCLUDENOTIFY = 0x400000, OFN_ENABLESIZING = 0x800000, OFN_DONTADDTORECENT = 0x2000000,
  OFN_FORCESHOWHIDDEN = 0x10000000;

constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF, CDERR_GENERALCODES = 0x0, CDERR_STRUCTSIZE = 0x1,
  CDERR_INITIALIZATION = 0x2, CDERR_NOTEMPLATE = 0x3, CDERR_NOHINSTANCE = 0x4,
  CDERR_LOADSTRFAILURE = 0x5, CDERR_FINDRESFAILURE = 0x6, CDERR_LOADRESFAILURE = 0x7,
  CDERR_LOCKRESFAILURE = 0x8, CDERR_MEMALLOCFAILURE = 0x9, CDERR_MEMLOCKFAILURE = 0xA,
  CDERR_NOHOOK = 0xB, CDERR_REGISTERMSGFAIL = 0xC;
constexpr DWORD FNERR_FILENAMECODES = 0x3000, FNERR_SUBCLASSFAILURE = 0x3001,
  FNERR_INVALIDFILENAME = 0x3002, FNERR_BUFFERTOOSMALL = 0x3003;

constexpr int kOfnToolbarId = 1088, kOfnTypeLabelId = 1089, kOfnFileNameLabelId = 1090,
  kOfnLookInLabelId = 1091, kOfnListId = 1120, kOfnTypeId = 1136, kOfnLookInId = 1137,
  kOfnFileNameId = 1152, kOfnReadOnlyId = 1040;
// Tool bar commands
constexpr int kOfnUpOneLevel = 40961, kOfnNewFolder = 40962, kOfnViewList = 40963,
  kOfnViewDetails = 40964;
// clang-format on

// TRUE with the chosen file's full path in lpstrFile; FALSE on cancel
// (CommDlgExtendedError() 0, the buffer as it was) or on an error (its code).
// A buffer too small for the path: FNERR_BUFFERTOOSMALL, and its first two
// bytes hold the size needed (in bytes, the NUL included).
BOOL GetOpenFileName(OPENFILENAME* ofn);
DWORD CommDlgExtendedError();

}  // namespace win
