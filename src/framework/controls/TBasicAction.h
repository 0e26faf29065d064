#pragma once
// Actions: a command that several controls share. A control linked to an
// action takes its caption, enabled state, visibility and hint from it, and a
// click runs it. The controls of this program use none; the skin engine's
// buttons follow an action's Enabled when one is linked.
#include <string>
#include <vector>

#include "framework/core/TComponent.h"
#include "framework/core/TEvent.h"

class TControl;

class TBasicAction : public TComponent {
  UG_CLASS(TBasicAction, TComponent)

  explicit TBasicAction(TComponent* owner);
  ~TBasicAction() override;

  // Runs OnExecute; false when there is none.
  virtual bool Execute();
  // Runs OnUpdate; false when there is none.
  virtual bool Update();

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;
  // Fired after a property that linked controls show has changed.
  TNotifyEvent OnChange;

  // The controls linked to this action (they register themselves).
  void RegisterClient(TControl* client);
  void UnRegisterClient(TControl* client);
  int ClientCount() const { return static_cast<int>(FClients.size()); }

 protected:
  virtual void Change();

 private:
  std::vector<TControl*> FClients;
};

class TCustomAction : public TBasicAction {
  UG_CLASS(TCustomAction, TBasicAction)

  explicit TCustomAction(TComponent* owner);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value);

 private:
  std::string FCaption;
  std::string FHint;
  bool FEnabled = true;
  bool FVisible = true;
};

class TAction : public TCustomAction {
  UG_CLASS(TAction, TCustomAction)

  explicit TAction(TComponent* owner) : TCustomAction(owner) {}
};
