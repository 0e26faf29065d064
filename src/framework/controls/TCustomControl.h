#pragma once
// TCustomControl: a windowed control that paints itself: its WM_PAINT runs
// the virtual Paint on its Canvas (then its graphic children are painted).
#include <memory>

#include "framework/controls/TControlCanvas.h"
#include "framework/controls/TWinControl.h"

class TCustomControl : public TWinControl {
  UG_CLASS(TCustomControl, TWinControl)

  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;

  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  void PaintWindow(win::HDC dc) override;
  void DestroyWnd() override;

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};
