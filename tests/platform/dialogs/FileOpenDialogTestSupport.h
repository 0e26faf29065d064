#pragma once
// Driving a modal shell dialog from a test: the steps of a script run one by
// one whenever the dialog's message loop has nothing else to do, with input
// injected on the headless screen.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/CommonControls.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/kernel/TempFolder.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

namespace win::test {

class DialogScript {
 public:
  DialogScript() {
    Headless().SetIdleHandler([this](const std::string&) {
      if (steps_.empty()) return false;
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
      return true;
    });
  }
  ~DialogScript() { Headless().SetIdleHandler(nullptr); }
  DialogScript& Then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  bool Done() const { return steps_.empty(); }

 private:
  std::deque<std::function<void()>> steps_;
};

inline std::string LastOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The modal dialog in front (the active window).
inline HWND Front() { return GetActiveWindow(); }

inline POINT ScreenOf(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}

inline void ClickAt(HWND hwnd, int x, int y) {
  const POINT p = ScreenOf(hwnd, x, y);
  InjectClick(p.x, p.y);
}

inline void DoubleClickAt(HWND hwnd, int x, int y) {
  ClickAt(hwnd, x, y);
  ClickAt(hwnd, x, y);
}

inline void PressKey(int vk) { InjectKeyPress(vk); }

// The texts of a list view's items, in order.
inline std::vector<std::string> ListTexts(HWND list) {
  std::vector<std::string> out;
  const int n = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buffer[260] = {};
    LVITEM item;
    item.iSubItem = 0;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    out.push_back(buffer);
  }
  return out;
}

inline int FindListItem(HWND list, const std::string& text) {
  const std::vector<std::string> texts = ListTexts(list);
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == text) return static_cast<int>(i);
  return -1;
}

// The centre of a list view item's label, in the list's client coordinates.
inline POINT ListItemCentre(HWND list, int index) {
  RECT r;
  r.left = LVIR_LABEL;
  SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline void DoubleClickListItem(HWND list, const std::string& text) {
  const int index = FindListItem(list, text);
  ASSERT_GE(index, 0) << text;
  const POINT c = ListItemCentre(list, index);
  DoubleClickAt(list, c.x, c.y);
}

inline void ClickToolButton(HWND toolbar, int command) {
  RECT r;
  ASSERT_TRUE(SendMessage(toolbar, TB_GETRECT, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&r)));
  ClickAt(toolbar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Replaces the text of an edit the way a user would: focus, select all, type.
inline void TypeInto(HWND edit, const std::string& text) {
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, -1);
  InjectText(text);
}

class ShellDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatformForTesting();
    InitCommonControls();
    RegisterDialogClass();
    ::chmod(folder_.Path().c_str(), 0755);
  }
  void TearDown() override {
    Headless().SetIdleHandler(nullptr);
    ResetPlatformForTesting();
  }
  void MakeDir(const std::string& name) { ::mkdir(folder_.Path(name).c_str(), 0755); }
  void MakeFile(const std::string& name) { folder_.Write(name, "x"); }

  TempFolder folder_;
};

}  // namespace win::test
