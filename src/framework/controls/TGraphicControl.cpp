/*
 * Gives a windowless control a canvas of its own and routes the WM_PAINT that its parent sends to
 * Paint, lending the parent's DC to that canvas for the length of the call.
 */
#include "framework/controls/TGraphicControl.h"

#include "framework/controls/TWinControl.h"
#include "framework/core/ClassBuilder.h"

UG_IMPLEMENT_CLASS(TGraphicControl)
void TGraphicControl::Publish(TClassBuilder<TGraphicControl>&) {}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() {
  Destroying();
  // Leave the parent while still a graphic control: the parent's hooks may
  // look at what is going.
  if (FParent != nullptr) FParent->RemoveControl(this);
  FCanvas->SetControl(nullptr);
}

void TGraphicControl::WMPaint(TMessage& m) {
  auto dc = reinterpret_cast<win::HDC>(m.WParam);
  // WParam carries the parent's DC from PaintControls; without one, or while the control is being
  // destroyed, nothing is painted.
  if (dc == nullptr || ComponentState().Contains(csDestroying)) return;
  // The canvas is locked before the handle is set and released in the reverse order on both exits,
  // so it never keeps a borrowed DC.
  FCanvas->Lock();
  FCanvas->SetHandle(dc);
  try {
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
}

void TGraphicControl::Dispatch(TMessage& m) {
  if (m.Msg == win::WM_PAINT) {
    WMPaint(m);
    return;
  }
  TControl::Dispatch(m);
}
