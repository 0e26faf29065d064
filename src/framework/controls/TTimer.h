#pragma once
// TTimer: raises OnTimer every Interval milliseconds while Enabled, through
// a window timer on a hidden window of its own (so it runs on whatever clock
// the display has: the headless display's virtual one in tests). An
// exception that leaves OnTimer goes to the application's default handling
// and the timer goes on.
#include <unordered_map>

#include "framework/core/TComponent.h"
#include "framework/core/TEvent.h"
#include "platform/core/WinTypes.h"

class TTimer : public TComponent {
  UG_CLASS(TTimer, TComponent)

  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  // Milliseconds; 0 stops the timer.
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned value);

  TNotifyEvent OnTimer;

  void Loaded() override;

 protected:
  virtual void Timer();

 private:
  static win::LRESULT TimerWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
  void UpdateTimer();
  void ReleaseWindow();

  win::HWND FWindowHandle = nullptr;
  unsigned FInterval = 1000;
  bool FEnabled = true;
};
