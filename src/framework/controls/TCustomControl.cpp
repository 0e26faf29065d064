/*
 * Gives a windowed control a canvas bound to itself and runs the virtual Paint on that canvas.
 * During Paint, the canvas draws on the DC that the window procedure passes in, and the canvas's
 * own fetched DC is released before the window is destroyed.
 */
#include "framework/controls/TCustomControl.h"

#include "framework/core/ClassBuilder.h"

UG_IMPLEMENT_CLASS(TCustomControl)
void TCustomControl::Publish(TClassBuilder<TCustomControl>&) {}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  // Every paint goes through Paint, children or not.
  SetControlState(ControlState() + csCustomPaint);
}

TCustomControl::~TCustomControl() { FCanvas->SetControl(nullptr); }

void TCustomControl::PaintWindow(win::HDC dc) {
  // The lock keeps FreeDeviceContexts from taking this canvas's DC while Paint runs; the handle is
  // cleared on both paths so the paint DC is never kept past this call.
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

void TCustomControl::DestroyWnd() {
  // The fetched DC belongs to the window, so it is released before the base destroys that window.
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}
