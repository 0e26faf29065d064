/*
 * Finds windows and controls for the driver's steps and describes the window tree. FindTarget
 * looks up a single word without a colon as a component name on the main form. Other words are
 * parsed into class:, text: and id: selectors and matched against visible windows, first inside
 * the current dialog and then across the top-level windows in EnumWindows order. The remaining
 * functions list top-level windows, find one by caption, and dump windows along with non-windowed
 * framework controls for the tree step.
 */
#include "WindowFinder.h"

#include <cstdio>
#include <stdexcept>

#include "framework/controls/TCustomForm.h"
#include "framework/controls/TWinControl.h"
#include "framework/core/SysUtils.h"
#include "platform/user/User.h"

namespace {

struct Selector {
  std::optional<std::string> className, text;
  std::optional<int> id;
};

// Each word sets one field, and a repeated prefix overwrites the earlier value. A word with no
// known prefix fails, so a component name cannot be mixed with selectors.
Selector ParseSelectors(const std::vector<std::string>& words) {
  Selector s;
  for (const std::string& word : words) {
    if (word.rfind("class:", 0) == 0) {
      s.className = word.substr(6);
    } else if (word.rfind("text:", 0) == 0) {
      s.text = word.substr(5);
    } else if (word.rfind("id:", 0) == 0) {
      int id = 0;
      if (!TryStrToInt(word.substr(3), id)) throw std::runtime_error("\"" + word + "\" is not a control id");
      s.id = id;
    } else {
      throw std::runtime_error("\"" + word + "\" is neither a component name nor class:, text: or id:");
    }
  }
  return s;
}

// Every given field must hold. Text matches either exactly or with accelerator ampersands removed,
// so text:Open finds a button captioned &Open.
bool Matches(win::HWND hwnd, const Selector& s) {
  if (!win::IsWindowVisible(hwnd)) return false;
  if (s.className && !SameText(win::GetClassNameString(hwnd), *s.className)) return false;
  if (s.id && win::GetDlgCtrlID(hwnd) != *s.id) return false;
  if (s.text) {
    const std::string text = win::GetWindowTextString(hwnd);
    if (text != *s.text && WithoutAccelerators(text) != *s.text) return false;
  }
  return true;
}

// Searches depth-first in child order: a child is tested before its own descendants and before its
// next sibling, and the first match wins.
win::HWND FindIn(win::HWND parent, const Selector& s) {
  for (win::HWND child = win::GetWindow(parent, win::GW_CHILD); child != nullptr;
       child = win::GetWindow(child, win::GW_HWNDNEXT)) {
    if (Matches(child, s)) return child;
    if (win::HWND inner = FindIn(child, s)) return inner;
  }
  return nullptr;
}

std::vector<win::HWND> TopLevelWindows() {
  std::vector<win::HWND> windows;
  win::EnumWindows(
      [](win::HWND hwnd, win::LPARAM param) -> win::BOOL {
        reinterpret_cast<std::vector<win::HWND>*>(param)->push_back(hwnd);
        return win::TRUE;
      },
      reinterpret_cast<win::LPARAM>(&windows));
  return windows;
}

std::string Describe(const Selector& s) {
  std::string d;
  if (s.className) d += " class " + *s.className;
  if (s.text) d += " text \"" + *s.text + "\"";
  if (s.id) d += " id " + std::to_string(*s.id);
  return "a window with" + d;
}

std::string RectText(const win::RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out + "\"";
}

// The window's rectangle as its parent sees it: screen for a top-level
// window, the parent's client area for a child.
win::RECT RectInParent(win::HWND hwnd) {
  win::RECT r{};
  win::GetWindowRect(hwnd, &r);
  const auto style = static_cast<win::DWORD>(win::GetWindowLongPtr(hwnd, win::GWL_STYLE));
  win::HWND parent = win::GetParent(hwnd);
  // Only windows with WS_CHILD and a parent are mapped. MapWindowPoints from null converts screen
  // coordinates into the parent's client area.
  if ((style & win::WS_CHILD) && parent != nullptr) {
    win::POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
    win::MapWindowPoints(nullptr, parent, pts, 2);
    r = {pts[0].x, pts[0].y, pts[1].x, pts[1].y};
  }
  return r;
}

// Writes one line for the window, indented two spaces per level. Next come lines for the
// non-windowed child controls of a framework control, one level deeper. The function then recurses
// into the child windows. The id is shown only for windows without a framework control, and the
// client size only for the root.
void AppendTree(std::string& out, win::HWND hwnd, int depth) {
  char style[16];
  std::snprintf(style, sizeof style, "0x%08X",
                static_cast<unsigned>(static_cast<win::DWORD>(win::GetWindowLongPtr(hwnd, win::GWL_STYLE))));
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + win::GetClassNameString(hwnd) + " " +
         Quoted(win::GetWindowTextString(hwnd));
  TWinControl* control = FindControl(hwnd);
  if (control != nullptr && !control->Name().empty()) out += " name=" + control->Name();
  if (const int id = win::GetDlgCtrlID(hwnd); id != 0 && control == nullptr) out += " id=" + std::to_string(id);
  out += " " + RectText(RectInParent(hwnd));
  if (depth == 0) {
    win::RECT client{};
    win::GetClientRect(hwnd, &client);
    out += " client=" + std::to_string(client.right) + "x" + std::to_string(client.bottom);
  }
  out += std::string(" style=") + style;
  out += win::IsWindowVisible(hwnd) ? " visible" : " hidden";
  out += win::IsWindowEnabled(hwnd) ? " enabled" : " disabled";
  out += "\n";
  if (control != nullptr) {
    for (int i = 0; i < control->ControlCount(); ++i) {
      TControl* child = control->Controls(i);
      // Windowed children are skipped here because the child window walk below lists them.
      if (child->IsWinControl()) continue;
      out += std::string(static_cast<std::size_t>(depth + 1) * 2, ' ') + "[" + child->ClassName() + "] " +
             Quoted(child->Caption()) + " name=" + child->Name() + " " + RectText(child->BoundsRect());
      out += child->Visible() ? " visible" : " hidden";
      out += child->Enabled() ? " enabled" : " disabled";
      out += "\n";
    }
  }
  for (win::HWND child = win::GetWindow(hwnd, win::GW_CHILD); child != nullptr;
       child = win::GetWindow(child, win::GW_HWNDNEXT))
    AppendTree(out, child, depth + 1);
}

}  // namespace

