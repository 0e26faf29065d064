#pragma once
// The desktop as the screen behind the window manager (SDL2). Each shown
// top-level window is a borderless SDL window (SdlWindow) at its screen
// rectangle; the real clock drives timers; desktop input goes in through the
// same injection calls as the headless screen's, so it is routed by the same
// rules.
//
// Pixels go up lazily: Present only marks the window, and Flush (called each
// time a message loop runs dry, before it waits) shows new windows, restacks
// them and uploads what changed. Moves and sizes take effect at once, since
// the frame's own move and size loops drive them.
//
// Desktop events and what they become:
//   mouse motion, buttons, wheel    injected mouse input at the screen point
//                                   (window's screen rectangle + event point)
//   keys and text                   see SdlKeyboard
//   close request of a window       WM_SYSCOMMAND SC_CLOSE posted to it; a
//                                   disabled window (a modal dialog is up)
//                                   activates that dialog instead
//   focus gained                    the window is activated, unless it is a
//                                   tool window or a captionless owned popup
//                                   (drop-down lists, tooltips); a disabled
//                                   window passes it to its enabled popup,
//                                   which goes back on top of it
//   exposed                         its pixels are uploaded again
//   minimised / restored by desktop WM_SYSCOMMAND SC_MINIMIZE / SC_RESTORE
//   pointer left for the desktop    a move to where it is, for hover tracking
//   quit request (signal, session)  WM_QUIT
//   the display connection is lost  WM_QUIT; later waits without a timer
//                                   throw BlockedLoopError instead of hanging
// Moves and sizes the desktop makes on its own are not followed: the window
// manager's rectangle is the truth. The other way round, when something other
// than the desktop's events moves the cursor (SetCursorPos, as the keyboard's
// move and size loops do), the desktop's pointer is put there at the next Flush.
//
// A mouse event's point is relative to where its window was when the desktop
// sent it. The frame's move loop moves the window while the pointer moves, so
// before each move the events already sent are taken out of SDL's queue with
// the place they belong to, and handled before anything newer. On X11 the
// server's own screen point of each pointer event is used instead.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <SDL_events.h>

#include "platform/display/SdlCursors.h"
#include "platform/display/SdlKeyboard.h"
#include "platform/user/DisplayBackend.h"

namespace win {

class SdlVideo;
class SdlWindow;

class SdlDisplay : public DisplayBackend {
 public:
  // Opens the display; throws SdlError when there is none.
  SdlDisplay();
  explicit SdlDisplay(std::shared_ptr<SdlVideo> video);
  ~SdlDisplay() override;

  std::uint64_t NowMs() override;
  void Pause(std::uint32_t ms) override;
  SIZE ScreenSize() override;

  void WindowShown(HWND hwnd) override;
  void WindowHidden(HWND hwnd) override;
  void WindowMoved(HWND hwnd) override;
  void WindowResized(HWND hwnd) override;
  void WindowDestroyed(HWND hwnd) override;
  void WindowRegionChanged(HWND hwnd) override;
  void CursorChanged(HCURSOR cursor) override;
  void Present(HWND hwnd) override;
  void WaitForInput(std::optional<std::uint64_t> deadline, const std::string& loop) override;

  // Brings the desktop up to date now (see above).
  void Flush();
  // What WaitForInput does with the events it takes. True when the program
  // got something to do (input, a posted message, an activation).
  bool HandleEvents(const std::vector<SDL_Event>& events);

  // The SDL window showing a top-level window; null when there is none.
  SDL_Window* SdlWindowOf(HWND hwnd) const;
  const std::shared_ptr<SdlVideo>& Video() const { return video_; }

 private:
  // Where a mouse event happened on the screen, when more is known of it than
  // its point in the window: the X server's own screen point, or where the
  // window was when the event was sent.
  struct EventPlace {
    std::optional<POINT> screen, origin;
  };
  struct Batch {
    std::vector<SDL_Event> events;
    std::vector<EventPlace> places;
    std::optional<POINT> nextScreen;  // from the desktop's event before the next one
    // Takes an event as SDL hands it out; `origin` of its window if known.
    void Take(const SDL_Event& ev, std::optional<POINT> origin);
  };

  struct Entry {
    std::unique_ptr<SdlWindow> window;
    bool dirty = true;
    bool shapeFailed = false;  // the desktop could not shape it: drawn instead
  };

  Entry* Find(HWND hwnd);
  Entry* Ensure(HWND hwnd);
  void Forget(HWND hwnd);
  void Place(HWND hwnd, Entry& e);
  void ApplyShape(HWND hwnd, Entry& e);
  void Restack(const std::vector<HWND>& newlyShown);
  HWND WindowOfId(Uint32 id) const;
  void StashSentEvents();
  bool HandleBatch(const Batch& batch);
  bool HandleMouse(const SDL_Event& ev, const EventPlace& place);
  bool HandleWindowEvent(const SDL_WindowEvent& ev);
  bool FocusGained(HWND hwnd);
  void WaitAfterLoss(std::optional<std::uint64_t> deadline, const std::string& loop);

  std::shared_ptr<SdlVideo> video_;
  std::map<HWND, Entry> windows_;
  std::vector<HWND> stacked_;  // shown SDL windows as last stacked, topmost first
  Batch stash_;                // sent before a move, handled first
  std::optional<POINT> pointer_;  // the cursor as the desktop last put it
  SdlCursors cursors_;
  SdlKeyboard keyboard_;
  std::uint64_t startTicks_ = 0;
  SIZE lastScreen_{1024, 768};
  bool quitPostedForLoss_ = false;
};

}  // namespace win
