/*
 * Shows the window manager's top-level windows as SDL windows on the desktop, and turns SDL events
 * back into injected input and system commands. Ensure creates entries lazily from ReadTopLevel
 * views and keeps them in windows_; marking an entry dirty means its pixels go out on the next
 * Flush. Flush syncs visibility, stacking, pointer position, titles and pixels. WaitForInput
 * flushes, waits on SDL in bounded slices, feeds the batch to HandleBatch and flushes again.
 * stacked_ is the believed desktop order, topmost first, and stash_ holds events drained before a
 * window moved. After loss, SDL is left alone and WaitAfterLoss ends the program.
 */
#include "platform/display/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/display/SdlTopLevel.h"
#include "platform/display/SdlVideo.h"
#include "platform/display/SdlWindow.h"
#include "platform/display/SdlX11Pointer.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

namespace win {

namespace {

// The longest single wait on SDL: a lost display is noticed within it.
constexpr std::uint64_t kWaitSliceMs = 250;

// WS_CAPTION is two bits, so an owned popup counts only when it lacks the full caption. Focus
// arriving at such a window does not activate it in FocusGained.
bool IsDropDownLike(const TopLevelView& v) {
  if (v.exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)) return true;
  return (v.style & WS_POPUP) && v.owner && (v.style & WS_CAPTION) != WS_CAPTION;
}

}  // namespace

SdlDisplay::SdlDisplay() : SdlDisplay(std::make_shared<SdlVideo>()) {}

SdlDisplay::SdlDisplay(std::shared_ptr<SdlVideo> video) : video_(std::move(video)) {
  // NowMs counts from construction. The ScreenSize call primes lastScreen_, so a size exists even
  // if the display is lost later.
  startTicks_ = SDL_GetTicks64();
  ReceiveX11Events();
  ScreenSize();
}

SdlDisplay::~SdlDisplay() {
  while (!windows_.empty()) Forget(windows_.begin()->first);
}

std::uint64_t SdlDisplay::NowMs() { return SDL_GetTicks64() - startTicks_; }

void SdlDisplay::Pause(std::uint32_t ms) { SDL_Delay(ms); }

// The last good size is kept when the display is lost or SDL fails or reports a zero size.
SIZE SdlDisplay::ScreenSize() {
  SDL_DisplayMode mode;
  if (!video_->Lost() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
    lastScreen_ = SIZE{mode.w, mode.h};
  return lastScreen_;
}

SdlDisplay::Entry* SdlDisplay::Find(HWND hwnd) {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : &it->second;
}

// Returns null when the display is lost, when the handle has no top-level view, or when SDL cannot
// make the window. The shape is applied before the first placement.
SdlDisplay::Entry* SdlDisplay::Ensure(HWND hwnd) {
  if (Entry* e = Find(hwnd)) return e;
  if (video_->Lost()) return nullptr;
  const auto view = ReadTopLevel(hwnd);
  if (!view) return nullptr;
  Entry e;
  try {
    e.window = std::make_unique<SdlWindow>(*view);
  } catch (const SdlError& error) {
    // The window goes on living in the window manager; it just cannot be seen.
    std::fprintf(stderr, "%s\n", error.what());
    return nullptr;
  }
  video_->Watch(e.window->Handle());
  // placed refers into the std::map, whose nodes do not move, so it stays valid while others are
  // inserted.
  Entry& placed = windows_[hwnd] = std::move(e);
  if (view->shape) ApplyShape(hwnd, placed);
  Place(hwnd, placed);
  return &placed;
}

void SdlDisplay::Forget(HWND hwnd) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  // Erasing destroys the SdlWindow; on a lost display Abandon is called on it first.
  if (video_->Lost()) it->second.window->Abandon();
  windows_.erase(it);
  // The handle is also dropped from stacked_, so Restack no longer counts it.
  stacked_.erase(std::remove(stacked_.begin(), stacked_.end(), hwnd), stacked_.end());
}

void SdlDisplay::Place(HWND hwnd, Entry& e) {
  const auto view = ReadTopLevel(hwnd);
  if (!view || video_->Lost()) return;
  // A minimised window sits far off screen in the window manager; on the
  // desktop it is minimised where it is.
  e.window->SetMinimized(view->minimized);
  if (view->minimized) return;
  // When the window will move, queued events are stashed first, each keeping the window origin it
  // was reported against, so HandleMouse converts them with the old origin.
  if (e.window->MovesTo(view->screenRect)) StashSentEvents();
  e.window->Place(view->screenRect);
}

void SdlDisplay::ApplyShape(HWND hwnd, Entry& e) {
  const auto view = ReadTopLevel(hwnd);
  if (!view || video_->Lost()) return;
  e.dirty = true;
  // Without a region nothing needs the desktop's help.
  e.shapeFailed = !e.window->SetShape(view->shape) && view->shape;
}

