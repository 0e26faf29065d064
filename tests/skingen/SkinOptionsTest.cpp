// The internal skin's Options.dat: it must agree with the piece table and hold the values the
// program relies on.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "OptionsCheck.h"

namespace {

// Reads the skin file once per test process into a function-local static, so every test below
// shares one read. ReadFile throws std::runtime_error if the file cannot be opened, which fails
// the first test that calls this.
const std::string& OptionsBytes() {
  static const std::string bytes = ReadFile(UG_SOURCE_DIR "/skins/steam/Options.dat");
  return bytes;
}

// Parses the shared bytes once, with the same reader the checks use. Lookups through this IniText
// compare section and key names without regard to letter case.
const IniText& Options() {
  static const IniText ini = IniText::Parse(OptionsBytes());
  return ini;
}

// Returns the literal "<missing>" when the section or key is absent, so an EXPECT_EQ against a
// wanted value prints a readable mismatch instead of an empty string.
std::string Value(const std::string& section, const std::string& key) {
  std::string v;
  return Options().value(section, key, v) ? v : "<missing>";
}

// Each difference becomes its own non-fatal failure, so one run lists every format and table
// problem instead of stopping at the first.
TEST(SkinOptions, AgreesWithThePieceTableAndIsCrLfText) {
  for (const std::string& d : CheckTextFormat(OptionsBytes())) ADD_FAILURE() << d;
  for (const std::string& d : CompareReferences(Options(), SkinReferences())) ADD_FAILURE() << d;
}

TEST(SkinOptions, HoldsTheFixedValues) {
  struct Case {
    const char *section, *key, *value;
  } cases[] = {
      {"GLOBALINFO", "VERSION", "5.41"},
      {"GLOBALINFO", "MASTERBITMAP", "MASTER.BMP"},
      {"GLOBALINFO", "HOTCOLOR", "4804169"},
      {"GLOBALINFO", "HOTFONTCOLOR", "13816530"},
      {"GLOBALINFO", "FONTCOLOR", "11645361"},
      {"EDIT", "COLOR", "4804169"},
      {"EDIT", "HOTCOLOR", "4804169"},
      {"EDIT", "FONTCOLOR", "13816530"},
      {"EDIT", "HOTFONTCOLOR", "13816530"},
      {"BUTTON", "COLOR", "5396565"},
      {"BUTTON", "HOTCOLOR", "5396565"},
      {"BUTTON", "TRANSPARENCY", "100"},
      {"BUTTON", "HOTTRANSPARENCY", "100"},
      {"BUTTON", "FONTCOLOR", "12237498"},
      {"BUTTON", "HOTFONTCOLOR", "5289412"},
      {"BUTTON", "FADINGENABLED", "TRUE"},
      {"BUTTON", "FADINGITERATIONS", "20"},
      {"FORM", "RESERVEDBOOLEAN", "TRUE"},
      {"DIALOG", "RESERVEDBOOLEAN", "TRUE"},
      {"BUTTON_HUGE", "BORDERSMASK", "!BUTTONHUGE.BMP!3!1!0"},
  };
  // Streams the section and key into the failure message so a mismatch names the entry. Letter
  // case is not checked here because value() ignores it; the coverage test checks case separately.
  for (const Case& c : cases)
    EXPECT_EQ(Value(c.section, c.key), c.value) << c.section << "." << c.key;

  std::string suid;
  // SUID is read through value() directly, so a missing key and an empty value show up as separate
  // failures.
  EXPECT_TRUE(Options().value("GLOBALINFO", "SUID", suid));
  EXPECT_FALSE(suid.empty());
  EXPECT_FALSE(Value("GLOBALINFO", "AUTHOR").empty());
  EXPECT_FALSE(Value("GLOBALINFO", "DESCRIPTION").empty());

  // The button's border mask: three state images with a mask row.
  const std::string mask = Value("BUTTON", "BORDERSMASK");
  // ASSERT rather than EXPECT because substr(41, 1) on a shorter string would throw
  // std::out_of_range; stopping here keeps the later indexing in range.
  ASSERT_EQ(mask.size(), 48u);
  EXPECT_EQ(mask[0], '^');
  EXPECT_EQ(mask.substr(41, 1), "3");
  EXPECT_EQ(mask.substr(43, 1), "1");

  // TABCONTROLBOTTOM must hold exactly one entry. Keys keep file order, so keys[0] is the only
  // line written in that section.
  const IniSection* tab = Options().find("TABCONTROLBOTTOM");
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(tab->keys.size(), 1u);
  EXPECT_EQ(tab->keys[0].first, "PARENTCLASS");
  EXPECT_EQ(tab->keys[0].second, "PAGECONTROLBOTTOM");
}

TEST(SkinOptions, CoversEverySectionTheEngineAsksForOnceAndInUpperCase) {
  const char* names[] = {
      "GLOBALINFO", "FORM", "DIALOG", "FORMTITLE", "TITLEBAR", "MDIAREA", "BUTTON",
      "SPEEDBUTTON", "SPEEDBUTTON_SMALL", "TOOLBUTTON", "WEBBUTTON", "CHECKBOX", "RADIOBUTTON",
      "EDIT", "COMBOBOX", "COMBOBTN", "UPDOWNBTN", "GROUPBOX", "PANEL", "PANEL_LOW", "DIVIDER",
      "DIVIDERV", "SPLITTER", "GAUGE", "TRACKBAR", "PAGECONTROL", "PAGECONTROLBOTTOM",
      "PAGECONTROLLEFT", "PAGECONTROLRIGHT", "TABSHEET", "TABTOP", "TABBOTTOM", "TABLEFT",
      "TABRIGHT", "TOOLBAR", "STATUSBAR", "DRAGBAR", "BARTITLE", "COLHEADER", "MAINMENU",
      "MENUITEM", "MENULINE", "ICOLINE", "EXTRALINE", "SCROLLBAR1H", "SCROLLBAR1V",
      "SCROLLBAR2H", "SCROLLBAR2V", "SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT",
      "SCROLLBTNRIGHT", "SCROLLSLIDERH", "SCROLLSLIDERV",
      // The internal skin's own sections.
      "TABCONTROL", "TABCONTROLBOTTOM", "TABCONTROLLEFT", "TABCONTROLRIGHT", "PROGRESSH",
      "PROGRESSV", "BAR", "BARPANEL", "BUTTON_BIG", "BUTTON_HUGE", "HINT", "GRIPH",
      "VELLUMEDIT", "VELLUMCOMBOBOX"};
  // find() ignores case, so this proves only that each section is present. The loop below checks
  // that names are unique and upper case.
  for (const char* n : names) EXPECT_NE(Options().find(n), nullptr) << n;

  // Lookups at run time are case-sensitive and find the first of duplicates.
  std::set<std::string> seen;
  for (const IniSection& s : Options().sections()) {
    // insert returns false for a second occurrence. At run time only the first section of a name
    // would ever be found.
    EXPECT_TRUE(seen.insert(s.name).second) << "duplicate section " << s.name;
    // Only ASCII a–z are rejected, so digits, underscores and non-ASCII bytes pass.
    for (char ch : s.name) EXPECT_FALSE(ch >= 'a' && ch <= 'z') << s.name;
    for (const auto& [k, v] : s.keys)
      for (char ch : k) EXPECT_FALSE(ch >= 'a' && ch <= 'z') << s.name << "." << k;
  }
}

TEST(SkinOptions, ParentChainsEndAtExistingSections) {
  for (const IniSection& s : Options().sections()) {
    std::set<std::string> chain{s.name};
    std::string at = s.name, parent;
    // Follows PARENTCLASS links from each section. The chain starts with the section's own name,
    // so a self-reference or any loop fails the insert. ASSERT ends the test at the first problem,
    // which also keeps a cycle from looping forever.
    while (Options().value(at, "PARENTCLASS", parent)) {
      ASSERT_NE(Options().find(parent), nullptr) << at << " inherits from missing " << parent;
      ASSERT_TRUE(chain.insert(parent).second) << "cycle through " << parent;
      at = parent;
    }
  }
}

TEST(SkinOptions, ValuesParseAsTheLoaderReadsThem) {
  const std::set<std::string> colourKeys = {
      "COLOR", "HOTCOLOR", "FONTCOLOR", "HOTFONTCOLOR", "TRANSPARENCY", "HOTTRANSPARENCY",
      "GRADIENTPERCENT", "HOTGRADIENTPERCENT", "IMAGEPERCENT", "HOTIMAGEPERCENT",
      "FADINGITERATIONS", "FADINGINTERVALIN", "FADINGINTERVALOUT", "HOTTCBOTTOM",
      "SHADOW1COLOR", "SHADOW1OFFSET", "SHADOW1BLUR", "SHADOW1TRANSPARENCY", "BISPACE",
      "BIVALIGN", "BORDERCOLOR"};
  std::set<char> forms;
  for (const IniSection& s : Options().sections())
    for (const auto& [k, v] : s.keys) {
      const std::string where = s.name + "." + k + "=" + v;
      if (colourKeys.count(k)) {
        size_t used = 0;
        // std::stol reports in `used` how many characters it consumed. Requiring that count to
        // equal the whole length rejects trailing text such as "12px", which stol alone would
        // accept.
        EXPECT_NO_THROW((void)std::stol(v, &used)) << where;
        EXPECT_EQ(used, v.size()) << where;
      }
      if (k == "GRADIENTDATA" || k == "HOTGRADIENTDATA") {
        // Groups of five integers; a percent above 100 would be capped, so none is written.
        std::vector<long> fields;
        size_t at = 0;
        // Splits on ';' including the last field. For "1;2", `at` goes 0 → 2 → 4 and pushes 1 and
        // 2. An empty field gives an empty substr, on which stol throws and the test errors.
        while (at <= v.size()) {
          const size_t semi = std::min(v.find(';', at), v.size());
          fields.push_back(std::stol(v.substr(at, semi - at)));
          at = semi + 1;
        }
        // ASSERT so that the stride-five loop below reads whole groups only.
        ASSERT_EQ(fields.size() % 5, 0u) << where;
        int total = 0;
        // The third field of each group (indices 2, 7, 12, …) is the percent. Each percent must be
        // at most 100, and the percents of one value must sum to exactly 100, e.g. two groups with
        // 30 and 70.
        for (size_t i = 2; i < fields.size(); i += 5) {
          EXPECT_LE(fields[i], 100) << where;
          total += int(fields[i]);
        }
        EXPECT_EQ(total, 100) << where;
      }
      // Records which leading reference characters occur anywhere in the file. The final check
      // requires '@', '^', '~' and '!' each at least once and '#' never.
      if (!v.empty() && std::string("@^~!#").find(v[0]) != std::string::npos) forms.insert(v[0]);
      // No "#" references and no plain file names: every image goes through the table.
      EXPECT_EQ(v.find('#'), std::string::npos) << where;
      // Upper-cased copy so that ".bmp" in any letter case is caught.
      std::string upper = v;
      for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
      // MASTERBITMAP and values in the "!" form are exempt, because that form carries a file name,
      // as in BUTTON_HUGE's value above.
      if (k != "MASTERBITMAP" && v.rfind('!', 0) != 0) {
        EXPECT_EQ(upper.find(".BMP"), std::string::npos) << where;
      }
    }
  EXPECT_EQ(forms, (std::set<char>{'@', '^', '~', '!'}));
}

// The check itself: it must notice each way the file and the table can drift apart.
TEST(SkinOptionsCheck, ReportsEveryDifference) {
  // Built so that the parsed text below triggers each of the four reported kinds once. They arrive
  // in CompareReferences' order: table entries in table order first, then file references the
  // table does not make.
  const std::vector<Reference> table = {{"A", "GLYPHMASK", "@0000@0000@0009@0018@1@1"},
                                        {"B", "BORDERSMASK", "~0000~0000~0002~0002~01~0"},
                                        {"C", "PATTERN", "~0004~0000~0006~0002~01~0"}};
  // Section A's key is lower case, so it is found but reported as wrongly written. B's value
  // differs by one digit. Section C is absent, and D holds a reference the table does not make.
  const IniText ini = IniText::Parse(
      "[A]\r\nglyphmask = @0000@0000@0009@0018@1@1\r\n"   // the engine would not find it
      "[B]\r\nBORDERSMASK=~0000~0000~0002~0003~01~0\r\n"  // one digit off
      "[D]\r\nHOTPATTERN=^0000^0000\r\n");                // not in the table; C is missing
  const std::vector<std::string> d = CompareReferences(ini, table);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_NE(d[0].find("glyphmask"), std::string::npos) << d[0];
  EXPECT_NE(d[1].find("B.BORDERSMASK"), std::string::npos) << d[1];
  EXPECT_NE(d[2].find("[C]"), std::string::npos) << d[2];
  EXPECT_NE(d[3].find("D.HOTPATTERN"), std::string::npos) << d[3];

  // Plain LF line ends parse the same way; CompareReferences looks only at names and values, not
  // at the raw bytes.
  EXPECT_TRUE(CompareReferences(IniText::Parse("[A]\nGLYPHMASK=@0000@0000@0009@0018@1@1\n"),
                                {table[0]})
                  .empty());
}

TEST(SkinOptionsCheck, UpdateRewritesOnlyTableReferences) {
  const std::vector<Reference> table = {{"A", "GLYPHMASK", "@0000@0000@0009@0018@1@1"},
                                        {"A", "PATTERN", "~0004~0000~0006~0002~01~0"}};
  // The commented line before [A] and the entry in [B] also hold GLYPHMASK. Only [A]'s entry
  // matches a table section and key exactly, so only it is rewritten, keeping its surrounding
  // blanks and its CR LF.
  const std::string before =
      ";GLYPHMASK=@9999@9999@9999@9999@1@1\r\n[A]\r\nCOLOR=1\r\n"
      "  GLYPHMASK = @0001@0000@0009@0018@1@1 \r\nPATTERN=~0004~0000~0006~0002~01~0\r\n"
      "[B]\r\nGLYPHMASK=@0001@0000@0009@0018@1@1\r\n";
  // Starts at -1 to show that UpdateReferences resets the count. PATTERN already equals the
  // table's value, so the expected count is 1.
  int changed = -1;
  const std::string after = UpdateReferences(before, table, changed);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(after,
            ";GLYPHMASK=@9999@9999@9999@9999@1@1\r\n[A]\r\nCOLOR=1\r\n"
            "  GLYPHMASK = @0000@0000@0009@0018@1@1 \r\nPATTERN=~0004~0000~0006~0002~01~0\r\n"
            "[B]\r\nGLYPHMASK=@0001@0000@0009@0018@1@1\r\n");
}

TEST(SkinOptionsCheck, IniRulesAndLineEnds) {
  // Line by line: "X=…" comes before any section and is dropped; ";[HIDDEN]" is a comment; " [ ONE
  // ] " trims to section "ONE"; "  K =  a=b  " gives K → "a=b"; "[one]" starts a second section.
  const IniText ini = IniText::Parse(
      "X=before any section\r\n;[HIDDEN]\r\n [ ONE ] \r\n  K =  a=b  \r\n\r\n[one]\r\nK=second\r\n");
  // Two sections, because parsing keeps duplicate names; only lookups collapse them to the first.
  ASSERT_EQ(ini.sections().size(), 2u);
  std::string v;
  ASSERT_TRUE(ini.value("One", "k", v));
  EXPECT_EQ(v, "a=b");  // the first section of a name wins, the value keeps later "="
  // HIDDEN was commented out, so no such section exists.
  EXPECT_FALSE(ini.value("HIDDEN", "X", v));

  EXPECT_TRUE(CheckTextFormat("[A]\r\nK=1\r\n").empty());
  // Each malformed text yields exactly one report: a bare LF, a missing final line end, and the
  // 0x01 control byte.
  EXPECT_EQ(CheckTextFormat("[A]\r\nK=1\n").size(), 1u);
  EXPECT_EQ(CheckTextFormat("[A]\r\nK=1").size(), 1u);
  EXPECT_EQ(CheckTextFormat("[A]\r\nK=\x01\r\n").size(), 1u);
}

}  // namespace
