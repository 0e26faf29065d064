/*
 * Converts desktop key events into the platform's virtual-key codes, and works out the character
 * TranslateMessage would make of a virtual key with given modifiers. VirtualKeyOf tries these in
 * order: the layout's symbol for Latin letters, the scancode position for letters and top-row
 * digits, the keypad table (which depends on Num Lock), then the flat table. TranslatedCharOf uses
 * only the virtual key and three modifier flags, so it knows a US layout only. Both return 0 when
 * nothing matches.
 */
#include "platform/display/SdlKeyMap.h"

#include "platform/core/WinFlags.h"

namespace win {

namespace {

struct ScancodeVk {
  SDL_Scancode scancode;
  int vk;
};

// These keys get a fixed code whatever the layout. Keypad Enter and main Return both give
// VK_RETURN, so the two cannot be told apart afterwards.
constexpr ScancodeVk kScancodes[] = {
    {SDL_SCANCODE_F1, VK_F1},          {SDL_SCANCODE_F2, VK_F2},
    {SDL_SCANCODE_F3, VK_F3},          {SDL_SCANCODE_F4, VK_F4},
    {SDL_SCANCODE_F5, VK_F5},          {SDL_SCANCODE_F6, VK_F6},
    {SDL_SCANCODE_F7, VK_F7},          {SDL_SCANCODE_F8, VK_F8},
    {SDL_SCANCODE_F9, VK_F9},          {SDL_SCANCODE_F10, VK_F10},
    {SDL_SCANCODE_F11, VK_F11},        {SDL_SCANCODE_F12, VK_F12},
    {SDL_SCANCODE_LEFT, VK_LEFT},      {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_UP, VK_UP},          {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_HOME, VK_HOME},      {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},   {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_INSERT, VK_INSERT},  {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK}, {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_RETURN, VK_RETURN},  {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},  {SDL_SCANCODE_SPACE, VK_SPACE},
    // The left keys go in as the plain codes that WM_KEYDOWN carries; the
    // right ones by side, since injected input has no extended-key flag.
    // Either way GetKeyState answers for the plain key and for the side.
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},   {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},  {SDL_SCANCODE_RCTRL, VK_RCONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},      {SDL_SCANCODE_RALT, VK_RMENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},      {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, VK_APPS}, {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS}, {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4}, {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5}, {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7}, {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA}, {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
};

// The keypad without Num Lock moves the caret instead of typing digits.
struct KeypadKey {
  SDL_Scancode scancode;
  int digitVk, navigationVk;
};

// Keypad 5 has no navigation meaning. Without Num Lock it gives 0, and the key is then dropped
// like any unknown key.
constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, VK_INSERT}, {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN},   {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT},   {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},  {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP},     {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

}  // namespace

int VirtualKeyOf(const SDL_Keysym& key) {
  // The layout's own symbol wins for Latin letters. On a layout where the key in the Q position
  // types 'a', sym is SDLK_a and the result is 'A'.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
  const SDL_Scancode sc = key.scancode;
  // Otherwise letters and top-row digits come from the scancode alone. SDL orders the digit
  // scancodes 1 to 9 and then 0, which is why 0 has its own test.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return '0';
  // Num Lock decides the code. With it on, keypad 7 gives VK_NUMPAD0 + 7; with it off, VK_HOME.
  for (const KeypadKey& k : kKeypad)
    if (k.scancode == sc) return (key.mod & KMOD_NUM) ? k.digitVk : k.navigationVk;
  for (const ScancodeVk& m : kScancodes)
    if (m.scancode == sc) return m.vk;
  return 0;
}

char32_t TranslatedCharOf(int vk, bool shift, bool ctrl, bool capsLock) {
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl turns a letter into its control code whatever Shift and Caps Lock say, so Ctrl+C gives
    // 3.
    if (ctrl) return static_cast<char32_t>(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other out. Either one alone gives the capital letter, and
    // both together give lower case ('a' for VK 'A').
    return static_cast<char32_t>((shift != capsLock) ? vk : vk - 'A' + 'a');
  }
  if (vk >= '0' && vk <= '9') {
    // The string is indexed by digit: Shift with '1' picks kShifted[1], which is '!'. Ctrl has no
    // effect on digits.
    static const char kShifted[] = ")!@#$%^&*(";
    return static_cast<char32_t>(shift ? kShifted[vk - '0'] : vk);
  }
  // Keypad digits ignore Shift.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return static_cast<char32_t>('0' + (vk - VK_NUMPAD0));
  struct Oem {
    int vk;
    char plain, shifted;
  };
  static const Oem kOem[] = {{VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
                             {VK_OEM_MINUS, '-', '_'},  {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
                             {VK_OEM_3, '`', '~'},      {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
                             {VK_OEM_6, ']', '}'},      {VK_OEM_7, '\'', '"'},     {VK_MULTIPLY, '*', '*'},
                             {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},
                             {VK_DIVIDE, '/', '/'}};
  // These keys give fixed codes whatever the modifiers.
  switch (vk) {
    case VK_RETURN: return 13;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    case VK_SPACE: return ' ';
    default: break;
  }
  // The keypad operators have the same character in both columns, so Shift leaves them unchanged.
  // Any key not listed makes no character.
  for (const Oem& o : kOem)
    if (o.vk == vk) return static_cast<char32_t>(shift ? o.shifted : o.plain);
  return 0;
}

}  // namespace win
