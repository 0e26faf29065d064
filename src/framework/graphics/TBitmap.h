#pragma once
// TBitmap: a device-independent bitmap of 24 or 32 bits per pixel with direct
// row access, a canvas, transparency and BMP files.
//
// Pixels live in a platform DIB section stored bottom-up, rows padded to four
// bytes. ScanLine(y) is row y counted from the top, so ScanLine(0) is the last
// row in memory and ScanLine(1) - ScanLine(0) is minus the stride.
//
// Resizing keeps the pixels of the top-left part that both sizes share and
// paints new pixels white, as the framework does. Changing the pixel format
// converts the pixels; going to 32 bits gives the fourth byte 0.
#include <cstdint>
#include <memory>

#include "framework/graphics/TColor.h"
#include "framework/graphics/TGraphic.h"
#include "platform/core/WinTypes.h"

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

class TBitmapCanvas;

class TBitmap : public TGraphic {
  UG_CLASS(TBitmap, TGraphic)

  TBitmap();
  TBitmap(int width, int height, TPixelFormat format = pf24bit);
  ~TBitmap() override;

  // A TBitmap is copied deeply; a TJPEGImage is decoded; nullptr empties.
  void Assign(TPersistent* source) override;

  bool Empty() const override { return FImage.width == 0 || FImage.height == 0; }
  int Width() const override { return FImage.width; }
  void SetWidth(int value) override { SetSize(value, FImage.height); }
  int Height() const override { return FImage.height; }
  void SetHeight(int value) override { SetSize(FImage.width, value); }
  void SetSize(int width, int height);

  // pf24bit or pf32bit; pfDevice is taken as pf24bit and the other formats
  // raise EInvalidGraphic "Invalid pixel format".
  TPixelFormat PixelFormat() const { return FImage.bitsPerPixel == 32 ? pf32bit : pf24bit; }
  void SetPixelFormat(TPixelFormat value);
  int BytesPerPixel() const { return FImage.bitsPerPixel / 8; }

  // Row `row` counted from the top; raises EInvalidGraphic "Scan line index out
  // of range" outside 0..Height-1.
  std::uint8_t* ScanLine(int row);
  const std::uint8_t* ScanLine(int row) const;
  // Bytes from one stored row to the next, a multiple of four.
  int Stride() const { return FImage.stride; }

  // The platform bitmap; nullptr while the bitmap is empty.
  win::HBITMAP Handle() const { return FImage.handle; }
  bool HandleAllocated() const { return FImage.handle != nullptr; }
  // A canvas over a memory DC holding this bitmap, made at the first request and kept.
  TCanvas* Canvas();

  // tmAuto: the colour of the bottom-left pixel; tmFixed: the colour set.
  // Setting a colour switches to tmFixed.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode value);

  // BMP files of every common layout; see BmpCodec.h. The result has 32 bits
  // per pixel when the file has, else 24. Saving writes 24 or 32 bits, bottom-up.
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;

  std::unique_ptr<TGraphic> NewEmpty() const override { return std::make_unique<TBitmap>(); }

  // Tells the bitmap and its listeners that its pixels changed behind its back
  // (through ScanLine).
  void Modify() { Changed(); }

 protected:
  void Draw(TCanvas* canvas, const win::RECT& rect) override;

 private:
  friend class TBitmapCanvas;

  // The pixel memory of one image: a DIB section and where its rows are.
  struct TImage {
    win::HBITMAP handle = nullptr;
    std::uint8_t* bits = nullptr;
    int width = 0, height = 0, bitsPerPixel = 24, stride = 0;
    std::uint8_t* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(height - 1 - y) * stride; }
  };
  // Makes an image; an empty size gives an image without a handle. Raises
  // EOutOfResources when the platform cannot make it.
  static TImage NewImage(int width, int height, int bitsPerPixel);
  static void FreeImage(TImage& image);
  // Puts `image` in place of the current one (which is freed) and tells the canvas.
  void Adopt(TImage image);
  // Copies the shared top-left part of `from` into `to`, converting the pixel size.
  static void CopyPixels(const TImage& from, TImage& to);
  void DrawTransparent(win::HDC dest, const win::RECT& rect);

  TImage FImage;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
  std::unique_ptr<TBitmapCanvas> FCanvas;
};
