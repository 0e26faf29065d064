/*
 * Implements the form's life cycle, its top-level window, showing and modal running, closing and
 * focus tracking. A form is built in two steps: the constructor, then AfterConstruction, which
 * loads the stored layout and raises OnCreate. It is torn down in two steps too:
 * BeforeDestruction, which hides it and raises OnDestroy, then delete. ShowModal, Close and
 * CloseModal share FModal and FModalResult: Close only sets the result of a modal form, and the
 * modal loop turns that result into a close. SetFocusedControl, SetActiveControl and
 * DefocusControl keep FFocusedControl and FActiveControl in step, and use gFocusCount to notice a
 * focus change made by a handler while a focus message is being sent.
 */
#include "framework/controls/TCustomForm.h"

#include <algorithm>

#include "framework/controls/FormLayouts.h"
#include "framework/controls/TApplication.h"
#include "framework/controls/TScreen.h"
#include "framework/core/ClassBuilder.h"
#include "framework/graphics/GraphicsErrors.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

UG_IMPLEMENT_CLASS(TCustomForm)
void TCustomForm::Publish(TClassBuilder<TCustomForm>& c) {
  // The defaults given here match the header's field initializers, and the constructor's
  // SetVisible(false) and SetParentFont(false).
  c.Property("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption);
  c.Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
  c.Property("AutoSize", &TCustomForm::AutoSize, &TCustomForm::SetAutoSize).Default(false);
  c.Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
  c.Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
  c.Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
  c.Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
  c.Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
  c.Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal);
  c.Redeclare("Visible").Default(false);
  // A form has its own font, always stored.
  c.Redeclare("ParentFont").Default(false);
  c.Property("OnCreate", &TCustomForm::OnCreate);
  c.Property("OnDestroy", &TCustomForm::OnDestroy);
  c.Property("OnShow", &TCustomForm::OnShow);
  c.Property("OnHide", &TCustomForm::OnHide);
  c.Property("OnPaint", &TCustomForm::OnPaint);
  c.Property("OnActivate", &TCustomForm::OnActivate);
  c.Property("OnDeactivate", &TCustomForm::OnDeactivate);
  c.Property("OnClose", &TCustomForm::OnClose);
  c.Property("OnCloseQuery", &TCustomForm::OnCloseQuery);
}

// TForm adds no published properties of its own.
UG_IMPLEMENT_CLASS(TForm)
void TForm::Publish(TClassBuilder<TForm>&) {}

namespace {

// Counts focus changes, so that a focus message can tell whether its
// receiver moved the focus somewhere else.
int gFocusCount = 0;

// True when nothing called SetFocusedControl while the message was handled. SetFocusedControl
// bumps the counter, so saved 5 against a count now at 6 means the receiver moved the focus, and
// the caller stops its own focus walk.
bool SendFocusMessage(win::HWND window, win::UINT msg) {
  const int saved = gFocusCount;
  win::SendMessage(window, msg, 0, 0);
  return saved == gFocusCount;
}

}  // namespace

// Climbs to the topmost parent and returns it only if it is a form. A control on a panel on a form
// yields that form; a form with no parent yields itself.
TCustomForm* GetParentForm(TControl* control) {
  if (control == nullptr) return nullptr;
  while (control->Parent() != nullptr) control = control->Parent();
  return dynamic_cast<TCustomForm*>(control);
}

// ---- Life ------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // The canvas points back at the form until the destructor detaches it, and gets a DC only during
  // PaintWindow.
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  // Forms start hidden, with no window, until Show or ShowModal.
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  Font()->SetColor(clWindowText);
  SetParentFont(false);
  // Paired with RemoveForm in the destructor.
  if (Screen != nullptr) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // Deleted without Free: the descendants' parts are gone, so their OnDestroy
  // handlers cannot run any more; the rest of the leave-taking still does.
  if (!FBeforeDestructionDone) {
    OnDestroy = nullptr;
    BeforeDestruction();
  }
  // These run whether or not BeforeDestruction ran first.
  if (Screen != nullptr) Screen->RemoveForm(this);
  if (Application != nullptr) Application->FormDestroyed(this);
  // The components go while the form is whole: they may still talk to it.
  DestroyOwnedComponents();
  // Detaches the canvas before the form is gone, since FCanvas itself is destroyed only after this
  // body.
  FCanvas->SetControl(nullptr);
}

