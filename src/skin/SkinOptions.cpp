/*
 * Parses INI text once into sections and keys, indexes both by upper-cased name, and serves
 * lenient, strict and PARENTCLASS-inherited reads from that index. Each line goes through AddLine
 * in file order, which adds sections and key views to the current section. ResolveParents then
 * runs once after all lines, so a parent may come later in the file than its child. Keys and
 * values are string_views into FText, which must not change after parsing. Key numbers are shared
 * by all sections, and each section maps them to the index of its first occurrence.
 */
#include "skin/SkinOptions.h"

#include <algorithm>
#include <string_view>

#include "framework/core/SysUtils.h"
#include "framework/core/TMemIniFile.h"
#include "framework/core/TStringList.h"

namespace {
// The key under which a name is indexed: the INI ignores the case of every
// letter. Skins are ASCII almost always, which needs no decoding.
void FoldInto(std::string& out, std::string_view name) {
  // ASCII letters are upper-cased in place, so "Button_1" becomes "BUTTON_1". The first byte above
  // 0x7F discards this work and upper-cases the whole name with AnsiUpperCase instead.
  out.assign(name);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      out = AnsiUpperCase(name);
      return;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

std::string Fold(std::string_view name) {
  std::string out;
  FoldInto(out, name);
  return out;
}
}  // namespace

namespace {
// Blanks and control characters at both ends, as the framework's Trim.
std::string_view TrimView(std::string_view s) {
  // Every byte up to and including the space is trimmed, tabs, CR and other control characters
  // included, so " \tKey " gives "Key".
  std::size_t from = 0, to = s.size();
  while (from < to && static_cast<unsigned char>(s[from]) <= ' ') ++from;
  while (to > from && static_cast<unsigned char>(s[to - 1]) <= ' ') --to;
  return s.substr(from, to - from);
}
}  // namespace

TvlSkinOptions::TvlSkinOptions(TMemIniFile& ini) {
  TStringList lines;
  // The INI's lines are parsed by the TStrings constructor and the result is moved in, so both
  // constructors read the same way.
  ini.GetStrings(lines);
  *this = TvlSkinOptions(lines);
}

TvlSkinOptions::TvlSkinOptions(const TStrings& lines) {
  // The lines are kept one after the other and read as they were given.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = lines.Get(i);
    // All lines are appended before any view is taken, because appending may reallocate FText and
    // leave earlier views dangling. Offsets survive a reallocation.
    spans.emplace_back(FText->size(), line.size());
    FText->append(line);
  }
  const std::string_view text = *FText;
  for (const auto& [at, length] : spans) AddLine(text.substr(at, length));
  ResolveParents();
}

TvlSkinOptions TvlSkinOptions::FromText(std::string text) {
  TvlSkinOptions options;
  *options.FText = std::move(text);
  options.Parse();
  return options;
}

void TvlSkinOptions::Parse() {
  // The framework's line rules: CR LF, a lone LF or a lone CR ends a line, and
  // a NUL ends the text.
  std::string_view text = *FText;
  // Anything after the first NUL is ignored. With no NUL, find gives npos and substr keeps the
  // whole text.
  text = text.substr(0, text.find('\0'));
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t start = p;
    while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
    AddLine(text.substr(start, p - start));
    // CR LF counts as one line end and a lone CR or LF as one each, so "a\r\rb" gives the lines
    // "a", "" and "b".
    if (p < text.size() && text[p] == '\r') ++p;
    if (p < text.size() && text[p] == '\n') ++p;
  }
  ResolveParents();
}

