/*
 * Declares a collection item that pairs a section and property name with an owned bitmap, its
 * placement, image counts and border fields, and a collection whose Items hands the items back
 * already typed.
 */
#pragma once
// TsSkinImages: image references of a stored skin given as pre-parsed
// collection items instead of an options file.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/TCollection.h"
#include "framework/graphics/TBitmap.h"
#include "skin/SkinTables.h"

class TsSkinImage : public TCollectionItem {
  UG_CLASS(TsSkinImage, TCollectionItem)

  explicit TsSkinImage(TCollection* collection);
  ~TsSkinImage() override;
  void Assign(TPersistent* source) override;

  std::string SectionName;
  std::string PropertyName;
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::int32_t ImageCount = 0, MaskType = 0, BorderWidth = 0, StretchMode = 0;
  // A new item counts as a border image until ImgType is set.
  TvlImgType ImgType = itisaBorder;
  std::int32_t WL = 0, WR = 0, WT = 0, WB = 0;

  TBitmap* Image() const { return FImage.get(); }
  void SetImage(TBitmap* value) { FImage->Assign(value); }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& value);

 private:
  // Made in the constructor and only assigned into afterwards, so Image() never returns null.
  std::unique_ptr<TBitmap> FImage;
  std::string FName;
};

class TsSkinImages : public TCollection {
  UG_CLASS(TsSkinImages, TCollection)

  explicit TsSkinImages(TPersistent* owner);
  TsSkinImage* Items(int index) const { return ItemAs<TsSkinImage>(index); }
};
