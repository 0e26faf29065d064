/*
 * Keeps a JPEG in two forms: the compressed bytes in FData and the decoded pixels in FBitmap.
 * Loading decodes into a fresh bitmap and swaps it in only on success, and Assign from another
 * JPEG copies both forms. A later change to the bitmap reaches BitmapChanged, which discards FData
 * so that SaveToStream re-encodes through Compress. FLoading, held by TQuiet around internal
 * replacements, stops those replacements from discarding the bytes just loaded or copied.
 */
#include "framework/graphics/TJPEGImage.h"

#include "framework/core/ClassBuilder.h"
#include "framework/core/TStream.h"
#include "framework/graphics/GraphicsErrors.h"
#include "framework/graphics/JpegCodec.h"
#include "framework/graphics/TCanvas.h"

UG_IMPLEMENT_CLASS(TJPEGImage)
void TJPEGImage::Publish(TClassBuilder<TJPEGImage>&) {}

namespace {
// Keeps the decoded bitmap's own change notices quiet while it is replaced.
struct TQuiet {
  // Bound to the owner's FLoading flag. The destructor clears it even when the guarded code
  // throws.
  bool& flag;
  explicit TQuiet(bool& f) : flag(f) { flag = true; }
  ~TQuiet() { flag = false; }
};
}  // namespace

TJPEGImage::TJPEGImage() : FBitmap(std::make_unique<TBitmap>()) {
  // Binding here routes every change to the bitmap, including outside edits through Bitmap(), into
  // BitmapChanged.
  FBitmap->OnChange = TNotifyEvent::Bind(this, &TJPEGImage::BitmapChanged);
}

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::BitmapChanged(TObject*) {
  // During an internal replacement, FData is set right afterwards, so clearing it here would lose
  // the bytes.
  if (FLoading) return;
  FData.clear();
  Changed();
}

void TJPEGImage::SetWidth(int) { throw EInvalidGraphicOperation(SChangeJPGSize); }
void TJPEGImage::SetHeight(int) { throw EInvalidGraphicOperation(SChangeJPGSize); }

void TJPEGImage::SetCompressionQuality(int value) {
  // Clamped to 1..100, so 0 becomes 1 and 150 becomes 100.
  FQuality = value < 1 ? 1 : value > 100 ? 100 : value;
}

void TJPEGImage::SetGrayscale(bool value) {
  if (value == FGrayscale) return;
  FGrayscale = value;
  // Only the cached bytes are dropped, so the next save re-encodes. OnChange does not fire.
  FData.clear();
}

void TJPEGImage::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TJPEGImage*>(source)) {
    if (other == this) return;
    {
      TQuiet quiet(FLoading);
      // Notices are muted so the bitmap copy cannot clear FData; Changed fires once, below.
      FBitmap->Assign(other->FBitmap.get());
    }
    FData = other->FData;
    FQuality = other->FQuality;
    FGrayscale = other->FGrayscale;
    Changed();
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
    FBitmap->Assign(bitmap);  // drops FData through BitmapChanged
    // Kept at 24 bits, the form this class holds its decoded pixels in.
    FBitmap->SetPixelFormat(pf24bit);
    FBitmap->SetTransparent(false);
    return;
  }
  TGraphic::Assign(source);
}

void TJPEGImage::AssignTo(TPersistent* dest) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
    bitmap->Assign(FBitmap.get());
    return;
  }
  TGraphic::AssignTo(dest);
}

void TJPEGImage::LoadFromStream(TStream* stream) {
  const std::int64_t start = stream->Position();
  // Everything from the current position to the end is read. The decoder then reports how much of
  // it the image used.
  const std::int64_t available = stream->Size() - start;
  if (available <= 0) throw EJPEG("JPEG error: the stream holds no data");
  std::vector<std::uint8_t> data(static_cast<std::size_t>(available));
  stream->ReadBuffer(data.data(), static_cast<std::int64_t>(data.size()));

  auto bitmap = std::make_unique<TBitmap>();
  std::size_t consumed = 0;
  JpegInfo info;
  try {
    info = DecodeJpeg(
        data.data(), data.size(),
        [&bitmap](const JpegInfo& header, std::ptrdiff_t& step) {
          // The bitmap is sized from the header. Row 0 is returned with a negative step, so each
          // following row starts one stride earlier in memory.
          bitmap->SetSize(header.width, header.height);
          step = -static_cast<std::ptrdiff_t>(bitmap->Stride());
          return bitmap->ScanLine(0);
        },
        consumed);
  } catch (const JpegError& e) {
    // The decoded image lives in a local bitmap, so on failure FBitmap and FData are untouched.
    throw EJPEG(e.what());
  }
  // Trailing bytes are dropped from the kept copy and left unread in the stream. For example, if
  // 5000 bytes are available and 4200 are consumed, FData keeps 4200 and the position becomes
  // start+4200.
  data.resize(consumed);
  stream->SetPosition(start + static_cast<std::int64_t>(consumed));

  {
    TQuiet quiet(FLoading);
    FBitmap->Assign(bitmap.get());
  }
  FData = std::move(data);
  // An image with one channel is marked grey.
  FGrayscale = info.components == 1;
  Changed();
}

void TJPEGImage::Compress() {
  // An empty image yields no bytes, so SaveToStream writes nothing.
  if (Empty()) {
    FData.clear();
    return;
  }
  const TBitmap* bitmap = FBitmap.get();
  const int bytes = bitmap->BytesPerPixel();
  std::vector<std::uint8_t> row24;
  try {
    FData = EncodeJpeg(bitmap->Width(), bitmap->Height(), FQuality, FGrayscale,
                       [&](int y) -> const std::uint8_t* {
                         const std::uint8_t* row = bitmap->ScanLine(y);
                         if (bytes == 3) return row;
                         // For 4-byte pixels, the first three bytes of each pixel are copied into
                         // one reused buffer and the fourth is dropped.
                         row24.resize(static_cast<std::size_t>(bitmap->Width()) * 3);
                         for (int x = 0; x < bitmap->Width(); ++x)
                           for (int c = 0; c < 3; ++c) row24[3 * x + c] = row[4 * x + c];
                         return row24.data();
                       });
  } catch (const JpegError& e) {
    throw EJPEG(e.what());
  }
}

void TJPEGImage::SaveToStream(TStream* stream) {
  // The image is encoded only when no bytes are cached, so a loaded file is written back byte for
  // byte.
  if (FData.empty()) Compress();
  if (!FData.empty()) stream->WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
}

void TJPEGImage::Draw(TCanvas* canvas, const win::RECT& rect) { canvas->StretchDraw(rect, FBitmap.get()); }
