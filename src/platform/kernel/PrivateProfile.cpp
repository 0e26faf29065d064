// The profile functions over ProfileFile: files are read whole, edited as
// lines and written back whole through ReplaceFileContents.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelInternal.h"
#include "platform/kernel/ProfileFile.h"

namespace win {

namespace {

using kernel::ProfileFile;

// Reads the whole file; returns 0 or the errno of the failure.
int ReadWholeFile(const std::string& linuxPath, std::string& bytes) {
  int fd = ::open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  bytes.clear();
  char chunk[8192];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      return error;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return 0;
}

// A value in a pair of matching quotes is given without them.
std::string Unquote(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    return value.substr(1, value.size() - 2);
  return value;
}

// A list of names, each followed by a NUL, and one more NUL after the last.
// When it does not fit, the list is cut and ends in two NULs; the result is
// then size - 2, as on the platform.
DWORD CopyNameList(const std::vector<std::string>& ansiNames, char* buffer, DWORD size) {
  std::string list;
  for (const std::string& name : ansiNames) {
    list += AnsiToUtf8(name);
    list += '\0';
  }
  if (list.size() + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::size_t n = kernel::Utf8PrefixLength(list, size - 2);
  std::memcpy(buffer, list.data(), n);
  buffer[n] = '\0';
  buffer[n + 1] = '\0';
  return static_cast<DWORD>(size - 2);
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Names and values that would change the file's structure when written.
bool IsWritableName(const std::string& section, const char* key, const char* value) {
  if (HasLineBreak(section) || section.find(']') != std::string::npos) return false;
  if (key) {
    std::string k = kernel::TrimBlanks(key);
    if (HasLineBreak(k) || k.find('=') != std::string::npos || (!k.empty() && (k[0] == '[' || k[0] == ';')))
      return false;
  }
  return !(value && HasLineBreak(value));
}

}  // namespace

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              DWORD size, const char* fileName) {
  if (!buffer || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string fallback = defaultValue ? defaultValue : "";
  fallback.erase(fallback.find_last_not_of(' ') + 1);

  std::string bytes;
  int readError = fileName ? ReadWholeFile(ToLinuxPath(fileName), bytes) : ENOENT;
  ProfileFile file(readError ? std::string() : bytes);

  if (!section) {
    SetLastError(readError ? PathErrorFromErrno(readError, ToLinuxPath(fileName ? fileName : "")) : ERROR_SUCCESS);
    return CopyNameList(file.SectionNames(), buffer, size);
  }
  std::string ansiSection, ansiKey, value;
  std::vector<std::string> names;
  bool named = Utf8ToAnsi(kernel::TrimBlanks(section), ansiSection);
  if (!key) {
    if (named && file.KeyNames(ansiSection, names)) {
      SetLastError(ERROR_SUCCESS);
      return CopyNameList(names, buffer, size);
    }
  } else if (named && Utf8ToAnsi(kernel::TrimBlanks(key), ansiKey) && file.Find(ansiSection, ansiKey, value)) {
    SetLastError(ERROR_SUCCESS);
    return kernel::CopyToBuffer(AnsiToUtf8(Unquote(value)), buffer, size);
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return kernel::CopyToBuffer(fallback, buffer, size);
}

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName) {
  char text[64];
  if (GetPrivateProfileString(section, key, "", text, sizeof text, fileName) == 0)
    return static_cast<UINT>(defaultValue);
  // Leading digits count, the rest is ignored, as on the platform.
  char* end = nullptr;
  long number = std::strtol(text, &end, 10);
  return end == text ? 0u : static_cast<UINT>(number);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName) {
  if (!section && !key && !value) return TRUE;  // the platform flushes its cache here; there is none
  if (!section || !fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string sectionName = kernel::TrimBlanks(section);
  if (!IsWritableName(sectionName, key, value)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string ansiSection, ansiKey, ansiValue;
  if (!Utf8ToAnsi(sectionName, ansiSection) || (key && !Utf8ToAnsi(kernel::TrimBlanks(key), ansiKey)) ||
      (value && !Utf8ToAnsi(value, ansiValue))) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return FALSE;
  }

  std::string path = ToLinuxPath(fileName);
  std::string bytes;
  int readError = ReadWholeFile(path, bytes);
  if (readError && readError != ENOENT) {
    SetLastError(ErrorFromErrno(readError));  // never overwrite a file we could not read
    return FALSE;
  }
  ProfileFile file(readError ? std::string() : bytes);
  if (!key) {
    if (!file.DeleteSection(ansiSection)) return TRUE;
  } else if (!value) {
    if (!file.DeleteKey(ansiSection, ansiKey)) return TRUE;
  } else {
    file.Set(ansiSection, ansiKey, ansiValue);
  }
  return ReplaceFileContents(path, file.Text());
}

}  // namespace win
