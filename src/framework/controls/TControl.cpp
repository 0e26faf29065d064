/*
 * Implements the base of every control, windowed or not: published properties, shift-state
 * helpers, mouse capture, message routing, geometry with anchors, the font, colour, hint and bidi
 * settings inherited from the parent, action links, and painting through the parent. Every message
 * goes through Perform into FWindowProc's chain, whose default method is WndProc. WndProc adjusts
 * mouse messages and hands them to Dispatch, which routes them to the WM_ and CM_ handlers and
 * sends the rest to DefaultHandler. A control without a window keeps its text in FText and paints
 * on its parent's window. Setters change state first and then Perform a CM_ notification, so
 * descendants can react.
 */
#include "framework/controls/TControl.h"

#include <algorithm>
#include <cstring>

#include "framework/controls/TApplication.h"
#include "framework/controls/TBasicAction.h"
#include "framework/controls/TCustomForm.h"
#include "framework/controls/TWinControl.h"
#include "framework/core/ClassBuilder.h"
#include "framework/graphics/GraphicsErrors.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

UG_IMPLEMENT_CLASS(TControl)
void TControl::Publish(TClassBuilder<TControl>& c) {
  c.Property("Left", &TControl::Left, &TControl::SetLeft);
  c.Property("Top", &TControl::Top, &TControl::SetTop);
  c.Property("Width", &TControl::Width, &TControl::SetWidth);
  c.Property("Height", &TControl::Height, &TControl::SetHeight);
  c.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
  c.Property("Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop});
  c.Property("Action", &TControl::Action, &TControl::SetAction);
  c.Property("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode)
      .Stored(&TControl::IsBiDiModeStored);
  c.Property("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
  c.Property("Color", &TControl::Color, &TControl::SetColor)
      .Idents(kColorIdents)
      .Stored(&TControl::IsColorStored);
  c.Property("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
  c.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  c.Property("Font", &TControl::Font).Stored(&TControl::IsFontStored);
  c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
  c.Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
  c.Property("Hint", &TControl::Hint, &TControl::SetHint);
  c.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
      .Stored(&TControl::IsShowHintStored);
  c.Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
  c.Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  c.Property("OnClick", &TControl::OnClick);
  c.Property("OnDblClick", &TControl::OnDblClick);
  c.Property("OnMouseDown", &TControl::OnMouseDown);
  c.Property("OnMouseUp", &TControl::OnMouseUp);
  c.Property("OnMouseMove", &TControl::OnMouseMove);
  c.Property("OnMouseEnter", &TControl::OnMouseEnter);
  c.Property("OnMouseLeave", &TControl::OnMouseLeave);
  c.Property("OnMouseWheel", &TControl::OnMouseWheel);
  c.Property("OnResize", &TControl::OnResize);
}

// ---- Shift states -------------------------------------------------------------

TShiftState MouseKeysToShiftState(win::WPARAM keys) {
  // Mouse key flags carry no Alt bit, so Alt is read from the current key state.
  TShiftState s;
  if (keys & win::MK_SHIFT) s.Include(ssShift);
  if (keys & win::MK_CONTROL) s.Include(ssCtrl);
  if (keys & win::MK_LBUTTON) s.Include(ssLeft);
  if (keys & win::MK_RBUTTON) s.Include(ssRight);
  if (keys & win::MK_MBUTTON) s.Include(ssMiddle);
  if (win::GetKeyState(win::VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

TShiftState KeyboardStateToShiftState() {
  TShiftState s;
  if (win::GetKeyState(win::VK_SHIFT) < 0) s.Include(ssShift);
  if (win::GetKeyState(win::VK_CONTROL) < 0) s.Include(ssCtrl);
  if (win::GetKeyState(win::VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

TShiftState KeyDataToShiftState(win::LPARAM keyData) {
  TShiftState s;
  if (win::GetKeyState(win::VK_SHIFT) < 0) s.Include(ssShift);
  if (win::GetKeyState(win::VK_CONTROL) < 0) s.Include(ssCtrl);
  // Bit 29 of a key message's lParam is its context code, set when Alt was held as the key was
  // pressed.
  if (static_cast<std::uint32_t>(keyData) & 0x20000000u) s.Include(ssAlt);
  return s;
}

// ---- Capture --------------------------------------------------------------------

namespace {
// The graphic control holding the capture. The platform capture itself sits on its parent's
// window, because only a windowed control has a window to capture with.
TControl* gCaptureControl = nullptr;
}

TControl* GetCaptureControl() {
  win::HWND capture = win::GetCapture();
  // No capture at all means any earlier capture has ended, so the remembered graphic control is
  // forgotten.
  if (capture == nullptr) {
    gCaptureControl = nullptr;
    return nullptr;
  }
  TWinControl* owner = FindControl(capture);
  // The graphic control is returned only while the capture still sits on its own parent's window;
  // otherwise the result is the framework control of the capturing window, or null if that window
  // has none.
  if (gCaptureControl != nullptr && gCaptureControl->Parent() == owner && owner != nullptr) return gCaptureControl;
  return owner;
}

void SetCaptureControl(TControl* control) {
  // Any earlier capture ends first, so a call with null only releases.
  win::ReleaseCapture();
  gCaptureControl = nullptr;
  if (control == nullptr) return;
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    win::SetCapture(w->Handle());
    return;
  }
  // A graphic control without a parent cannot capture, and nothing is captured then.
  if (control->Parent() == nullptr) return;
  gCaptureControl = control;
  win::SetCapture(control->Parent()->Handle());
}

// ---- Life ------------------------------------------------------------------------

TControl::TControl(TComponent* owner)
    : TComponent(owner),
      FWindowProc(std::make_unique<TWndMethodChain>(TWndMethod(this, &TControl::WndProc))),
      FFont(std::make_unique<TFont>()) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FFont->OnChange = TNotifyEvent::Bind(this, &TControl::FontChanged);
}

TControl::~TControl() {
  Destroying();
  // Unlinks from the application, the capture, the action and then the parent. The font's OnChange
  // is cleared last, so no later change of the font reaches FontChanged.
  if (Application != nullptr) Application->ControlDestroyed(this);
  if (gCaptureControl == this) SetCaptureControl(nullptr);
  if (FAction != nullptr) FAction->UnRegisterClient(this);
  // A windowed control leaves its parent in its own destructor, while it is
  // still whole; a graphic one does here.
  if (FParent != nullptr) FParent->RemoveControl(this);
  FFont->OnChange = nullptr;
}

bool TControl::IsWinControl() const { return dynamic_cast<const TWinControl*>(this) != nullptr; }

// ---- Messages --------------------------------------------------------------------

win::LRESULT TControl::Perform(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  // The message starts with Result 0, so a message that no handler answers returns 0.
  TMessage m{msg, wParam, lParam, 0};
  FWindowProc->Call(m);
  return m.Result;
}

win::LRESULT TControl::Perform(TMessage& message) {
  FWindowProc->Call(message);
  return message.Result;
}

void TControl::WndProc(TMessage& m) {
  if (m.Msg >= win::WM_MOUSEFIRST && m.Msg <= win::WM_MOUSELAST) {
    // Without csDoubleClicks a double click becomes the matching button-down. Each DBLCLK code
    // sits the same distance above its DOWN code, so one subtraction serves all three buttons.
    if (!FControlStyle.Contains(csDoubleClicks)) {
      switch (m.Msg) {
        case win::WM_LBUTTONDBLCLK:
        case win::WM_RBUTTONDBLCLK:
        case win::WM_MBUTTONDBLCLK:
          m.Msg -= win::WM_LBUTTONDBLCLK - win::WM_LBUTTONDOWN;
          break;
      }
    }
    switch (m.Msg) {
      case win::WM_LBUTTONDOWN:
      case win::WM_LBUTTONDBLCLK:
        // csLButtonDown follows the left button as this control sees it, after the rewrite above.
        FControlState.Include(csLButtonDown);
        break;
      case win::WM_LBUTTONUP:
        FControlState.Exclude(csLButtonDown);
        break;
    }
  }
  Dispatch(m);
}

void TControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case win::WM_LBUTTONDOWN: WMMouseButton(m, mbLeft, true, false); return;
    case win::WM_LBUTTONDBLCLK: WMMouseButton(m, mbLeft, true, true); return;
    case win::WM_LBUTTONUP: WMMouseButton(m, mbLeft, false, false); return;
    case win::WM_RBUTTONDOWN: WMMouseButton(m, mbRight, true, false); return;
    case win::WM_RBUTTONDBLCLK: WMMouseButton(m, mbRight, true, true); return;
    case win::WM_RBUTTONUP: WMMouseButton(m, mbRight, false, false); return;
    case win::WM_MBUTTONDOWN: WMMouseButton(m, mbMiddle, true, false); return;
    case win::WM_MBUTTONDBLCLK: WMMouseButton(m, mbMiddle, true, true); return;
    case win::WM_MBUTTONUP: WMMouseButton(m, mbMiddle, false, false); return;
    case win::WM_MOUSEMOVE: WMMouseMove(m); return;
    case win::WM_MOUSEWHEEL: WMMouseWheel(m); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(m); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(m); return;
    case CM_FONTCHANGED: CMFontChanged(m); return;
    case CM_COLORCHANGED: CMColorChanged(m); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(m); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(m); return;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(m); return;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(m); return;
    case CM_MOUSEENTER: CMMouseEnter(m); return;
    case CM_MOUSELEAVE: CMMouseLeave(m); return;
    case CM_MOUSEWHEEL: CMMouseWheel(m); return;
    case CM_HITTEST: CMHitTest(m); return;
    default: DefaultHandler(m); return;
  }
}

// A control without a window keeps its text itself.
void TControl::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case win::WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(m.LParam);
      const int size = static_cast<int>(m.WParam);
      // A null buffer or a size of zero copies nothing and returns 0.
      if (buffer == nullptr || size <= 0) {
        m.Result = 0;
        return;
      }
      // At most size-1 bytes are copied, which leaves room for the terminator, and n then backs
      // off over continuation bytes (10xxxxxx). Example: FText is "é" (C3 A9) and size is 2. n
      // starts at 1, FText[1] is A9, a continuation byte, so n drops to 0 and an empty string is
      // returned rather than a lone C3.
      int n = std::min(static_cast<int>(FText.size()), size - 1);
      // Never cut a UTF-8 character in half.
      while (n > 0 && n < static_cast<int>(FText.size()) && (static_cast<unsigned char>(FText[n]) & 0xC0) == 0x80) --n;
      std::memcpy(buffer, FText.data(), static_cast<std::size_t>(n));
      buffer[n] = '\0';
      // Result counts the bytes copied, not the terminator.
      m.Result = n;
      return;
    }
    case win::WM_GETTEXTLENGTH:
      // The length is in bytes of UTF-8, not in characters.
      m.Result = static_cast<win::LRESULT>(FText.size());
      return;
    case win::WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char*>(m.LParam);
      // A null pointer clears the text.
      FText = text != nullptr ? text : "";
      m.Result = 1;
      return;
    }
    default:
      return;
  }
}

void TControl::WMMouseButton(TMessage& m, TMouseButton button, bool down, bool dbl) {
  // DefaultHandler runs before the events, so any default processing by a descendant's override
  // happens first.
  DefaultHandler(m);
  // ssDouble marks only the down message of a double click.
  const TShiftState shift = MouseKeysToShiftState(m.WParam) + (dbl ? TShiftState{ssDouble} : TShiftState{});
  if (down) {
    if (button == mbLeft) {
      // Left down captures the mouse, so the matching up arrives here even outside the control;
      // csClicked arms a click.
      if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
      if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
      if (dbl) DblClick();
    }
    MouseDown(button, shift, m.XPos(), m.YPos());
    return;
  }
  if (button == mbLeft) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    // A click fires only when the left button went down on this control and comes up inside its
    // client rectangle; releasing outside cancels it. The capture is released before Click runs.
    if (FControlState.Contains(csClicked)) {
      FControlState.Exclude(csClicked);
      const win::POINT p{m.XPos(), m.YPos()};
      const win::RECT r = ClientRect();
      if (win::PtInRect(&r, p)) Click();
    }
  }
  MouseUp(button, shift, m.XPos(), m.YPos());
}

void TControl::WMMouseMove(TMessage& m) {
  DefaultHandler(m);
  MouseMove(MouseKeysToShiftState(m.WParam), m.XPos(), m.YPos());
}

void TControl::WMMouseWheel(TMessage& m) {
  // A control that does not take the wheel leaves it to its window's class.
  m.Result = Perform(CM_MOUSEWHEEL, m.WParam, m.LParam);
  if (m.Result == 0) DefaultHandler(m);
}

void TControl::CMMouseWheel(TMessage& m) {
  // LOWORD of wParam holds the key flags and HIWORD holds the signed wheel delta.
  const TShiftState shift = MouseKeysToShiftState(win::LOWORD(m.WParam));
  const int delta = win::GET_WHEEL_DELTA_WPARAM(m.WParam);
  const win::POINT pos{win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam)};
  m.Result = 0;
  // If DoMouseWheel does not take the wheel, the parent is asked in turn, so the wheel bubbles up.
  // At a control with no parent the Result stays 0.
  if (DoMouseWheel(shift, delta, pos))
    m.Result = 1;
  else if (FParent != nullptr)
    m.Result = FParent->Perform(CM_MOUSEWHEEL, m.WParam, m.LParam);
}

