#pragma once
// The text of a profile (INI) file as a list of lines, with the lookups and
// edits of the profile functions. Every text here is in the file's own code
// page (Windows-1251): lines that no edit touches keep their bytes exactly.
//
// A line is one of:
//   blank      only blanks
//   comment    first non-blank character ";"
//   section    first non-blank character "[": the name runs to the first "]"
//   entry      anything else: the key runs to the first "=", the value after it
//              (a line without "=" is a key with an empty value)
// Lines before the first section belong to no section and are never found.
// Names and values are compared and returned without their surrounding blanks;
// names match without regard to case. When a name occurs twice, the first wins.
#include <string>
#include <vector>

namespace win::kernel {

class ProfileFile {
 public:
  // Lines may end in CR LF, LF or CR.
  explicit ProfileFile(const std::string& bytes);

  bool Find(const std::string& section, const std::string& key, std::string& value) const;
  std::vector<std::string> SectionNames() const;
  // False when the section is missing.
  bool KeyNames(const std::string& section, std::vector<std::string>& names) const;

  // Replaces the key's value in place, or adds the key at the end of its
  // section (before the section's trailing blank lines), or adds the section at
  // the end of the file.
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // Both return whether anything was removed.
  bool DeleteKey(const std::string& section, const std::string& key);
  bool DeleteSection(const std::string& section);

  // The text with CR LF after every line.
  std::string Text() const;

 private:
  struct Range {
    std::size_t header;  // index of the section line
    std::size_t end;     // one past its last line
  };
  bool FindSection(const std::string& section, Range& range) const;
  bool FindKey(const Range& range, const std::string& key, std::size_t& line) const;

  std::vector<std::string> lines_;
};

// Blanks (spaces and tabs) removed from both ends.
std::string TrimBlanks(const std::string& text);
// Case-insensitive equality of two Windows-1251 texts, Cyrillic letters included.
bool EqualNoCase1251(const std::string& a, const std::string& b);

}  // namespace win::kernel
