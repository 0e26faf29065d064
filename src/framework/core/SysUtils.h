#pragma once
// The framework's string, number and file-name helpers.
//
// Texts are UTF-8. Numbers are read and written with "." as the decimal
// separator whatever the system locale, since the files the program reads
// (skins, layouts) are written that way.
#include <cstdint>
#include <string>
#include <string_view>

// ---- Integers ------------------------------------------------------------
//
// StrToInt reads an optional sign and then a decimal number, or a hexadecimal
// one after "$", "0x" or "0X". Leading blanks are skipped; anything else
// (trailing blanks included) makes the text invalid. A hexadecimal value may
// use all 32 bits ("$FFFFFFFF" is -1); a decimal one must fit the type.

std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal with at least `digits` digits; a negative 32-bit
// value shows its two's complement (IntToHex(-1, 2) = "FFFFFFFF").
std::string IntToHex(std::int32_t value, int digits);
std::string IntToHex(std::int64_t value, int digits);
std::int32_t StrToInt(const std::string& text);  // EConvertError "'%s' is not a valid integer value"
std::int32_t StrToIntDef(const std::string& text, std::int32_t defaultValue);
bool TryStrToInt(const std::string& text, std::int32_t& value);
std::int64_t StrToInt64(const std::string& text);
std::int64_t StrToInt64Def(const std::string& text, std::int64_t defaultValue);
bool TryStrToInt64(const std::string& text, std::int64_t& value);

// ---- Floating point ------------------------------------------------------
//
// StrToFloat accepts surrounding blanks, a sign, digits with an optional "."
// and an optional exponent ("1.5E-3"). Infinity and NaN texts are refused.

double StrToFloat(const std::string& text);  // EConvertError "'%s' is not a valid floating point value"
double StrToFloatDef(const std::string& text, double defaultValue);
bool TryStrToFloat(const std::string& text, double& value);
// The shortest text of up to 15 significant digits: fixed notation unless the
// value needs more digits or is below 0.00001, then "1.5E-7" style.
std::string FloatToStr(double value);
std::string FloatToStrGeneral(double value, int precision);

bool StrToBool(const std::string& text);  // "True"/"False" (any case) or a number; EConvertError otherwise
std::string BoolToStr(bool value, bool useBoolStrs = false);  // "-1"/"0", or "True"/"False"

// ---- Text ----------------------------------------------------------------

std::string UpperCase(std::string_view s);  // a to z only
std::string LowerCase(std::string_view s);  // A to Z only
// Every letter the ANSI code page can hold, Cyrillic included (and the other
// European alphabets of the Unicode's first blocks).
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
int CompareStr(std::string_view a, std::string_view b);   // byte order; <0, 0, >0
int CompareText(std::string_view a, std::string_view b);  // ignoring the case of a to z
bool SameText(std::string_view a, std::string_view b);    // ignoring the case of a to z
// Whether `text` holds `sub`, ignoring the case of a to z.
bool ContainsText(std::string_view text, std::string_view sub);
int AnsiCompareStr(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);  // ignoring the case of every letter
bool AnsiSameText(std::string_view a, std::string_view b);

// Blanks and control characters (every byte up to " ") at either end.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// 1-based position of `sub` in `s`, 0 when absent.
int Pos(std::string_view sub, std::string_view s);
// `count` bytes from the 1-based `index`, clipped to the text.
std::string Copy(std::string_view s, int index, int count);

enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
std::string StringReplace(const std::string& s, const std::string& oldPattern, const std::string& newPattern,
                          int flags);
bool IsValidIdent(std::string_view ident, bool allowDots = false);
// Quotes with `quote`, doubling every quote inside.
std::string QuotedStr(std::string_view s, char quote = '\'');

// Decodes one UTF-8 character at s[i] and advances i; an invalid byte yields
// itself as a code point and advances by one.
char32_t NextCodePoint(std::string_view s, std::size_t& i);
void AppendUtf8(std::string& out, char32_t codePoint);

// ---- File names ----------------------------------------------------------
//
// "\" and "/" both separate folders and a drive colon ends the drive part, as
// the program's paths may be written either way.

bool IsPathDelimiter(char c);
std::string ExtractFilePath(const std::string& fileName);  // up to and including the last separator
std::string ExtractFileDir(const std::string& fileName);   // the same without a trailing separator
std::string ExtractFileName(const std::string& fileName);  // after the last separator
std::string ExtractFileExt(const std::string& fileName);   // from the last "." of the name, dot included
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExcludeTrailingPathDelimiter(const std::string& path);
// The absolute form of a file name against the current directory.
std::string ExpandFileName(const std::string& fileName);
bool FileExists(const std::string& fileName);
bool DirectoryExists(const std::string& directory);

// The system's text for an error code with trailing blanks, line breaks and
// full stops removed, ready to follow another sentence.
std::string SysErrorMessage(std::uint32_t errorCode);
