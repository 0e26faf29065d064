/*
 * Implements the windowed control: creating, recreating and destroying its platform window,
 * keeping its children, aligning and auto-sizing them, painting itself and its windowless
 * children, passing child notifications back to the children, and routing keys, focus and mouse
 * messages. A process-wide map from window handle to control lets the single procedure StdWndProc
 * find the control for each message, and gCreationControl covers the messages that arrive before
 * CreateWindowEx returns. Children live in FControls (windowless) and FWinControls (windowed), and
 * FTabList orders the windowed ones for tabbing. Messages run StdWndProc → MainWndProc → Perform →
 * WndProc → Dispatch, and DefaultHandler ends at the window class's own procedure.
 */
#include "framework/controls/TWinControl.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "framework/controls/TApplication.h"
#include "framework/controls/TControlCanvas.h"
#include "framework/controls/TCustomForm.h"
#include "framework/core/ClassBuilder.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/GraphicsErrors.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/User.h"

UG_IMPLEMENT_CLASS(TWinControl)
void TWinControl::Publish(TClassBuilder<TWinControl>& c) {
  c.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
  c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
  // Ctl3D is stored whenever IsCtl3DStored says so, not by comparison with a fixed default.
  c.Property("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D)
      .Stored(&TWinControl::IsCtl3DStored);
  c.Property("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
  c.Property("BevelKind", &TWinControl::BevelKind, &TWinControl::SetBevelKind).Default(bkNone);
  c.Property("BevelInner", &TWinControl::BevelInner, &TWinControl::SetBevelInner).Default(bvRaised);
  c.Property("BevelOuter", &TWinControl::BevelOuter, &TWinControl::SetBevelOuter).Default(bvLowered);
  c.Property("BevelEdges", &TWinControl::BevelEdges, &TWinControl::SetBevelEdges)
      .Default(TBevelEdges{beLeft, beTop, beRight, beBottom});
  c.Property("BevelWidth", &TWinControl::BevelWidth, &TWinControl::SetBevelWidth).Default(1);
  c.Property("OnKeyDown", &TWinControl::OnKeyDown);
  c.Property("OnKeyUp", &TWinControl::OnKeyUp);
  c.Property("OnKeyPress", &TWinControl::OnKeyPress);
  c.Property("OnEnter", &TWinControl::OnEnter);
  c.Property("OnExit", &TWinControl::OnExit);
}

// ---- Windows and their controls -------------------------------------------------

namespace {

// Entries are added when a window is bound (StdWndProc, CreateWindowHandle) and removed by
// WMNCDestroy or DestroyWindowHandle.
std::unordered_map<win::HWND, TWinControl*>& ControlsByWindow() {
  static std::unordered_map<win::HWND, TWinControl*> map;
  return map;
}

// The control whose window is being created: its first messages arrive
// before CreateWindowEx has returned the handle.
TWinControl* gCreationControl = nullptr;

// Ids run 1 to 65535 and wrap back to 1, never giving 0, which CreateWnd reads as "no id yet".
win::WORD NextControlId() {
  static win::WORD next = 0;
  if (++next == 0) next = 1;
  return next;
}

bool IsVisibleOrDesigned(TControl* c) { return c->Visible(); }

}  // namespace

// A null handle, or a window that no control owns, gives null.
TWinControl* FindControl(win::HWND handle) {
  if (handle == nullptr) return nullptr;
  auto& map = ControlsByWindow();
  auto it = map.find(handle);
  return it == map.end() ? nullptr : it->second;
}

win::LRESULT TWinControl::StdWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  TWinControl* control = FindControl(hwnd);
  if (control == nullptr) {
    // Windows that no control owns and that are not being created get the default procedure.
    if (gCreationControl == nullptr) return win::DefWindowProc(hwnd, msg, wParam, lParam);
    control = gCreationControl;
    // The pending control is claimed by the first message and cleared, so only this window binds
    // to it; from here on FHandle is set before CreateWindowEx has returned.
    gCreationControl = nullptr;
    control->FHandle = hwnd;
    ControlsByWindow()[hwnd] = control;
  }
  TMessage m{msg, wParam, lParam, 0};
  try {
    control->MainWndProc(m);
  } catch (const win::BlockedLoopError&) {
    // A loop that would wait for ever: the headless display's verdict, for
    // whoever drives it.
    throw;
  } catch (...) {
    // Nothing else leaves a window procedure: MainWndProc has already shown
    // what it could.
  }
  return m.Result;
}

void TWinControl::MainWndProc(TMessage& message) {
  try {
    Perform(message);
  } catch (const win::BlockedLoopError&) {
    // TControlCanvas::FreeDeviceContexts runs after each message on every exit path.
    TControlCanvas::FreeDeviceContexts();
    throw;
  } catch (...) {
    TControlCanvas::FreeDeviceContexts();
    // Other exceptions are reported through the application and go no further, so none reaches the
    // platform.
    if (Application != nullptr) Application->HandleException(this);
    return;
  }
  TControlCanvas::FreeDeviceContexts();
}

TControl* FindDragTarget(win::POINT pos, bool allowDisabled) {
  win::HWND window = win::WindowFromPoint(pos);
  TWinControl* control = FindControl(window);
  // A window of a standard control inside a framework control counts as it.
  while (control == nullptr && window != nullptr) {
    // Climbs the window parents until one belongs to a framework control.
    window = win::GetParent(window);
    control = FindControl(window);
  }
  if (control == nullptr) return nullptr;
  win::POINT local = control->ScreenToClient(pos);
  // The windowless or windowed child under the point wins; otherwise the control that owns the
  // window.
  if (TControl* child = control->ControlAtPos(local, allowDisabled)) return child;
  return control;
}

// Only the first single '&' counts, and the key is compared case-insensitively with the code point
// after it. Example: "&File" with 'f' compares "F" with "f" and gives true; "A&&B" has no single
// '&' and gives false, as does a caption ending in '&'.
bool IsAccel(char32_t key, const std::string& caption) {
  std::size_t i = 0;
  while (i < caption.size()) {
    char32_t c = NextCodePoint(caption, i);
    // NextCodePoint advances i, so the loop moves on even when it continues.
    if (c != U'&') continue;
    if (i >= caption.size()) return false;
    std::size_t start = i;
    char32_t hot = NextCodePoint(caption, i);
    if (hot == U'&') continue;  // "&&" is a plain ampersand
    std::string a = caption.substr(start, i - start);
    std::string b;
    AppendUtf8(b, key);
    return AnsiSameText(a, b);
  }
  return false;
}

// ---- Life ------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner), FBrush(std::make_unique<TBrush>()) {
  // The brush takes the control's colour; CMColorChanged keeps it in step.
  FBrush->SetColor(Color());
}

TWinControl::~TWinControl() {
  Destroying();
  if (FParent != nullptr) {
    // Focus and the parent's lists are left while the control is still whole.
    RemoveFocus(true);
    FParent->RemoveControl(this);
  }
  if (FHandle != nullptr) DestroyWindowHandle();
  // A parent frees the controls it holds.
  while (ControlCount() > 0) {
    // Children are taken from the end so the indexes stay valid; Remove clears the child's parent
    // first, so the child's own destructor finds no parent to leave.
    TControl* child = Controls(ControlCount() - 1);
    Remove(child);
    delete child;
  }
}

// ---- The window ------------------------------------------------------------------

