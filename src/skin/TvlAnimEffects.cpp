/*
 * Holds the skin manager's animation settings: one set of button events and four timed animation
 * switches. Each of them reports the manager as its owner. The button events differ from the rest.
 * For the default manager, Events and SetEvents use one function-local set shared by the whole
 * process; any other manager, or a null manager, uses its own FEvents.
 */
#include "skin/TvlAnimEffects.h"

#include "framework/core/ClassBuilder.h"
#include "skin/TsSkinManager.h"

TvlBtnEvents& GlobalButtonEvents() {
  // A function-local static is built on the first call, so it exists before any TvlBtnEffects
  // reads it, whatever the order of static initialisation.
  static TvlBtnEvents events = kAllBtnEvents;
  return events;
}

UG_IMPLEMENT_CLASS(TvlBtnEffects)
void TvlBtnEffects::Publish(TClassBuilder<TvlBtnEffects>& c) {
  c.Property("Events", &TvlBtnEffects::Events, &TvlBtnEffects::SetEvents).Default(kAllBtnEvents);
}

TvlBtnEvents TvlBtnEffects::Events() const {
  // The default manager is compared on every read, so switching which manager is the default
  // changes which set is seen without copying anything.
  return FManager != nullptr && FManager == DefaultManager() ? GlobalButtonEvents() : FEvents;
}

void TvlBtnEffects::SetEvents(TvlBtnEvents value) {
  // Multiplying by kAllBtnEvents intersects the value with the four known events, so the shared
  // set holds nothing else. FEvents keeps the value as given.
  if (FManager != nullptr && FManager == DefaultManager())
    GlobalButtonEvents() = value * kAllBtnEvents;
  else
    FEvents = value;
}

TPersistent* TvlBtnEffects::GetOwner() { return FManager; }

UG_IMPLEMENT_CLASS(TvlAnimation)
void TvlAnimation::Publish(TClassBuilder<TvlAnimation>& c) {
  c.Property("Active", &TvlAnimation::Active).Default(true);
  // The base default of 0 matches the time passed by TvlFormShow and TvlPageChange.
  c.Property("Time", &TvlAnimation::Time).Default(0);
}

TPersistent* TvlAnimation::GetOwner() { return FManager; }

UG_IMPLEMENT_CLASS(TvlDialogShow)
void TvlDialogShow::Publish(TClassBuilder<TvlDialogShow>& c) { c.Redeclare("Time").Default(100); }
UG_IMPLEMENT_CLASS(TvlFormShow)
void TvlFormShow::Publish(TClassBuilder<TvlFormShow>&) {}
UG_IMPLEMENT_CLASS(TvlPageChange)
void TvlPageChange::Publish(TClassBuilder<TvlPageChange>&) {}
UG_IMPLEMENT_CLASS(TvlSkinChanging)
void TvlSkinChanging::Publish(TClassBuilder<TvlSkinChanging>& c) { c.Redeclare("Time").Default(100); }

UG_IMPLEMENT_CLASS(TvlAnimEffects)
void TvlAnimEffects::Publish(TClassBuilder<TvlAnimEffects>& c) {
  c.Property("Buttons", &TvlAnimEffects::Buttons);
  c.Property("DialogShow", &TvlAnimEffects::DialogShow);
  c.Property("FormShow", &TvlAnimEffects::FormShow);
  c.Property("PageChange", &TvlAnimEffects::PageChange);
  c.Property("SkinChanging", &TvlAnimEffects::SkinChanging);
}

TvlAnimEffects::TvlAnimEffects(TsSkinManager* manager)
    : FManager(manager),
      FButtons(std::make_unique<TvlBtnEffects>(manager)),
      FDialogShow(std::make_unique<TvlDialogShow>(manager)),
      FFormShow(std::make_unique<TvlFormShow>(manager)),
      FPageChange(std::make_unique<TvlPageChange>(manager)),
      FSkinChanging(std::make_unique<TvlSkinChanging>(manager)) {}

TvlAnimEffects::~TvlAnimEffects() = default;

TPersistent* TvlAnimEffects::GetOwner() { return FManager; }
