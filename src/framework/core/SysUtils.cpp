/*
 * Delphi-style runtime helpers: text to number conversion, case mapping and comparison, 1-based
 * string helpers, file-name splitting, and thin wrappers over the win:: platform layer. For each
 * number type the Try* function does the parsing and leaves its output untouched on failure. The
 * Str* form throws EConvertError when that parse fails, and the *Def form returns the given
 * default instead. The Ansi* text functions decode UTF-8 with NextCodePoint and map through
 * UpperOf/LowerOf, which cover Latin-1, Latin Extended-A, basic Greek and Cyrillic. The plain
 * forms fold only ASCII letters.
 */
#include "framework/core/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "framework/core/Exception.h"
#include "platform/kernel/Kernel.h"

// ---- Integers ------------------------------------------------------------

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

// The value is widened through uint32, so -1 prints as FFFFFFFF rather than sixteen F digits.
std::string IntToHex(std::int32_t value, int digits) {
  return IntToHex(static_cast<std::int64_t>(static_cast<std::uint32_t>(value)), digits);
}

// The do-while always emits at least one digit, so 0 gives "0". Digits only pads, never truncates:
// IntToHex(255, 1) is "FF", and a negative 64-bit value prints its full two's-complement pattern.
std::string IntToHex(std::int64_t value, int digits) {
  auto bits = static_cast<std::uint64_t>(value);
  std::string out;
  do {
    out.insert(out.begin(), "0123456789ABCDEF"[bits & 0xF]);
    bits >>= 4;
  } while (bits != 0);
  if (static_cast<int>(out.size()) < digits) out.insert(0, digits - out.size(), '0');
  return out;
}

namespace {

// The framework's integer reading: optional sign, then decimal digits, or hex
// digits after "$" / "0x". `hexBits` is the width hex digits may fill (32 or
// 64); decimals must fit [min, max].
bool ParseInteger(const std::string& text, std::int64_t min, std::int64_t max, int hexBits, std::int64_t& out) {
  // Only leading spaces are skipped; any trailing character, a space included, fails the digit
  // loop.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // A lone sign or prefix ("-", "$", "0x") and the empty string fail here.
  if (i >= text.size()) return false;
  std::uint64_t mag = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    if (hex) {
      // Before shifting, the top four bits of a hexBits-wide value must be clear, so leading zeros
      // are fine but a ninth significant digit fails for 32 bits: "$000000FF" passes, "$100000000"
      // does not.
      if (mag >> (hexBits - 4)) return false;
      mag = mag << 4 | static_cast<unsigned>(d);
    } else {
      // Decimals only guard against overflowing uint64 here; the [min, max] check comes after the
      // loop.
      if (mag > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
      mag = mag * 10 + static_cast<unsigned>(d);
    }
  }
  if (hex) {
    // A hex literal names a bit pattern of the type's width.
    std::int64_t v = hexBits == 32 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(mag))
                                   : static_cast<std::int64_t>(mag);
    out = negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(v)) : v;
    if (hexBits == 32) out = static_cast<std::int32_t>(static_cast<std::uint32_t>(out));
    return true;
  }
  if (negative) {
    // The second test bounds the magnitude by -min without computing -min, which would overflow
    // for int64. For int32 this accepts "-2147483648" and rejects "-2147483649".
    if (mag > static_cast<std::uint64_t>(max) + 1 || mag > static_cast<std::uint64_t>(-(min + 1)) + 1) return false;
    // The subtraction is done in unsigned arithmetic so that the magnitude of the minimum value
    // converts without overflow.
    out = static_cast<std::int64_t>(0 - mag);
  } else {
    if (mag > static_cast<std::uint64_t>(max)) return false;
    out = static_cast<std::int64_t>(mag);
  }
  return true;
}

}  // namespace

bool TryStrToInt(const std::string& text, std::int32_t& value) {
  std::int64_t v;
  if (!ParseInteger(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 32, v))
    return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

std::int32_t StrToInt(const std::string& text) {
  std::int32_t v;
  if (!TryStrToInt(text, v)) throw EConvertError(SInvalidInteger, {text});
  return v;
}

std::int32_t StrToIntDef(const std::string& text, std::int32_t defaultValue) {
  std::int32_t v;
  return TryStrToInt(text, v) ? v : defaultValue;
}

bool TryStrToInt64(const std::string& text, std::int64_t& value) {
  return ParseInteger(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), 64,
                      value);
}

std::int64_t StrToInt64(const std::string& text) {
  std::int64_t v;
  if (!TryStrToInt64(text, v)) throw EConvertError(SInvalidInteger, {text});
  return v;
}

