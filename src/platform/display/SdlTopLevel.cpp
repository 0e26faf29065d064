/*
 * Reads window-manager state into value copies for the SDL backend, without sending any message.
 * Stale, dead, child and message-only windows give nothing.
 */
#include "platform/display/SdlTopLevel.h"

#include "platform/user/WindowManager.h"

namespace win {

std::optional<TopLevelView> ReadTopLevel(HWND hwnd) {
  const Window* w = FindWindowObject(hwnd);
  if (!w || w->dead || !w->IsTopLevel() || w->messageOnly) return std::nullopt;
  TopLevelView v;
  v.screenRect = WindowRectOnScreen(w);
  v.surface = w->surface;
  v.shape = w->shape;
  v.text = w->text;
  v.style = w->style;
  v.exStyle = w->exStyle;
  // An owner handle that no longer names a window becomes null, so SkipsTaskbar does not count a
  // dead owner.
  v.owner = FindWindowObject(w->owner) ? w->owner : nullptr;
  v.visible = w->OnScreen();
  v.enabled = w->Enabled();
  v.minimized = (w->style & WS_MINIMIZE) != 0;
  return v;
}

std::vector<HWND> VisibleTopLevelsInZOrder() {
  std::vector<HWND> out;
  for (const Window* t : Desktop()->children)
    if (t->OnScreen() && !t->messageOnly && !t->dead) out.push_back(t->handle);
  return out;
}

}  // namespace win
