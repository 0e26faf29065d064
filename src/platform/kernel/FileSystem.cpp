// Paths, file tests, the current and temporary folders, the module's own path
// and replacing a file's contents without ever losing it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelInternal.h"

namespace win {

namespace kernel {

// For example, "aé" (61 C3 A9) with maxBytes 2 has text[2] = A9, a continuation byte, so n steps
// back to 1 and only "a" is kept; text[n] is always in range because n < text.size() here.
std::size_t Utf8PrefixLength(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  std::size_t n = maxBytes;
  // Step back over continuation bytes so the cut falls before a lead byte.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// One byte of the buffer is always kept for the NUL, so a size of 1 gives an empty string and
// returns 0.
DWORD CopyToBuffer(const std::string& text, char* buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  std::size_t n = Utf8PrefixLength(text, size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

// An absolute name replaces the folder, and a folder that already ends in "/" gets no second
// separator.
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (!name.empty() && name[0] == '/') return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace kernel

namespace {

// The classic image base, as the program's instance handle. It lies outside
// every handle table's range (see HandleTable.h).
const HMODULE kModuleInstance = MakeHandle<HMODULE>(0x400000);

// Guards modulePathOverride, which tests may set while other threads read it through ModulePath.
std::mutex modulePathMutex;
std::string modulePathOverride;

std::string ModulePath() {
  {
    std::lock_guard<std::mutex> lock(modulePathMutex);
    if (!modulePathOverride.empty()) return modulePathOverride;
  }
  std::vector<char> buffer(PATH_MAX);
  // readlink writes no NUL, so the string is built from the returned length n.
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

std::string CurrentDirectory() {
  std::vector<char> buffer(PATH_MAX);
  // The buffer doubles only on ERANGE. Any other failure returns an empty string and leaves errno
  // for GetCurrentDirectory to report.
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// Returns what a "size needed or length copied" function of the platform returns.
DWORD ReturnPath(const std::string& path, DWORD size, char* buffer) {
  // For example, "/tmp/" (5 bytes) with size 5 returns 6, the size needed. With size 6 it copies
  // the path and NUL and returns 5.
  if (!buffer || path.size() + 1 > size) return static_cast<DWORD>(path.size() + 1);
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

std::string BaseName(const std::string& linuxPath) {
  std::size_t slash = linuxPath.rfind('/');
  return slash == std::string::npos ? linuxPath : linuxPath.substr(slash + 1);
}

// Compares byte by byte. The unsigned cast keeps tolower defined for bytes above 0x7F.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Carries on after short writes and retries on EINTR. On failure errno is left set for the caller.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string ToLinuxPath(const std::string& platformPath) {
  std::string path = platformPath;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

void SetModuleFileNameForTesting(const std::string& path) {
  std::lock_guard<std::mutex> lock(modulePathMutex);
  modulePathOverride = path;
}

std::string GetModuleFileNameString() { return ModulePath(); }

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size) {
  // Only NULL or the program's own instance handle name a module here.
  if (module && module != kModuleInstance) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  std::string path = ModulePath();
  if (path.empty()) {
    SetLastError(ERROR_GEN_FAILURE);
    return 0;
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  DWORD copied = kernel::CopyToBuffer(path, buffer, size);
  // CopyToBuffer cut the path to fit size - 1 bytes, possibly earlier at a UTF-8 boundary.
  if (copied < path.size()) {
    // Cut short: the platform then returns the buffer's size.
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  SetLastError(ERROR_SUCCESS);
  return copied;
}

HMODULE GetModuleHandle(const char* moduleName) {
  if (!moduleName) return kModuleInstance;
  std::string own = BaseName(ModulePath());
  std::string asked = BaseName(ToLinuxPath(moduleName));
  std::size_t dot = own.rfind('.');
  // For example, "app.exe" gives the stem "app", so "APP" and "app.EXE" both match. A leading dot,
  // as in ".tool", is not taken as an extension, and the whole name is the stem.
  std::string ownStem = dot == std::string::npos || dot == 0 ? own : own.substr(0, dot);
  if (!asked.empty() && (EqualNoCase(asked, own) || EqualNoCase(asked, ownStem))) return kModuleInstance;
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD GetFileAttributes(const char* path) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string linuxPath = ToLinuxPath(path);
  struct stat st;
  if (::stat(linuxPath.c_str(), &st) != 0) {
    SetLastError(PathErrorFromErrno(errno, linuxPath));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // Read-only is judged by the owner's write bit alone.
  if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  std::string name = BaseName(linuxPath);
  // A name starting with a dot counts as hidden; the size check excludes ".", and ".." is excluded
  // by name.
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL is reported only when no other bit applies.
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
  DWORD attributes = GetFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

DWORD GetCurrentDirectory(DWORD size, char* buffer) {
  std::string cwd = CurrentDirectory();
  if (cwd.empty()) {
    SetLastError(ErrorFromErrno(errno));
    return 0;
  }
  return ReturnPath(cwd, size, buffer);
}

BOOL SetCurrentDirectory(const char* path) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string linuxPath = ToLinuxPath(path);
  if (::chdir(linuxPath.c_str()) == 0) return TRUE;
  int error = errno;
  struct stat st;
  if (error == ENOTDIR && ::stat(linuxPath.c_str(), &st) == 0)
    SetLastError(ERROR_DIRECTORY);  // the path names a file
  else
    SetLastError(PathErrorFromErrno(error, linuxPath));
  return FALSE;
}

DWORD GetTempPath(DWORD size, char* buffer) {
  const char* tmp = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp.
  std::string path = tmp && *tmp ? tmp : "/tmp";
  if (path.back() != '/') path += '/';
  return ReturnPath(path, size, buffer);
}

std::string GetFullPathNameString(const std::string& path) {
  std::string linuxPath = ToLinuxPath(path);
  if (linuxPath.empty()) return {};
  // For example, with the current directory "/home", "a/./b/../c/" becomes "/home/a/./b/../c/"
  // and, after the loop, "/home/a/c/".
  if (linuxPath[0] != '/') linuxPath = kernel::JoinPath(CurrentDirectory(), linuxPath);
  bool trailingSlash = linuxPath.size() > 1 && linuxPath.back() == '/';
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Using <= lets the last part, after the final "/", be taken too. The empty part left after a
  // trailing "/" is skipped like any empty part.
  while (start <= linuxPath.size()) {
    std::size_t end = linuxPath.find('/', start);
    if (end == std::string::npos) end = linuxPath.size();
    std::string part = linuxPath.substr(start, end - start);
    if (part == "..") {
      // A ".." at the root is dropped, so "/.." gives "/".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string full;
  for (const std::string& part : parts) full += "/" + part;
  // When every part cancels out, the result is "/" with no trailing slash added.
  if (full.empty()) return "/";
  if (trailingSlash) full += '/';
  return full;
}

DWORD GetFullPathName(const char* path, DWORD size, char* buffer, char** filePart) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string full = GetFullPathNameString(path);
  DWORD result = ReturnPath(full, size, buffer);
  // filePart is set only when the path was copied, since ReturnPath returns the length without the
  // NUL exactly then. A path ending in "/" gives no file part, so it is NULL.
  if (filePart && result == full.size()) {
    std::size_t slash = full.rfind('/');
    *filePart = slash + 1 < full.size() ? buffer + slash + 1 : nullptr;
  }
  return result;
}

BOOL ReplaceFileContents(const std::string& path, const std::string& bytes) {
  std::string target = ToLinuxPath(path);
  if (target.empty() || target.back() == '/') {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  // Replace the file a link points at, not the link.
  if (char* resolved = ::realpath(target.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  struct stat old;
  bool exists = ::stat(target.c_str(), &old) == 0;
  // Write access is checked up front, because rename needs only write access to the folder and
  // would otherwise replace a read-only file.
  if (exists && (S_ISDIR(old.st_mode) || ::access(target.c_str(), W_OK) != 0)) {
    SetLastError(ERROR_ACCESS_DENIED);  // a folder, or a read-only file
    return FALSE;
  }

  std::size_t slash = target.rfind('/');
  // "/x" gives the folder "/", and a bare name "x" gives ".".
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::random_device device;
  std::string temp;
  int fd = -1;
  // The temporary file is made in the target's own folder so that rename stays within one file
  // system. O_EXCL refuses an existing name; only EEXIST leads to another try, at most 100.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = kernel::JoinPath(folder, "." + name + "." + std::to_string(::getpid()) + "-" +
                                        std::to_string(device() % 1000000) + ".tmp");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    int error = errno;
    SetLastError(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(error));
    return FALSE;
  }
  if (exists) {
    ::fchmod(fd, old.st_mode & 07777);
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Only the owner's own rights matter for keeping the file usable.
    }
  }
  // fsync runs before rename so the new bytes are on disk before the name points at them.
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // errno is saved before close can change it.
  int error = errno;
  // A close failure counts only when writing succeeded, so the first error is the one reported.
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temp.c_str(), target.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(temp.c_str());
    SetLastError(ErrorFromErrno(error));
    return FALSE;
  }
  return TRUE;
}

}  // namespace win
