#pragma once
// TButton: the platform's push button ("Button" class) as a control. A click
// (mouse, Space, or Enter when it is the active button) comes back from the
// window as BN_CLICKED and reaches Click, which gives the form the button's
// ModalResult and raises OnClick.
//
// Keys, as the form's dialog-key handling sees them:
//
//   key     focus on            clicks
//   Enter   this button         this button
//   Enter   another button      that button
//   Enter   any other control   the Default button
//   Esc     anywhere            the Cancel button
//   Space   this button         this button (the platform button's own)
//
// The button that Enter would click shows as the default push button.
#include "framework/controls/TWinControl.h"

class TButton : public TWinControl {
  UG_CLASS(TButton, TWinControl)

  explicit TButton(TComponent* owner);

  void Click() override;

  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  // Whether Enter clicks this button now.
  bool Active() const { return FActive; }

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  // Shows the button as the default push button or a plain one; an
  // owner-drawn descendant overrides it to draw the state itself.
  virtual void SetButtonStyle(bool isDefault);

  void CNCommand(TMessage& m);
  void CNDrawItem(TMessage& m) { DefaultHandler(m); }
  void CMDialogKey(TMessage& m);
  void CMDialogChar(TMessage& m);
  void CMFocusChanged(TMessage& m);

 private:
  bool FDefault = false;
  bool FCancel = false;
  bool FActive = false;
  bool FWordWrap = false;
  TModalResult FModalResult = mrNone;
};
