#pragma once
// TGraphicControl: a control without a window of its own. It paints on its
// parent's canvas, inside the parent's WM_PAINT, with the origin moved to its
// corner and the drawing clipped to its bounds; its parent hands it the mouse
// messages that fall on it.
#include <memory>

#include "framework/controls/TControl.h"
#include "framework/controls/TControlCanvas.h"

class TGraphicControl : public TControl {
  UG_CLASS(TGraphicControl, TControl)

  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;

  TCanvas* Canvas() const { return FCanvas.get(); }

  void Dispatch(TMessage& message) override;

 protected:
  virtual void Paint() {}
  void WMPaint(TMessage& m);

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};
