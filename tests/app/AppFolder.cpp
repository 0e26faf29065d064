/*
 * Sets up a throwaway copy of the program's folder layout per test and runs the UI driver on it in
 * a forked child. The constructor makes the root with exe/ and bin/, file helpers resolve names
 * against the root, and the destructor deletes the whole tree. Run writes the script, hands the
 * tree to user 65534 when running as root, and collects exit code, stdout and stderr. The
 * recording wine script and WaitForWineLog work as a pair: one writes wine.log, the other polls
 * for it.
 */
#include "AppFolder.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/kernel/Kernel.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kUnprivileged = 65534;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string rather than an error.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool RunningAsRoot() { return ::geteuid() == 0; }

void GiveToUnprivileged(const std::string& root) {
  if (!RunningAsRoot()) return;
  std::error_code ec;
  // lchown changes a symbolic link itself, not its target; failures are ignored because the tree
  // stays usable for root-run checks.
  [[maybe_unused]] int ignored = ::lchown(root.c_str(), kUnprivileged, kUnprivileged);
  // Passing ec makes an unreadable root end the loop at once instead of throwing.
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
    ignored = ::lchown(it->path().c_str(), kUnprivileged, kUnprivileged);
}

}  // namespace

std::string Ansi(const std::string& utf8) {
  std::string bytes;
  EXPECT_TRUE(win::Utf8ToAnsi(utf8, bytes)) << "not Windows-1251: " << utf8;
  return bytes;
}

AppFolder::AppFolder() {
  std::string pattern = (fs::temp_directory_path() / "unpacker-test-XXXXXX").string();
  // mkdtemp replaces XXXXXX inside the buffer, so pattern holds the real folder name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  FRoot = pattern;
  ::chmod(FRoot.c_str(), 0755);
  MakeFolder("exe");
  MakeFolder("bin");
}

AppFolder::~AppFolder() {
  // Every step takes ec, so the destructor never throws on a half-removed tree.
  std::error_code ec;
  // Folders a test made read-only must be writable again to be removed.
  for (auto it = fs::recursive_directory_iterator(FRoot, ec); it != fs::recursive_directory_iterator(); ++it)
    if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0755);
  fs::remove_all(FRoot, ec);
}

void AppFolder::WriteAnsi(const std::string& relative, const std::string& utf8) const {
  WriteBytes(relative, Ansi(utf8));
}

void AppFolder::WriteBytes(const std::string& relative, const std::string& bytes) const {
  // The temporary stream is closed at the end of this statement, so the bytes are on disk when the
  // call returns.
  std::ofstream(Path(relative), std::ios::binary | std::ios::trunc) << bytes;
}

std::string AppFolder::ReadBytes(const std::string& relative) const { return ReadFile(Path(relative)); }

bool AppFolder::Exists(const std::string& relative) const { return fs::exists(Path(relative)); }

void AppFolder::MakeFolder(const std::string& relative) const { fs::create_directories(Path(relative)); }

void AppFolder::Chmod(const std::string& relative, unsigned mode) const {
  ::chmod(Path(relative).c_str(), static_cast<mode_t>(mode));
}

void AppFolder::InstallTool(const std::string& name, const std::string& bytes) const {
  WriteBytes("bin/" + name, bytes);
  Chmod("bin/" + name, 0755);
}

void AppFolder::InstallRecordingWine() const {
  // The script writes to wine.log.tmp and renames it, so wine.log never exists half-written when
  // WaitForWineLog sees it.
  InstallTool("wine",
              "#!/bin/sh\n"
              "log='" + Path("wine.log") + "'\n"
              "{ echo \"cwd=$(pwd -P)\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$log.tmp\"\n"
              "mv \"$log.tmp\" \"$log\"\n");
}

std::string AppFolder::WaitForWineLog() const {
  // The program starts the script and goes on; the record comes when it comes.
  for (int i = 0; i < 400 && !Exists("wine.log"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return Exists("wine.log") ? ReadBytes("wine.log") : std::string();
}

DriverResult AppFolder::Run(const std::string& script, const RunOptions& options) const {
  WriteBytes("script.txt", script);
  GiveToUnprivileged(FRoot);
  const std::string driver = UG_UIDRIVER;
  const std::string exe = Exe(), scriptPath = Path("script.txt");
  const std::string outPath = Path("driver.out"), errPath = Path("driver.err");
  // Skipping the first 5 characters ("PATH=") in the child leaves only the value for setenv; the
  // same applies to HOME.
  const std::string pathVariable = "PATH=" + Path("bin") + (options.onlyStandIns ? "" : ":/usr/local/bin:/usr/bin:/bin");
  const std::string home = "HOME=" + FRoot;

  pid_t child = ::fork();
  if (child == 0) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Exit code 126 marks a setup failure in the child, and 127 an exec failure, so neither is
    // mistaken for a driver result.
    if (out < 0 || err < 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // Groups and gid must be dropped before the uid, because after setuid the process no longer
    // has the right to change them.
    if (RunningAsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivileged) != 0 ||
                            ::setuid(kUnprivileged) != 0))
      ::_exit(126);
    ::setenv("PATH", pathVariable.c_str() + 5, 1);
    ::setenv("HOME", home.c_str() + 5, 1);
    ::setenv("UG_DISPLAY", "headless", 1);
    if (options.fileSizeLimit > 0) {
      // Soft and hard limits are equal, so the program cannot raise its own limit.
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    ::execl(driver.c_str(), driver.c_str(), "--exe-dir", exe.c_str(), scriptPath.c_str(), static_cast<char*>(nullptr));
    // The driver runs as user 65534 when the tests run as root: the build
    // folder must be readable by everyone.
    const std::string why = "cannot run " + driver + ": " + std::strerror(errno) + "\n";
    // Descriptor 2 is already driver.err here, so this message reaches result.err.
    [[maybe_unused]] ssize_t ignored = ::write(2, why.data(), why.size());
    ::_exit(127);
  }
  DriverResult result;
  // A failed fork returns exit code -1 with empty output.
  if (child < 0) return result;
  // A bound for a driver that hangs, so that the suite ends; not a measure.
  int status = 0;
  bool ended = false;
  // 2400 polls of 50 ms allow about two minutes.
  for (int i = 0; i < 2400 && !ended; ++i) {
    pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) ended = true;
    else std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  // A killed or signalled driver reports -1.
  result.exitCode = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}