// Only the entry is made here; Flush shows the window.
void SdlDisplay::WindowShown(HWND hwnd) { Ensure(hwnd); }

void SdlDisplay::WindowHidden(HWND hwnd) {
  if (Entry* e = Find(hwnd); e && !video_->Lost()) e->window->Hide();
}

void SdlDisplay::WindowMoved(HWND hwnd) {
  if (Entry* e = Find(hwnd)) Place(hwnd, *e);
}

void SdlDisplay::WindowResized(HWND hwnd) {
  Entry* e = Find(hwnd);
  if (!e) return;
  Place(hwnd, *e);
  // A new size needs the pixels sent again.
  e->dirty = true;
}

void SdlDisplay::WindowDestroyed(HWND hwnd) { Forget(hwnd); }

void SdlDisplay::WindowRegionChanged(HWND hwnd) {
  if (Entry* e = Find(hwnd)) ApplyShape(hwnd, *e);
}

void SdlDisplay::CursorChanged(HCURSOR cursor) {
  if (!video_->Lost()) cursors_.Show(cursor);
}

void SdlDisplay::Present(HWND hwnd) {
  // Pixels go out on the next Flush, not here.
  if (Entry* e = Find(hwnd)) e->dirty = true;
}

SDL_Window* SdlDisplay::SdlWindowOf(HWND hwnd) const {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second.window->Handle();
}

// Linear scan; null when no entry has the id.
HWND SdlDisplay::WindowOfId(Uint32 id) const {
  for (const auto& [hwnd, e] : windows_)
    if (e.window->Id() == id) return hwnd;
  return nullptr;
}

void SdlDisplay::Flush() {
  if (video_->Lost()) return;
  std::vector<HWND> stale;
  for (const auto& [hwnd, e] : windows_) {
    const auto view = ReadTopLevel(hwnd);
    if (!view)
      stale.push_back(hwnd);
    else if (!view->visible)
      e.window->Hide();
  }
  // Stale entries are forgotten after the loop, so the map is not changed while iterated.
  for (HWND h : stale) Forget(h);

  // New windows go up bottom first, so they stack among themselves as the
  // window manager has them.
  const std::vector<HWND> order = VisibleTopLevelsInZOrder();
  std::vector<HWND> newlyShown;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Entry* e = Ensure(*it);
    if (!e || e->window->Shown()) continue;
    Place(*it, *e);
    e->window->Show();
    e->dirty = true;
    newlyShown.push_back(*it);
  }
  Restack(newlyShown);

  POINT cursor;
  GetCursorPos(&cursor);
  // The pointer is warped only when the platform cursor moved since the last known position, so
  // the first Flush just records it. HandleMouse updates pointer_, so input from the desktop is
  // not warped back.
  if (pointer_ && (pointer_->x != cursor.x || pointer_->y != cursor.y)) SDL_WarpMouseGlobal(cursor.x, cursor.y);
  pointer_ = cursor;

  for (auto& [hwnd, e] : windows_) {
    if (!e.window->Shown()) continue;
    const auto view = ReadTopLevel(hwnd);
    if (!view) continue;
    // The title is synced on every Flush, dirty or not.
    e.window->SetTitle(view->text);
    if (!e.dirty || !view->surface) continue;
    e.window->Present(*view->surface, e.shapeFailed ? view->shape : std::nullopt);
    e.dirty = false;
  }
}

// Worked example: desired is A,B,C and believed is B,A,C, topmost first. From the bottom, C
// matches (keep=1), A is skipped, and B matches (keep=2). Only A is raised, giving A,B,C with one
// raise.
void SdlDisplay::Restack(const std::vector<HWND>& newlyShown) {
  std::vector<HWND> desired;  // topmost first
  for (HWND h : VisibleTopLevelsInZOrder()) {
    Entry* e = Find(h);
    if (e && e->window->Shown()) desired.push_back(h);
  }
  // Where the desktop has them: a window it maps goes on top of the others.
  std::vector<HWND> believed(newlyShown.rbegin(), newlyShown.rend());
  for (HWND h : stacked_)
    if (std::find(newlyShown.begin(), newlyShown.end(), h) == newlyShown.end() &&
        std::find(desired.begin(), desired.end(), h) != desired.end())
      believed.push_back(h);
  // Raise as few windows as will do, each raise may also move the desktop's
  // focus: the lowest windows already in the right order among themselves
  // stay, the rest go up from the bottom.
  std::size_t keep = 0;  // how many of desired's lowest windows are in order
  for (auto it = believed.rbegin(); it != believed.rend() && keep < desired.size(); ++it)
    if (*it == desired[desired.size() - 1 - keep]) ++keep;
  // Raises from the lowest out-of-order window upward, so the topmost is raised last and ends on
  // top.
  for (std::size_t k = desired.size() - keep; k-- > 0;) {
    Entry* e = Find(desired[k]);
    e->window->Raise();
    e->dirty = true;  // the desktop keeps nothing of what was covered
  }
  // After the raises the belief is the desired order.
  stacked_ = desired;
}

