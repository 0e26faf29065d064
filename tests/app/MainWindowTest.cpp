// The program end to end: the UI driver runs it on the headless screen in a
// process of its own, from a fresh executable folder, and the tests look at
// what it leaves there and what it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "AppFolder.h"
#include "DriverScript.h"
#include "platform/kernel/Kernel.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = "Unpacker";  // the application's title: the executable's name

// Lines joined with CR LF after each, in Windows-1251: how 1.bat and
// Params.ini are written.
std::string Lines(std::initializer_list<std::string> lines) {
  // For example, Lines({"a", "b"}) gives "a\r\nb\r\n" before Ansi converts it, so expected files
  // compare byte for byte.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return Ansi(text);
}

std::string ShippedScript() {
  // The script is read in binary so its line endings stay as stored; a missing file yields an
  // empty string.
  std::ifstream in(std::string(UG_SOURCE_DIR) + "/src/app/1.bat", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Unpacked(const std::string& archive, const std::string& folder) {
  // Paths are inserted verbatim, without the %-doubling the program applies, so this helper is
  // used only for paths with no %.
  return "converter.exe -unpack -xdb \"" + archive + "\" -dir \"" + folder + "\"";
}

// A script's steps for an error box: it is there with the application's
// title, shows `message`, and goes away with OK.
std::string ExpectBox(const std::string& message) {
  // The box check ends with expect-no-dialog, so the steps that follow run only after OK has
  // closed the box.
  return "dialog " + Q(kTitle) + "\nexpect-text id:65535 " + Q(message) + "\npress OK\nexpect-no-dialog\n";
}

// Steps showing that the program goes on: the window still takes input.
const std::string kGoesOn = "type sEdit2 \"still here\"\nexpect-text sEdit2 \"still here\"\n";

// On a nonzero exit code, the report carries both of the driver's output streams.
#define EXPECT_DRIVER_OK(result) \
  EXPECT_EQ((result).exitCode, 0) << "stdout:\n" << (result).out << "stderr:\n" << (result).err

}  // namespace

TEST(MainWindow, FirstRunShowsTheDefaultPathAndCreatesParamsIniAtExit) {
  AppFolder app;
  // expect-file runs before close and shows that no Params.ini exists while the program runs. The
  // check after Run shows that close wrote it.
  const DriverResult r = app.Run("expect-text sEdit2 " + Q(kDefault) + "\nexpect-text sEdit1 " + Q(kDefault) +
                                 "\nexpect-no-dialog\nexpect-file Params.ini missing\nclose\n");
  EXPECT_DRIVER_OK(r);
  // The file holds both keys set to kDefault, with the Cyrillic letters as single Windows-1251
  // bytes.
  EXPECT_EQ(app.ReadBytes("exe/Params.ini"), Lines({"[Path]", "In=" + kDefault, "Out=" + kDefault}));
}

TEST(MainWindow, TheWindowShowsItsLayoutAndTheUnpackButtonHasTheFocus) {
  AppFolder app;
  // tree main prints the window tree to the driver's stdout, which the loop below searches for
  // fixed fragments.
  const DriverResult r = app.Run(
      "tree main\n"
      "expect-text sLabel2 \"Архив:\"\nexpect-text sLabel1 \"В папку:\"\n"
      "expect-text Button1 \"Обзор\"\nexpect-text Button2 \"Обзор\"\nexpect-text sButton1 \"Распаковать\"\n"
      // Tab walks the tab order and comes back round.
      "expect-focus sButton1\nkey Tab\nexpect-focus sEdit1\nkey Tab\nexpect-focus sEdit2\n"
      "key Tab\nexpect-focus Button1\nkey Tab\nexpect-focus Button2\nkey Tab\nexpect-focus sButton1\n");
  EXPECT_DRIVER_OK(r);
  // Fragments leave out font-dependent sizes: the labels' far corners and the edits' bottom edge.
  // The buttons' corners are left+width and top+height, for example Button2's (184,32)-(265,53) is
  // 184+81 and 32+21.
  for (const char* line : {
           "TForm1 \"GUI FOR UNPACKER\" name=Form1 (470,281)-",
           " client=265x81 ",
           "  [TLabel] \"В папку:\" name=sLabel1 (0,38)-",
           "  [TLabel] \"Архив:\" name=sLabel2 (0,6)-",
           "  TButton \"Обзор\" name=Button1 (184,0)-(265,21) ",
           "  TButton \"Обзор\" name=Button2 (184,32)-(265,53) ",
           "  TButton \"Распаковать\" name=sButton1 (8,56)-(89,81) ",
           "name=sEdit2 (64,0)-(177,",
           "name=sEdit1 (64,32)-(177,",
       })
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(MainWindow, SavedPathsComeBackAndTheRestOfParamsIniSurvives) {
  AppFolder app;
  // Section and key names differ in case ([path], in, OUT), and OUT has spaces around '=' plus a
  // trailing space. The edits must still show the trimmed values.
  app.WriteAnsi("exe/Params.ini",
                "; settings of the unpacker\r\n[Other]\r\nKey=Value\r\n\r\n[path]\r\nin=D:\\Игры\\a.db0\r\n"
                "OUT = D:\\out \r\nExtra=1\r\n[Last]\r\nX=Y\r\n");
  // Only sEdit1 is changed, so at exit In keeps its loaded value and Out takes the new path.
  const DriverResult r = app.Run("expect-text sEdit2 \"D:\\Игры\\a.db0\"\nexpect-text sEdit1 \"D:\\out\"\n"
                                 "type sEdit1 \"E:\\Новая папка\"\nclose\n");
  EXPECT_DRIVER_OK(r);
  const std::string ini = app.ExeFile("Params.ini");
  auto read = [&](const char* section, const char* key) {
    char buffer[256];
    // Reading back through the profile API makes the lookup case-insensitive; "(missing)" would
    // show that a key was lost.
    win::GetPrivateProfileString(section, key, "(missing)", buffer, sizeof buffer, ini.c_str());
    return std::string(buffer);
  };
  EXPECT_EQ(read("Path", "In"), "D:\\Игры\\a.db0");
  EXPECT_EQ(read("Path", "Out"), "E:\\Новая папка");
  EXPECT_EQ(read("Path", "Extra"), "1");
  EXPECT_EQ(read("Other", "Key"), "Value");
  EXPECT_EQ(read("Last", "X"), "Y");
  const std::string bytes = app.ReadBytes("exe/Params.ini");
  // rfind(x, 0) == 0 means the file still starts with the comment, [Other] and the lower-case
  // [path] header exactly as they were. The values were therefore rewritten in place, not the file
  // regenerated.
  EXPECT_EQ(bytes.rfind(Ansi("; settings of the unpacker\r\n[Other]\r\nKey=Value\r\n\r\n[path]\r\n"), 0), 0u) << bytes;
  EXPECT_NE(bytes.find("\r\n[Last]\r\nX=Y\r\n"), std::string::npos) << bytes;
}

TEST(MainWindow, UnpackByMouseRewritesTheShippedScriptAndStartsIt) {
  AppFolder app;
  app.WriteBytes("exe/1.bat", ShippedScript());
  app.InstallRecordingWine();
  const DriverResult r = app.Run(
      "type sEdit2 \"D:\\a b\\gamedata.db0\"\ntype sEdit1 \"D:\\out\"\nclick sButton1\nexpect-no-dialog\n"
      // The paths are saved at exit only.
      "expect-file Params.ini missing\nclose\n");
  EXPECT_DRIVER_OK(r);
  // The shipped script is replaced by four lines: code page 1251, the unpack command with both
  // typed paths, code page 866, and pause.
  EXPECT_EQ(app.ReadBytes("exe/1.bat"),
            Lines({"chcp 1251", Unpacked("D:\\a b\\gamedata.db0", "D:\\out"), "chcp 866", "pause"}));
  // The log lists the working folder and then the started command: cmd, /c, 1.bat, one argument
  // per line.
  EXPECT_EQ(app.WaitForWineLog(), "cwd=" + app.Exe() + "\ncmd\n/c\n1.bat\n");
  EXPECT_EQ(app.ReadBytes("exe/Params.ini"), Lines({"[Path]", "In=D:\\a b\\gamedata.db0", "Out=D:\\out"}));
}

TEST(MainWindow, UnpackByEnterKeepsTheLinesAfterTheFourth) {
  AppFolder app;
  // Lines end in LF, CR or CR LF; the last one in nothing.
  app.WriteAnsi("exe/1.bat", "old 0\nold 1\rold 2\r\nold 3\nrem Распаковка архива\r\necho готово");
  app.WriteAnsi("exe/Params.ini", "[Path]\r\nIn=C:\\Игры\\Рубеж\\data.db0\r\nOut=C:\\Игры\\Рубеж\\Данные\r\n");
  app.InstallRecordingWine();
  // Nothing typed: Enter goes to the button that has the focus from the start.
  const DriverResult r = app.Run("key Enter\nexpect-no-dialog\n");
  EXPECT_DRIVER_OK(r);
  EXPECT_EQ(app.ReadBytes("exe/1.bat"),
            Lines({"chcp 1251", Unpacked("C:\\Игры\\Рубеж\\data.db0", "C:\\Игры\\Рубеж\\Данные"), "chcp 866", "pause",
                   "rem Распаковка архива", "echo готово"}));
  EXPECT_EQ(app.WaitForWineLog(), "cwd=" + app.Exe() + "\ncmd\n/c\n1.bat\n");
}

TEST(MainWindow, TheUnpackLineHoldsThePathsAsTyped) {
  struct Case {
    std::string archive, folder, line;
  } cases[] = {
      {"", "", "converter.exe -unpack -xdb \"\" -dir \"\""},
      {" D:\\a.db1 ", "D:\\", "converter.exe -unpack -xdb \" D:\\a.db1 \" -dir \"D:\\\""},
      // The interpreter would expand %...%; doubled, the unpacker gets the path as typed.
      {"C:\\100%\\a.db", "D:\\%TEMP%", "converter.exe -unpack -xdb \"C:\\100%%\\a.db\" -dir \"D:\\%%TEMP%%\""},
  };
  // Empty paths still give quoted empty arguments, and spaces at either end are kept. Each % is
  // doubled, so "100%" becomes "100%%" and "%TEMP%" becomes "%%TEMP%%".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh folder per case means every run starts from the shipped 1.bat.
    AppFolder app;
    app.WriteBytes("exe/1.bat", ShippedScript());
    app.InstallRecordingWine();
    const DriverResult r = app.Run("type sEdit2 " + Q(c.archive) + "\ntype sEdit1 " + Q(c.folder) +
                                   "\nclick sButton1\nexpect-no-dialog\n");
    EXPECT_DRIVER_OK(r);
    EXPECT_EQ(app.ReadBytes("exe/1.bat"), Lines({"chcp 1251", c.line, "chcp 866", "pause"}));
  }
}

TEST(MainWindow, BrowseForTheArchiveFillsOnlyItsEditAndListsOnlyDbFiles) {
  AppFolder app;
  app.MakeFolder("data/sub");
  // Under *.db*, a.db0, game.db and b.dbx should be listed, while notes.txt and db.txt, which lack
  // ".db" after their first letters, should not.
  for (const char* name : {"a.db0", "game.db", "b.dbx", "notes.txt", "db.txt"}) app.WriteBytes(std::string("data/") + name, "");
  const std::string data = app.Path("data");
  const DriverResult r = app.Run(
      "click Button1\ndialog \"Open\"\n"
      "items id:1136\n"                                  // the files of type: the one filter
      "select-file " + Q(data) + "\npress \"Open\"\n"    // into the data folder
      "items id:1120\n"
      "select-file " + Q(data + "/a.db0") + "\npress \"Open\"\nexpect-no-dialog\n"
      "expect-text sEdit2 " + Q(data + "/a.db0") + "\nexpect-text sEdit1 " + Q(kDefault) + "\n"
      // Cancel leaves the edit as it is.
      "click Button1\ndialog \"Open\"\nselect-file " + Q(data + "/game.db") + "\npress \"Cancel\"\nexpect-no-dialog\n"
      "expect-text sEdit2 " + Q(data + "/a.db0") + "\nexpect-text sEdit1 " + Q(kDefault) + "\n");
  EXPECT_DRIVER_OK(r);
  // The first items call prints the filter name. The second prints the folder's entries: sub
  // first, then the matching files in name order.
  EXPECT_EQ(r.out, "Rubezh Data Base\nsub\na.db0\nb.dbx\ngame.db\n");
}

TEST(MainWindow, BrowseForTheFolderFillsOnlyItsEdit) {
  AppFolder app;
  app.MakeFolder("data/out");
  const std::string out = app.Path("data/out");
  // The second opening is cancelled, so sEdit1 must keep the first choice and sEdit2 stays at
  // kDefault throughout.
  const DriverResult r = app.Run(
      "click Button2\ndialog \"Browse for Folder\"\nexpect-text id:14146 \"Выберите папку...\"\n"
      "select-folder " + Q(out) + "\npress OK\nexpect-no-dialog\n"
      "expect-text sEdit1 " + Q(out) + "\nexpect-text sEdit2 " + Q(kDefault) + "\n"
      "click Button2\ndialog \"Browse for Folder\"\nselect-folder " + Q(app.Path("data")) +
      "\npress Cancel\nexpect-no-dialog\n"
      "expect-text sEdit1 " + Q(out) + "\nexpect-text sEdit2 " + Q(kDefault) + "\n" + kGoesOn);
  EXPECT_DRIVER_OK(r);
}

// OpenDialog2 has no filter; the one open dialog the program shows has
// OpenDialog1's, and no other action of the window opens a dialog at all.
TEST(MainWindow, OnlyTheFilteredOpenDialogIsEverShown) {
  AppFolder app;
  app.WriteBytes("exe/1.bat", ShippedScript());
  app.InstallRecordingWine();
  // Each click may show at most its own dialog, and clicking sButton1 must leave no dialog open.
  const DriverResult r = app.Run("click Button1\ndialog \"Open\"\nitems id:1136\npress Cancel\nexpect-no-dialog\n"
                                 "click Button2\ndialog \"Browse for Folder\"\npress Cancel\nexpect-no-dialog\n"
                                 "click sButton1\nexpect-no-dialog\nclose\n");
  EXPECT_DRIVER_OK(r);
  // Only the one filter name was printed, so no other items listing took place.
  EXPECT_EQ(r.out, "Rubezh Data Base\n");
}

TEST(MainWindow, ScriptFailuresAreShownAndNothingIsWrittenOrStarted) {
  struct Case {
    const char* what;
    std::optional<std::string> script;  // 1.bat's bytes; nothing: no 1.bat
    std::string message;
  } cases[] = {
      {"missing", std::nullopt, ""},
      {"empty", std::string(), "List index out of bounds (0)"},
      {"one line", std::string("chcp 1251\r\n"), "List index out of bounds (1)"},
      {"two lines", std::string("a\r\nb"), "List index out of bounds (2)"},
      {"three lines", std::string("a\nb\nc\n"), "List index out of bounds (3)"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppFolder app;
    if (c.script) app.WriteBytes("exe/1.bat", *c.script);
    // The expected message includes this case's own folder path, so it is built per case here.
    if (c.message.empty())
      c.message = "Cannot open file \"" + app.ExeFile("1.bat") + "\". The system cannot find the file specified.";
    app.InstallRecordingWine();
    const DriverResult r = app.Run("click sButton1\n" + ExpectBox(c.message) + kGoesOn + "close\n");
    EXPECT_DRIVER_OK(r);
    // The script keeps its bytes, and wine.log never appears, so nothing was started.
    if (c.script)
      EXPECT_EQ(app.ReadBytes("exe/1.bat"), *c.script);
    else
      EXPECT_FALSE(app.Exists("exe/1.bat"));
    EXPECT_FALSE(app.Exists("wine.log"));
  }
}

TEST(MainWindow, AScriptThatCannotBeWrittenIsReportedAndNothingStarts) {
  AppFolder app;
  const std::string old = ShippedScript();
  app.WriteBytes("exe/1.bat", old);
  // A read-only 1.bat cannot be opened for writing. The message names the file and gives the
  // system's reason.
  app.Chmod("exe/1.bat", 0444);
  app.InstallRecordingWine();
  const DriverResult r =
      app.Run("type sEdit2 \"D:\\new.db0\"\nclick sButton1\n" +
              ExpectBox("Cannot create file \"" + app.ExeFile("1.bat") + "\". Access is denied.") + kGoesOn + "close\n");
  EXPECT_DRIVER_OK(r);
  EXPECT_EQ(app.ReadBytes("exe/1.bat"), old);
  EXPECT_FALSE(app.Exists("wine.log"));
}

// The disk fills up while the new script is written: the old one must stay
// whole, and nothing half-written may be left beside it.
TEST(MainWindow, AWriteThatFailsHalfwayLeavesTheOldScriptWhole) {
  AppFolder app;
  const std::string old = ShippedScript();
  app.WriteBytes("exe/1.bat", old);
  app.InstallRecordingWine();
  RunOptions options;
  // Params.ini, at 79 bytes, still fits under the limit, which is why it is the one other file
  // expected in exe/ afterwards.
  options.fileSizeLimit = 100;  // the new script needs 127 bytes, Params.ini 79
  const DriverResult r = app.Run("type sEdit2 \"D:\\a.db0\"\nclick sButton1\ndialog " + Q(kTitle) +
                                     "\nprint id:65535\npress OK\nexpect-no-dialog\nclose\n",
                                 options);
  EXPECT_DRIVER_OK(r);
  EXPECT_EQ(r.out.rfind("Cannot create file \"" + app.ExeFile("1.bat") + "\". ", 0), 0u) << r.out;
  EXPECT_EQ(app.ReadBytes("exe/1.bat"), old);
  EXPECT_FALSE(app.Exists("wine.log"));
  std::vector<std::string> left;
  // Only 1.bat and Params.ini may remain in exe/, so any temporary file from the failed write must
  // have been removed.
  for (const auto& entry : fs::directory_iterator(app.Exe())) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"1.bat", "Params.ini"}));
}

