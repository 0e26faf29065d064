/*
 * Checks the two halves of writing the unpack line into 1.bat. UnpackCommandLine quotes both paths
 * exactly as given and doubles each percent sign. CheckScriptPath refuses a path that holds a
 * double quote, a control character or a character outside Windows-1251. Each refusal is an
 * Exception whose message names the field in «» and ends by saying 1.bat was not changed.
 */
#include <gtest/gtest.h>

#include "app/UnpackCommand.h"
#include "framework/core/Exception.h"

// Spaces, an empty path and a trailing backslash pass through untouched; only % changes, so
// "C:\100%\a.db" becomes "C:\100%%\a.db" and "%TEMP%" is not expanded when cmd runs the script.
TEST(UnpackCommand, LineQuotesBothPathsAsTheyStandAndDoublesPercent) {
  struct Case {
    std::string archive, folder, line;
  } cases[] = {
      {"D:\\a b\\gamedata.db0", "D:\\out", "converter.exe -unpack -xdb \"D:\\a b\\gamedata.db0\" -dir \"D:\\out\""},
      {"", "", "converter.exe -unpack -xdb \"\" -dir \"\""},
      {"  D:\\x.db  ", "D:\\", "converter.exe -unpack -xdb \"  D:\\x.db  \" -dir \"D:\\\""},
      {"C:\\100%\\a.db", "D:\\%TEMP%", "converter.exe -unpack -xdb \"C:\\100%%\\a.db\" -dir \"D:\\%%TEMP%%\""},
      {"C:\\Игры\\Рубеж.db1", "/tmp/out", "converter.exe -unpack -xdb \"C:\\Игры\\Рубеж.db1\" -dir \"/tmp/out\""},
  };
  for (const Case& c : cases) EXPECT_EQ(UnpackCommandLine(c.archive, c.folder), c.line) << c.archive;
}

TEST(UnpackCommand, PathsThatWouldBreakTheScriptAreRefusedNamingTheField) {
  struct Case {
    std::string path;
    const char* problem;  // a word of the message, nullptr: accepted
  } cases[] = {
      {"D:\\a b\\gamedata.db0", nullptr},
      {"", nullptr},
      {"C:\\Игры\\№ 1 «Рубеж» €.db", nullptr},  // all in Windows-1251
      {"D:\\a&b|c<d>e^f!.db", nullptr},          // inert inside the quotes
      {"D:\\a\"&calc&\".db", "кавычку"},
      {"D:\\a\nb", "управляющий"},
      {"D:\\a\rb", "управляющий"},
      {"D:\\a\tb", "управляющий"},
      {"D:\\a\x1b" "b", "управляющий"},
      {"D:\\a\x7f" "b", "управляющий"},
      {"D:\\a\u0085b", "управляющий"},  // NEL
      {"D:\\a\u0098b", "управляющий"},  // the one C1 character Windows-1251 would hold
      {"D:\\日本\\a.db", "Windows-1251: 日本"},
      {"D:\\ä.db", "Windows-1251: ä"},
      {"D:\\😀.db", "Windows-1251: 😀"},
  };
  for (const Case& c : cases) {
    // Every path is tried under both field names, since the message must name whichever field was
    // passed.
    for (const char* field : {kArchiveField, kFolderField}) {
      if (c.problem == nullptr) {
        EXPECT_NO_THROW(CheckScriptPath(c.path, field)) << c.path;
        continue;
      }
      try {
        CheckScriptPath(c.path, field);
        ADD_FAILURE() << "accepted: " << c.path;
      } catch (const Exception& e) {
        // Every refusal gets three checks: the field in guillemets, the word for the problem, and
        // a closing full stop.
        EXPECT_NE(e.Message().find(std::string("«") + field + "»"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find(c.problem), std::string::npos) << e.Message();
        EXPECT_EQ(e.Message().back(), '.') << e.Message();
      }
    }
  }
}

TEST(UnpackCommand, RefusalsReadAsTheUserSeesThem) {
  auto message = [](const std::string& path, const char* field) {
    try {
      CheckScriptPath(path, field);
    } catch (const Exception& e) {
      return e.Message();
    }
    return std::string("(accepted)");
  };
  EXPECT_EQ(message("a\"b", kArchiveField),
            "Путь в поле «Архив» содержит двойную кавычку, которая закончила бы аргумент команды. "
            "Файл 1.bat не изменён.");
  EXPECT_EQ(message("a\nb", kFolderField),
            "Путь в поле «В папку» содержит перевод строки или другой управляющий символ. Файл 1.bat не изменён.");
  // Unrepresentable characters are listed once each, in order of first appearance, and
  // representable ones are left out: "日a本日" is reported as 日本.
  EXPECT_EQ(message("日a本日", kFolderField),
            "Путь в поле «В папку» содержит символы, которых нет в кодировке Windows-1251: 日本. "
            "Файл 1.bat не изменён.");
}
