// The 1.bat that ships with the program and how the build puts it beside the
// executable: only where none is, so that a user's own script is never lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AppFolder.h"
#include "DriverScript.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int CopyIfMissing(const std::string& source, const std::string& target) {
  const std::string command = "cmake -DSOURCE='" + source + "' -DTARGET='" + target + "' -P '" UG_SOURCE_DIR
                              "/src/app/CopyIfMissing.cmake'";
  return std::system(command.c_str());
}

}  // namespace

TEST(ShippedScript, HoldsTheFourLinesTheProgramWrites) {
  const std::string line = "converter.exe -unpack -xdb \"" + kDefault + "\" -dir \"" + kDefault + "\"";
  EXPECT_EQ(Read(UG_SOURCE_DIR "/src/app/1.bat"), Ansi("chcp 1251\r\n" + line + "\r\nchcp 866\r\npause\r\n"));
}

TEST(ShippedScript, TheBuildNeverOverwritesAScriptThatIsThere) {
  AppFolder folder;
  const std::string shipped = UG_SOURCE_DIR "/src/app/1.bat";
  ASSERT_EQ(CopyIfMissing(shipped, folder.ExeFile("1.bat")), 0);
  EXPECT_EQ(folder.ReadBytes("exe/1.bat"), Read(shipped));

  folder.WriteBytes("exe/1.bat", "the user's own\r\n");
  ASSERT_EQ(CopyIfMissing(shipped, folder.ExeFile("1.bat")), 0);
  EXPECT_EQ(folder.ReadBytes("exe/1.bat"), "the user's own\r\n");
}
