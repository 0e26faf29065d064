#pragma once
// TComponent: a named persistent object with an owner.
//
// Ownership: an owner frees the components it owns, the last inserted first,
// when it is destroyed. Components are plain pointers created with `new` and
// given an owner; deleting one explicitly is safe at any time: it leaves its
// owner's list and tells everyone that asked (FreeNotification) that it is
// gone. Owned components are freed by ~TComponent, that is after the
// destructors of the owner's own class have run; a class whose components
// must still see the whole owner while they go (controls inside a form) calls
// DestroyComponents() at the start of its destructor.
//
// Notification(AComponent, Operation) reaches a component when one it
// registered with FreeNotification is freed, and when a component is inserted
// into or removed from its owner (the owner passes it on to everything it
// owns).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/TPersistent.h"
#include "framework/core/TSet.h"

enum TComponentStateFlag {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using TComponentState = TSet<TComponentStateFlag>;
UG_ENUM_INFO(TComponentStateFlag, "csLoading", "csReading", "csWriting", "csDestroying", "csDesigning", "csAncestor",
             "csUpdating", "csFixups", "csFreeNotification", "csInline", "csDesignInstance");

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
  UG_CLASS(TComponent, TPersistent)

  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  // EListError "List index out of bounds (%d)" outside 0..ComponentCount-1.
  TComponent* Components(int index) const;
  int ComponentIndex() const;  // the place in the owner's list, -1 without owner
  // The owned component of that name, ignoring case; nullptr when none.
  TComponent* FindComponent(std::string_view name) const;

  // Takes `component` from its current owner (if any) into this one.
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Frees every owned component, the last first.
  void DestroyComponents();

  const std::string& Name() const { return FName; }
  // A valid identifier or empty, unique among the owner's components
  // (EComponentError "A component named %s already exists").
  virtual void SetName(const std::string& name);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  TComponentState ComponentState() const { return FComponentState; }
  // Marks this component and everything it owns as being destroyed.
  void Destroying();
  void SetDesigning(bool designing, bool setChildren = true);
  void Updating() { FComponentState.Include(csUpdating); }
  void Updated() { FComponentState.Exclude(csUpdating); }

  // Asks to be told (Notification opRemove) when `component` is freed; the
  // request goes both ways. Components of the same owner are told anyway.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // The design position of a component that is not a control, stored as the
  // layout's "Left" and "Top" (low and high 16 bits).
  std::int32_t DesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(std::int32_t info) { FDesignInfo = info; }

  // ---- Layout hooks ----
  // The owned components a layout lists under this component when `root` is
  // written: the root lists the components it owns that have no parent; a
  // container control lists its child controls.
  virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root);
  // Whether the component sits inside another one in the layout (a control
  // in its parent), and that one.
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  // Called by the layout reader with the object the layout nests this one in,
  // before its properties are read; a control becomes its child.
  virtual void SetParentComponent(TComponent* parent);
  // Owner of the components nested in this one's layout block (nullptr: the root).
  virtual TComponent* GetChildOwner() { return nullptr; }

  TPersistent* GetOwner() override { return FOwner; }
  std::string GetNamePath() override { return FName; }
  void DefineProperties(TFiler& filer) override;

  // Called once the whole layout this component came from is read and every
  // reference in it resolved; clears csLoading. Overrides call the base.
  virtual void Loaded();

  virtual void Notification(TComponent* component, TOperation operation);

 protected:
  void SetComponentState(TComponentState state) { FComponentState = state; }
  // Points the owner's published field of this component's name at it
  // (enable) or, when it points here, at nothing.
  void SetReference(bool enable);

 private:
  friend class TReader;
  friend class TWriter;
  // The state a component created next on this thread starts with: the
  // layout reader marks the components it creates as loading before their
  // constructors run.
  static void SetNextCreationState(TComponentState state);

  void Insert(TComponent* component);
  void Remove(TComponent* component);
  void ValidateRename(TComponent* component, const std::string& curName, const std::string& newName) const;
  void ReleaseFreeNotifications();

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  std::string FName;
  int FTag = 0;
  std::int32_t FDesignInfo = 0;
  TComponentState FComponentState;
};
