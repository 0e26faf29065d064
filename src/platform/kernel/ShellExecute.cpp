// ShellExecute on Linux: choose how to open the file, then start it detached.
//
// Starting: the caller forks a short-lived child, which forks the process that
// execs and exits at once; the caller reaps the child right away, and the
// grandchild, orphaned, is reaped by init. So no zombie stays behind and the
// caller's own SIGCHLD handling is never disturbed. A close-on-exec pipe from
// the grandchild tells the caller whether the exec happened: it closes without
// a word on success and carries {stage, errno} on failure.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelInternal.h"
#include "platform/kernel/Shell.h"

extern char** environ;

namespace win {

namespace {

enum Stage : int { kStageChdir = 1, kStageExec = 2, kStageFork = 3 };

struct SpawnFailure {
  int stage;
  int error;
};

HINSTANCE Result(int code, DWORD lastError) {
  SetLastError(lastError);
  return MakeHandle<HINSTANCE>(static_cast<std::uintptr_t>(code));
}

HINSTANCE Failure(int code) {
  DWORD error = ERROR_GEN_FAILURE;
  switch (code) {
    case SE_ERR_OOM_RESOURCES: error = ERROR_OUTOFMEMORY; break;
    case SE_ERR_FNF: error = ERROR_FILE_NOT_FOUND; break;
    case SE_ERR_PNF: error = ERROR_PATH_NOT_FOUND; break;
    case SE_ERR_ACCESSDENIED: error = ERROR_ACCESS_DENIED; break;
    case SE_ERR_OOM: error = ERROR_NOT_ENOUGH_MEMORY; break;
    case SE_ERR_BAD_FORMAT: error = ERROR_BAD_FORMAT; break;
    case SE_ERR_SHARE: error = ERROR_SHARING_VIOLATION; break;
    case SE_ERR_NOASSOC: error = ERROR_NO_ASSOCIATION; break;
    case SE_ERR_DLLNOTFOUND: error = ERROR_DLL_NOT_FOUND; break;
  }
  return Result(code, error);
}

std::string LowerExtension(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) &&
         ::access(path.c_str(), X_OK) == 0;
}

// The first executable file called `name` in a folder of PATH, or "".
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string folders = path;
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    std::string candidate = kernel::JoinPath(folder.empty() ? "." : folder, name);
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// How wine's programs should see the file: by its bare name when it lies in
// the working directory (wine starts in that folder), otherwise through the
// drive that wine maps to the root of the file system by default, Z:.
std::string PathForWine(const std::string& file, const std::string& workDir) {
  std::string full = GetFullPathNameString(file);
  std::string folder = GetFullPathNameString(workDir);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (FolderOf(full) == folder) return full.substr(full.rfind('/') + 1);
  std::string windows = "Z:" + full;
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}

void ReportAndExit(int fd, int stage) {
  SpawnFailure failure{stage, errno};
  ssize_t ignored = ::write(fd, &failure, sizeof failure);
  (void)ignored;
  ::_exit(127);
}

// Starts argv[0] (a full path) in `workDir`. Returns true on success, or fills
// `failure`.
bool Spawn(const std::vector<std::string>& args, const std::string& workDir, SpawnFailure& failure) {
  // Everything the children need is prepared before fork: after it, they call
  // only functions that are safe there.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const char* program = args[0].c_str();
  const char* folder = workDir.c_str();

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    failure = {kStageFork, errno};
    return false;
  }
  pid_t child = ::fork();
  if (child < 0) {
    failure = {kStageFork, errno};
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (child == 0) {
    ::close(fds[0]);
    pid_t grandchild = ::fork();
    if (grandchild < 0) ReportAndExit(fds[1], kStageFork);
    if (grandchild > 0) ::_exit(0);
    // Ignored signals and the blocked mask survive exec; the new program
    // should start with the defaults.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
      if (sig != SIGKILL && sig != SIGSTOP) ::sigaction(sig, &defaults, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::chdir(folder) != 0) ReportAndExit(fds[1], kStageChdir);
    ::execve(program, argv.data(), environ);
    ReportAndExit(fds[1], kStageExec);
  }
  ::close(fds[1]);
  int status;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  SpawnFailure report{};
  ssize_t got;
  do {
    got = ::read(fds[0], &report, sizeof report);
  } while (got < 0 && errno == EINTR);
  ::close(fds[0]);
  if (got == static_cast<ssize_t>(sizeof report)) {
    failure = report;
    return false;
  }
  return true;
}

int CodeForSpawnFailure(const SpawnFailure& failure) {
  if (failure.stage == kStageChdir) return failure.error == EACCES ? SE_ERR_ACCESSDENIED : SE_ERR_PNF;
  switch (failure.error) {
    case EACCES:
    case EPERM: return SE_ERR_ACCESSDENIED;
    case ENOEXEC:
    case EISDIR:
    case EINVAL:
    case ELIBBAD: return SE_ERR_BAD_FORMAT;
    // The file is there, so what exec missed is its loader or the interpreter
    // its first line names: the nearest the platform has is a missing library.
    case ENOENT:
    case ELIBACC: return SE_ERR_DLLNOTFOUND;
    case ETXTBSY: return SE_ERR_SHARE;
    case ENOMEM:
    case E2BIG: return SE_ERR_OOM;
    case ENAMETOOLONG:
    case ELOOP: return SE_ERR_PNF;
    default: return SE_ERR_OOM_RESOURCES;  // EAGAIN, EMFILE and kin: out of resources
  }
}

int CodeForStatError(int error, const std::string& path) {
  switch (PathErrorFromErrno(error, path)) {
    case ERROR_FILE_NOT_FOUND: return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_CANT_RESOLVE_FILENAME: return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED: return SE_ERR_ACCESSDENIED;
    case ERROR_NOT_ENOUGH_MEMORY: return SE_ERR_OOM;
    default: return SE_ERR_FNF;
  }
}

}  // namespace

