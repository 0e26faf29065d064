/*
 * Applies one event to a button's ButtonPress and returns what the window must do next, without
 * touching any window itself. The caller then takes or releases capture, repaints and clicks.
 * Which side started a press, mouse or space, decides which events can end it.
 */
#include "platform/controls/ButtonPress.h"

namespace win::internal {

ButtonReaction ApplyButtonEvent(ButtonPress& press, ButtonEvent event) {
  ButtonReaction r;
  const bool wasPushed = press.pushed;
  switch (event) {
    case ButtonEvent::MouseDown:
      if (press.holder == PressHolder::None) {
        press.holder = PressHolder::Mouse;
        press.pushed = true;
        r.takeCapture = true;
      }
      break;
    case ButtonEvent::MouseMoveInside:
    case ButtonEvent::MouseMoveOutside:
      // Moves only change the look during a mouse press, so dragging off the button and back
      // pushes it again.
      if (press.holder == PressHolder::Mouse) press.pushed = event == ButtonEvent::MouseMoveInside;
      break;
    case ButtonEvent::MouseUpInside:
    case ButtonEvent::MouseUpOutside:
      if (press.holder == PressHolder::Mouse) {
        press.holder = PressHolder::None;
        press.pushed = false;
        r.releaseCapture = true;
        r.click = event == ButtonEvent::MouseUpInside;
      }
      break;
    case ButtonEvent::CaptureLost:
      if (press.holder == PressHolder::Mouse) {
        press.holder = PressHolder::None;
        press.pushed = false;
      }
      break;
    case ButtonEvent::SpaceDown:
      if (press.holder == PressHolder::None) {
        press.holder = PressHolder::Space;
        press.pushed = true;
      }
      break;
    case ButtonEvent::SpaceUp:
      if (press.holder == PressHolder::Space) {
        press.holder = PressHolder::None;
        press.pushed = false;
        r.click = true;
      } else if (press.holder == PressHolder::None) {
        press.pushed = false;
      }
      break;
    case ButtonEvent::FocusLost:
      // Capture is released only if the mouse held the press, because only a mouse press took it.
      r.releaseCapture = press.holder == PressHolder::Mouse;
      press.holder = PressHolder::None;
      press.pushed = false;
      break;
  }
  // Comparing the states before and after the event means that ignored events return all flags
  // false.
  r.pushedChanged = wasPushed != press.pushed;
  return r;
}

}  // namespace win::internal
