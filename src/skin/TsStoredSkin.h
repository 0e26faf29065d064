#pragma once
// TsStoredSkins / TsStoredSkin: skins kept inside the skin manager's stored
// layout. A stored skin is either a packed container (the raw-bytes property
// "Data") or pre-parsed collections of general data, images and patterns.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/TCollection.h"
#include "framework/core/TMemoryStream.h"
#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TColor.h"
#include "skin/TsSkinGenerals.h"
#include "skin/TsSkinImages.h"
#include "skin/TsSkinPatterns.h"

class TsStoredSkin : public TCollectionItem {
  UG_CLASS(TsStoredSkin, TCollectionItem)

  explicit TsStoredSkin(TCollection* collection);
  ~TsStoredSkin() override;
  void Assign(TPersistent* source) override;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& value);

  TsSkinGenerals* GeneralData() const { return FGeneralData.get(); }
  void SetGeneralData(TsSkinGenerals* value) { FGeneralData->Assign(value); }
  TsSkinImages* Images() const { return FImages.get(); }
  void SetImages(TsSkinImages* value) { FImages->Assign(value); }
  TsSkinPatterns* Patterns() const { return FPatterns.get(); }
  void SetPatterns(TsSkinPatterns* value) { FPatterns->Assign(value); }
  TBitmap* MasterBitmap() const { return FMasterBitmap.get(); }
  void SetMasterBitmap(TBitmap* value) { FMasterBitmap->Assign(value); }

  TColor Shadow1Color = 0;
  std::int32_t Shadow1Offset = 0;
  std::int32_t Shadow1Blur = -1;
  std::int32_t Shadow1Transparency = 0;
  TColor BorderColor = 0xFF00FF;
  double Version = 0;
  std::string Author;
  std::string Description;

  // The packed container (may be empty: the skin is then the collections).
  TMemoryStream* PackedData() const { return FPackedData.get(); }

  // "Data": always written, also when empty; reading replaces the contents.
  void DefineProperties(TFiler& filer) override;

  bool HasGeneralData() const { return FGeneralData->Count() > 0; }
  bool HasImages() const { return FImages->Count() > 0; }
  bool HasPatterns() const { return FPatterns->Count() > 0; }

 private:
  std::string FName;
  std::unique_ptr<TsSkinGenerals> FGeneralData;
  std::unique_ptr<TsSkinImages> FImages;
  std::unique_ptr<TsSkinPatterns> FPatterns;
  std::unique_ptr<TBitmap> FMasterBitmap;
  std::unique_ptr<TMemoryStream> FPackedData;
};

class TsStoredSkins : public TCollection {
  UG_CLASS(TsStoredSkins, TCollection)

  // `owner` is the skin manager.
  explicit TsStoredSkins(TPersistent* owner);
  TsStoredSkin* Items(int index) const { return ItemAs<TsStoredSkin>(index); }
  // The first item whose Name equals `name` exactly; -1 when none.
  int IndexOf(const std::string& name) const;
};
