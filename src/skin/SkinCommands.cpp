/*
 * Sends the skin command message SM_VELLUMCMD to single windows and controls, and broadcasts it
 * through control trees, child windows and forms. It also keeps a process-wide list of form
 * skinning components, which the broadcasts and the redraw switching read. A broadcast passes one
 * TMessage record to every receiver, so its Result ends up as the last receiver's answer. A
 * windowed control that answers SKC_CTRLHANDLED with 1 gets the message once and is not descended
 * into. LockFormsRedraw switches redraw off for the forms RedrawnForms picks; UnlockFormsRedraw
 * picks again by the same rules, then fades, switches redraw on, rebuilds frames and repaints.
 */
#include "skin/SkinCommands.h"

#include <algorithm>
#include <vector>

#include "framework/controls/TApplication.h"
#include "framework/controls/TCustomForm.h"
#include "framework/controls/TWinControl.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "skin/TsSkinChangeAnimation.h"
#include "skin/TsSkinManager.h"

namespace {

bool Destroying(const TComponent* component) { return component->ComponentState().Contains(csDestroying); }
bool Loading(const TComponent* component) { return component->ComponentState().Contains(csLoading); }

// Built on first use, so it exists whenever a skinning component registers, whatever the order of
// static construction. Entries are plain pointers that the components themselves add and remove.
std::vector<TsFormSkinning*>& SkinnedForms() {
  static std::vector<TsFormSkinning*> forms;
  return forms;
}

win::LRESULT Send(win::HWND window, const TMessage& message) {
  return win::SendMessage(window, message.Msg, message.WParam, message.LParam);
}

// The form and its controls, as both loops of BroadcastToForms deliver them.
void DeliverToForm(TCustomForm* form, TMessage& message) {
  // The form's window gets the message before its controls do. A form without a window still has
  // its controls reached.
  if (form->HandleAllocated()) message.Result = Send(form->Handle(), message);
  BroadcastToControls(form, message);
}

// The skinned forms whose redraw a skin change of `manager` switches: shown,
// top-level, and skinned by that manager.
std::vector<TCustomForm*> RedrawnForms(TsSkinManager* manager) {
  std::vector<TCustomForm*> forms;
  for (TsFormSkinning* skinning : SkinnedForms()) {
    TCustomForm* form = skinning->SkinnedForm();
    // A nullptr manager matches skinnings that report nullptr too. Forms being destroyed or
    // without a window are skipped, because WM_SETREDRAW needs a handle.
    if (form == nullptr || skinning->SkinManager() != manager || Destroying(form) || !form->HandleAllocated())
      continue;
    // The form's own Visible, not the window's: switching redraw off takes
    // the window's visible style away until it is switched on again.
    const bool topLevel = form->Parent() == nullptr && form->ParentWindow() == nullptr;
    if (form->Visible() && topLevel) forms.push_back(form);
  }
  return forms;
}

// Linear search of the registered components. It gives nullptr when the form has none, and
// UnlockFormsRedraw then skips the frame rebuild.
TsFormSkinning* SkinningOf(TCustomForm* form) {
  for (TsFormSkinning* skinning : SkinnedForms())
    if (skinning->SkinnedForm() == form) return skinning;
  return nullptr;
}

}  // namespace

TMessage SkinCommandMessage(win::WORD command, win::LPARAM lParam, win::WORD argument) {
  TMessage message;
  message.Msg = SM_VELLUMCMD;
  message.WParam = SkinCommandWParam(command, argument);
  message.LParam = lParam;
  return message;
}

win::UINT RegisterSkinCommandMessage() { return win::RegisterWindowMessage("SM_VELLUMCMD"); }

win::LRESULT SendSkinCommand(win::HWND window, win::WORD command, win::LPARAM lParam, win::WORD argument) {
  return win::SendMessage(window, SM_VELLUMCMD, SkinCommandWParam(command, argument), lParam);
}