win::HWND TWinControl::Handle() {
  // The window is created on first use.
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle != nullptr) return;
  // A child window needs its parent's window, so the chain is created from the top down.
  if (FParent != nullptr) FParent->HandleNeeded();
  CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& params) {
  // Parameters are reset and rebuilt from the control's state at each call; the caption comes from
  // the stored text, since the text lives in the window only while there is one.
  params = TCreateParams{};
  params.Caption = StoredText();
  params.Style = win::WS_CHILD | win::WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) {
    params.Style |= win::WS_CLIPCHILDREN;
    params.ExStyle |= win::WS_EX_CONTROLPARENT;
  }
  if (!Enabled()) params.Style |= win::WS_DISABLED;
  if (FTabStop) params.Style |= win::WS_TABSTOP;
  if (UseRightToLeftReading()) params.ExStyle |= win::WS_EX_RTLREADING;
  params.X = FLeft;
  params.Y = FTop;
  params.Width = FWidth;
  params.Height = FHeight;
  params.WndParent = FParent != nullptr ? FParent->WindowHandle() : FParentWindow;
  params.WindowClass.style = win::CS_VREDRAW | win::CS_HREDRAW | win::CS_DBLCLKS;
  // The default procedure here becomes FDefWndProc in CreateWnd, which registers StdWndProc in its
  // place.
  params.WindowClass.lpfnWndProc = &win::DefWindowProc;
  params.WindowClass.hCursor = win::LoadCursor(nullptr, win::MAKEINTRESOURCE(win::IDC_ARROW));
  params.WindowClass.hInstance = win::GetModuleHandle(nullptr);
  // The window class is named after the framework class.
  params.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& params, const char* controlClassName) {
  if (controlClassName == nullptr) return;
  constexpr win::UINT csOff = win::CS_OWNDC | win::CS_CLASSDC | win::CS_PARENTDC | win::CS_GLOBALCLASS;
  constexpr win::UINT csOn = win::CS_VREDRAW | win::CS_HREDRAW;
  win::HINSTANCE instance = params.WindowClass.hInstance;
  // A registered standard class is looked up in this module first, then in the system's; its
  // procedure becomes the default one behind StdWndProc.
  if (!win::GetClassInfo(instance, controlClassName, &params.WindowClass) &&
      !win::GetClassInfo(nullptr, controlClassName, &params.WindowClass))
    throw EInvalidOperation(Format("Window class %s is not registered", {controlClassName}));
  params.WindowClass.hInstance = instance;
  // Class-wide and shared DC styles are dropped and redraw-on-resize added, so every window of the
  // class gets its own DC.
  params.WindowClass.style = (params.WindowClass.style & ~csOff) | csOn;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // A child style with no parent window takes the parent control's handle, creating it if needed,
  // or throws when there is none.
  if (params.WndParent == nullptr && (params.Style & win::WS_CHILD) != 0) {
    if (FParent != nullptr) params.WndParent = FParent->Handle();
    if (params.WndParent == nullptr)
      throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
  }
  FDefWndProc = params.WindowClass.lpfnWndProc;
  win::WNDCLASS existing;
  const bool registered = win::GetClassInfo(params.WindowClass.hInstance, params.WinClassName.c_str(), &existing);
  // A class of this name already registered with another procedure is replaced, so StdWndProc sees
  // every message.
  if (!registered || existing.lpfnWndProc != &TWinControl::StdWndProc) {
    if (registered) win::UnregisterClass(params.WinClassName.c_str(), params.WindowClass.hInstance);
    win::WNDCLASS wc = params.WindowClass;
    wc.lpfnWndProc = &TWinControl::StdWndProc;
    wc.lpszClassName = params.WinClassName.c_str();
    if (win::RegisterClass(&wc) == 0)
      throw EOutOfResources(Format("Cannot register window class %s: %s",
                                   {params.WinClassName, SysErrorMessage(win::GetLastError())}));
  }
  // csCreating marks the time inside CreateWindowEx and is cleared on both exits.
  FControlState.Include(csCreating);
  try {
    CreateWindowHandle(params);
  } catch (...) {
    FControlState.Exclude(csCreating);
    throw;
  }
  FControlState.Exclude(csCreating);
  // A null handle fails with the system's last error text.
  if (FHandle == nullptr)
    throw EOutOfResources(Format("Error creating window of %s: %s", {ClassName(), SysErrorMessage(win::GetLastError())}));
  // Child windows without an id get one, so WMOwnerItem can find them with GetDlgItem.
  if ((win::GetWindowLongPtr(FHandle, win::GWL_STYLE) & win::WS_CHILD) != 0 &&
      win::GetWindowLongPtr(FHandle, win::GWL_ID) == 0)
    win::SetWindowLongPtr(FHandle, win::GWL_ID, NextControlId());
  // The text now lives in the window, so the stored copy is emptied.
  SetStoredText({});
  // The fields take the bounds the window really got, which may differ from those asked for.
  UpdateBounds();
  // Sends the font with the redraw flag set.
  Perform(win::WM_SETFONT, reinterpret_cast<win::WPARAM>(Font()->Handle()), 1);
  if (AutoSize()) AdjustSize();
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  // Set so that StdWndProc binds the first message to this control; reset if CreateWindowEx
  // throws.
  gCreationControl = this;
  win::HWND hwnd = nullptr;
  try {
    hwnd = win::CreateWindowEx(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style,
                               params.X, params.Y, params.Width, params.Height, params.WndParent, nullptr,
                               params.WindowClass.hInstance, params.Param);
  } catch (...) {
    gCreationControl = nullptr;
    throw;
  }
  // StdWndProc has already cleared it when a message arrived; it is cleared here only when none
  // did.
  if (gCreationControl == this) gCreationControl = nullptr;
  if (hwnd == nullptr) {
    // The window took its first messages and then failed to be made.
    if (FHandle != nullptr) ControlsByWindow().erase(FHandle);
    FHandle = nullptr;
    return;
  }
  // A window that got no message during creation is bound here.
  if (FHandle != hwnd) {
    FHandle = hwnd;
    ControlsByWindow()[hwnd] = this;
  }
}

