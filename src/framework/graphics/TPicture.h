#pragma once
// TPicture: holds one graphic of any class and loads it by file extension
// (".bmp", ".jpg", ".jpeg") or, from a stream, by the file's signature.
#include <memory>
#include <string>

#include "framework/core/TEvent.h"
#include "framework/core/TPersistent.h"
#include "framework/graphics/TGraphic.h"

class TBitmap;
class TStream;

class TPicture : public TPersistent {
  UG_CLASS(TPicture, TPersistent)

  TPicture();
  ~TPicture() override;

  // The graphic, or nullptr. Setting stores a copy of the same class.
  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(TGraphic* value);
  // The graphic as a bitmap: a picture holding anything else first gets a new,
  // empty bitmap in its place, as the framework does.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* value);

  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // Raises EInvalidGraphic "Unknown picture file extension (.xyz)" for other
  // extensions; a file that cannot be read leaves the picture as it was.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);
  // "BM" starts a bitmap, FF D8 a JPEG; anything else raises EInvalidGraphic.
  void LoadFromStream(TStream* stream);
  void SaveToStream(TStream* stream);

  // A TPicture or a TGraphic is copied; nullptr empties.
  void Assign(TPersistent* source) override;
  // The graphic's class name and bytes as the property "Data" of a stored layout.
  void DefineProperties(TFiler& filer) override;

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* dest) override;

 private:
  void Adopt(std::unique_ptr<TGraphic> graphic);
  void GraphicChanged(TObject* sender);

  std::unique_ptr<TGraphic> FGraphic;
};
