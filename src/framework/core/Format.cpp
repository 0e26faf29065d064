/*
 * Implements Format by scanning the format text once, copying plain characters and turning each
 * directive into one piece of text taken from an argument. The arguments are held as pointers in a
 * vector so that an explicit index can move the shared cursor `next` backward or forward, and
 * every later directive continues from there. The helpers in the anonymous namespace produce
 * digits, scientific and fixed notation, and UTF-8 character counts and prefixes. The main loop
 * then pads each piece to its width, counting characters. A malformed directive or a mismatched
 * argument raises EConvertError naming the whole format text.
 */
#include "framework/core/Format.h"

#include <cstdio>
#include <vector>

#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"

namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter counts
// once and width padding stays character-based.
std::size_t CharCount(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The first `count` characters of a UTF-8 text.
std::string FirstChars(const std::string& s, std::size_t count) {
  // The loop stops at the lead byte of character number count+1, so a multi-byte character is
  // never split: count 2 on "aéb" returns "aé", which is three bytes. A count at or above the
  // length returns the whole text.
  std::size_t i = 0, seen = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (seen == count) break;
      ++seen;
    }
  }
  return s.substr(0, i);
}

// Builds the digits least significant first by inserting each at the front, and the do-while
// yields "0" for a zero magnitude. Letters are upper case: 255 in base 16 is "FF", and minDigits 4
// pads it to "00FF".
std::string Digits(std::uint64_t magnitude, int base, int minDigits) {
  std::string out;
  do {
    int d = static_cast<int>(magnitude % base);
    out.insert(out.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
    magnitude /= base;
  } while (magnitude != 0);
  if (minDigits > 0 && static_cast<int>(out.size()) < minDigits) out.insert(0, minDigits - out.size(), '0');
  return out;
}

std::string Scientific(double v, int precision) {
  // Precision counts significant digits, so it is clamped to 1..18 and printf receives precision-1
  // decimals after the leading digit.
  if (precision < 1) precision = 1;
  if (precision > 18) precision = 18;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", precision - 1, v);
  std::string s = buf;
  std::size_t e = s.find('E');
  if (e == std::string::npos) return s;  // inf or nan
  std::string mantissa = s.substr(0, e);
  char sign = s[e + 1];
  // The exponent is padded to at least three digits: 1234.5 with precision 3 prints "1.23E+03"
  // from printf and becomes "1.23E+003".
  std::string exp = s.substr(e + 2);
  while (exp.size() < 3) exp.insert(exp.begin(), '0');
  return mantissa + "E" + sign + exp;
}

std::string Fixed(double v, int decimals, bool thousands) {
  if (decimals < 0) decimals = 0;
  if (decimals > 18) decimals = 18;
  // The buffer fits the widest %f output of a double: up to 309 integer digits, a sign, a point
  // and at most 18 decimals.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  if (!thousands) return s;
  // Commas go in from the right of the integer part every three digits, stopping before the sign,
  // so earlier positions stay valid: "-1234567.50" gets inserts at 5 and then 2, giving
  // "-1,234,567.50".
  std::size_t start = (s[0] == '-') ? 1 : 0;
  std::size_t dot = s.find('.');
  std::size_t intEnd = dot == std::string::npos ? s.size() : dot;
  for (std::ptrdiff_t pos = static_cast<std::ptrdiff_t>(intEnd) - 3; pos > static_cast<std::ptrdiff_t>(start); pos -= 3)
    s.insert(static_cast<std::size_t>(pos), 1, ',');
  return s;
}

[[noreturn]] void FormatError(const std::string& fmt) { throw EConvertError(SInvalidFormat, {fmt}); }

}  // namespace

