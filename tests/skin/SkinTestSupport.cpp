/*
 * Builds the inputs of the skin tests: skin containers assembled in memory, 24-bit BMP and JPEG
 * files, the packed internal skin read from disk, and a manager loaded with a text skin.
 * LoadTextSkin packs its members with MakeContainer, which compresses each one through Deflate.
 * TWarningCatcher collects skin warnings while it lives, and TTempDir owns a temporary folder.
 */
#include "SkinTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <zlib.h>

#include "framework/core/TMemoryStream.h"
#include "framework/graphics/TJPEGImage.h"
#include "skin/SkinWarning.h"
#include "skin/TvlSkinConvertor.h"

namespace fs = std::filesystem;

std::string Deflate(const std::string& data) {
  // compressBound gives the worst-case output size, so compress2 cannot run out of room; it then
  // writes the real size back into size, which trims the string.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::runtime_error("compress2 failed");
  out.resize(size);
  return out;
}

std::string MakeContainer(const std::vector<TMember>& members) {
  TMemoryStream s;
  // Layout: four magic bytes, the member count, then for each member its name length, name,
  // uncompressed data length and zlib stream.
  s.WriteBytes(std::string(kSkinContainerMagic, 4));
  s.WriteInt32(static_cast<std::int32_t>(members.size()));
  for (const TMember& m : members) {
    s.WriteInt32(static_cast<std::int32_t>(m.Name.size()));
    s.WriteBytes(m.Name);
    s.WriteInt32(static_cast<std::int32_t>(m.Data.size()));
    s.WriteBytes(Deflate(m.Data));
  }
  return s.DataString();
}

std::string BmpFile(int width, int height, TColor color) {
  TBitmap bmp(width, height, pf24bit);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = bmp.ScanLine(y);
    for (int x = 0; x < width; ++x, p += 3) {
      // Stored blue, green, red per pixel; with 0x00BBGGRR, 0x404040 gives 0x40 in all three
      // bytes.
      p[0] = static_cast<std::uint8_t>(color >> 16);
      p[1] = static_cast<std::uint8_t>(color >> 8);
      p[2] = static_cast<std::uint8_t>(color);
    }
  }
  TMemoryStream s;
  bmp.SaveToStream(&s);
  return s.DataString();
}

std::string JpegFile(int width, int height) {
  TBitmap bmp(width, height, pf24bit);
  TJPEGImage jpeg;
  jpeg.Assign(&bmp);
  TMemoryStream s;
  jpeg.SaveToStream(&s);
  return s.DataString();
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  std::ostringstream out;
  out << f.rdbuf();
  return out.str();
}

std::string SteamContainer() { return ReadFileBytes(UG_STEAM_QKZ); }
std::string SteamFolder() { return UG_STEAM_FOLDER; }

void LoadTextSkin(TsSkinManager& manager, const std::string& text, const std::vector<TMember>& images) {
  // Options.dat goes first, then the images in the given order; clearing first makes this the
  // manager's only internal skin.
  std::vector<TMember> members{{"Options.dat", text}};
  members.insert(members.end(), images.begin(), images.end());
  manager.InternalSkins()->Clear();
  TsStoredSkin* skin = manager.InternalSkins()->AddItem<TsStoredSkin>();
  skin->SetName("Test");
  skin->PackedData()->WriteBytes(MakeContainer(members));
  manager.SetSkinName("Test");
}

TWarningCatcher::TWarningCatcher() {
  SetSkinWarningHandler([this](const std::string& text) { Texts.push_back(text); });
}

// Clears the handler, since the lambda holds this.
TWarningCatcher::~TWarningCatcher() { SetSkinWarningHandler(nullptr); }

TTempDir::TTempDir() {
  std::string pattern = (fs::temp_directory_path() / "skintest-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so the edited buffer becomes the path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  FPath = pattern;
}

TTempDir::~TTempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(FPath, ec);
}

void TTempDir::Write(const std::string& name, const std::string& bytes) const {
  const fs::path path = fs::path(FPath) / name;
  // Lets names such as "sub/a.bmp" create their folders first.
  fs::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}
