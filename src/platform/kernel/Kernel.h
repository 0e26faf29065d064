#pragma once
// The kernel services of the platform stand-in: code pages, paths and file
// tests, the module's own path, profile (INI) files, error codes and their
// texts, the error mode and the version.
//
// Strings are UTF-8 in memory. Files that the platform reads and writes as
// text use the ANSI code page, Windows-1251, converted at the file boundary.
//
// Paths: the platform accepts "\" and "/" as separators. A platform path
// becomes a Linux path by turning every "\" into "/" and nothing else: a drive
// letter stays part of the name, so "C:\x" is the relative path "C:/x", which
// simply does not exist unless someone made such a folder. Results that the
// platform hands back (module path, current directory, full paths) are Linux
// paths with "/" separators.
#include <string>
#include <vector>

#include "platform/core/LastError.h"
#include "platform/core/WinFlags.h"
#include "platform/core/WinTypes.h"

namespace win {

// clang-format off
// Error codes that the kernel reports beyond those in WinFlags.h.
constexpr DWORD ERROR_INVALID_FUNCTION = 1, ERROR_TOO_MANY_OPEN_FILES = 4,
  ERROR_OUTOFMEMORY = 14, ERROR_NOT_SAME_DEVICE = 17, ERROR_WRITE_PROTECT = 19,
  ERROR_GEN_FAILURE = 31, ERROR_LOCK_VIOLATION = 33, ERROR_FILE_EXISTS = 80,
  ERROR_OPEN_FAILED = 110, ERROR_INVALID_NAME = 123, ERROR_MOD_NOT_FOUND = 126,
  ERROR_DIR_NOT_EMPTY = 145, ERROR_MR_MID_NOT_FOUND = 317, ERROR_IO_DEVICE = 1117,
  ERROR_CANT_RESOLVE_FILENAME = 1921;

// Code pages
constexpr UINT CP_ACP = 0, CP_OEMCP = 1, CP_UTF8 = 65001;
constexpr UINT CP_ANSI_1251 = 1251, CP_OEM_866 = 866;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8, WC_ERR_INVALID_CHARS = 0x80;

// File attributes
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1, FILE_ATTRIBUTE_HIDDEN = 0x2,
  FILE_ATTRIBUTE_DIRECTORY = 0x10, FILE_ATTRIBUTE_ARCHIVE = 0x20, FILE_ATTRIBUTE_NORMAL = 0x80,
  INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD MAX_PATH = 260;

// FormatMessage
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x200, FORMAT_MESSAGE_FROM_STRING = 0x400,
  FORMAT_MESSAGE_FROM_SYSTEM = 0x1000, FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x2000,
  FORMAT_MESSAGE_MAX_WIDTH_MASK = 0xFF;
// clang-format on

using WCHAR = char16_t;

// ---- Code pages ----------------------------------------------------------
//
// Windows-1251 leaves byte 0x98 undefined; it maps to and from U+0098 so that
// every byte string survives a round trip through UTF-8. Conversions towards
// a code page fail (ERROR_NO_UNICODE_TRANSLATION) on a character it cannot
// hold and on invalid UTF-8; they never substitute "?".

bool IsValidUtf8(const std::string& text);
// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);
// 1251 (the ANSI code page)
bool Utf8ToAnsi(const std::string& utf8, std::string& out);
std::string AnsiToUtf8(const std::string& ansi);
// 866 (the OEM code page)
bool Utf8ToOem(const std::string& utf8, std::string& out);
std::string OemToUtf8(const std::string& oem);
// By code page number (CP_ACP, CP_OEMCP, 1251, 866, CP_UTF8); an unknown code
// page fails with ERROR_INVALID_PARAMETER.
bool Utf8ToCodePage(UINT codePage, const std::string& utf8, std::string& out);
bool CodePageToUtf8(UINT codePage, const std::string& bytes, std::string& out);

// The platform's conversions to and from UTF-16. Lengths are in units of the
// source (-1: NUL-terminated, the NUL included in the result); a size of 0
// asks for the length needed. For a character the code page cannot hold,
// WideCharToMultiByte writes the default character only when the caller asks
// to be told (usedDefaultChar != NULL); otherwise the call fails.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLength, WCHAR* dst, int dstSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcLength, char* dst, int dstSize,
                        const char* defaultChar, BOOL* usedDefaultChar);

// ---- Paths and files -----------------------------------------------------

std::string ToLinuxPath(const std::string& platformPath);

