/*
 * Tests component ownership, naming, free notification and the class registry. TProbe appends to a
 * shared log when it is destroyed and when it is told of a removal, so a test can compare the
 * exact order of events with an expected list. TProbeOwner publishes a field named Probe1, which
 * the owner keeps pointing at its owned TProbe of that name.
 */
#include "framework/core/TComponent.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"

namespace {

// Records its own destruction and the removals it is told about.
class TProbe : public TComponent {
  UG_CLASS(TProbe, TComponent)

  TProbe(TComponent* owner, std::vector<std::string>* log = nullptr) : TComponent(owner), FLog(log) {}
  ~TProbe() override {
    if (FLog) FLog->push_back("free " + Name());
  }
  // The base runs first; only removals are logged, insertions are not.
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (FLog && op == opRemove) FLog->push_back(Name() + " told " + c->Name() + " goes");
  }

 private:
  std::vector<std::string>* FLog;
};

class TProbeOwner : public TComponent {
  UG_CLASS(TProbeOwner, TComponent)
  using TComponent::TComponent;
  TProbe* Probe1 = nullptr;
};

}  // namespace

UG_IMPLEMENT_CLASS(TProbe)
void TProbe::Publish(TClassBuilder<TProbe>&) {}
UG_IMPLEMENT_CLASS(TProbeOwner)
void TProbeOwner::Publish(TClassBuilder<TProbeOwner>& c) { c.Field("Probe1", &TProbeOwner::Probe1); }

TEST(Component, OwnerFreesItsComponentsLastFirstAndNotifiesThoseThatAsked) {
  std::vector<std::string> log;
  auto* outsider = new TProbe(nullptr, &log);
  outsider->SetName("Outsider");
  {
    auto* owner = new TComponent(nullptr);
    auto* a = new TProbe(owner, &log);
    auto* b = new TProbe(owner, &log);
    auto* c = new TProbe(owner, &log);
    a->SetName("A");
    b->SetName("B");
    c->SetName("C");
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(1), b);
    EXPECT_EQ(b->ComponentIndex(), 1);
    b->FreeNotification(outsider);  // the outsider wants to know when B goes
    // The owner frees C, then B, then A. Each one's remaining siblings, later ones first, hear of
    // its removal before its destructor logs; the outsider hears of B only after B's destructor
    // has logged.
    delete owner;
  }
  // Siblings hear of every component removed before them; the outsider only of B.
  std::vector<std::string> expected = {"B told C goes", "A told C goes", "free C", "A told B goes",
                                       "free B", "Outsider told B goes", "free A"};
  EXPECT_EQ(log, expected);
  delete outsider;
}

TEST(Component, ExplicitDeleteLeavesTheOwnerAndEndsFreeNotification) {
  std::vector<std::string> log;
  TComponent owner(nullptr);
  auto* a = new TProbe(&owner, &log);
  auto* b = new TProbe(&owner, &log);
  a->SetName("A");
  b->SetName("B");
  TProbe watcher(nullptr, &log);
  watcher.SetName("W");
  a->FreeNotification(&watcher);
  // On a direct delete A's destructor logs first, then the watcher and then the owner's remaining
  // component B are told of it.
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  // Lookup ignores case, so "a" would still find A if it were owned.
  EXPECT_EQ(owner.FindComponent("a"), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"free A", "W told A goes", "B told A goes"}));
  log.clear();
  // The watcher going first unlinks it, so B's later destruction tells no one.
  b->FreeNotification(&watcher);
  // Removing the link before deleting b means the watcher gets no removal notice, so only b's own
  // destructor entry is logged.
  b->RemoveFreeNotification(&watcher);
  delete b;
  EXPECT_EQ(log, (std::vector<std::string>{"free B"}));
}

TEST(Component, NamesAreIdentifiersUniqueAmongTheOwnersComponents) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Button1");
  try {
    // Names compare without regard to case within one owner, so BUTTON1 clashes with Button1.
    b->SetName("BUTTON1");
    ADD_FAILURE();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named BUTTON1 already exists");
  }
  // Names must be identifiers: no leading digit and no space.
  EXPECT_THROW(b->SetName("1abc"), EComponentError);
  EXPECT_THROW(b->SetName("a b"), EComponentError);
  a->SetName("button1");  // a new case of its own name is fine
  EXPECT_EQ(owner.FindComponent("BUTTON1"), a);
  // An empty name is accepted.
  b->SetName("");
  EXPECT_EQ(b->Name(), "");
  // Inserting a component whose name is taken is refused as well.
  TComponent other(nullptr);
  auto* c = new TComponent(&other);
  c->SetName("Button1");
  // The clash is found before c moves, so after the throw c still belongs to other.
  EXPECT_THROW(owner.InsertComponent(c), EComponentError);
  EXPECT_EQ(c->Owner(), &other);
}

TEST(Component, OwnersFieldFollowsTheComponentOfItsName) {
  TProbeOwner owner(nullptr);
  auto* p = new TProbe(&owner);
  EXPECT_EQ(owner.Probe1, nullptr);
  // Naming the component Probe1 sets the owner's published field; renaming it or deleting it
  // clears the field again.
  p->SetName("Probe1");
  EXPECT_EQ(owner.Probe1, p);
  p->SetName("Other");
  EXPECT_EQ(owner.Probe1, nullptr);
  p->SetName("Probe1");
  delete p;
  EXPECT_EQ(owner.Probe1, nullptr);
  // A component of another class does not fit the field.
  auto* plain = new TComponent(&owner);
  // The field is typed TProbe*, so a plain TComponent of the same name is not bound to it.
  plain->SetName("Probe1");
  EXPECT_EQ(owner.Probe1, nullptr);
}

TEST(Component, ClassRegistryCreatesByNameWithTheOwner) {
  // Class lookup ignores case; GetClass gives null for an unknown name while FindClass throws
  // EClassNotFound.
  EXPECT_EQ(GetClass("tprobe"), TProbe::StaticClass());
  EXPECT_EQ(GetClass("TNoSuchThing"), nullptr);
  try {
    FindClass("TFoo");
    ADD_FAILURE();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TFoo not found");
  }
  TComponent owner(nullptr);
  // The registered class is constructed with the given owner, so the new object belongs to owner
  // and is freed with it.
  TComponent* made = FindClass("TProbe")->CreateComponent(&owner);
  EXPECT_EQ(made->ClassName(), "TProbe");
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_TRUE(made->InheritsFrom(TComponent::StaticClass()));
  EXPECT_FALSE(TComponent::StaticClass()->InheritsFrom(TProbe::StaticClass()));
  // Published properties include the ancestors'.
  EXPECT_NE(TProbe::StaticClass()->FindProperty("tag"), nullptr);
}

TEST(Component, AssignBetweenUnrelatedClassesNamesBoth) {
  TComponent a(nullptr), b(nullptr);
  try {
    // Even two objects of the same class are refused; the message names the source class first and
    // calls a null source nil.
    a.Assign(&b);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TComponent to a TComponent.");
  }
  try {
    a.Assign(nullptr);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a nil to a TComponent.");
  }
}

TEST(Component, DestroyingMarksOwnedComponentsToo) {
  auto* owner = new TComponent(nullptr);
  auto* child = new TComponent(owner);
  // Destroying only marks the state, on the owner and on each owned component; nothing is freed
  // until the delete below.
  owner->Destroying();
  EXPECT_TRUE(owner->ComponentState().Contains(csDestroying));
  EXPECT_TRUE(child->ComponentState().Contains(csDestroying));
  delete owner;
}
