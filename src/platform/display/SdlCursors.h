#pragma once
// The mouse pointer's shape on the desktop, following SetCursor: the stock
// IDC_ cursors become the desktop's own pointers; SetCursor(NULL) hides it.
// Cursors the program made itself show as the arrow.
#include <SDL_mouse.h>

#include <map>
#include <optional>

#include "platform/core/WinTypes.h"

namespace win {

class SdlCursors {
 public:
  SdlCursors() = default;
  ~SdlCursors();
  SdlCursors(const SdlCursors&) = delete;
  SdlCursors& operator=(const SdlCursors&) = delete;

  void Show(HCURSOR cursor);

  // The desktop pointer a cursor maps to; nothing for the null cursor.
  static std::optional<SDL_SystemCursor> SystemCursorFor(HCURSOR cursor);

 private:
  std::map<SDL_SystemCursor, SDL_Cursor*> made_;
};

}  // namespace win
