/*
 * Tests two ini-file readers: TMemIniFile, which parses text into memory and changes the file only
 * when UpdateFile is called, and TIniFile, whose writes are seen by its next read. Lines copies a
 * TStrings into a vector so whole lists can be compared in one assertion, and FromText parses a
 * string without touching the disk. The tests cover parsing rules, typed reads, the written file
 * format and the error for a failed write.
 */
#include "framework/core/TMemIniFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempDir.h"
#include "framework/core/Exception.h"
#include "framework/core/TIniFile.h"

namespace {

std::vector<std::string> Lines(const TStrings& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.Count(); ++i) out.push_back(s[i]);
  return out;
}

// Parses from a string list, so no file is involved.
TMemIniFile FromText(const std::string& text) {
  TStringList lines;
  lines.SetText(text);
  return TMemIniFile(lines);
}

}  // namespace

TEST(MemIniFile, ReadingRules) {
  const std::string text =
      "orphan=before any section\r\n"
      "  [ GLOBALINFO ]  \r\n"
      "VERSION = 5.41\r\n"
      "; COMMENT=1\r\n"
      "\r\n"
      "\tAUTHOR\t=  Some One  \r\n"
      "GRADIENT=a=b=c\r\n"
      "JUSTAWORD\r\n"
      "EMPTY=\r\n"
      "[Button]\r\n"
      "Color=$FF\r\n"
      "HEX=0x10\r\n"
      "BAD=12px\r\n"
      "SHOWFOCUS=true\r\n"
      "[Кнопка]\r\n"
      "Цвет=1\r\n"
      "[BUTTON]\r\n"
      "Color=7\r\n"
      "Extra=only in the second\r\n";
  TMemIniFile ini = FromText(text);
  struct Case {
    const char* section;
    const char* key;
    const char* value;  // nullptr: the default comes back
  };
  const Case cases[] = {
      {"GLOBALINFO", "VERSION", "5.41"},         // blanks around "=" go
      {"globalinfo", "version", "5.41"},         // case-insensitive section and key
      {"GLOBALINFO", "AUTHOR", "Some One"},      // the line is trimmed, tabs included
      {"GLOBALINFO", "GRADIENT", "a=b=c"},       // the first "=" splits
      {"GLOBALINFO", "EMPTY", ""},               // present but empty
      {"GLOBALINFO", "; COMMENT", nullptr},      // comments are skipped
      {"GLOBALINFO", "JUSTAWORD", nullptr},      // a line without "=" is no key
      {"GLOBALINFO", "orphan", nullptr},         // lines before the first section
      {"", "orphan", nullptr},
      {"BUTTON", "COLOR", "$FF"},                // the first of two equal sections...
      {"BUTTON", "Extra", nullptr},              // ...hides the second
      {"кнопка", "ЦВЕТ", "1"},                   // Cyrillic ignores case too
      {"NOSECTION", "VERSION", nullptr},
  };
  // SCOPED_TRACE labels each failure with its section and key, since every case shares one
  // assertion.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    // The "<default>" marker tells a missing key apart from a key whose value is empty.
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.value ? c.value : "<default>");
  }

  TStringList names;
  ini.ReadSections(names);
  // Section names keep their spelling and file order, and both sections spelled Button and BUTTON
  // are listed.
  EXPECT_EQ(Lines(names), (std::vector<std::string>{"GLOBALINFO", "Button", "Кнопка", "BUTTON"}));
  ini.ReadSection("GLOBALINFO", names);
  // JUSTAWORD and the comment line are not keys, so neither is listed.
  EXPECT_EQ(Lines(names), (std::vector<std::string>{"VERSION", "AUTHOR", "GRADIENT", "EMPTY"}));
  ini.ReadSectionValues("Button", names);
  EXPECT_EQ(Lines(names), (std::vector<std::string>{"Color=$FF", "HEX=0x10", "BAD=12px", "SHOWFOCUS=true"}));

  // Both a $ prefix and a 0x prefix read as hex: $FF gives 255 and 0x10 gives 16, while 12px,
  // which is not wholly a number, gives the default.
  EXPECT_EQ(ini.ReadInteger("Button", "Color", -1), 255);
  EXPECT_EQ(ini.ReadInteger("Button", "HEX", -1), 16);
  EXPECT_EQ(ini.ReadInteger("Button", "BAD", -1), -1);
  EXPECT_EQ(ini.ReadInteger("Button", "missing", 6), 6);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("GLOBALINFO", "VERSION", 0), 5.41);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("GLOBALINFO", "AUTHOR", 1.5), 1.5);
  EXPECT_TRUE(ini.ReadBool("Button", "Color", false));    // a nonzero integer
  EXPECT_FALSE(ini.ReadBool("Button", "SHOWFOCUS", false));  // not an integer: the default
  EXPECT_TRUE(ini.SectionExists("button"));
  EXPECT_FALSE(ini.SectionExists("nope"));
  EXPECT_TRUE(ini.ValueExists("GLOBALINFO", "empty"));
  EXPECT_FALSE(ini.ValueExists("GLOBALINFO", "JUSTAWORD"));
}