HINSTANCE ShellExecute(HWND /*owner*/, const char* verb, const char* file, const char* params, const char* dir,
                       int /*showCommand*/) {
  std::string verbText = verb ? verb : "";
  for (char& c : verbText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!verbText.empty() && verbText != "open") return Failure(SE_ERR_NOASSOC);
  if (!file || !*file) return Failure(SE_ERR_FNF);

  std::string workDir = dir && *dir ? ToLinuxPath(dir) : GetFullPathNameString(".");
  struct stat st;
  if (::stat(workDir.c_str(), &st) != 0) return Failure(errno == EACCES ? SE_ERR_ACCESSDENIED : SE_ERR_PNF);
  if (!S_ISDIR(st.st_mode)) return Failure(SE_ERR_PNF);

  std::string name = ToLinuxPath(file);
  std::string path = kernel::JoinPath(workDir, name);
  if (::stat(path.c_str(), &st) != 0) {
    int error = errno;
    std::string onPath = name.find('/') == std::string::npos ? FindOnPath(name) : std::string();
    if (onPath.empty() || ::stat(onPath.c_str(), &st) != 0) return Failure(CodeForStatError(error, path));
    path = onPath;
  }
  if (::access(path.c_str(), R_OK) != 0) return Failure(SE_ERR_ACCESSDENIED);

  std::string extension = LowerExtension(path);
  std::vector<std::string> paramArgs = CommandLineToArgs(params ? params : "");
  std::vector<std::string> args;
  bool isBatch = extension == ".bat" || extension == ".cmd";
  bool isWindowsProgram = extension == ".exe" || extension == ".com";
  std::string wine = (isBatch || isWindowsProgram) ? FindOnPath("wine") : std::string();

  if (S_ISDIR(st.st_mode)) {
    // A folder opens in the desktop's file manager, like on the platform.
  } else if (isBatch && !wine.empty()) {
    args = {wine, "cmd", "/c", PathForWine(path, workDir)};
  } else if (!isBatch && IsExecutableFile(path)) {
    args = {GetFullPathNameString(path)};
  } else if (isWindowsProgram && !wine.empty()) {
    args = {wine, PathForWine(path, workDir)};
  }
  if (!args.empty()) {
    args.insert(args.end(), paramArgs.begin(), paramArgs.end());
  } else {
    std::string opener = FindOnPath("xdg-open");
    if (opener.empty()) return Failure(SE_ERR_NOASSOC);
    args = {opener, GetFullPathNameString(path)};
  }

  SpawnFailure failure{};
  if (!Spawn(args, workDir, failure)) return Failure(CodeForSpawnFailure(failure));
  return Result(SE_SUCCESS, ERROR_SUCCESS);
}

}  // namespace win
