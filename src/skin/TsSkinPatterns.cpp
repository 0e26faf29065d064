/*
 * Registers the JPEG pattern item and its collection with the class builder, so the streaming
 * system can read and write them as collection items. Each item creates its own JPEG image at
 * construction, so Image() never returns null. SetImage copies the given image into that owned
 * object instead of taking the caller's pointer.
 */
#include "skin/TsSkinPatterns.h"

#include "framework/core/ClassBuilder.h"

UG_IMPLEMENT_CLASS(TsSkinPattern)
void TsSkinPattern::Publish(TClassBuilder<TsSkinPattern>& c) {
  c.Property("SectionName", &TsSkinPattern::SectionName);
  c.Property("Image", &TsSkinPattern::Image, &TsSkinPattern::SetImage);
  c.Property("Name", &TsSkinPattern::Name);
  c.Property("PropertyName", &TsSkinPattern::PropertyName);
}

TsSkinPattern::TsSkinPattern(TCollection* collection)
    : TCollectionItem(collection), FImage(std::make_unique<TJPEGImage>()) {}

TsSkinPattern::~TsSkinPattern() = default;

void TsSkinPattern::Assign(TPersistent* source) {
  if (dynamic_cast<TsSkinPattern*>(source) != nullptr) {
    // Only an item of the same class gets a copy of every published property. Any other source
    // goes to the base class.
    AssignPublishedProperties(this, source);
    return;
  }
  TCollectionItem::Assign(source);
}

UG_IMPLEMENT_CLASS(TsSkinPatterns)
void TsSkinPatterns::Publish(TClassBuilder<TsSkinPatterns>&) {}

TsSkinPatterns::TsSkinPatterns(TPersistent* owner) : TCollection(TsSkinPattern::StaticClass(), owner) {}
