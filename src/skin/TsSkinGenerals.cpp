/*
 * Describes each stored-skin section to the persistence framework and lets section items copy one
 * another. Publish registers every field under its own name, with defaults that match the member
 * initializers, and lets the colour properties also take colour identifiers. Assign copies all
 * published properties from one section item to another and hands any other source to the
 * collection item's own Assign. The collection is built to hold TsSkinGeneral items under the
 * owner it is given.
 */
#include "skin/TsSkinGenerals.h"

#include "framework/core/ClassBuilder.h"

UG_IMPLEMENT_CLASS(TsSkinGeneral)
void TsSkinGeneral::Publish(TClassBuilder<TsSkinGeneral>& c) {
  using G = TsSkinGeneral;
  c.Property("ParentClass", &G::ParentClass);
  c.Property("SectionName", &G::SectionName);
  c.Property("Color", &G::Color).Idents(kColorIdents).Default(0xFFFFFF);
  c.Property("Bevel", &G::Bevel).Default(cbNone);
  // FontColor and HotFontColor are texts here, so they get neither a Default nor colour
  // identifiers.
  c.Property("FontColor", &G::FontColor);
  c.Property("HotFontColor", &G::HotFontColor);
  c.Property("GiveOwnFont", &G::GiveOwnFont).Default(false);
  c.Property("ReservedBoolean", &G::ReservedBoolean).Default(false);
  c.Property("ShadowBlur", &G::ShadowBlur).Default(6);
  c.Property("ShadowColor", &G::ShadowColor).Idents(kColorIdents).Default(0);
  c.Property("ShadowEnabled", &G::ShadowEnabled).Default(false);
  c.Property("ShadowOffset", &G::ShadowOffset).Default(3);
  c.Property("ShadowTransparency", &G::ShadowTransparency).Default(50);
  c.Property("Transparency", &G::Transparency).Default(0);
  c.Property("GradientPercent", &G::GradientPercent).Default(0);
  // GradientData has no default and starts empty here, unlike TsGeneralData's single blank.
  c.Property("GradientData", &G::GradientData);
  c.Property("ImagePercent", &G::ImagePercent).Default(0);
  c.Property("ShowFocus", &G::ShowFocus).Default(false);
  c.Property("FadingEnabled", &G::FadingEnabled).Default(false);
  c.Property("FadingIntervalIn", &G::FadingIntervalIn).Default(5);
  c.Property("FadingIntervalOut", &G::FadingIntervalOut).Default(5);
  c.Property("FadingIterations", &G::FadingIterations).Default(5);
  c.Property("HotColor", &G::HotColor).Idents(kColorIdents).Default(0xFFFFFF);
  c.Property("HotTransparency", &G::HotTransparency).Default(0);
  c.Property("HotBevel", &G::HotBevel).Default(cbNone);
  c.Property("HotGradientPercent", &G::HotGradientPercent).Default(0);
  c.Property("HotGradientData", &G::HotGradientData);
  c.Property("HotImagePercent", &G::HotImagePercent).Default(0);
  c.Property("BorderColor1", &G::BorderColor1).Idents(kColorIdents).Default(0);
  c.Property("BorderColor2", &G::BorderColor2).Idents(kColorIdents).Default(0);
}

void TsSkinGeneral::Assign(TPersistent* source) {
  // Any TsSkinGeneral, a subclass included, is copied property by property; every other source
  // falls through to the base class.
  if (dynamic_cast<TsSkinGeneral*>(source) != nullptr) {
    AssignPublishedProperties(this, source);
    return;
  }
  TCollectionItem::Assign(source);
}

UG_IMPLEMENT_CLASS(TsSkinGenerals)
void TsSkinGenerals::Publish(TClassBuilder<TsSkinGenerals>&) {}

// The item class given here decides what kind of item the collection creates when one is added.
TsSkinGenerals::TsSkinGenerals(TPersistent* owner) : TCollection(TsSkinGeneral::StaticClass(), owner) {}