void TWinControl::CreateHandle() {
  if (FHandle != nullptr) return;
  CreateWnd();
  // Example: with FWinControls [A, B, C] and only C having a window, A is placed right after C in
  // the window order; with no sibling window it goes to HWND_TOP.
  if (FParent != nullptr) {
    // Take the place among the sibling windows that the control list gives:
    // just below the next sibling above that has a window.
    auto& list = FParent->FWinControls;
    auto it = std::find(list.begin(), list.end(), this);
    win::HWND above = win::HWND_TOP;
    if (it != list.end())
      for (auto j = it + 1; j != list.end(); ++j)
        if ((*j)->FHandle != nullptr) {
          above = (*j)->FHandle;
          break;
        }
    win::SetWindowPos(FHandle, above, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  }
}

void TWinControl::DestroyHandle() {
  if (FHandle == nullptr) return;
  // Children go first, each through its own DestroyWnd, so each keeps its text for its next
  // window.
  DestroyChildHandles();
  DestroyWnd();
}

void TWinControl::DestroyChildHandles() {
  // Iterates over a copy, so list changes made during destruction cannot disturb the loop.
  for (TWinControl* child : std::vector<TWinControl*>(FWinControls)) child->DestroyHandle();
}

void TWinControl::DestroyWnd() {
  // The text lives in the window while there is one; keep it for the next.
  // A control that is going away keeps nothing (and asks its hooks nothing).
  if (ComponentState().Contains(csDestroying)) {
    DestroyWindowHandle();
    return;
  }
  std::string text = GetText();
  DestroyWindowHandle();
  SetStoredText(text);
}

void TWinControl::DestroyWindowHandle() {
  // While csDestroyingHandle is set, WMWindowPosChanged leaves the bounds alone.
  FControlState.Include(csDestroyingHandle);
  win::HWND hwnd = FHandle;
  win::DestroyWindow(hwnd);
  FControlState.Exclude(csDestroyingHandle);
  // A stale window (the platform forgot it) sends no WM_NCDESTROY.
  if (FHandle == hwnd) {
    ControlsByWindow().erase(hwnd);
    FHandle = nullptr;
  }
  // With FShowing false, UpdateShowing sends CM_SHOWINGCHANGED again for the next window.
  FShowing = false;
}

void TWinControl::RecreateWnd() {
  // Without a window nothing happens here; the next window is built from the current settings
  // anyway.
  if (FHandle != nullptr) Perform(CM_RECREATEWND);
}

void TWinControl::CMRecreateWnd(TMessage&) {
  // Focus is remembered before the window goes and given to the new one, which UpdateControlState
  // creates if the control shows.
  const bool wasFocused = Focused();
  DestroyHandle();
  UpdateControlState();
  if (wasFocused && FHandle != nullptr) win::SetFocus(FHandle);
}

void TWinControl::SetParentWindow(win::HWND value) {
  // Only a control with no parent control uses FParentWindow. Moving a live window between two
  // host windows just reparents it; every other change destroys it and rebuilds it as needed.
  if (FParent != nullptr || FParentWindow == value) return;
  if (FHandle != nullptr && FParentWindow != nullptr && value != nullptr) {
    win::SetParent(FHandle, value);
    FParentWindow = value;
    return;
  }
  DestroyHandle();
  FParentWindow = value;
  UpdateControlState();
}

void TWinControl::UpdateShowing() {
  // Showing needs Visible and no reading or loading under way; the window is created before the
  // children are updated, so they find a parent window.
  const bool show = Visible() && !FControlState.Contains(csReadingState) && !ComponentState().Contains(csLoading);
  if (show) {
    if (FHandle == nullptr) CreateHandle();
    for (TWinControl* child : std::vector<TWinControl*>(FWinControls)) child->UpdateShowing();
  }
  // CM_SHOWINGCHANGED is sent only on a change, and FShowing is restored if its handler throws.
  if (FHandle != nullptr && FShowing != show) {
    FShowing = show;
    try {
      Perform(CM_SHOWINGCHANGED);
    } catch (...) {
      FShowing = !show;
      throw;
    }
  }
}

void TWinControl::UpdateControlState() {
  TWinControl* control = this;
  // Any ancestor that is not showing stops the update.
  while (control->FParent != nullptr) {
    control = control->FParent;
    if (!control->Showing()) return;
  }
  // Only a tree topped by a form or a host window gets windows here; other trees stay windowless
  // until they are attached.
  if (dynamic_cast<TCustomForm*>(control) != nullptr || control->FParentWindow != nullptr) UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
  constexpr win::UINT flags = win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE;
  // Shows or hides the window without moving, sizing, reordering or activating it.
  win::SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, flags | (FShowing ? win::SWP_SHOWWINDOW : win::SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage&) {
  // A control that becomes hidden gives up the focus.
  if (!Visible() && FParent != nullptr) RemoveFocus(false);
  UpdateControlState();
}

void TWinControl::UpdateBounds() {
  if (FHandle == nullptr) return;
  win::RECT r;
  if (!win::GetWindowRect(FHandle, &r)) return;
  // A child's rectangle is mapped from screen to parent-client coordinates: a parent client at
  // screen (100, 50) and a child at screen (110, 60) gives Left 10 and Top 10.
  if ((win::GetWindowLongPtr(FHandle, win::GWL_STYLE) & win::WS_CHILD) != 0) {
    if (win::HWND parent = win::GetParent(FHandle)) win::MapWindowPoints(nullptr, parent, reinterpret_cast<win::POINT*>(&r), 2);
  }
  FLeft = r.left;
  FTop = r.top;
  FWidth = r.right - r.left;
  FHeight = r.bottom - r.top;
  // Anchor rules are not updated while the parent aligns, so alignment cannot redefine them.
  if (FParent == nullptr || !FParent->FAligning) UpdateAnchorRules();
}

// ---- Children --------------------------------------------------------------------

TControl* TWinControl::Controls(int index) const {
  // Windowless children come first: with 2 graphic and 3 windowed children, index 3 is
  // FWinControls[1].
  if (index < 0 || index >= ControlCount()) throw EListError(SListIndexError, {index});
  const auto n = static_cast<int>(FControls.size());
  if (index < n) return FControls[static_cast<std::size_t>(index)];
  return FWinControls[static_cast<std::size_t>(index - n)];
}

bool TWinControl::ContainsControl(TControl* control) const {
  while (control != nullptr && control != this) control = control->Parent();
  // Walks the parent chain; a control contains itself.
  return control == this;
}

TControl* TWinControl::ControlAtPos(win::POINT pos, bool allowDisabled, bool allowWinControls) {
  // A child counts as hit when it is visible, enabled unless allowDisabled, holds the point, and
  // answers CM_HITTEST nonzero for the point in its own coordinates.
  auto hit = [&](TControl* c) {
    if (!IsVisibleOrDesigned(c) || (!c->Enabled() && !allowDisabled)) return false;
    const win::RECT r = c->BoundsRect();
    if (!win::PtInRect(&r, pos)) return false;
    return c->Perform(CM_HITTEST, 0, win::PointToLParam(pos.x - c->Left(), pos.y - c->Top())) != 0;
  };
  // Windowed children are tried before windowless ones, each list from its end, which is the top
  // of the order.
  if (allowWinControls)
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hit(*it)) return *it;
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hit(*it)) return *it;
  return nullptr;
}

void TWinControl::Insert(TControl* control) {
  // A windowed child joins the end of the tab order.
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    FWinControls.push_back(w);
    FTabList.push_back(w);
  } else {
    FControls.push_back(control);
  }
  control->FParent = this;
}

void TWinControl::Remove(TControl* control) {
  std::erase(FControls, control);
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    std::erase(FWinControls, w);
    std::erase(FTabList, w);
  }
  control->FParent = nullptr;
}

void TWinControl::InsertControl(TControl* control) {
  if (control == nullptr || control->FParent == this) return;
  // Adding the control itself, or an ancestor of this control, would make a cycle.
  if (control == this || (dynamic_cast<TWinControl*>(control) != nullptr &&
                          static_cast<TWinControl*>(control)->ContainsControl(this)))
    throw EInvalidOperation("A control cannot become a child of itself");
  // CM_CONTROLLISTCHANGE comes before the insertion and CM_CONTROLCHANGE after it, both with TRUE.
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<win::WPARAM>(control), win::TRUE);
  Insert(control);
  // While the child is being read, the inherited properties, anchors and alignment wait for
  // loading to finish.
  if (!control->ComponentState().Contains(csReading)) {
    control->Perform(CM_PARENTCOLORCHANGED);
    control->Perform(CM_PARENTFONTCHANGED);
    control->Perform(CM_PARENTSHOWHINTCHANGED);
    control->Perform(CM_PARENTBIDIMODECHANGED);
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
      w->Perform(CM_PARENTCTL3DCHANGED);
      // A windowed child may get its window and be shown at once; a windowless one is only
      // repainted.
      w->UpdateControlState();
    } else if (FHandle != nullptr) {
      control->Invalidate();
    }
    control->UpdateAnchorRules();
    AlignControl(control);
  }
  Perform(CM_CONTROLCHANGE, reinterpret_cast<win::WPARAM>(control), win::TRUE);
}

void TWinControl::RemoveControl(TControl* control) {
  if (control == nullptr || control->FParent != this) return;
  // Removal runs in this order: CM_CONTROLCHANGE, focus given up, window destroyed or area
  // invalidated, list removal, CM_CONTROLLISTCHANGE, realignment.
  Perform(CM_CONTROLCHANGE, reinterpret_cast<win::WPARAM>(control), win::FALSE);
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    w->RemoveFocus(true);
    w->DestroyHandle();
  } else if (FHandle != nullptr) {
    // Repaints the area the windowless child covered, if it was visible.
    control->InvalidateControl(control->Visible(), false);
  }
  Remove(control);
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<win::WPARAM>(control), win::FALSE);
  Realign();
}

