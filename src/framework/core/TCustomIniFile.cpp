/*
 * Builds typed INI reads and writes on top of ReadString, WriteString and ReadSection, converting
 * with the SysUtils helpers. Integers and floats are read with an empty default string, so a
 * missing key and an unparsable text both give the caller's default.
 */
#include "framework/core/TCustomIniFile.h"

#include "framework/core/ClassBuilder.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TStringList.h"

UG_IMPLEMENT_CLASS(TCustomIniFile)
void TCustomIniFile::Publish(TClassBuilder<TCustomIniFile>&) {}

std::int32_t TCustomIniFile::ReadInteger(const std::string& section, const std::string& ident,
                                         std::int32_t defaultValue) {
  return StrToIntDef(ReadString(section, ident, ""), defaultValue);
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& ident, std::int32_t value) {
  WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) {
  // Any nonzero number reads as true. Texts such as "True" are not integers, so they give the
  // default.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& ident, double defaultValue) {
  return StrToFloatDef(ReadString(section, ident, ""), defaultValue);
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
  // FloatToStr writes "." as the decimal separator, which StrToFloatDef reads back.
  WriteString(section, ident, FloatToStr(value));
}

bool TCustomIniFile::SectionExists(const std::string& section) {
  TStringList keys;
  ReadSection(section, keys);
  // A section with no keys counts as absent.
  return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const std::string& section, const std::string& ident) {
  TStringList keys;
  ReadSection(section, keys);
  return keys.IndexOf(ident) >= 0;
}
