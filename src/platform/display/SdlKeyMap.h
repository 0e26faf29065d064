#pragma once
// Keys of the desktop as the platform's virtual keys, and the character the
// platform's TranslateMessage makes of a key (which the SDL keyboard needs to
// tell whether a typed text is that character again).
#include <SDL_keyboard.h>

namespace win {

// The platform's code for a key that stands for a typed character rather than
// a key of its own (characters of other layouts, input methods).
constexpr int kVkPacket = 0xE7;

// 0 for keys the platform has no code for. Letters follow the layout where it
// is Latin (so shortcuts match the key caps); everything else follows the
// key's position, so a Cyrillic layout still gives 'C' for Ctrl+C.
int VirtualKeyOf(const SDL_Keysym& key);

// What TranslateMessage turns a WM_KEYDOWN of `vk` into with these modifiers;
// 0 when it makes no character. Must stay in step with TranslateMessage: a
// test holds the two together.
char32_t TranslatedCharOf(int vk, bool shift, bool ctrl, bool capsLock);

}  // namespace win
