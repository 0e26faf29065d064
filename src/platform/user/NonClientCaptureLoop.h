#pragma once
// The modal loop behind caption-button tracking and moving/sizing: hwnd holds
// the mouse capture; mouse and keyboard messages go to the tracker, every
// other message (paint, timers, posted work) is dispatched as usual.
#include <functional>

#include "platform/core/WinTypes.h"

namespace win::internal {

enum class LoopInput { Continue, Done };

enum class LoopEnd {
  Done,       // the tracker said so
  Cancelled,  // capture lost (WM_CANCELMODE, another window took it), or WM_QUIT
  Destroyed,  // hwnd went away while the loop ran
};

// `onInput` receives mouse messages with their point in screen coordinates and
// keyboard messages with a point of (0,0). `label` names the loop should it
// ever wait for input that cannot come (headless screen).
LoopEnd RunCaptureLoop(HWND hwnd, const char* label,
                       const std::function<LoopInput(const MSG&, POINT screen)>& onInput);

// Told by WM_CAPTURECHANGED: when hwnd runs a capture loop, wakes it so that
// it sees the capture is gone even while no input arrives.
void WakeCaptureLoop(HWND hwnd);

// The screen point of a mouse message (client messages carry client
// coordinates of msg.hwnd, non-client ones and the wheel carry screen ones).
POINT ScreenPointOfMessage(const MSG& msg);
bool IsMouseMessage(UINT message);
bool IsKeyMessage(UINT message);

}  // namespace win::internal
