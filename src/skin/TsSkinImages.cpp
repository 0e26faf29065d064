/*
 * Publishes each field of a skin image item as a named property, so the framework can stream items
 * and copy them by name. The Image setter passes the incoming bitmap to the item's own bitmap
 * through Assign, so the item keeps the same bitmap object. The collection is bound to the item
 * class, so the items it creates are skin images.
 */
#include "skin/TsSkinImages.h"

#include "framework/core/ClassBuilder.h"

UG_IMPLEMENT_CLASS(TsSkinImage)
void TsSkinImage::Publish(TClassBuilder<TsSkinImage>& c) {
  c.Property("SectionName", &TsSkinImage::SectionName);
  c.Property("Image", &TsSkinImage::Image, &TsSkinImage::SetImage);
  c.Property("Name", &TsSkinImage::Name, &TsSkinImage::SetName);
  c.Property("PropertyName", &TsSkinImage::PropertyName);
  c.Property("Left", &TsSkinImage::Left);
  c.Property("Top", &TsSkinImage::Top);
  c.Property("Right", &TsSkinImage::Right);
  c.Property("Bottom", &TsSkinImage::Bottom);
  c.Property("ImageCount", &TsSkinImage::ImageCount);
  c.Property("MaskType", &TsSkinImage::MaskType);
  c.Property("BorderWidth", &TsSkinImage::BorderWidth);
  c.Property("StretchMode", &TsSkinImage::StretchMode);
  c.Property("ImgType", &TsSkinImage::ImgType);
  c.Property("WL", &TsSkinImage::WL);
  c.Property("WR", &TsSkinImage::WR);
  c.Property("WT", &TsSkinImage::WT);
  c.Property("WB", &TsSkinImage::WB);
}

TsSkinImage::TsSkinImage(TCollection* collection)
    : TCollectionItem(collection), FImage(std::make_unique<TBitmap>()) {}

TsSkinImage::~TsSkinImage() = default;

void TsSkinImage::SetName(const std::string& value) {
  // Setting the same name again returns before Changed, so no change notification is raised.
  if (value == FName) return;
  FName = value;
  Changed(false);
}

void TsSkinImage::Assign(TPersistent* source) {
  // Another skin image is copied by its published properties, its bitmap through SetImage; any
  // other source goes to the base class.
  if (dynamic_cast<TsSkinImage*>(source) != nullptr) {
    AssignPublishedProperties(this, source);
    return;
  }
  TCollectionItem::Assign(source);
}

UG_IMPLEMENT_CLASS(TsSkinImages)
void TsSkinImages::Publish(TClassBuilder<TsSkinImages>&) {}

TsSkinImages::TsSkinImages(TPersistent* owner) : TCollection(TsSkinImage::StaticClass(), owner) {}
