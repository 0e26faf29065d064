// skintool: packs, unpacks, lists and inspects skins for skin authors.
//
//   skintool pack FOLDER OUT.qkz [--order A,B,C]   members of --order first, then Options.dat, then the rest
//   skintool unpack IN.qkz FOLDER
//   skintool list IN.qkz                           name, size and compressed size of every member
//   skintool dump FOLDER|FILE.qkz|--internal [--hue N] [--saturation N] [--lookup SECTION PROPERTY]
//   skintool sheet OUT.png [FOLDER|FILE.qkz|--internal] [--scale N]
//   skintool hexdata IN.qkz OUT.txt                the container as the layout's "Data" block
//
// A skin that cannot be loaded prints the error's message and exits with 1.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "Container.h"
#include "SkinDump.h"
#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TFileStream.h"
#include "framework/core/TMemoryStream.h"
#include "platform/gdi/Gdi.h"
#include "skin/SkinWarning.h"
#include "skin/TsSkinManager.h"
#include "skin/TvlSkinConvertor.h"

namespace fs = std::filesystem;

namespace {

// The stored item gets this name and SetSkinName then selects it, so both uses must match.
constexpr const char* kInternalSkinName = "Steam (internal)";

int Usage() {
  std::fprintf(stderr,
               "usage: skintool pack FOLDER OUT.qkz [--order A,B,C]\n"
               "       skintool unpack IN.qkz FOLDER\n"
               "       skintool list IN.qkz\n"
               "       skintool dump FOLDER|FILE.qkz|--internal [--hue N] [--saturation N] [--lookup SECTION PROPERTY]\n"
               "       skintool sheet OUT.png [FOLDER|FILE.qkz|--internal] [--scale N]\n"
               "       skintool hexdata IN.qkz OUT.txt\n");
  // Usage errors exit with 2, apart from the 1 used for load and I/O failures.
  return 2;
}

std::string ReadAll(const std::string& path) {
  TMemoryStream s;
  s.LoadFromFile(path);
  return s.DataString();
}

void WriteAll(const std::string& path, const std::string& bytes) {
  TFileStream f(path, fmCreate);
  f.WriteBytes(bytes);
}

// Empty parts are dropped: "A,,B," gives A and B, and an empty text gives nothing. The <= lets the
// part after the last comma be taken.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// A member name that would leave the target folder is refused.
bool SafeMemberName(const std::string& name) {
  // The name must be a single plain component: no slash, backslash or colon, and not "." or "..".
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

// Returns 1 without creating the folder when the container yields neither Options nor files. Names
// are checked as each file is written, so a refused name throws after the earlier members are
// already on disk.
int Unpack(const std::string& in, const std::string& folder) {
  TvlSkinConvertor reader;
  reader.Source = new TMemoryStream();
  static_cast<TMemoryStream*>(reader.Source)->LoadFromFile(in);
  reader.Unpack();
  if (reader.Options == nullptr && reader.Files.empty()) return 1;
  fs::create_directories(folder);
  if (reader.Options) WriteAll((fs::path(folder) / "Options.dat").string(), reader.Options->DataString());
  for (const TvlImageItem& item : reader.Files) {
    if (!SafeMemberName(item.FileName)) throw Exception("Refusing the member name \"" + item.FileName + "\"");
    WriteAll((fs::path(folder) / item.FileName).string(), item.FileData->DataString());
  }
  return 0;
}

// A damaged container throws from ListContainer, and main turns that into exit code 1. The columns
// are the name (24 wide, left-aligned) and two sizes (10 wide).
int List(const std::string& in) {
  for (const TMemberInfo& m : ListContainer(ReadAll(in)))
    std::printf("%-24s %10lld %10lld\n", m.Name.c_str(), static_cast<long long>(m.Size),
                static_cast<long long>(m.CompressedSize));
  return 0;
}

// A manager holding the skin named by `source`; nullptr (with a message) when
// there is no such skin.
std::unique_ptr<TsSkinManager> LoadSkin(const std::string& source, int hue, int saturation) {
  auto manager = std::make_unique<TsSkinManager>(nullptr);
  manager->SetHueOffset(hue);
  manager->SetSaturation(saturation);
  std::string name;
  if (source == "--internal") {
#ifdef UG_INTERNAL_SKIN
    // The stored item is named and filled from the file given by the build, ready for SetSkinName
    // below to select.
    TsStoredSkin* stored = manager->InternalSkins()->AddItem<TsStoredSkin>();
    stored->SetName(kInternalSkinName);
    stored->PackedData()->LoadFromFile(UG_INTERNAL_SKIN);
    name = kInternalSkinName;
#else
    throw Exception("This skintool was built without the internal skin");
#endif
  } else {
    // The manager is pointed at the parent folder and given a name. A folder /skins/Steam gives
    // /skins and Steam, and a file /skins/Steam.qkz gives the same; the extension is compared
    // ignoring case.
    const fs::path path = fs::absolute(source);
    if (fs::is_directory(path)) {
      manager->SetSkinDirectory(path.parent_path().string());
      name = path.filename().string();
    } else if (fs::is_regular_file(path) && SameText(path.extension().string(), ".qkz")) {
      manager->SetSkinDirectory(path.parent_path().string());
      name = path.stem().string();
    } else {
      throw Exception("No skin folder or packed skin \"" + source + "\"");
    }
  }
  manager->SetSkinName(name);
  // Callers turn nullptr into exit code 1.
  if (!manager->Active()) {
    std::fprintf(stderr, "skintool: %s: no skin could be loaded\n", source.c_str());
    return nullptr;
  }
  return manager;
}

// Options may come in any order around the source, and a second stray argument gives usage. An
// option missing its value is taken as the source, so "dump --hue" tries to load a skin named
// --hue and throws.
int Dump(const std::vector<std::string>& args) {
  std::string source, section, property;
  int hue = 0, saturation = 0;
  bool lookup = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--hue" && i + 1 < args.size()) {
      hue = StrToInt(args[++i]);
    } else if (a == "--saturation" && i + 1 < args.size()) {
      saturation = StrToInt(args[++i]);
    } else if (a == "--lookup" && i + 2 < args.size()) {
      lookup = true;
      section = args[++i];
      property = args[++i];
    } else if (source.empty()) {
      source = a;
    } else {
      return Usage();
    }
  }
  if (source.empty()) return Usage();
  std::unique_ptr<TsSkinManager> manager = LoadSkin(source, hue, saturation);
  if (!manager) return 1;
  // --lookup replaces the full dump; hue and saturation are applied either way.
  std::fputs(lookup ? LookupJson(*manager, section, property).c_str() : DumpSkinJson(*manager).c_str(), stdout);
  return 0;
}

