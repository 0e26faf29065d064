/*
 * Tests the string and number helpers: integer and float parsing, shortest float output, Format
 * directives, case mapping and trimming, and splitting and expanding file names. Each parsing test
 * uses one case table, where an empty optional means the text must be rejected by every variant.
 * For such text, Try returns false, Def returns the default, and the plain form raises
 * EConvertError with a fixed message.
 */
#include "framework/core/SysUtils.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/core/Exception.h"
#include "framework/core/Format.h"

TEST(SysUtils, StrToIntAcceptsDecimalAndBothHexPrefixesOnly) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // A plus sign is accepted, and so is either hex prefix after a minus sign. Decimal 2147483648
  // overflows and is rejected, while hex wraps into the sign bit. Nine hex digits are too many.
  const Case cases[] = {
      {"0", 0},
      {"12", 12},
      {"-11", -11},
      {"+7", 7},
      {"  42", 42},  // leading blanks are skipped...
      {"42 ", {}},   // ...trailing ones are not
      {"$FF", 255},
      {"$ff", 255},
      {"0x1F", 31},
      {"0X1f", 31},
      {"-$10", -16},
      {"$FFFFFFFF", -1},  // hex fills all 32 bits
      {"$100000000", {}},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", {}},
      {"", {}},
      {"-", {}},
      {"$", {}},
      {"0x", {}},
      {"12a", {}},
      {"1.0", {}},
      {"1e3", {}},
      {"N/A", {}},
  };
  // Each accepted text goes through all three functions, so they must agree on its value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::int32_t v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.value.has_value());
    if (c.value) {
      EXPECT_EQ(v, *c.value);
      EXPECT_EQ(StrToInt(c.text), *c.value);
      EXPECT_EQ(StrToIntDef(c.text, -99), *c.value);
    } else {
      EXPECT_EQ(StrToIntDef(c.text, -99), -99);
      try {
        StrToInt(c.text);
        ADD_FAILURE() << "no exception";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + std::string(c.text) + "' is not a valid integer value");
      }
    }
  }
}

TEST(SysUtils, StrToFloatUsesADotWhateverTheLocale) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Unlike integers, blanks on both sides are allowed, as " 3 " shows. A comma decimal, inf, nan,
  // hex and a bare exponent are all rejected.
  const Case cases[] = {
      {"5.41", 5.41}, {"-0.5", -0.5}, {" 3 ", 3.0},  {"1E3", 1000.0}, {"1.5e-2", 0.015}, {".5", 0.5},
      {"5.", 5.0},    {"5,41", {}},   {"", {}},      {"abc", {}},     {"inf", {}},       {"nan", {}},
      {"1e", {}},     {"0x10", {}},   {"1.2.3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 0;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.value.has_value());
    if (c.value) {
      EXPECT_DOUBLE_EQ(StrToFloat(c.text), *c.value);
    } else {
      EXPECT_DOUBLE_EQ(StrToFloatDef(c.text, -1.5), -1.5);
      EXPECT_THROW(StrToFloat(c.text), EConvertError);
    }
  }
  try {
    StrToFloat("x");
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'x' is not a valid floating point value");
  }
}

TEST(SysUtils, FloatToStrGivesTheShortestGeneralForm) {
  EXPECT_EQ(FloatToStr(5.41), "5.41");
  EXPECT_EQ(FloatToStr(0), "0");
  EXPECT_EQ(FloatToStr(-2.5), "-2.5");
  EXPECT_EQ(FloatToStr(100), "100");
  // 0.1 + 0.2 is not exactly 0.3 as a double, but it prints as "0.3".
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToStr(0.00001), "0.00001");
  // Exponent form begins here and for 1e20, while a 15-digit integer is printed in full.
  EXPECT_EQ(FloatToStr(0.000001), "1E-6");
  EXPECT_EQ(FloatToStr(1e20), "1E20");
  EXPECT_EQ(FloatToStr(123456789012345.0), "123456789012345");
}

TEST(SysUtils, FormatDirectives) {
  EXPECT_EQ(Format("Cannot open file \"%s\". %s", {"a.bat", "Access is denied"}),
            "Cannot open file \"a.bat\". Access is denied");
  EXPECT_EQ(Format("List index out of bounds (%d)", {0}), "List index out of bounds (0)");
  // Hex is upper case, and a precision pads with zeros to that many digits. -1 prints as all 32
  // bits.
  EXPECT_EQ(Format("%x %.4x %X", {255, 10, -1}), "FF 000A FFFFFFFF");
  // A width pads with blanks and '-' aligns left. A precision pads the digits with zeros after the
  // sign, so -7 becomes -007.
  EXPECT_EQ(Format("%5d|%-5d|%.3d", {42, 42, -7}), "   42|42   |-007");
  // %f with no precision gives two decimals.
  EXPECT_EQ(Format("%f %.1f %.3f", {1.0, 2.34, -0.5}), "1.00 2.3 -0.500");
  EXPECT_EQ(Format("%g %g", {5.41, 1e20}), "5.41 1E20");
  // %e gives 15 significant digits and a three-digit exponent.
  EXPECT_EQ(Format("%e", {1.5}), "1.50000000000000E+000");
  // %n groups thousands with commas and keeps two decimals.
  EXPECT_EQ(Format("%n", {1234567.891}), "1,234,567.89");
  EXPECT_EQ(Format("%.3s|%4s|%-4s|", {"abcdef", "Ж", "Ж"}), "abc|   Ж|Ж   |");  // widths count characters
  // An index picks the argument, and a plain %s continues with the one after it: 1 gives b, 0
  // gives a, then 1 gives b again.
  EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b"}), "b a b");
  // '*' takes the width from the list, 4, before the value 7.
  EXPECT_EQ(Format("%*d", {4, 7}), "   7");
  EXPECT_EQ(Format("100%%", {}), "100%");
  EXPECT_EQ(Format("%s", {'c'}), "c");
  // Raises on a type mismatch, a missing argument, a lone '%' and an unknown directive.
  EXPECT_THROW(Format("%d", {"text"}), EConvertError);
  EXPECT_THROW(Format("%s", {1}), EConvertError);
  EXPECT_THROW(Format("%s %s", {"one"}), EConvertError);
  EXPECT_THROW(Format("%", {}), EConvertError);
  EXPECT_THROW(Format("%q", {1}), EConvertError);
}