// A graphic control answers HTCLIENT for every point it is asked about.
void TControl::CMHitTest(TMessage& m) { m.Result = win::HTCLIENT; }

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

// The area is invalidated whether the control was shown or hidden. Erasing is skipped only when it
// is now visible and opaque, since it will then cover its whole rectangle.
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque)); }

void TControl::CMFontChanged(TMessage&) {
  Invalidate();
  AdjustSize();
}

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage& m) {
  // Does nothing when the control has its own font or no parent.
  if (!FParentFont || FParent == nullptr) return;
  // wParam non-zero: lParam carries the font to take.
  TFont* source = m.WParam != 0 ? reinterpret_cast<TFont*>(m.LParam) : FParent->Font();
  // FApplyingParentFont tells FontChanged that this change comes from the parent, so FParentFont
  // stays true. The flag is reset on both paths, also when Assign throws.
  FApplyingParentFont = true;
  try {
    FFont->Assign(source);
  } catch (...) {
    FApplyingParentFont = false;
    throw;
  }
  FApplyingParentFont = false;
}

void TControl::CMParentColorChanged(TMessage& m) {
  if (!FParentColor || FParent == nullptr) return;
  // As with the font, a non-zero wParam means lParam carries the colour to take.
  const TColor color = m.WParam != 0 ? static_cast<TColor>(m.LParam) : FParent->Color();
  SetColor(color);
  // SetColor cleared FParentColor, so it is set back and the colour goes on following the parent.
  FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (FParentShowHint && FParent != nullptr) {
    SetShowHint(FParent->ShowHint());
    // SetShowHint cleared FParentShowHint, so it is restored here.
    FParentShowHint = true;
  }
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (FParentBiDiMode && FParent != nullptr) {
    SetBiDiMode(FParent->BiDiMode());
    // SetBiDiMode cleared FParentBiDiMode, so it is restored here.
    FParentBiDiMode = true;
  }
}

