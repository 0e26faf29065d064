/*
 * Tests TextLayout's line building with a fake advance function, so every expected width can be
 * worked out by hand. Build takes decoded text, DT_ flags, a width, a tab width and the advance
 * callback. It returns LayoutLine entries holding each line's characters, per-character advances
 * and width. StripPrefixes handles the access-key ampersands on its own. Results are encoded back
 * to UTF-8 so cases can be written as plain strings.
 */
#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

#include "platform/core/WinFlags.h"
#include "platform/text/Utf8.h"

namespace win {

namespace {

// Every character 10 px wide, the space 5: lines are easy to reason about.
int FakeAdvance(char32_t c) { return c == U' ' ? 5 : 10; }

// Returns each built line's characters as UTF-8. tabWidth defaults to 40 px.
std::vector<std::string> Lines(const std::string& text, UINT format, int width, int tabWidth = 40) {
  std::vector<std::string> out;
  for (const LayoutLine& line : TextLayout::Build(DecodeUtf8(text), format, width, tabWidth, FakeAdvance))
    out.push_back(EncodeUtf8(line.chars));
  return out;
}

using L = std::vector<std::string>;

}  // namespace

TEST(TextLayout, BreaksLinesLikeThePlatform) {
  struct Case {
    const char* name;
    const char* text;
    UINT format;
    int width;
    L expected;
  };
  // Breaks are CR, LF or CR LF, but CR LF CR counts as two, and a trailing break adds no empty
  // line. Without DT_EDITCONTROL a word wider than the line overflows on a line of its own; with
  // it, "abcdef" at 30 px is cut into "abc" and "def". Prefixes go first: "&a b" is 20+5+10 = 35 >
  // 25, so "b" wraps, where an unstripped "&&a" alone would be 30 and not fit.
  const Case cases[] = {
      {"explicit breaks of every kind", "a\rb\nc\r\nd", DT_NOPREFIX, 1000, {"a", "b", "c", "d"}},
      {"CR LF CR is two breaks", "a\r\n\rb", DT_NOPREFIX, 1000, {"a", "", "b"}},
      {"a final break opens no line", "ab\n", DT_NOPREFIX, 1000, {"ab"}},
      {"single line keeps breaks in the line", "a\nb", DT_SINGLELINE, 1000, {"a\nb"}},
      {"no wrapping without DT_WORDBREAK", "aa bb cc", 0, 30, {"aa bb cc"}},
      // "aa bb" is 45 px: fits in 45, not in 44.
      {"wrap at the last space that fits", "aa bb cc", DT_WORDBREAK, 45, {"aa bb", "cc"}},
      {"wrap one px short", "aa bb cc", DT_WORDBREAK, 44, {"aa", "bb", "cc"}},
      {"spaces at a break vanish", "aa    bb", DT_WORDBREAK, 30, {"aa", "bb"}},
      {"leading spaces of a paragraph stay", "  aa", DT_WORDBREAK, 1000, {"  aa"}},
      {"a long word overflows", "x abcdef y", DT_WORDBREAK, 30, {"x", "abcdef", "y"}},
      {"edit control cuts long words", "x abcdef y", DT_WORDBREAK | DT_EDITCONTROL, 30, {"x", "abc", "def", "y"}},
      {"zero width: a word per line", "a b c", DT_WORDBREAK, 0, {"a", "b", "c"}},
      {"wrapping inside paragraphs", "aa bb\ncc dd", DT_WORDBREAK, 30, {"aa", "bb", "cc", "dd"}},
      {"prefix stripped before wrapping", "&&a b", DT_WORDBREAK, 25, {"&a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.format, c.width), c.expected) << c.name;
}

TEST(TextLayout, AccessKeyPrefixes) {
  struct Case {
    const char* text;
    bool hide;
    const char* chars;
    std::vector<std::uint8_t> underlined;
  };
  // A lone trailing '&' vanishes. "&&&x" turns the pair into a literal '&' and lets the third
  // ampersand mark x. With hide set, the ampersands are stripped but every mark stays 0. marks
  // holds one entry per output character.
  const Case cases[] = {
      {"&Open", false, "Open", {1, 0, 0, 0}},
      {"a&&b", false, "a&b", {0, 0, 0}},
      {"ab&", false, "ab", {0, 0}},
      {"&a&b", false, "ab", {0, 1}},  // one access key: the last one
      {"&&&x", false, "&x", {0, 1}},
      {"&Open", true, "Open", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::u32string chars;
    std::vector<std::uint8_t> marks;
    TextLayout::StripPrefixes(DecodeUtf8(c.text), c.hide, chars, marks);
    EXPECT_EQ(EncodeUtf8(chars), c.chars) << c.text;
    EXPECT_EQ(marks, c.underlined) << c.text;
  }
}

// Tab stops are multiples of tabWidth counted from the line start. After "a" (x = 10) the tab
// advances 30 to reach 40. After "abcd" x is already 40, so the tab goes a full 40 to 80.
TEST(TextLayout, TabsReachTheNextStopFromTheLineStart) {
  auto lines = TextLayout::Build(U"a\tb\nabcd\tc", DT_EXPANDTABS, 1000, 40, FakeAdvance);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].advances, (std::vector<int>{10, 30, 10}));
  EXPECT_EQ(lines[1].advances, (std::vector<int>{10, 10, 10, 10, 40, 10}));  // at a stop: a full tab
  EXPECT_EQ(TextLayout::Build(U"a\tb", 0, 1000, 40, FakeAdvance)[0].advances[1], 10);  // unexpanded: a character
}

TEST(TextLayout, EllipsesFitTheWidth) {
  struct Case {
    const char* text;
    UINT format;
    int width;
    const char* expected;
  };
  // Worked example: "abc..." is 30 + 30 = 60 px, so at 59 px it drops to "ab...". Path ellipsis
  // replaces the folder part and keeps the last segment: "C:...\file" is 10 characters, 100 px.
  // When there is no path to cut, "nopath" is cut like end ellipsis to "n...", 40 px.
  const Case cases[] = {
      {"abcdefgh", DT_END_ELLIPSIS, 60, "abc..."},
      {"abcdefgh", DT_END_ELLIPSIS, 59, "ab..."},
      {"abc", DT_END_ELLIPSIS, 30, "abc"},        // fits: unchanged
      {"abcdefgh", DT_END_ELLIPSIS, 10, "..."},   // not even the dots fit: only the dots
      {"C:\\dir\\file", DT_PATH_ELLIPSIS, 100, "C:...\\file"},
      {"C:\\dir\\longfilename", DT_PATH_ELLIPSIS, 90, "...\\lo..."},
      {"nopath", DT_PATH_ELLIPSIS, 40, "n..."},
  };
  for (const Case& c : cases) {
    auto lines = TextLayout::Build(DecodeUtf8(c.text), c.format | DT_NOPREFIX, c.width, 40, FakeAdvance);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(EncodeUtf8(lines[0].chars), c.expected) << c.text << " in " << c.width;
    // When only the 30 px dots remain they may be wider than the width, so the width check is
    // skipped for that result.
    if (EncodeUtf8(lines[0].chars) != "...") {
      EXPECT_LE(lines[0].width, c.width) << c.text;
    }
  }
}

}  // namespace win
