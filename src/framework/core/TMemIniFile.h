#pragma once
// TMemIniFile: an INI file read once into memory.
//
// Reading rules (SetStrings, and so loading a file):
//  - every line is trimmed of blanks and control characters at both ends;
//    empty lines and lines starting with ";" are skipped;
//  - "[name]" starts a section named by the trimmed text between the
//    brackets; lines before the first section are skipped;
//  - other lines are key=value: the blanks around the first "=" go, and the
//    value is everything after it (it may hold "=" itself). A line without
//    "=" is kept for GetStrings but is not a key.
// Sections and keys keep file order. Lookups ignore case and find the first
// match: when a section name occurs twice, both are listed by ReadSections
// but reads only ever see the first. Writes change memory only; UpdateFile
// saves (in the ANSI code page, CR LF line ends).
#include <memory>
#include <vector>

#include "framework/core/TCustomIniFile.h"
#include "framework/core/TStringList.h"

class TMemIniFile : public TCustomIniFile {
  UG_CLASS(TMemIniFile, TCustomIniFile)

  // Loads the file when it exists (Windows-1251 text); a missing file gives an
  // empty INI, an unreadable one raises EFOpenError.
  explicit TMemIniFile(const std::string& fileName);
  // An INI made from lines already in memory; its file name is empty.
  explicit TMemIniFile(const TStrings& lines);

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) override;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  void ReadSection(const std::string& section, TStrings& strings) override;
  void ReadSections(TStrings& strings) override;
  void ReadSectionValues(const std::string& section, TStrings& strings) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  // Writes the sections to FileName: "[name]", its lines, an empty line.
  void UpdateFile() override;
  bool SectionExists(const std::string& section) override;
  bool ValueExists(const std::string& section, const std::string& ident) override;

  void Clear();
  void GetStrings(TStrings& lines) const;
  void SetStrings(const TStrings& lines);
  // Changes the file name; with reload, replaces the contents with that file's.
  void Rename(const std::string& fileName, bool reload);

 private:
  struct TSection {
    std::string Name;
    TStringList Lines;
  };
  TSection* FindSection(const std::string& name) const;
  TSection& AddSection(const std::string& name);
  void LoadValues();

  std::vector<std::unique_ptr<TSection>> FSections;
};