void TControl::CMMouseEnter(TMessage&) { OnMouseEnter(this); }

void TControl::CMMouseLeave(TMessage&) { OnMouseLeave(this); }

// ---- Events ---------------------------------------------------------------------

void TControl::Click() {
  // OnClick takes precedence: when both are set, the action's Execute is not run.
  if (OnClick.Assigned())
    OnClick(this);
  else if (FAction != nullptr)
    FAction->Execute();
}

void TControl::DblClick() { OnDblClick(this); }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { OnMouseUp(this, button, shift, x, y); }

void TControl::MouseMove(TShiftState shift, int x, int y) { OnMouseMove(this, shift, x, y); }

bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, win::POINT mousePos) {
  bool handled = false;
  // handled starts false. With no handler, or one that leaves it false, CMMouseWheel passes the
  // wheel to the parent.
  if (OnMouseWheel.Assigned()) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  return handled;
}

void TControl::Resize() { OnResize(this); }

void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<win::LPARAM>(this)); }

// ---- Place ----------------------------------------------------------------------

void TControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes are clamped to 0 before the comparison, so a width of -5 on a control already 0
  // wide changes nothing.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  // The old rectangle is invalidated on the parent before the fields change, and Invalidate below
  // covers the new one, so both places repaint.
  InvalidateControl(FVisible, false);
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  // Anchor rules are measured again after a move made from outside, but not while the parent is
  // aligning its children, so the parent's own layout does not overwrite the distances the rules
  // keep.
  if (FParent == nullptr || !FParent->FAligning) UpdateAnchorRules();
  Invalidate();
  // Graphic controls have no window to report the move: they say it themselves.
  Perform(win::WM_WINDOWPOSCHANGED, 0, 0);
  RequestAlign();
  // Resize is not fired while the control is loading.
  if (!ComponentState().Contains(csLoading)) Resize();
}