void TWinControl::Broadcast(TMessage& message) {
  std::vector<TControl*> children;
  children.reserve(static_cast<std::size_t>(ControlCount()));
  for (int i = 0; i < ControlCount(); ++i) children.push_back(Controls(i));
  for (TControl* child : children) {
    // A handler may free a sibling: only those still here get the message.
    if (std::find(FControls.begin(), FControls.end(), child) == FControls.end() &&
        std::find(FWinControls.begin(), FWinControls.end(), child) == FWinControls.end())
      continue;
    child->Perform(message);
    // A nonzero result ends the broadcast, so the first child that handles a dialog key or
    // character takes it.
    if (message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(win::UINT msg) {
  TMessage m{msg, 0, 0, 0};
  Broadcast(m);
}

void TWinControl::EnableAlign() {
  // The level never drops below 0; reaching 0 runs any alignment that was put off.
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* control) {
  if (ComponentState().Contains(csDestroying)) return;
  // Alignment is put off while loading, while disabled, or during a pass, and csAlignmentNeeded
  // records that it is owed.
  if (ComponentState().Contains(csLoading) || FAlignLevel != 0 || FAligning) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  // DisableAlign is undone by the direct decrement on both exits.
  DisableAlign();
  FControlState.Exclude(csAlignmentNeeded);
  try {
    win::RECT rect = ClientRect();
    AdjustClientRect(rect);
    AlignControls(control, rect);
  } catch (...) {
    --FAlignLevel;
    throw;
  }
  --FAlignLevel;
  if (AutoSize()) DoAutoSize();
  // A request made during the pass, for example by a child's SetBounds, gives one more full pass.
  if (FControlState.Contains(csAlignmentNeeded)) {
    FControlState.Exclude(csAlignmentNeeded);
    AlignControl(nullptr);
  }
}

void TWinControl::AlignControls(TControl* control, win::RECT& rect) {
  FAligning = true;
  try {
    // Top and bottom strips are taken first, then left and right from what is left, and alClient
    // fills the rest.
    static constexpr TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign align : order) {
      std::vector<TControl*> list;
      for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Align() == align && c->Visible()) list.push_back(c);
      }
      // The control being moved goes where it was put; the rest keep their order.
      auto key = [align](TControl* c) {
        switch (align) {
          case alTop: return c->Top();
          case alBottom: return -(c->Top() + c->Height());
          case alLeft: return c->Left();
          case alRight: return -(c->Left() + c->Width());
          default: return 0;
        }
      };
      // alTop sorts by Top and alBottom by negated bottom edge, so the lowest edge is placed first
      // at the bottom; on a tie the control being moved goes first.
      std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
        if (key(a) != key(b)) return key(a) < key(b);
        return a == control && b != control;
      });
      // Example: client (0, 0, 200, 100). A top control 20 high gets (0, 0, 200, 20) and rect.top
      // becomes 20; a bottom one 10 high gets y 90; a left one 30 wide gets (0, 20, 30, 70); the
      // client control gets what remains.
      for (TControl* c : list) {
        const int w = rect.right - rect.left, h = rect.bottom - rect.top;
        switch (align) {
          case alTop:
            c->SetBounds(rect.left, rect.top, w, c->Height());
            rect.top += c->Height();
            break;
          case alBottom:
            c->SetBounds(rect.left, rect.bottom - c->Height(), w, c->Height());
            rect.bottom -= c->Height();
            break;
          case alLeft:
            c->SetBounds(rect.left, rect.top, c->Width(), h);
            rect.left += c->Width();
            break;
          case alRight:
            c->SetBounds(rect.right - c->Width(), rect.top, c->Width(), h);
            rect.right -= c->Width();
            break;
          case alClient:
            // The client control's size never goes below 0, even when the strips cover everything.
            c->SetBounds(rect.left, rect.top, std::max(w, 0), std::max(h, 0));
            break;
          default:
            break;
        }
      }
    }
    // Anchored controls follow the edges they are fixed to.
    const win::RECT client = ClientRect();
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      // Controls anchored left and top keep their place; any other set of anchors is recomputed
      // from the client size.
      if (c->Align() != alNone || c->Anchors() == TAnchors{akLeft, akTop}) continue;
      const win::RECT b = c->AnchoredBounds(client.right, client.bottom);
      if (!(b == c->BoundsRect())) c->SetBoundsRect(b);
    }
  } catch (...) {
    FAligning = false;
    throw;
  }
  FAligning = false;
}

void TWinControl::AdjustSize() {
  if (AutoSize() && !ComponentState().Contains(csLoading)) DoAutoSize();
}

void TWinControl::DoAutoSize() {
  // FAutoSizing stops the recursion when moving children realigns this parent, which would size it
  // again.
  if (FAutoSizing || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  int minLeft = INT_MAX, minTop = INT_MAX, maxRight = INT_MIN, maxBottom = INT_MIN;
  std::vector<TControl*> placed;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Only visible children that are unaligned or custom-aligned count; aligned ones follow the
    // size instead.
    if (!c->Visible() || (c->Align() != alNone && c->Align() != alCustom)) continue;
    placed.push_back(c);
    minLeft = std::min(minLeft, c->Left());
    minTop = std::min(minTop, c->Top());
    maxRight = std::max(maxRight, c->Left() + c->Width());
    maxBottom = std::max(maxBottom, c->Top() + c->Height());
  }
  if (placed.empty()) return;
  FAutoSizing = true;
  try {
    // The box's corner becomes the client area's corner.
    if (minLeft != 0 || minTop != 0)
      for (TControl* c : placed) c->SetBounds(c->Left() - minLeft, c->Top() - minTop, c->Width(), c->Height());
    const win::RECT client = ClientRect();
    const int width = maxRight - minLeft, height = maxBottom - minTop;
    if (client.right != width || client.bottom != height) SetClientSize(width, height);
  } catch (...) {
    FAutoSizing = false;
    throw;
  }
  FAutoSizing = false;
}

// ---- Geometry --------------------------------------------------------------------

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes are made 0, and unchanged bounds do nothing.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  if (FHandle != nullptr && !win::IsIconic(FHandle)) {
    // With a window, the fields are updated by the messages SetWindowPos causes, and WMSize does
    // the realignment; a minimised window only has its fields set.
    win::SetWindowPos(FHandle, nullptr, left, top, width, height, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    // A window that did not report the change (a stale one) is followed anyway.
    if (FLeft != left || FTop != top || FWidth != width || FHeight != height) {
      if (!win::IsWindow(FHandle)) {
        FLeft = left;
        FTop = top;
        FWidth = width;
        FHeight = height;
      }
    }
  } else {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    // Without a window no WM_SIZE will come, so alignment and Resize run here.
    Realign();
    if (!ComponentState().Contains(csLoading)) Resize();
  }
  if (FParent == nullptr || !FParent->FAligning) UpdateAnchorRules();
  RequestAlign();
}

win::RECT TWinControl::ClientRect() {
  win::RECT r;
  if (FHandle != nullptr && win::GetClientRect(FHandle, &r)) return r;
  // No window yet: the frame that the window will have, from its styles.
  TCreateParams params;
  CreateParams(params);
  win::RECT frame{0, 0, 0, 0};
  win::AdjustWindowRectEx(&frame, params.Style, win::FALSE, params.ExStyle);
  // Example: a borderless child with raised inner and outer bevels on all edges, width 1, loses 2
  // pixels per edge: Width 65 gives a client 61 wide.
  const int w = FWidth - (frame.right - frame.left) - BevelExtent(beLeft) - BevelExtent(beRight);
  const int h = FHeight - (frame.bottom - frame.top) - BevelExtent(beTop) - BevelExtent(beBottom);
  return {0, 0, std::max(w, 0), std::max(h, 0)};
}

win::POINT TWinControl::ClientOrigin() {
  win::POINT p{0, 0};
  // With a window the origin comes from the platform; without one, from the base class.
  if (FHandle != nullptr && win::ClientToScreen(FHandle, &p)) return p;
  return TControl::ClientOrigin();
}

