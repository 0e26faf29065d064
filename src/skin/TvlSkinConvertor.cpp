/*
 * Reads a packed skin container member by member. The caller sets Source, or LoadPackedFile does,
 * before calling Unpack. Unpack checks the magic, reads the member count, and inflates each member
 * into its own memory stream. The options member goes to Options and every other member to Files.
 * Clear and the destructor free Files, Options and Source. FindFile finds a member again by its
 * upper-cased name.
 */
#include "skin/TvlSkinConvertor.h"

#include <cstring>

#include "framework/core/ClassBuilder.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TFileStream.h"
#include "skin/SkinWarning.h"
#include "skin/TvlDecompressionStream.h"

UG_IMPLEMENT_CLASS(TvlSkinConvertor)
void TvlSkinConvertor::Publish(TClassBuilder<TvlSkinConvertor>&) {}

TvlSkinConvertor::~TvlSkinConvertor() { Clear(); }

bool IsBitmapFileName(const std::string& name) {
  // Only the last path segment counts. A dot in a folder name, such as "A.B\\X", gives no
  // extension, because of the dot < start check.
  std::size_t start = name.find_last_of("\\:");
  start = start == std::string::npos ? 0 : start + 1;
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < start) return false;
  // For example, "img\\Btn.bmp" gives ".bmp", which upper-cases to ".BMP" and returns true.
  // "Btn.bmp.jpg" gives false.
  return UpperCase(name.substr(dot)) == ".BMP";
}

void TvlSkinConvertor::Clear() {
  while (!Files.empty()) Files.pop_back();
  delete Options;
  Options = nullptr;
  delete Source;
  Source = nullptr;
  ImageItemCount = 0;
}

TvlImageItem* TvlSkinConvertor::FindFile(const std::string& upperName) {
  for (TvlImageItem& item : Files)
    if (UpperCase(item.FileName) == upperName) return &item;
  return nullptr;
}

namespace {
// Inflates exactly `size` bytes of the member at the source's position into
// `dest` and leaves the source right after the member's zlib stream.
void InflateMember(TStream& source, std::int32_t size, TMemoryStream& dest) {
  if (size < 0) throw EReadError(SReadError);
  TvlDecompressionStream z(source);
  // A size of zero copies nothing, but the zlib stream is still consumed below.
  if (size > 0) dest.CopyFrom(z, size);
  // Without this, a member whose stream holds more than `size` bytes would leave the source inside
  // its compressed data. The next name length would then be read from those bytes.
  z.SkipToEnd();
}
}  // namespace

void TvlSkinConvertor::Unpack() {
  // Everything from an earlier Unpack goes, except the source being read.
  while (!Files.empty()) Files.pop_back();
  delete Options;
  Options = nullptr;
  ImageItemCount = 0;
  // With no source, the reader stays empty and no warning is shown.
  if (Source == nullptr) return;

  TStream& src = *Source;
  // The source is always read from its start, wherever an earlier reader left it.
  src.SetPosition(0);
  char magic[4] = {};
  if (src.Read(magic, 4) != 4 || std::memcmp(magic, kSkinContainerMagic, 4) != 0) {
    ShowSkinWarning(SNotPackedSkin);
    return;
  }
  const std::int32_t count = src.ReadInt32();
  // N - 1, computed where it cannot overflow (a count of -2^31 means no members).
  ImageItemCount = (count > 0 ? count : 0) - 1;
  const std::string optionsName = UpperCase("Options.dat");
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t nameLength = src.ReadInt32();
    // A length longer than the bytes remaining is rejected before any string is allocated.
    if (nameLength < 0 || nameLength > src.Size() - src.Position()) throw EReadError(SReadError);
    std::string name = src.ReadBytes(nameLength);
    const std::int32_t size = src.ReadInt32();
    // Both sides are upper-cased, so "options.DAT" matches as well.
    if (UpperCase(name) == optionsName) {
      auto options = std::make_unique<TMemoryStream>();
      // The member is inflated into a local stream first. If it throws, the previous Options stays
      // in place.
      InflateMember(src, size, *options);
      // A second options member replaces the first.
      delete Options;
      Options = options.release();
    } else {
      TvlImageItem item;
      item.FileName = std::move(name);
      // IsBitmap is decided from the name as stored.
      item.IsBitmap = IsBitmapFileName(item.FileName);
      item.FileData = std::make_unique<TMemoryStream>();
      InflateMember(src, size, *item.FileData);
      // An entry is added only after its member has inflated without an exception, so a failing
      // member leaves no partial entry.
      Files.push_back(std::move(item));
    }
  }
}

void LoadPackedFile(const std::string& fileName, std::unique_ptr<TvlSkinConvertor>& reader, bool freeSource) {
  if (!FileExists(fileName)) return;
  // An existing reader is reused after Clear, so any earlier Source it held is freed first.
  if (reader)
    reader->Clear();
  else
    reader = std::make_unique<TvlSkinConvertor>();
  auto* source = new TMemoryStream();
  // Source is attached before loading, so it belongs to the reader even if LoadFromFile throws.
  // Without freeSource, Clear or the destructor frees it.
  reader->Source = source;
  try {
    source->LoadFromFile(fileName);
    reader->Unpack();
  } catch (...) {
    if (freeSource) {
      delete reader->Source;
      reader->Source = nullptr;
    }
    // After the optional free, the original exception reaches the caller.
    throw;
  }
  if (freeSource) {
    delete reader->Source;
    reader->Source = nullptr;
  }
}