win::RECT TControl::ClientRect() { return {0, 0, FWidth, FHeight}; }

void TControl::SetClientSize(int width, int height) {
  const win::RECT client = ClientRect();
  // The gap between bounds and client size is kept. Example: width 80 with client right 70, then
  // SetClientSize(100, …) gives 80 - 70 + 100 = 110.
  SetBounds(FLeft, FTop, FWidth - client.right + width, FHeight - client.bottom + height);
}

win::POINT TControl::ClientOrigin() {
  // The origin adds up Left and Top through each parent; a control without a parent uses its own
  // Left and Top.
  if (FParent == nullptr) return {FLeft, FTop};
  win::POINT p = FParent->ClientOrigin();
  return {p.x + FLeft, p.y + FTop};
}

win::POINT TControl::ClientToScreen(win::POINT p) {
  const win::POINT origin = ClientOrigin();
  return {p.x + origin.x, p.y + origin.y};
}

win::POINT TControl::ScreenToClient(win::POINT p) {
  const win::POINT origin = ClientOrigin();
  return {p.x - origin.x, p.y - origin.y};
}

void TControl::SetAlign(TAlign value) {
  if (FAlign == value) return;
  const TAlign old = FAlign;
  FAlign = value;
  // An aligned control is anchored on the sides it sticks to.
  switch (value) {
    // Going back to alNone resets the anchors to left and top, while alCustom keeps the anchors it
    // had.
    case alNone: if (old != alNone) FAnchors = {akLeft, akTop}; break;
    case alTop: FAnchors = {akLeft, akTop, akRight}; break;
    case alBottom: FAnchors = {akLeft, akRight, akBottom}; break;
    case alLeft: FAnchors = {akLeft, akTop, akBottom}; break;
    case alRight: FAnchors = {akRight, akTop, akBottom}; break;
    case alClient: FAnchors = {akLeft, akTop, akRight, akBottom}; break;
    case alCustom: break;
  }
  RequestAlign();
}