// An SDL_SYSWMEVENT is not kept. Its X11 screen point goes to the next event if that is pointer
// motion or a button, and any kept event clears it.
void SdlDisplay::Batch::Take(const SDL_Event& ev, std::optional<POINT> origin) {
  if (ev.type == SDL_SYSWMEVENT) {
    nextScreen = X11PointerScreenPoint(ev);
    return;
  }
  const bool pointer = ev.type == SDL_MOUSEMOTION || ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP;
  events.push_back(ev);
  places.push_back(EventPlace{pointer ? nextScreen : std::nullopt, origin});
  nextScreen.reset();
}

bool SdlDisplay::HandleMouse(const SDL_Event& ev, const EventPlace& place) {
  if (ev.type == SDL_MOUSEWHEEL) {
    const SDL_MouseWheelEvent& w = ev.wheel;
    const int flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    auto notches = [&](float precise, Sint32 whole) {
      // Precise scroll is scaled to WHEEL_DELTA units: preciseY 0.5 gives 60. Only a result that
      // rounds to zero falls back to whole notches times WHEEL_DELTA. A flipped direction negates
      // both.
      const long fine = std::lround(precise * WHEEL_DELTA);
      return flip * static_cast<int>(fine != 0 ? fine : whole * WHEEL_DELTA);
    };
    const int dy = notches(w.preciseY, w.y), dx = notches(w.preciseX, w.x);
    if (dy) InjectMouseWheel(dy);
    if (dx) InjectMouseWheel(dx, true);
    return dx || dy;
  }
  const Uint32 id = ev.type == SDL_MOUSEMOTION ? ev.motion.windowID : ev.button.windowID;
  const HWND hwnd = WindowOfId(id);
  Entry* e = Find(hwnd);
  if (!e || !ReadTopLevel(hwnd)) return false;
  // The X11 screen point is used when there is one. Otherwise the window-relative position is
  // added to the stashed origin, or to the window's current origin.
  const POINT o = place.origin ? *place.origin : e->window->Origin();
  const bool motion = ev.type == SDL_MOUSEMOTION;
  const POINT at = place.screen ? *place.screen
                                : POINT{o.x + (motion ? ev.motion.x : ev.button.x), o.y + (motion ? ev.motion.y : ev.button.y)};
  POINT cursor;
  GetCursorPos(&cursor);
  // A button first moves the pointer to where it was pressed. Motion reports work only when the
  // pointer actually moved.
  const bool moved = cursor.x != at.x || cursor.y != at.y;
  if (moved) InjectMouseMove(at.x, at.y);
  pointer_ = at;
  if (motion) return moved;
  MouseButton button;
  switch (ev.button.button) {
    case SDL_BUTTON_LEFT: button = MouseButton::Left; break;
    case SDL_BUTTON_RIGHT: button = MouseButton::Right; break;
    case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; break;
    // Other buttons inject only the move.
    default: return moved;
  }
  InjectMouseButton(button, ev.button.state == SDL_PRESSED);
  return true;
}

bool SdlDisplay::FocusGained(HWND hwnd) {
  const auto view = ReadTopLevel(hwnd);
  if (!view || !view->visible) return false;
  // The desktop raises what it gives the focus to.
  if (std::find(stacked_.begin(), stacked_.end(), hwnd) != stacked_.end()) {
    stacked_.erase(std::remove(stacked_.begin(), stacked_.end(), hwnd), stacked_.end());
    stacked_.insert(stacked_.begin(), hwnd);
  }
  // A disabled window, such as the owner of a modal popup, passes the activation to its enabled
  // popup. This does nothing when there is no popup or it is already active.
  if (!view->enabled) {
    const HWND popup = GetWindow(hwnd, GW_ENABLEDPOPUP);
    if (!popup || popup == hwnd || GetActiveWindow() == popup) return false;
    SetForegroundWindow(popup);
    return true;
  }
  if (IsDropDownLike(*view) || GetActiveWindow() == hwnd) return false;
  return SetForegroundWindow(hwnd) != FALSE;
}

