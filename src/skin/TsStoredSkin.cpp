/*
 * Publishes a stored skin's settings and its three owned collections for streaming, and adds the
 * packed container as the extra binary property "Data". The constructor creates the collections,
 * the master bitmap and the packed stream. Their setters copy into these objects, so the pointers
 * handed out stay valid for the item's whole lifetime. TsStoredSkins is the collection of these
 * items and finds one by its name.
 */
#include "skin/TsStoredSkin.h"

#include "framework/core/ClassBuilder.h"
#include "framework/core/TFiler.h"

UG_IMPLEMENT_CLASS(TsStoredSkin)
void TsStoredSkin::Publish(TClassBuilder<TsStoredSkin>& c) {
  using S = TsStoredSkin;
  // A collection is left out of the layout while it is empty, as a packed
  // skin leaves all three.
  c.Property("Name", &S::Name, &S::SetName);
  c.Property("GeneralData", &S::GeneralData, &S::SetGeneralData).Stored(&S::HasGeneralData);
  c.Property("Images", &S::Images, &S::SetImages).Stored(&S::HasImages);
  c.Property("Patterns", &S::Patterns, &S::SetPatterns).Stored(&S::HasPatterns);
  c.Property("MasterBitmap", &S::MasterBitmap, &S::SetMasterBitmap);
  c.Property("Shadow1Color", &S::Shadow1Color).Idents(kColorIdents);
  c.Property("Shadow1Offset", &S::Shadow1Offset);
  // These defaults equal the field initialisers in the header, so a new item starts at its
  // published defaults.
  c.Property("Shadow1Blur", &S::Shadow1Blur).Default(-1);
  c.Property("Shadow1Transparency", &S::Shadow1Transparency);
  c.Property("BorderColor", &S::BorderColor).Idents(kColorIdents).Default(0xFF00FF);
  c.Property("Version", &S::Version);
  c.Property("Author", &S::Author);
  c.Property("Description", &S::Description);
}

TsStoredSkin::TsStoredSkin(TCollection* collection)
    : TCollectionItem(collection),
      FGeneralData(std::make_unique<TsSkinGenerals>(this)),
      FImages(std::make_unique<TsSkinImages>(this)),
      FPatterns(std::make_unique<TsSkinPatterns>(this)),
      FMasterBitmap(std::make_unique<TBitmap>()),
      FPackedData(std::make_unique<TMemoryStream>()) {
  // Each collection gets the same name it is published under.
  FGeneralData->SetPropName("GeneralData");
  FImages->SetPropName("Images");
  FPatterns->SetPropName("Patterns");
}

TsStoredSkin::~TsStoredSkin() = default;

void TsStoredSkin::SetName(const std::string& value) {
  // An equal name returns early, so Changed is raised only when the name really changes.
  if (value == FName) return;
  FName = value;
  Changed(false);
}

void TsStoredSkin::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TsStoredSkin*>(source)) {
    AssignPublishedProperties(this, source);
    // The packed bytes are not a published property, so AssignPublishedProperties skips them and
    // they are copied here.
    FPackedData->LoadFromStream(*other->FPackedData);
    return;
  }
  TCollectionItem::Assign(source);
}

void TsStoredSkin::DefineProperties(TFiler& filer) {
  TCollectionItem::DefineProperties(filer);
  // Reading hands the raw stream to LoadFromStream, and writing saves the whole packed stream.
  filer.DefineBinaryProperty(
      "Data", [this](TStream& stream) { FPackedData->LoadFromStream(stream); },
      [this](TStream& stream) { FPackedData->SaveToStream(stream); }, true);
}

UG_IMPLEMENT_CLASS(TsStoredSkins)
void TsStoredSkins::Publish(TClassBuilder<TsStoredSkins>&) {}

TsStoredSkins::TsStoredSkins(TPersistent* owner) : TCollection(TsStoredSkin::StaticClass(), owner) {}

int TsStoredSkins::IndexOf(const std::string& name) const {
  // This is a linear, case-sensitive scan: "abc" does not match "ABC". When names are duplicated,
  // the lowest index wins.
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Name() == name) return i;
  return -1;
}
