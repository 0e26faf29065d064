// The desktop folder: the root of the shell's name space, which turns
// absolute paths into item lists and back. Enumeration, binding and views are
// not offered (E_NOTIMPL).
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/ItemIdListInternal.h"
#include "platform/dialogs/ShellFolderListing.h"
#include "platform/kernel/Kernel.h"
#include "platform/text/Utf8.h"

namespace win {
namespace {

// High and low surrogate pairs join into one code point, e.g. D83D DE00 gives 0x10000 + (0x3D <<
// 10) + 0x200 = 0x1F600; a lone surrogate is kept as it is.
std::string Utf8OfWide(const WCHAR* text) {
  std::u32string code;
  for (const WCHAR* p = text; *p; ++p) {
    char32_t c = *p;
    if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    }
    code.push_back(c);
  }
  return EncodeUtf8(code);
}

// Zero when stat fails, so callers that AND this in clear every requested bit; a name starting
// with a dot is hidden, but never the root.
ULONG AttributesOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  ULONG attributes = SFGAO_FILESYSTEM;
  if (S_ISDIR(st.st_mode)) {
    attributes |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
    if (shell::MayHaveSubfolders(path)) attributes |= SFGAO_HASSUBFOLDER;
  }
  if (shell::LastComponent(path)[0] == '.' && path != "/") attributes |= SFGAO_HIDDEN;
  return attributes;
}

class DesktopFolder final : public IShellFolder {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IShellFolder) {
      *object = static_cast<IShellFolder*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  // Each SHGetDesktopFolder call makes a new object holding one reference, so the caller's final
  // Release deletes it.
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT ParseDisplayName(HWND, IBindCtx*, WCHAR* displayName, ULONG* eaten, LPITEMIDLIST* pidl,
                           ULONG* attributes) override {
    if (!pidl) return E_INVALIDARG;
    *pidl = nullptr;
    if (!displayName) return E_INVALIDARG;
    const std::string text = Utf8OfWide(displayName);
    std::string path = text;
    // Backslashes become slashes and only absolute paths are accepted; eaten is set to every
    // UTF-16 unit of the input.
    for (char& c : path)
      if (c == '\\') c = '/';
    if (path.empty() || path[0] != '/') return E_INVALIDARG;
    path = shell::NormalizePath(path);
    if (!DirectoryExists(path) && !FileExists(path)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    *pidl = shell::MakeIdList(path);
    if (!*pidl) return E_OUTOFMEMORY;
    if (eaten) {
      ULONG units = 0;
      while (displayName[units]) ++units;
      *eaten = units;
    }
    // attributes is in and out: the bits the caller asks about, masked by what the path has.
    if (attributes) *attributes &= AttributesOf(path);
    return S_OK;
  }
  HRESULT EnumObjects(HWND, DWORD, void** out) override { return NotOffered(out); }
  HRESULT BindToObject(LPCITEMIDLIST, IBindCtx*, REFIID, void** out) override { return NotOffered(out); }
  HRESULT BindToStorage(LPCITEMIDLIST, IBindCtx*, REFIID, void** out) override { return NotOffered(out); }
  HRESULT CompareIDs(LPARAM, LPCITEMIDLIST a, LPCITEMIDLIST b) override {
    std::string pa, pb;
    if (!shell::PathOfIdList(a, pa) || !shell::PathOfIdList(b, pb)) return E_INVALIDARG;
    const int c = pa.compare(pb);
    // The result's code field holds -1, 0 or 1 as a WORD, so a smaller path gives 0x0000FFFF, a
    // success code; paths compare bytewise after normalising.
    return static_cast<HRESULT>(static_cast<WORD>(c < 0 ? -1 : c > 0 ? 1 : 0));
  }
  HRESULT CreateViewObject(HWND, REFIID, void** out) override { return NotOffered(out); }
  HRESULT GetAttributesOf(UINT count, LPCITEMIDLIST* pidls, ULONG* inOut) override {
    if (!inOut || (count && !pidls)) return E_INVALIDARG;
    // Starts from the caller's mask and keeps only the bits every item has; with count 0 the mask
    // comes back unchanged.
    ULONG common = *inOut;
    for (UINT i = 0; i < count; ++i) {
      std::string path;
      if (!shell::PathOfIdList(pidls[i], path)) return E_INVALIDARG;
      common &= AttributesOf(path);
    }
    *inOut = common;
    return S_OK;
  }
  HRESULT GetUIObjectOf(HWND, UINT, LPCITEMIDLIST*, REFIID, UINT*, void** out) override { return NotOffered(out); }
  HRESULT GetDisplayNameOf(LPCITEMIDLIST pidl, DWORD flags, STRRET* name) override {
    std::string path;
    if (!name || !shell::PathOfIdList(pidl, path)) return E_INVALIDARG;
    // SHGDN_FORPARSING yields the full path, any other flags just the last component; text that
    // doesn't fit cStr with its NUL fails rather than being cut.
    const std::string text = (flags & SHGDN_FORPARSING) ? path : shell::LastComponent(path);
    if (text.size() + 1 > sizeof name->cStr) return E_FAIL;
    name->uType = STRRET_CSTR;
    std::memcpy(name->cStr, text.c_str(), text.size() + 1);
    return S_OK;
  }
  HRESULT SetNameOf(HWND, LPCITEMIDLIST, const WCHAR*, DWORD, LPITEMIDLIST* out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }

 private:
  // The methods that are not offered share this, clearing the out pointer before returning
  // E_NOTIMPL.
  static HRESULT NotOffered(void** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  ULONG refs_ = 1;
};

}  // namespace

HRESULT SHGetDesktopFolder(IShellFolder** folder) {
  if (!folder) return E_INVALIDARG;
  *folder = new DesktopFolder();
  return S_OK;
}

}  // namespace win