void TWinControl::SetZOrder(bool topMost) {
  if (FParent != nullptr) {
    // The end of FWinControls is the top of the order, as CreateHandle assumes when it places a
    // window.
    auto& list = FParent->FWinControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
      list.erase(it);
      if (topMost)
        list.push_back(this);
      else
        list.insert(list.begin(), this);
    }
  }
  if (FHandle != nullptr)
    win::SetWindowPos(FHandle, topMost ? win::HWND_TOP : win::HWND_BOTTOM, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

void TWinControl::SetParent(TWinControl* parent) {
  if (FParent == parent) return;
  // A window cannot stay without its parent window; a new one comes when needed.
  if (FParent == nullptr && FParentWindow == nullptr && parent != nullptr && FHandle != nullptr) DestroyHandle();
  TControl::SetParent(parent);
}

// ---- Painting --------------------------------------------------------------------

void TWinControl::Invalidate() {
  // Opaque controls skip the background erase, since they cover it themselves.
  if (FHandle != nullptr) win::InvalidateRect(FHandle, nullptr, FControlStyle.Contains(csOpaque) ? win::FALSE : win::TRUE);
}

void TWinControl::InvalidateControl(bool isVisible, bool isOpaque) {
  if (FHandle != nullptr && isVisible) win::InvalidateRect(FHandle, nullptr, isOpaque ? win::FALSE : win::TRUE);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::Update() {
  if (FHandle != nullptr) win::UpdateWindow(FHandle);
}

win::HDC TWinControl::GetDeviceContext(win::HWND& window) {
  // Creates the window if needed and throws EOutOfResources when no DC comes back.
  window = Handle();
  win::HDC dc = win::GetDC(window);
  if (dc == nullptr) throw EOutOfResources(SOutOfResources);
  return dc;
}

void TWinControl::PaintControls(win::HDC dc, TControl* first) {
  std::size_t i = 0;
  // Painting starts at `first`, or at the start if it is null or not found; list order makes later
  // controls paint over earlier ones.
  if (first != nullptr) {
    auto it = std::find(FControls.begin(), FControls.end(), first);
    if (it != FControls.end()) i = static_cast<std::size_t>(it - FControls.begin());
  }
  const std::vector<TControl*> controls(FControls);
  for (; i < controls.size(); ++i) {
    TControl* c = controls[i];
    // Iterates over a copy, skipping children that have been removed or hidden, and those outside
    // the DC's clip region.
    if (std::find(FControls.begin(), FControls.end(), c) == FControls.end() || !c->Visible()) continue;
    const win::RECT r = c->BoundsRect();
    if (!win::RectVisible(dc, &r)) continue;
    // During PaintTo the paint-copy state passes to each child and is cleared after it.
    if (FControlState.Contains(csPaintCopy)) c->FControlState.Include(csPaintCopy);
    const int saved = win::SaveDC(dc);
    // The origin moves to the child's corner and the clip to its size, so a windowless child
    // paints from (0, 0).
    win::OffsetViewportOrgEx(dc, c->Left(), c->Top(), nullptr);
    win::IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    try {
      c->Perform(win::WM_PAINT, reinterpret_cast<win::WPARAM>(dc), 0);
    } catch (...) {
      win::RestoreDC(dc, saved);
      c->FControlState.Exclude(csPaintCopy);
      throw;
    }
    win::RestoreDC(dc, saved);
    c->FControlState.Exclude(csPaintCopy);
  }
}

void TWinControl::PaintTo(win::HDC dc, int x, int y) {
  HandleNeeded();
  // Restores the DC and the paint-copy state however the painting ends.
  struct Restore {
    win::HDC dc;
    int saved;
    TControlState& state;
    ~Restore() {
      win::RestoreDC(dc, saved);
      state.Exclude(csPaintCopy);
    }
  } restore{dc, win::SaveDC(dc), FControlState};
  FControlState.Include(csPaintCopy);
  // Example: PaintTo(dc, 10, 20) draws the frame from (10, 20); a 2-pixel border then moves the
  // origin a further (2, 2) for the client area.
  win::OffsetViewportOrgEx(dc, x, y, nullptr);
  win::IntersectClipRect(dc, 0, 0, FWidth, FHeight);
  // The frame as WM_NCPAINT draws it: the window's own, then the bevels.
  Perform(win::WM_PRINT, reinterpret_cast<win::WPARAM>(dc), win::PRF_NONCLIENT);
  PaintBevels(dc);

  win::RECT window{}, client{};
  win::POINT origin{0, 0};
  win::GetWindowRect(FHandle, &window);
  win::GetClientRect(FHandle, &client);
  win::ClientToScreen(FHandle, &origin);
  // The client's offset inside the window rectangle, so the client paint lands inside the frame
  // just drawn.
  win::OffsetViewportOrgEx(dc, origin.x - window.left, origin.y - window.top, nullptr);
  win::IntersectClipRect(dc, 0, 0, client.right, client.bottom);
  Perform(win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(dc), 0);
  Perform(win::WM_PAINT, reinterpret_cast<win::WPARAM>(dc), 0);
  // A paint handler may free a sibling: only those still here are painted.
  for (TWinControl* child : std::vector<TWinControl*>(FWinControls))
    if (std::find(FWinControls.begin(), FWinControls.end(), child) != FWinControls.end() && child->Visible() &&
        child->HandleAllocated())
      child->PaintTo(dc, child->Left(), child->Top());
}

void TWinControl::PaintWindow(win::HDC dc) {
  // Hands WM_PAINT with the DC to the class's own procedure.
  TMessage m{win::WM_PAINT, reinterpret_cast<win::WPARAM>(dc), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintHandler(TMessage& m) {
  win::HDC dc = reinterpret_cast<win::HDC>(m.WParam);
  win::PAINTSTRUCT ps;
  const bool own = dc == nullptr;
  // BeginPaint is used only when the message brought no DC, and EndPaint runs on both exits.
  if (own) dc = win::BeginPaint(FHandle, &ps);
  if (dc == nullptr) return;
  try {
    if (FControls.empty()) {
      PaintWindow(dc);
    } else {
      // Opaque graphic children cover the window: leave their places out.
      const int saved = win::SaveDC(dc);
      int clip = win::SIMPLEREGION;
      for (TControl* c : FControls)
        if (c->Visible() && c->ControlStyle().Contains(csOpaque)) {
          clip = win::ExcludeClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
          // NULLREGION means the opaque children cover everything, so PaintWindow is skipped.
          if (clip == win::NULLREGION) break;
        }
      if (clip != win::NULLREGION) PaintWindow(dc);
      win::RestoreDC(dc, saved);
    }
    PaintControls(dc, nullptr);
  } catch (...) {
    if (own) win::EndPaint(FHandle, &ps);
    throw;
  }
  if (own) win::EndPaint(FHandle, &ps);
}

void TWinControl::WMPaint(TMessage& m) {
  // A window with no windowless children and no custom painting leaves WM_PAINT wholly to its
  // class.
  if (m.WParam == 0 && !FControlState.Contains(csCustomPaint) && FControls.empty())
    DefaultHandler(m);
  else
    PaintHandler(m);
}

void TWinControl::WMEraseBkgnd(TMessage& m) {
  win::HDC dc = reinterpret_cast<win::HDC>(m.WParam);
  const win::RECT r = ClientRect();
  // Fills the client with the control's brush; a result of 1 says the background is erased.
  win::FillRect(dc, &r, FBrush->Handle());
  m.Result = 1;
}

int TWinControl::BevelExtent(TBevelEdge edge) const {
  // Each cut that is not bvNone adds FBevelWidth: with both cuts and width 2, a bevelled edge
  // takes 4 pixels.
  if (FBevelKind == bkNone || !FBevelEdges.Contains(edge)) return 0;
  int size = 0;
  if (FBevelInner != bvNone) size += FBevelWidth;
  if (FBevelOuter != bvNone) size += FBevelWidth;
  return size;
}

void TWinControl::WMNCCalcSize(TMessage& m) {
  DefaultHandler(m);
  if (FBevelKind == bkNone || m.LParam == 0) return;
  // A nonzero WParam means NCCALCSIZE_PARAMS, whose first rectangle is the proposed client;
  // otherwise LParam is a plain RECT. The bevels come out of what the default frame left.
  win::RECT* r = m.WParam != 0 ? &reinterpret_cast<win::NCCALCSIZE_PARAMS*>(m.LParam)->rgrc[0]
                               : reinterpret_cast<win::RECT*>(m.LParam);
  r->left += BevelExtent(beLeft);
  r->top += BevelExtent(beTop);
  r->right -= BevelExtent(beRight);
  r->bottom -= BevelExtent(beBottom);
}

void TWinControl::PaintBevels(win::HDC dc) {
  if (FBevelKind == bkNone || FBevelWidth <= 0 || FHandle == nullptr) return;
  // The tables are indexed by the enum values; index 0 adds no flag.
  static constexpr win::UINT inner[] = {0, win::BDR_SUNKENINNER, win::BDR_RAISEDINNER, 0};
  static constexpr win::UINT outer[] = {0, win::BDR_SUNKENOUTER, win::BDR_RAISEDOUTER, 0};
  static constexpr win::UINT kind[] = {0, 0, win::BF_SOFT, win::BF_FLAT};
  win::RECT client, window;
  // The client rectangle is turned into window coordinates via the window rectangle mapped into
  // client coordinates.
  win::GetClientRect(FHandle, &client);
  win::GetWindowRect(FHandle, &window);
  win::MapWindowPoints(nullptr, FHandle, reinterpret_cast<win::POINT*>(&window), 2);
  win::OffsetRect(&client, -window.left, -window.top);
  const int saved = win::SaveDC(dc);
  // Excluding the client leaves only the ring of non-client area for the edge.
  win::ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  win::RECT edge = client;
  edge.left -= BevelExtent(beLeft);
  edge.top -= BevelExtent(beTop);
  edge.right += BevelExtent(beRight);
  edge.bottom += BevelExtent(beBottom);
  // BF_MONO is added when Ctl3D is off.
  win::DrawEdge(dc, &edge, inner[FBevelInner] | outer[FBevelOuter],
                static_cast<win::UINT>(FBevelEdges.Bits()) | kind[FBevelKind] | (FCtl3D ? 0 : win::BF_MONO) |
                    win::BF_ADJUST);
  win::RestoreDC(dc, saved);
}

void TWinControl::WMNCPaint(TMessage& m) {
  // The default frame fills the whole non-client area: the bevels go over it.
  DefaultHandler(m);
  if (FBevelKind != bkNone && FBevelWidth > 0 && FHandle != nullptr) {
    if (win::HDC dc = win::GetWindowDC(FHandle)) {
      PaintBevels(dc);
      win::ReleaseDC(FHandle, dc);
    }
  }
}

// ---- Reflected notifications ------------------------------------------------------

bool TWinControl::DoControlMsg(win::HWND control, TMessage& message) {
  TWinControl* target = FindControl(control);
  if (target == nullptr) return false;
  // Passes the notification back to the child control as Msg + CN_BASE and copies its result.
  message.Result = target->Perform(message.Msg + CN_BASE, message.WParam, message.LParam);
  return true;
}

void TWinControl::WMCommand(TMessage& m) {
  // A WM_COMMAND from a menu or accelerator has no child window and goes to the default handler.
  if (m.LParam == 0 || !DoControlMsg(reinterpret_cast<win::HWND>(m.LParam), m)) DefaultHandler(m);
}

void TWinControl::WMNotify(TMessage& m) {
  const auto* header = reinterpret_cast<const win::NMHDR*>(m.LParam);
  if (header == nullptr || !DoControlMsg(header->hwndFrom, m)) DefaultHandler(m);
}

void TWinControl::WMCtlColor(TMessage& m) {
  if (m.LParam == 0 || !DoControlMsg(reinterpret_cast<win::HWND>(m.LParam), m)) DefaultHandler(m);
}

void TWinControl::WMOwnerItem(TMessage& m) {
  win::HWND item = nullptr;
  if (m.Msg == win::WM_DRAWITEM) {
    if (const auto* dis = reinterpret_cast<const win::DRAWITEMSTRUCT*>(m.LParam)) item = dis->hwndItem;
  } else if (m.Msg == win::WM_HSCROLL || m.Msg == win::WM_VSCROLL || m.Msg == win::WM_CHARTOITEM ||
             m.Msg == win::WM_VKEYTOITEM) {
    item = reinterpret_cast<win::HWND>(m.LParam);
  } else if (FHandle != nullptr && m.WParam != 0) {
    // Measure, compare and delete name the control by its id.
    item = win::GetDlgItem(FHandle, static_cast<int>(m.WParam));
  }
  if (item == nullptr || !DoControlMsg(item, m)) DefaultHandler(m);
}

// ---- Keyboard --------------------------------------------------------------------

void TWinControl::WMKeyMessage(TMessage& m) {
  // The control first sees the message as a CN_ message, where CNKeyDown may give special keys to
  // the form; a nonzero answer consumes it.
  if (Perform(CN_BASE + m.Msg, m.WParam, m.LParam) != 0) {
    m.Result = 0;
    return;
  }
  switch (m.Msg) {
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
      // A true result means a handler set the key to 0, consuming it.
      if (DoKeyDown(m)) return;
      break;
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP:
      if (DoKeyUp(m)) return;
      break;
  }
  DefaultHandler(m);
}

void TWinControl::WMChar(TMessage& m) {
  if (Perform(CN_CHAR, m.WParam, m.LParam) != 0) return;
  if (!DoKeyPress(m)) DefaultHandler(m);
}

void TWinControl::WMSysChar(TMessage& m) {
  if (Perform(CN_SYSCHAR, m.WParam, m.LParam) != 0) return;
  DefaultHandler(m);
}

void TWinControl::CNKeyDown(TMessage& m) {
  // Tab, arrows, Enter, Escape and Cancel go to the form as CM_DIALOGKEY unless the control claims
  // them through CM_WANTSPECIALKEY or WM_GETDLGCODE; the result stays 1 only when the form takes
  // the key.
  m.Result = 1;
  win::LRESULT mask = 0;
  switch (static_cast<int>(m.WParam)) {
    case win::VK_TAB: mask = win::DLGC_WANTTAB; break;
    case win::VK_LEFT:
    case win::VK_RIGHT:
    case win::VK_UP:
    case win::VK_DOWN: mask = win::DLGC_WANTARROWS; break;
    case win::VK_RETURN:
    case win::VK_ESCAPE:
    case win::VK_CANCEL: mask = win::DLGC_WANTALLKEYS; break;
  }
  if (mask != 0 && Perform(CM_WANTSPECIALKEY, m.WParam, m.LParam) == 0 &&
      (Perform(win::WM_GETDLGCODE) & mask) == 0) {
    if (TCustomForm* form = GetParentForm(this))
      if (form->Perform(CM_DIALOGKEY, m.WParam, m.LParam) != 0) return;
  }
  m.Result = 0;
}

void TWinControl::CNChar(TMessage& m) {
  m.Result = 1;
  // Characters go to the form as CM_DIALOGCHAR, where labels match their accelerators, unless the
  // control wants characters.
  if ((Perform(win::WM_GETDLGCODE) & win::DLGC_WANTCHARS) == 0) {
    if (TCustomForm* form = GetParentForm(this))
      if (form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0) return;
  }
  m.Result = 0;
}

bool TWinControl::DoKeyDown(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  // A form with KeyPreview sees the key first; if it consumes it, the control's own handlers are
  // not called.
  if (form != nullptr && form != this && form->KeyPreview() && static_cast<TWinControl*>(form)->DoKeyDown(m))
    return true;
  auto key = static_cast<win::WORD>(m.WParam);
  KeyDown(key, KeyDataToShiftState(m.LParam));
  // A key set to 0 is consumed; any other value is written back, so the default handler sees a
  // changed key.
  if (key == 0) return true;
  m.WParam = key;
  return false;
}

bool TWinControl::DoKeyUp(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form != this && form->KeyPreview() && static_cast<TWinControl*>(form)->DoKeyUp(m))
    return true;
  auto key = static_cast<win::WORD>(m.WParam);
  KeyUp(key, KeyDataToShiftState(m.LParam));
  if (key == 0) return true;
  m.WParam = key;
  return false;
}

bool TWinControl::DoKeyPress(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form != this && form->KeyPreview() && static_cast<TWinControl*>(form)->DoKeyPress(m))
    return true;
  auto key = static_cast<char32_t>(m.WParam);
  KeyPress(key);
  if (key == 0) return true;
  m.WParam = key;
  return false;
}

void TWinControl::KeyDown(win::WORD& key, TShiftState shift) { OnKeyDown(this, key, shift); }
void TWinControl::KeyUp(win::WORD& key, TShiftState shift) { OnKeyUp(this, key, shift); }
void TWinControl::KeyPress(char32_t& key) { OnKeyPress(this, key); }
void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }

// ---- Focus -----------------------------------------------------------------------

int TWinControl::TabOrder() const {
  // While the parent loads, the stored value waits for FixupTabList.
  if (FParent == nullptr || FParent->ComponentState().Contains(csLoading)) return FTabOrder;
  // The order is the position in the parent's FTabList, or -1 when absent.
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int value) {
  if (ComponentState().Contains(csLoading) || FParent == nullptr)
    FTabOrder = value;
  else
    UpdateTabOrder(value);
}

void TWinControl::UpdateTabOrder(int value) {
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  const int count = static_cast<int>(list.size());
  // Out-of-range values are clamped: with 3 controls, 10 becomes 2 and −1 becomes 0.
  value = std::clamp(value, 0, count - 1);
  if (value == static_cast<int>(it - list.begin())) return;
  list.erase(it);
  list.insert(list.begin() + value, this);
}

void TWinControl::FixupTabList() {
  std::vector<TWinControl*> list(FWinControls);
  std::stable_sort(list.begin(), list.end(), [](TWinControl* a, TWinControl* b) {
    // Negative stored orders go last, and the stable sort keeps the list order among equal keys.
    const int ka = a->FTabOrder >= 0 ? a->FTabOrder : INT_MAX;
    const int kb = b->FTabOrder >= 0 ? b->FTabOrder : INT_MAX;
    return ka < kb;
  });
  FTabList = list;
}

void TWinControl::SetTabStop(bool value) {
  if (FTabStop == value) return;
  FTabStop = value;
  if (FHandle != nullptr) {
    // The style bit changes in place, with no new window.
    auto style = static_cast<win::DWORD>(win::GetWindowLongPtr(FHandle, win::GWL_STYLE));
    style = value ? (style | win::WS_TABSTOP) : (style & ~win::WS_TABSTOP);
    win::SetWindowLongPtr(FHandle, win::GWL_STYLE, static_cast<win::LONG_PTR>(style));
  }
  Perform(CM_TABSTOPCHANGED);
}

bool TWinControl::CanFocus() {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return false;
  // Every control from this one up to the form must be visible and enabled; reaching null means
  // the form is not on the parent chain.
  for (TWinControl* c = this; c != form; c = c->FParent)
    if (c == nullptr || !c->Visible() || !c->Enabled()) return false;
  return form->Visible() && form->Enabled();
}

bool TWinControl::Focused() const { return FHandle != nullptr && win::GetFocus() == FHandle; }

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this)) {
    // The form does the focusing; a control hosted only by a parent window sets the platform focus
    // directly.
    form->FocusControl(this);
    return;
  }
  if (FParentWindow != nullptr) {
    win::SetFocus(Handle());
    return;
  }
  throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
  // Depth first: each child is followed by its own tab list, so [A, B] where A holds [A1] gives
  // [A, A1, B].
  for (TWinControl* c : FTabList) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const int count = static_cast<int>(list.size());
  auto it = std::find(list.begin(), list.end(), current);
  // When `current` is absent, forward search starts from the end so index 0 is tried first, and
  // backward from 0 so the last is tried first.
  int start = it == list.end() ? (goForward ? count - 1 : 0) : static_cast<int>(it - list.begin());
  int i = start;
  do {
    // The search wraps around and ends back at the start, which is itself tried last.
    i = goForward ? (i + 1) % count : (i == 0 ? count - 1 : i - 1);
    TWinControl* c = list[static_cast<std::size_t>(i)];
    if (c->CanFocus() && (!checkTabStop || c->TabStop()) && (!checkParent || c->FParent == this)) return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // Parent filtering is the reverse of tab-stop checking.
  if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) next->SetFocus();
}

