/*
 * Holds an INI file as a list of sections, each a name plus a string list of its lines in file
 * order. SetStrings parses text into that list and GetStrings prints it back. Every read, write
 * and delete works on memory only, until UpdateFile saves GetStrings' output to FFileName. Section
 * lookups go through FindSection, which compares names without regard to case and stops at the
 * first match.
 */
#include "framework/core/TMemIniFile.h"

#include "framework/core/ClassBuilder.h"
#include "framework/core/SysUtils.h"

UG_IMPLEMENT_CLASS(TMemIniFile)
void TMemIniFile::Publish(TClassBuilder<TMemIniFile>&) {}

TMemIniFile::TMemIniFile(const std::string& fileName) : TCustomIniFile(fileName) { LoadValues(); }

TMemIniFile::TMemIniFile(const TStrings& lines) : TCustomIniFile("") { SetStrings(lines); }

void TMemIniFile::LoadValues() {
  TStringList lines;
  // An empty file name or a missing file gives an empty list, so SetStrings leaves no sections.
  if (!FFileName.empty() && FileExists(FFileName)) lines.LoadFromFile(FFileName);
  SetStrings(lines);
}

TMemIniFile::TSection* TMemIniFile::FindSection(const std::string& name) const {
  for (const auto& s : FSections)
    if (AnsiSameText(s->Name, name)) return s.get();
  return nullptr;
}

TMemIniFile::TSection& TMemIniFile::AddSection(const std::string& name) {
  // Sections are held by pointer, so the TSection addresses handed out stay valid while the vector
  // grows.
  FSections.push_back(std::make_unique<TSection>());
  FSections.back()->Name = name;
  return *FSections.back();
}

void TMemIniFile::Clear() { FSections.clear(); }

void TMemIniFile::SetStrings(const TStrings& lines) {
  Clear();
  TSection* current = nullptr;
  for (int i = 0; i < lines.Count(); ++i) {
    std::string s = Trim(lines.Get(i));
    // Because empty lines are skipped, the blank line GetStrings writes after each section
    // disappears on the next load.
    if (s.empty() || s[0] == ';') continue;
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') {
      current = &AddSection(Trim(s.substr(1, s.size() - 2)));
    } else if (current != nullptr) {
      std::size_t eq = s.find('=');
      if (eq != std::string::npos)
        current->Lines.Add(Trim(s.substr(0, eq)) + "=" + Trim(s.substr(eq + 1)));
      else
        current->Lines.Add(s);
    }
  }
}

void TMemIniFile::GetStrings(TStrings& lines) const {
  lines.BeginUpdate();
  try {
    lines.Clear();
    for (const auto& s : FSections) {
      lines.Add("[" + s->Name + "]");
      lines.AddStrings(s->Lines);
      lines.Add("");
    }
  } catch (...) {
    lines.EndUpdate();
    throw;
  }
  lines.EndUpdate();
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) {
  if (TSection* s = FindSection(section)) {
    int i = s->Lines.IndexOfName(ident);
    if (i >= 0) return s->Lines.ValueFromIndex(i);
  }
  return defaultValue;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  TSection* s = FindSection(section);
  // A missing section is appended after the existing ones.
  if (s == nullptr) s = &AddSection(section);
  std::string line = ident + "=" + value;
  int i = s->Lines.IndexOfName(ident);
  if (i >= 0)
    s->Lines.SetStrings(i, line);
  else
    s->Lines.Add(line);
}

void TMemIniFile::ReadSection(const std::string& section, TStrings& strings) {
  strings.BeginUpdate();
  try {
    strings.Clear();
    if (TSection* s = FindSection(section)) {
      for (int i = 0; i < s->Lines.Count(); ++i)
        if (s->Lines.Get(i).find('=') != std::string::npos) strings.Add(s->Lines.Names(i));
    }
  } catch (...) {
    strings.EndUpdate();
    throw;
  }
  strings.EndUpdate();
}

void TMemIniFile::ReadSections(TStrings& strings) {
  strings.BeginUpdate();
  try {
    strings.Clear();
    for (const auto& s : FSections) strings.Add(s->Name);
  } catch (...) {
    strings.EndUpdate();
    throw;
  }
  strings.EndUpdate();
}

void TMemIniFile::ReadSectionValues(const std::string& section, TStrings& strings) {
  strings.BeginUpdate();
  try {
    strings.Clear();
    // Copies the section's lines as stored, without filtering them.
    if (TSection* s = FindSection(section)) strings.AddStrings(s->Lines);
  } catch (...) {
    strings.EndUpdate();
    throw;
  }
  strings.EndUpdate();
}

void TMemIniFile::EraseSection(const std::string& section) {
  // Removes every section with that name, not only the first one that reads would see.
  std::erase_if(FSections, [&](const auto& s) { return AnsiSameText(s->Name, section); });
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  if (TSection* s = FindSection(section)) {
    int i = s->Lines.IndexOfName(ident);
    if (i >= 0) s->Lines.Delete(i);
  }
}

void TMemIniFile::UpdateFile() {
  TStringList lines;
  GetStrings(lines);
  lines.SaveToFile(FFileName);
}

bool TMemIniFile::SectionExists(const std::string& section) { return FindSection(section) != nullptr; }

bool TMemIniFile::ValueExists(const std::string& section, const std::string& ident) {
  TSection* s = FindSection(section);
  return s != nullptr && s->Lines.IndexOfName(ident) >= 0;
}

void TMemIniFile::Rename(const std::string& fileName, bool reload) {
  // Without reload, the current contents stay, and the next UpdateFile writes them under the new
  // name.
  FFileName = fileName;
  if (reload) LoadValues();
}
