/*
 * Turns text such as "Ctrl+Shift+F5" into a KeyChord and plays it as injected key events.
 * ParseKeyChord upper-cases the text, peels off modifier prefixes and hands the last part to
 * KeyCode. KeyCode checks the named-key table, then single letters, digits and F1 to F12.
 * InjectKeyChord presses the modifiers, taps the key and releases the modifiers in reverse order.
 */
#include "KeyNames.h"

#include <map>

#include "framework/core/SysUtils.h"
#include "platform/core/WinFlags.h"
#include "platform/user/Input.h"

namespace {

const std::map<std::string, int>& NamedKeys() {
  static const std::map<std::string, int> keys = {
      {"ENTER", win::VK_RETURN},    {"RETURN", win::VK_RETURN}, {"TAB", win::VK_TAB},
      {"ESC", win::VK_ESCAPE},      {"ESCAPE", win::VK_ESCAPE}, {"SPACE", win::VK_SPACE},
      {"BACKSPACE", win::VK_BACK},  {"DELETE", win::VK_DELETE}, {"DEL", win::VK_DELETE},
      {"INSERT", win::VK_INSERT},   {"HOME", win::VK_HOME},     {"END", win::VK_END},
      {"PAGEUP", win::VK_PRIOR},    {"PAGEDOWN", win::VK_NEXT}, {"LEFT", win::VK_LEFT},
      {"RIGHT", win::VK_RIGHT},     {"UP", win::VK_UP},         {"DOWN", win::VK_DOWN},
  };
  return keys;
}

std::optional<int> KeyCode(const std::string& upper) {
  auto it = NamedKeys().find(upper);
  if (it != NamedKeys().end()) return it->second;
  if (upper.size() == 1 && ((upper[0] >= 'A' && upper[0] <= 'Z') || (upper[0] >= '0' && upper[0] <= '9')))
    return upper[0];
  if (upper.size() >= 2 && upper[0] == 'F') {
    int n = 0;
    // F5 gives VK_F1 + 4. F0 and F13 are rejected, and a lone F is taken as a letter above.
    if (TryStrToInt(upper.substr(1), n) && n >= 1 && n <= 12) return win::VK_F1 + n - 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyChord> ParseKeyChord(const std::string& name) {
  KeyChord chord;
  std::string rest = UpperCase(name);
  for (;;) {
    const std::size_t plus = rest.find('+');
    // Parsing stops at a plus at the start or end, so "A+" or "CTRL++" leaves a last part that
    // KeyCode rejects; repeated modifiers are accepted.
    if (plus == std::string::npos || plus == 0 || plus + 1 == rest.size()) break;
    const std::string modifier = rest.substr(0, plus);
    if (modifier == "ALT")
      chord.alt = true;
    else if (modifier == "CTRL" || modifier == "CONTROL")
      chord.ctrl = true;
    else if (modifier == "SHIFT")
      chord.shift = true;
    else
      return std::nullopt;
    rest = rest.substr(plus + 1);
  }
  std::optional<int> vk = KeyCode(rest);
  if (!vk) return std::nullopt;
  chord.vk = *vk;
  return chord;
}

void InjectKeyChord(const KeyChord& chord) {
  if (chord.ctrl) win::InjectKey(win::VK_CONTROL, true);
  if (chord.shift) win::InjectKey(win::VK_SHIFT, true);
  if (chord.alt) win::InjectKey(win::VK_MENU, true);
  win::InjectKey(chord.vk, true);
  win::InjectKey(chord.vk, false);
  if (chord.alt) win::InjectKey(win::VK_MENU, false);
  if (chord.shift) win::InjectKey(win::VK_SHIFT, false);
  if (chord.ctrl) win::InjectKey(win::VK_CONTROL, false);
}
