/*
 * Tests TExecuteFile, which starts a file and either returns a numeric result or raises an
 * Exception with a fixed message. FailureMessage is checked over a range of results against
 * kListed. The fixture gives each test a fresh temporary folder, writes scripts and files there
 * with chosen permissions, and calls Execute through Failure. Failure returns the raised message,
 * or stores the returned result in FResult and returns an empty string. SetUp saves PATH and
 * TearDown restores it, because one test narrows PATH to change which opener is found.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "app/TExecuteFile.h"
#include "framework/core/Exception.h"
#include "platform/display/HeadlessDisplay.h"

namespace fs = std::filesystem;

namespace {

// The thirteen results the launcher raises for, with the words users know.
const std::map<int, std::string> kListed = {
    {0, "Недостаточно памяти или ресурсов."},
    {2, "Указанный файл не найден."},
    {3, "Указанный путь не найден."},
    {5, "Доступ к файлу запрещён."},
    {8, "Недостаточно памяти для завершения операции."},
    {11, "Ошибка файла .EXE (не -Win32 .EXE или ошибка в .EXE)."},
    {26, "Файл используется другим приложением."},
    {27, "The filename association is incomplete or invalid."},
    {28, "DDE транзакция не может быть завершина из-за тайм-аута."},
    {29, "Ошибка транзакции DDE."},
    {30, "Транзакция DDE не может быть завершена, потому что другая транзакция DDE находится в процессе "
         "выполнения."},
    {31, "Не найдено приложение связанной с данным расширением файла."},
    {32, "Указанная dynamic-link library не найдена."},
};

class ExecuteFileTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX in place, so pattern holds the created folder's name afterwards.
  // The headless display is set up before any launcher is built.
  void SetUp() override {
    win::Headless();
    std::string pattern = (fs::temp_directory_path() / "execute-file-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
    // getenv returns null when PATH is unset; an empty string is saved then, so TearDown sets PATH
    // to empty rather than removing it.
    FOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void TearDown() override {
    ::setenv("PATH", FOldPath.c_str(), 1);
    std::error_code ec;
    fs::remove_all(FDir, ec);
  }
  std::string File(const std::string& name) const { return FDir + "/" + name; }
  // The stream is a temporary, so it is closed and flushed before chmod sets the mode. The default
  // 0644 leaves the file not executable.
  void Write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    ::chmod(File(name).c_str(), mode);
  }
  // The message Execute raises, or "" when it returns.
  std::string Failure(const std::string& file) {
    TExecuteFile launcher(nullptr);
    try {
      // FResult keeps -1 unless Execute returns, so after an exception it still holds its initial
      // value.
      FResult = launcher.Execute(file, "");
    } catch (const Exception& e) {
      return e.Message();
    }
    return {};
  }

  std::string FDir, FOldPath;
  int FResult = -1;
};

}  // namespace

TEST(ExecuteFileMessages, ExactlyTheThirteenListedResultsRaise) {
  // The scan from -2 to 40 covers negatives and every code around the listed ones. A message is
  // expected for exactly the thirteen keys, and 42, past the loop, must give none.
  for (int result = -2; result <= 40; ++result) {
    auto it = kListed.find(result);
    std::optional<std::string> message = TExecuteFile::FailureMessage(result);
    if (it == kListed.end()) {
      EXPECT_FALSE(message.has_value()) << result;
    } else {
      ASSERT_TRUE(message.has_value()) << result;
      EXPECT_EQ(*message, it->second) << result;  // byte for byte, UTF-8
    }
  }
  EXPECT_FALSE(TExecuteFile::FailureMessage(42).has_value());
}

TEST_F(ExecuteFileTest, ASuccessfulStartReturnsTheShellResultAndRunsInTheFilesFolder) {
  // The script writes its working folder into ran.tmp and then renames it, so the poll below never
  // reads a partly written file.
  Write("run.sh", "#!/bin/sh\npwd -P > '" + File("ran") + ".tmp'; mv '" + File("ran") + ".tmp' '" + File("ran") + "'\n",
        0755);
  EXPECT_EQ(Failure(File("run.sh")), "");
  // The listed failure codes are all 32 or below, so a result above 32 marks a successful start.
  EXPECT_GT(FResult, 32);
  // The started script runs on its own, so the test polls up to 400 × 25 ms = 10 s for its output.
  for (int i = 0; i < 400 && !fs::exists(File("ran")); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  std::ifstream in(File("ran"));
  std::string folder;
  std::getline(in, folder);
  // pwd -P prints the physical path, so FDir is canonicalised too, in case the temp folder is
  // reached through a symlink.
  EXPECT_EQ(folder, fs::canonical(FDir).string());
}

TEST_F(ExecuteFileTest, FailuresTheShellCanReportHereRaiseTheirMessages) {
  // A file that is not a program gives 11, and a script whose interpreter is missing gives 32. A
  // missing file gives 2 and a missing folder gives 3.
  Write("garbage.bin", "\x01\x02 not a program", 0755);
  Write("orphan.sh", "#!/nonexistent/interpreter\n", 0755);
  Write("notes.txt", "text");
  EXPECT_EQ(Failure(File("missing.bat")), kListed.at(2));
  EXPECT_EQ(Failure(FDir + "/no-such-folder/1.bat"), kListed.at(3));
  EXPECT_EQ(Failure(File("garbage.bin")), kListed.at(11));
  EXPECT_EQ(Failure(File("orphan.sh")), kListed.at(32));
  ::setenv("PATH", FDir.c_str(), 1);  // no opener for a text file
  // With PATH holding only the test folder, no program that opens a .txt file is found, which
  // gives 31.
  EXPECT_EQ(Failure(File("notes.txt")), kListed.at(31));
}

TEST_F(ExecuteFileTest, AProgramOpenForWritingIsBusy) {
  Write("busy.sh", "#!/bin/sh\n", 0755);
  // The script is held open for writing while Execute runs, which is the case expected to give 26.
  // The descriptor is closed only after the check.
  const int fd = ::open(File("busy.sh").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(Failure(File("busy.sh")), kListed.at(26));
  ::close(fd);
}
