#pragma once
// TWinControl: a control with a window of its own, made when first needed
// from what CreateParams describes, and a parent of other controls.
//
// The window's class is registered under the control's class name with the
// framework's window procedure, which hands every message of the window to
// the control's WindowProc; what the control leaves to the default goes to
// the class's original procedure (DefWindowProc, or the standard control's
// procedure for a control made over "Button" or "Edit" by CreateSubClass).
//
// Notifications that the platform sends to the parent about a child
// (WM_COMMAND, WM_DRAWITEM, WM_CTLCOLOR..., WM_NOTIFY ...) are reflected to
// the child as CN_ messages, so each control handles its own.
#include <string>
#include <vector>

#include "framework/controls/TControl.h"
#include "framework/graphics/TBrush.h"
#include "platform/core/WinTypes.h"

struct TCreateParams {
  std::string Caption;
  win::DWORD Style = 0;
  win::DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  win::HWND WndParent = nullptr;
  void* Param = nullptr;
  win::WNDCLASS WindowClass;
  std::string WinClassName;
};

class TWinControl : public TControl {
  UG_CLASS(TWinControl, TControl)

  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // ---- The window -----------------------------------------------------------
  // The window, made (with those of its parents) when there is none yet.
  win::HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // Destroys the window and makes it anew (after a change of style).
  void RecreateWnd();
  // The window the control's messages came through while it had none yet.
  win::HWND WindowHandle() const { return FHandle; }
  // A window outside the framework to be the parent of a control without Parent.
  win::HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(win::HWND value);
  // Shown: visible, with every parent visible up to a showing form.
  bool Showing() const { return FShowing; }
  // The original window procedure of the window's class.
  win::WNDPROC DefWndProc() const { return FDefWndProc; }

  // ---- Children -------------------------------------------------------------
  // Graphic controls first (bottom to top), then windowed ones (bottom to top).
  int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
  TControl* Controls(int index) const;
  bool ContainsControl(TControl* control) const;
  // The child control at a point of the client area, topmost first.
  TControl* ControlAtPos(win::POINT pos, bool allowDisabled, bool allowWinControls = false);
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // Sends the message to every child until one answers non-zero.
  void Broadcast(TMessage& message);
  void NotifyControls(win::UINT msg);
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  void Realign();
  // Positions the children by Align and Anchors, then sizes an AutoSize
  // control to them.
  void AlignControl(TControl* control);
  bool AlignDisabled() const { return FAlignLevel != 0; }

