#pragma once
// One top-level window on the desktop: a borderless SDL window at the window's
// screen rectangle that shows the window's own pixels (frame included, since
// the frame is ours). A window region cuts the window where the desktop can
// shape windows (X11 with its SHAPE extension); where it cannot, the outside
// of the region shows the desktop colour, as the headless screen draws it.
#include <SDL_video.h>

#include <optional>
#include <string>

#include "platform/core/WinTypes.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace win {

struct TopLevelView;

class SdlWindow {
 public:
  // Hidden until Show(). Throws SdlError when SDL cannot make the window.
  explicit SdlWindow(const TopLevelView& view);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  Uint32 Id() const { return id_; }
  SDL_Window* Handle() const { return window_; }
  bool Shown() const { return shown_; }
  // Where the desktop has the window now (moves wait until they are done).
  POINT Origin() const { return POINT{placed_.left, placed_.top}; }
  // Whether Place would move it.
  bool MovesTo(const RECT& screenRect) const {
    return screenRect.left != placed_.left || screenRect.top != placed_.top;
  }

  void Show();
  void Hide();
  void Raise();
  void SetMinimized(bool minimized);
  void SetTitle(const std::string& title);
  // Moves and sizes it to a screen rectangle (a no-op when it is there).
  void Place(const RECT& screenRect);
  // Cuts the window to `shape` (window coordinates); none: the whole window.
  // False when the desktop cannot shape windows.
  bool SetShape(const std::optional<Region>& shape);
  // Copies the pixels up. `unshaped`: a region the desktop could not give the
  // window, outside which the desktop colour is drawn instead.
  void Present(const Surface& pixels, const std::optional<Region>& unshaped);
  // Lets go of the SDL window without touching it: after the display is
  // lost, SDL would wait for ever for the desktop to confirm.
  void Abandon() { window_ = nullptr; }

 private:
  SDL_Window* window_ = nullptr;
  Uint32 id_ = 0;
  bool shown_ = false, minimized_ = false;
  RECT placed_{};
  std::string title_;
};

}  // namespace win
