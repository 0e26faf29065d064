#pragma once
// A private X server for one test: Xvfb on a display number it picks itself
// (so tests running side by side never meet), with DISPLAY pointing at it for
// as long as it lives and the caller's environment restored afterwards.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

namespace win::testing {

// Sets (or, with nullopt, removes) environment variables until destroyed.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    for (const auto& [name, old] : saved_) {
      if (old)
        setenv(name.c_str(), old->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, std::optional<std::string> value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

class SdlXvfb {
 public:
  static constexpr int kWidth = 1024, kHeight = 768;

  SdlXvfb() {
    int fds[2];
    if (pipe(fds) != 0) {
      why_ = "no pipe for Xvfb";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      // -br: a black root, so whatever is not ours reads as black.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-br", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      why_ = "cannot fork for Xvfb";
      return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 15000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) {
      why_ = "Xvfb did not start (is it installed? scripts/deps.sh installs it)";
      Kill();
      return;
    }
    display_ = ":" + number;
    env_.Set("DISPLAY", display_);
    env_.Set("WAYLAND_DISPLAY", std::nullopt);
    env_.Set("SDL_VIDEODRIVER", "x11");
    env_.Set("UG_DISPLAY", std::nullopt);
  }

  ~SdlXvfb() { Kill(); }
  SdlXvfb(const SdlXvfb&) = delete;
  SdlXvfb& operator=(const SdlXvfb&) = delete;

  bool Ok() const { return !display_.empty(); }
  const std::string& Why() const { return why_; }
  const std::string& Display() const { return display_; }

  // Ends the server now, as a desktop session that goes away would.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // The whole X screen as pixels, read with ImageMagick's import; null (and
  // `why`) when that cannot be done.
  SurfacePtr CaptureScreen(std::string* why) const {
    const std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("sdl-xvfb-" + std::to_string(getpid()) + ".png");
    const std::string command = "import -display " + display_ + " -window root png:" + png.string() + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
      if (why) *why = "ImageMagick's import cannot read the X screen (is imagemagick installed?)";
      return nullptr;
    }
    SurfacePtr s = LoadSurfaceFromPng(png.string());
    std::error_code ec;
    std::filesystem::remove(png, ec);
    if (!s && why) *why = "the screenshot cannot be read back";
    return s;
  }

 private:
  pid_t pid_ = -1;
  std::string display_, why_;
  ScopedEnv env_;
};

}  // namespace win::testing
