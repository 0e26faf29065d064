#pragma once
// TCustomForm and TForm: a top-level window that holds controls, keeps track
// of which of them has the focus, handles the dialog keys (Tab, Enter for the
// default button, Esc for the cancel button), and can run modally.
//
// A form class with a stored layout (registered with RegisterFormLayout) is
// filled from it after construction: AfterConstruction reads the layout and
// then raises OnCreate. Code that creates forms goes through
// TApplication::CreateForm or TCustomForm::Create, which call it; a form is
// freed with Free (or by its owner), which raises OnDestroy while the whole
// form, its controls included, is still there. A plain delete cannot: by the
// time this class's destructor runs, a descendant's handlers are gone.
#include <vector>

#include "framework/controls/TControlCanvas.h"
#include "framework/controls/TWinControl.h"

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
UG_ENUM_INFO(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp");
using TBorderIcons = TSet<TBorderIcon>;

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
UG_ENUM_INFO(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop");

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
UG_ENUM_INFO(TWindowState, "wsNormal", "wsMinimized", "wsMaximized");

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
UG_ENUM_INFO(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
             "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter");

enum TCloseAction { caNone, caHide, caFree, caMinimize };
UG_ENUM_INFO(TCloseAction, "caNone", "caHide", "caFree", "caMinimize");

using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

class TCustomForm : public TWinControl {
  UG_CLASS(TCustomForm, TWinControl)

  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  // Creates a form of class T owned by `owner` and runs AfterConstruction.
  template <class T> static T* Create(TComponent* owner) {
    T* form = new T(owner);
    try {
      form->AfterConstruction();
    } catch (...) {
      form->Free();
      throw;
    }
    return form;
  }
  // The same for a registered class; raises EInvalidOperation for a class that
  // is not a form.
  static TCustomForm* CreateOfClass(TClass formClass, TComponent* owner);

  // Reads the stored layout of the form's class (if any), then raises OnCreate.
  virtual void AfterConstruction();
  // Hides the form and raises OnDestroy; Free and the owners call it.
  virtual void BeforeDestruction();
  // BeforeDestruction, then delete.
  void Free();

  // ---- Showing ------------------------------------------------------------
  void Show();
  void Hide() { SetVisible(false); }
  // Shows the form, disables the other windows and runs a message loop until
  // ModalResult is set (or the form is closed); returns ModalResult.
  virtual int ShowModal();
  void Close();
  bool CloseQuery();
  // Frees the form once the messages that are being handled are done.
  void Release();
  bool Active() const { return FActive; }
  bool Modal() const { return FModal; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }

  // ---- Focus ------------------------------------------------------------------
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* control);
  // Moves the focus to `control`, activating the form when it is not active.
  void FocusControl(TWinControl* control);
  // Records that `control` got the focus: CM_EXIT and CM_ENTER along the
  // way, CM_FOCUSCHANGED to the form. False when the focus moved on meanwhile.
  bool SetFocusedControl(TWinControl* control);
  void DefocusControl(TWinControl* control, bool removing);
  TWinControl* FocusedControl() const { return FFocusedControl; }
  bool CanFocus() override;
  void SetFocus() override;

  // ---- Properties -------------------------------------------------------------
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle value);
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }
  // The window's icon (not owned); nullptr for the platform's default.
  win::HICON Icon() const { return FIcon; }
  void SetIcon(win::HICON value);
  TCanvas* Canvas() const { return FCanvas.get(); }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnPaint;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void PaintWindow(win::HDC dc) override;
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();
  virtual void Paint();
  void SetActive(bool value);
  void SetWindowFocus();
  void CloseModal();

  void WMActivate(TMessage& m);
  void WMClose(TMessage& m);
  void CMDialogKey(TMessage& m);
  void CMShowingChanged(TMessage& m);
  void CMActivate(TMessage& m);
  void CMDeactivate(TMessage& m);
  void CMRelease(TMessage& m);

 private:
  void DestroyOwnedComponents();
  void PlaceAtShow();

  std::unique_ptr<TControlCanvas> FCanvas;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormStyle FFormStyle = fsNormal;
  TWindowState FWindowState = wsNormal;
  TPosition FPosition = poDesigned;
  TModalResult FModalResult = mrNone;
  win::HICON FIcon = nullptr;
  bool FActive = false;
  bool FModal = false;
  bool FKeyPreview = false;
  bool FShowingNow = false;
  bool FBeforeDestructionDone = false;
};

class TForm : public TCustomForm {
  UG_CLASS(TForm, TCustomForm)

  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

// The form the control sits on (the control itself for a form), or nullptr.
TCustomForm* GetParentForm(TControl* control);
