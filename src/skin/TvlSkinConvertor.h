#pragma once
// TvlSkinConvertor: the reader of packed skin containers.
//
//   "QKzf"  member count N  then N members, back to back:
//   name length L, L bytes of name, uncompressed size S, a zlib stream of S bytes
//
// All integers are 32-bit little-endian. The compressed length is not stored:
// a member ends where its zlib stream ends. The member "Options.dat" (any
// letter case) becomes Options, every other member an entry of Files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/TMemoryStream.h"
#include "framework/core/TPersistent.h"

inline constexpr const char* SNotPackedSkin = "Loaded data is not packed VellumSkin file";
inline constexpr char kSkinContainerMagic[4] = {'Q', 'K', 'z', 'f'};

struct TvlImageItem {
  std::string FileName;  // as stored, letter case kept
  bool IsBitmap = false;
  std::unique_ptr<TMemoryStream> FileData;  // the decompressed bytes, positioned at the end
};
using TvlImageItems = std::vector<TvlImageItem>;

class TvlSkinConvertor : public TPersistent {
  UG_CLASS(TvlSkinConvertor, TPersistent)

  TvlSkinConvertor() = default;
  ~TvlSkinConvertor() override;

  // N - 1: the number of members besides the options file in a well-formed
  // container. Files may hold more or fewer entries when a container has no
  // or several options members: search Files by its own size.
  std::int32_t ImageItemCount = 0;
  TvlImageItems Files;
  // The decompressed options file; nullptr when the container had none.
  TMemoryStream* Options = nullptr;
  // What Unpack reads. Clear frees it: a caller that lends a stream sets
  // Source back to nullptr after Unpack.
  TStream* Source = nullptr;

  // Reads Source from its beginning. A wrong magic shows the warning box and
  // leaves the reader empty. A corrupt member raises EZDecompressionError with
  // zlib's text, a short one "Stream read error"; the members read before it
  // stay.
  void Unpack();
  // Frees the members from the last to the first, then Options and Source.
  void Clear();

  // The entry whose name, upper-cased, equals `upperName`; nullptr when none.
  TvlImageItem* FindFile(const std::string& upperName);
};

// Whether a member name is a bitmap: its extension (from the last "." after
// the last "\" or ":"), upper-cased, is ".BMP".
bool IsBitmapFileName(const std::string& name);

// Nothing when the file does not exist. Otherwise clears `reader` (creating it
// when absent), reads the whole file into a new Source and unpacks it; with
// freeSource the Source is freed afterwards, also when Unpack fails.
void LoadPackedFile(const std::string& fileName, std::unique_ptr<TvlSkinConvertor>& reader, bool freeSource);