TEST(MemIniFile, WritesStayInMemoryUntilUpdateFile) {
  TempDir dir;
  dir.Write("a.ini", "[S]\r\nk=1\r\n");
  TMemIniFile ini(dir.File("a.ini"));
  // Section and key match without regard to case, so writing s/K replaces the value of S/k, and
  // the file later shows the key spelled K.
  ini.WriteString("s", "K", "2");
  ini.WriteInteger("S", "n", -5);
  ini.WriteBool("T", "b", true);
  ini.WriteString("T", "Имя", "Тест");
  // The file still holds its first contents, because writes only change memory.
  EXPECT_EQ(dir.Read("a.ini"), "[S]\r\nk=1\r\n");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "2");
  ini.DeleteKey("S", "n");
  EXPECT_FALSE(ini.ValueExists("S", "n"));
  ini.UpdateFile();
  // The deleted key n is absent, true is written as 1, each section ends with a blank line, and
  // the non-ASCII key and value are stored as the bytes shown here rather than as spelled in the
  // source.
  EXPECT_EQ(dir.Read("a.ini"), "[S]\r\nK=2\r\n\r\n[T]\r\nb=1\r\n\xC8\xEC\xFF=\xD2\xE5\xF1\xF2\r\n\r\n");
  // EraseSection ignores case as well: "t" removes T.
  ini.EraseSection("t");
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(Lines(sections), (std::vector<std::string>{"S"}));

  // A file that does not exist reads as empty instead of failing.
  TMemIniFile missing(dir.File("none.ini"));
  EXPECT_EQ(missing.ReadString("a", "b", "d"), "d");
}

TEST(IniFile, ReadsAndWritesThroughTheProfileFunctions) {
  TempDir dir;
  std::string file = dir.File("Params.ini");
  // Nothing has been written yet, so the first read returns the default.
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Path", "In", "C:\\default"), "C:\\default");
  ini.WriteString("Path", "In", "D:\\a b\\gamedata.db0");
  ini.WriteString("Path", "Out", "Тихий Берег");
  ini.WriteInteger("Other", "N", 12);
  // Section and key lookups ignore case here as well.
  EXPECT_EQ(ini.ReadString("path", "in", ""), "D:\\a b\\gamedata.db0");
  EXPECT_EQ(ini.ReadString("Path", "Out", ""), "Тихий Берег");
  EXPECT_EQ(ini.ReadInteger("Other", "N", 0), 12);
  TStringList list;
  ini.ReadSections(list);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Path", "Other"}));
  ini.ReadSection("Path", list);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"In", "Out"}));
  ini.ReadSectionValues("Path", list);
  EXPECT_EQ(list[1], "Out=Тихий Берег");
  ini.DeleteKey("Path", "In");
  EXPECT_FALSE(ini.ValueExists("Path", "In"));
  ini.EraseSection("Other");
  EXPECT_FALSE(ini.SectionExists("Other"));

  // A value longer than the buffer is cut to 2047 characters.
  ini.WriteString("Path", "Long", std::string(3000, 'x'));
  EXPECT_EQ(ini.ReadString("Path", "Long", "").size(), 2047u);
}

TEST(IniFile, AFailedWriteNamesTheFile) {
  TempDir dir;
  // The folder is never created, so the write fails and the message carries the full path given.
  std::string file = dir.File("missing-folder/Params.ini");
  TIniFile ini(file);
  try {
    ini.WriteString("Path", "In", "x");
    ADD_FAILURE();
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + file);
  }
}
