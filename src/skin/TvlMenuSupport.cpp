/*
 * Publishes the skinned-menu settings, with defaults equal to the field initialisers. The
 * extra-line font is owned by the object, and its setter copies into it. The manager passed to the
 * constructor is reported as the owner.
 */
#include "skin/TvlMenuSupport.h"

#include "framework/core/ClassBuilder.h"
#include "skin/TsSkinManager.h"

UG_IMPLEMENT_CLASS(TvlMenuSupport)
void TvlMenuSupport::Publish(TClassBuilder<TvlMenuSupport>& c) {
  c.Property("IcoLineSkin", &TvlMenuSupport::IcoLineSkin);
  c.Property("UseExtraLine", &TvlMenuSupport::UseExtraLine).Default(false);
  c.Property("ExtraLineWidth", &TvlMenuSupport::ExtraLineWidth).Default(32);
  c.Property("ExtraLineFont", &TvlMenuSupport::ExtraLineFont, &TvlMenuSupport::SetExtraLineFont);
}

TvlMenuSupport::TvlMenuSupport(TsSkinManager* manager)
    : FManager(manager), FExtraLineFont(std::make_unique<TFont>()) {}

TvlMenuSupport::~TvlMenuSupport() = default;

TPersistent* TvlMenuSupport::GetOwner() { return FManager; }