void TControl::SetAnchors(TAnchors value) {
  if (FAnchors == value) return;
  FAnchors = value;
  UpdateAnchorRules();
}

void TControl::SetAutoSize(bool value) {
  if (FAutoSize == value) return;
  FAutoSize = value;
  if (value) AdjustSize();
}

void TControl::UpdateAnchorRules() {
  // Without a parent, or while loading, the parent's size is unknown. The rules are then marked
  // invalid, and AnchoredBounds returns the current bounds.
  if (FParent == nullptr || ComponentState().Contains(csLoading)) {
    FAnchorRules.Valid = false;
    return;
  }
  const win::RECT client = FParent->ClientRect();
  FAnchorRules.Valid = true;
  // The parent's client size and the control's bounds at this moment are stored; AnchoredBounds
  // offsets from them by how much the parent has changed since.
  FAnchorRules.ParentWidth = client.right;
  FAnchorRules.ParentHeight = client.bottom;
  FAnchorRules.Bounds = BoundsRect();
}

win::RECT TControl::AnchoredBounds(int parentWidth, int parentHeight) const {
  if (!FAnchorRules.Valid) return BoundsRect();
  win::RECT r = FAnchorRules.Bounds;
  // Example: the rules were recorded at parent width 200 with left 10 and right 60, and the parent
  // is now 300, so dx is 100. Anchored left and right gives right 160; right only gives 110..160;
  // neither gives 60..110 (dx/2 = 50).
  const int dx = parentWidth - FAnchorRules.ParentWidth;
  const int dy = parentHeight - FAnchorRules.ParentHeight;
  // Fixed to both sides: stretch; to the far side only: move; to neither: keep
  // the same place in proportion (the middle).
  if (FAnchors.Contains(akRight)) {
    if (FAnchors.Contains(akLeft))
      r.right += dx;
    else
      win::OffsetRect(&r, dx, 0);
  } else if (!FAnchors.Contains(akLeft)) {
    win::OffsetRect(&r, dx / 2, 0);
  }
  if (FAnchors.Contains(akBottom)) {
    if (FAnchors.Contains(akTop))
      r.bottom += dy;
    else
      win::OffsetRect(&r, 0, dy);
  } else if (!FAnchors.Contains(akTop)) {
    win::OffsetRect(&r, 0, dy / 2);
  }
  // A parent shrunk below its recorded size can turn a stretched rectangle inside out; it is
  // clamped to zero width or height.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void TControl::RequestAlign() {
  if (FParent != nullptr) FParent->AlignControl(this);
}

