#pragma once
// TJPEGImage: a JPEG file kept compressed, with its decoded 24-bit bitmap.
//
// Loading decodes the whole image at once, so that a damaged file is refused
// when it is read (EJPEG with the library's message) rather than when it is
// first drawn. The compressed bytes are kept and saved back unchanged; an
// image made from a bitmap is compressed when it is saved.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TGraphic.h"

class TJPEGImage : public TGraphic {
  UG_CLASS(TJPEGImage, TGraphic)

  TJPEGImage();
  ~TJPEGImage() override;

  // A TJPEGImage is copied; a TBitmap's pixels are taken (and compressed on save).
  void Assign(TPersistent* source) override;

  bool Empty() const override { return FBitmap->Empty(); }
  int Width() const override { return FBitmap->Width(); }
  int Height() const override { return FBitmap->Height(); }
  // A JPEG image keeps its size: both raise EInvalidGraphicOperation.
  void SetWidth(int value) override;
  void SetHeight(int value) override;

  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;
  std::unique_ptr<TGraphic> NewEmpty() const override { return std::make_unique<TJPEGImage>(); }

  // The decoded pixels. Changing them makes the next save compress them anew.
  TBitmap* Bitmap() const { return FBitmap.get(); }
  // The pixels are decoded when the image is loaded; kept for the framework's callers.
  void DIBNeeded() {}
  // Compresses the bitmap now, with CompressionQuality and Grayscale.
  void Compress();

  int CompressionQuality() const { return FQuality; }
  void SetCompressionQuality(int value);
  // Whether the file has one channel; setting it makes the next compression grey.
  bool Grayscale() const { return FGrayscale; }
  void SetGrayscale(bool value);

 protected:
  void AssignTo(TPersistent* dest) override;
  void Draw(TCanvas* canvas, const win::RECT& rect) override;

 private:
  void BitmapChanged(TObject* sender);

  std::unique_ptr<TBitmap> FBitmap;
  std::vector<std::uint8_t> FData;  // the compressed file; empty until compressed
  int FQuality = 90;
  bool FGrayscale = false;
  bool FLoading = false;
};
