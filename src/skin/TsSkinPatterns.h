#pragma once
// TsSkinPatterns: the large JPEG patterns of a stored skin given as
// collection items instead of an options file.
#include <memory>
#include <string>

#include "framework/core/TCollection.h"
#include "framework/graphics/TJPEGImage.h"

class TsSkinPattern : public TCollectionItem {
  UG_CLASS(TsSkinPattern, TCollectionItem)

  explicit TsSkinPattern(TCollection* collection);
  ~TsSkinPattern() override;
  void Assign(TPersistent* source) override;

  std::string SectionName;
  std::string Name;
  std::string PropertyName;

  TJPEGImage* Image() const { return FImage.get(); }
  void SetImage(TJPEGImage* value) { FImage->Assign(value); }

 private:
  std::unique_ptr<TJPEGImage> FImage;
};

class TsSkinPatterns : public TCollection {
  UG_CLASS(TsSkinPatterns, TCollection)

  explicit TsSkinPatterns(TPersistent* owner);
  TsSkinPattern* Items(int index) const { return ItemAs<TsSkinPattern>(index); }
};