win::LRESULT SendSkinCommand(TControl* control, win::WORD command, win::LPARAM lParam, win::WORD argument) {
  if (control == nullptr) return 0;
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    // A windowed control without a handle is not given one by this call. It answers 0, the same as
    // a receiver that ignores the command.
    if (Destroying(windowed) || !windowed->HandleAllocated()) return 0;
    return SendSkinCommand(windowed->Handle(), command, lParam, argument);
  }
  // A graphic control has no window, so the message goes straight to the control's own handling,
  // and Perform returns its Result.
  return control->Perform(SM_VELLUMCMD, SkinCommandWParam(command, argument), lParam);
}

bool IsSkinCommandTarget(win::HWND window, win::WORD command) {
  // Only an answer of exactly 1 counts, and a nullptr window is never asked. A window that leaves
  // the message to the default handling answers 0.
  return window != nullptr && SendSkinCommand(window, command, 0) == 1;
}

void BroadcastToControls(TWinControl* container, TMessage& message) {
  if (container == nullptr) return;
  // A receiver may add or remove controls: the count is asked again each step.
  for (int i = 0; i < container->ControlCount(); ++i) {
    TControl* child = container->Controls(i);
    // This is break, not continue: once a child that is being destroyed is met, the remaining
    // children are not reached.
    if (Destroying(child)) break;
    auto* windowed = dynamic_cast<TWinControl*>(child);
    if (windowed == nullptr || !windowed->HandleAllocated()) {
      message.Result = child->Perform(message);
    } else if (IsSkinCommandTarget(windowed->Handle())) {
      message.Result = Send(windowed->Handle(), message);
    } else {
      BroadcastToControls(windowed, message);
    }
  }
}

void BroadcastToChildWindows(win::HWND window, TMessage& message) {
  struct TCollect {
    win::HWND Parent;
    std::vector<win::HWND> Children;
  } collect{window, {}};
  win::EnumChildWindows(
      window,
      [](win::HWND child, win::LPARAM data) -> win::BOOL {
        auto* c = reinterpret_cast<TCollect*>(data);
        // EnumChildWindows walks every descendant, and comparing the parent keeps only direct
        // children. For example, a grandchild inside a panel window is left out.
        if (win::GetParent(child) == c->Parent) c->Children.push_back(child);
        return win::TRUE;
      },
      reinterpret_cast<win::LPARAM>(&collect));
  // Sent after the enumeration: a receiver may destroy windows.
  for (win::HWND child : collect.Children)
    if (win::IsWindow(child)) message.Result = Send(child, message);
}

void BroadcastToForms(TMessage& message) {
  if (Application != nullptr) {
    // The list is walked backwards and the bound is checked again below, because a receiver that
    // frees a form shrinks the component list. For example, index 5 of a list that shrank to 4 is
    // skipped.
    for (int i = Application->ComponentCount() - 1; i >= 0; --i) {
      if (i >= Application->ComponentCount()) continue;  // receivers may free forms
      auto* form = dynamic_cast<TCustomForm*>(Application->Components(i));
      // Forms still being loaded are left out, just as NotifyControlCreated leaves out loading
      // controls.
      if (form == nullptr || Destroying(form) || Loading(form)) continue;
      // A form that handles skin commands is a skinned form, reached below.
      if (form->HandleAllocated() && IsSkinCommandTarget(form->Handle())) continue;
      DeliverToForm(form, message);
    }
  }
  BroadcastToSkinnedForms(message);
}

void BroadcastToSkinnedForms(TMessage& message) {
  std::vector<TsFormSkinning*>& forms = SkinnedForms();
  // An index loop that re-reads the size each step, because a receiver may register or unregister
  // a skinning component, which would invalidate an iterator.
  for (std::size_t i = 0; i < forms.size(); ++i) {
    TCustomForm* form = forms[i]->SkinnedForm();
    if (form != nullptr && !Destroying(form)) DeliverToForm(form, message);
  }
}