TCustomForm* TCustomForm::CreateOfClass(TClass formClass, TComponent* owner) {
  // A null class gets "nil" in the message instead of being dereferenced.
  if (formClass == nullptr || !formClass->InheritsFrom(TCustomForm::StaticClass()) ||
      !formClass->CanCreateComponent())
    throw EInvalidOperation(Format("Class %s is not a form class", {formClass ? formClass->Name() : "nil"}));
  // The InheritsFrom check above is what makes this downcast valid.
  auto* form = static_cast<TCustomForm*>(formClass->CreateComponent(owner));
  try {
    // If loading or OnCreate throws, Free raises OnDestroy and deletes the form before rethrowing,
    // so the caller never holds a half-built form.
    form->AfterConstruction();
  } catch (...) {
    form->Free();
    throw;
  }
  return form;
}

void TCustomForm::AfterConstruction() {
  // The layout is read before OnCreate, so the handler sees the loaded controls and property
  // values.
  InitInheritedComponent(this, TForm::StaticClass());
  DoCreate();
  // A layout that set Visible to true gets its control state brought in line here.
  if (Visible()) UpdateControlState();
}

void TCustomForm::BeforeDestruction() {
  // The flag makes it run once, even when Free follows an owner's call or the destructor checks
  // it.
  if (FBeforeDestructionDone) return;
  FBeforeDestructionDone = true;
  Destroying();
  if (Screen != nullptr) Screen->FormDestroying(this);
  try {
    // A failure while hiding goes to the application and does not stop the teardown. Without an
    // application it is dropped, and OnDestroy still runs.
    if (FFormStyle != fsMDIChild && Visible()) Hide();
  } catch (...) {
    if (Application != nullptr) Application->HandleException(this);
  }
  DoDestroy();
}

void TCustomForm::Free() {
  BeforeDestruction();
  delete this;
}

void TCustomForm::DestroyOwnedComponents() {
  // Works from the last component back. RemoveComponent runs before delete, so the count drops
  // each pass: with three components it deletes indexes 2, 1 and 0.
  while (ComponentCount() > 0) {
    TComponent* c = Components(ComponentCount() - 1);
    // A child form gets its OnDestroy while it is still whole, since its own destructor would
    // otherwise clear the handler.
    if (auto* form = dynamic_cast<TCustomForm*>(c)) form->BeforeDestruction();
    RemoveComponent(c);
    delete c;
  }
}

void TCustomForm::DoCreate() {
  // With an application, a failing OnCreate is reported and construction goes on. Only without one
  // does it propagate, and Create or CreateOfClass then frees the form.
  try {
    OnCreate(this);
  } catch (...) {
    if (Application == nullptr) throw;
    Application->HandleException(this);
  }
}

void TCustomForm::DoDestroy() {
  // Same routing as DoCreate; BeforeDestruction relies on it to keep teardown going.
  try {
    OnDestroy(this);
  } catch (...) {
    if (Application == nullptr) throw;
    Application->HandleException(this);
  }
}

// ---- The window ------------------------------------------------------------------

void TCustomForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // A form with neither a parent control nor a parent window becomes a top-level window owned by
  // the application's window, without child styles.
  if (FParent == nullptr && ParentWindow() == nullptr) {
    params.WndParent = Application != nullptr ? Application->Handle() : nullptr;
    params.Style &= ~(win::WS_CHILD | win::WS_GROUP | win::WS_TABSTOP);
  }
  // Replaces the inherited class style instead of adding to it.
  params.WindowClass.style = win::CS_DBLCLKS;
  if (FPosition == poDefault || FPosition == poDefaultPosOnly) {
    params.X = win::CW_USEDEFAULT;
    params.Y = win::CW_USEDEFAULT;
  }
  // A local copy, trimmed below per border style, so FBorderIcons keeps what the user set.
  TBorderIcons icons = FBorderIcons;
  switch (FBorderStyle) {
    case bsNone:
      if (FParent == nullptr && ParentWindow() == nullptr) params.Style |= win::WS_POPUP;
      icons = {};
      break;
    case bsSingle:
    case bsToolWindow:
      params.Style |= win::WS_CAPTION | win::WS_BORDER;
      break;
    case bsSizeable:
    case bsSizeToolWin:
      params.Style |= win::WS_CAPTION | win::WS_THICKFRAME;
      break;
    case bsDialog:
      params.Style |= win::WS_POPUP | win::WS_CAPTION;
      params.ExStyle |= win::WS_EX_DLGMODALFRAME | win::WS_EX_WINDOWEDGE;
      // Set intersection: a dialog keeps at most the system menu and help, so {biSystemMenu,
      // biMinimize, biHelp} becomes {biSystemMenu, biHelp}.
      icons = icons * TBorderIcons{biSystemMenu, biHelp};
      params.WindowClass.style |= win::CS_DBLCLKS | win::CS_SAVEBITS;
      break;
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) {
    params.ExStyle |= win::WS_EX_TOOLWINDOW;
    icons = icons * TBorderIcons{biSystemMenu};
  }
  // Only these styles get minimize and maximize boxes, or start minimized or maximized.
  if (FBorderStyle == bsSingle || FBorderStyle == bsSizeable || FBorderStyle == bsNone) {
    if (icons.Contains(biMinimize)) params.Style |= win::WS_MINIMIZEBOX;
    if (icons.Contains(biMaximize)) params.Style |= win::WS_MAXIMIZEBOX;
    if (FWindowState == wsMinimized)
      params.Style |= win::WS_MINIMIZE;
    else if (FWindowState == wsMaximized)
      params.Style |= win::WS_MAXIMIZE;
  }
  if (icons.Contains(biSystemMenu)) params.Style |= win::WS_SYSMENU;
  // Tested on the trimmed set: a sizeable form with the default minimize and maximize icons gets
  // no help button even with biHelp.
  if (icons.Contains(biHelp) &&
      (FBorderStyle == bsDialog || (!icons.Contains(biMinimize) && !icons.Contains(biMaximize))))
    params.ExStyle |= win::WS_EX_CONTEXTHELP;
  if (FFormStyle == fsStayOnTop) params.ExStyle |= win::WS_EX_TOPMOST;
}

void TCustomForm::CreateWnd() {
  // Runs on every creation, RecreateWnd included, so the icon survives style changes.
  TWinControl::CreateWnd();
  if (FIcon != nullptr) {
    win::SendMessage(FHandle, win::WM_SETICON, win::ICON_BIG, reinterpret_cast<win::LPARAM>(FIcon));
    win::SendMessage(FHandle, win::WM_SETICON, win::ICON_SMALL, reinterpret_cast<win::LPARAM>(FIcon));
  }
}

void TCustomForm::DestroyWnd() {
  // The canvas drops its handle before the window it belongs to is destroyed.
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}

