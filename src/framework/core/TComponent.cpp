/*
 * Builds an ownership tree: FOwner points up, FComponents lists owned components in insertion
 * order, and owners free what they own. A name is checked for uniqueness within its owner, and
 * SetReference mirrors it into the owner's published field of the same name. FreeNotification
 * links two components both ways through FFreeNotifies, which ReleaseFreeNotifications empties
 * when one of them is destroyed. Notification spreads inserts and removals down through the owned
 * tree. DefineProperties stores the two 16-bit halves of FDesignInfo as "Left" and "Top".
 */
#include "framework/core/TComponent.h"

#include <algorithm>

#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TFiler.h"

UG_IMPLEMENT_CLASS(TComponent)
void TComponent::Publish(TClassBuilder<TComponent>& c) {
  // The name is stored in the object's header line, not as a property.
  c.Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
  c.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

namespace {
// The value is consumed and reset by the next TComponent constructor on the same thread.
thread_local TComponentState tNextCreationState;
}

void TComponent::SetNextCreationState(TComponentState state) { tNextCreationState = state; }

TComponent::TComponent(TComponent* owner) {
  // Resetting right away gives the state only to the component created next, not to the components
  // it creates.
  FComponentState = tNextCreationState;
  tNextCreationState = {};
  // FName is still empty here, so ValidateRename cannot throw.
  if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Marking the subtree first, then telling linked components, then freeing owned ones, then
  // leaving the owner means the owner's opRemove broadcast reaches the siblings last.
  Destroying();
  ReleaseFreeNotifications();
  DestroyComponents();
  if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) throw EListError(SListIndexError, {index});
  return FComponents[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (FOwner == nullptr) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // Unnamed components are never found.
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component == nullptr || component == this) return;
  // A clash with a name in this owner throws before anything has changed.
  ValidateRename(component, {}, component->FName);
  if (component->FOwner != nullptr) component->FOwner->RemoveComponent(component);
  Insert(component);
  // This runs after Insert because SetReference needs FOwner set.
  component->SetReference(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  // A component owned by another owner is ignored.
  if (component == nullptr || component->FOwner != this) return;
  // Handlers are told before the owner's field is cleared and the component leaves the list.
  Notification(component, opRemove);
  component->SetReference(false);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
}

void TComponent::Remove(TComponent* component) {
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  if (it != FComponents.end()) FComponents.erase(it);
  component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    // The removal comes first, so the destructor finds no owner and does not remove the component
    // again.
    RemoveComponent(c);
    delete c;
  }
}

void TComponent::ValidateRename(TComponent* component, const std::string& curName, const std::string& newName) const {
  // A change of case only, such as "Button1" to "BUTTON1", needs no uniqueness check.
  if (newName.empty() || SameText(curName, newName)) return;
  TComponent* existing = FindComponent(newName);
  if (existing != nullptr && existing != component) throw EComponentError(SDuplicateName, {newName});
}

void TComponent::SetName(const std::string& name) {
  // Comparing exactly lets a change of case through, so the field lookup is redone.
  if (FName == name) return;
  if (!name.empty() && !IsValidIdent(name)) throw EComponentError(SInvalidName, {name});
  if (FOwner != nullptr) FOwner->ValidateRename(this, FName, name);
  // The field of the old name is cleared before the new one is set.
  SetReference(false);
  FName = name;
  SetReference(true);
}

void TComponent::SetReference(bool enable) {
  if (FOwner == nullptr || FName.empty()) return;
  const TFieldInfo* field = FOwner->ClassType()->FindField(FName);
  if (field == nullptr) return;
  if (enable) {
    // A field whose class this component does not inherit from is left alone; for example, a field
    // typed for another control class stays unset.
    TClass cls = field->ClassFn ? field->ClassFn() : nullptr;
    if (cls == nullptr || InheritsFrom(cls)) field->Set(*FOwner, this);
  } else if (field->Get(*FOwner) == this) {
    field->Set(*FOwner, nullptr);
  }
}

void TComponent::Destroying() {
  // The guard stops repeated calls from walking the subtree again.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::SetDesigning(bool designing, bool setChildren) {
  if (designing)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  if (setChildren)
    for (TComponent* c : FComponents) c->SetDesigning(designing, true);
}

void TComponent::FreeNotification(TComponent* component) {
  if (component == nullptr || component == this) return;
  // The owner tells its components about each other anyway.
  if (FOwner == nullptr || component->FOwner != FOwner) {
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
      FFreeNotifies.push_back(component);
    auto& theirs = component->FFreeNotifies;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
  }
  // The flag is set even when components of the same owner add no list entry.
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (component == nullptr) return;
  std::erase(FFreeNotifies, component);
  std::erase(component->FFreeNotifies, this);
}

void TComponent::ReleaseFreeNotifications() {
  while (!FFreeNotifies.empty()) {
    TComponent* c = FFreeNotifies.back();
    // Popping first, and taking this component out of the other's list, keeps the notified
    // component from finding this one in either list.
    FFreeNotifies.pop_back();
    std::erase(c->FFreeNotifies, this);
    c->Notification(this, opRemove);
  }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component != nullptr) RemoveFreeNotification(component);
  // Pass it on to everything else owned; a handler may free components, so
  // walk by index from the end and re-clamp after each call.
  std::size_t i = FComponents.size();
  while (i > 0) {
    --i;
    if (FComponents[i] != component) FComponents[i]->Notification(component, operation);
    // For example, if the handler at i=3 frees two components so that two remain, i is clamped to
    // 2 and the next step visits index 1.
    if (i > FComponents.size()) i = FComponents.size();
  }
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  // Only the root lists owned components directly; components with a parent are listed by that
  // parent.
  if (root != this) return;
  for (TComponent* c : FComponents)
    if (!c->HasParent()) proc(c);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::DefineProperties(TFiler& filer) {
  // A component that is not a control keeps its place on the design surface.
  auto low = [this] { return static_cast<std::int16_t>(FDesignInfo & 0xFFFF); };
  auto high = [this] { return static_cast<std::int16_t>((FDesignInfo >> 16) & 0xFFFF); };
  auto setLow = [this](std::int64_t v) {
    FDesignInfo = static_cast<std::int32_t>((static_cast<std::uint32_t>(FDesignInfo) & 0xFFFF0000u) |
                                            (static_cast<std::uint32_t>(v) & 0xFFFFu));
  };
  auto setHigh = [this](std::int64_t v) {
    FDesignInfo = static_cast<std::int32_t>((static_cast<std::uint32_t>(FDesignInfo) & 0xFFFFu) |
                                            ((static_cast<std::uint32_t>(v) & 0xFFFFu) << 16));
  };
  auto readInt = [](const TLayoutValue& v) {
    // The range admits both signed and unsigned 16-bit texts. 65535 is stored as 0xFFFF and later
    // read back by low() as -1.
    if (v.Kind != TLayoutValue::lvInteger || v.Int < -32768 || v.Int > 65535) throw EReadError(SInvalidPropertyValue);
    return v.Int;
  };
  filer.DefineProperty(
      "Left", [=](const TLayoutValue& v) { setLow(readInt(v)); }, [=] { return TLayoutValue::Integer(low()); },
      low() != 0);
  filer.DefineProperty(
      "Top", [=](const TLayoutValue& v) { setHigh(readInt(v)); }, [=] { return TLayoutValue::Integer(high()); },
      high() != 0);
}
