#pragma once
// Where the images of a skin come from: the members of a packed container, or
// the files of a skin folder.
#include <memory>
#include <string>

#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TJPEGImage.h"

class TvlSkinConvertor;

// Whether a file name from a skin is a full path rather than one relative to
// the skin folder: it holds a drive colon, or starts with a separator (the
// platform's own absolute paths).
bool IsFullSkinPath(const std::string& name);
// The existing file of that name, found also when only the letter case
// differs (skins are written for a file system that ignores case); empty
// when there is none.
std::string FindSkinFile(const std::string& fileName);

class TvlSkinImageSource {
 public:
  // `packed` may be nullptr (a folder skin or a stored one); `skinPath` ends
  // in a separator or is empty.
  TvlSkinImageSource(TvlSkinConvertor* packed, std::string skinPath)
      : FPacked(packed), FSkinPath(std::move(skinPath)) {}

  bool IsPacked() const { return FPacked != nullptr; }
  const std::string& SkinPath() const { return FSkinPath; }

  // From a container: the member whose upper-cased name equals `memberKey`.
  // From a folder: the file SkinPath + fileName (fileName alone when it is a
  // full path). nullptr when there is none; a malformed image raises
  // EInvalidGraphic naming it.
  std::unique_ptr<TBitmap> LoadBitmap(const std::string& memberKey, const std::string& fileName) const;
  std::unique_ptr<TJPEGImage> LoadJpeg(const std::string& memberKey, const std::string& fileName) const;
  // A file of the skin folder (also for a packed skin), found as FindSkinFile does.
  std::string FolderFile(const std::string& fileName) const;

 private:
  template <class T> std::unique_ptr<T> Load(const std::string& memberKey, const std::string& fileName) const;

  TvlSkinConvertor* FPacked;
  std::string FSkinPath;
};