void TWinControl::RemoveFocus(bool removing) {
  if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, removing);
}

void TWinControl::WMSetFocus(TMessage& m) { DefaultHandler(m); }

void TWinControl::WMKillFocus(TMessage& m) { DefaultHandler(m); }

// ---- Mouse -----------------------------------------------------------------------

void TWinControl::WMMouseLeave(TMessage& m) {
  FMouseTracking = false;
  if (Application != nullptr) Application->MouseLeftWindow(this);
  DefaultHandler(m);
}

// ---- Look ------------------------------------------------------------------------

void TWinControl::SetCtl3D(bool value) {
  // Setting Ctl3D directly drops ParentCtl3D; CMParentCtl3DChanged puts it back after following
  // the parent.
  FParentCtl3D = false;
  if (FCtl3D == value) return;
  FCtl3D = value;
  Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool value) {
  if (FParentCtl3D == value) return;
  FParentCtl3D = value;
  // Turning ParentCtl3D on takes the parent's value at once, except while reading.
  if (value && FParent != nullptr && !ComponentState().Contains(csReading)) Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
  // The window is rebuilt and the children told, since bevels draw with BF_MONO when Ctl3D is off.
  RecreateWnd();
  NotifyControls(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage&) {
  if (FParentCtl3D && FParent != nullptr) {
    SetCtl3D(FParent->Ctl3D());
    FParentCtl3D = true;
  }
}

void TWinControl::SetBevelKind(TBevelKind value) {
  if (FBevelKind == value) return;
  FBevelKind = value;
  RecreateWnd();
}

void TWinControl::SetBevelInner(TBevelCut value) {
  if (FBevelInner == value) return;
  FBevelInner = value;
  RecreateWnd();
}

void TWinControl::SetBevelOuter(TBevelCut value) {
  if (FBevelOuter == value) return;
  FBevelOuter = value;
  RecreateWnd();
}

void TWinControl::SetBevelEdges(TBevelEdges value) {
  if (FBevelEdges == value) return;
  FBevelEdges = value;
  RecreateWnd();
}

void TWinControl::SetBevelWidth(int value) {
  // Widths below 1 are ignored.
  if (value < 1 || FBevelWidth == value) return;
  FBevelWidth = value;
  RecreateWnd();
}

void TWinControl::CMEnabledChanged(TMessage&) {
  if (!Enabled() && FParent != nullptr) RemoveFocus(false);
  // A disabled control first gives up the focus; the window then follows the enabled state.
  if (FHandle != nullptr) win::EnableWindow(FHandle, Enabled() ? win::TRUE : win::FALSE);
}

void TWinControl::CMColorChanged(TMessage& m) {
  TControl::CMColorChanged(m);
  FBrush->SetColor(Color());
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& m) {
  // The new font is sent to the window without a redraw before the base class and children hear of
  // it.
  if (FHandle != nullptr) Perform(win::WM_SETFONT, reinterpret_cast<win::WPARAM>(Font()->Handle()), 0);
  TControl::CMFontChanged(m);
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMTextChanged(TMessage& m) { DefaultHandler(m); }

void TWinControl::CMBiDiModeChanged(TMessage&) {
  NotifyControls(CM_PARENTBIDIMODECHANGED);
  Invalidate();
}

// ---- Window messages -------------------------------------------------------------

void TWinControl::WMSize(TMessage& m) {
  // The bounds are read first, so Realign and Resize see the new size.
  UpdateBounds();
  DefaultHandler(m);
  Realign();
  if (!ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::WMMove(TMessage& m) {
  DefaultHandler(m);
  UpdateBounds();
}

void TWinControl::WMWindowPosChanged(TMessage& m) {
  // Bounds are left alone while DestroyWindowHandle runs.
  if (!FControlState.Contains(csDestroyingHandle)) UpdateBounds();
  DefaultHandler(m);
}

void TWinControl::WMNCDestroy(TMessage& m) {
  DefaultHandler(m);
  // The window's last message: it leaves the map and the control drops every reference to it.
  ControlsByWindow().erase(FHandle);
  FHandle = nullptr;
  FShowing = false;
  FMouseTracking = false;
}

void TWinControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case win::WM_SETFOCUS:
      // The form may refuse the focus, and then the message goes no further.
      if (TCustomForm* form = GetParentForm(this))
        if (!form->SetFocusedControl(this)) return;
      break;
    case win::WM_KILLFOCUS:
      // While csFocusing is set, WM_KILLFOCUS is dropped.
      if (FControlState.Contains(csFocusing)) return;
      break;
    case win::WM_MOUSEMOVE:
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONUP:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
    case win::WM_RBUTTONDBLCLK:
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONUP:
    case win::WM_MBUTTONDBLCLK: {
      // The graphic child under the mouse (or holding it) gets the message.
      const win::POINT pos{m.XPos(), m.YPos()};
      TControl* target = nullptr;
      TControl* capture = GetCaptureControl();
      // While this window holds the capture, only a capturing windowless child gets the message;
      // otherwise the child under the point does.
      if (FHandle != nullptr && win::GetCapture() == FHandle) {
        if (capture != nullptr && capture != this && capture->Parent() == this) target = capture;
      } else {
        target = ControlAtPos(pos, false);
      }
      if (m.Msg == win::WM_MOUSEMOVE) {
        if (!FMouseTracking && FHandle != nullptr) {
          win::TRACKMOUSEEVENT tme;
          tme.dwFlags = win::TME_LEAVE;
          tme.hwndTrack = FHandle;
          // Leave tracking is asked once per entry; WMMouseLeave clears FMouseTracking for the
          // next.
          FMouseTracking = win::TrackMouseEvent(&tme) != win::FALSE;
        }
        if (Application != nullptr) Application->SetMouseControl(target != nullptr ? target : this);
      }
      if (target != nullptr) {
        // The point is rewritten in the child's coordinates.
        m.Result = target->Perform(m.Msg, m.WParam, win::PointToLParam(pos.x - target->Left(), pos.y - target->Top()));
        return;
      }
      break;
    }
    case win::WM_CANCELMODE: {
      TControl* capture = GetCaptureControl();
      if (capture != nullptr && capture != this && capture->Parent() == this) capture->Perform(win::WM_CANCELMODE);
      break;
    }
  }
  TControl::WndProc(m);
}

void TWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case win::WM_PAINT: WMPaint(m); return;
    case win::WM_ERASEBKGND: WMEraseBkgnd(m); return;
    case win::WM_NCPAINT: WMNCPaint(m); return;
    case win::WM_NCCALCSIZE: WMNCCalcSize(m); return;
    case win::WM_SIZE: WMSize(m); return;
    case win::WM_MOVE: WMMove(m); return;
    case win::WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); return;
    case win::WM_COMMAND: WMCommand(m); return;
    case win::WM_NOTIFY: WMNotify(m); return;
    case win::WM_CTLCOLORMSGBOX:
    case win::WM_CTLCOLOREDIT:
    case win::WM_CTLCOLORLISTBOX:
    case win::WM_CTLCOLORBTN:
    case win::WM_CTLCOLORDLG:
    case win::WM_CTLCOLORSCROLLBAR:
    case win::WM_CTLCOLORSTATIC: WMCtlColor(m); return;
    case win::WM_DRAWITEM:
    case win::WM_MEASUREITEM:
    case win::WM_DELETEITEM:
    case win::WM_COMPAREITEM:
    case win::WM_HSCROLL:
    case win::WM_VSCROLL:
    case win::WM_CHARTOITEM:
    case win::WM_VKEYTOITEM: WMOwnerItem(m); return;
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP: WMKeyMessage(m); return;
    case win::WM_CHAR: WMChar(m); return;
    case win::WM_SYSCHAR: WMSysChar(m); return;
    case win::WM_SETFOCUS: WMSetFocus(m); return;
    case win::WM_KILLFOCUS: WMKillFocus(m); return;
    case win::WM_MOUSELEAVE: WMMouseLeave(m); return;
    case win::WM_NCDESTROY: WMNCDestroy(m); return;
    case CN_KEYDOWN: CNKeyDown(m); return;
    case CN_CHAR: CNChar(m); return;
    case CN_SYSCHAR:
      m.Result = 0;
      // Alt+Space is left to the system menu; other system characters go to the form as
      // accelerators.
      if (m.WParam != win::VK_SPACE)
        if (TCustomForm* form = GetParentForm(this))
          if (form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0) m.Result = 1;
      return;
    case CN_KEYUP:
    // A result of 0 lets WMKeyMessage go on with its handlers.
    case CN_SYSKEYDOWN: m.Result = 0; return;
    case CM_ENTER: CMEnter(m); return;
    case CM_EXIT: CMExit(m); return;
    case CM_SHOWINGCHANGED: CMShowingChanged(m); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(m); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(m); return;
    case CM_COLORCHANGED: CMColorChanged(m); return;
    case CM_FONTCHANGED: CMFontChanged(m); return;
    case CM_CTL3DCHANGED: CMCtl3DChanged(m); return;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(m); return;
    case CM_BIDIMODECHANGED: CMBiDiModeChanged(m); return;
    case CM_RECREATEWND: CMRecreateWnd(m); return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    // Dialog keys, dialog characters and focus changes go to the children until one answers
    // nonzero.
    case CM_FOCUSCHANGED: Broadcast(m); return;
    default: TControl::Dispatch(m); return;
  }
}