// The executable's full path (from /proc/self/exe unless a test set another).
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);
std::string GetModuleFileNameString();
// Makes GetModuleFileName report `path` (empty: the real executable again), so
// that tests can put the "executable" into a temporary folder.
void SetModuleFileNameForTesting(const std::string& path);
// NULL or the executable's own file name (without regard to case, with or
// without its extension) gives the program's instance handle.
HMODULE GetModuleHandle(const char* moduleName);

DWORD GetFileAttributes(const char* path);
bool FileExists(const std::string& path);       // an existing file that is not a directory
bool DirectoryExists(const std::string& path);  // an existing directory

// Length copied (without the NUL), or the size needed (with the NUL) when the
// buffer is too small, or 0 on failure.
DWORD GetCurrentDirectory(DWORD size, char* buffer);
BOOL SetCurrentDirectory(const char* path);
DWORD GetTempPath(DWORD size, char* buffer);  // ends with "/"
// Makes a path absolute against the current directory and removes "." and
// ".." parts without looking at the disk. filePart (optional) points at the
// name after the last separator in the buffer.
DWORD GetFullPathName(const char* path, DWORD size, char* buffer, char** filePart);
std::string GetFullPathNameString(const std::string& path);

// Replaces the file's contents so that a failure at any point leaves the old
// file as it was: the bytes go to a temporary file beside it, which then takes
// its place. Keeps the old file's permissions. Returns FALSE with the last
// error set (ERROR_PATH_NOT_FOUND for a missing folder, ERROR_ACCESS_DENIED
// for a read-only folder or file, ERROR_DISK_FULL, ...).
BOOL ReplaceFileContents(const std::string& path, const std::string& bytes);

// ---- Profile (INI) files -------------------------------------------------
//
// The file is Windows-1251 text with CR LF line ends. Sections and keys match
// without regard to case; blanks around names and values are ignored on read,
// and a value enclosed in a pair of matching quotes loses them. A relative
// file name is taken against the current directory.
//
// Reading: copies at most size-1 bytes and a NUL (never splitting a UTF-8
// character) and returns the number of bytes copied. A missing file, section
// or key gives the default (trailing blanks removed). A NULL key lists the
// section's key names, a NULL section the section names, each followed by a
// NUL and the whole list by one more.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              DWORD size, const char* fileName);
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName);
// Writing: creates the file and section when missing, replaces an existing
// key's value in place, appends a new key at the end of its section and keeps
// every other line as it was. A NULL key deletes the section, a NULL value the
// key. Fails with FALSE and the last error: ERROR_NO_UNICODE_TRANSLATION for a
// text the code page cannot hold, ERROR_INVALID_PARAMETER for a name or value
// that would break the file's structure (a line break, "=" in a key, "]" in a
// section name), and the file system's errors; the old file stays intact.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);

// ---- Errors --------------------------------------------------------------

// The platform's error code for an errno value (ENOENT gives ERROR_FILE_NOT_FOUND;
// see PathErrorFromErrno to tell a missing folder from a missing file).
DWORD ErrorFromErrno(int errnoValue);
// As ErrorFromErrno, but ENOENT for `linuxPath` gives ERROR_PATH_NOT_FOUND when the
// folder that should hold it is missing too.
DWORD PathErrorFromErrno(int errnoValue, const std::string& linuxPath);
// The system's English text for an error code, without a line break at the
// end; "Unknown error <n>." for a code it has no text for.
std::string SystemErrorText(DWORD code);
// Only FORMAT_MESSAGE_FROM_SYSTEM is supported. The text ends with CR LF as on
// the platform. Returns its length, or 0 (ERROR_MR_MID_NOT_FOUND for an
// unknown code, ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER).
DWORD FormatMessage(DWORD flags, const void* source, DWORD messageId, DWORD languageId, char* buffer,
                    DWORD size, void* arguments);

// The process's error mode (SEM_ flags); stored only, since the stand-in
// never shows critical-error boxes.
UINT SetErrorMode(UINT mode);  // returns the previous mode
UINT GetErrorMode();

// ---- Version -------------------------------------------------------------

constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
  DWORD dwMajorVersion = 0, dwMinorVersion = 0, dwBuildNumber = 0, dwPlatformId = 0;
  char szCSDVersion[128] = {};
};
// The stand-in presents itself as version 5.1, build 2600, service pack 3.
BOOL GetVersionEx(OSVERSIONINFO* info);
DWORD GetVersion();

}  // namespace win
