/*
 * Implements TBitmap on platform DIB sections. Each resize, format change, assignment or load
 * builds a fresh TImage with NewImage, fills it with white, copied or decoded pixels, and installs
 * it through Adopt, which tells the canvas before the old image is freed. TBitmapCanvas lends the
 * bitmap a memory DC holding the current image; the DC is made on the first Canvas() call and
 * destroyed before the pixels in the destructor. TImage::Row turns a top-based row index into a
 * bottom-up memory address. Drawing is a StretchBlt from that DC, or a two-pass masked copy when
 * the bitmap is transparent.
 */
#include "framework/graphics/TBitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/core/ClassBuilder.h"
#include "framework/core/TMemoryStream.h"
#include "framework/core/TStream.h"
#include "framework/graphics/BmpCodec.h"
#include "framework/graphics/GraphicsErrors.h"
#include "framework/graphics/TCanvas.h"
#include "platform/gdi/Gdi.h"

UG_IMPLEMENT_CLASS(TBitmap)
void TBitmap::Publish(TClassBuilder<TBitmap>&) {}

// The canvas of a bitmap: a memory DC made on demand with the bitmap selected,
// kept while the bitmap lives and given the new pixels when they are replaced.
class TBitmapCanvas : public TCanvas {
 public:
  // FBitmap is not owned: the bitmap owns this canvas through FCanvas and resets it before freeing
  // its image.
  explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}
  // Only the DC is deleted here; the DIB selected into it stays with TBitmap.
  ~TBitmapCanvas() override { FreeContext(); }

  // The bitmap's pixels were replaced: the DC gets the new ones, or goes away
  // when the bitmap became empty.
  void ImageChanged() {
    // Without a DC there is nothing to update; a later CreateHandle selects whatever image is
    // current by then.
    if (!HandleAllocated()) return;
    // Selecting the new DIB takes the old one out of the DC, so Adopt can delete the old one
    // afterwards.
    if (FBitmap->FImage.handle)
      win::SelectObject(Handle(), reinterpret_cast<win::HGDIOBJ>(FBitmap->FImage.handle));
    else
      FreeContext();
  }

 protected:
  // Reached through TCanvas::RequiredState; if no DC can be made, RequiredState raises
  // EInvalidOperation. An empty bitmap gets a DC with no image of its own selected.
  void CreateHandle() override {
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    if (!dc) return;
    if (FBitmap->FImage.handle) win::SelectObject(dc, reinterpret_cast<win::HGDIOBJ>(FBitmap->FImage.handle));
    SetHandle(dc);
  }
  // Drawing through the canvas alters the bitmap's pixels, so the bitmap's listeners are told as
  // well as the canvas's.
  void Changed() override {
    TCanvas::Changed();
    FBitmap->Changed();
  }

 private:
  // SetHandle(nullptr) comes first so TCanvas puts the DC's original font, pen and brush back
  // while the DC still exists.
  void FreeContext() {
    if (!HandleAllocated()) return;
    win::HDC dc = Handle();
    SetHandle(nullptr);
    win::DeleteDC(dc);
  }

  TBitmap* FBitmap;
};

