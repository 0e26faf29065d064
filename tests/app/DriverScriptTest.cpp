// The UI driver's script syntax and key names: what the program's other tests
// are written in.
#include <gtest/gtest.h>

#include "DriverScript.h"
#include "platform/core/WinFlags.h"
#include "KeyNames.h"
#include "ScriptParser.h"

TEST(DriverScript, ArgumentsAreBareQuotedOrCharacterCodes) {
  const std::vector<ScriptStep> steps = ParseScript(
      "# a whole-line comment\n"
      "\n"
      "  CLICK   sButton1   # and one after a step\r\n"
      "type sEdit2 \"D:\\a b\\gamedata.db0\"\n"
      "expect-text id:65535 \"say \"\"hi\"\"\"#13#10\"next\"\n"
      "click class:Button text:\"Обзор\"\n"
      "select-folder \"/tmp/out\"#10\"x\" #1056#1091\n");
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].verb, "click");
  EXPECT_EQ(steps[0].args, std::vector<std::string>{"sButton1"});
  EXPECT_EQ(steps[0].source, "CLICK   sButton1   # and one after a step");
  EXPECT_EQ(steps[1].args, (std::vector<std::string>{"sEdit2", "D:\\a b\\gamedata.db0"}));
  // Quoted pieces and #N codes that touch each other join into one argument with no separator.
  // Here "say ""hi""" gives say "hi", #13#10 adds CR LF, and "next" follows.
  EXPECT_EQ(steps[2].args, (std::vector<std::string>{"id:65535", "say \"hi\"\r\nnext"}));
  EXPECT_EQ(steps[3].args, (std::vector<std::string>{"class:Button", "text:Обзор"}));
  // #1056#1091 becomes the two letters Ру, so codes above 255 are accepted as character codes
  // rather than single bytes.
  EXPECT_EQ(steps[4].args, (std::vector<std::string>{"/tmp/out\nx", "Ру"}));
}

TEST(DriverScript, TestsQuoteAnyTextSoThatItReadsBack) {
  // The empty string covers a bare "" argument, and the tab, CR and LF in the fourth text go
  // through Q's #N branch.
  for (const std::string text : {"", "plain", "a \"quoted\" word", "line\r\nbreak\ttab", "C:\\Р.У.Б.Е.Ж. - Тихий"}) {
    const std::vector<ScriptStep> steps = ParseScript("print " + Q(text));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].args, std::vector<std::string>{text});
  }
}

TEST(DriverScript, MalformedScriptsNameTheLine) {
  for (const char* bad : {"ok\ntype sEdit1 \"open", "ok\nprint #0", "ok\nprint #99999999"}) {
    try {
      ParseScript(bad);
      // This is reached only when parsing did not throw, and the loop then goes on to the next
      // script.
      ADD_FAILURE() << bad;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Line(), 2) << bad;
    }
  }
}

TEST(DriverScript, KeysByName) {
  struct Case {
    const char* name;
    int vk;
    bool alt, ctrl, shift;
  } cases[] = {
      {"Enter", win::VK_RETURN, false, false, false}, {"tab", win::VK_TAB, false, false, false},
      {"Esc", win::VK_ESCAPE, false, false, false},   {"Alt+F4", win::VK_F4, true, false, false},
      {"Ctrl+Shift+A", 'A', false, true, true},       {"F12", win::VK_F12, false, false, false},
      {"7", '7', false, false, false},
  };
  // "tab" in lower case sits next to "Enter", so key names match without regard to case. Single
  // characters such as "7" and "A" map to their own character code.
  for (const Case& c : cases) {
    std::optional<KeyChord> chord = ParseKeyChord(c.name);
    ASSERT_TRUE(chord.has_value()) << c.name;
    EXPECT_EQ(chord->vk, c.vk) << c.name;
    EXPECT_EQ(chord->alt, c.alt) << c.name;
    EXPECT_EQ(chord->ctrl, c.ctrl) << c.name;
    EXPECT_EQ(chord->shift, c.shift) << c.name;
  }
  // An empty name, a function key past F12, an unknown modifier, a modifier with no key and a
  // near-miss like "Enterr" are all rejected, so a name must match whole, not by prefix.
  for (const char* bad : {"", "F13", "Hyper+A", "Alt+", "Enterr"}) EXPECT_FALSE(ParseKeyChord(bad)) << bad;
}