void TCustomForm::SetIcon(win::HICON value) {
  // Stored even without a window; CreateWnd applies it later. The form never destroys the icon.
  FIcon = value;
  if (FHandle != nullptr) {
    win::SendMessage(FHandle, win::WM_SETICON, win::ICON_BIG, reinterpret_cast<win::LPARAM>(value));
    win::SendMessage(FHandle, win::WM_SETICON, win::ICON_SMALL, reinterpret_cast<win::LPARAM>(value));
  }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  // Border styles take effect only through CreateParams, so the window must be rebuilt.
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
  if (FBorderIcons == value) return;
  FBorderIcons = value;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle value) {
  if (FFormStyle == value) return;
  // Rejected before storing, so the old style stays. Stay-on-top is switched live here, and
  // through WS_EX_TOPMOST at creation.
  if (value == fsMDIChild || value == fsMDIForm) throw EInvalidOperation("Multiple-document forms are not supported");
  FFormStyle = value;
  if (FHandle != nullptr)
    win::SetWindowPos(FHandle, value == fsStayOnTop ? win::HWND_TOPMOST : win::HWND_NOTOPMOST, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState value) {
  if (FWindowState == value) return;
  FWindowState = value;
  if (FHandle != nullptr && Showing()) {
    // Indexed by the enum's value: wsNormal 0, wsMinimized 1, wsMaximized 2. While the form is
    // hidden the value is only stored, and CMShowingChanged applies it when the form is shown.
    static constexpr int commands[] = {win::SW_SHOWNORMAL, win::SW_MINIMIZE, win::SW_SHOWMAXIMIZED};
    win::ShowWindow(FHandle, commands[value]);
  }
}

void TCustomForm::PaintWindow(win::HDC dc) {
  // The DC is bound for the length of Paint only, and both paths unbind it and unlock the canvas.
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

void TCustomForm::Paint() { OnPaint(this); }

// ---- Showing ---------------------------------------------------------------------

void TCustomForm::Show() {
  // Showing goes through Visible, which reaches CMShowingChanged.
  SetVisible(true);
  BringToFront();
}

void TCustomForm::DoShow() { OnShow(this); }
void TCustomForm::DoHide() { OnHide(this); }

void TCustomForm::PlaceAtShow() {
  TCustomForm* center = nullptr;
  // The screen-centred positions leave center null, and so do the others when no form is found.
  // Any other position returns with the bounds untouched.
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
      break;
    case poMainFormCenter:
      center = Application != nullptr ? Application->MainForm() : nullptr;
      break;
    case poOwnerFormCenter:
      center = dynamic_cast<TCustomForm*>(Owner());
      break;
    default:
      return;
  }
  int x, y;
  // Centres on the other form only if it exists, is not this form and has a window. Otherwise it
  // uses the screen: a 320-pixel form on a 1024-pixel screen gets x = 352.
  if (center != nullptr && center != this && center->HandleAllocated()) {
    x = center->Left() + (center->Width() - Width()) / 2;
    y = center->Top() + (center->Height() - Height()) / 2;
  } else {
    x = (win::GetSystemMetrics(win::SM_CXSCREEN) - Width()) / 2;
    y = (win::GetSystemMetrics(win::SM_CYSCREEN) - Height()) / 2;
  }
  // A form larger than the screen is pinned at 0 instead of a negative place.
  SetBounds(std::max(x, 0), std::max(y, 0), Width(), Height());
  // Centring happens once; later shows find poDesigned and leave the form where it is.
  FPosition = poDesigned;
}

void TCustomForm::CMShowingChanged(TMessage&) {
  // Guards against a nested showing change from a show or hide handler; the flag is reset on both
  // paths.
  if (FShowingNow) throw EInvalidOperation("Cannot change Visible in OnShow or OnHide");
  FShowingNow = true;
  try {
    if (Showing()) {
      try {
        // OnShow runs before placing and showing, so a handler's size changes are used by the
        // centring.
        DoShow();
      } catch (...) {
        if (Application == nullptr) throw;
        Application->HandleException(this);
      }
      PlaceAtShow();
      if (FWindowState == wsMinimized)
        win::ShowWindow(FHandle, win::SW_SHOWMINNOACTIVE);
      else if (FWindowState == wsMaximized)
        win::ShowWindow(FHandle, win::SW_SHOWMAXIMIZED);
      else
        win::ShowWindow(FHandle, win::SW_SHOWNORMAL);
    } else {
      try {
        DoHide();
      } catch (...) {
        if (Application == nullptr) throw;
        Application->HandleException(this);
      }
      // A modal form is hidden without moving, sizing, reordering or activating another window.
      if (FModal)
        win::SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                          win::SWP_HIDEWINDOW | win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER |
                              win::SWP_NOACTIVATE);
      else
        win::ShowWindow(FHandle, win::SW_HIDE);
    }
  } catch (...) {
    FShowingNow = false;
    throw;
  }
  FShowingNow = false;
}

