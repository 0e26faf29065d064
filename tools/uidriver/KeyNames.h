#pragma once
// Keys by name for the UI driver: "Enter", "Tab", "Esc", "Space", "F4", "A",
// "7", with any of "Alt+", "Ctrl+", "Shift+" before them ("Alt+F4").
#include <optional>
#include <string>

struct KeyChord {
  int vk = 0;
  bool alt = false, ctrl = false, shift = false;
};

// Names ignore case; nothing for a name that is not a key.
std::optional<KeyChord> ParseKeyChord(const std::string& name);

// Presses the chord: the modifiers go down, the key goes down and up, the
// modifiers come up in reverse order.
void InjectKeyChord(const KeyChord& chord);
