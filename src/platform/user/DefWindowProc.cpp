// The default window procedure: what every window does unless its own
// procedure handles a message first.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/user/User.h"
#include "platform/user/UserInternal.h"

namespace win {

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) internal::SetStoredText(hwnd, cs->lpszName);
      return TRUE;
    }
    case WM_SETTEXT:
      return internal::SetStoredText(hwnd, lParam ? reinterpret_cast<const char*>(lParam) : "") ? TRUE : FALSE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(internal::GetStoredText(hwnd).size());
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      const std::string text = internal::GetStoredText(hwnd);
      size_t n = std::min<size_t>(text.size(), wParam - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    default:
      return 0;
  }
}

}  // namespace win