int TCustomForm::ShowModal() {
  // Only a hidden, enabled form that is not already modal can run modally.
  if (Visible() || !Enabled() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  // Ends any mouse capture held by another window before the loop starts.
  if (win::HWND capture = win::GetCapture()) win::SendMessage(capture, win::WM_CANCELMODE, 0, 0);
  win::ReleaseCapture();
  FModal = true;
  win::HWND activeWindow = win::GetActiveWindow();
  std::vector<win::HWND> disabled = DisableTaskWindows(nullptr);
  // Runs on both the normal and the failing path: it re-enables the disabled windows, reactivates
  // the previously active window and clears FModal.
  auto restore = [&] {
    EnableTaskWindows(disabled);
    if (activeWindow != nullptr && win::IsWindow(activeWindow)) win::SetActiveWindow(activeWindow);
    FModal = false;
  };
  int result = mrNone;
  try {
    Show();
    try {
      win::SendMessage(Handle(), CM_ACTIVATE, 0, 0);
      // Cleared after Show, so a ModalResult set while showing does not end the loop at once.
      FModalResult = mrNone;
      do {
        Application->HandleMessage();
        // Application termination ends the loop as mrCancel. Any other result set by a button or
        // Close goes through CloseModal, which may reset it to mrNone and keep looping.
        if (Application->Terminated())
          FModalResult = mrCancel;
        else if (FModalResult != mrNone)
          CloseModal();
      } while (FModalResult == mrNone);
      result = FModalResult;
      win::SendMessage(Handle(), CM_DEACTIVATE, 0, 0);
      // If something else took activation meanwhile, restore leaves it there instead of
      // reactivating the old window.
      if (win::GetActiveWindow() != FHandle) activeWindow = nullptr;
    } catch (...) {
      Hide();
      throw;
    }
    Hide();
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return result;
}

void TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  // A vetoed CloseQuery keeps caNone. OnClose may also choose caNone, which puts the result back
  // to mrNone so the loop goes on.
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  switch (action) {
    case caNone: FModalResult = mrNone; break;
    // caFree posts a release and keeps the result, so the loop ends. caHide and caMinimize also
    // end it, and ShowModal then hides the form.
    case caFree: Release(); break;
    default: break;
  }
}

bool TCustomForm::CloseQuery() {
  // Closing is allowed unless an OnCloseQuery handler clears the flag.
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) { OnClose(this, action); }

void TCustomForm::Close() {
  // A modal form only sets the result; the query and OnClose run in CloseModal from the loop.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form ends the application, whatever action OnClose chose other than caNone.
  if (Application != nullptr && Application->MainForm() == this)
    Application->Terminate();
  else if (action == caHide)
    Hide();
  else if (action == caMinimize)
    SetWindowState(wsMinimized);
  else
    Release();
}

void TCustomForm::Release() {
  // Posting defers the free until the handlers on the stack have returned. If the post fails, the
  // form is freed at once.
  if (FHandle != nullptr && win::PostMessage(FHandle, CM_RELEASE, 0, 0)) return;
  // Without a window there is nothing in flight: free at once.
  Free();
}

void TCustomForm::CMRelease(TMessage&) { Free(); }

// ---- Focus -----------------------------------------------------------------------

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (FActiveControl == control) return;
  // The control must be on this form and not be the form itself. While loading, CanFocus is
  // skipped.
  if (control != nullptr &&
      (control == this || GetParentForm(control) != this ||
       (!ComponentState().Contains(csLoading) && !control->CanFocus())))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = control;
  // While loading, the control is only stored; otherwise an active form moves the window focus
  // now.
  if (!ComponentState().Contains(csLoading)) {
    if (FActive) SetWindowFocus();
    if (Screen != nullptr) Screen->ActiveControlChanged(this);
  }
}

void TCustomForm::FocusControl(TWinControl* control) {
  const bool wasActive = FActive;
  SetActiveControl(control);
  // An inactive form is focused as a whole, and activation then focuses ActiveControl through
  // SetActive.
  if (!wasActive) SetFocus();
}

// Only the form's own Visible and Enabled are checked.
bool TCustomForm::CanFocus() { return Visible() && Enabled(); }

void TCustomForm::SetFocus() {
  if (FActive) return;
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  SetWindowFocus();
}

void TCustomForm::SetWindowFocus() {
  win::HWND focus = FActiveControl != nullptr ? FActiveControl->Handle() : Handle();
  if (focus == nullptr) return;
  // CM_UIACTIVATE is sent only if the focus really landed on that window.
  if (win::GetFocus() != focus) win::SetFocus(focus);
  if (win::GetFocus() == focus) win::SendMessage(focus, CM_UIACTIVATE, 0, 0);
}

