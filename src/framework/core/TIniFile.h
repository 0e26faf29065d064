#pragma once
// TIniFile: an INI file read and written through the platform's profile
// functions on every call, which keep every other section, key and line of
// the file as it is. A value is read with a buffer of 2048 characters (a
// longer one is cut to 2047). A write that the platform refuses raises
// EIniFileException "Unable to write to %s" with the file name.
#include "framework/core/TCustomIniFile.h"

class TIniFile : public TCustomIniFile {
  UG_CLASS(TIniFile, TCustomIniFile)

  explicit TIniFile(const std::string& fileName) : TCustomIniFile(fileName) {}

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) override;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  void ReadSection(const std::string& section, TStrings& strings) override;
  void ReadSections(TStrings& strings) override;
  void ReadSectionValues(const std::string& section, TStrings& strings) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  // The platform writes through; nothing is pending.
  void UpdateFile() override {}
};