std::int64_t StrToInt64Def(const std::string& text, std::int64_t defaultValue) {
  std::int64_t v;
  return TryStrToInt64(text, v) ? v : defaultValue;
}

// ---- Floating point ------------------------------------------------------

bool TryStrToFloat(const std::string& text, double& value) {
  // Unlike the integer reader, spaces are trimmed from both ends.
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  // Check the shape ourselves: from_chars would accept "inf", "nan" and hex.
  std::size_t i = b;
  if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < e && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < e && text[i] == '.') {
    ++i;
    while (i < e && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  // There must be a digit on at least one side of the point, so ".5" and "5." pass while "." and
  // "-.e5" fail.
  if (digits == 0) return false;
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < e && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
    // An exponent marker needs digits after it: "1e" and "1e+" fail.
    if (expDigits == 0) return false;
  }
  if (i != e) return false;
  const char* first = text.data() + b;
  // The '+' is skipped because from_chars does not accept a leading plus sign; a minus sign is
  // passed through.
  if (*first == '+') ++first;
  double v = 0;
  auto [ptr, ec] = std::from_chars(first, text.data() + e, v);
  // A value beyond the range of double, such as "1e400", fails instead of returning infinity.
  if (ec != std::errc() || ptr != text.data() + e || !std::isfinite(v)) return false;
  value = v;
  return true;
}

double StrToFloat(const std::string& text) {
  double v;
  if (!TryStrToFloat(text, v)) throw EConvertError(SInvalidFloat, {text});
  return v;
}

double StrToFloatDef(const std::string& text, double defaultValue) {
  double v;
  return TryStrToFloat(text, v) ? v : defaultValue;
}

std::string FloatToStrGeneral(double value, int precision) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Precision is clamped to 1..17 significant digits.
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  // Zero, negative zero included, returns early because the exponent handling below assumes a
  // nonzero leading digit.
  if (value == 0) return "0";
  char buf[64];
  // %e rounds to precision significant digits; the exponent is then read back out of the text.
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
  // buf: [-]d.ddddde[+-]xx
  std::string s = buf;
  bool negative = s[0] == '-';
  std::size_t ePos = s.find('e');
  int exponent = std::atoi(s.c_str() + ePos + 1);
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
    if (s[i] != '.') digits += s[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  // Scientific form is used when the integer part needs more digits than precision allows, or when
  // the value is below 1e-5. With precision 15, 1e15 gives "1E15" and 0.000001 gives "1E-6".
  if (exponent >= precision || std::fabs(value) < 0.00001) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    // Leading zeros fill the gap: 0.0015 has digits "15" and exponent -3, which gives "0." plus
    // "00" plus "15" = "0.0015".
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    // For 5.41 the digits are "541" with exponent 0, so one integer digit gives "5.41". For 1200
    // the digits are "12" with exponent 3, padded to "1200".
    auto intDigits = static_cast<std::size_t>(exponent + 1);
    if (digits.size() <= intDigits) {
      out += digits + std::string(intDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
  }
  return out;
}

std::string FloatToStr(double value) { return FloatToStrGeneral(value, 15); }

bool StrToBool(const std::string& text) {
  // The words match in any case. Any number is also accepted, nonzero meaning true, so "0.0" is
  // false and "yes" throws.
  if (SameText(text, "True")) return true;
  if (SameText(text, "False")) return false;
  double v;
  if (TryStrToFloat(text, v)) return v != 0;
  throw EConvertError("'" + text + "' is not a valid boolean value");
}

std::string BoolToStr(bool value, bool useBoolStrs) {
  if (useBoolStrs) return value ? "True" : "False";
  // The numeric form writes true as -1.
  return value ? "-1" : "0";
}

// ---- Text ----------------------------------------------------------------

std::string UpperCase(std::string_view s) {
  // Only ASCII letters change; UTF-8 bytes pass through unchanged.
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// i must be below s.size(). An invalid lead byte, or a sequence cut short or missing a
// continuation byte, advances i by one and returns that byte itself; callers detect this case by a
// width of 1 with a result at or above 0x80.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) -> int {
    if (i + k >= s.size()) return -1;
    auto b = static_cast<unsigned char>(s[i + k]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
  };
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
  if (len == 0) {
    ++i;
    return b0;
  }
  // 0x7F >> len is the payload mask of the lead byte, 0x1F for two bytes. For example, C3 A9
  // decodes to (0x03 << 6) | 0x29 = 0xE9.
  char32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    int c = cont(static_cast<std::size_t>(k));
    if (c < 0) {
      ++i;
      return b0;
    }
    cp = (cp << 6) | static_cast<char32_t>(c);
  }
  i += static_cast<std::size_t>(len);
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) { win::AppendUtf8(out, cp); }

