#pragma once
// TControl: the base of everything visible. A control has bounds in its
// parent's client area, a caption, a font and a colour (each either its own or
// the parent's), a style (what it is) and a state (what it is going through),
// and receives every message through its WindowProc.
//
// Messages: Perform sends a message to WindowProc, which is the control's
// WndProc unless someone hooked it (see TWndMethod.h). WndProc does the work
// common to all messages of a kind (mouse capture, click tracking) and hands
// the message to Dispatch, which each class overrides with one switch over the
// messages it handles; what no class handles reaches DefaultHandler.
//
// Events (OnClick, OnMouseDown ...) are raised from message handlers; an
// exception that leaves a handler travels back to the window procedure that
// delivered the message, where TApplication's default handling shows it.
#include <memory>
#include <string>

#include "framework/controls/ControlMessages.h"
#include "framework/controls/ControlTypes.h"
#include "framework/controls/TWndMethod.h"
#include "framework/core/TComponent.h"
#include "framework/graphics/TColor.h"
#include "framework/graphics/TFont.h"

class TWinControl;
class TBasicAction;

class TControl : public TComponent {
  UG_CLASS(TControl, TComponent)

  explicit TControl(TComponent* owner);
  ~TControl() override;

  // ---- Messages ------------------------------------------------------------
  // The method every message goes to. Save it, replace it, put it back.
  TWndMethod WindowProc() const { return FWindowProc->Get(); }
  void SetWindowProc(const TWndMethod& method) { FWindowProc->Set(method); }
  // Sends a message to WindowProc and returns its Result.
  win::LRESULT Perform(win::UINT msg, win::WPARAM wParam = 0, win::LPARAM lParam = 0);
  win::LRESULT Perform(TMessage& message);
  virtual void WndProc(TMessage& message);
  // One switch per class over the messages it handles; the rest go on to the
  // ancestor's Dispatch and finally to DefaultHandler.
  virtual void Dispatch(TMessage& message);
  virtual void DefaultHandler(TMessage& message);