// ---- Parent ---------------------------------------------------------------------

void TControl::SetParent(TWinControl* parent) {
  if (FParent == parent) return;
  // FParent is not assigned here; the move goes through the old parent's RemoveControl and the new
  // parent's InsertControl.
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent != nullptr) FParent->RemoveControl(this);
  if (parent != nullptr) parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* parent) {
  // Until Loaded, the control is being read into its parent: it shows nothing yet.
  if (ComponentState().Contains(csReading)) FControlState.Include(csReadingState);
  // A parent that is not a windowed control is ignored.
  if (auto* w = dynamic_cast<TWinControl*>(parent)) SetParent(w);
}

void TControl::Loaded() {
  FControlState.Exclude(csReadingState);
  TComponent::Loaded();
  // The values inherited from the parent are applied once here, since the setters skip them while
  // reading. Each handler does nothing when its Parent... flag is false.
  if (FParent != nullptr) {
    Perform(CM_PARENTCOLORCHANGED);
    Perform(CM_PARENTFONTCHANGED);
    Perform(CM_PARENTSHOWHINTCHANGED);
    Perform(CM_PARENTBIDIMODECHANGED);
  }
  // checkDefaults true: caption and hint are filled only if still empty, and Enabled and Visible
  // are overridden only while they are still true.
  if (FAction != nullptr) ActionChange(FAction, true);
  // Measured once the parent has its size; loading left it unknown.
  FAnchorRules.Valid = false;
  if (FParent != nullptr && !FParent->ComponentState().Contains(csLoading)) UpdateAnchorRules();
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // FreeNotification, set up in SetAction, brings this when the action is freed, so FAction is
  // cleared before it can dangle.
  if (operation == opRemove && component == FAction) FAction = nullptr;
}

