#include "skin/SkinOptions.h"

#include <algorithm>

#include "framework/core/SysUtils.h"
#include "framework/core/TMemIniFile.h"
#include "framework/core/TStringList.h"

TvlSkinOptions::TvlSkinOptions(TMemIniFile& ini) { Build(ini); }

TvlSkinOptions::TvlSkinOptions(const TStrings& lines) {
  TMemIniFile ini(lines);
  Build(ini);
}

void TvlSkinOptions::Build(TMemIniFile& ini) {
  TStringList names;
  ini.ReadSections(names);
  TStringList values;
  for (int i = 0; i < names.Count(); ++i) {
    const std::string name = names[i];
    const std::string upper = AnsiUpperCase(name);
    auto found = FByName.find(upper);
    if (found == FByName.end()) {
      TSection section;
      section.Name = name;
      ini.ReadSectionValues(name, values);
      for (int k = 0; k < values.Count(); ++k) {
        const std::string line = values[k];
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;  // not a key
        section.Keys.push_back({line.substr(0, eq), line.substr(eq + 1)});
        section.FirstKey.try_emplace(AnsiUpperCase(section.Keys.back().Key), section.Keys.size() - 1);
      }
      found = FByName.emplace(upper, FSections.size()).first;
      FSections.push_back(std::move(section));
    }
    FOrder.push_back({name, found->second});
  }
}

const std::vector<TvlSkinOptions::TKeyValue>& TvlSkinOptions::SectionKeys(int index) const {
  return FSections[FOrder[static_cast<std::size_t>(index)].Section].Keys;
}

const TvlSkinOptions::TSection* TvlSkinOptions::FindSection(const std::string& name) const {
  auto it = FByName.find(AnsiUpperCase(name));
  return it == FByName.end() ? nullptr : &FSections[it->second];
}

bool TvlSkinOptions::Find(const std::string& section, const std::string& key, std::string& value) const {
  const TSection* s = FindSection(section);
  if (s == nullptr) return false;
  auto it = s->FirstKey.find(AnsiUpperCase(key));
  if (it == s->FirstKey.end()) return false;
  value = s->Keys[it->second].Value;
  return true;
}

std::string TvlSkinOptions::ReadString(const std::string& section, const std::string& key,
                                       const std::string& def) const {
  std::string value;
  return Find(section, key, value) ? value : def;
}

std::int32_t TvlSkinOptions::ReadInteger(const std::string& section, const std::string& key,
                                         std::int32_t def) const {
  std::string value;
  return Find(section, key, value) ? StrToIntDef(value, def) : def;
}

std::int32_t TvlSkinOptions::ReadStrictInteger(const std::string& section, const std::string& key,
                                               const std::string& defText) const {
  return StrToInt(ReadString(section, key, defText));
}

double TvlSkinOptions::ReadFloat(const std::string& section, const std::string& key, double def) const {
  std::string value;
  return Find(section, key, value) ? StrToFloatDef(value, def) : def;
}

std::string TvlSkinOptions::ParentOf(const std::string& section) const {
  std::string parent = ReadString(section, "PARENTCLASS", "?");
  if (parent.empty() || parent == "?" || AnsiSameText(parent, section)) return {};
  return parent;
}

std::int32_t TvlSkinOptions::IntInherited(const std::string& section, const std::string& key, std::int32_t def,
                                          int depth) const {
  std::int32_t value = ReadInteger(section, key, -1);
  if (value != -1) return value;
  if (depth < kMaxParentClassDepth) {
    std::string parent = ParentOf(section);
    if (!parent.empty()) value = IntInherited(parent, key, -1, depth + 1);
  }
  return value == -1 ? def : value;
}

std::string TvlSkinOptions::StrInherited(const std::string& section, const std::string& key, const std::string& def,
                                         int depth) const {
  std::string value = ReadString(section, key, "?");
  if (value != "?") return value;
  if (depth < kMaxParentClassDepth) {
    std::string parent = ParentOf(section);
    if (!parent.empty()) value = StrInherited(parent, key, "?", depth + 1);
  }
  return value == "?" ? def : value;
}

std::int32_t TvlSkinOptions::ReadIntInherited(const std::string& section, const std::string& key,
                                              std::int32_t def) const {
  return IntInherited(section, key, def, 0);
}

std::string TvlSkinOptions::ReadStrInherited(const std::string& section, const std::string& key,
                                             const std::string& def) const {
  return StrInherited(section, key, def, 0);
}

bool TvlSkinOptions::ReadBoolInherited(const std::string& section, const std::string& key) const {
  return UpperCase(ReadStrInherited(section, key, "FALSE")) == "TRUE";
}

TsGradArray ParseGradientData(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  TsGradArray stops(fields.size() / 5);
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const std::string* f = &fields[i * 5];
    stops[i].Color1 = StrToInt(f[0]);
    stops[i].Color2 = StrToInt(f[1]);
    stops[i].Percent = static_cast<std::uint8_t>(std::clamp(StrToInt(f[2]), 0, 100));
    stops[i].Mode = StrToInt(f[3]);
  }
  return stops;
}
