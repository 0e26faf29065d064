// The dialog-item helpers: text, numbers and check states of controls by id.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/dialogs/Dialogs.h"
#include "platform/user/User.h"

namespace win {
namespace {

// Looks up a control by id, setting ERROR_CONTROL_ID_NOT_FOUND only when the dialog is a live
// window, so a dead dialog handle is never reported as a missing id.
HWND Item(HWND dialog, int id) {
  HWND w = GetDlgItem(dialog, id);
  if (!w && IsWindow(dialog)) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return w;
}

}  // namespace

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  // The buffer is emptied first, so a failed lookup still leaves a terminated empty string while 0
  // is returned.
  if (buffer && size > 0) buffer[0] = '\0';
  HWND w = Item(dialog, id);
  if (!w) return 0;
  return static_cast<UINT>(GetWindowText(w, buffer, size));
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  HWND w = Item(dialog, id);
  return w ? SetWindowText(w, text) : FALSE;
}

// Leading and trailing blanks are allowed; anything else that is not part of
// the number fails, as does a number out of range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND w = Item(dialog, id);
  if (!w) return 0;
  const std::string text = GetWindowTextString(w);
  const char* s = text.c_str();
  while (*s == ' ' || *s == '\t') ++s;
  // An empty or blank text fails here, as does a leading minus when unsigned; that also rejects
  // "-0", which the range check below would pass as 0.
  if (!*s || (!isSigned && *s == '-')) return 0;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  if (end == s || errno == ERANGE) return 0;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return 0;
  // Signed accepts -2147483648..2147483647 and returns its two's-complement bits ("-1" gives
  // 0xFFFFFFFF); unsigned accepts 0..4294967295.
  if (isSigned ? (v < INT32_MIN || v > INT32_MAX) : (v < 0 || v > UINT32_MAX)) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(static_cast<long long>(v));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // With isSigned the bits are read as int, so 0xFFFFFFFF is written as "-1"; otherwise as
  // "4294967295".
  const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(dialog, id, text.c_str());
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND w = Item(dialog, id);
  if (!w) return FALSE;
  SendMessage(w, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND w = Item(dialog, id);
  return w ? static_cast<UINT>(SendMessage(w, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Ids in the inclusive range that have no control are skipped silently; a checkId outside the
  // range unchecks them all, and firstId > lastId changes nothing but still returns TRUE.
  for (int id = firstId; id <= lastId; ++id)
    if (HWND w = GetDlgItem(dialog, id)) SendMessage(w, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND w = Item(dialog, id);
  return w ? SendMessage(w, msg, wParam, lParam) : 0;
}

}  // namespace win
