/*
 * Tests the kernel's file-system calls against the real host. GetModuleFileName is checked against
 * /proc/self/exe, and a test override changes what it returns. Full path names are resolved
 * against a current directory set to a temporary folder, accepting backslashes as separators. The
 * tests also cover file attributes derived from POSIX names and mode bits, the existence helpers,
 * and version reporting. Buffer-size rules are checked for each call that fills one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "TempFolder.h"
#include "platform/kernel/Kernel.h"

namespace win {
namespace {

using test::TempFolder;

TEST(ModuleFileName, IsTheExecutableUnlessATestMovesIt) {
  char buffer[PATH_MAX];
  // With a null module, the name is that of the running executable.
  DWORD n = GetModuleFileName(nullptr, buffer, sizeof buffer);
  ASSERT_GT(n, 0u);
  char real[PATH_MAX];
  // readlink does not NUL-terminate its output, so the returned length bounds the comparison.
  ssize_t length = ::readlink("/proc/self/exe", real, sizeof real);
  EXPECT_EQ(std::string(buffer, n), std::string(real, static_cast<std::size_t>(length)));

  SetModuleFileNameForTesting("/tmp/some folder/Unpacker.exe");
  EXPECT_EQ(GetModuleFileNameString(), "/tmp/some folder/Unpacker.exe");
  // "/tmp/some folder/Unpacker.exe" is 29 characters long.
  EXPECT_EQ(GetModuleFileName(GetModuleHandle(nullptr), buffer, sizeof buffer), 29u);
  // Cut short: the platform fills the buffer, ends it with NUL and returns its size.
  EXPECT_EQ(GetModuleFileName(nullptr, buffer, 8), 8u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(buffer, "/tmp/so");
  EXPECT_EQ(GetModuleFileName(MakeHandle<HMODULE>(0x1234), buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

  EXPECT_NE(GetModuleHandle(nullptr), nullptr);
  // Module names match without regard to case, and the extension may be left off.
  EXPECT_EQ(GetModuleHandle("unpacker.EXE"), GetModuleHandle(nullptr));
  EXPECT_EQ(GetModuleHandle("Unpacker"), GetModuleHandle(nullptr));
  EXPECT_EQ(GetModuleHandle("other.dll"), nullptr);
  // An empty override restores the real executable's path.
  SetModuleFileNameForTesting("");
  EXPECT_EQ(GetModuleFileNameString(), std::string(real, static_cast<std::size_t>(length)));
}

TEST(Paths, FullPathNames) {
  TempFolder folder;
  // Relative inputs below resolve against this folder.
  ASSERT_TRUE(SetCurrentDirectory(folder.Path().c_str()));
  const std::string here = folder.Path();
  const struct {
    const char* path;
    std::string full;
  } cases[] = {
      {"a\\b\\c.txt", here + "/a/b/c.txt"},
      {"./a/../b", here + "/b"},
      {"/x//y/./z/", "/x/y/z/"},
      {"/../..", "/"},
      {"C:\\Program Files\\x", here + "/C:/Program Files/x"},  // a drive is just a name here
  };
  for (const auto& c : cases) EXPECT_EQ(GetFullPathNameString(c.path), c.full) << c.path;

  char buffer[PATH_MAX];
  char* filePart = nullptr;
  DWORD n = GetFullPathName("sub\\name.ini", sizeof buffer, buffer, &filePart);
  EXPECT_EQ(std::string(buffer, n), here + "/sub/name.ini");
  ASSERT_NE(filePart, nullptr);
  EXPECT_STREQ(filePart, "name.ini");
  // A buffer of 3 is too small, so the call returns what it needs: here plus "/x" plus the NUL,
  // which is here.size() + 3.
  EXPECT_EQ(GetFullPathName("x", 3, buffer, nullptr), here.size() + 3);  // the size it needs
  EXPECT_EQ(GetFullPathName("", sizeof buffer, buffer, nullptr), 0u);
}

TEST(Paths, CurrentDirectoryAndTests) {
  TempFolder folder;
  ::mkdir(folder.Path("sub").c_str(), 0755);
  folder.Write("sub/file.txt", "x");
  folder.Write("sub/.hidden", "x");
  ::chmod(folder.Path("sub/.hidden").c_str(), 0444);

  // The backslash is accepted as a separator here.
  std::string sub = folder.Path() + "\\sub";
  ASSERT_TRUE(SetCurrentDirectory(sub.c_str()));
  char buffer[PATH_MAX];
  DWORD n = GetCurrentDirectory(sizeof buffer, buffer);
  EXPECT_EQ(std::string(buffer, n), folder.Path("sub"));
  // When the buffer is too small, the length is returned with room for the NUL, one more than n.
  EXPECT_EQ(GetCurrentDirectory(2, buffer), n + 1);

  // A path to a file is refused with ERROR_DIRECTORY; a missing path gives ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(SetCurrentDirectory("file.txt"));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  EXPECT_FALSE(SetCurrentDirectory("missing\\deeper"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  EXPECT_EQ(GetFileAttributes("file.txt"), FILE_ATTRIBUTE_NORMAL);
  // The leading dot makes the file hidden, and mode 0444 makes it read-only.
  EXPECT_EQ(GetFileAttributes(".hidden"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(GetFileAttributes(".."), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes("none.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // A missing folder in the path gives ERROR_PATH_NOT_FOUND, where a missing file in an existing
  // folder gives ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(GetFileAttributes("C:\\none\\x.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  EXPECT_TRUE(FileExists("file.txt"));
  // FileExists is false for a directory, and DirectoryExists is false for a file.
  EXPECT_FALSE(FileExists(folder.Path()));
  EXPECT_TRUE(DirectoryExists(folder.Path() + "\\sub"));
  EXPECT_FALSE(DirectoryExists("file.txt"));

  n = GetTempPath(sizeof buffer, buffer);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(buffer[n - 1], '/');
}

TEST(Version, IsTheNtFamily) {
  OSVERSIONINFO info;
  ASSERT_TRUE(GetVersionEx(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  // The low byte of GetVersion is the major version, and a clear top bit marks the NT family.
  EXPECT_EQ(GetVersion() & 0xFF, info.dwMajorVersion);
  EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
}

}  // namespace
}  // namespace win