namespace {

bool InPairRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

char32_t UpperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // Below 0xB5 only a-z have case, and they were handled above.
  if (c < 0xB5) return c;
  // Latin-1 small letters map 0x20 down, skipping 0xF7, which is not a letter.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Latin Extended-A: upper case at the even (or, in two runs, odd) code points.
  if ((InPairRange(c, 0x100, 0x137) || InPairRange(c, 0x14A, 0x177)) && (c & 1)) return c - 1;
  if ((InPairRange(c, 0x139, 0x148) || InPairRange(c, 0x179, 0x17E)) && !(c & 1)) return c - 1;
  // The final-sigma form 0x3C2 maps to the same capital as 0x3C3.
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  // This Cyrillic run has its capitals 0x50 lower, at 0x400..0x40F.
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if ((InPairRange(c, 0x460, 0x481) || InPairRange(c, 0x48A, 0x4BF) || InPairRange(c, 0x4D0, 0x4FF)) && (c & 1))
    return c - 1;
  return c;
}

char32_t LowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if ((InPairRange(c, 0x100, 0x137) || InPairRange(c, 0x14A, 0x177)) && !(c & 1)) return c + 1;
  if ((InPairRange(c, 0x139, 0x148) || InPairRange(c, 0x179, 0x17E)) && (c & 1)) return c + 1;
  // This mirrors the Greek step of UpperOf; 0x3A2 is excluded and stays unchanged.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if ((InPairRange(c, 0x460, 0x481) || InPairRange(c, 0x48A, 0x4BF) || InPairRange(c, 0x4D0, 0x4FF)) && !(c & 1))
    return c + 1;
  return c;
}

template <class F> std::string MapCodePoints(std::string_view s, F map) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t start = i;
    char32_t cp = NextCodePoint(s, i);
    // A width-1 decode with a value at or above 0x80 is how NextCodePoint reports an undecodable
    // byte.
    if (i - start == 1 && cp >= 0x80) {
      out += s[start];  // a stray byte stays as it was
      continue;
    }
    AppendUtf8(out, map(cp));
  }
  return out;
}

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

std::string AnsiUpperCase(std::string_view s) { return MapCodePoints(s, UpperOf); }
std::string AnsiLowerCase(std::string_view s) { return MapCodePoints(s, LowerOf); }

int CompareStr(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

// Folds only ASCII letters and compares bytes unsigned. When one text is a prefix of the other,
// the shorter one sorts first.
int CompareText(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'a' && ca <= 'z') ca -= 32;
    if (cb >= 'a' && cb <= 'z') cb -= 32;
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool ContainsText(std::string_view text, std::string_view sub) {
  const auto same = [](char a, char b) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return upper(a) == upper(b);
  };
  // An empty sub matches at the start, so it is always contained.
  return std::search(text.begin(), text.end(), sub.begin(), sub.end(), same) != text.end();
}

// The size test exits early; equal text of unequal length is impossible here because folding never
// changes length.
bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

int AnsiCompareStr(std::string_view a, std::string_view b) { return CompareStr(a, b); }

// Orders by upper-cased code point value, not by locale rules. The indexes advance separately,
// because a letter and its other case may differ in byte width.
int AnsiCompareText(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca = UpperOf(NextCodePoint(a, i)), cb = UpperOf(NextCodePoint(b, j));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  bool aLeft = i < a.size(), bLeft = j < b.size();
  return aLeft ? 1 : bLeft ? -1 : 0;
}

bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

std::string TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
  return std::string(s.substr(0, n));
}

