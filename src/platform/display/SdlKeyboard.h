#pragma once
// Keys and typed text of the desktop as the platform's keyboard input.
//
// Every key goes in by its virtual key, so WM_KEYDOWN / WM_KEYUP always
// arrive and shortcuts work in any layout. TranslateMessage then makes WM_CHAR
// of the keys it knows (US layout); SDL reports the same keystroke again as
// text. One keystroke must give one character, so (c is what TranslateMessage
// makes of key K with the modifiers now held):
//
//   SDL events                          injected
//   KEYDOWN K, text starting with c     K; the text without that c
//   KEYDOWN K, text starting with d!=c  VK_PACKET down, the whole text,
//                                       VK_PACKET up; K's KEYUP is dropped (a Cyrillic
//                                       letter, an AltGr character, Caps Lock
//                                       the platform has not seen)
//   KEYDOWN K, no text after it         K; a text that comes later and starts
//                                       with c loses that c once (input
//                                       methods answer late)
//   KEYDOWN of a key without character  the key
//   text alone                          the text, one WM_CHAR per code point
#include <SDL_events.h>

#include <set>
#include <string>
#include <vector>

namespace win {

class SdlKeyboard {
 public:
  static bool IsKeyboardEvent(const SDL_Event& ev) {
    return ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP || ev.type == SDL_TEXTINPUT;
  }

  // Handles events[i], a keyboard event; a text that belongs to a key is
  // taken with it and `i` moves past it. True when input was injected.
  bool Take(const std::vector<SDL_Event>& events, std::size_t& i);

 private:
  bool Key(const SDL_KeyboardEvent& key, const SDL_Event* next, bool& tookNext);
  bool Text(const char* utf8);

  char32_t pending_ = 0;
  std::set<int> packetScancodes_;
};

}  // namespace win