TEST(MainWindow, LaunchFailuresAreShownAfterTheScriptIsWritten) {
  struct Case {
    const char* what;
    std::optional<std::string> wine;  // the stand-in's bytes; nothing: no wine and no opener
    std::string message;
  } cases[] = {
      {"no program opens .bat files", std::nullopt, "Не найдено приложение связанной с данным расширением файла."},
      {"wine's interpreter is missing", std::string("#!/nonexistent/sh\n"),
       "Указанная dynamic-link library не найдена."},
      {"wine is not a program", std::string("\x7f" "ELF broken"), "Ошибка файла .EXE (не -Win32 .EXE или ошибка в .EXE)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppFolder app;
    app.WriteBytes("exe/1.bat", ShippedScript());
    if (c.wine) app.InstallTool("wine", *c.wine);
    const DriverResult r = app.Run("type sEdit2 \"D:\\x.db0\"\nclick sButton1\n" + ExpectBox(c.message) + kGoesOn +
                                       "close\n",
                                   RunOptions{/*onlyStandIns=*/true, 0});
    EXPECT_DRIVER_OK(r);
    // The script is rewritten before the launch fails, so every case still finds the four new
    // lines, with sEdit1 left at kDefault.
    EXPECT_EQ(app.ReadBytes("exe/1.bat"), Lines({"chcp 1251", Unpacked("D:\\x.db0", kDefault), "chcp 866", "pause"}));
  }
}

TEST(MainWindow, AParamsIniThatCannotBeWrittenIsReportedAndTheProgramStillEnds) {
  AppFolder app;
  const std::string old = Lines({"[Path]", "In=D:\\a.db0", "Out=D:\\out"});
  app.WriteBytes("exe/Params.ini", old);
  app.Chmod("exe/Params.ini", 0444);
  const DriverResult r = app.Run("type sEdit2 \"D:\\b.db0\"\nclose\n" +
                                 ExpectBox("Unable to write to " + app.ExeFile("Params.ini") + "."));
  EXPECT_DRIVER_OK(r);
  EXPECT_EQ(app.ReadBytes("exe/Params.ini"), old);
}

// Paths that would end the quoted argument, start another command, or turn
// into "?" in the script are refused before anything is written.
TEST(MainWindow, PathsThatWouldBreakTheScriptAreRefused) {
  struct Case {
    const char* what;
    std::string steps;
    std::string message;
  } cases[] = {
      {"a quote typed into the archive", "type sEdit2 \"D:\\a\"\"&calc&\"\"b.db0\"\n",
       "Путь в поле «Архив» содержит двойную кавычку, которая закончила бы аргумент команды. "
       "Файл 1.bat не изменён."},
      {"a folder whose name holds a line break",
       "click Button2\ndialog \"Browse for Folder\"\nselect-folder \"{root}/out\"#10\"del *\"\npress OK\n",
       "Путь в поле «В папку» содержит перевод строки или другой управляющий символ. Файл 1.bat не изменён."},
      {"a folder Windows-1251 cannot name", "type sEdit1 \"D:\\日本\"\n",
       "Путь в поле «В папку» содержит символы, которых нет в кодировке Windows-1251: 日本. Файл 1.bat не изменён."},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppFolder app;
    // The folder whose name holds a line break is made in every case, but only the second case
    // selects it.
    app.MakeFolder("out\ndel *");
    const std::string old = ShippedScript();
    app.WriteBytes("exe/1.bat", old);
    app.InstallRecordingWine();
    std::string steps = c.steps;
    // 6 is the length of "{root}", which is replaced by the folder root.
    if (std::size_t at = steps.find("{root}"); at != std::string::npos) steps.replace(at, 6, app.Root());
    // The user mends the paths and goes on (such a path could not be saved at exit either).
    const DriverResult r = app.Run(steps + "click sButton1\n" + ExpectBox(c.message) +
                                   "type sEdit2 \"D:\\a.db0\"\ntype sEdit1 \"D:\\out\"\nclose\n");
    EXPECT_DRIVER_OK(r);
    // The script is unchanged and nothing was started, so the refusal came before any write.
    EXPECT_EQ(app.ReadBytes("exe/1.bat"), old);
    EXPECT_FALSE(app.Exists("wine.log"));
  }
}
