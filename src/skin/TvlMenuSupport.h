#pragma once
// TvlMenuSupport: the skin manager's settings for skinned menus (the section
// of the icon line, and the optional extra line with its own font).
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/TPersistent.h"
#include "framework/graphics/TFont.h"

class TsSkinManager;

class TvlMenuSupport : public TPersistent {
  UG_CLASS(TvlMenuSupport, TPersistent)

  explicit TvlMenuSupport(TsSkinManager* manager);
  ~TvlMenuSupport() override;
  TPersistent* GetOwner() override;

  std::string IcoLineSkin;
  bool UseExtraLine = false;
  std::int32_t ExtraLineWidth = 32;
  TFont* ExtraLineFont() const { return FExtraLineFont.get(); }
  void SetExtraLineFont(TFont* value) { FExtraLineFont->Assign(value); }

 private:
  TsSkinManager* FManager;
  std::unique_ptr<TFont> FExtraLineFont;
};