bool SdlDisplay::HandleWindowEvent(const SDL_WindowEvent& ev) {
  const HWND hwnd = WindowOfId(ev.windowID);
  const auto view = ReadTopLevel(hwnd);
  if (!view) return false;
  switch (ev.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // Closing a disabled window activates its popup instead of closing it.
      if (view->enabled) return PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
      return FocusGained(hwnd);
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (Entry* e = Find(hwnd)) e->dirty = true;
      return false;
    case SDL_WINDOWEVENT_MINIMIZED:
      // A command is posted only when the desktop reports a state the window does not already
      // have.
      return !view->minimized && PostMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0) != FALSE;
    case SDL_WINDOWEVENT_RESTORED:
      return view->minimized && PostMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0) != FALSE;
    case SDL_WINDOWEVENT_LEAVE: {
      // Hover tracking needs to see the pointer leave; no motion says so
      // once it is over another program. With a button held, the capture
      // keeps the events coming.
      int x = 0, y = 0;
      // A nonzero button mask means a button is held, so nothing is injected.
      if (SDL_GetGlobalMouseState(&x, &y) != 0) return false;
      InjectMouseMove(x, y);
      pointer_ = POINT{x, y};
      return true;
    }
    default: return false;
  }
}

// Drains every queued SDL event into stash_. Mouse events get the current origin of their window,
// for use after the move that follows.
void SdlDisplay::StashSentEvents() {
  if (video_->Lost()) return;
  SDL_PumpEvents();
  SDL_Event ev;
  while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    std::optional<POINT> origin;
    Uint32 id = 0;
    if (ev.type == SDL_MOUSEMOTION) id = ev.motion.windowID;
    if (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP) id = ev.button.windowID;
    if (Entry* e = id ? Find(WindowOfId(id)) : nullptr) origin = e->window->Origin();
    stash_.Take(ev, origin);
  }
}

// Events handed in from outside carry no stashed origin.
bool SdlDisplay::HandleEvents(const std::vector<SDL_Event>& events) {
  Batch batch;
  for (const SDL_Event& ev : events) batch.Take(ev, std::nullopt);
  return HandleBatch(batch);
}

bool SdlDisplay::HandleBatch(const Batch& batch) {
  const std::vector<SDL_Event>& events = batch.events;
  bool did = false;
  // Raising windows makes the desktop move its focus through them; only
  // where it ends counts.
  std::size_t lastFocus = events.size();
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i].type == SDL_WINDOWEVENT && events[i].window.event == SDL_WINDOWEVENT_FOCUS_GAINED) lastFocus = i;

  for (std::size_t i = 0; i < events.size(); ++i) {
    const SDL_Event& ev = events[i];
    switch (ev.type) {
      case SDL_QUIT:
        PostQuitMessage(0);
        did = true;
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL: did |= HandleMouse(ev, batch.places[i]); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_TEXTINPUT: did |= keyboard_.Take(events, i); break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          if (i == lastFocus) did |= FocusGained(WindowOfId(ev.window.windowID));
        } else {
          did |= HandleWindowEvent(ev.window);
        }
        break;
      default: break;
    }
  }
  return did;
}

// The first call after loss posts WM_QUIT and returns so the loop can end. Later calls without a
// deadline throw, and with one they sleep at most one 250 ms slice.
void SdlDisplay::WaitAfterLoss(std::optional<std::uint64_t> deadline, const std::string& loop) {
  if (!quitPostedForLoss_) {
    quitPostedForLoss_ = true;
    std::fprintf(stderr, "The connection to the display was lost; the program ends.\n");
    PostQuitMessage(0);
    return;
  }
  if (!deadline)
    throw BlockedLoopError("The " + loop + " waits for input, but the display it came from is gone");
  const std::uint64_t now = NowMs();
  if (*deadline > now) SDL_Delay(static_cast<Uint32>(std::min(*deadline - now, kWaitSliceMs)));
}

void SdlDisplay::WaitForInput(std::optional<std::uint64_t> deadline, const std::string& loop) {
  Flush();
  for (;;) {
    if (video_->Lost()) return WaitAfterLoss(deadline, loop);
    const std::uint64_t now = NowMs();
    // With deadline 1000: at now 900 it waits 100, at 600 it waits the 250 slice, and past the
    // deadline it waits 0 and only polls. Without a deadline it waits 250.
    const std::uint64_t wait = deadline ? (*deadline > now ? std::min(*deadline - now, kWaitSliceMs) : 0) : kWaitSliceMs;
    Batch batch;
    // Stashed events are handled first, and no wait happens while there are any.
    std::swap(batch, stash_);
    SDL_Event ev;
    if (batch.events.empty()) {
      const bool got = wait == 0 ? SDL_PollEvent(&ev) != 0 : SDL_WaitEventTimeout(&ev, static_cast<int>(wait)) != 0;
      if (got) batch.Take(ev, std::nullopt);
    }
    while (SDL_PollEvent(&ev)) batch.Take(ev, std::nullopt);
    const bool did = !batch.events.empty() && HandleBatch(batch);
    Flush();
    if (did) return;
    // On loss the next turn of the loop goes to WaitAfterLoss.
    if (video_->Lost()) continue;
    // When nothing was handled, the loop waits another slice until the deadline passes.
    if (deadline && NowMs() >= *deadline) return;
  }
}

}  // namespace win
