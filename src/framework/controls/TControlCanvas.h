#pragma once
// TControlCanvas: a canvas over a control's device context, fetched when the
// first drawing needs it and given back when the control's window goes (or
// the canvas does). A graphic control's DC is its parent's, moved to the
// control and clipped to it.
#include "framework/graphics/TCanvas.h"
#include "platform/core/WinTypes.h"

class TControl;

class TControlCanvas : public TCanvas {
  UG_CLASS(TControlCanvas, TCanvas)

  TControlCanvas() = default;
  ~TControlCanvas() override;

  TControl* Control() const { return FControl; }
  void SetControl(TControl* control);
  // Gives the fetched DC back (the control's window is going).
  void FreeHandle();
  // Gives back the DCs of every canvas that is not locked. The window
  // procedure calls it after each message, so that a DC never outlives the
  // message it was fetched for (its origin follows the control's place then).
  static void FreeDeviceContexts();

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
  win::HDC FDeviceContext = nullptr;
  win::HWND FWindowHandle = nullptr;
};
