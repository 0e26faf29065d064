#pragma once
// Finding what a step of the UI driver names, and printing the window tree.
//
// A target is either one word, the component name of a control of the main
// form ("sEdit2"), or selectors that all must hold:
//   class:NAME   the window's class (without regard to case)
//   text:"TEXT"  the window's text, as it stands or without its "&" marks
//   id:N         the window's control id
// Selectors look in the current dialog first, then in every top-level window
// in z-order (the windows themselves included), visible windows only.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

class TControl;
class TCustomForm;

struct FoundTarget {
  win::HWND window = nullptr;  // the window itself, or the one a graphic control lies on
  win::RECT screenRect{};      // where it is on the screen
  TControl* control = nullptr; // when named by component
  std::string description;     // for messages
};

// Raises std::runtime_error saying what was not found.
FoundTarget FindTarget(const std::vector<std::string>& words, TCustomForm* mainForm, win::HWND currentDialog);

// The text a target shows: the caption of a control, the window text of a window.
std::string TargetText(const FoundTarget& target);

// The text without the "&" marks of accelerators ("&&" is one "&").
std::string WithoutAccelerators(const std::string& text);

// The first visible top-level window with exactly this caption, or nullptr.
win::HWND FindTopLevelByCaption(const std::string& caption);
// Visible top-level windows other than `except`, in z-order.
std::vector<win::HWND> OtherVisibleTopLevelWindows(win::HWND except);

// One line a window (class, text, component name, rectangle, the client
// size of a top-level window, style, visible, enabled), children indented
// under their parent; a form's graphic controls are listed among its children
// in brackets. `root` null: every top-level window.
std::string WindowTree(win::HWND root);