// Returns a 1-based position, with 0 for "not found" and for an empty sub.
int Pos(std::string_view sub, std::string_view s) {
  if (sub.empty()) return 0;
  std::size_t p = s.find(sub);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string Copy(std::string_view s, int index, int count) {
  // index is 1-based and clamped to 1; a count past the end is cut by substr. So Copy("abc", 2, 5)
  // is "bc" and Copy("abc", 0, 2) is "ab".
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<std::size_t>(index) > s.size()) return {};
  return std::string(s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

std::string StringReplace(const std::string& s, const std::string& oldPattern, const std::string& newPattern,
                          int flags) {
  // An empty pattern would match everywhere without advancing, so the text is returned unchanged.
  if (oldPattern.empty()) return s;
  std::string hay = (flags & rfIgnoreCase) ? AnsiUpperCase(s) : s;
  std::string needle = (flags & rfIgnoreCase) ? AnsiUpperCase(oldPattern) : oldPattern;
  if (hay.size() != s.size()) {  // a case mapping that changed the byte length: compare piece by piece
    hay = s;
    needle = oldPattern;
    flags &= ~rfIgnoreCase;
  }
  std::string out;
  std::size_t from = 0;
  while (true) {
    // Positions found in hay are used to slice s, which is only valid because both have the same
    // length at this point.
    std::size_t p = hay.find(needle, from);
    if (p == std::string::npos) break;
    out.append(s, from, p - from);
    out += newPattern;
    // The search resumes after the replaced text, so replacing "aa" by "b" in "aaa" with
    // rfReplaceAll gives "ba".
    from = p + needle.size();
    if (!(flags & rfReplaceAll)) break;
  }
  out.append(s, from, std::string::npos);
  return out;
}

bool IsValidIdent(std::string_view ident, bool allowDots) {
  if (ident.empty()) return false;
  // start is true at the beginning and after each dot. Each part must begin with a letter or '_',
  // so leading, doubled or trailing dots fail: "Font.Name" passes, while "Font..Name" and "1a"
  // fail.
  bool start = true;
  for (char c : ident) {
    bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    bool digit = c >= '0' && c <= '9';
    if (allowDots && c == '.') {
      if (start) return false;
      start = true;
      continue;
    }
    if (start ? !alpha : !(alpha || digit)) return false;
    start = false;
  }
  return !start;
}

// Each quote character inside is doubled: it's becomes 'it''s'.
std::string QuotedStr(std::string_view s, char quote) {
  std::string out(1, quote);
  for (char c : s) {
    out += c;
    if (c == quote) out += c;
  }
  out += quote;
  return out;
}

// ---- File names ----------------------------------------------------------

bool IsPathDelimiter(char c) { return c == '\\' || c == '/'; }

namespace {

// Index just after the last separator or drive colon, 0 when there is none.
std::size_t NameStart(const std::string& fileName) {
  std::size_t i = fileName.size();
  while (i > 0 && !IsPathDelimiter(fileName[i - 1]) && fileName[i - 1] != ':') --i;
  return i;
}

}  // namespace

// The trailing separator is kept: "C:\a\b.txt" gives "C:\a\".
std::string ExtractFilePath(const std::string& fileName) { return fileName.substr(0, NameStart(fileName)); }

std::string ExtractFileDir(const std::string& fileName) {
  std::size_t i = NameStart(fileName);
  // Keep the separator of a root ("\", "C:\") and a bare drive ("C:").
  if (i > 1 && IsPathDelimiter(fileName[i - 1]) && !IsPathDelimiter(fileName[i - 2]) && fileName[i - 2] != ':') --i;
  return fileName.substr(0, i);
}

std::string ExtractFileName(const std::string& fileName) { return fileName.substr(NameStart(fileName)); }

std::string ExtractFileExt(const std::string& fileName) {
  std::size_t start = NameStart(fileName);
  std::size_t dot = fileName.rfind('.');
  // Only a dot inside the name part counts: "C:\a.d\b" has no extension. The result includes the
  // dot, so "b." gives ".".
  if (dot == std::string::npos || dot < start) return {};
  return fileName.substr(dot);
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
  std::size_t start = NameStart(fileName);
  std::size_t dot = fileName.rfind('.');
  // Without an extension the new one is appended; extension is expected to carry its own dot, as
  // in ".bak".
  if (dot == std::string::npos || dot < start) return fileName + extension;
  return fileName.substr(0, dot) + extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
  if (!path.empty() && IsPathDelimiter(path.back())) return path;
  // Continue in the style the path is written in.
  bool backslash = path.find('\\') != std::string::npos && path.find('/') == std::string::npos;
  // An empty path gets "/".
  return path + (backslash ? '\\' : '/');
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
  std::string out = path;
  // Only one separator is removed, and a path that is just "\" or "/" is left whole.
  if (out.size() > 1 && IsPathDelimiter(out.back())) out.pop_back();
  return out;
}

std::string ExpandFileName(const std::string& fileName) {
  if (fileName.empty()) return {};
  std::string full = win::GetFullPathNameString(fileName);
  // If the platform call returns empty text, the name is returned as given.
  return full.empty() ? fileName : full;
}

bool FileExists(const std::string& fileName) { return win::FileExists(fileName); }
bool DirectoryExists(const std::string& directory) { return win::DirectoryExists(directory); }

std::string SysErrorMessage(std::uint32_t errorCode) {
  std::string text = win::SystemErrorText(errorCode);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.')) text.pop_back();
  return text;
}
