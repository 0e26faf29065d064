// The clipboard: the standard open / empty / set / get / close calls over a
// replaceable backend that holds the text (in the process by default, the
// desktop's clipboard when a display backend installs one).
#include <memory>
#include <string>

#include "platform/controls/Controls.h"
#include "platform/core/HandleTable.h"
#include "platform/core/LastError.h"
#include "platform/user/User.h"

namespace win {
namespace {

// Error code set by every call here that needs the clipboard open when it is not.
constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// Default backend that keeps one text in memory; has_ tells a stored empty text apart from no text
// at all.
class ProcessClipboard : public ClipboardBackend {
 public:
  void SetText(const std::string& utf8) override {
    text_ = utf8;
    has_ = true;
  }
  // Leaves utf8 untouched when nothing is stored.
  bool GetText(std::string& utf8) override {
    if (has_) utf8 = text_;
    return has_;
  }
  void Clear() override {
    text_.clear();
    has_ = false;
  }

 private:
  std::string text_;
  bool has_ = false;
};

// One state for the whole process. open and openedBy cover the current
// OpenClipboard/CloseClipboard bracket, and owner is the window recorded by the last
// EmptyClipboard.
struct ClipboardState {
  std::shared_ptr<ClipboardBackend> backend = std::make_shared<ProcessClipboard>();
  bool open = false;
  HWND openedBy = nullptr;
  HWND owner = nullptr;
  // Owns the text blocks behind the HANDLEs given out; in this file only FreeCurrent removes
  // entries.
  HandleTable<std::string> memory{kTagClipboard};
  HANDLE current = nullptr;  // the text handle that GetClipboardData handed out or SetClipboardData took
};

ClipboardState& Clip() {
  static ClipboardState state;
  return state;
}

bool IsTextFormat(UINT f) { return f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT; }

// Removing the entry means any copy of that handle a caller kept no longer resolves through
// ClipboardTextOf.
void FreeCurrent(ClipboardState& c) {
  if (c.current) c.memory.Remove(HandleValue(c.current));
  c.current = nullptr;
}

bool RequireOpen(const ClipboardState& c) {
  if (c.open) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

}  // namespace

// Wraps a copy of utf8 in a new handle; it belongs to the clipboard only once SetClipboardData
// takes it.
HANDLE ClipboardAllocText(const std::string& utf8) {
  return MakeHandle<HANDLE>(Clip().memory.Add(std::make_unique<std::string>(utf8)));
}

// Null for a handle not in the table, which SetClipboardData treats as bad data.
const char* ClipboardTextOf(HANDLE data) {
  const std::string* s = Clip().memory.Get(HandleValue(data));
  return s ? s->c_str() : nullptr;
}

// A null owner is allowed. A second open before CloseClipboard fails with access denied instead of
// nesting.
BOOL OpenClipboard(HWND owner) {
  ClipboardState& c = Clip();
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (c.open) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.open = true;
  c.openedBy = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& c = Clip();
  if (!RequireOpen(c)) return FALSE;
  c.open = false;
  c.openedBy = nullptr;
  return TRUE;
}

// Clears both the held handle and the backend, and makes the window that opened the clipboard its
// owner.
BOOL EmptyClipboard() {
  ClipboardState& c = Clip();
  if (!RequireOpen(c)) return FALSE;
  FreeCurrent(c);
  c.backend->Clear();
  c.owner = c.openedBy;
  return TRUE;
}

// Only the three text formats with a handle from ClipboardAllocText are accepted. Passing the
// handle already held keeps it; a different handle frees the previous one first. The backend gets
// a copy of the text.
HANDLE SetClipboardData(UINT format, HANDLE data) {
  ClipboardState& c = Clip();
  if (!RequireOpen(c)) return nullptr;
  const char* text = ClipboardTextOf(data);
  if (!IsTextFormat(format) || !text) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (c.current != data) FreeCurrent(c);
  c.current = data;
  c.backend->SetText(text);
  return data;
}

// Returns the held handle while its text still equals the backend's, so repeated calls give the
// same handle. When the backend's text changed, for example held "a" and backend now "b", the "a"
// handle is freed and a new one is made for "b".
HANDLE GetClipboardData(UINT format) {
  ClipboardState& c = Clip();
  if (!RequireOpen(c)) return nullptr;
  std::string text;
  if (!IsTextFormat(format) || !c.backend->GetText(text)) return nullptr;
  const char* held = ClipboardTextOf(c.current);
  if (held && text == held) return c.current;
  FreeCurrent(c);
  c.current = ClipboardAllocText(text);
  return c.current;
}

// Works without the clipboard being open.
BOOL IsClipboardFormatAvailable(UINT format) {
  std::string text;
  return IsTextFormat(format) && Clip().backend->GetText(text);
}

// Forgets an owner window that has since been destroyed.
HWND GetClipboardOwner() {
  ClipboardState& c = Clip();
  if (c.owner && !IsWindow(c.owner)) c.owner = nullptr;
  return c.owner;
}

// Opens with no window, so EmptyClipboard leaves the owner null.
BOOL SetClipboardText(const std::string& utf8) {
  if (!OpenClipboard(nullptr)) return FALSE;
  EmptyClipboard();
  const BOOL ok = SetClipboardData(CF_UNICODETEXT, ClipboardAllocText(utf8)) != nullptr;
  CloseClipboard();
  return ok;
}

// The null check comes before opening, so a null pointer never leaves the clipboard open. On FALSE
// *utf8 keeps its old value.
BOOL GetClipboardText(std::string* utf8) {
  if (!utf8 || !OpenClipboard(nullptr)) return FALSE;
  const char* text = ClipboardTextOf(GetClipboardData(CF_UNICODETEXT));
  if (text) *utf8 = text;
  CloseClipboard();
  return text != nullptr;
}

// A null backend brings back a fresh in-process one, so backend is never null. The held handle
// stays; the next GetClipboardData compares it with the new backend's text.
void InstallClipboardBackend(std::shared_ptr<ClipboardBackend> backend) {
  Clip().backend = backend ? std::move(backend) : std::make_shared<ProcessClipboard>();
}

// Plays nothing and always reports success.
BOOL MessageBeep(UINT) { return TRUE; }

}  // namespace win
