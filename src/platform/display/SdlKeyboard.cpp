/*
 * Turns SDL key and text events into injected platform keyboard input, deciding for each key press
 * whether the text event right after it is the same keystroke. State carried between calls:
 * pending_ holds a character still expected as late text, and packetScancodes_ holds keys whose
 * press went in as VK_PACKET, so their release must be swallowed.
 */
#include "platform/display/SdlKeyboard.h"

#include "platform/display/SdlKeyMap.h"
#include "platform/text/Utf8.h"
#include "platform/user/Input.h"
#include "platform/user/WindowManager.h"

namespace win {

namespace {

// The modifiers as the injected input left them: the state TranslateMessage
// will read when it takes this key, since input is delivered in order.
char32_t CharTranslationWillMake(int vk) {
  // Bit 0x80 is the held state and bit 0x01 the toggle, so Caps Lock counts when it is toggled on,
  // not when it is held down.
  const auto& keys = Wm().asyncKeys;
  const bool shift = (keys[VK_SHIFT] & 0x80) != 0;
  const bool ctrl = (keys[VK_CONTROL] & 0x80) != 0;
  const bool caps = (keys[VK_CAPITAL] & 0x01) != 0;
  return TranslatedCharOf(vk, shift, ctrl, caps);
}

bool InjectCodePoints(std::u32string_view text) {
  if (text.empty()) return false;
  InjectText(EncodeUtf8(text));
  return true;
}

}  // namespace

bool SdlKeyboard::Take(const std::vector<SDL_Event>& events, std::size_t& i) {
  const SDL_Event& ev = events[i];
  if (ev.type == SDL_TEXTINPUT) return Text(ev.text.text);
  if (ev.type != SDL_KEYDOWN && ev.type != SDL_KEYUP) return false;
  bool tookNext = false;
  const bool injected = Key(ev.key, i + 1 < events.size() ? &events[i + 1] : nullptr, tookNext);
  if (tookNext) ++i;
  return injected;
}

bool SdlKeyboard::Key(const SDL_KeyboardEvent& key, const SDL_Event* next, bool& tookNext) {
  const int scancode = key.keysym.scancode;
  const int vk = VirtualKeyOf(key.keysym);
  if (key.state == SDL_RELEASED) {
    // A release whose press went in as VK_PACKET is dropped, because no down of vk was ever
    // injected for it.
    if (packetScancodes_.erase(scancode) || vk == 0) return false;
    InjectKey(vk, false);
    return true;
  }
  pending_ = 0;
  const char32_t c = vk ? CharTranslationWillMake(vk) : 0;
  if (c && next && next->type == SDL_TEXTINPUT) {
    const std::u32string text = DecodeUtf8(next->text.text);
    tookNext = true;
    // On a match the key goes in, so TranslateMessage makes c, followed by any further code points
    // in the text. On a mismatch the whole text goes in as packet input.
    if (!text.empty() && text.front() == c) {
      InjectKey(vk, true);
      InjectCodePoints(std::u32string_view(text).substr(1));
    } else {
      InjectKey(kVkPacket, true);
      InjectCodePoints(text);
      InjectKey(kVkPacket, false);
      packetScancodes_.insert(scancode);
    }
    return true;
  }
  if (vk == 0) return false;
  InjectKey(vk, true);
  pending_ = c;
  return true;
}

bool SdlKeyboard::Text(const char* utf8) {
  std::u32string text = DecodeUtf8(utf8 ? utf8 : "");
  // Only the first code point is dropped, and only once, because pending_ is cleared whatever
  // happens.
  if (pending_ && !text.empty() && text.front() == pending_) text.erase(0, 1);
  pending_ = 0;
  return InjectCodePoints(text);
}

}  // namespace win