void TWinControl::DefaultHandler(TMessage& m) {
  if (FHandle == nullptr) {
    TControl::DefaultHandler(m);
    return;
  }
  // Reflected colour requests are answered with the font colour, the brush colour and the brush.
  if (m.Msg >= CN_CTLCOLORMSGBOX && m.Msg <= CN_CTLCOLORSTATIC) {
    win::HDC dc = reinterpret_cast<win::HDC>(m.WParam);
    win::SetTextColor(dc, ColorToRGB(Font()->Color()));
    win::SetBkColor(dc, ColorToRGB(FBrush->Color()));
    m.Result = reinterpret_cast<win::LRESULT>(FBrush->Handle());
    return;
  }
  // The framework's own messages mean nothing to the window's class.
  if ((m.Msg >= CM_BASE && m.Msg < CM_BASE + 0x100) || (m.Msg >= CN_BASE && m.Msg < CN_BASE + 0x400)) return;
  // Without a class procedure the platform default is used.
  if (FDefWndProc == nullptr) {
    m.Result = win::DefWindowProc(FHandle, m.Msg, m.WParam, m.LParam);
    return;
  }
  m.Result = win::CallWindowProc(FDefWndProc, FHandle, m.Msg, m.WParam, m.LParam);
}

// ---- Loading ---------------------------------------------------------------------

void TWinControl::Loaded() {
  TControl::Loaded();
  // Loading is done, so the tab list is built from the stored TabOrder values, then font, size,
  // alignment and showing are brought up to date.
  FixupTabList();
  if (FHandle != nullptr) Perform(win::WM_SETFONT, reinterpret_cast<win::WPARAM>(Font()->Handle()), 0);
  if (AutoSize()) AdjustSize();
  Realign();
  UpdateControlState();
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Only children owned by `root` are reported, with the base class's children after them.
    if (c->Owner() == root) proc(c);
  }
  TControl::GetChildren(proc, root);
}
