// Item lists (PIDLs) and the shell's allocator that owns them.
//
// This shell's item lists hold one item with an absolute path (UTF-8, no NUL)
// and the terminating zero size; the empty list is the root "/". Blocks of
// the allocator are remembered with their sizes, so a list that the allocator
// handed out is read only within its block, and the live count shows leaks.
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/ItemIdListInternal.h"
#include "platform/dialogs/ShellFolderListing.h"
#include "platform/kernel/Kernel.h"

namespace win {

bool operator==(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

const IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IMalloc{0x00000002, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IShellFolder{0x000214E6, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

class ShellAllocator final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IMalloc) {
      *object = static_cast<IMalloc*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The allocator lives as long as the process; references are counted only
  // so that callers can pair their AddRef and Release calls.
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return refs_ > 1 ? --refs_ : 1; }

  void* Alloc(SIZE_T size) override {
    void* block = std::malloc(size ? size : 1);
    if (block) blocks_[block] = size;
    return block;
  }
  void* Realloc(void* block, SIZE_T size) override {
    if (!block) return Alloc(size);
    auto it = blocks_.find(block);
    if (it == blocks_.end()) return nullptr;
    if (size == 0) {
      Free(block);
      return nullptr;
    }
    void* grown = std::realloc(block, size);
    if (!grown) return nullptr;
    blocks_.erase(it);
    blocks_[grown] = size;
    return grown;
  }
  void Free(void* block) override {
    if (!block) return;
    auto it = blocks_.find(block);
    if (it == blocks_.end()) return;  // not ours: freeing it would corrupt the heap
    blocks_.erase(it);
    std::free(block);
  }
  SIZE_T GetSize(void* block) override {
    auto it = blocks_.find(block);
    return it == blocks_.end() ? static_cast<SIZE_T>(-1) : it->second;
  }
  int DidAlloc(void* block) override { return blocks_.count(block) ? 1 : 0; }
  void HeapMinimize() override {}

  std::size_t LiveBlocks() const { return blocks_.size(); }

 private:
  ULONG refs_ = 1;
  std::map<void*, SIZE_T> blocks_;
};

ShellAllocator& Allocator() {
  static ShellAllocator allocator;
  return allocator;
}

}  // namespace

HRESULT SHGetMalloc(IMalloc** malloc) {
  if (!malloc) return E_INVALIDARG;
  *malloc = &Allocator();
  Allocator().AddRef();
  return S_OK;
}

void* CoTaskMemAlloc(SIZE_T size) { return Allocator().Alloc(size); }
void* CoTaskMemRealloc(void* block, SIZE_T size) { return Allocator().Realloc(block, size); }
void CoTaskMemFree(void* block) { Allocator().Free(block); }
std::size_t ShellAllocatorLiveBlocks() { return Allocator().LiveBlocks(); }

namespace shell {

LPITEMIDLIST MakeIdList(const std::string& path) {
  const std::string item = path == "/" ? std::string() : path;
  if (item.size() > 0xFFFF - 2) return nullptr;
  const std::size_t size = (item.empty() ? 0 : 2 + item.size()) + 2;
  auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(size));
  if (!bytes) return nullptr;
  std::size_t at = 0;
  if (!item.empty()) {
    const WORD cb = static_cast<WORD>(2 + item.size());
    std::memcpy(bytes, &cb, 2);
    std::memcpy(bytes + 2, item.data(), item.size());
    at = cb;
  }
  const WORD end = 0;
  std::memcpy(bytes + at, &end, 2);
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

bool PathOfIdList(LPCITEMIDLIST pidl, std::string& path) {
  path.clear();
  if (!pidl) return false;
  // Within the allocator's block when it is one of ours; else as far as the sizes say.
  const SIZE_T limit = Allocator().GetSize(const_cast<ITEMIDLIST*>(pidl));
  const auto* bytes = reinterpret_cast<const BYTE*>(pidl);
  std::size_t at = 0;
  std::string joined;
  for (int items = 0;; ++items) {
    if (limit != static_cast<SIZE_T>(-1) && at + 2 > limit) return false;
    WORD cb;
    std::memcpy(&cb, bytes + at, 2);
    if (cb == 0) break;
    if (cb < 2 || items > 64 || (limit != static_cast<SIZE_T>(-1) && at + cb > limit)) return false;
    std::string item(reinterpret_cast<const char*>(bytes + at + 2), cb - 2u);
    // An item is an absolute path; a later item is taken relative to the path so far.
    joined = item.empty() || item[0] == '/' ? item : JoinPath(joined.empty() ? "/" : joined, item);
    at += cb;
  }
  path = joined.empty() ? "/" : NormalizePath(joined);
  return IsValidUtf8(path);
}

}  // namespace shell

void ILFree(LPITEMIDLIST pidl) { CoTaskMemFree(pidl); }

UINT ILGetSize(LPCITEMIDLIST pidl) {
  if (!pidl) return 0;
  const auto* bytes = reinterpret_cast<const BYTE*>(pidl);
  std::size_t at = 0;
  for (int items = 0; items < 256; ++items) {
    WORD cb;
    std::memcpy(&cb, bytes + at, 2);
    if (cb == 0) return static_cast<UINT>(at + 2);
    at += cb;
  }
  return 0;
}

LPITEMIDLIST ILClone(LPCITEMIDLIST pidl) {
  const UINT size = ILGetSize(pidl);
  if (size == 0) return nullptr;
  void* copy = CoTaskMemAlloc(size);
  if (copy) std::memcpy(copy, pidl, size);
  return static_cast<LPITEMIDLIST>(copy);
}

LPITEMIDLIST ILCreateFromPath(const char* path) {
  if (!path || !*path) return nullptr;
  const std::string full = shell::NormalizePath(path);
  if (!DirectoryExists(full) && !FileExists(full)) return nullptr;
  return shell::MakeIdList(full);
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, char* path) {
  if (!path) return FALSE;
  path[0] = '\0';
  std::string text;
  if (!shell::PathOfIdList(pidl, text) || text.size() + 1 > MAX_PATH) return FALSE;
  std::memcpy(path, text.c_str(), text.size() + 1);
  return TRUE;
}

}  // namespace win
