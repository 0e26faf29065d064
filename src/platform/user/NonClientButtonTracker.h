#pragma once
// The caption button held down with the mouse.
//
// A caption button is pressed under mouse capture, so at most one exists in
// the whole system; its state lives here and the frame painter reads it.
//
// | mouse                                  | button looks | on release         |
// |----------------------------------------|--------------|--------------------|
// | left button goes down on the button    | pushed       |                    |
// | moves off the button (still held)      | normal       |                    |
// | moves back onto it                     | pushed       |                    |
// | released over the button               | normal       | click (syscommand) |
// | released elsewhere                     | normal       | nothing            |
// | Esc, capture lost or window destroyed  | normal       | nothing            |
#include "platform/core/WinTypes.h"

namespace win::internal {

struct CaptionButtonState {
  HWND hwnd = nullptr;
  LRESULT hit = 0;       // HTCLOSE, HTMAXBUTTON, HTMINBUTTON or HTHELP
  bool pushed = false;   // the mouse is over it
};

// The hit code of hwnd's caption button that is drawn pushed, or HTNOWHERE.
LRESULT PushedCaptionButton(HWND hwnd);

// Tracks the button `hit` of hwnd under capture until the left button is
// released; true when it was released over the button.
bool TrackCaptionButton(HWND hwnd, LRESULT hit);

}  // namespace win::internal
