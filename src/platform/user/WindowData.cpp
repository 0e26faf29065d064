// The data a window carries: window longs (procedure, styles, id, user data,
// owner, extra bytes), properties and text.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/user/UserInternal.h"
#include "platform/user/WindowManager.h"

namespace win {

namespace {

// Applies the same bounds rule as for class extra bytes, but to the window's extra bytes, which
// were sized from the class's cbWndExtra at creation.
bool ExtraIndexValid(const Window* w, int index) {
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  return true;
}

// Changes GWL_STYLE or GWL_EXSTYLE between WM_STYLECHANGING and WM_STYLECHANGED. An unchanged
// value returns at once without messages. The value stored is ss.styleNew after WM_STYLECHANGING,
// so a handler can alter it. If the window dies during that message, nothing is stored and 0 is
// returned.
LONG_PTR SetStyleWithMessages(Window* w, int which, DWORD value) {
  DWORD& field = which == GWL_STYLE ? w->style : w->exStyle;
  const DWORD old = field;
  if (old == value) return static_cast<LONG_PTR>(old);
  // Keeps the object alive across the sends, because field is a reference into it.
  WindowPtr keep = KeepAlive(w);
  STYLESTRUCT ss{old, value};
  SendTo(w->handle, WM_STYLECHANGING, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(&ss));
  if (w->dead) return 0;
  field = ss.styleNew;
  // The frame stays as it was until SWP_FRAMECHANGED asks for it, as on the platform.
  SendTo(w->handle, WM_STYLECHANGED, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(&ss));
  return static_cast<LONG_PTR>(old);
}

}  // namespace

// The procedure is called even when hwnd names no window. When it does name one, that object is
// kept alive for the call, so a procedure that destroys the window does not free it under the
// caller.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowPtr keep = KeepAlive(FindWindowObject(hwnd));
  return proc(hwnd, msg, wParam, lParam);
}

// Named indexes come from window fields, and any other index is a byte offset into the extra
// bytes.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return static_cast<LONG_PTR>(HandleValue(w->inst));
    case GWL_HWNDPARENT: {
      // Children answer their parent, top-level windows their owner.
      if (w->parent && !w->parent->isDesktop) return static_cast<LONG_PTR>(HandleValue(w->parent->handle));
      // An owner that has since been destroyed reads as 0.
      return FindWindowObject(w->owner) ? static_cast<LONG_PTR>(HandleValue(w->owner)) : 0;
    }
    case GWL_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    default: break;
  }
  if (!ExtraIndexValid(w, index)) return 0;
  LONG_PTR v = 0;
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return 0;
  // Every index is refused on the desktop window.
  if (w->isDesktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  LONG_PTR old = 0;
  switch (index) {
    case GWL_WNDPROC:
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_HINSTANCE:
      old = static_cast<LONG_PTR>(HandleValue(w->inst));
      w->inst = MakeHandle<HINSTANCE>(static_cast<std::uintptr_t>(value));
      return old;
    case GWL_HWNDPARENT: {
      // Read before any change, so the call returns the previous parent or owner.
      old = GetWindowLongPtr(hwnd, GWL_HWNDPARENT);
      const HWND target = MakeHandle<HWND>(static_cast<std::uintptr_t>(value));
      // A child is re-parented through SetParent, while a top-level window has its owner changed
      // instead.
      if (w->parent && !w->parent->isDesktop) {
        SetParent(hwnd, target);
        return old;
      }
      if (target) {
        Window* o = GetWindowObject(target);
        if (!o) return 0;
        // As in CreateWindowEx, the owner recorded is RootOf the given window, not that window
        // itself.
        Window* root = RootOf(o);
        // An owner chain never loops back to the window itself.
        if (root == w || IsOwnedBy(root, hwnd)) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return 0;
        }
        w->owner = root->handle;
        // Top-level order is normalised only when an owner is set, not when one is cleared.
        NormalizeTopLevelOrder();
      } else {
        w->owner = nullptr;
      }
      return old;
    }
    case GWL_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWL_STYLE:
    case GWL_EXSTYLE:
      // May send two messages, and returns 0 if the window died during them.
      return SetStyleWithMessages(w, index, static_cast<DWORD>(value));
    case GWL_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    default: break;
  }
  if (!ExtraIndexValid(w, index)) return 0;
  std::memcpy(&old, w->extra.data() + index, sizeof old);
  std::memcpy(w->extra.data() + index, &value, sizeof value);
  return old;
}