  // ---- Focus and tab order --------------------------------------------------
  int TabOrder() const;
  void SetTabOrder(int value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value);
  virtual bool CanFocus();
  bool Focused() const;
  virtual void SetFocus();
  // Windowed descendants in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& list);
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent);
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

  // ---- Look -----------------------------------------------------------------
  TBrush* Brush() const { return FBrush.get(); }
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool value);
  bool ParentCtl3D() const { return FParentCtl3D; }
  bool IsCtl3DStored() const { return !FParentCtl3D; }
  void SetParentCtl3D(bool value);
  TBevelKind BevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  TBevelEdges BevelEdges() const { return FBevelEdges; }
  void SetBevelEdges(TBevelEdges value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);

  // Paints the control as it looks on screen into `dc`, its window's corner
  // at (x, y): the frame, the client area with its graphic children, then the
  // visible windowed children at their places, each cut to its parent's client
  // area. Every part goes through the control's own WindowProc, so a hooked
  // control paints its hooked look. Makes the window when there is none yet.
  void PaintTo(win::HDC dc, int x, int y);

  // Paints the graphic children, from `first` (or the bottom one) upwards,
  // each through its own WM_PAINT with the DC moved and clipped to it.
  void PaintControls(win::HDC dc, TControl* first);

  // ---- TControl ---------------------------------------------------------------
  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void SetBounds(int left, int top, int width, int height) override;
  win::RECT ClientRect() override;
  win::POINT ClientOrigin() override;
  void Invalidate() override;
  void Repaint() override;
  void Update() override;
  void SetZOrder(bool topMost) override;
  void SetParent(TWinControl* parent) override;
  void Loaded() override;
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // The message entry of the window procedure: runs WindowProc and hands an
  // exception that leaves it to the application.
  void MainWndProc(TMessage& message);
  // The window procedure of every framework window class.
  static win::LRESULT StdWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

 protected:
  virtual void CreateParams(TCreateParams& params);
  // Takes the class of a standard control (its procedure becomes DefWndProc).
  void CreateSubClass(TCreateParams& params, const char* controlClassName);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& params);
  virtual void CreateHandle();
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  virtual void DestroyHandle();
  // Paints the window's own look (the default procedure, or Paint).
  virtual void PaintWindow(win::HDC dc);
  void PaintHandler(TMessage& message);
  virtual void AlignControls(TControl* control, win::RECT& rect);
  virtual void AdjustClientRect(win::RECT&) {}
  void AdjustSize() override;
  // Sizes the client area to the bounding box of the visible children.
  virtual void DoAutoSize();
  void UpdateBounds();
  void UpdateShowing();
  void UpdateControlState();
  virtual bool DoKeyDown(TMessage& message);
  virtual bool DoKeyUp(TMessage& message);
  virtual bool DoKeyPress(TMessage& message);
  virtual void KeyDown(win::WORD& key, TShiftState shift);
  virtual void KeyUp(win::WORD& key, TShiftState shift);
  virtual void KeyPress(char32_t& key);
  virtual void DoEnter();
  virtual void DoExit();
  // Sends a reflected notification to the child whose window it names.
  bool DoControlMsg(win::HWND control, TMessage& message);
  void RemoveFocus(bool removing);
  void InvalidateControl(bool isVisible, bool isOpaque) override;
  win::HDC GetDeviceContext(win::HWND& window) override;
  // Non-client space of the bevels.
  int BevelExtent(TBevelEdge edge) const;
  // Draws the bevels into a DC whose (0, 0) is the window's corner.
  void PaintBevels(win::HDC dc);

  // Handlers of Dispatch.
  void WMPaint(TMessage& m);
  void WMEraseBkgnd(TMessage& m);
  void WMNCPaint(TMessage& m);
  void WMNCCalcSize(TMessage& m);
  void WMSize(TMessage& m);
  void WMMove(TMessage& m);
  void WMWindowPosChanged(TMessage& m);
  void WMCommand(TMessage& m);
  void WMNotify(TMessage& m);
  void WMCtlColor(TMessage& m);
  void WMOwnerItem(TMessage& m);
  void WMKeyMessage(TMessage& m);
  void WMChar(TMessage& m);
  void WMSysChar(TMessage& m);
  void WMSetFocus(TMessage& m);
  void WMKillFocus(TMessage& m);
  void WMMouseLeave(TMessage& m);
  void WMNCDestroy(TMessage& m);
  void CNKeyDown(TMessage& m);
  void CNChar(TMessage& m);
  void CNCtlColor(TMessage& m);
  void CMEnter(TMessage&) { DoEnter(); }
  void CMExit(TMessage&) { DoExit(); }
  void CMShowingChanged(TMessage& m);
  void CMVisibleChanged(TMessage& m);
  void CMEnabledChanged(TMessage& m);
  void CMColorChanged(TMessage& m);
  void CMFontChanged(TMessage& m);
  void CMTextChanged(TMessage& m);
  void CMCtl3DChanged(TMessage& m);
  void CMParentCtl3DChanged(TMessage& m);
  void CMBiDiModeChanged(TMessage& m);
  void CMRecreateWnd(TMessage& m);

  win::HWND FHandle = nullptr;
  win::WNDPROC FDefWndProc = nullptr;

 private:
  friend class TControl;
  void Insert(TControl* control);
  void Remove(TControl* control);
  void FixupTabList();
  void UpdateTabOrder(int value);
  void DestroyChildHandles();

  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FWinControls;
  std::vector<TWinControl*> FTabList;
  std::unique_ptr<TBrush> FBrush;
  win::HWND FParentWindow = nullptr;
  int FTabOrder = -1;
  int FAlignLevel = 0;
  bool FTabStop = false;
  bool FShowing = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  bool FAligning = false;
  bool FAutoSizing = false;
  bool FMouseTracking = false;
  TBevelKind FBevelKind = bkNone;
  TBevelCut FBevelInner = bvRaised;
  TBevelCut FBevelOuter = bvLowered;
  TBevelEdges FBevelEdges{beLeft, beTop, beRight, beBottom};
  int FBevelWidth = 1;
};

// The framework control whose window `handle` is, or nullptr.
TWinControl* FindControl(win::HWND handle);
// The control under a screen point (a graphic control before the windowed
// one it lies on), or nullptr.
TControl* FindDragTarget(win::POINT pos, bool allowDisabled);
// Whether `key` is the accelerator of `caption` ("&Open" has "o").
bool IsAccel(char32_t key, const std::string& caption);
