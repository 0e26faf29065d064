/*
 * Holds at most one graphic, owned through a unique_ptr, and picks its concrete class from a file
 * extension, a stream's first two bytes or a stored class name. Every replacement goes through
 * Adopt, which binds the new graphic's OnChange to the picture and then fires the picture's own
 * OnChange, so listeners hear both replacements and edits made inside the graphic. Loads build and
 * fill the new graphic completely before adopting it. The stored form written by DefineProperties
 * is a length byte, the class name, then the graphic's own stream bytes.
 */
#include "framework/graphics/TPicture.h"

#include "framework/core/ClassBuilder.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TFiler.h"
#include "framework/core/TStream.h"
#include "framework/graphics/GraphicsErrors.h"
#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TJPEGImage.h"

UG_IMPLEMENT_CLASS(TPicture)
void TPicture::Publish(TClassBuilder<TPicture>&) {}

namespace {

// The extension is lowercased first, so "photo.JPG" gives ".jpg" and a TJPEGImage. For "a.png" the
// message argument is "png", with the leading dot cut off; a name with no extension passes an
// empty argument.
std::unique_ptr<TGraphic> GraphicForExtension(const std::string& fileName) {
  const std::string ext = LowerCase(ExtractFileExt(fileName));
  if (ext == ".bmp") return std::make_unique<TBitmap>();
  if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe") return std::make_unique<TJPEGImage>();
  throw EInvalidGraphic(SUnknownExtension, {ext.empty() ? std::string() : ext.substr(1)});
}

// The two bytes are read and the position is rewound before any decision, so the chosen graphic's
// LoadFromStream starts at the signature itself. A stream with fewer than two bytes left gives got
// < 2 and reaches the throw.
std::unique_ptr<TGraphic> GraphicForSignature(TStream* stream) {
  const std::int64_t start = stream->Position();
  unsigned char magic[2] = {};
  const std::int64_t got = stream->Read(magic, 2);
  stream->SetPosition(start);
  if (got == 2 && magic[0] == 'B' && magic[1] == 'M') return std::make_unique<TBitmap>();
  if (got == 2 && magic[0] == 0xFF && magic[1] == 0xD8) return std::make_unique<TJPEGImage>();
  throw EInvalidGraphic("The stream holds neither a bitmap nor a JPEG image");
}

// These names must match what ClassName() returns in the writer below, because the reader looks up
// exactly what the writer stored.
std::unique_ptr<TGraphic> GraphicForClassName(const std::string& name) {
  if (SameText(name, "TBitmap")) return std::make_unique<TBitmap>();
  if (SameText(name, "TJPEGImage")) return std::make_unique<TJPEGImage>();
  throw EInvalidGraphic("Unknown graphic class " + name);
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Moving into FGraphic destroys the previous graphic. OnChange fires even when graphic is nullptr,
// so emptying the picture is reported too.
void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
  FGraphic = std::move(graphic);
  if (FGraphic) FGraphic->OnChange = TNotifyEvent::Bind(this, &TPicture::GraphicChanged);
  OnChange(this);
}

void TPicture::GraphicChanged(TObject*) { OnChange(this); }

// Passing the graphic already held returns at once, which avoids copying it onto itself and a
// change event. Otherwise a fresh object of the same class is made by NewEmpty and filled by
// Assign, so the caller keeps ownership of value.
void TPicture::SetGraphic(TGraphic* value) {
  if (value == FGraphic.get()) return;
  std::unique_ptr<TGraphic> copy;
  if (value) {
    copy = value->NewEmpty();
    copy->Assign(value);
  }
  Adopt(std::move(copy));
}

// dynamic_cast also fails on nullptr, so an empty picture gets a new bitmap as well, and that
// replacement fires OnChange.
TBitmap* TPicture::Bitmap() {
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) Adopt(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::SetBitmap(TBitmap* value) { SetGraphic(value); }

// The graphic is loaded before Adopt, so an exception from GraphicForExtension or LoadFromFile
// leaves FGraphic and its handlers untouched.
void TPicture::LoadFromFile(const std::string& fileName) {
  std::unique_ptr<TGraphic> graphic = GraphicForExtension(fileName);
  graphic->LoadFromFile(fileName);
  Adopt(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& fileName) {
  if (FGraphic) FGraphic->SaveToFile(fileName);
}

void TPicture::LoadFromStream(TStream* stream) {
  std::unique_ptr<TGraphic> graphic = GraphicForSignature(stream);
  graphic->LoadFromStream(stream);
  Adopt(std::move(graphic));
}

void TPicture::SaveToStream(TStream* stream) {
  if (FGraphic) FGraphic->SaveToStream(stream);
}

// Assigning nullptr empties the picture through Adopt, which fires OnChange.
void TPicture::Assign(TPersistent* source) {
  if (source == nullptr) {
    Adopt(nullptr);
  } else if (auto* picture = dynamic_cast<TPicture*>(source)) {
    SetGraphic(picture->Graphic());
  } else if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
    SetGraphic(graphic);
  } else {
    TPersistent::Assign(source);
  }
}

void TPicture::AssignTo(TPersistent* dest) {
  // Copies into a TGraphic only when this picture holds one; an empty picture falls through to the
  // base class.
  if (auto* graphic = dynamic_cast<TGraphic*>(dest); graphic && FGraphic) {
    graphic->Assign(FGraphic.get());
    return;
  }
  TPersistent::AssignTo(dest);
}

// Stored as the graphic's class name (one length byte, then the name) followed
// by the graphic's own file bytes.
void TPicture::DefineProperties(TFiler& filer) {
  // The last argument decides whether "Data" is written at all: a missing or empty graphic stores
  // nothing, so the writer lambda never runs with a null FGraphic.
  filer.DefineBinaryProperty(
      "Data",
      [this](TStream& stream) {
        // The name is read as a single length byte followed by that many bytes; "TBitmap", for
        // example, is stored as 7 and then its 7 characters.
        unsigned char length = 0;
        stream.ReadBuffer(&length, 1);
        std::unique_ptr<TGraphic> graphic = GraphicForClassName(stream.ReadBytes(length));
        graphic->LoadFromStream(&stream);
        Adopt(std::move(graphic));
      },
      [this](TStream& stream) {
        const std::string name = FGraphic->ClassName();
        // The length byte is written first so the reader knows how many name bytes to take before
        // the graphic's data starts.
        const unsigned char length = static_cast<unsigned char>(name.size());
        stream.WriteBuffer(&length, 1);
        stream.WriteBytes(name);
        FGraphic->SaveToStream(&stream);
      },
      FGraphic != nullptr && !FGraphic->Empty());
}