void NotifyControlCreated(TControl* control) {
  if (control == nullptr || Loading(control)) return;
  TCustomForm* form = GetParentForm(control);
  // The check keeps a form from being sent its own creation.
  if (form != nullptr && form != control)
    SendSkinCommand(form, SKC_CONTROLCREATED, reinterpret_cast<win::LPARAM>(control));
}

// ---- Skinned forms --------------------------------------------------------------

void AddSkinnedForm(TsFormSkinning* component) {
  std::vector<TsFormSkinning*>& forms = SkinnedForms();
  // Adding twice is ignored, so a component appears at most once and RemoveSkinnedForm only has to
  // remove one entry.
  if (component != nullptr && std::find(forms.begin(), forms.end(), component) == forms.end())
    forms.push_back(component);
}

void RemoveSkinnedForm(TsFormSkinning* component) {
  std::vector<TsFormSkinning*>& forms = SkinnedForms();
  auto it = std::find(forms.begin(), forms.end(), component);
  if (it == forms.end()) return;
  *it = forms.back();
  forms.pop_back();
}

int SkinnedFormCount() { return static_cast<int>(SkinnedForms().size()); }

TsFormSkinning* SkinnedForm(int index) {
  std::vector<TsFormSkinning*>& forms = SkinnedForms();
  // Any index out of range, a negative one included, gives nullptr instead of failing.
  return index >= 0 && static_cast<std::size_t>(index) < forms.size() ? forms[static_cast<std::size_t>(index)]
                                                                      : nullptr;
}

void LockFormsRedraw(TsSkinManager* manager) {
  // Only the default manager with the skin-change animation active sets the flag. Any other
  // manager leaves the flag as it was.
  if (manager != nullptr && manager->IsDefault() && manager->AnimEffects()->SkinChanging()->Active)
    SkinCommandState().AnimationRunning = true;
  // The forms are chosen at call time. UnlockFormsRedraw chooses again by the same rules instead
  // of remembering this set.
  for (TCustomForm* form : RedrawnForms(manager)) win::SendMessage(form->Handle(), win::WM_SETREDRAW, win::FALSE, 0);
}

void UnlockFormsRedraw(TsSkinManager* manager, bool animate) {
  // The default manager clears the flag whatever `animate` is, and it does so before any fade
  // runs.
  if (manager != nullptr && manager->IsDefault()) SkinCommandState().AnimationRunning = false;
  const bool fade = animate && manager != nullptr && manager->AnimEffects()->SkinChanging()->Active;
  for (TCustomForm* form : RedrawnForms(manager)) {
    const win::HWND window = form->Handle();
    // Without animation, redraw is only switched back on; there is no frame rebuild and no forced
    // repaint.
    if (!animate) {
      win::SendMessage(window, win::WM_SETREDRAW, win::TRUE, 0);
      continue;
    }
    TsFormSkinning* skinning = SkinningOf(form);
    // The fade starts while redraw is still off, before WM_SETREDRAW true lets the form paint its
    // new look.
    if (fade) AnimateSkinChange(form, manager->AnimEffects()->SkinChanging()->Time, skinning);
    win::SendMessage(window, win::WM_SETREDRAW, win::TRUE, 0);
    // Older systems keep the old skin's region while the frame is rebuilt.
    if ((win::GetVersion() & 0xFF) < 6) win::SetWindowRgn(window, nullptr, win::FALSE);
    // The frame is rebuilt after redraw is back on and before the repaint, so the repaint draws
    // the new frame.
    if (skinning != nullptr) skinning->RebuildFrame();
    // Invalidates and erases the whole window and its children, and paints them at once instead of
    // waiting for WM_PAINT.
    win::RedrawWindow(window, nullptr, nullptr,
                      win::RDW_UPDATENOW | win::RDW_ALLCHILDREN | win::RDW_ERASE | win::RDW_INVALIDATE);
  }
}

TSkinCommandState& SkinCommandState() {
  // A function-local static like SkinnedForms: one state for the process, created on first access.
  static TSkinCommandState state;
  return state;
}
