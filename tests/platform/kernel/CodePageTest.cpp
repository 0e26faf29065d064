/*
 * Tests the byte-to-text conversions between UTF-8 and the two single-byte code pages the platform
 * knows, 1251 for ANSI and 866 for OEM, together with the Win32 wide-character calls built on
 * them. The round-trip tables check both directions for each sample. An exhaustive loop proves
 * that each page maps all 256 bytes one-to-one. Refusals are checked for both text the page cannot
 * hold and malformed UTF-8: a refused conversion leaves the output untouched and sets
 * ERROR_NO_UNICODE_TRANSLATION.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/kernel/Kernel.h"

namespace win {
namespace {

// One sample, as UTF-8 text and as the code page's bytes; each is checked to convert into the
// other.
struct RoundTrip {
  const char* what;
  std::string utf8;
  std::string bytes;
};

TEST(CodePage, AnsiTextsRoundTrip) {
  const RoundTrip cases[] = {
      {"ASCII and controls", "C:\\a b\t\r\n", "C:\\a b\t\r\n"},
      {"Russian", "Тихий Берег", "\xD2\xE8\xF5\xE8\xE9 \xC1\xE5\xF0\xE5\xE3"},
      {"Yo", "Ёё", "\xA8\xB8"},
      {"other Cyrillic", "ЂЏђџЎўЈҐґЄєЇїІіЅѕ", "\x80\x8F\x90\x9F\xA1\xA2\xA3\xA5\xB4\xAA\xBA\xAF\xBF\xB2\xB3\xBD\xBE"},
      {"signs", "€‚„…†‡‰‹›‘’“”•–—™№§©«»°±µ¶·", "\x88\x82\x84\x85\x86\x87\x89\x8B\x9B\x91\x92\x93\x94\x95\x96\x97\x99"
                                              "\xB9\xA7\xA9\xAB\xBB\xB0\xB1\xB5\xB6\xB7"},
      {"no-break space and soft hyphen", "\xC2\xA0\xC2\xAD", "\xA0\xAD"},
      {"the undefined byte", "\xC2\x98", "\x98"},
      {"empty", "", ""},
  };
  // The forward conversion must succeed and produce exactly the bytes; the reverse must give back
  // exactly the UTF-8.
  for (const RoundTrip& c : cases) {
    std::string out;
    EXPECT_TRUE(Utf8ToAnsi(c.utf8, out)) << c.what;
    EXPECT_EQ(out, c.bytes) << c.what;
    EXPECT_EQ(AnsiToUtf8(c.bytes), c.utf8) << c.what;
  }
}

TEST(CodePage, OemTextsRoundTrip) {
  const RoundTrip cases[] = {
      {"Russian", "Привет, Ёж", "\x8F\xE0\xA8\xA2\xA5\xE2, \xF0\xA6"},
      {"box drawing", "╔═╗║╚╝░▒▓█", "\xC9\xCD\xBB\xBA\xC8\xBC\xB0\xB1\xB2\xDB"},
      {"signs", "°∙·√№¤■\xC2\xA0", "\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"},
  };
  for (const RoundTrip& c : cases) {
    std::string out;
    EXPECT_TRUE(Utf8ToOem(c.utf8, out)) << c.what;
    EXPECT_EQ(out, c.bytes) << c.what;
    EXPECT_EQ(OemToUtf8(c.bytes), c.utf8) << c.what;
  }
}

// Every byte maps to its own character and back, so a mistyped or missing
// table entry shows up here.
TEST(CodePage, EveryByteHasItsOwnCharacter) {
  // In each page, every byte must decode to its own UTF-8 string and encode straight back;
  // set::insert returning false reveals two bytes sharing one character.
  for (UINT page : {CP_ANSI_1251, CP_OEM_866}) {
    std::set<std::string> seen;
    for (int b = 0; b < 256; ++b) {
      std::string byte(1, static_cast<char>(b)), utf8, back;
      ASSERT_TRUE(CodePageToUtf8(page, byte, utf8));
      EXPECT_TRUE(seen.insert(utf8).second) << page << ": byte " << b << " shares its character";
      ASSERT_TRUE(Utf8ToCodePage(page, utf8, back));
      EXPECT_EQ(back, byte) << page << ": byte " << b;
    }
  }
}

// Characters the page lacks and malformed UTF-8 are refused the same way, with the same error
// code.
TEST(CodePage, RefusesWhatTheCodePageCannotHoldAndInvalidUtf8) {
  const struct {
    const char* what;
    std::string utf8;
  } cases[] = {
      {"Japanese", "日本"},
      {"Latin e acute", "caf\u00E9"},
      {"emoji", "\U0001F600"},
      {"replacement character", "\uFFFD"},
      {"overlong slash", "\xC0\xAF"},
      {"overlong NUL", "\xC0\x80"},
      {"surrogate", "\xED\xA0\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
      {"cut two-byte sequence", "ab\xD0"},
      {"cut three-byte sequence", "\xE2\x82"},
      {"stray continuation byte", "a\x80"},
      {"invalid lead byte", "\xFF"},
  };
  for (const auto& c : cases) {
    // The sentinel proves that a refused conversion writes nothing into the output.
    std::string out = "untouched";
    SetLastError(0);
    EXPECT_FALSE(Utf8ToAnsi(c.utf8, out)) << c.what;
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION) << c.what;
    EXPECT_EQ(out, "untouched") << c.what;
  }
  std::string out;
  EXPECT_FALSE(Utf8ToOem("€", out));  // in 1251 but not in 866
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
  EXPECT_TRUE(IsValidUtf8("Ж\U0001F600"));
  // 437 is not among the supported pages, so the call fails with ERROR_INVALID_PARAMETER rather
  // than a translation error.
  EXPECT_FALSE(Utf8ToCodePage(437, "a", out));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CodePage, WideConversions) {
  // UTF-8 to UTF-16 with a surrogate pair; size 0 asks for the length.
  const char* text = "Ж\U0001F600";
  // A length of -1 converts through the terminating NUL: Ж is one UTF-16 unit, the emoji is a
  // surrogate pair of two, and the NUL is one, 4 in all.
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0), 4);  // Ж, pair, NUL
  WCHAR wide[4];
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 4), 4);
  EXPECT_EQ(std::u16string(wide, 3), u"Ж\U0001F600");
  // Three units cannot hold all four, so the call returns 0 and sets ERROR_INSUFFICIENT_BUFFER.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // With MB_ERR_INVALID_CHARS the invalid byte fails the whole call instead of being replaced.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, wide, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  // CP_ACP goes through 1251; the second byte is the one the round-trip table calls undefined, and
  // it comes back as the code point with the same value.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xC6\x98", 2, wide, 4), 2);
  EXPECT_EQ(std::u16string(wide, 2), u"Ж\x0098");

  // Back to 1251: a character it lacks fails unless the caller asks to be told.
  char bytes[8];
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"Жx", 2, bytes, 8, nullptr, nullptr), 2);
  EXPECT_EQ(std::string(bytes, 2), "\xC6x");
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"Ж日", 2, bytes, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  BOOL used = FALSE;
  // Given a default character, the call puts "#" in place of the missing one and reports the
  // substitution through used.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"Ж日", 2, bytes, 8, "#", &used), 2);
  EXPECT_EQ(std::string(bytes, 2), "\xC6#");
  EXPECT_TRUE(used);
  // A size query with -1 counts the NUL: 2 bytes for Ж, 4 for the emoji and 1 for the NUL make 7.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"Ж\U0001F600", -1, nullptr, 0, nullptr, nullptr), 7);
}

}  // namespace
}  // namespace win
