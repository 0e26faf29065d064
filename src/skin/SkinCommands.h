#pragma once
// The skin command message: one window message, SM_VELLUMCMD, through which
// the parts of the skin engine talk to each other. The high word of WParam is
// the sub-command (SKC_...), the low word a small argument; LParam is the
// command's argument; the result is a query's answer.
//
// The delivery operations here send it to one window or control, or to every
// control of a container, every child window of a window, every form of the
// application and every skinned form.
#include <cstdint>
#include <string>

#include "framework/controls/ControlMessages.h"
#include "platform/core/WinTypes.h"

class TControl;
class TCustomForm;
class TWinControl;
class TsSkinManager;

inline constexpr win::UINT SM_VELLUMCMD = 0xA100;

// Sub-commands; the numbers are fixed (the gaps carry no command).
enum TSkinCommand : win::WORD {
  SKC_NEWSKIN = 1,
  SKC_REMOVESKIN = 2,
  SKC_REFRESH = 3,
  SKC_GETPROVIDER = 4,
  SKC_SETCHANGED = 5,
  SKC_UPDATEDONE = 6,
  SKC_CTRLHANDLED = 7,
  SKC_SETUPDATING = 8,
  SKC_SETFOLLOWPARENT = 9,
  SKC_ISCHANGED = 10,
  SKC_ISHALFVISIBLE = 11,
  SKC_CHANGEDIFTRANSPARENT = 12,
  SKC_INVALIDATESECTION = 13,
  SKC_MENUBORDER = 14,
  SKC_SETREPAINTING = 15,
  SKC_STOPFADING = 16,
  SKC_SETCHANGEDFLAG = 17,
  SKC_ISTEXTURED = 19,
  SKC_BGCHANGED = 20,
  SKC_GETCOLOR = 21,
  SKC_SETHALFVISIBLE = 22,
  SKC_PAINTBORDER = 23,
  SKC_FADESTART = 24,
  SKC_CONTROLCREATED = 25,
  SKC_GETSKININDEX = 26,
  SKC_GETMANAGER = 27,
  SKC_MOUSEENTER = 29,
  SKC_MOUSELEAVE = 30,
  SKC_BEGINUPDATE = 31,
  SKC_ENDUPDATE = 32,
  SKC_GETBG = 34,
  SKC_BGFLAGS = 36,
  SKC_LOCKREDRAW = 51,
  SKC_UNLOCKREDRAW = 52,
  SKC_GETAPPLICATION = 60,
  SKC_GETCLIENTOFFSET = 61,
};

// The WParam of a command with its small argument.
constexpr win::WPARAM SkinCommandWParam(win::WORD command, win::WORD argument = 0) {
  return static_cast<win::WPARAM>(command) << 16 | argument;
}
// A message record of a command, for the broadcasts.
TMessage SkinCommandMessage(win::WORD command, win::LPARAM lParam = 0, win::WORD argument = 0);
// The sub-command of a received SM_VELLUMCMD (receivers compare the high word only).
inline win::WORD SkinCommandOf(const TMessage& message) { return message.WParamHi(); }

// Registers the name "SM_VELLUMCMD" with the system, as the program does at
// start; the registered number is not used (SM_VELLUMCMD is).
win::UINT RegisterSkinCommandMessage();

// ---- Delivery -------------------------------------------------------------------

// SendMessage(window, SM_VELLUMCMD, command in the high word, lParam).
win::LRESULT SendSkinCommand(win::HWND window, win::WORD command, win::LPARAM lParam = 0, win::WORD argument = 0);
// A windowed control gets it by SendMessage (nothing, 0, when it is being
// destroyed or has no window yet); a graphic control through its WindowProc.
win::LRESULT SendSkinCommand(TControl* control, win::WORD command, win::LPARAM lParam = 0, win::WORD argument = 0);
// Whether the window answers SKC_CTRLHANDLED with 1.
bool IsSkinCommandTarget(win::HWND window, win::WORD command = SKC_CTRLHANDLED);

// Every child control in order, stopping at the first that is being
// destroyed: one without a window gets the message through its WindowProc,
// one that handles skin commands by SendMessage (it passes the message on to
// its own children), any other windowed child is descended into.
void BroadcastToControls(TWinControl* container, TMessage& message);
// SendMessage to every descendant window whose parent is `window`, in z-order.
void BroadcastToChildWindows(win::HWND window, TMessage& message);
// Every form of the application (last to first) that does not handle skin
// commands itself, with its controls; then BroadcastToSkinnedForms.
void BroadcastToForms(TMessage& message);
// Every form in the list of skinned forms, with its controls.
void BroadcastToSkinnedForms(TMessage& message);
// SKC_CONTROLCREATED with the control to its parent form, unless the control
// is being loaded.
void NotifyControlCreated(TControl* control);

// ---- Skinned forms --------------------------------------------------------------

// What the form skinning component of a form offers to the broadcasts. Each
// component registers itself on creation and unregisters on destruction.
class TsFormSkinning {
 public:
  virtual ~TsFormSkinning() = default;
  virtual TCustomForm* SkinnedForm() const = 0;
  virtual TsSkinManager* SkinManager() const = 0;
  // Builds the frame anew after a skin change (and the window region).
  virtual void RebuildFrame() = 0;
};

void AddSkinnedForm(TsFormSkinning* component);
// Removal moves the last entry into the hole.
void RemoveSkinnedForm(TsFormSkinning* component);
int SkinnedFormCount();
TsFormSkinning* SkinnedForm(int index);

// WM_SETREDRAW false for every listed skinned form that is visible, top-level
// and not an MDI child and uses `manager`; with the default manager and the
// skin-change animation active, the animation-running flag is set first.
void LockFormsRedraw(TsSkinManager* manager);
// The same forms: with `animate` and the animation active, their new look is
// faded in; WM_SETREDRAW true; the frame rebuilt and the form redrawn.
void UnlockFormsRedraw(TsSkinManager* manager, bool animate);

// ---- Process-wide state of the user-interface thread ----------------------------

// (The manager's own flags of a skin change are SkinFlags(), TsSkinManager.h.)
struct TSkinCommandState {
  bool AnimationRunning = false;  // the skin-change animation is on screen
  // The section that SKC_INVALIDATESECTION compares with, upper-cased.
  std::string InvalidatedSection;
  // The hint window that gets SKC_REFRESH after a skin change, if any.
  win::HWND HintWindow = nullptr;
};
TSkinCommandState& SkinCommandState();
