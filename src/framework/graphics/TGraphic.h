#pragma once
// TGraphic: the base of images that a canvas can draw and a stream can hold
// (bitmaps, JPEG images).
#include <memory>
#include <string>

#include "framework/core/TEvent.h"
#include "framework/core/TPersistent.h"
#include "platform/core/WinTypes.h"

class TCanvas;
class TStream;

class TGraphic : public TPersistent {
  UG_CLASS(TGraphic, TPersistent)

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual int Height() const = 0;
  virtual void SetHeight(int value) = 0;
  // Whether drawing leaves the canvas visible under the image's see-through parts.
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool value);
  bool Modified() const { return FModified; }
  void SetModified(bool value);

  // The stream is read from its position; afterwards it is positioned after
  // the image. A malformed image raises EInvalidGraphic and leaves this graphic
  // as it was.
  virtual void LoadFromStream(TStream* stream) = 0;
  virtual void SaveToStream(TStream* stream) = 0;
  // As the stream forms; errors name the file.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);

  // An empty graphic of the same class, for copies made through a TPicture.
  virtual std::unique_ptr<TGraphic> NewEmpty() const = 0;

  // The image's bytes as the property "Data" of a stored layout.
  void DefineProperties(TFiler& filer) override;

  TNotifyEvent OnChange;

 protected:
  friend class TCanvas;
  // Draws the image stretched over `rect` of the canvas (whose DC exists).
  virtual void Draw(TCanvas* canvas, const win::RECT& rect) = 0;
  // Marks the graphic modified and tells OnChange.
  virtual void Changed();

 private:
  bool FTransparent = false;
  bool FModified = false;
};
