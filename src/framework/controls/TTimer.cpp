/*
 * Implements the timer: each timer that runs owns a hidden popup window with one window timer on
 * it, and a static map from window to timer lets the shared window procedure send each WM_TIMER to
 * its object. UpdateTimer is the single place that reconciles the state: the constructor, both
 * setters and Loaded call it. It always kills the running timer first, so a changed Interval
 * restarts the count, and starts it again only when enabled, nonzero and not loading or
 * destroying.
 */
#include "framework/controls/TTimer.h"

#include "framework/controls/TApplication.h"
#include "framework/core/ClassBuilder.h"
#include "framework/graphics/GraphicsErrors.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/User.h"

UG_IMPLEMENT_CLASS(TTimer)
void TTimer::Publish(TClassBuilder<TTimer>& c) {
  c.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
  // Interval is published as an int: a negative stored value becomes 0, which stops the timer.
  c.Property("Interval", [](TTimer& t) { return static_cast<int>(t.Interval()); },
             [](TTimer& t, int v) { t.SetInterval(v < 0 ? 0u : static_cast<unsigned>(v)); })
      .Default(1000);
  c.Property("OnTimer", &TTimer::OnTimer);
}

namespace {
// The class is registered once per module and shared by every timer window.
constexpr const char* kTimerClassName = "TPUtilWindow";
// Each timer has a window of its own, so the same id serves all of them.
constexpr win::UINT_PTR kTimerId = 1;

std::unordered_map<win::HWND, TTimer*>& Timers() {
  static std::unordered_map<win::HWND, TTimer*> timers;
  return timers;
}
}  // namespace

// A timer made while its owner loads stays idle because of csLoading, and Loaded starts it.
TTimer::TTimer(TComponent* owner) : TComponent(owner) { UpdateTimer(); }

TTimer::~TTimer() {
  FEnabled = false;
  ReleaseWindow();
}

void TTimer::ReleaseWindow() {
  if (FWindowHandle == nullptr) return;
  // The timer is killed, the map entry removed and the window destroyed, in that order, before the
  // handle is cleared.
  win::KillTimer(FWindowHandle, kTimerId);
  Timers().erase(FWindowHandle);
  win::DestroyWindow(FWindowHandle);
  FWindowHandle = nullptr;
}

void TTimer::SetEnabled(bool value) {
  if (FEnabled == value) return;
  FEnabled = value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned value) {
  if (FInterval == value) return;
  FInterval = value;
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // A window the platform forgot is made anew.
  if (FWindowHandle != nullptr && !win::IsWindow(FWindowHandle)) {
    Timers().erase(FWindowHandle);
    FWindowHandle = nullptr;
  }
  // Killing first means a later SetTimer counts a full new interval; a disabled timer keeps its
  // window, with no timer on it.
  if (FWindowHandle != nullptr) win::KillTimer(FWindowHandle, kTimerId);
  if (!FEnabled || FInterval == 0 || ComponentState().Contains(csLoading) ||
      ComponentState().Contains(csDestroying))
    return;
  if (FWindowHandle == nullptr) {
    win::HINSTANCE instance = win::GetModuleHandle(nullptr);
    win::WNDCLASS existing;
    // The class is registered again if it is missing or another window procedure holds the name.
    if (!win::GetClassInfo(instance, kTimerClassName, &existing) || existing.lpfnWndProc != &TTimer::TimerWndProc) {
      win::UnregisterClass(kTimerClassName, instance);
      win::WNDCLASS wc;
      wc.lpfnWndProc = &TTimer::TimerWndProc;
      wc.hInstance = instance;
      wc.lpszClassName = kTimerClassName;
      if (win::RegisterClass(&wc) == 0) throw EOutOfResources("Not enough timers available");
    }
    FWindowHandle = win::CreateWindowEx(win::WS_EX_TOOLWINDOW, kTimerClassName, "", win::WS_POPUP, 0, 0, 0, 0,
                                        nullptr, nullptr, instance, nullptr);
    if (FWindowHandle == nullptr) throw EOutOfResources("Not enough timers available");
    // The map entry is made before SetTimer, so the first tick finds its timer.
    Timers()[FWindowHandle] = this;
  }
  if (win::SetTimer(FWindowHandle, kTimerId, FInterval, nullptr) == 0)
    throw EOutOfResources("Not enough timers available");
}

void TTimer::Timer() { OnTimer(this); }

win::LRESULT TTimer::TimerWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  if (msg != win::WM_TIMER) return win::DefWindowProc(hwnd, msg, wParam, lParam);
  auto it = Timers().find(hwnd);
  // A tick for a window that is no longer mapped is dropped.
  if (it == Timers().end()) return 0;
  TTimer* timer = it->second;
  try {
    timer->Timer();
  } catch (const win::BlockedLoopError&) {
    throw;
  } catch (...) {
    // HandleException may itself throw; anything other than BlockedLoopError is dropped here, so
    // the timer keeps running.
    try {
      if (Application != nullptr) Application->HandleException(timer);
    } catch (const win::BlockedLoopError&) {
      throw;
    } catch (...) {
    }
  }
  return 0;
}
