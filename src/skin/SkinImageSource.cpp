/*
 * Finds skin files by name even when only the letter case differs, and loads bitmaps and JPEG
 * images either from a packed container's members or from the skin folder, giving nullptr for a
 * missing image.
 */
#include "skin/SkinImageSource.h"

#include <filesystem>
#include <system_error>

#include "framework/core/SysUtils.h"
#include "framework/graphics/GraphicsErrors.h"
#include "platform/kernel/Kernel.h"
#include "skin/TvlSkinConvertor.h"

bool IsFullSkinPath(const std::string& name) {
  // For example, "C:\skins\a.bmp" and "/usr/a.bmp" are full paths, while "parts/a.bmp" and an
  // empty name are relative.
  return name.find(':') != std::string::npos || (!name.empty() && (name[0] == '/' || name[0] == '\\'));
}

std::string FindSkinFile(const std::string& fileName) {
  if (fileName.empty()) return {};
  if (FileExists(fileName)) return fileName;
  const std::string dir = ExtractFilePath(fileName);
  const std::string name = ExtractFileName(fileName);
  if (name.empty()) return {};
  std::error_code ec;
  // The directory is scanned in the platform's path form, and a name without a directory is looked
  // for in the current directory. An error ends the scan through the error_code instead of
  // throwing.
  const std::string linuxDir = dir.empty() ? std::string(".") : win::ToLinuxPath(dir);
  for (std::filesystem::directory_iterator it(linuxDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // The match keeps the directory as it was given. For example, "Skin\BTN.BMP", found as
    // "btn.bmp", gives "Skin\btn.bmp".
    if (AnsiSameText(entry, name) && FileExists(dir + entry)) return dir + entry;
  }
  return {};
}

std::string TvlSkinImageSource::FolderFile(const std::string& fileName) const {
  return FindSkinFile(IsFullSkinPath(fileName) ? fileName : FSkinPath + fileName);
}

template <class T>
std::unique_ptr<T> TvlSkinImageSource::Load(const std::string& memberKey, const std::string& fileName) const {
  auto image = std::make_unique<T>();
  if (FPacked != nullptr) {
    TvlImageItem* item = FPacked->FindFile(memberKey);
    if (item == nullptr) return nullptr;
    // The member's stream is rewound, so that a member read before is read again from its start.
    item->FileData->SetPosition(0);
    try {
      image->LoadFromStream(item->FileData.get());
    } catch (EInvalidGraphic& e) {
      // The member's file name is added to the message and the same exception is rethrown, so
      // callers still catch EInvalidGraphic.
      e.SetMessage(e.Message() + " (skin image \"" + item->FileName + "\")");
      throw;
    }
    return image;
  }
  const std::string path = FolderFile(fileName);
  // A missing folder file gives nullptr, and the unused image is freed with its unique_ptr.
  if (path.empty()) return nullptr;
  image->LoadFromFile(path);
  return image;
}

std::unique_ptr<TBitmap> TvlSkinImageSource::LoadBitmap(const std::string& memberKey,
                                                        const std::string& fileName) const {
  return Load<TBitmap>(memberKey, fileName);
}

std::unique_ptr<TJPEGImage> TvlSkinImageSource::LoadJpeg(const std::string& memberKey,
                                                         const std::string& fileName) const {
  return Load<TJPEGImage>(memberKey, fileName);
}
