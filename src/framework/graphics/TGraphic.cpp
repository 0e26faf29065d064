/*
 * Shared behaviour of drawable images. Every Changed call raises the modified flag. File load and
 * save wrap the subclass's stream methods, and a binary "Data" property carries the image bytes in
 * stored layouts.
 */
#include "framework/graphics/TGraphic.h"

#include "framework/core/ClassBuilder.h"
#include "framework/core/TFiler.h"
#include "framework/core/TFileStream.h"
#include "framework/graphics/GraphicsErrors.h"

UG_IMPLEMENT_CLASS(TGraphic)
void TGraphic::Publish(TClassBuilder<TGraphic>&) {}

void TGraphic::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Changed();
}

// Setting true goes through Changed, so OnChange fires. Setting false clears the flag silently.
void TGraphic::SetModified(bool value) {
  if (value)
    Changed();
  else
    FModified = false;
}

void TGraphic::Changed() {
  FModified = true;
  OnChange(this);
}

void TGraphic::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  try {
    LoadFromStream(&stream);
  } catch (EInvalidGraphic& e) {
    // Only EInvalidGraphic gets the file name appended; other exceptions pass through as they are.
    e.SetMessage(e.Message() + " (file \"" + fileName + "\")");
    // The bare throw rethrows the same object, now carrying the amended message.
    throw;
  }
}

void TGraphic::SaveToFile(const std::string& fileName) {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(&stream);
}

void TGraphic::DefineProperties(TFiler& filer) {
  // The last argument makes the "Data" property written only when the graphic holds an image.
  filer.DefineBinaryProperty(
      "Data", [this](TStream& stream) { LoadFromStream(&stream); },
      [this](TStream& stream) { SaveToStream(&stream); }, !Empty());
}