// Drops each single & and keeps the character after it; && gives one &. Example: "&Save && Exit"
// becomes "Save & Exit".
std::string WithoutAccelerators(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&';
      ++i;
      if (i < text.size() && text[i] != '&') out += text[i];
      continue;
    }
    out += text[i];
  }
  return out;
}

FoundTarget FindTarget(const std::vector<std::string>& words, TCustomForm* mainForm, win::HWND currentDialog) {
  if (words.empty()) throw std::runtime_error("no control is named");
  FoundTarget found;
  // A single word without a colon is a component name; anything else goes through the selectors.
  if (words.size() == 1 && words[0].find(':') == std::string::npos) {
    const std::string& name = words[0];
    TComponent* component = mainForm != nullptr ? mainForm->FindComponent(name) : nullptr;
    // The main form itself can be named as a target.
    if (component == nullptr && mainForm != nullptr && SameText(mainForm->Name(), name)) component = mainForm;
    auto* control = dynamic_cast<TControl*>(component);
    if (control == nullptr)
      throw std::runtime_error(component ? name + " is not a control" : "the main form has no control named " + name);
    found.control = control;
    found.description = name;
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
      found.window = windowed->Handle();
      win::GetWindowRect(found.window, &found.screenRect);
    } else {
      // A non-windowed control takes its parent's window, and its bounds are mapped from the
      // parent's client area to the screen.
      TWinControl* parent = control->Parent();
      if (parent == nullptr) throw std::runtime_error(name + " is not on a window");
      found.window = parent->Handle();
      const win::RECT b = control->BoundsRect();
      win::POINT pts[2] = {{b.left, b.top}, {b.right, b.bottom}};
      win::MapWindowPoints(found.window, nullptr, pts, 2);
      found.screenRect = {pts[0].x, pts[0].y, pts[1].x, pts[1].y};
    }
    return found;
  }

  const Selector s = ParseSelectors(words);
  win::HWND hwnd = nullptr;
  // The current dialog is searched first, but only while its window still exists.
  if (currentDialog != nullptr && win::IsWindow(currentDialog)) hwnd = FindIn(currentDialog, s);
  if (hwnd == nullptr) {
    for (win::HWND top : TopLevelWindows()) {
      // A top-level window is tested itself before its children are searched.
      if (Matches(top, s)) hwnd = top;
      if (hwnd == nullptr) hwnd = FindIn(top, s);
      if (hwnd != nullptr) break;
    }
  }
  if (hwnd == nullptr) throw std::runtime_error("there is no visible " + Describe(s));
  found.window = hwnd;
  win::GetWindowRect(hwnd, &found.screenRect);
  found.description = Describe(s);
  return found;
}

std::string TargetText(const FoundTarget& target) {
  // A named component shows its Caption; a window found by selectors shows its window text.
  if (target.control != nullptr) return target.control->Caption();
  return win::GetWindowTextString(target.window);
}

win::HWND FindTopLevelByCaption(const std::string& caption) {
  for (win::HWND top : TopLevelWindows())
    if (win::IsWindowVisible(top) && win::GetWindowTextString(top) == caption) return top;
  return nullptr;
}

std::vector<win::HWND> OtherVisibleTopLevelWindows(win::HWND except) {
  std::vector<win::HWND> windows;
  for (win::HWND top : TopLevelWindows())
    if (top != except && win::IsWindowVisible(top)) windows.push_back(top);
  return windows;
}

std::string WindowTree(win::HWND root) {
  std::string out;
  if (root != nullptr) {
    AppendTree(out, root, 0);
    return out;
  }
  for (win::HWND top : TopLevelWindows()) AppendTree(out, top, 0);
  return out;
}
