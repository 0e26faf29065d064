/*
 * Keeps the program's forms in most-recently-focused order and records which form and control hold
 * the focus, raising OnActiveControlChange and OnActiveFormChange as the forms report focus moves
 * and removals. It also maps framework cursors to system cursors and reads the screen size from
 * the system metrics. The global Screen is made during static initialisation and has no owner.
 */
#include "framework/controls/TScreen.h"

#include <algorithm>

#include "framework/controls/TCustomForm.h"
#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

UG_IMPLEMENT_CLASS(TScreen)
void TScreen::Publish(TClassBuilder<TScreen>&) {}

TScreen* Screen = new TScreen(nullptr);

TScreen::TScreen(TComponent* owner) : TComponent(owner) {}

TCustomForm* TScreen::CustomForms(int index) const {
  // Out-of-range indexes throw EListError carrying the index.
  if (index < 0 || index >= CustomFormCount()) throw EListError(SListIndexError, {index});
  return FCustomForms[static_cast<std::size_t>(index)];
}

// A form under construction is no TForm yet: the class is asked when the list is read.
int TScreen::FormCount() const {
  // The type is checked at each call, so a form that was not yet a TForm when added counts once it
  // is one.
  return static_cast<int>(std::count_if(FCustomForms.begin(), FCustomForms.end(),
                                        [](TCustomForm* f) { return dynamic_cast<TForm*>(f) != nullptr; }));
}

// The index counts only TForm entries: with [dialog, formA] Forms(0) is formA. Negative or
// too-large indexes match nothing and throw.
TForm* TScreen::Forms(int index) const {
  int i = 0;
  for (TCustomForm* f : FCustomForms)
    if (auto* form = dynamic_cast<TForm*>(f))
      if (i++ == index) return form;
  throw EListError(SListIndexError, {index});
}

TForm* TScreen::ActiveForm() const { return dynamic_cast<TForm*>(FActiveCustomForm); }

void TScreen::AddForm(TCustomForm* form) {
  // Adding a form that is already listed does nothing, so the list holds each form once.
  if (std::find(FCustomForms.begin(), FCustomForms.end(), form) != FCustomForms.end()) return;
  FCustomForms.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
  std::erase(FCustomForms, form);
  // Removing a form also clears the active and focused references to it.
  FormDestroying(form);
}

void TScreen::FormDestroying(TCustomForm* form) {
  bool changed = false;
  if (FActiveCustomForm == form) {
    FActiveCustomForm = nullptr;
    FActiveControl = nullptr;
    changed = true;
  }
  if (FFocusedForm == form) FFocusedForm = nullptr;
  // Only clearing the active form raises OnActiveFormChange; clearing FocusedForm raises nothing.
  if (changed) OnActiveFormChange(this);
}

void TScreen::FocusChanged(TCustomForm* form, TWinControl* control) {
  // Compared before the fields are overwritten.
  const bool formChanged = FActiveCustomForm != form;
  FActiveControl = control;
  FActiveCustomForm = form;
  auto it = std::find(FCustomForms.begin(), FCustomForms.end(), form);
  // Rotating moves the form to the front and keeps the others in order: [A, B, C] with C focused
  // becomes [C, A, B]. A form not in the list leaves it unchanged.
  if (it != FCustomForms.end()) std::rotate(FCustomForms.begin(), it, it + 1);
  // OnActiveControlChange is raised on every call, OnActiveFormChange only when the form differs.
  OnActiveControlChange(this);
  if (formChanged) OnActiveFormChange(this);
}

void TScreen::ActiveControlChanged(TCustomForm* form) {
  // Only changes in the active form reach the screen.
  if (FActiveCustomForm != form) return;
  FActiveControl = form->ActiveControl();
  OnActiveControlChange(this);
}

win::HCURSOR CursorHandle(TCursor cursor) {
  // crDefault, crArrow and any value not listed below load the standard arrow.
  int id = win::IDC_ARROW;
  switch (cursor) {
    // crNone gives a null handle, which SetCursor turns into no visible cursor.
    case crNone: return nullptr;
    case crCross: id = win::IDC_CROSS; break;
    case crIBeam: id = win::IDC_IBEAM; break;
    case crSizeNESW: id = win::IDC_SIZENESW; break;
    case crSizeNS: id = win::IDC_SIZENS; break;
    case crSizeNWSE: id = win::IDC_SIZENWSE; break;
    case crSizeWE: id = win::IDC_SIZEWE; break;
    case crUpArrow: id = win::IDC_UPARROW; break;
    case crHourGlass: id = win::IDC_WAIT; break;
    case crNo: id = win::IDC_NO; break;
    case crAppStart: id = win::IDC_APPSTARTING; break;
    case crHelp: id = win::IDC_HELP; break;
    case crHandPoint: id = win::IDC_HAND; break;
    case crSizeAll: id = win::IDC_SIZEALL; break;
    default: break;
  }
  return win::LoadCursor(nullptr, win::MAKEINTRESOURCE(id));
}

void TScreen::SetCursor(TCursor value) {
  if (FCursor == value) return;
  FCursor = value;
  // crDefault is only recorded; every other value replaces the shown cursor at once.
  if (value != crDefault) win::SetCursor(CursorHandle(value));
}

int TScreen::Width() const { return win::GetSystemMetrics(win::SM_CXSCREEN); }
int TScreen::Height() const { return win::GetSystemMetrics(win::SM_CYSCREEN); }
