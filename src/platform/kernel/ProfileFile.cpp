/*
 * Holds a profile file as a vector of lines and answers each lookup or edit by scanning them
 * again. FindSection finds a section's header and the lines up to the next header, and FindKey
 * searches that range for the first matching entry; the public methods are built on these two.
 * KindOf classifies each line afresh on every scan, so no stored index can go stale after an edit.
 * Text joins the vector back together with CR LF.
 */
#include "platform/kernel/ProfileFile.h"

namespace win::kernel {

namespace {

enum class LineKind { Blank, Comment, Section, Entry };

// Only leading spaces and tabs are skipped, so "  ; x" is a comment and "  [a" is a section even
// without a closing bracket.
LineKind KindOf(const std::string& line) {
  std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return LineKind::Blank;
  if (line[first] == ';') return LineKind::Comment;
  if (line[first] == '[') return LineKind::Section;
  return LineKind::Entry;
}

// Example: "  [ Fonts ] ;x" gives open 2 and close 10, so substr(3, 7) is " Fonts ", which trims
// to "Fonts". With no ']' the name runs to the end of the line.
std::string SectionName(const std::string& line) {
  std::size_t open = line.find('[');
  std::size_t close = line.find(']', open + 1);
  return TrimBlanks(line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
}

// Without '=', find gives npos and the whole trimmed line becomes the key.
std::string EntryKey(const std::string& line) { return TrimBlanks(line.substr(0, line.find('='))); }

std::string EntryValue(const std::string& line) {
  std::size_t equals = line.find('=');
  return equals == std::string::npos ? std::string() : TrimBlanks(line.substr(equals + 1));
}

// Lower case of a Windows-1251 byte: ASCII, the Russian alphabet and the other
// Cyrillic letters of the code page.
unsigned char Fold1251(unsigned char c) {
  // Capitals map to small letters and every other byte comes back unchanged, so folding both sides
  // gives a case-blind comparison.
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDF) return c + 0x20;
  switch (c) {
    case 0x80: return 0x90;  // Ђ
    case 0x81: return 0x83;  // Ѓ
    case 0x8A: return 0x9A;  // Љ
    case 0x8C: return 0x9C;  // Њ
    case 0x8D: return 0x9D;  // Ќ
    case 0x8E: return 0x9E;  // Ћ
    case 0x8F: return 0x9F;  // Џ
    case 0xA1: return 0xA2;  // Ў
    case 0xA3: return 0xBC;  // Ј
    case 0xA5: return 0xB4;  // Ґ
    case 0xA8: return 0xB8;  // Ё
    case 0xAA: return 0xBA;  // Є
    case 0xAF: return 0xBF;  // Ї
    case 0xB2: return 0xB3;  // І
    case 0xBD: return 0xBE;  // Ѕ
    default: return c;
  }
}

}  // namespace

// Example: " \tab c\t" trims to "ab c", keeping the inner blank. An empty or all-blank text yields
// an empty string.
std::string TrimBlanks(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool EqualNoCase1251(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold1251(static_cast<unsigned char>(a[i])) != Fold1251(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A CR directly followed by LF ends one line, not two. A final newline does not add an empty line,
// but an empty line before it is kept: "a\n\n" gives "a" and "". Empty input gives no lines.
ProfileFile::ProfileFile(const std::string& bytes) {
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines_.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines_.push_back(std::move(line));
}

// The range takes in every line, comments and blanks too, up to the next header of any name. A
// second header with the same name therefore starts a range this search never reaches.
bool ProfileFile::FindSection(const std::string& section, Range& range) const {
  std::size_t i = 0;
  while (i < lines_.size() &&
         !(KindOf(lines_[i]) == LineKind::Section && EqualNoCase1251(SectionName(lines_[i]), section)))
    ++i;
  if (i == lines_.size()) return false;
  range.header = i;
  range.end = i + 1;
  while (range.end < lines_.size() && KindOf(lines_[range.end]) != LineKind::Section) ++range.end;
  return true;
}

bool ProfileFile::FindKey(const Range& range, const std::string& key, std::size_t& line) const {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    if (KindOf(lines_[i]) == LineKind::Entry && EqualNoCase1251(EntryKey(lines_[i]), key)) {
      line = i;
      return true;
    }
  }
  return false;
}

bool ProfileFile::Find(const std::string& section, const std::string& key, std::string& value) const {
  Range range;
  std::size_t line;
  if (!FindSection(section, range) || !FindKey(range, key, line)) return false;
  value = EntryValue(lines_[line]);
  return true;
}

// Unlike Find, this lists every header in file order, duplicates included.
std::vector<std::string> ProfileFile::SectionNames() const {
  std::vector<std::string> names;
  for (const std::string& line : lines_)
    if (KindOf(line) == LineKind::Section) names.push_back(SectionName(line));
  return names;
}

bool ProfileFile::KeyNames(const std::string& section, std::vector<std::string>& names) const {
  Range range;
  if (!FindSection(section, range)) return false;
  // The vector is cleared only once the section is found, so on false the caller's vector is left
  // as it was.
  names.clear();
  for (std::size_t i = range.header + 1; i < range.end; ++i)
    if (KindOf(lines_[i]) == LineKind::Entry) names.push_back(EntryKey(lines_[i]));
  return true;
}

void ProfileFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  Range range;
  if (!FindSection(section, range)) {
    lines_.push_back("[" + section + "]");
    lines_.push_back(key + "=" + value);
    return;
  }
  std::size_t line;
  if (FindKey(range, key, line)) {
    // The key keeps the spelling the file gave it.
    lines_[line] = EntryKey(lines_[line]) + "=" + value;
    return;
  }
  // Example: header at 3, "a=1" at 4, blanks at 5 and 6, end 7. Here at falls from 7 to 5, so the
  // entry lands after "a=1" and the blanks still precede the next header. A trailing comment line
  // stops the walk.
  std::size_t at = range.end;
  while (at > range.header + 1 && KindOf(lines_[at - 1]) == LineKind::Blank) --at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + value);
}

bool ProfileFile::DeleteKey(const std::string& section, const std::string& key) {
  Range range;
  std::size_t line;
  if (!FindSection(section, range) || !FindKey(range, key, line)) return false;
  // Only the first matching line is removed; a later duplicate then becomes the one Find returns.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
  return true;
}

bool ProfileFile::DeleteSection(const std::string& section) {
  Range range;
  if (!FindSection(section, range)) return false;
  // Erases the header and every line up to the next header, comments and blanks included.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range.header),
               lines_.begin() + static_cast<std::ptrdiff_t>(range.end));
  return true;
}

// Lines read with LF or CR endings come back with CR LF, and text without a final newline gains
// one.
std::string ProfileFile::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace win::kernel