std::string Format(const std::string& fmt, std::initializer_list<TVarRec> argList) {
  // The initializer list is turned into a vector of pointers so that arguments can be reached by
  // position for index directives.
  std::vector<const TVarRec*> args;
  for (const TVarRec& a : argList) args.push_back(&a);
  std::string out;
  std::size_t next = 0;
  // An index past the last argument throws EConvertError, so a missing argument is an error rather
  // than an out-of-range access.
  auto take = [&](std::size_t index) -> const TVarRec& {
    if (index >= args.size()) throw EConvertError(SArgumentMissing, {fmt});
    return *args[index];
  };
  // A "*" consumes the next argument, which must be an integer. Literal digits fail once the
  // number passes 100000, so width and precision stay bounded.
  auto takeNumber = [&](std::size_t& i) -> int {  // a number or "*" at fmt[i]; -1 when absent
    if (i < fmt.size() && fmt[i] == '*') {
      ++i;
      const TVarRec& a = take(next++);
      if (!a.IsInteger()) FormatError(fmt);
      return static_cast<int>(a.Int());
    }
    if (i >= fmt.size() || fmt[i] < '0' || fmt[i] > '9') return -1;
    int n = 0;
    while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
      n = n * 10 + (fmt[i++] - '0');
      if (n > 100000) FormatError(fmt);
    }
    return n;
  };
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      out += fmt[i];
      continue;
    }
    ++i;
    // A lone "%" at the very end of the format is an error.
    if (i >= fmt.size()) FormatError(fmt);
    if (fmt[i] == '%') {
      out += '%';
      continue;
    }
    // index: digits followed by ":"
    std::size_t save = i;
    // An index is taken only when the digits are followed by ":". Otherwise the position is
    // rewound and the same digits are read again as the width: "%5d" reads 5, finds no colon and
    // rewinds. A "*" is never an index, so it is left for the width.
    int index = fmt[i] == '*' ? -1 : takeNumber(i);
    if (index >= 0 && i < fmt.size() && fmt[i] == ':') {
      // Setting next makes later directives that have no index continue after this one: "%1:s %s"
      // uses argument 1 and then argument 2.
      next = static_cast<std::size_t>(index);
      ++i;
    } else {
      i = save;
    }
    bool left = false;
    if (i < fmt.size() && fmt[i] == '-') {
      left = true;
      ++i;
    }
    int width = takeNumber(i);
    int precision = -1;
    if (i < fmt.size() && fmt[i] == '.') {
      ++i;
      precision = takeNumber(i);
      // A "." with no number after it means precision 0.
      if (precision < 0) precision = 0;
    }
    if (i >= fmt.size()) FormatError(fmt);
    // OR-ing with 0x20 folds an upper-case type letter, so "%D" behaves as "%d".
    char type = static_cast<char>(fmt[i] | 0x20);  // lower case
    const TVarRec& a = take(next++);
    std::string piece;
    switch (type) {
      case 'd':
      case 'u': {
        if (!a.IsInteger()) FormatError(fmt);
        // A vtUInt64 argument is never treated as negative, even when its bits, held in a signed
        // int64, read below zero.
        bool negative = a.Kind() != TVarRec::vtUInt64 && a.Int() < 0;
        // The magnitude of a negative value is computed in unsigned arithmetic, so the minimum
        // int64 does not overflow.
        std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(a.Int()) : static_cast<std::uint64_t>(a.Int());
        // With 'u', a negative vtInteger is shown as 32 bits (-1 prints 4294967295); other
        // negative kinds are shown as their 64-bit unsigned value.
        if (type == 'u' && negative) {  // the platform's unsigned view of a 32-bit value
          negative = false;
          mag = a.Kind() == TVarRec::vtInteger ? static_cast<std::uint32_t>(a.Int()) : static_cast<std::uint64_t>(a.Int());
        }
        piece = (negative ? "-" : "") + Digits(mag, 10, precision);
        break;
      }
      case 'x': {
        if (!a.IsInteger()) FormatError(fmt);
        // Hexadecimal output shows the two's-complement bits, 32 of them for an int: -1 prints
        // "FFFFFFFF", while a negative vtInt64 prints 16 digits.
        std::uint64_t bits = a.Kind() == TVarRec::vtInteger ? static_cast<std::uint32_t>(a.Int())
                                                           : static_cast<std::uint64_t>(a.Int());
        piece = Digits(bits, 16, precision);
        break;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n': {
        double v;
        // Integer arguments are accepted for the floating directives and converted to double;
        // strings, chars and pointers fail.
        if (a.Kind() == TVarRec::vtExtended)
          v = a.Float();
        else if (a.IsInteger())
          v = static_cast<double>(a.Int());
        else
          FormatError(fmt);
        // Without a precision, e and g use 15 significant digits, while f and n use 2 decimals.
        if (type == 'e')
          piece = Scientific(v, precision < 0 ? 15 : precision);
        else if (type == 'f')
          piece = Fixed(v, precision < 0 ? 2 : precision, false);
        else if (type == 'n')
          piece = Fixed(v, precision < 0 ? 2 : precision, true);
        else
          piece = FloatToStrGeneral(v, precision < 0 ? 15 : precision);
        break;
      }
      case 's':
        if (a.Kind() != TVarRec::vtString && a.Kind() != TVarRec::vtChar) FormatError(fmt);
        // Precision truncates by characters, never by bytes. A char argument is stored as a
        // one-character text.
        piece = precision >= 0 ? FirstChars(a.Text(), static_cast<std::size_t>(precision)) : a.Text();
        break;
      case 'p':
        if (a.Kind() != TVarRec::vtPointer) FormatError(fmt);
        // A pointer always prints as 16 upper-case hexadecimal digits, zero-padded.
        piece = Digits(static_cast<std::uint64_t>(a.Int()), 16, 16);
        break;
      default:
        FormatError(fmt);
    }
    // Padding counts characters, so multi-byte UTF-8 pieces line up. A piece already as wide as
    // the width is kept whole and is never truncated.
    std::size_t chars = CharCount(piece);
    if (width > 0 && chars < static_cast<std::size_t>(width)) {
      std::string pad(static_cast<std::size_t>(width) - chars, ' ');
      piece = left ? piece + pad : pad + piece;
    }
    out += piece;
  }
  return out;
}
