#pragma once
// Small fixtures for the skin tests: containers built in memory, test images,
// managers holding a skin given as text, and the built internal skin.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/TBitmap.h"
#include "skin/TsSkinManager.h"

struct TMember {
  std::string Name;
  std::string Data;
};

// A container of the members in order, each compressed at zlib's default level.
std::string MakeContainer(const std::vector<TMember>& members);
// The zlib stream of `data` (default level).
std::string Deflate(const std::string& data);

// A 24-bit BMP file of the given size, filled with `color` (0x00BBGGRR).
std::string BmpFile(int width, int height, TColor color = 0x404040);
// A JPEG file of the given size.
std::string JpegFile(int width, int height);

// The packed internal skin and the folder it was packed from (built by the
// steam_skin target).
std::string SteamContainer();
std::string SteamFolder();
std::string ReadFileBytes(const std::string& path);

// Makes `text` (plus `images`) the only internal skin of `manager` and loads
// it by name.
void LoadTextSkin(TsSkinManager& manager, const std::string& text, const std::vector<TMember>& images = {});

// Captures the skin warning box while it lives.
class TWarningCatcher {
 public:
  TWarningCatcher();
  ~TWarningCatcher();
  std::vector<std::string> Texts;
};

// A folder under the system's temporary folder, removed with everything in it.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  const std::string& Path() const { return FPath; }
  // Writes `bytes` to the relative `name`, creating folders on the way.
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string FPath;
};
