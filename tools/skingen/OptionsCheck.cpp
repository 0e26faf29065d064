/*
 * Parses INI text into ordered sections of ordered key/value pairs, looks them up ignoring ASCII
 * letter case, and checks a skin options file against the References the piece table makes.
 * CompareReferences works on a parsed IniText. UpdateReferences and CheckTextFormat work on the
 * raw bytes, so they can see and keep the blanks, comments and line ends that parsing drops.
 * UpdateReferences tracks the current section itself and compares names in exact case, unlike
 * IniText's lookups.
 */
#include "OptionsCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Strips spaces, tabs, CR and LF from both ends; this also removes the CR that getline leaves on a
// CR LF line. An all-blank string gives an empty string.
std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n";
  const size_t a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// Upper-cases only ASCII a–z, so every other byte must match exactly; strings of different lengths
// never match.
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
           return up(x) == up(y);
         });
}

bool IsImageReference(const std::string& v) {
  return !v.empty() && (v[0] == '@' || v[0] == '^' || v[0] == '~' || v[0] == '!');
}

}  // namespace

// A bracketed line keeps its trimmed inner name, e.g. "[ ONE ]" gives "ONE". Duplicate names are
// all kept, and find's first-match rule decides which one lookups see.
IniText IniText::Parse(const std::string& text) {
  IniText ini;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      ini.sections_.push_back({Trim(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    if (ini.sections_.empty()) continue;  // lines before the first section
    // Splits at the first '=', so "K = a=b" gives key "K" and value "a=b". Lines without '=' are
    // dropped.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    ini.sections_.back().keys.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
  return ini;
}

const IniSection* IniText::find(const std::string& section) const {
  for (const IniSection& s : sections_)
    if (SameText(s.name, section)) return &s;
  return nullptr;
}

const std::pair<std::string, std::string>* IniText::entry(const std::string& section,
                                                          const std::string& key) const {
  const IniSection* s = find(section);
  if (!s) return nullptr;
  for (const auto& e : s->keys)
    if (SameText(e.first, key)) return &e;
  return nullptr;
}

bool IniText::value(const std::string& section, const std::string& key, std::string& out) const {
  const auto* e = entry(section, key);
  if (e) out = e->second;
  return e != nullptr;
}

std::vector<std::string> CompareReferences(const IniText& ini, const std::vector<Reference>& refs) {
  std::vector<std::string> out;
  // Checks run from coarse to fine and only the first failure per reference is reported: missing
  // section, section in another case, missing key, key in another case, different value.
  for (const Reference& r : refs) {
    const IniSection* s = ini.find(r.section);
    const auto* e = ini.entry(r.section, r.key);
    // Reading the file ignores letter case, but the engine's lookups by name do not.
    if (!s)
      out.push_back("missing section [" + r.section + "] for " + r.key + "=" + r.value);
    else if (s->name != r.section)
      out.push_back("section [" + s->name + "] must be written [" + r.section + "]");
    else if (!e)
      out.push_back("missing " + r.section + "." + r.key + "=" + r.value);
    else if (e->first != r.key)
      out.push_back(r.section + "." + e->first + " must be written " + r.key);
    else if (e->second != r.value)
      out.push_back(r.section + "." + r.key + " is " + e->second + ", the table makes " + r.value);
  }
  // Second pass: every value starting with a reference character needs a table entry with the same
  // section and key, compared ignoring case. An entry already reported above for its case is
  // therefore not reported again here.
  for (const IniSection& s : ini.sections())
    for (const auto& [k, v] : s.keys) {
      if (!IsImageReference(v)) continue;
      const bool known = std::any_of(refs.begin(), refs.end(), [&](const Reference& r) {
        return SameText(r.section, s.name) && SameText(r.key, k);
      });
      if (!known) out.push_back(s.name + "." + k + "=" + v + " is not made by the table");
    }
  return out;
}

std::string UpdateReferences(const std::string& bytes, const std::vector<Reference>& refs,
                             int& changed) {
  changed = 0;
  std::string out, section;
  size_t at = 0;
  // Copies the input line by line with each line's own ending, so the output differs from the
  // input only where a value is replaced.
  while (at < bytes.size()) {
    const size_t nl = bytes.find('\n', at);
    const size_t end = nl == std::string::npos ? bytes.size() : nl + 1;
    std::string line = bytes.substr(at, end - at);
    at = end;
    const std::string t = Trim(line);
    if (!t.empty() && t.front() == '[' && t.back() == ']') {
      section = Trim(t.substr(1, t.size() - 2));
    } else if (const size_t eq = t.find('='); eq != std::string::npos && t[0] != ';') {
      const std::string key = Trim(t.substr(0, eq)), value = Trim(t.substr(eq + 1));
      for (const Reference& r : refs)
        if (r.section == section && r.key == key && IsImageReference(value) && value != r.value) {
          // Searches for the trimmed value starting at the first '=', so the key text and the
          // blanks around the value stay as written.
          const size_t v = line.find(value, line.find('='));
          line.replace(v, value.size(), r.value);
          ++changed;
        }
    }
    out += line;
  }
  return out;
}

std::vector<std::string> CheckTextFormat(const std::string& bytes) {
  std::vector<std::string> out;
  int line = 1;
  // Counts lines by LF. A CR directly before an LF is accepted; any lone CR or LF is reported with
  // its line number, and tab is the only control byte allowed.
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = bytes[i];
    if (c == '\n') {
      if (i == 0 || bytes[i - 1] != '\r') out.push_back("line " + std::to_string(line) + " ends in a bare LF");
      ++line;
    } else if (c == '\r') {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '\n')
        out.push_back("line " + std::to_string(line) + " has a CR without LF");
    } else if (c < 0x20 && c != '\t') {
      out.push_back("line " + std::to_string(line) + " holds control character " + std::to_string(c));
    }
  }
  // Non-empty text must end in LF; an empty file gives no reports.
  if (!bytes.empty() && bytes.back() != '\n') out.push_back("the last line has no CR LF");
  return out;
}

std::string ReadFile(const std::string& path) {
  // Binary mode so that CR LF pairs reach CheckTextFormat unchanged.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