namespace {

// Only 24 and 32 bits are stored; pfDevice counts as 24, and pf8bit, for example, throws.
int CheckedBitsPerPixel(TPixelFormat format) {
  switch (format) {
    case pfDevice:
    case pf24bit:
      return 24;
    case pf32bit:
      return 32;
    default:
      throw EInvalidGraphic(SInvalidPixelFormat);
  }
}

// Paints every pixel of an image white (the fourth byte of 32-bit pixels 0).
void FillWhite(std::uint8_t* bits, int width, int height, int bitsPerPixel, int stride) {
  // At 24 bits every byte, row padding included, becomes 0xFF, so a single memset over stride
  // times height covers the block.
  if (bitsPerPixel == 24) {
    std::memset(bits, 0xFF, static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    return;
  }
  for (int y = 0; y < height; ++y) {
    // On the little-endian platform the word 0x00FFFFFF is stored as the bytes FF FF FF 00.
    std::uint32_t* row = reinterpret_cast<std::uint32_t*>(bits + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) row[x] = 0x00FFFFFF;
  }
}

// A memory DC holding a temporary image, released on every path.
struct TTempDC {
  // Used by DrawTransparent so both DCs are deleted even when an exception leaves the block; the
  // DIBs stay owned by the caller.
  win::HDC dc = nullptr;
  win::HGDIOBJ bitmap = nullptr;
  // If CreateCompatibleDC fails, dc stays null and nothing is selected.
  TTempDC(win::HBITMAP bmp) : dc(win::CreateCompatibleDC(nullptr)), bitmap(reinterpret_cast<win::HGDIOBJ>(bmp)) {
    if (dc) win::SelectObject(dc, bitmap);
  }
  ~TTempDC() {
    if (dc) win::DeleteDC(dc);
  }
  TTempDC(const TTempDC&) = delete;
  TTempDC& operator=(const TTempDC&) = delete;
};

}  // namespace

TBitmap::TBitmap() = default;

// The format is checked before SetSize, so an unsupported format throws before any DIB exists.
TBitmap::TBitmap(int width, int height, TPixelFormat format) {
  FImage.bitsPerPixel = CheckedBitsPerPixel(format);
  SetSize(width, height);
  SetModified(false);
}

TBitmap::~TBitmap() {
  FCanvas.reset();  // the DC lets go of the pixels before they are freed
  FreeImage(FImage);
}

// Negative sizes clamp to 0. A zero width or height returns an image with no handle, null bits and
// stride 0.
TBitmap::TImage TBitmap::NewImage(int width, int height, int bitsPerPixel) {
  TImage image;
  image.width = width < 0 ? 0 : width;
  image.height = height < 0 ? 0 : height;
  image.bitsPerPixel = bitsPerPixel;
  if (image.width == 0 || image.height == 0) return image;
  // The product is formed in 64 bits so that large sides, such as 50000 by 50000, cannot overflow
  // int before the comparison.
  if (std::int64_t{image.width} * image.height > kBmpMaxPixels || image.width > kBmpMaxDimension ||
      image.height > kBmpMaxDimension)
    throw EOutOfResources(SOutOfResources);
  win::BITMAPINFO info;
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = image.height;  // bottom-up, as the platform stores by default
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<win::WORD>(bitsPerPixel);
  info.bmiHeader.biCompression = win::BI_RGB;
  void* bits = nullptr;
  image.handle = win::CreateDIBSection(nullptr, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
  // A handle without pixel memory counts as failure too.
  if (!image.handle || !bits) throw EOutOfResources(SOutOfResources);
  image.bits = static_cast<std::uint8_t*>(bits);
  // Rows are padded to four bytes: width 5 at 24 bits is 15 bytes, and (15 + 3) & ~3 gives 16.
  image.stride = ((image.width * bitsPerPixel / 8) + 3) & ~3;
  return image;
}

// Fields are nulled so a second call, or a call on an empty image, does nothing. Width and height
// are kept.
void TBitmap::FreeImage(TImage& image) {
  if (image.handle) win::DeleteObject(reinterpret_cast<win::HGDIOBJ>(image.handle));
  image.handle = nullptr;
  image.bits = nullptr;
}

// The order matters: the canvas must take the old DIB out of its DC before FreeImage deletes it.
void TBitmap::Adopt(TImage image) {
  TImage old = FImage;
  FImage = image;
  if (FCanvas) FCanvas->ImageChanged();
  FreeImage(old);
}

// Only the overlap is copied: from 10x8 into 6x12, 6x8 pixels are copied and the rest of `to` is
// left as it was. Row counts from the top, so the kept part is the top-left even though storage is
// bottom-up.
void TBitmap::CopyPixels(const TImage& from, TImage& to) {
  const int width = std::min(from.width, to.width), height = std::min(from.height, to.height);
  if (width <= 0 || height <= 0) return;
  const int fromBytes = from.bitsPerPixel / 8, toBytes = to.bitsPerPixel / 8;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* s = from.Row(y);
    std::uint8_t* d = to.Row(y);
    // Equal pixel sizes copy width times bytes per pixel in one go, leaving the row padding alone.
    if (fromBytes == toBytes) {
      std::memcpy(d, s, static_cast<std::size_t>(width) * toBytes);
    } else {
      for (int x = 0; x < width; ++x, s += fromBytes, d += toBytes) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        if (toBytes == 4) d[3] = 0;
      }
    }
  }
}

