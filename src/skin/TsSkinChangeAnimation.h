#pragma once
// The skin-change animation: a form's new look fades in over its old one.
//
// While a skin changes, a form's old picture is still what the user sees.
// The animation copies that picture from the screen, covers the form with an
// output window of its own, paints the form's new look into a bitmap and
// blends the two on the output window in 8 ms steps; then the form is let
// draw itself again and the cover goes away.
#include <cstdint>

#include "framework/controls/TCustomControl.h"

class TCustomForm;
class TsFormSkinning;

// The window that shows the frames of the animation in the form's place. It
// draws nothing itself (the animation draws on it), so it lets background
// erasing and frame painting pass without touching its pixels.
//
// Over a child form (one with a parent window) it is a child of the same
// parent; over a top-level form it is a pop-up owned by the application
// window, topmost when the form is.
class TOutputWindow : public TCustomControl {
  UG_CLASS(TOutputWindow, TCustomControl)

  explicit TOutputWindow(TCustomForm* form);

  // The parent window it shares with the form, or nullptr when top-level.
  win::HWND FormParent() const { return FFormParent; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;

 private:
  win::HWND FFormParent = nullptr;
  bool FTopMost = false;
};

// Blends `pixels` 24-bit pixels of two rows into `out` (which may be either
// of them): every channel is (old x oldWeight + new x (255 - oldWeight)) / 255,
// rounded to the nearest. oldWeight runs from 0 (all new) to 255 (all old).
void MixImages(std::uint8_t* out, const std::uint8_t* oldRow, const std::uint8_t* newRow, int pixels,
               int oldWeight);

// Fades the form's new look in over `time` milliseconds (no blending at all
// under 8 ms) and leaves the form drawing itself again (WM_SETREDRAW true).
// With `skinning`, the form's frame is rebuilt first and the output window
// takes the form's window region. A form without a window is left alone, and
// so is a call made while an animation is already on screen.
void AnimateSkinChange(TCustomForm* form, int time, TsFormSkinning* skinning);
