/*
 * Byte streams over POSIX file descriptors. THandleStream reads, writes, seeks and resizes a
 * descriptor it is given. TFileStream converts the name with ToLinuxPath, turns the open mode into
 * open flags and closes the descriptor when destroyed. A failed open is turned into a last-error
 * code and an EFCreateError or EFOpenError.
 */
#include "framework/core/TFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"
#include "platform/kernel/Kernel.h"

UG_IMPLEMENT_CLASS(THandleStream)
void THandleStream::Publish(TClassBuilder<THandleStream>&) {}

// One read may return fewer bytes than asked, so it loops. An interrupted call is retried, and end
// of file or an error stops the loop, so the result can be short or 0.
std::int64_t THandleStream::Read(void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = ::read(FHandle, p + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

// Same loop as Read: a count below `count` means a call returned 0 or failed.
std::int64_t THandleStream::Write(const void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  auto* p = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t n = ::write(FHandle, p + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t THandleStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  // Any origin other than soBeginning or soCurrent counts from the end.
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t pos = ::lseek(FHandle, static_cast<off_t>(offset), whence);
  if (pos < 0) throw EStreamError("Invalid stream position");
  return pos;
}

std::int64_t THandleStream::Size() {
  struct stat st {};
  // When fstat fails, the size comes from the base class instead.
  if (::fstat(FHandle, &st) != 0) return TStream::Size();
  return st.st_size;
}

void THandleStream::SetSize(std::int64_t size) {
  if (size < 0 || ::ftruncate(FHandle, static_cast<off_t>(size)) != 0) throw EStreamError("Invalid stream size");
  // Pulls the position back inside the shortened file; growing the file leaves it where it was.
  if (Position() > size) Seek(size, soBeginning);
}

UG_IMPLEMENT_CLASS(TFileStream)
void TFileStream::Publish(TClassBuilder<TFileStream>&) {}

namespace {

int OpenFile(const std::string& linuxPath, unsigned mode, int& error) {
  // Every bit of fmCreate must be set, so share flags such as 0x0010 on their own never count as
  // create.
  bool create = (mode & fmCreate) == fmCreate;
  int flags = O_CLOEXEC;
  if (create) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    // The low two bits choose the access; the value 3 falls to the default and opens read-only.
    switch (mode & 3) {
      case fmOpenWrite: flags |= O_WRONLY; break;
      case fmOpenReadWrite: flags |= O_RDWR; break;
      default: flags |= O_RDONLY; break;
    }
  }
  // A folder is not a file: the platform refuses to open one as such.
  struct stat st {};
  if (::stat(linuxPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = EISDIR;
    return -1;
  }
  int fd;
  do {
    fd = ::open(linuxPath.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  error = fd < 0 ? errno : 0;
  return fd;
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, unsigned mode) : THandleStream(-1), FFileName(fileName) {
  std::string linuxPath = win::ToLinuxPath(fileName);
  int error = 0;
  // An empty name fails as "not found" without calling the system.
  FHandle = fileName.empty() ? (error = ENOENT, -1) : OpenFile(linuxPath, mode, error);
  if (FHandle < 0) {
    // The directory case is reported as access denied; other errors are mapped from errno and the
    // path.
    win::DWORD code = error == EISDIR ? win::ERROR_ACCESS_DENIED : win::PathErrorFromErrno(error, linuxPath);
    win::SetLastError(code);
    const char* fmt = (mode & fmCreate) == fmCreate ? SFCreateErrorEx : SFOpenErrorEx;
    std::string message = Format(fmt, {ExpandFileName(fileName), SysErrorMessage(code)});
    if ((mode & fmCreate) == fmCreate) throw EFCreateError(message);
    throw EFOpenError(message);
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}
