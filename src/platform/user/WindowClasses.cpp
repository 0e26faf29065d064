// Window classes: registration by name (compared without regard to case, as
// the platform's atoms are), class information and class longs.
#include <algorithm>
#include <cstring>

#include "platform/user/UserInternal.h"
#include "platform/user/WindowManager.h"

namespace win {

namespace {

// Resolves a class by atom or by name. A pointer that IS_INTRESOURCE accepts carries an atom and
// is matched by a linear scan of every class. Any other name is lowered and looked up by key, so
// "MyClass" and "MYCLASS" both find "myclass". A null name finds nothing.
std::shared_ptr<WindowClass> FindClass(const char* name) {
  if (!name) return nullptr;
  auto& classes = Wm().classes;
  if (IS_INTRESOURCE(name)) {
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    for (auto& [key, cls] : classes)
      if (cls->atom == atom) return cls;
    return nullptr;
  }
  auto it = classes.find(LowerAscii(name));
  return it == classes.end() ? nullptr : it->second;
}

// Shared by RegisterClass and RegisterSystemClass; only the system flag differs. Rejects a null
// struct, a missing, atom-valued or empty name, a null procedure, and extra sizes outside
// 0..40000. A name already taken in any letter case, including by a system class, fails with
// ERROR_CLASS_ALREADY_EXISTS.
ATOM Register(const WNDCLASS* wc, bool system) {
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName ||
      !wc->lpfnWndProc || wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 40000 ||
      wc->cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowManager& wm = Wm();
  const std::string key = LowerAscii(wc->lpszClassName);
  if (wm.classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc->lpszClassName;
  cls->key = key;
  cls->atom = wm.nextAtom++;
  // When the increment wraps the counter to zero, numbering restarts at 0xC000, so zero, the
  // failure return, is never issued as an atom.
  if (wm.nextAtom == 0) wm.nextAtom = 0xC000;
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->cbClsExtra = wc->cbClsExtra;
  cls->cbWndExtra = wc->cbWndExtra;
  cls->inst = wc->hInstance;
  cls->icon = wc->hIcon;
  cls->iconSm = wc->hIconSm;
  cls->cursor = wc->hCursor;
  cls->background = wc->hbrBackground;
  // A resource-number menu name keeps the caller's pointer value, while a string name is copied
  // into the class.
  if (wc->lpszMenuName && IS_INTRESOURCE(wc->lpszMenuName)) {
    cls->menuNameRef = wc->lpszMenuName;
  } else if (wc->lpszMenuName) {
    cls->menuName = wc->lpszMenuName;
  }
  // Class extra bytes start zeroed. Get/SetClassLongPtr read any index that is not a named one as
  // a byte offset into them.
  cls->extra.assign(static_cast<std::size_t>(wc->cbClsExtra), 0);
  cls->system = system;
  wm.classes[key] = cls;
  // menuNameRef now points into the class's own copy, so the pointer that GetClassInfo and
  // GetClassLongPtr return stays valid while the class lives and its name is not replaced.
  if (!cls->menuName.empty()) cls->menuNameRef = cls->menuName.c_str();
  return cls->atom;
}

}  // namespace

// Lets other platform code, CreateWindowEx among it, resolve a class by name or atom with the same
// rules.
std::shared_ptr<WindowClass> FindWindowClass(const char* name) { return FindClass(name); }

namespace internal {
ATOM RegisterSystemClass(const WNDCLASS* wc) { return Register(wc, true); }
}  // namespace internal

ATOM RegisterClass(const WNDCLASS* wc) { return Register(wc, false); }

// The instance is ignored. A system class answers as if it did not exist. The windows counter,
// raised by CreateWindowEx and lowered when a window is freed, blocks removal while any window of
// the class exists.
BOOL UnregisterClass(const char* name, HINSTANCE) {
  auto cls = FindClass(name);
  if (!cls || cls->system) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (cls->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  Wm().classes.erase(cls->key);
  return TRUE;
}

// The class is looked up before wc is checked, so an unknown class reports
// ERROR_CLASS_DOES_NOT_EXIST even when wc is null.
BOOL GetClassInfo(HINSTANCE, const char* name, WNDCLASS* wc) {
  auto cls = FindClass(name);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  wc->style = cls->style;
  wc->lpfnWndProc = cls->proc;
  wc->cbClsExtra = cls->cbClsExtra;
  wc->cbWndExtra = cls->cbWndExtra;
  wc->hInstance = cls->inst;
  wc->hIcon = cls->icon;
  wc->hIconSm = cls->iconSm;
  wc->hCursor = cls->cursor;
  wc->hbrBackground = cls->background;
  wc->lpszMenuName = cls->menuNameRef;
  // Returns the caller's own name argument, which may be an atom value rather than the registered
  // spelling.
  wc->lpszClassName = name;
  return TRUE;
}

// Copies at most size - 1 characters and always terminates. For class "Button" and size 4, the
// buffer gets "But" and 3 is returned.
int GetClassName(HWND hwnd, char* buffer, int size) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return 0;
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::string& name = w->cls->name;
  const std::size_t n = std::min<std::size_t>(name.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, name.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

std::string GetClassNameString(HWND hwnd) {
  Window* w = GetWindowObject(hwnd);
  return w ? w->cls->name : std::string();
}

namespace {

// The index is a byte offset, and the whole value must fit. With 16 extra bytes and an 8-byte
// value, offsets 0 to 8 pass and 9 fails with ERROR_INVALID_INDEX.
bool ExtraSlot(std::vector<std::uint8_t>& bytes, int index, std::size_t size) {
  if (index < 0 || static_cast<std::size_t>(index) + size > bytes.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  return true;
}

}  // namespace

// Named indexes are answered from class fields, and any other index is read from the extra bytes.
// On failure it returns 0, the same as a slot that holds zero.
ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return 0;
  WindowClass& c = *w->cls;
  switch (index) {
    case GCLP_MENUNAME: return reinterpret_cast<ULONG_PTR>(c.menuNameRef);
    case GCLP_HBRBACKGROUND: return HandleValue(c.background);
    case GCLP_HCURSOR: return HandleValue(c.cursor);
    case GCLP_HICON: return HandleValue(c.icon);
    case GCLP_HICONSM: return HandleValue(c.iconSm);
    case GCLP_HMODULE: return HandleValue(c.inst);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.cbWndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.cbClsExtra);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    default: break;
  }
  if (!ExtraSlot(c.extra, index, sizeof(ULONG_PTR))) return 0;
  ULONG_PTR v = 0;
  std::memcpy(&v, c.extra.data() + index, sizeof v);
  return v;
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return 0;
  WindowClass& c = *w->cls;
  // The old value is read first so every branch can return it. For a bad extra index, this read
  // already sets ERROR_INVALID_INDEX before the check below fails too.
  const ULONG_PTR old = GetClassLongPtr(hwnd, index);
  switch (index) {
    case GCLP_MENUNAME:
      // The class keeps its own copy of a string name.
      if (value && !IS_INTRESOURCE(reinterpret_cast<const char*>(value))) {
        c.menuName = reinterpret_cast<const char*>(value);
        c.menuNameRef = c.menuName.c_str();
      } else {
        c.menuName.clear();
        c.menuNameRef = reinterpret_cast<const char*>(value);
      }
      return old;
    case GCLP_HBRBACKGROUND: c.background = MakeHandle<HBRUSH>(static_cast<ULONG_PTR>(value)); return old;
    case GCLP_HCURSOR: c.cursor = MakeHandle<HCURSOR>(static_cast<ULONG_PTR>(value)); return old;
    case GCLP_HICON: c.icon = MakeHandle<HICON>(static_cast<ULONG_PTR>(value)); return old;
    case GCLP_HICONSM: c.iconSm = MakeHandle<HICON>(static_cast<ULONG_PTR>(value)); return old;
    case GCLP_HMODULE: c.inst = MakeHandle<HINSTANCE>(static_cast<ULONG_PTR>(value)); return old;
    // A null procedure is refused and the class keeps its old one. Windows created earlier keep
    // the procedure they copied at creation, so only later windows get the new one.
    case GCLP_WNDPROC:
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      c.proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GCL_STYLE: c.style = static_cast<UINT>(value); return old;
    case GCL_CBWNDEXTRA:
    case GCL_CBCLSEXTRA:
      // Sizes are fixed once windows exist.
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    default: break;
  }
  if (!ExtraSlot(c.extra, index, sizeof(ULONG_PTR))) return 0;
  std::memcpy(c.extra.data() + index, &value, sizeof value);
  return old;
}

}  // namespace win