// args[0] is the output path. Any later argument other than --scale and its value replaces the
// source, so the last one wins. The scale is floored at 1.
int Sheet(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  std::string source = "--internal";
  int scale = 3;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--scale" && i + 1 < args.size())
      scale = std::max(1, StrToInt(args[++i]));
    else
      source = args[i];
  }
  std::unique_ptr<TsSkinManager> manager = LoadSkin(source, 0, 0);
  if (!manager) return 1;
  win::SurfacePtr sheet = SkinContactSheet(*manager, scale);
  // A failed save becomes an exception, which main reports with exit code 1.
  if (!win::SaveSurfaceAsPng(*sheet, args[0])) throw Exception("Cannot write " + args[0]);
  return 0;
}

// Each command checks its own argument count and falls through to Usage when it does not match.
// pack accepts --order only as the fourth argument, followed by exactly one list.
int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  const std::string& cmd = args[0];
  if (cmd == "pack" && (args.size() == 3 || (args.size() == 5 && args[3] == "--order"))) {
    const std::vector<std::string> order = args.size() == 5 ? SplitCommas(args[4]) : std::vector<std::string>{};
    WriteAll(args[2], PackFolder(args[1], PackingOrder(args[1], order)));
    return 0;
  }
  if (cmd == "unpack" && args.size() == 3) return Unpack(args[1], args[2]);
  if (cmd == "list" && args.size() == 2) return List(args[1]);
  // dump and sheet receive only the arguments after the command and check them themselves.
  if (cmd == "dump") return Dump(std::vector<std::string>(args.begin() + 1, args.end()));
  if (cmd == "sheet") return Sheet(std::vector<std::string>(args.begin() + 1, args.end()));
  if (cmd == "hexdata" && args.size() == 3) {
    WriteAll(args[2], LayoutDataBlock(ReadAll(args[1])));
    return 0;
  }
  return Usage();
}

}  // namespace

// Any skin warning is printed and turns a successful run into exit code 1, while a non-zero code
// from Run is kept. Exceptions derived from std::exception are reported and give 1.
int main(int argc, char** argv) {
  bool warned = false;
  SetSkinWarningHandler([&warned](const std::string& text) {
    warned = true;
    std::fprintf(stderr, "skintool: %s\n", text.c_str());
  });
  try {
    const int rc = Run(std::vector<std::string>(argv + 1, argv + argc));
    return rc == 0 && warned ? 1 : rc;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skintool: %s\n", e.what());
    return 1;
  }
}
