#pragma once
// TScreen: the program's forms and which of them, and which control, has the
// focus; the screen's size; the cursor shown everywhere.
#include <vector>

#include "framework/controls/ControlTypes.h"
#include "framework/core/TComponent.h"

class TCustomForm;
class TForm;
class TWinControl;

class TScreen : public TComponent {
  UG_CLASS(TScreen, TComponent)

  explicit TScreen(TComponent* owner);

  // Every form, the one focused last first.
  int CustomFormCount() const { return static_cast<int>(FCustomForms.size()); }
  TCustomForm* CustomForms(int index) const;
  // The TForm descendants among them.
  int FormCount() const;
  TForm* Forms(int index) const;

  TCustomForm* ActiveCustomForm() const { return FActiveCustomForm; }
  TForm* ActiveForm() const;
  TWinControl* ActiveControl() const { return FActiveControl; }
  TCustomForm* FocusedForm() const { return FFocusedForm; }
  void SetFocusedForm(TCustomForm* form) { FFocusedForm = form; }

  // The cursor shown over every window; crDefault lets each control choose.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  int Width() const;
  int Height() const;

  TNotifyEvent OnActiveControlChange;
  TNotifyEvent OnActiveFormChange;

  // Kept up to date by the forms.
  void AddForm(TCustomForm* form);
  void RemoveForm(TCustomForm* form);
  void FormDestroying(TCustomForm* form);
  void FocusChanged(TCustomForm* form, TWinControl* control);
  void ActiveControlChanged(TCustomForm* form);

 private:
  std::vector<TCustomForm*> FCustomForms;
  TCustomForm* FActiveCustomForm = nullptr;
  TCustomForm* FFocusedForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TCursor FCursor = crDefault;
};

// The platform cursor of a framework cursor value.
win::HCURSOR CursorHandle(TCursor cursor);

extern TScreen* Screen;
