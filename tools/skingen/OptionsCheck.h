#pragma once
// Reads an options file the way the skin loader's INI reader does, and compares its image
// references with the ones the piece table makes.
#include <string>
#include <utility>
#include <vector>

#include "PieceTable.h"

struct IniSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> keys;  // in file order
};

class IniText {
 public:
  // Lines are trimmed; empty lines and lines starting with ";" are skipped; "[name]" starts a
  // section; other lines are key=value with blanks around the first "=" removed.
  static IniText Parse(const std::string& text);

  const std::vector<IniSection>& sections() const { return sections_; }
  // The first section of that name, compared without regard to letter case; null if none.
  const IniSection* find(const std::string& section) const;
  // The first value of the key in the first section of that name; false when either is missing.
  bool value(const std::string& section, const std::string& key, std::string& out) const;
  // The key as written, with its value; null when the section or key is missing.
  const std::pair<std::string, std::string>* entry(const std::string& section,
                                                   const std::string& key) const;

 private:
  std::vector<IniSection> sections_;
};

// Every way the file and the table disagree, one line each; empty when they agree. Checks
// that each table reference is in the file with exactly the table's value, and that every
// image reference of the file ("@", "^", "~", "!") comes from the table.
std::vector<std::string> CompareReferences(const IniText& ini, const std::vector<Reference>& refs);

// The file's bytes with the value of every table reference it holds replaced by the table's,
// leaving everything else as written. For authors after a layout change; `changed` counts.
std::string UpdateReferences(const std::string& bytes, const std::vector<Reference>& refs,
                             int& changed);

// Problems with the bytes of the file: lines must end in CR LF, and no control characters.
std::vector<std::string> CheckTextFormat(const std::string& bytes);

std::string ReadFile(const std::string& path);  // throws std::runtime_error