void TCustomForm::SetActive(bool value) {
  FActive = value;
  if (!value) return;
  // With no control chosen, FindNextControl supplies one starting from none, before the focus is
  // set.
  if (FActiveControl == nullptr) FActiveControl = FindNextControl(nullptr, true, true, false);
  SetWindowFocus();
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
  // Bumped first, so any SendFocusMessage already in progress on the stack sees that the focus
  // moved.
  ++gFocusCount;
  FActiveControl = control != this ? control : nullptr;
  if (Screen != nullptr) Screen->FocusChanged(this, control);
  // A nested call for a control already being focused returns false. The done lambda clears the
  // flag on every exit.
  if (control->ControlState().Contains(csFocusing)) return false;
  control->SetControlState(control->ControlState() + csFocusing);
  auto done = [&](bool result) {
    control->SetControlState(control->ControlState() - csFocusing);
    return result;
  };
  try {
    // Switching forms: the old focused form gets CM_DEACTIVATE and this one CM_ACTIVATE. If either
    // handler moves the focus, the walk stops.
    if (Screen != nullptr && Screen->FocusedForm() != this) {
      if (TCustomForm* previous = Screen->FocusedForm()) {
        Screen->SetFocusedForm(nullptr);
        if (previous->HandleAllocated() && !SendFocusMessage(previous->WindowHandle(), CM_DEACTIVATE))
          return done(false);
      }
      Screen->SetFocusedForm(this);
      if (!SendFocusMessage(Handle(), CM_ACTIVATE)) return done(false);
    }
    if (FFocusedControl == nullptr) FFocusedControl = this;
    if (FFocusedControl != control) {
      // Climbs from the current focus to the first ancestor that contains the target, sending
      // CM_EXIT to each control left. The pointer is moved before each send, so a handler sees the
      // state updated.
      while (FFocusedControl != nullptr && !FFocusedControl->ContainsControl(control)) {
        win::HWND window = FFocusedControl->WindowHandle();
        FFocusedControl = FFocusedControl->Parent();
        if (window != nullptr && !SendFocusMessage(window, CM_EXIT)) return done(false);
      }
      // Walks down from that ancestor, entering one child at a time on the path to the target.
      // With focus in edit E1 on panel A and target E2 on panel B, the sends are: exit E1, exit A,
      // enter B, enter E2.
      while (FFocusedControl != control) {
        TWinControl* next = control;
        while (next->Parent() != FFocusedControl) next = next->Parent();
        FFocusedControl = next;
        if (!SendFocusMessage(next->Handle(), CM_ENTER)) return done(false);
      }
      Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<win::LPARAM>(control));
    }
  } catch (...) {
    done(false);
    throw;
  }
  return done(true);
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
  // When a subtree is being removed, the focus pointer moves to the subtree's parent so it no
  // longer points into the removed controls.
  if (removing && control->ContainsControl(FFocusedControl)) FFocusedControl = control->Parent();
  if (control->ContainsControl(FActiveControl)) {
    FActiveControl = nullptr;
    if (Screen != nullptr) Screen->ActiveControlChanged(this);
  }
}

// ---- Messages --------------------------------------------------------------------

void TCustomForm::Activate() { OnActivate(this); }
void TCustomForm::Deactivate() { OnDeactivate(this); }

void TCustomForm::CMActivate(TMessage&) { Activate(); }
void TCustomForm::CMDeactivate(TMessage&) { Deactivate(); }

// Any state other than WA_INACTIVE counts as active.
void TCustomForm::WMActivate(TMessage& m) { SetActive(win::LOWORD(m.WParam) != win::WA_INACTIVE); }

// The system close goes through Close, so OnCloseQuery and OnClose apply.
void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::CMDialogKey(TMessage& m) {
  // Dialog keys are handled only while Alt is up, since a negative key state means the key is
  // down.
  if (win::GetKeyState(win::VK_MENU) >= 0) {
    switch (static_cast<int>(m.WParam)) {
      case win::VK_TAB:
        // Ctrl+Tab is left to the broadcast. Plain Tab moves forward, and Shift+Tab moves back.
        if (win::GetKeyState(win::VK_CONTROL) >= 0) {
          SelectNext(FActiveControl, win::GetKeyState(win::VK_SHIFT) >= 0, true);
          m.Result = 1;
          return;
        }
        break;
      case win::VK_LEFT:
      case win::VK_RIGHT:
      case win::VK_UP:
      case win::VK_DOWN:
        if (FActiveControl != nullptr && FActiveControl->Parent() != nullptr) {
          // Arrows move among the active control's siblings, forward for right and down. They
          // return without broadcasting even when nothing moved.
          FActiveControl->Parent()->SelectNext(FActiveControl, m.WParam == win::VK_RIGHT || m.WParam == win::VK_DOWN,
                                               false);
          m.Result = 1;
        }
        return;
    }
  }
  // Keys not handled here go to the child controls.
  Broadcast(m);
}

void TCustomForm::Dispatch(TMessage& m) {
  // Messages the form handles itself; everything else goes to TWinControl.
  switch (m.Msg) {
    case win::WM_ACTIVATE: WMActivate(m); return;
    case win::WM_CLOSE: WMClose(m); return;
    case CM_DIALOGKEY: CMDialogKey(m); return;
    case CM_SHOWINGCHANGED: CMShowingChanged(m); return;
    case CM_ACTIVATE: CMActivate(m); return;
    case CM_DEACTIVATE: CMDeactivate(m); return;
    case CM_RELEASE: CMRelease(m); return;
    default: TWinControl::Dispatch(m); return;
  }
}