  // ---- Place ------------------------------------------------------------
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  virtual void SetBounds(int left, int top, int width, int height);
  win::RECT BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  void SetBoundsRect(const win::RECT& r) { SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top); }
  // The client area in the control's own coordinates.
  virtual win::RECT ClientRect();
  int ClientWidth() { return ClientRect().right; }
  int ClientHeight() { return ClientRect().bottom; }
  void SetClientWidth(int value) { SetClientSize(value, ClientHeight()); }
  void SetClientHeight(int value) { SetClientSize(ClientWidth(), value); }
  virtual void SetClientSize(int width, int height);
  // The screen position of the client area's top-left corner.
  virtual win::POINT ClientOrigin();
  win::POINT ClientToScreen(win::POINT p);
  win::POINT ScreenToClient(win::POINT p);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors value);
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool value);

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);
  bool IsWinControl() const;

  // ---- Look and state -----------------------------------------------------
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);
  void Show();
  void Hide() { SetVisible(false); }

  // Caption and Text are one text, read and written through WM_GETTEXT and
  // WM_SETTEXT (a windowed control keeps it in its window).
  std::string Caption() { return GetText(); }
  void SetCaption(const std::string& value) { SetText(value); }
  std::string Text() { return GetText(); }
  void SetText(const std::string& value);
  int GetTextLen();
  // Copies at most size-1 bytes and a NUL; returns the bytes copied.
  int GetTextBuf(char* buffer, int size);
  void SetTextBuf(const char* buffer);

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) { FFont->Assign(value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle value) { FControlStyle = value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState value) { FControlState = value; }

  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value) { FHint = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value);

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);

  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool value);
  bool UseRightToLeftReading() const;
  bool UseRightToLeftAlignment() const;
  // DrawText flags with DT_RTLREADING (and mirrored alignment) as the mode asks.
  win::UINT DrawTextBiDiModeFlags(win::UINT flags) const;
  win::UINT DrawTextBiDiModeFlagsReadingOnly() const;

  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* value);

  // Whether the mouse is captured by this control.
  bool MouseCapture();
  void SetMouseCapture(bool value);

  // ---- Painting -------------------------------------------------------------
  virtual void Invalidate();
  // Paints at once (a graphic control over its parent).
  virtual void Repaint();
  // Paints what is invalid now.
  virtual void Update();
  void Refresh() { Repaint(); }
  void BringToFront() { SetZOrder(true); }
  void SendToBack() { SetZOrder(false); }
  virtual void SetZOrder(bool topMost);

  // ---- Actions of the user --------------------------------------------------
  // What a click does: OnClick, or the action's Execute when OnClick is not set.
  virtual void Click();
  virtual void DblClick();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;

  // ---- Layout hooks -------------------------------------------------------
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

  // What the layout writer stores: a value of its own, not the parent's.
  bool IsColorStored() const { return !FParentColor; }
  bool IsFontStored() const { return !FParentFont; }
  bool IsShowHintStored() const { return !FParentShowHint; }
  bool IsBiDiModeStored() const { return !FParentBiDiMode; }

  // Called by the action this control is linked to when it changes.
  virtual void ActionChange(TObject* sender, bool checkDefaults);
  // Keeps the distances that the anchors fix, measured now.
  void UpdateAnchorRules();
  // Where the anchors put the control in a parent whose client area is w x h.
  win::RECT AnchoredBounds(int parentWidth, int parentHeight) const;

 protected:
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, win::POINT mousePos);
  virtual void Resize();
  // Sizes an AutoSize control to its content.
  virtual void AdjustSize() {}
  virtual void Changed();
  void RequestAlign();
  // Invalidates the control's area in its parent.
  virtual void InvalidateControl(bool isVisible, bool isOpaque);
  // The text as the windowed part does not keep it: for WM_GETTEXT and WM_SETTEXT
  // while there is no window.
  std::string GetText();
  const std::string& StoredText() const { return FText; }
  void SetStoredText(const std::string& text) { FText = text; }
  // The control's own DC (its parent's, moved and clipped, for a graphic control).
  virtual win::HDC GetDeviceContext(win::HWND& window);

  // Handlers of Dispatch.
  void WMMouseButton(TMessage& m, TMouseButton button, bool down, bool dbl);
  void WMMouseMove(TMessage& m);
  void WMMouseWheel(TMessage& m);
  void CMEnabledChanged(TMessage& m);
  void CMVisibleChanged(TMessage& m);
  void CMFontChanged(TMessage& m);
  void CMColorChanged(TMessage& m);
  void CMParentFontChanged(TMessage& m);
  void CMParentColorChanged(TMessage& m);
  void CMParentShowHintChanged(TMessage& m);
  void CMParentBiDiModeChanged(TMessage& m);
  void CMMouseEnter(TMessage& m);
  void CMMouseLeave(TMessage& m);
  void CMMouseWheel(TMessage& m);
  void CMHitTest(TMessage& m);

  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TControlStyle FControlStyle;
  TControlState FControlState;

 private:
  friend class TWinControl;
  friend class TControlCanvas;
  void FontChanged(TObject* sender);

  std::unique_ptr<TWndMethodChain> FWindowProc;
  std::string FText;
  std::unique_ptr<TFont> FFont;
  TColor FColor = clWindow;
  bool FVisible = true;
  bool FEnabled = true;
  bool FParentFont = true;
  bool FParentColor = true;
  bool FAutoSize = false;
  bool FShowHint = false;
  bool FParentShowHint = true;
  bool FParentBiDiMode = true;
  bool FApplyingParentFont = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  TCursor FCursor = crDefault;
  std::string FHint;
  TBasicAction* FAction = nullptr;
  // The bounds and the parent's client size when the anchors were last measured.
  struct TAnchorRules {
    bool Valid = false;
    int ParentWidth = 0, ParentHeight = 0;
    win::RECT Bounds;
  } FAnchorRules;
};

// The control that has the mouse captured (a graphic control captures through
// its parent's window), or nullptr.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);
