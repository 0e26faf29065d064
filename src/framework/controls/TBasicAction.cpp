/*
 * Registers the published properties of the three action classes and keeps an action and its
 * linked controls in step. A control registers itself as a client. When a TCustomAction property
 * that clients show changes, Change fires OnChange and then pushes the new state into each client
 * through ActionChange and CM_ACTIONUPDATE. Execute and Update only run their assigned events. The
 * destructor unlinks every client, so no control keeps a pointer to the freed action.
 */
#include "framework/controls/TBasicAction.h"

#include <algorithm>

#include "framework/controls/TControl.h"
#include "framework/core/ClassBuilder.h"

UG_IMPLEMENT_CLASS(TBasicAction)
void TBasicAction::Publish(TClassBuilder<TBasicAction>& c) {
  c.Property("OnExecute", &TBasicAction::OnExecute);
  c.Property("OnUpdate", &TBasicAction::OnUpdate);
}

UG_IMPLEMENT_CLASS(TCustomAction)
void TCustomAction::Publish(TClassBuilder<TCustomAction>& c) {
  c.Property("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption);
  c.Property("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled).Default(true);
  c.Property("Hint", &TCustomAction::Hint, &TCustomAction::SetHint);
  c.Property("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible).Default(true);
}

UG_IMPLEMENT_CLASS(TAction)
void TAction::Publish(TClassBuilder<TAction>&) {}

TBasicAction::TBasicAction(TComponent* owner) : TComponent(owner) {}

// The loop walks a copy of FClients because each SetAction(nullptr) calls UnRegisterClient, which
// erases that control from the list being unlinked.
TBasicAction::~TBasicAction() {
  Destroying();
  // Linked controls let go of the action.
  for (TControl* client : std::vector<TControl*>(FClients)) client->SetAction(nullptr);
}

bool TBasicAction::Execute() {
  // False lets the caller fall back. TControl::Click reaches Execute only when the control has no
  // OnClick of its own.
  if (!OnExecute.Assigned()) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate.Assigned()) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::RegisterClient(TControl* client) {
  // A client that registers twice is listed once; UnRegisterClient erases every entry equal to it.
  if (std::find(FClients.begin(), FClients.end(), client) == FClients.end()) FClients.push_back(client);
}

void TBasicAction::UnRegisterClient(TControl* client) { std::erase(FClients, client); }

void TBasicAction::Change() {
  OnChange(this);
  // Iterates a copy so that a client unregistering while it is updated does not invalidate the
  // loop.
  for (TControl* client : std::vector<TControl*>(FClients)) {
    // checkDefaults false: all four shown properties are copied into the control, even ones it set
    // itself.
    client->ActionChange(this, false);
    client->Perform(CM_ACTIONUPDATE, 0, reinterpret_cast<win::LPARAM>(this));
  }
}

TCustomAction::TCustomAction(TComponent* owner) : TBasicAction(owner) {}

void TCustomAction::SetCaption(const std::string& value) {
  // Each setter returns early on an unchanged value, so Change and the client updates run only for
  // real changes.
  if (FCaption == value) return;
  FCaption = value;
  Change();
}

void TCustomAction::SetEnabled(bool value) {
  if (FEnabled == value) return;
  FEnabled = value;
  Change();
}

void TCustomAction::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  Change();
}

void TCustomAction::SetHint(const std::string& value) {
  if (FHint == value) return;
  FHint = value;
  Change();
}
