#pragma once
// TCustomIniFile: reading and writing INI values by section and key; the
// typed reads are built on ReadString. TMemIniFile keeps the file in memory,
// TIniFile goes through the platform's profile functions on every call.
#include <cstdint>
#include <string>

#include "framework/core/TObject.h"

class TStrings;

class TCustomIniFile : public TObject {
  UG_CLASS(TCustomIniFile, TObject)

  explicit TCustomIniFile(std::string fileName) : FFileName(std::move(fileName)) {}

  const std::string& FileName() const { return FFileName; }

  virtual std::string ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) = 0;
  virtual void WriteString(const std::string& section, const std::string& ident, const std::string& value) = 0;
  // A decimal number, or hexadecimal after "$" or "0x"/"0X"; any other text,
  // and a missing key, give the default.
  virtual std::int32_t ReadInteger(const std::string& section, const std::string& ident, std::int32_t defaultValue);
  virtual void WriteInteger(const std::string& section, const std::string& ident, std::int32_t value);
  // An integer: 0 is false, any other true; the default when it is not one.
  // Written as "1" and "0".
  virtual bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue);
  virtual void WriteBool(const std::string& section, const std::string& ident, bool value);
  // With "." as the decimal separator; the default when the text is no number.
  virtual double ReadFloat(const std::string& section, const std::string& ident, double defaultValue);
  virtual void WriteFloat(const std::string& section, const std::string& ident, double value);

  // Each of these first clears `strings`.
  virtual void ReadSection(const std::string& section, TStrings& strings) = 0;  // key names, in file order
  virtual void ReadSections(TStrings& strings) = 0;                             // section names, in file order
  virtual void ReadSectionValues(const std::string& section, TStrings& strings) = 0;  // "key=value" lines
  virtual void EraseSection(const std::string& section) = 0;
  virtual void DeleteKey(const std::string& section, const std::string& ident) = 0;
  virtual void UpdateFile() = 0;

  virtual bool SectionExists(const std::string& section);
  virtual bool ValueExists(const std::string& section, const std::string& ident);

 protected:
  std::string FFileName;
};
