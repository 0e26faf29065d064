#pragma once
// Per-window state of the standard controls, kept in one table per kind.
//
// A window is tied to its entry by a window property that holds a serial
// number; the window manager drops the property with the window, so a handle
// value that comes back for a new window (after a reset) never finds the old
// window's state. Entries of windows that died without WM_NCDESTROY are swept
// away when new ones are made.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/WinTypes.h"
#include "platform/user/User.h"

namespace win::internal {

template <class T>
class WindowStateTable {
 public:
  explicit WindowStateTable(const char* propertyName) : prop_(propertyName) {}

  T* Find(HWND hwnd) const {
    if (!hwnd) return nullptr;
    const auto serial = HandleValue(GetProp(hwnd, prop_.c_str()));
    if (!serial) return nullptr;
    auto it = entries_.find(serial);
    if (it == entries_.end() || it->second.hwnd != hwnd) return nullptr;
    return it->second.state.get();
  }

  // A fresh state for hwnd, replacing any it had.
  T& Attach(HWND hwnd) {
    Detach(hwnd);
    if (entries_.size() >= sweepAt_) Sweep();
    const std::uintptr_t serial = ++lastSerial_;
    SetProp(hwnd, prop_.c_str(), MakeHandle<HANDLE>(serial));
    Entry& e = entries_[serial];
    e.hwnd = hwnd;
    e.state = std::make_unique<T>();
    return *e.state;
  }

  T& Ensure(HWND hwnd) {
    if (T* t = Find(hwnd)) return *t;
    return Attach(hwnd);
  }

  void Detach(HWND hwnd) {
    if (!hwnd) return;
    const auto serial = HandleValue(RemoveProp(hwnd, prop_.c_str()));
    auto it = entries_.find(serial);
    if (serial && it != entries_.end() && it->second.hwnd == hwnd) entries_.erase(it);
  }

 private:
  struct Entry {
    HWND hwnd = nullptr;
    std::unique_ptr<T> state;
  };

  void Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
      const bool alive = IsWindow(it->second.hwnd) &&
                         HandleValue(GetProp(it->second.hwnd, prop_.c_str())) == it->first;
      it = alive ? std::next(it) : entries_.erase(it);
    }
    sweepAt_ = std::max<std::size_t>(64, entries_.size() * 2);
  }

  std::string prop_;
  std::unordered_map<std::uintptr_t, Entry> entries_;
  std::uintptr_t lastSerial_ = 0;
  std::size_t sweepAt_ = 64;
};

}  // namespace win::internal