// Names go through AtomKey, so an atom value is accepted but a null or empty string is not. An
// existing key has its data replaced in place, and a new one is appended.
BOOL SetProp(HWND hwnd, const char* name, HANDLE data) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return FALSE;
  if (!name || (!IS_INTRESOURCE(name) && !*name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string key = AtomKey(name);
  for (WindowProperty& p : w->props) {
    if (p.key == key) {
      p.data = data;
      return TRUE;
    }
  }
  w->props.push_back(WindowProperty{key, data});
  return TRUE;
}

// A missing property and one stored as null both return nullptr.
HANDLE GetProp(HWND hwnd, const char* name) {
  Window* w = GetWindowObject(hwnd);
  if (!w || !name) return nullptr;
  const std::string key = AtomKey(name);
  for (const WindowProperty& p : w->props)
    if (p.key == key) return p.data;
  return nullptr;
}

HANDLE RemoveProp(HWND hwnd, const char* name) {
  Window* w = GetWindowObject(hwnd);
  if (!w || !name) return nullptr;
  const std::string key = AtomKey(name);
  for (auto it = w->props.begin(); it != w->props.end(); ++it) {
    if (it->key == key) {
      HANDLE data = it->data;
      w->props.erase(it);
      return data;
    }
  }
  return nullptr;
}

// A null text is sent as an empty string. The result is the WM_SETTEXT answer, so a procedure that
// returns 0 makes the call fail.
BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!GetWindowObject(hwnd)) return FALSE;
  return SendTo(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
  if (!GetWindowObject(hwnd)) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  if (!buffer || size <= 0) return 0;
  // Cleared first, so a procedure that writes nothing leaves an empty string.
  buffer[0] = '\0';
  const LRESULT n = SendTo(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer));
  if (n < 0) return 0;
  // Clamps the answer. A procedure that claims 50 characters with size 10 yields 9, and a negative
  // answer yields 0.
  return static_cast<int>(std::min<LRESULT>(n, size - 1));
}

int GetWindowTextLength(HWND hwnd) {
  if (!GetWindowObject(hwnd)) return 0;
  const LRESULT n = SendTo(hwnd, WM_GETTEXTLENGTH, 0, 0);
  return n < 0 ? 0 : static_cast<int>(n);
}

// Sizes the buffer from WM_GETTEXTLENGTH plus one, then keeps only what GetWindowText reports.
// With length 5 the buffer holds 6 and at most 5 characters are kept, so text that grew in between
// is cut.
std::string GetWindowTextString(HWND hwnd) {
  if (!GetWindowObject(hwnd)) return {};
  const int length = GetWindowTextLength(hwnd);
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  const int n = GetWindowText(hwnd, buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data(), static_cast<std::size_t>(std::max(n, 0)));
}

namespace internal {

bool SetStoredText(HWND hwnd, const std::string& text) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return false;
  w->text = text;
  return true;
}

std::string GetStoredText(HWND hwnd) {
  Window* w = GetWindowObject(hwnd);
  return w ? w->text : std::string();
}

bool SetStyleBitsSilently(HWND hwnd, DWORD bits, bool on) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return false;
  w->style = on ? (w->style | bits) : (w->style & ~bits);
  return true;
}

bool SetRedraw(HWND hwnd, bool on) {
  Window* w = GetWindowObject(hwnd);
  if (!w) return false;
  // redrawOff becomes true only when redraw is switched off on a window that Visible() reports as
  // visible. It is computed before WS_VISIBLE changes, and switching redraw on clears it.
  w->redrawOff = !on && w->Visible();
  return SetStyleBitsSilently(hwnd, WS_VISIBLE, on);
}

// A stale handle reads as inactive, and SetFrameActive on one is ignored.
bool GetFrameActive(HWND hwnd) {
  Window* w = FindWindowObject(hwnd);
  return w && w->frameActive;
}

void SetFrameActive(HWND hwnd, bool active) {
  if (Window* w = FindWindowObject(hwnd)) w->frameActive = active;
}

}  // namespace internal

}  // namespace win