// ---- Look and state -------------------------------------------------------------

void TControl::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  // wParam carries the new visibility.
  Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
  RequestAlign();
}

void TControl::SetEnabled(bool value) {
  if (FEnabled == value) return;
  FEnabled = value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::Show() {
  // Shows the parent chain first, from this control upwards.
  if (FParent != nullptr) FParent->Show();
  SetVisible(true);
}

std::string TControl::GetText() {
  const int length = GetTextLen();
  // The length is asked for first, then a buffer one larger for the terminator is filled; it is
  // cut to the count actually copied, which can be shorter.
  if (length <= 0) return {};
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  const int n = GetTextBuf(buffer.data(), length + 1);
  buffer.resize(static_cast<std::size_t>(std::max(n, 0)));
  return buffer;
}

void TControl::SetText(const std::string& value) {
  // Only a real change sends WM_SETTEXT and CM_TEXTCHANGED.
  if (GetText() != value) SetTextBuf(value.c_str());
}

int TControl::GetTextLen() { return static_cast<int>(Perform(win::WM_GETTEXTLENGTH)); }

int TControl::GetTextBuf(char* buffer, int size) {
  return static_cast<int>(Perform(win::WM_GETTEXT, static_cast<win::WPARAM>(size), reinterpret_cast<win::LPARAM>(buffer)));
}

void TControl::SetTextBuf(const char* buffer) {
  Perform(win::WM_SETTEXT, 0, reinterpret_cast<win::LPARAM>(buffer));
  Perform(CM_TEXTCHANGED);
}

void TControl::FontChanged(TObject*) {
  // A font change made through the control's own font turns ParentFont off; one coming from
  // CMParentFontChanged keeps it on.
  if (!FApplyingParentFont) FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool value) {
  if (FParentFont == value) return;
  FParentFont = value;
  // Turning ParentFont on takes the parent's font at once, except while reading, where Loaded
  // takes it.
  if (value && FParent != nullptr && !ComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetColor(TColor value) {
  if (FColor == value) return;
  FColor = value;
  // Any colour set through SetColor stops the control following its parent's colour.
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
  if (FParentColor == value) return;
  FParentColor = value;
  if (value && FParent != nullptr && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetShowHint(bool value) {
  // ParentShowHint is cleared even when the value is unchanged, so an explicit SetShowHint always
  // detaches the hint setting from the parent.
  FParentShowHint = false;
  if (FShowHint == value) return;
  FShowHint = value;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value) {
  if (FParentShowHint == value) return;
  FParentShowHint = value;
  if (value && FParent != nullptr && !ComponentState().Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor value) {
  if (FCursor == value) return;
  FCursor = value;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetBiDiMode(TBiDiMode value) {
  // As with ShowHint, ParentBiDiMode is cleared even when the mode is unchanged.
  FParentBiDiMode = false;
  if (FBiDiMode == value) return;
  FBiDiMode = value;
  Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool value) {
  if (FParentBiDiMode == value) return;
  FParentBiDiMode = value;
  if (value && FParent != nullptr && !ComponentState().Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED);
}

// Every mode other than bdLeftToRight reads right to left; only bdRightToLeft also aligns right.
bool TControl::UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }

bool TControl::UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }

win::UINT TControl::DrawTextBiDiModeFlags(win::UINT flags) const {
  if (UseRightToLeftAlignment()) {
    // Under right-to-left alignment, sides swap: DT_RIGHT is removed, giving left alignment, and
    // text that is neither right-aligned nor centred gets DT_RIGHT. Centred text stays centred.
    if ((flags & win::DT_RIGHT) == win::DT_RIGHT)
      flags &= ~win::DT_RIGHT;
    else if ((flags & win::DT_CENTER) == 0)
      flags |= win::DT_RIGHT;
  }
  return flags | DrawTextBiDiModeFlagsReadingOnly();
}

win::UINT TControl::DrawTextBiDiModeFlagsReadingOnly() const {
  return UseRightToLeftReading() ? win::DT_RTLREADING : 0;
}

void TControl::SetAction(TBasicAction* value) {
  if (FAction == value) return;
  // The old action is unlinked both ways before the new one is linked, so SetAction leaves the
  // control registered with only the action it now holds.
  if (FAction != nullptr) {
    FAction->UnRegisterClient(this);
    FAction->RemoveFreeNotification(this);
  }
  FAction = value;
  if (FAction != nullptr) {
    FAction->RegisterClient(this);
    FAction->FreeNotification(this);
    // While loading, the action's values are taken in Loaded instead.
    if (!ComponentState().Contains(csLoading)) ActionChange(FAction, true);
  }
}

void TControl::ActionChange(TObject* sender, bool checkDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (action == nullptr) return;
  if (!checkDefaults || GetText().empty()) SetText(action->Caption());
  if (!checkDefaults || FEnabled) SetEnabled(action->Enabled());
  if (!checkDefaults || FHint.empty()) SetHint(action->Hint());
  if (!checkDefaults || FVisible) SetVisible(action->Visible());
}

bool TControl::MouseCapture() { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool value) {
  if (MouseCapture() == value) return;
  SetCaptureControl(value ? this : nullptr);
}

// ---- Painting -----------------------------------------------------------------

void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
  // Nothing is invalidated unless the parent has a window. BoundsRect is in the parent's client
  // coordinates, and erasing is asked for unless the control is opaque.
  if (!isVisible || FParent == nullptr || !FParent->HandleAllocated()) return;
  const win::RECT r = BoundsRect();
  win::InvalidateRect(FParent->WindowHandle(), &r, isOpaque ? win::FALSE : win::TRUE);
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::Repaint() {
  if (!FVisible || FParent == nullptr || !FParent->HandleAllocated()) return;
  // An opaque control is painted at once on a parent DC clipped to its rectangle, and the DC is
  // released even when painting throws. Other controls are invalidated and the parent is updated.
  if (FControlStyle.Contains(csOpaque)) {
    win::HWND parent = FParent->WindowHandle();
    win::HDC dc = win::GetDC(parent);
    if (dc == nullptr) return;
    win::IntersectClipRect(dc, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
    try {
      FParent->PaintControls(dc, this);
    } catch (...) {
      win::ReleaseDC(parent, dc);
      throw;
    }
    win::ReleaseDC(parent, dc);
    return;
  }
  Invalidate();
  Update();
}

void TControl::Update() {
  if (FParent != nullptr) FParent->Update();
}

void TControl::SetZOrder(bool topMost) {
  if (FParent == nullptr) return;
  // topMost moves the control to the end of the parent's FControls, otherwise to the front; a
  // control missing from the list is left as it is.
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (topMost)
    list.push_back(this);
  else
    list.insert(list.begin(), this);
  Invalidate();
}

win::HDC TControl::GetDeviceContext(win::HWND& window) {
  if (FParent == nullptr) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  win::HDC dc = FParent->GetDeviceContext(window);
  // The parent's DC is shifted so that 0,0 is this control's top-left corner and clipped to its
  // size, so the caller draws in the control's own coordinates. window receives the handle the
  // parent gives.
  win::SetViewportOrgEx(dc, FLeft, FTop, nullptr);
  win::IntersectClipRect(dc, 0, 0, FWidth, FHeight);
  return dc;
}
