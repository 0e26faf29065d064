#pragma once
// TCustomEdit and TEdit: the platform's single-line edit ("Edit" class) as a
// control. The edit asks its parent for its colours with WM_CTLCOLOREDIT,
// which comes back to it as CN_CTLCOLOREDIT: it answers its Font.Color, its
// Color and a brush of that colour, so both reach the painted pixels.
#include "framework/controls/TWinControl.h"

class TCustomEdit : public TWinControl {
  UG_CLASS(TCustomEdit, TWinControl)

  explicit TCustomEdit(TComponent* owner);

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool value) { FAutoSelect = value; }
  // 0: no limit.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  // 0: the text shows as it is.
  char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  bool Modified();
  void SetModified(bool value);

  // The selection in bytes of the UTF-8 text.
  int SelStart();
  void SetSelStart(int value);
  int SelLength();
  void SetSelLength(int value);
  std::string SelText();
  void SetSelText(const std::string& value);
  void SelectAll();
  void ClearSelection();
  void Clear() { SetText({}); }

  void SetAutoSize(bool value) override;

  TNotifyEvent OnChange;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void AdjustSize() override;
  virtual void Change();

  void CNCommand(TMessage& m);
  void CMEnter(TMessage& m);
  void CMTextChanged(TMessage& m);
  void CMFontChanged(TMessage& m);

 private:
  // Height of one line of the font plus the border.
  int AutoHeight();

  TBorderStyle FBorderStyle = bsSingle;
  int FMaxLength = 0;
  char FPasswordChar = '\0';
  bool FAutoSelect = true;
  bool FReadOnly = false;
  bool FHideSelection = true;
  bool FCreating = false;
  bool FModified = false;
  // The selection while there is no window.
  int FSelStart = 0, FSelLength = 0;
};

class TEdit : public TCustomEdit {
  UG_CLASS(TEdit, TCustomEdit)

  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};
