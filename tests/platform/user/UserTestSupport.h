#pragma once
// A fixture for window-manager tests: a fresh platform per test, a recording
// window class whose procedure writes each message as a text line and then
// defers to DefWindowProc, and helpers to name windows in those lines.
//
// Messages that arrive while DefWindowProc is running (what the default
// procedure does in turn, e.g. WM_SIZE from WM_WINDOWPOSCHANGED) are logged
// with a leading '~' and left out of Lines(); the window manager's own order is
// what these tests pin.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/user/User.h"

namespace win::test {

std::string MessageName(UINT msg);

class Recorder {
 public:
  static Recorder& Get();

  void Clear() { lines_.clear(); }
  void Name(HWND hwnd, const std::string& name) { names_[hwnd] = name; }
  std::string NameOf(HWND hwnd) const;
  // From now on only these messages are recorded (empty: all); starts a fresh log.
  void Only(std::set<UINT> messages) {
    only_ = std::move(messages);
    lines_.clear();
  }
  void Add(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  std::vector<std::string> Lines() const;        // without lines from inside DefWindowProc
  std::vector<std::string> AllLines() const { return lines_; }
  void Reset();

  int defaultDepth = 0;
  // Per-window reactions of the recording procedure; returning true means handled with `result`.
  std::map<HWND, std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)>> handlers;

 private:
  std::vector<std::string> lines_;
  std::map<HWND, std::string> names_;
  std::set<UINT> only_;
};

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

constexpr const char* kRecClass = "Recorder";
constexpr const char* kRecDblClass = "RecorderDbl";  // with CS_DBLCLKS

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A named window of the recording class.
  HWND Make(const std::string& name, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
            DWORD exStyle = 0, const char* cls = kRecClass, int id = 0);
  Recorder& rec = Recorder::Get();
  HeadlessDisplay& display() { return Headless(); }
  void Pump() { PumpPendingMessages(); }
};

}  // namespace win::test
