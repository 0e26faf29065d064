/*
 * SetUp resets the platform, registers the common control classes and creates a parent window. The
 * parent's procedure turns control-sent WM_COMMAND and WM_NOTIFY messages into ListEvent records.
 * For list-view notifications it also reads the item index from the larger structure those carry.
 * The optional ListHook then gets to answer before DefWindowProc. Each injecting helper pumps
 * pending messages before returning; SetUp clears the log and hook, and TearDown clears the hook
 * again.
 */
#pragma once
// A fixture for the list controls: a fresh platform per test, a visible
// top-level parent that logs WM_COMMAND and WM_NOTIFY codes, and input that
// aims at a control's client coordinates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/CommonControls.h"
#include "platform/controls/Controls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

namespace win::test {

// item stays -1 except for list-view notifications whose structure carries an item index.
struct ListEvent {
  UINT msg = 0;  // WM_COMMAND or WM_NOTIFY
  int id = 0;
  int code = 0;  // notification code (WM_NOTIFY codes as signed values)
  int item = -1;  // WM_NOTIFY of list views: iItem
  bool operator==(const ListEvent& o) const = default;
};

// Shared by every user of this header; SetUp clears it.
inline std::vector<ListEvent>& ListLog() {
  static std::vector<ListEvent> log;
  return log;
}

// Extra reactions of the parent (answers to WM_NOTIFY, lazy tree children...).
using ListParentHook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
inline ListParentHook& ListHook() {
  static ListParentHook hook;
  return hook;
}

inline LRESULT ListParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A zero lParam means a menu or accelerator command for WM_COMMAND, and no header for WM_NOTIFY,
  // so neither is logged.
  if (msg == WM_COMMAND && lParam) {
    ListLog().push_back({msg, LOWORD(wParam), HIWORD(wParam), -1});
  } else if (msg == WM_NOTIFY && lParam) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    ListEvent e{msg, static_cast<int>(hdr->idFrom), static_cast<int>(hdr->code), -1};
    // The sender's class is checked before casting, because only list-view notifications carry the
    // larger NMLISTVIEW or NMITEMACTIVATE structures, and a cast of another control's header would
    // read past it.
    const bool listView = GetClassNameString(hdr->hwndFrom) == WC_LISTVIEW;
    const int code = static_cast<int>(hdr->code);
    if (listView && (code == static_cast<int>(LVN_ITEMCHANGED) || code == static_cast<int>(LVN_ITEMCHANGING)))
      e.item = reinterpret_cast<const NMLISTVIEW*>(lParam)->iItem;
    if (listView && (code == static_cast<int>(NM_DBLCLK) || code == static_cast<int>(NM_CLICK) ||
                     code == static_cast<int>(LVN_ITEMACTIVATE)))
      e.item = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
    ListLog().push_back(e);
  }
  // The hook runs after logging, so notifications it answers are still recorded. Returning true
  // makes r the result.
  if (auto& hook = ListHook()) {
    LRESULT r = 0;
    if (hook(hwnd, msg, wParam, lParam, r)) return r;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ListControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatformForTesting();
    // Common controls are registered after the reset, so the list view, tree view, header and
    // toolbar classes exist for every test.
    InitCommonControls();
    ListLog().clear();
    ListHook() = nullptr;
    WNDCLASS wc;
    wc.lpfnWndProc = ListParentProc;
    wc.lpszClassName = "ListParent";
    wc.hbrBackground = MakeHandle<HBRUSH>(COLOR_3DFACE + 1);
    ASSERT_NE(RegisterClass(&wc), 0);
    parent_ = CreateWindowEx(0, "ListParent", "Lists", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 30, 460, 360,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    PumpPendingMessages();
  }
  void TearDown() override {
    ListHook() = nullptr;
    ResetPlatformForTesting();
  }

  // Unlike the standard-control fixture, children are always created with empty text.
  HWND Make(const char* cls, DWORD style, int x, int y, int w, int h, int id, DWORD ex = 0) {
    HWND c = CreateWindowEx(ex, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                            MakeHandle<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    PumpPendingMessages();
    return c;
  }

  static POINT At(HWND control, int x, int y) {
    POINT p{x, y};
    ClientToScreen(control, &p);
    return p;
  }
  static void Click(HWND control, int x, int y) {
    const POINT p = At(control, x, y);
    InjectClick(p.x, p.y);
    PumpPendingMessages();
  }
  // Two clicks at one point in quick succession; the tests expect the second to arrive as a double
  // click.
  static void DoubleClick(HWND control, int x, int y) {
    Click(control, x, y);
    Click(control, x, y);
  }
  static void MoveTo(HWND control, int x, int y) {
    const POINT p = At(control, x, y);
    InjectMouseMove(p.x, p.y);
    PumpPendingMessages();
  }
  static void Press(HWND control, int x, int y) {
    MoveTo(control, x, y);
    InjectMouseButton(MouseButton::Left, true);
    PumpPendingMessages();
  }
  static void Release() {
    InjectMouseButton(MouseButton::Left, false);
    PumpPendingMessages();
  }
  static void Key(int vk) {
    InjectKeyPress(vk);
    PumpPendingMessages();
  }
  static void Type(const std::string& text) {
    InjectText(text);
    PumpPendingMessages();
  }
  // Matches message and code, ignoring the control id.
  static int CountOf(UINT msg, int code) {
    int n = 0;
    for (const ListEvent& e : ListLog())
      if (e.msg == msg && e.code == code) ++n;
    return n;
  }
  // Notification codes such as NM_CLICK are unsigned constants with negative values as int;
  // casting here makes them compare equal to ListEvent::code.
  static int Code(UINT code) { return static_cast<int>(code); }

  HWND parent_ = nullptr;
};

}  // namespace win::test
