/*
 * Checks the UTF-8 decoder against a table of valid and malformed inputs, then checks that
 * encoding a decoded string gives back its bytes and that a byte prefix is never cut inside a
 * multi-byte sequence.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace win {

TEST(Utf8, DecodesValidTextAndReplacesEachBrokenPart) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
  };
  // The expected values set the replacement rule: a sequence cut short yields one U+FFFD, as
  // "truncated before ascii" shows, while bytes rejected after a lead byte yield one per byte, as
  // the overlong and surrogate cases show.
  const Case cases[] = {
      {"ascii", "Ok:", U"Ok:"},
      {"cyrillic", "В папку", U"В папку"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"lone continuation", "a\x80z", U"a\uFFFDz"},
      {"invalid lead bytes", "\xC0\xC1\xF5\xFF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"overlong slash", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated at the end", "ab\xD0", U"ab\uFFFD"},
      {"truncated before ascii", "\xE2\x82x", U"\uFFFDx"},
      {"embedded NUL kept", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

TEST(Utf8, EncodeRoundTripsAndPrefixNeverSplitsASequence) {
  const std::string text = "Ж\U0001F600z";  // 2 + 4 + 1 bytes
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
  // Letters start at bytes 0, 2 and 6, so a limit is rounded down to one of those: a limit of 5
  // falls inside the four-byte sequence and keeps 2.
  EXPECT_EQ(Utf8PrefixLength(text, 1), 0u);
  EXPECT_EQ(Utf8PrefixLength(text, 2), 2u);
  EXPECT_EQ(Utf8PrefixLength(text, 5), 2u);
  EXPECT_EQ(Utf8PrefixLength(text, 6), 6u);
  EXPECT_EQ(Utf8PrefixLength(text, 100), text.size());
}

}  // namespace win
