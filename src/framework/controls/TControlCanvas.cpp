/*
 * Wraps a control's device context in a canvas and keeps a list of every canvas that currently
 * holds a fetched DC. CreateHandle fetches the DC through the control's GetDeviceContext and
 * registers the canvas; FreeHandle releases it with the window it came from and unregisters it.
 * FreeDeviceContexts sweeps that list and releases every canvas whose lock count is zero.
 */
#include "framework/controls/TControlCanvas.h"

#include "framework/controls/TControl.h"
#include "framework/core/ClassBuilder.h"
#include "platform/user/User.h"

#include <vector>

UG_IMPLEMENT_CLASS(TControlCanvas)
void TControlCanvas::Publish(TClassBuilder<TControlCanvas>&) {}

namespace {
std::vector<TControlCanvas*>& CanvasList() {
  static std::vector<TControlCanvas*> list;
  return list;
}
}  // namespace

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::FreeDeviceContexts() {
  auto& list = CanvasList();
  // Walks backwards because FreeHandle erases the canvas from this same list; the bound check
  // skips an index the list has shrunk past.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (i >= list.size()) continue;
    TControlCanvas* canvas = list[i];
    if (canvas->LockCount() == 0) canvas->FreeHandle();
  }
}

void TControlCanvas::SetControl(TControl* control) {
  if (FControl == control) return;
  FreeHandle();
  FControl = control;
}

void TControlCanvas::FreeHandle() {
  if (FDeviceContext == nullptr) return;
  // Only the DC fetched here is given back; one set from outside (a paint
  // DC) belongs to whoever set it.
  if (HandleAllocated() && Handle() == FDeviceContext) SetHandle(nullptr);
  win::ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  FWindowHandle = nullptr;
  std::erase(CanvasList(), this);
}

void TControlCanvas::CreateHandle() {
  // With no control there is nothing to fetch, and no handle is set.
  if (FControl == nullptr) return;
  if (FDeviceContext == nullptr) {
    FDeviceContext = FControl->GetDeviceContext(FWindowHandle);
    // Registered only when a DC is newly fetched, so FreeHandle's erase finds it.
    CanvasList().push_back(this);
  }
  SetHandle(FDeviceContext);
}
