#pragma once
// TsSkinGenerals: the per-section values of a stored skin given as collection
// items instead of an options file. FontColor and HotFontColor are texts of
// five blank-separated integers: the colour, then the left, top, right and
// bottom contour colours.
#include <cstdint>
#include <string>

#include "framework/core/TCollection.h"
#include "framework/graphics/TColor.h"
#include "skin/SkinTables.h"

class TsSkinGeneral : public TCollectionItem {
  UG_CLASS(TsSkinGeneral, TCollectionItem)

  explicit TsSkinGeneral(TCollection* collection) : TCollectionItem(collection) {}
  void Assign(TPersistent* source) override;

  std::string ParentClass;
  std::string SectionName;
  TColor Color = 0xFFFFFF;
  TsControlBevel Bevel = cbNone;
  std::string FontColor = "0 -1 -1 -1 -1";
  std::string HotFontColor = "0 -1 -1 -1 -1";
  bool GiveOwnFont = false;
  bool ReservedBoolean = false;
  std::int32_t ShadowBlur = 6;
  TColor ShadowColor = 0;
  bool ShadowEnabled = false;
  std::int32_t ShadowOffset = 3;
  std::int32_t ShadowTransparency = 50;
  std::int32_t Transparency = 0;
  std::int32_t GradientPercent = 0;
  std::string GradientData;
  std::int32_t ImagePercent = 0;
  bool ShowFocus = false;
  bool FadingEnabled = false;
  std::int32_t FadingIntervalIn = 5;
  std::int32_t FadingIntervalOut = 5;
  std::int32_t FadingIterations = 5;
  TColor HotColor = 0xFFFFFF;
  std::int32_t HotTransparency = 0;
  TsControlBevel HotBevel = cbNone;
  std::int32_t HotGradientPercent = 0;
  std::string HotGradientData;
  std::int32_t HotImagePercent = 0;
  TColor BorderColor1 = 0;
  TColor BorderColor2 = 0;
};

class TsSkinGenerals : public TCollection {
  UG_CLASS(TsSkinGenerals, TCollection)

  explicit TsSkinGenerals(TPersistent* owner);
  TsSkinGeneral* Items(int index) const { return ItemAs<TsSkinGeneral>(index); }
};
