/*
 * Checks the kernel layer's error translation: errno values mapped to platform error codes, ENOENT
 * split into file-not-found or path-not-found by looking at the path, system message texts, the
 * failure cases of FormatMessage, and setting and restoring the error mode. The path cases use a
 * fresh TempFolder, so the parent folder is known to exist while the named file does not. Each
 * table-driven check streams its input value, so a failing row names itself.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "TempFolder.h"
#include "platform/kernel/Kernel.h"

namespace win {
namespace {

// Several errno values collapse onto one code. EACCES, EPERM and EISDIR all report access denied.
// ETXTBSY and EBUSY report a sharing violation. ENOSPC and EDQUOT report a full disk. EPROTO maps
// to the general failure code.
TEST(SystemError, ErrnoMapsToThePlatformsCodes) {
  const struct {
    int errnoValue;
    DWORD code;
  } cases[] = {
      {0, ERROR_SUCCESS},           {ENOENT, ERROR_FILE_NOT_FOUND},       {ENOTDIR, ERROR_PATH_NOT_FOUND},
      {EACCES, ERROR_ACCESS_DENIED}, {EPERM, ERROR_ACCESS_DENIED},         {EISDIR, ERROR_ACCESS_DENIED},
      {ENOMEM, ERROR_NOT_ENOUGH_MEMORY}, {ENOEXEC, ERROR_BAD_FORMAT},      {ETXTBSY, ERROR_SHARING_VIOLATION},
      {EBUSY, ERROR_SHARING_VIOLATION}, {ENOSPC, ERROR_DISK_FULL},          {EDQUOT, ERROR_DISK_FULL},
      {EINVAL, ERROR_INVALID_PARAMETER}, {EEXIST, ERROR_ALREADY_EXISTS},   {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
      {EROFS, ERROR_WRITE_PROTECT},  {EMFILE, ERROR_TOO_MANY_OPEN_FILES},  {EPROTO, ERROR_GEN_FAILURE},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorFromErrno(c.errnoValue), c.code) << c.errnoValue;
}

// The same ENOENT becomes file-not-found when the parent exists (none.ini inside the temp folder)
// and path-not-found when it does not (none/x.ini). A bare relative name counts as file-not-found.
// EACCES stays access denied even under a missing folder.
TEST(SystemError, MissingFileOrMissingFolder) {
  test::TempFolder folder;
  EXPECT_EQ(PathErrorFromErrno(ENOENT, folder.Path("none.ini")), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(PathErrorFromErrno(ENOENT, folder.Path("none/x.ini")), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(PathErrorFromErrno(ENOENT, "relative-name"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(PathErrorFromErrno(EACCES, folder.Path("none/x.ini")), ERROR_ACCESS_DENIED);
}

TEST(SystemError, TextsAreTheSystems) {
  const struct {
    DWORD code;
    const char* text;
  } cases[] = {
      {2, "The system cannot find the file specified."},
      {3, "The system cannot find the path specified."},
      {5, "Access is denied."},
      {8, "Not enough storage is available to process this command."},
      {32, "The process cannot access the file because it is being used by another process."},
      {87, "The parameter is incorrect."},
      {112, "There is not enough space on the disk."},
      {267, "The directory name is invalid."},
      {1113, "No mapping for the Unicode character exists in the target multi-byte code page."},
      {99999, "Unknown error 99999."},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemErrorText(c.code), c.text) << c.code;

  // FormatMessage returns the character count without the terminator: the 17 characters of "Access
  // is denied." plus CR LF give 19.
  char buffer[128];
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, 5, 0, buffer,
                          sizeof buffer, nullptr),
            19u);
  EXPECT_STREQ(buffer, "Access is denied.\r\n");
  // Unlike SystemErrorText, which falls back to an "Unknown error N." text, FormatMessage fails
  // with 0 on an unknown code and sets the last error to ERROR_MR_MID_NOT_FOUND.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 99999, 0, buffer, sizeof buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
  // A 5-byte buffer cannot hold the 19 characters plus the terminator, so the call fails instead
  // of truncating.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, buffer, 5, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

// SetErrorMode returns the mode it replaced. Restoring original at the end keeps later tests from
// running under SEM_FAILCRITICALERRORS.
TEST(SystemError, ErrorModeReturnsThePreviousMode) {
  UINT original = SetErrorMode(SEM_FAILCRITICALERRORS);
  EXPECT_EQ(GetErrorMode(), SEM_FAILCRITICALERRORS);
  EXPECT_EQ(SetErrorMode(original), SEM_FAILCRITICALERRORS);
  EXPECT_EQ(GetErrorMode(), original);
}

}  // namespace
}  // namespace win