// Clamping comes before the comparison, so SetSize(-5, h) on a bitmap 0 wide is a no-op, and an
// unchanged size fires no Changed.
void TBitmap::SetSize(int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (width == FImage.width && height == FImage.height) return;
  TImage image = NewImage(width, height, FImage.bitsPerPixel);
  // bits is null when the new size is empty; Adopt then frees the old pixels and leaves the bitmap
  // without a handle.
  if (image.bits) {
    FillWhite(image.bits, image.width, image.height, image.bitsPerPixel, image.stride);
    CopyPixels(FImage, image);
  }
  Adopt(image);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  const int bpp = CheckedBitsPerPixel(value);
  if (bpp == FImage.bitsPerPixel) return;
  // An empty bitmap still records the new bits per pixel, because NewImage stores it even without
  // pixels.
  TImage image = NewImage(FImage.width, FImage.height, bpp);
  CopyPixels(FImage, image);
  Adopt(image);
  Changed();
}

std::uint8_t* TBitmap::ScanLine(int row) {
  // An empty bitmap throws for every row because bits is null. Row(0) is the last row in memory.
  if (row < 0 || row >= FImage.height || !FImage.bits) throw EInvalidGraphic(SScanLine);
  return FImage.Row(row);
}

// Delegates to the non-const overload, which does not modify the bitmap.
const std::uint8_t* TBitmap::ScanLine(int row) const { return const_cast<TBitmap*>(this)->ScanLine(row); }

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
  return FCanvas.get();
}

// A fixed colour is returned even for an empty bitmap.
TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (Empty()) return clDefault;
  // Row(height - 1) is the bottom row; p points to its leftmost pixel, whose bytes are blue,
  // green, red, and RGB reorders them.
  const std::uint8_t* p = FImage.Row(FImage.height - 1);
  return static_cast<TColor>(win::RGB(p[2], p[1], p[0]));
}

void TBitmap::SetTransparentColor(TColor value) {
  if (value == FTransparentColor && FTransparentMode == tmFixed) return;
  FTransparentColor = value;
  // Setting clDefault returns the bitmap to automatic mode.
  FTransparentMode = value == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
  if (value == FTransparentMode) return;
  FTransparentMode = value;
  // Clearing the stored colour means a later switch to tmFixed reports clDefault rather than an
  // old colour.
  if (value == tmAuto) FTransparentColor = clDefault;
  Changed();
}