// TMemIniFile's reading rules (TMemIniFile.h), applied straight to the lines:
// going through a TMemIniFile and asking it for every section again would
// cost more than the rest of a skin load together.
void TvlSkinOptions::AddLine(std::string_view raw) {
  const std::string_view line = TrimView(raw);
  // After trimming, blank lines and lines that start with ';' are skipped.
  if (line.empty() || line[0] == ';') return;
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
    // "[ Button ]" gives the name "Button". "[]" gives an empty name, which is still a section.
    const std::string name(TrimView(line.substr(1, line.size() - 2)));
    FoldInto(FScratch, name);
    const int count = FByName.Count();
    const int index = FByName.Add(FScratch);
    // Add returns the existing number of a known name, so a number equal to the old count means
    // the name is new.
    if (index == count) {
      FSections.push_back(TSection{name, {}, {}, -1});
      FCurrent = index;
    } else {
      FCurrent = -1;  // reads only ever see the first section of a name
    }
    // Every section line is listed, and a duplicate points at the first section's index, which is
    // how SectionKeys shows it the first section's keys.
    FOrder.push_back({name, static_cast<std::size_t>(index)});
    return;
  }
  const std::size_t eq = line.find('=');
  // Keys that come before the first section, under a duplicate section, or without '=' are
  // dropped.
  if (FCurrent < 0 || eq == std::string_view::npos) return;
  TSection& section = FSections[static_cast<std::size_t>(FCurrent)];
  // The line is split at the first '=', so "Caption=a=b" has the key "Caption" and the value
  // "a=b".
  section.Keys.push_back({TrimView(line.substr(0, eq)), TrimView(line.substr(eq + 1))});
  FoldInto(FScratch, section.Keys.back().Key);
  const auto id = static_cast<std::size_t>(FKeyIds.Add(FScratch));
  // Key numbers are global, so each section's table grows to cover the largest number it has seen,
  // at least doubling each time. For example, size 1 with id 5 gives size 6, and size 4 with id 4
  // gives size 8.
  if (section.FirstKey.size() <= id) section.FirstKey.resize(std::max(id + 1, 2 * section.FirstKey.size()), -1);
  // Only the first occurrence is recorded, so a repeated key reads as its first value.
  if (section.FirstKey[id] < 0) section.FirstKey[id] = static_cast<int>(section.Keys.size()) - 1;
}

// Parents are resolved once: "?" and empty mean none, and so does the
// section itself (a self-reference would never end).
void TvlSkinOptions::ResolveParents() {
  // This is -1 when no section has a PARENTCLASS key; FindId then finds nothing and no parent is
  // set.
  const int parentKey = KeyId("PARENTCLASS");
  for (std::size_t i = 0; i < FSections.size(); ++i) {
    const std::string_view* parent = FindId(static_cast<int>(i), parentKey);
    // The comparison ignores case, so PARENTCLASS=button in [BUTTON] is a self-reference and sets
    // no parent.
    if (parent == nullptr || parent->empty() || *parent == "?" || AnsiSameText(*parent, FSections[i].Name)) continue;
    // A parent name that is not a section gives -1, the same as no parent.
    FSections[i].Parent = SectionIndex(std::string(*parent));
  }
}

const std::vector<TvlSkinOptions::TKeyValue>& TvlSkinOptions::SectionKeys(int index) const {
  // Goes through FOrder, so a duplicate section's index yields the first section's keys.
  return FSections[FOrder[static_cast<std::size_t>(index)].Section].Keys;
}

const TvlSkinOptions::TSection* TvlSkinOptions::FindSection(const std::string& name) const {
  const int index = SectionIndex(name);
  return index < 0 ? nullptr : &FSections[static_cast<std::size_t>(index)];
}

bool TvlSkinOptions::Find(const std::string& section, const std::string& key, std::string& value) const {
  const std::string_view* found = FindId(SectionIndex(section), KeyId(key));
  if (found == nullptr) return false;
  value = *found;
  return true;
}

std::string TvlSkinOptions::ReadString(const std::string& section, const std::string& key,
                                       const std::string& def) const {
  std::string value;
  // A key that is present with an empty value returns "", not `def`.
  return Find(section, key, value) ? value : def;
}

std::int32_t TvlSkinOptions::ReadInteger(const std::string& section, const std::string& key,
                                         std::int32_t def) const {
  std::string value;
  return Find(section, key, value) ? StrToIntDef(value, def) : def;
}

std::int32_t TvlSkinOptions::ReadStrictInteger(const std::string& section, const std::string& key,
                                               const std::string& defText) const {
  // The default text is converted too, so an invalid defText raises even when the key is missing.
  return StrToInt(ReadString(section, key, defText));
}

double TvlSkinOptions::ReadFloat(const std::string& section, const std::string& key, double def) const {
  std::string value;
  return Find(section, key, value) ? StrToFloatDef(value, def) : def;
}

