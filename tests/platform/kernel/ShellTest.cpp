/*
 * Tests two parts of the shell layer. CommandLineToArgs splits a command line the way the runtime
 * does, including its backslash-and-quote rules. ShellExecute is tested with a Launch fixture that
 * builds a temporary folder of recorder scripts standing in for wine and xdg-open, and points PATH
 * at whichever folder a test chooses. Each launch is confirmed by reading the recorder's output,
 * polled until its END marker appears. Failure cases check the legacy result codes together with
 * the matching last error, and confirm that nothing was started.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "TempFolder.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Shell.h"

namespace win {
namespace {

using test::TempFolder;

// Quotes can open and close in the middle of a word, an empty pair of quotes gives an empty
// argument, and a doubled quote inside quotes gives a literal quote.
TEST(CommandLineToArgs, SplitsLikeTheRuntime) {
  const struct {
    std::string line;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"a  b\tc", {"a", "b", "c"}},
      {"\"a b\" c", {"a b", "c"}},
      {"\"\"", {""}},
      {"x\"y z\"w", {"xy zw"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"C:\\a\\b\\ c", {"C:\\a\\b\\", "c"}},  // backslashes not before a quote stay
      {"a\\\\\"b c\"", {"a\\b c"}},           // 2n backslashes + quote: n and a group
      {"a\\\"b", {"a\"b"}},                   // 2n+1 backslashes + quote: n and a literal quote
      {"\"D:\\a b\\\" x", {"D:\\a b\" x"}},   // the classic trap of a trailing backslash
  };
  for (const auto& c : cases) EXPECT_EQ(CommandLineToArgs(c.line), c.args) << c.line;
}

// A folder of stand-ins for the tools the launcher looks for on PATH; each
// records its working directory and arguments, one per line, then "END".
class Launch : public ::testing::Test {
 protected:
  // PATH is saved for TearDown. The garbage file is executable but not a program, and noshell
  // names an interpreter that does not exist; PATH starts at bin, so the wine recorder is found.
  void SetUp() override {
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    for (const char* name : {"bin", "opener", "empty", "app", "other"})
      ASSERT_EQ(::mkdir(folder.Path(name).c_str(), 0755), 0);
    MakeRecorder("bin/wine", "wine.txt");
    MakeRecorder("opener/xdg-open", "opener.txt");
    MakeRecorder("other/tool.sh", "tool.txt");
    folder.Write("app/1.bat", "chcp 1251\r\n");
    folder.Write("other/2.bat", "pause\r\n");
    folder.Write("other/notes.txt", "text");
    folder.Write("other/garbage", "\x01\x02 not a program\n");
    ::chmod(folder.Path("other/garbage").c_str(), 0755);
    folder.Write("other/noshell", "#!/nonexistent/sh\necho\n");
    ::chmod(folder.Path("other/noshell").c_str(), 0755);
    UsePath("bin");
  }
  // PATH is restored so that no later test sees the temporary folder.
  void TearDown() override { ::setenv("PATH", savedPath_.c_str(), 1); }

  void MakeRecorder(const std::string& name, const std::string& record) {
    // The script writes its working directory, then each argument on a line of its own, then END,
    // into the record file.
    folder.Write(name, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo END; } > '" +
                           folder.Path(record) + "'\n");
    ::chmod(folder.Path(name).c_str(), 0755);
  }
  void UsePath(const std::string& sub) { ::setenv("PATH", folder.Path(sub).c_str(), 1); }

  // The recorder's lines, once it has finished writing them.
  std::vector<std::string> Record(const std::string& record) {
    // The launch runs on its own, so the file is polled up to 1000 times, 10 ms apart, and parsed
    // only once it ends in "END\n". For "a\nEND\n" the split gives "a" and "END", and END is then
    // dropped.
    for (int i = 0; i < 1000; ++i) {
      std::string text = folder.Read(record);
      if (text.size() >= 4 && text.compare(text.size() - 4, 4, "END\n") == 0) {
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
          std::size_t end = text.find('\n', start);
          lines.push_back(text.substr(start, end - start));
          start = end + 1;
        }
        lines.pop_back();  // END
        return lines;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << record << " was never written";
    return {};
  }

  // ShellExecute returns a status code inside the HINSTANCE; values above 32 mean success.
  static int Code(HINSTANCE result) { return static_cast<int>(HandleValue(result)); }

  TempFolder folder;
  std::string savedPath_;
};

TEST_F(Launch, BatchFileRunsThroughWineCmdInTheWorkingFolder) {
  // As the program's launcher calls it: backslash paths, the folder ending in one.
  std::string file = folder.Path("app") + "\\1.bat";
  std::string dir = folder.Path("app") + "\\";
  int code = Code(ShellExecute(nullptr, "open", file.c_str(), "-x \"a b\"", dir.c_str(), SW_SHOWDEFAULT));
  EXPECT_GT(code, 32);
  // The helper child is reaped at once and the started process is not ours.
  errno = 0;
  // waitpid reporting ECHILD shows that the test process has no child left, reaped or running.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  // The batch file is handed to wine as "cmd /c" with its name relative to the working folder, the
  // trailing backslash is gone, and the quoted parameter stays one argument.
  EXPECT_EQ(Record("wine.txt"),
            (std::vector<std::string>{folder.Path("app"), "cmd", "/c", "1.bat", "-x", "a b"}));
}

TEST_F(Launch, BatchFileOutsideTheWorkingFolderIsNamedOnDriveZ) {
  std::string file = folder.Path("other/2.bat");
  // A null verb is accepted in the same way as "open".
  ASSERT_GT(Code(ShellExecute(nullptr, nullptr, file.c_str(), "", folder.Path("app").c_str(), SW_SHOW)), 32);
  std::string windowsPath = "Z:" + file;
  for (char& c : windowsPath)
    if (c == '/') c = '\\';
  EXPECT_EQ(Record("wine.txt"), (std::vector<std::string>{folder.Path("app"), "cmd", "/c", windowsPath}));
}

TEST_F(Launch, WindowsProgramRunsThroughWine) {
  // A relative name is resolved against the working folder and passed to wine unchanged, with the
  // parameters split into separate arguments.
  folder.Write("app/converter.exe", "MZ");
  ASSERT_GT(Code(ShellExecute(nullptr, "open", "converter.exe", "-unpack -xdb", folder.Path("app").c_str(), 1)), 32);
  EXPECT_EQ(Record("wine.txt"),
            (std::vector<std::string>{folder.Path("app"), "converter.exe", "-unpack", "-xdb"}));
}

TEST_F(Launch, ExecutableRunsDirectlyWithItsParameters) {
  // A relative file is found in the working folder.
  int code = Code(ShellExecute(nullptr, "open", "tool.sh", "a \"b c\" d\\\"e", folder.Path("other").c_str(), 1));
  EXPECT_EQ(code, SE_SUCCESS);
  EXPECT_EQ(Record("tool.txt"), (std::vector<std::string>{folder.Path("other"), "a", "b c", "d\"e"}));
}

TEST_F(Launch, WithoutWineTheDesktopOpenerTakesTheFile) {
  // With only the opener on PATH, it receives the full file path alone, and the parameters are
  // dropped.
  UsePath("opener");
  std::string file = folder.Path("app/1.bat");
  ASSERT_GT(Code(ShellExecute(nullptr, "open", file.c_str(), "ignored", folder.Path("app").c_str(), 1)), 32);
  EXPECT_EQ(Record("opener.txt"), (std::vector<std::string>{folder.Path("app"), file}));
}

TEST_F(Launch, FailuresMapToTheShellsCodes) {
  const struct {
    const char* what;
    const char* verb;
    std::string file;
    std::string dir;
    const char* path;  // the folder put on PATH
    int code;
    DWORD error;
  } cases[] = {
      {"missing file", "open", "app/none.bat", "", "bin", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"missing bare name", "open", "none.bat", "app", "bin", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"missing folder of the file", "open", "nowhere/1.bat", "", "bin", SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
      {"missing working folder", "open", "app/1.bat", "nowhere", "bin", SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
      {"working folder is a file", "open", "app/1.bat", "other/notes.txt", "bin", SE_ERR_PNF,
       ERROR_PATH_NOT_FOUND},
      {"empty file name", "open", "", "", "bin", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"garbage executable", "open", "other/garbage", "", "bin", SE_ERR_BAD_FORMAT, ERROR_BAD_FORMAT},
      {"missing interpreter", "open", "other/noshell", "", "bin", SE_ERR_DLLNOTFOUND, ERROR_DLL_NOT_FOUND},
      {"unknown kind, no opener", "open", "other/notes.txt", "", "bin", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
      {"batch file, neither wine nor opener", "open", "app/1.bat", "", "empty", SE_ERR_NOASSOC,
       ERROR_NO_ASSOCIATION},
      {"folder, no opener", "open", "app", "", "bin", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
      {"verb without association", "print", "app/1.bat", "", "bin", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
  };
  for (const auto& c : cases) {
    UsePath(c.path);
    // Files are named from the test's folder unless a working folder is given.
    std::string file = c.file.empty() || !c.dir.empty() ? c.file : folder.Path(c.file);
    std::string dir = c.dir.empty() ? "" : folder.Path(c.dir);
    SetLastError(0);
    EXPECT_EQ(Code(ShellExecute(nullptr, c.verb, file.c_str(), "", dir.c_str(), SW_SHOWDEFAULT)), c.code)
        << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  // The wine recorder never wrote its file, so no case launched anything.
  EXPECT_FALSE(folder.Exists("wine.txt"));  // nothing was started
}

TEST_F(Launch, UnreadableFileIsAccessDenied) {
  folder.Write("app/secret.bat", "pause\r\n");
  // The file becomes unreadable while the folder stays searchable, so the failure comes from
  // reading the file.
  ASSERT_EQ(::chmod(folder.Path("app/secret.bat").c_str(), 0), 0);
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  std::string file = folder.Path("app/secret.bat");
  std::string dir = folder.Path("app");
  // The lambda returns the result code itself, which must be SE_ERR_ACCESSDENIED.
  int code = test::RunUnprivileged(
      [&] { return Code(ShellExecute(nullptr, "open", file.c_str(), "", dir.c_str(), SW_SHOWNORMAL)); });
  EXPECT_EQ(code, SE_ERR_ACCESSDENIED);
  EXPECT_FALSE(folder.Exists("wine.txt"));
}

}  // namespace
}  // namespace win
