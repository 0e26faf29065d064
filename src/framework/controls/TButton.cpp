/*
 * Implements the push button. Its window is a subclass of the platform button class, BN_CLICKED
 * comes back as CN_COMMAND and runs Click, and the form's dialog keys arrive as CM_DIALOGKEY and
 * CM_DIALOGCHAR. FActive records whether Enter clicks this button now. CMFocusChanged recomputes
 * it whenever focus moves, and SetButtonStyle shows the result as the default or the plain
 * push-button style.
 */
#include "framework/controls/TButton.h"

#include "framework/controls/TCustomForm.h"
#include "framework/core/ClassBuilder.h"
#include "platform/controls/Controls.h"
#include "platform/user/User.h"

UG_IMPLEMENT_CLASS(TButton)
void TButton::Publish(TClassBuilder<TButton>& c) {
  c.Property("Caption", &TButton::Caption, &TButton::SetCaption);
  c.Property("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
  c.Property("Default", &TButton::Default, &TButton::SetDefault).Default(false);
  c.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(mrNone);
  c.Property("WordWrap", &TButton::WordWrap, &TButton::SetWordWrap).Default(false);
  c.Redeclare("TabStop").Default(true);
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetColor(clBtnFace);
  SetParentColor(false);
}

void TButton::CreateParams(TCreateParams& params) {
  win::RegisterStandardControls();
  TWinControl::CreateParams(params);
  CreateSubClass(params, win::WC_BUTTON);
  // Only the style at creation comes from FDefault; afterwards SetButtonStyle changes it through
  // BM_SETSTYLE.
  params.Style |= FDefault ? win::BS_DEFPUSHBUTTON : win::BS_PUSHBUTTON;
  if (FWordWrap) params.Style |= win::BS_MULTILINE;
}

void TButton::CreateWnd() {
  TWinControl::CreateWnd();
  // Until a focus change is seen, Enter belongs to the Default button.
  FActive = FDefault;
}

void TButton::Click() {
  // The form's modal result is set before OnClick runs, so the handler can see it or set another.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::SetDefault(bool value) {
  FDefault = value;
  if (!HandleAllocated()) return;
  // Sending CM_FOCUSCHANGED with the form's current active control lets the focus handling
  // recompute FActive against the new Default, as on a real focus move.
  if (TCustomForm* form = GetParentForm(this))
    form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<win::LPARAM>(form->ActiveControl()));
}

void TButton::SetWordWrap(bool value) {
  if (FWordWrap == value) return;
  FWordWrap = value;
  // BS_MULTILINE is given only when the window is created, so the window is rebuilt.
  RecreateWnd();
}

void TButton::SetButtonStyle(bool isDefault) {
  if (!HandleAllocated()) return;
  const win::DWORD style = isDefault ? win::BS_DEFPUSHBUTTON : win::BS_PUSHBUTTON;
  // An owner-drawn button keeps its kind: the descendant shows the state itself.
  const auto current = static_cast<win::DWORD>(win::GetWindowLongPtr(WindowHandle(), win::GWL_STYLE)) & win::BS_TYPEMASK;
  if (current == win::BS_OWNERDRAW) return;
  // The send is skipped when the style already matches; the last argument asks the button to
  // redraw.
  if (current != style) win::SendMessage(WindowHandle(), win::BM_SETSTYLE, style, 1);
}

void TButton::CNCommand(TMessage& m) {
  if (m.WParamHi() == win::BN_CLICKED) Click();
}

void TButton::CMDialogKey(TMessage& m) {
  const int key = static_cast<int>(m.WParam);
  // Enter needs FActive and Esc needs Cancel. If Shift, Ctrl or Alt is held, or the button cannot
  // take focus, the key goes on to DefaultHandler. Result 1 tells the sender the key was taken.
  if (((key == win::VK_RETURN && FActive) || (key == win::VK_ESCAPE && FCancel)) &&
      KeyDataToShiftState(m.LParam).Empty() && CanFocus()) {
    Click();
    m.Result = 1;
    return;
  }
  DefaultHandler(m);
}

void TButton::CMDialogChar(TMessage& m) {
  if (IsAccel(static_cast<char32_t>(m.WParam), Caption()) && CanFocus()) {
    Click();
    m.Result = 1;
    return;
  }
  DefaultHandler(m);
}

void TButton::CMFocusChanged(TMessage& m) {
  TObject* sender = reinterpret_cast<TObject*>(m.LParam);
  // Focus on a button makes only that button active; focus anywhere else, or a null sender, makes
  // the Default button active. Example: with OK as Default and focus moving to the Cancel button,
  // OK gets FActive false and Cancel gets true.
  if (dynamic_cast<TButton*>(sender) != nullptr)
    FActive = sender == this;
  else
    FActive = FDefault;
  SetButtonStyle(FActive);
  DefaultHandler(m);
}

void TButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND: CNCommand(m); return;
    case CN_DRAWITEM: CNDrawItem(m); return;
    case CM_DIALOGKEY: CMDialogKey(m); return;
    case CM_DIALOGCHAR: CMDialogChar(m); return;
    case CM_FOCUSCHANGED: CMFocusChanged(m); return;
    default: TWinControl::Dispatch(m); return;
  }
}
