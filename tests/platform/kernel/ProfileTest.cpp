/*
 * Tests the INI profile functions on real files in a temporary folder. The Profile fixture gives
 * each test a fresh folder and a Params.ini path inside it, and Get reads through
 * GetPrivateProfileString while checking the terminating NUL. Reading covers trimming, quotes,
 * case-insensitive names, the first of duplicate keys, 1251 bytes decoded to UTF-8, truncation,
 * and name listings. Writing covers file creation, in-place edits that keep every other line byte
 * for byte, deletion by null value or null key, input that is refused, permission failures, and
 * replacing a file through a symbolic link while keeping its mode.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/kernel/Kernel.h"
#include "TempFolder.h"

namespace win {
namespace {

using test::TempFolder;

// What the program writes as its default folder, as the file holds it.
const std::string kDefaultPath = "C:\\Program Files\\Orlenwerk\\Р.У.Б.Е.Ж. - Тихий Берег";
// The same path as the bytes stored on disk, for comparing files read back raw.
const std::string kDefaultPath1251 =
    "C:\\Program Files\\Orlenwerk\\\xD0.\xD3.\xC1.\xC5.\xC6. - \xD2\xE8\xF5\xE8\xE9 \xC1\xE5\xF0\xE5\xE3";

class Profile : public ::testing::Test {
 protected:
  // The buffer is pre-filled with 0x7F, so the NUL checked at buffer[n] must have been written by
  // the call, not left over; the first n bytes are returned.
  std::string Get(const char* section, const char* key, const char* fallback = "default", DWORD size = 2048) {
    std::string buffer(size, '\x7F');
    DWORD n = GetPrivateProfileString(section, key, fallback, buffer.data(), size, ini.c_str());
    EXPECT_EQ(buffer[n], '\0');
    return buffer.substr(0, n);
  }

  TempFolder folder;
  // This initializer uses folder, so folder has to stay declared above ini.
  std::string ini = folder.Path("Params.ini");
};

TEST_F(Profile, ReadsValuesTrimmedWithoutRegardToCase) {
  // The file mixes CRLF, a lone LF and a lone CR as line ends, and stores its last section in 1251
  // bytes.
  folder.Write("Params.ini",
               "; settings\r\n"
               "Top=before any section\r\n"
               "[Path]\r\n"
               "  In  =  D:\\a b\\gamedata.db0  \r\n"
               "Out=D:\\out\n"  // a lone LF ends a line too
               "Quoted=\"  kept blanks  \"\r\n"
               "Half=\"open\r\n"
               "Empty=\r\n"
               "Bare\r"
               "Twice=first\r\n"
               "twice=second\r\n"
               "[\xC4\xF0\xF3\xE3\xEE\xE9]\r\n"       // [Другой]
               "\xCA\xEB\xFE\xF7=\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5\r\n");  // Ключ=Значение
  // Half keeps its unmatched quote; Bare, a name with no "=", reads as empty; for duplicate keys
  // the first one wins; a null default gives an empty string.
  const struct {
    const char* section;
    const char* key;
    const char* fallback;
    std::string expected;
  } cases[] = {
      {"Path", "In", "d", "D:\\a b\\gamedata.db0"},
      {"PATH", "in", "d", "D:\\a b\\gamedata.db0"},
      {"path", "OUT", "d", "D:\\out"},
      {"Path", "Quoted", "d", "  kept blanks  "},
      {"Path", "Half", "d", "\"open"},
      {"Path", "Empty", "d", ""},  // present but empty: not the default
      {"Path", "Bare", "d", ""},
      {"Path", "TWICE", "d", "first"},
      {"Path", "Missing", "fallback  ", "fallback"},  // the default loses its trailing blanks
      {"Path", "Missing", nullptr, ""},
      {"Nowhere", "In", "d", "d"},
      {"", "Top", "d", "d"},  // lines before the first section belong to none
      {"другой", "КЛЮЧ", "d", "Значение"},
      {"Path", "日本", "d", "d"},  // a name the file could not hold
  };
  for (const auto& c : cases)
    EXPECT_EQ(Get(c.section, c.key, c.fallback), c.expected) << c.section << "/" << c.key;
}

TEST_F(Profile, MissingFileGivesTheDefault) {
  // A missing file yields the default and sets ERROR_FILE_NOT_FOUND, and reading never creates the
  // file.
  EXPECT_EQ(Get("Path", "In", kDefaultPath.c_str()), kDefaultPath);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(folder.Exists("Params.ini"));
  EXPECT_EQ(GetPrivateProfileInt("Path", "Count", 7, ini.c_str()), 7u);
}

TEST_F(Profile, LongValuesAreCutToTheBuffer) {
  folder.Write("Params.ini", "[Path]\r\nIn=" + std::string(3000, 'x') + "\r\nOut=" + std::string(1500, '\xC6') +
                                 "\r\n");
  std::string in = Get("Path", "In");
  // A buffer of 2048 holds 2047 bytes and the NUL.
  EXPECT_EQ(in.size(), 2047u);
  // 1500 Cyrillic letters are 3000 bytes of UTF-8: the cut never splits one.
  std::string out = Get("Path", "Out");
  // Each letter takes two UTF-8 bytes, and byte 2047 would split one, so the value is cut to 2046.
  EXPECT_EQ(out.size(), 2046u);
  EXPECT_TRUE(IsValidUtf8(out));
  // A buffer of 1 leaves room for the NUL only.
  EXPECT_EQ(Get("Path", "In", "", 1), "");
}

TEST_F(Profile, ListsSectionAndKeyNames) {
  folder.Write("Params.ini", "[Path]\r\nIn=1\r\n; no key\r\nOut=2\r\n[Other]\r\n");
  char buffer[64];
  // A null section lists section names, each followed by a NUL, with one more NUL at the end; n
  // excludes that final NUL, so 11 plus 1 makes 12.
  DWORD n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, ini.c_str());
  EXPECT_EQ(std::string(buffer, n + 1), std::string("Path\0Other\0\0", 12));
  // A null key lists the section's keys, found without regard to case; the comment line is
  // skipped.
  n = GetPrivateProfileString("path", nullptr, "", buffer, sizeof buffer, ini.c_str());
  EXPECT_EQ(std::string(buffer, n + 1), std::string("In\0Out\0\0", 8));
  // Too small: cut, ended by two NULs, size - 2 returned.
  n = GetPrivateProfileString("Path", nullptr, "", buffer, 5, ini.c_str());
  EXPECT_EQ(n, 3u);
  // Only "In" fits in five bytes; "Out" is dropped.
  EXPECT_EQ(std::string(buffer, 5), std::string("In\0\0\0", 5));
}

TEST_F(Profile, WritingCreatesTheFileAndSection) {
  // The value is converted to 1251, and the file and section are created with CRLF line ends.
  ASSERT_TRUE(WritePrivateProfileString("Path", "In", kDefaultPath.c_str(), ini.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("Path", "Out", "D:\\out", ini.c_str()));
  EXPECT_EQ(folder.Read("Params.ini"), "[Path]\r\nIn=" + kDefaultPath1251 + "\r\nOut=D:\\out\r\n");
  EXPECT_EQ(Get("Path", "In"), kDefaultPath);
  EXPECT_EQ(folder.Count(), 1u);  // no temporary file left behind
}

TEST_F(Profile, WritingKeepsEveryOtherLineAsItWas) {
  // Section and key names differ in case from the writes below, and the Keep line must come back
  // byte for byte.
  const std::string before =
      "; written by hand\r\n"
      "[First]\r\n"
      "a = 1\r\n"
      "\r\n"
      "[Path]\r\n"
      "; the archive\r\n"
      "in = old\r\n"
      "Keep=\xD5\x98\r\n"  // a byte that 1251 leaves undefined
      "\r\n"
      "\r\n"
      "[Last]\r\n"
      "z=26";  // no line end at the end of the file
  folder.Write("Params.ini", before);
  ASSERT_TRUE(WritePrivateProfileString("Path", "In", "new", ini.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("PATH", "Out", "added", ini.c_str()));
  // A new section goes at the end of the file, after the last line has been given its missing line
  // end.
  ASSERT_TRUE(WritePrivateProfileString("New", "k", "v", ini.c_str()));
  EXPECT_EQ(folder.Read("Params.ini"),
            "; written by hand\r\n"
            "[First]\r\n"
            "a = 1\r\n"
            "\r\n"
            "[Path]\r\n"
            "; the archive\r\n"
            "in=new\r\n"  // replaced in place, the key keeps its spelling
            "Keep=\xD5\x98\r\n"
            "Out=added\r\n"  // appended before the section's trailing blank lines
            "\r\n"
            "\r\n"
            "[Last]\r\n"
            "z=26\r\n"
            "[New]\r\n"
            "k=v\r\n");
}

TEST_F(Profile, NullValueDeletesTheKeyNullKeyTheSection) {
  folder.Write("Params.ini", "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n[C]\r\n");
  // A null value removes key x, matched without regard to case; a null key removes section B with
  // all its lines, while the empty [C] stays.
  ASSERT_TRUE(WritePrivateProfileString("a", "X", nullptr, ini.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("B", nullptr, nullptr, ini.c_str()));
  EXPECT_EQ(folder.Read("Params.ini"), "[A]\r\ny=2\r\n[C]\r\n");
  // Deleting what is not there changes nothing and creates nothing.
  EXPECT_TRUE(WritePrivateProfileString("A", "missing", nullptr, ini.c_str()));
  std::string other = folder.Path("none.ini");
  // Deleting from a file that does not exist succeeds without creating it.
  EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, other.c_str()));
  EXPECT_FALSE(folder.Exists("none.ini"));
}

TEST_F(Profile, RefusedWritesLeaveTheFileAlone) {
  const std::string before = "[Path]\r\nIn=old\r\n";
  folder.Write("Params.ini", before);
  const struct {
    const char* section;
    const char* key;
    const char* value;
    DWORD error;
  } cases[] = {
      {"Path", "In", "日本", ERROR_NO_UNICODE_TRANSLATION},
      {"Path", "In", "bad\xFF", ERROR_NO_UNICODE_TRANSLATION},
      {"Path", "In", "two\r\nlines", ERROR_INVALID_PARAMETER},
      {"Path", "a=b", "v", ERROR_INVALID_PARAMETER},
      {"Path", "[Other]", "v", ERROR_INVALID_PARAMETER},
      {"Pa]th", "In", "v", ERROR_INVALID_PARAMETER},
      {nullptr, "In", "v", ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, ini.c_str())) << c.key << "=" << c.value;
    EXPECT_EQ(GetLastError(), c.error) << c.key << "=" << c.value;
  }
  // After every refused write the file is byte-identical to what it was.
  EXPECT_EQ(folder.Read("Params.ini"), before);
}

TEST_F(Profile, WriteIntoAMissingFolderFails) {
  std::string path = folder.Path("missing\\Params.ini");  // the platform's separator works too
  EXPECT_FALSE(WritePrivateProfileString("Path", "In", "x", path.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(folder.Count(), 0u);
}

TEST_F(Profile, WriteIntoAReadOnlyFolderOrFileFailsAndKeepsTheOldFile) {
  const std::string before = "[Path]\r\nIn=old\r\n";
  folder.Write("Params.ini", before);
  // The folder is made read-only while the file itself stays writable, so the write fails on the
  // folder.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
  ASSERT_EQ(::chmod(ini.c_str(), 0666), 0);
  // The lambda encodes the outcome: 0 for refused with ERROR_ACCESS_DENIED, 1 for a write that
  // succeeded, 2 for any other error.
  int result = test::RunUnprivileged([&] {
    if (WritePrivateProfileString("Path", "In", "new", ini.c_str())) return 1;
    return GetLastError() == ERROR_ACCESS_DENIED ? 0 : 2;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(folder.Read("Params.ini"), before);
  // No temporary file is left in the folder.
  EXPECT_EQ(folder.Count(), 1u);

  // A read-only file in a writable folder is not replaced behind its back.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
  // The folder is writable again, so only the file's own mode can make the write fail.
  ASSERT_EQ(::chmod(ini.c_str(), 0444), 0);
  result = test::RunUnprivileged([&] {
    if (WritePrivateProfileString("Path", "In", "new", ini.c_str())) return 1;
    return GetLastError() == ERROR_ACCESS_DENIED ? 0 : 2;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(folder.Read("Params.ini"), before);
}

TEST_F(Profile, ReplacingKeepsPermissionsAndFollowsLinks) {
  folder.Write("real.ini", "[A]\r\n");
  ASSERT_EQ(::chmod(folder.Path("real.ini").c_str(), 0640), 0);
  // ini is a symbolic link to real.ini; after the write it must still be a link, and the target
  // must keep mode 0640 and hold the new key.
  ASSERT_EQ(::symlink("real.ini", ini.c_str()), 0);
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "v", ini.c_str()));
  struct stat st;
  ASSERT_EQ(::lstat(ini.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(folder.Path("real.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(folder.Read("real.ini"), "[A]\r\nk=v\r\n");
}

}  // namespace
}  // namespace win
