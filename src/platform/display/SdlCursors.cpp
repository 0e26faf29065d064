#include "platform/display/SdlCursors.h"

#include <SDL_events.h>

#include "platform/gdi/Gdi.h"

namespace win {

namespace {

struct StockCursor {
  int id;
  SDL_SystemCursor sdl;
};

// The desktop has no up arrow or help pointer; the arrow stands in for both.
constexpr StockCursor kStock[] = {
    {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},         {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
    {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},           {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR},
    {IDC_UPARROW, SDL_SYSTEM_CURSOR_ARROW},       {IDC_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENWSE},
    {IDC_SIZENESW, SDL_SYSTEM_CURSOR_SIZENESW},   {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE},
    {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS},       {IDC_SIZEALL, SDL_SYSTEM_CURSOR_SIZEALL},
    {IDC_NO, SDL_SYSTEM_CURSOR_NO},               {IDC_HAND, SDL_SYSTEM_CURSOR_HAND},
    {IDC_APPSTARTING, SDL_SYSTEM_CURSOR_WAITARROW}, {IDC_HELP, SDL_SYSTEM_CURSOR_ARROW},
};

}  // namespace

SdlCursors::~SdlCursors() {
  for (auto& [id, cursor] : made_) SDL_FreeCursor(cursor);
}

std::optional<SDL_SystemCursor> SdlCursors::SystemCursorFor(HCURSOR cursor) {
  if (!cursor) return std::nullopt;
  // Stock cursors are shared: LoadCursor hands out the same handle each time.
  for (const StockCursor& s : kStock)
    if (LoadCursor(nullptr, MAKEINTRESOURCE(s.id)) == cursor) return s.sdl;
  return SDL_SYSTEM_CURSOR_ARROW;
}

void SdlCursors::Show(HCURSOR cursor) {
  const auto id = SystemCursorFor(cursor);
  if (!id) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor*& made = made_[*id];
  if (!made) made = SDL_CreateSystemCursor(*id);
  if (made) SDL_SetCursor(made);
  SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace win