void TBitmap::Assign(TPersistent* source) {
  if (source == nullptr) {
    // Emptying keeps the current bits per pixel.
    Adopt(NewImage(0, 0, FImage.bitsPerPixel));
    Changed();
    return;
  }
  if (auto* other = dynamic_cast<TBitmap*>(source)) {
    // Without this check, the copy would be made from an image that Adopt frees.
    if (other == this) return;
    TImage image = NewImage(other->FImage.width, other->FImage.height, other->FImage.bitsPerPixel);
    CopyPixels(other->FImage, image);
    Adopt(image);
    FTransparentColor = other->FTransparentColor;
    FTransparentMode = other->FTransparentMode;
    TGraphic::SetTransparent(other->Transparent());
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

// Decoding starts at the stream's position. On success the position ends just past the image, so
// data after it can still be read. On failure a memory stream stays where it was, and any other
// stream has been read to its end.
void TBitmap::LoadFromStream(TStream* stream) {
  const std::int64_t start = stream->Position();
  const std::int64_t available = stream->Size() - start;
  if (available <= 0) throw EInvalidGraphic(std::string(SInvalidBitmap) + ": the stream holds no data");
  // A memory stream is decoded where it lies; any other is read into a copy.
  std::vector<std::uint8_t> copy;
  const std::uint8_t* data;
  if (auto* memory = dynamic_cast<TMemoryStream*>(stream)) {
    // The memory is read in place; the stream is not touched again until decoding ends.
    data = static_cast<const std::uint8_t*>(memory->Memory()) + start;
  } else {
    copy.resize(static_cast<std::size_t>(available));
    stream->ReadBuffer(copy.data(), available);
    data = copy.data();
  }

  TImage image;
  std::size_t consumed = 0;
  try {
    // The decoder calls the lambda once it knows the header. The step is negative because row 0 is
    // last in memory: with height 3 and stride 16, Row(0) is bits + 32 and the next row is bits +
    // 16.
    const BmpHeaderInfo info = DecodeBmp(
        data, static_cast<std::size_t>(available),
        [&image](const BmpHeaderInfo& header, std::ptrdiff_t& step) {
          image = NewImage(header.width, header.height, header.outBitsPerPixel);
          step = -static_cast<std::ptrdiff_t>(image.stride);
          return image.Row(0);
        },
        consumed);
    // If the decoder never asked for rows, an image of the reported size is still made.
    if (!image.handle) image = NewImage(info.width, info.height, info.outBitsPerPixel);
  } catch (const BmpError& e) {
    FreeImage(image);
    throw EInvalidGraphic(std::string(SInvalidBitmap) + ": " + e.what());
  } catch (...) {
    FreeImage(image);
    throw;
  }
  stream->SetPosition(start + static_cast<std::int64_t>(consumed));
  Adopt(image);
  Changed();
}

void TBitmap::SaveToStream(TStream* stream) {
  const std::vector<std::uint8_t> file =
      EncodeBmp(FImage.width, FImage.height, FImage.bitsPerPixel,
                [this](int y) -> const std::uint8_t* { return FImage.Row(y); });
  stream->WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
}

// Canvas()->Handle() creates the bitmap's own DC on demand. COLORONCOLOR drops rows and columns
// when shrinking. The previous mode is put back only if SetStretchBltMode reported one, since it
// returns 0 on failure.
void TBitmap::Draw(TCanvas* canvas, const win::RECT& rect) {
  if (Empty()) return;
  win::HDC dest = canvas->Handle();
  const int oldMode = win::SetStretchBltMode(dest, win::COLORONCOLOR);
  if (Transparent())
    DrawTransparent(dest, rect);
  else
    win::StretchBlt(dest, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, Canvas()->Handle(),
                    0, 0, FImage.width, FImage.height, canvas->CopyMode());
  if (oldMode) win::SetStretchBltMode(dest, oldMode);
}

// The platform's two-pass masked copy: the mask (white where see-through)
// keeps the destination there and clears it elsewhere, then the image with
// its see-through pixels made black is merged in.
void TBitmap::DrawTransparent(win::HDC dest, const win::RECT& rect) {
  // The key is cut to 24 bits and split into bytes so it can be compared with blue, green, red
  // pixel bytes.
  const win::COLORREF key = ColorToRGB(TransparentColor()) & 0xFFFFFF;
  const std::uint8_t kb = win::GetBValue(key), kg = win::GetGValue(key), kr = win::GetRValue(key);
  // Both work images are 24-bit whatever the source format; if the second cannot be made, the
  // first is freed before rethrowing.
  TImage mask = NewImage(FImage.width, FImage.height, 24);
  TImage image;
  try {
    image = NewImage(FImage.width, FImage.height, 24);
  } catch (...) {
    FreeImage(mask);
    throw;
  }
  const int bytes = FImage.bitsPerPixel / 8;
  for (int y = 0; y < FImage.height; ++y) {
    const std::uint8_t* s = FImage.Row(y);
    std::uint8_t* m = mask.Row(y);
    std::uint8_t* d = image.Row(y);
    for (int x = 0; x < FImage.width; ++x, s += bytes, m += 3, d += 3) {
      // A pixel matching the key gets a white mask and a black image pixel, so SRCAND keeps the
      // destination and SRCPAINT adds nothing. Any other pixel gets a black mask, which clears the
      // destination before OR writes the pixel. The fourth byte of 32-bit pixels is ignored.
      const bool clear = s[0] == kb && s[1] == kg && s[2] == kr;
      m[0] = m[1] = m[2] = clear ? 0xFF : 0x00;
      d[0] = clear ? 0 : s[0];
      d[1] = clear ? 0 : s[1];
      d[2] = clear ? 0 : s[2];
    }
  }
  {
    // The scope makes the DCs go before the FreeImage calls below, so neither DIB is still
    // selected when it is deleted.
    TTempDC maskDC(mask.handle), imageDC(image.handle);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    win::StretchBlt(dest, rect.left, rect.top, w, h, maskDC.dc, 0, 0, FImage.width, FImage.height, win::SRCAND);
    win::StretchBlt(dest, rect.left, rect.top, w, h, imageDC.dc, 0, 0, FImage.width, FImage.height,
                    win::SRCPAINT);
  }
  FreeImage(mask);
  FreeImage(image);
}
