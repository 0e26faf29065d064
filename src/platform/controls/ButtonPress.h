#pragma once
// How a button is pressed and clicked: one rule table for the mouse and the
// space bar, applied by the "Button" window procedure and tested as a table.
//
// | held by | event                         | pushed after | capture | click |
// |---------|-------------------------------|--------------|---------|-------|
// | nothing | left button down              | yes          | take    |       |
// | mouse   | mouse moves over the button   | yes          |         |       |
// | mouse   | mouse moves off the button    | no           |         |       |
// | mouse   | left button up over it        | no           | release | yes   |
// | mouse   | left button up off it         | no           | release |       |
// | mouse   | capture taken by another      | no           |         |       |
// | nothing | space down                    | yes          |         |       |
// | space   | space up                      | no           |         | yes   |
// | nothing | space up (pressed elsewhere)  | no           |         |       |
// | mouse   | space down / up               | unchanged    |         |       |
// | space   | left button down / up         | unchanged    |         |       |
// | any     | focus lost                    | no           | release |       |
//
// "held by" is who started the press; a press by one never ends by the other.

namespace win::internal {

enum class ButtonEvent {
  MouseDown,
  MouseMoveInside,
  MouseMoveOutside,
  MouseUpInside,
  MouseUpOutside,
  CaptureLost,
  SpaceDown,
  SpaceUp,
  FocusLost,
};

enum class PressHolder { None, Mouse, Space };

struct ButtonPress {
  PressHolder holder = PressHolder::None;
  bool pushed = false;
};

struct ButtonReaction {
  bool takeCapture = false;
  bool releaseCapture = false;
  bool click = false;
  bool pushedChanged = false;
};

ButtonReaction ApplyButtonEvent(ButtonPress& press, ButtonEvent event);

}  // namespace win::internal
