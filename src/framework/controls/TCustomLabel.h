#pragma once
// TCustomLabel and TLabel: a caption without a window, drawn on the parent.
//
// Paint fills the background (unless Transparent) and lays the caption out
// with Alignment, Layout and WordWrap, then draws it through the virtual
// DoDrawText, which a skinned label overrides to choose its own colours. An
// AutoSize label takes the size of its text. The caption's accelerator
// ("&File") focuses FocusControl.
#include "framework/controls/TGraphicControl.h"

class TWinControl;

class TCustomLabel : public TGraphicControl {
  UG_CLASS(TCustomLabel, TGraphicControl)

  explicit TCustomLabel(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  bool Transparent() const { return !FControlStyle.Contains(csOpaque); }
  void SetTransparent(bool value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* value);
  void SetAutoSize(bool value) override;

  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  // Draws (or with DT_CALCRECT measures) the caption in `rect` with the
  // DrawText `flags`: in the font's colour, or embossed grey when disabled.
  virtual void DoDrawText(win::RECT& rect, win::UINT flags);
  // The caption as drawn: an empty caption measures as one blank line.
  virtual std::string GetLabelText();
  void AdjustBounds();
  void AdjustSize() override { AdjustBounds(); }

  void CMTextChanged(TMessage& m);
  void CMFontChanged(TMessage& m);
  void CMDialogChar(TMessage& m);

 private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  TWinControl* FFocusControl = nullptr;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
};

class TLabel : public TCustomLabel {
  UG_CLASS(TLabel, TCustomLabel)

  explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};