int TvlSkinOptions::SectionIndex(const std::string& section) const {
  // The name is upper-cased on every call; the overloads taking numbers skip this for repeated
  // reads.
  return FByName.Find(Fold(section));
}

int TvlSkinOptions::KeyId(const std::string& key) const {
  return FKeyIds.Find(Fold(key));
}

const std::string_view* TvlSkinOptions::FindId(int section, int keyId) const {
  if (section < 0 || keyId < 0) return nullptr;
  const TSection& s = FSections[static_cast<std::size_t>(section)];
  const auto id = static_cast<std::size_t>(keyId);
  // A key number beyond this section's table is one the section never had.
  if (id >= s.FirstKey.size() || s.FirstKey[id] < 0) return nullptr;
  return &s.Keys[static_cast<std::size_t>(s.FirstKey[id])].Value;
}

// A value that is missing, not an integer, or -1 is taken from the parent,
// and so on up the chain; kMaxParentClassDepth ends a cycle.
std::int32_t TvlSkinOptions::ReadIntInherited(int section, int keyId, std::int32_t def) const {
  // At most kMaxParentClassDepth + 1 sections are looked at. For example, with [A] Width=-1
  // PARENTCLASS=B and [B] Width=10, A reads 10; Width=abc in A reads as -1 too and falls through
  // to B.
  for (int depth = 0; section >= 0 && depth <= kMaxParentClassDepth; ++depth) {
    if (const std::string_view* value = FindId(section, keyId)) {
      const std::int32_t v = StrToIntDef(std::string(*value), -1);
      if (v != -1) return v;
    }
    section = FSections[static_cast<std::size_t>(section)].Parent;
  }
  return def;
}

const std::string_view* TvlSkinOptions::FindInherited(int section, int keyId) const {
  for (int depth = 0; section >= 0 && depth <= kMaxParentClassDepth; ++depth) {
    const std::string_view* value = FindId(section, keyId);
    // "?" passes on to the parent like a missing key, while an empty value stops here and is
    // returned.
    if (value != nullptr && *value != "?") return value;
    section = FSections[static_cast<std::size_t>(section)].Parent;
  }
  return nullptr;
}

std::string TvlSkinOptions::ReadStrInherited(int section, int keyId, const std::string& def) const {
  const std::string_view* value = FindInherited(section, keyId);
  return value != nullptr ? std::string(*value) : def;
}

bool TvlSkinOptions::ReadBoolInherited(int section, int keyId) const {
  const std::string_view* value = FindInherited(section, keyId);
  // A missing key, or "?" all the way up the chain, reads as false.
  return value != nullptr && SameText(*value, "TRUE");
}

std::int32_t TvlSkinOptions::ReadIntInherited(const std::string& section, const std::string& key,
                                              std::int32_t def) const {
  return ReadIntInherited(SectionIndex(section), KeyId(key), def);
}

std::string TvlSkinOptions::ReadStrInherited(const std::string& section, const std::string& key,
                                             const std::string& def) const {
  return ReadStrInherited(SectionIndex(section), KeyId(key), def);
}

bool TvlSkinOptions::ReadBoolInherited(const std::string& section, const std::string& key) const {
  return ReadBoolInherited(SectionIndex(section), KeyId(key));
}

TsGradArray ParseGradientData(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Using "<=" lets the end of the text close the last field; after that, start is past the size
  // and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // "1;2;50;0;0;3;4" has seven fields and gives one stop, dropping the last two fields. Empty
  // fields are skipped before grouping, so "1;;2" moves every later field forward by one.
  TsGradArray stops(fields.size() / 5);
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const std::string* f = &fields[i * 5];
    stops[i].Color1 = StrToInt(f[0]);
    stops[i].Color2 = StrToInt(f[1]);
    // 150 becomes 100 and -5 becomes 0 before narrowing to a byte.
    stops[i].Percent = static_cast<std::uint8_t>(std::clamp(StrToInt(f[2]), 0, 100));
    // The fifth field of each group is never read.
    stops[i].Mode = StrToInt(f[3]);
  }
  return stops;
}
