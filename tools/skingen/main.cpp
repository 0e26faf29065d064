// skingen: draws the internal skin's bitmaps from the piece table and keeps Options.dat honest.
//
//   skingen --write DIR          write Master.bmp and ButtonHuge.bmp into DIR
//   skingen --print              print the image references, grouped by section
//   skingen --check OPTIONS.DAT  exit 1 listing every reference that differs from the table
//   skingen --sheet FILE.bmp     write a contact sheet of both bitmaps at twice their size
//   skingen --update OPTIONS.DAT rewrite the file's image references to the table's values
//
// Options may be combined; they run in the order given.
#include <cstdio>
#include <algorithm>
#include <exception>
#include <string>

#include "OptionsCheck.h"
#include "SkinImages.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: skingen [--write DIR] [--print] [--check OPTIONS.DAT] [--update OPTIONS.DAT]\n"
               "               [--sheet FILE.bmp]\n");
  return 2;
}

void Print() {
  std::string section;
  for (const Reference& r : SkinReferences()) {
    if (r.section != section) {
      std::printf("%s[%s]\n", section.empty() ? "" : "\n", r.section.c_str());
      section = r.section;
    }
    std::printf("%s=%s\n", r.key.c_str(), r.value.c_str());
  }
}

int Check(const std::string& path) {
  const std::string bytes = ReadFile(path);
  std::vector<std::string> problems = CheckTextFormat(bytes);
  for (std::string& d : CompareReferences(IniText::Parse(bytes), SkinReferences()))
    problems.push_back(std::move(d));
  for (const std::string& p : problems) std::printf("%s: %s\n", path.c_str(), p.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  int result = 0;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string opt = argv[i];
      const bool hasArg = i + 1 < argc;
      if (opt == "--write" && hasArg) {
        WriteSkinImages(argv[++i]);
      } else if (opt == "--print") {
        Print();
      } else if (opt == "--check" && hasArg) {
        result = std::max(result, Check(argv[++i]));
      } else if (opt == "--update" && hasArg) {
        const std::string path = argv[++i];
        int changed = 0;
        const std::string bytes = UpdateReferences(ReadFile(path), SkinReferences(), changed);
        if (changed) WriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        std::printf("%s: %d reference(s) updated\n", path.c_str(), changed);
      } else if (opt == "--sheet" && hasArg) {
        WriteFile(argv[++i], ContactSheet().toBmp());
      } else {
        return Usage();
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skingen: %s\n", e.what());
    return 2;
  }
  return result;
}
