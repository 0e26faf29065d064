#pragma once
// A fixture for the controls' tests: a fresh headless platform per test, the
// application ready, and helpers to build forms, pump messages and inject
// input at a control's place on the screen.
#include <gtest/gtest.h>

#include <string>

#include "framework/controls/TApplication.h"
#include "framework/controls/TButton.h"
#include "framework/controls/TCustomEdit.h"
#include "framework/controls/TCustomLabel.h"
#include "framework/controls/TScreen.h"
#include "platform/controls/Controls.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetPlatformForTesting();
    win::RegisterStandardControls();
    win::RegisterDialogClass();
    Application->Initialize();
  }
  void TearDown() override {
    win::Headless().SetIdleHandler(nullptr);
    Application->OnException = nullptr;
    Application->DestroyForms();
    win::SetModuleFileNameForTesting("");
    win::ResetPlatformForTesting();
  }

  // A form owned by the application at (left, top) with the given client size.
  TForm* NewForm(int left = 100, int top = 100, int clientWidth = 300, int clientHeight = 200) {
    TForm* form = TCustomForm::Create<TForm>(Application);
    form->SetBounds(left, top, 400, 300);
    form->SetClientSize(clientWidth, clientHeight);
    return form;
  }
  template <class T> T* Add(TWinControl* parent, int left, int top, int width, int height) {
    TComponent* owner = GetParentForm(parent);
    T* control = new T(owner != nullptr ? owner : parent);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
  }
  void Pump() { Application->ProcessMessages(); }
  // The screen point of (x, y) in the control's client area.
  static win::POINT At(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }
  void MoveTo(TControl* c, int x, int y) {
    const win::POINT p = At(c, x, y);
    win::InjectMouseMove(p.x, p.y);
    Pump();
  }
  void ClickAt(TControl* c, int x, int y) {
    const win::POINT p = At(c, x, y);
    win::InjectClick(p.x, p.y);
    Pump();
  }
  void Press(int vk) {
    win::InjectKeyPress(vk);
    Pump();
  }
};