TEST(SysUtils, CaseMappingAndTrimming) {
  EXPECT_EQ(UpperCase("options.dat Ж"), "OPTIONS.DAT Ж");  // a to z only
  // The Ansi forms also map Cyrillic letters, ё and ґ included, and accented Latin letters.
  EXPECT_EQ(AnsiUpperCase("Тихий берег ёж ґ é"), "ТИХИЙ БЕРЕГ ЁЖ Ґ É");
  EXPECT_EQ(AnsiLowerCase("ТИХИЙ Ё Ї"), "тихий ё ї");
  EXPECT_TRUE(SameText("Button", "BUTTON"));
  // SameText folds only a to z, so the Cyrillic pair needs AnsiSameText.
  EXPECT_FALSE(SameText("Ж", "ж"));
  EXPECT_TRUE(AnsiSameText("Ж", "ж"));
  // Control characters such as \x01 are trimmed along with blanks and line ends.
  EXPECT_EQ(Trim(" \t\r\n x y \x01"), "x y");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x \n"), "  x");
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", rfReplaceAll), "a+b+c");
  // Without rfReplaceAll only the first match is replaced.
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", 0), "a+b-c");
  EXPECT_EQ(StringReplace("AbAB", "ab", "x", rfReplaceAll | rfIgnoreCase), "xx");
  // The digit count is a minimum, so -1 still gives 8 digits.
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
  EXPECT_EQ(IntToHex(std::int64_t{255}, 4), "00FF");
  // Pos is 1-based and returns 0 when not found.
  EXPECT_EQ(Pos("b", "abc"), 2);
  EXPECT_EQ(Pos("x", "abc"), 0);
}

TEST(SysUtils, FileNamePartsAcceptBothSeparatorsAndDriveColons) {
  struct Case {
    const char* name;
    const char* path;
    const char* dir;
    const char* file;
    const char* ext;
  };
  // Both separators count, and so does a drive colon. A drive root keeps its backslash in the dir.
  // The extension comes only from the last part, so "/a.b/c" has none.
  const Case cases[] = {
      {"C:\\Program Files\\x\\1.bat", "C:\\Program Files\\x\\", "C:\\Program Files\\x", "1.bat", ".bat"},
      {"/tmp/app/Params.ini", "/tmp/app/", "/tmp/app", "Params.ini", ".ini"},
      {"C:1.bat", "C:", "C:", "1.bat", ".bat"},
      {"C:\\1.bat", "C:\\", "C:\\", "1.bat", ".bat"},
      {"/a.b/c", "/a.b/", "/a.b", "c", ""},
      {"a\\b/c.tar.gz", "a\\b/", "a\\b", "c.tar.gz", ".gz"},
      {"noext", "", "", "noext", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractFilePath(c.name), c.path);
    EXPECT_EQ(ExtractFileDir(c.name), c.dir);
    EXPECT_EQ(ExtractFileName(c.name), c.file);
    EXPECT_EQ(ExtractFileExt(c.name), c.ext);
  }
  // A dot in a folder name is not an extension, so the new extension is added to "c".
  EXPECT_EQ(ChangeFileExt("a.b/c.txt", ".ini"), "a.b/c.ini");
  EXPECT_EQ(ChangeFileExt("a.b/c", ".ini"), "a.b/c.ini");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp"), "/tmp/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\x"), "C:\\x\\");
  // A delimiter that is already there is not doubled.
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp/"), "/tmp/");
}

// The result depends on the current directory, so only its shape is checked: absolute, with "."
// and ".." removed.
TEST(SysUtils, ExpandFileNameResolvesAgainstTheCurrentDirectory) {
  std::string expanded = ExpandFileName("sub/../x.txt");
  ASSERT_FALSE(expanded.empty());
  EXPECT_EQ(expanded[0], '/');
  EXPECT_EQ(ExtractFileName(expanded), "x.txt");
  EXPECT_EQ(expanded.find(".."), std::string::npos);
  EXPECT_EQ(ExpandFileName("/a/./b"), "/a/b");
}
