// Desktop keys and text as the platform's keyboard input, without a desktop:
// SDL events are made by hand and fed as the SDL display feeds them. The
// table is the one in SdlKeyboard.h, case by case.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/SdlKeyMap.h"
#include "platform/display/SdlKeyboard.h"
#include "platform/user/User.h"
#include "platform/user/WindowManager.h"

namespace win {
namespace {

// The messages the logging window receives, each as "<kind> <hex wParam>", in the order they
// arrive. Feed and SetUp clear it, so each comparison sees only its own batch.
std::vector<std::string> g_keys;

// Formats wParam as uppercase hex without leading zeros. So 13 reads "D" and 0x444 reads "444",
// the form the expected strings use.
std::string Hex(WPARAM v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(v));
  return buf;
}

// Records each key and character message. Every other message goes to DefWindowProc, so creating
// and focusing the window still behaves as usual.
LRESULT KeyLogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYDOWN: g_keys.push_back("down " + Hex(wParam)); return 0;
    case WM_KEYUP: g_keys.push_back("up " + Hex(wParam)); return 0;
    case WM_SYSKEYDOWN: g_keys.push_back("sysdown " + Hex(wParam)); return 0;
    case WM_SYSKEYUP: g_keys.push_back("sysup " + Hex(wParam)); return 0;
    case WM_CHAR: g_keys.push_back("char " + Hex(wParam)); return 0;
    case WM_SYSCHAR: g_keys.push_back("syschar " + Hex(wParam)); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Builds a key event by hand. The scancode is the physical key, sym is what the layout puts on it,
// and mod is the modifier state at that moment. Every field not set here stays zero from the value
// initialisation.
SDL_Event Key(bool down, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.scancode = scancode;
  ev.key.keysym.sym = sym;
  ev.key.keysym.mod = mod;
  return ev;
}

// snprintf cuts the UTF-8 to the event's fixed buffer and always terminates it.
SDL_Event Text(const char* utf8) {
  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  std::snprintf(ev.text.text, sizeof ev.text.text, "%s", utf8);
  return ev;
}

class SdlKeyboardTest : public ::testing::Test {
 protected:
  // The platform and keyboard are reset first so no state carries over from an earlier case. The
  // window is created and focused, and the queue is pumped before the log is cleared again. This
  // keeps creation and focus messages out of every case's expectations.
  void SetUp() override {
    ResetPlatformForTesting();
    keyboard_ = SdlKeyboard{};
    g_keys.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = KeyLogProc;
    wc.lpszClassName = "KeyLog";
    ASSERT_NE(RegisterClass(&wc), 0);
    hwnd_ = CreateWindowEx(0, "KeyLog", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    SetFocus(hwnd_);
    PumpPendingMessages();
    g_keys.clear();
  }

  // As the SDL display feeds a batch of events taken together.
  std::vector<std::string> Feed(const std::vector<SDL_Event>& events) {
    g_keys.clear();
    // Take gets the whole batch and an index rather than a single event, so it can see the events
    // around the current one. In "an input method answers after the key", that is how a text event
    // arriving after the key-up still lands before it. Its messages are only delivered by the pump
    // that follows.
    for (std::size_t i = 0; i < events.size(); ++i) keyboard_.Take(events, i);
    PumpPendingMessages();
    return g_keys;
  }

  HWND hwnd_ = nullptr;
  SdlKeyboard keyboard_;
};

// Each case is one batch fed to a fresh keyboard and window, and the expected list is every key
// and character message in order. A text event that belongs to a keystroke is merged into it and
// does not give a second character. When no text comes, the key alone yields the character: Enter
// gives char D, and Ctrl+C gives char 3, 'C' (0x43) with its top bits cleared. Alt turns the key
// messages into their sys forms. A key with no code of its own still yields its character.
TEST_F(SdlKeyboardTest, OneKeystrokeGivesOneCharacter) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"a letter and its text",
       {Key(true, SDL_SCANCODE_A, SDLK_a), Text("a"), Key(false, SDL_SCANCODE_A, SDLK_a)},
       {"down 41", "char 61", "up 41"}},
      {"Shift+1 types !",
       {Key(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), Key(true, SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT), Text("!"),
        Key(false, SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT), Key(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT)},
       {"down 10", "down 31", "char 21", "up 31", "up 10"}},
      {"a Cyrillic layout: the key types what the layout says",
       {Key(true, SDL_SCANCODE_A, 0x444), Text("ф"), Key(false, SDL_SCANCODE_A, 0x444)},
       {"down E7", "char 444", "up E7"}},
      {"Caps Lock on before the program started",
       {Key(true, SDL_SCANCODE_B, SDLK_b, KMOD_CAPS), Text("B"), Key(false, SDL_SCANCODE_B, SDLK_b, KMOD_CAPS)},
       {"down E7", "char 42", "up E7"}},
      {"a German layout: the Z key is Y",
       {Key(true, SDL_SCANCODE_Z, SDLK_y), Text("y")},
       {"down 59", "char 79"}},
      {"an input method answers after the key",
       {Key(true, SDL_SCANCODE_A, SDLK_a), Key(false, SDL_SCANCODE_A, SDLK_a), Text("a")},
       {"down 41", "char 61", "up 41"}},
      {"an input method's text after the key, longer than it",
       {Key(true, SDL_SCANCODE_A, SDLK_a), Text("ab")},
       {"down 41", "char 61", "char 62"}},
      {"text of its own", {Text("жё")}, {"char 436", "char 451"}},
      {"Enter comes without text", {Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN)}, {"down D", "char D"}},
      {"keys without characters",
       {Key(true, SDL_SCANCODE_F5, SDLK_F5), Key(true, SDL_SCANCODE_LEFT, SDLK_LEFT),
        Key(true, SDL_SCANCODE_HOME, SDLK_HOME), Key(true, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN),
        Key(true, SDL_SCANCODE_DELETE, SDLK_DELETE), Key(true, SDL_SCANCODE_INSERT, SDLK_INSERT)},
       {"down 74", "down 25", "down 24", "down 22", "down 2E", "down 2D"}},
      {"Ctrl+C in a Cyrillic layout",
       {Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL), Key(true, SDL_SCANCODE_C, 0x441, KMOD_LCTRL)},
       {"down 11", "down 43", "char 3"}},
      {"Alt+X, a mnemonic",
       {Key(true, SDL_SCANCODE_LALT, SDLK_LALT), Key(true, SDL_SCANCODE_X, SDLK_x, KMOD_LALT), Text("x")},
       {"sysdown 12", "sysdown 58", "syschar 78"}},
      {"the keypad without Num Lock moves",
       {Key(true, SDL_SCANCODE_KP_8, SDLK_KP_8), Key(true, SDL_SCANCODE_KP_1, SDLK_KP_1)},
       {"down 26", "down 23"}},
      {"the keypad with Num Lock types",
       {Key(true, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), Text("8")},
       {"down 68", "char 38"}},
      {"a key the platform has no code for still types",
       {Key(true, SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS), Text("<")},
       {"char 3C"}},
  };
  // Calling SetUp again for each case gives it a reset platform and a new window. SCOPED_TRACE
  // names the failing case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    EXPECT_EQ(Feed(c.events), c.messages);
  }
}

// The right-hand keys arrive as their own codes, A1 and A3. GetKeyState's high bit (0x8000) then
// shows the generic Shift and Ctrl as held but left Shift as not held. Releasing both clears the
// generic keys again.
TEST_F(SdlKeyboardTest, RightHandModifiersGoInBySideAndHoldThePlainKey) {
  EXPECT_EQ(Feed({Key(true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT), Key(true, SDL_SCANCODE_RCTRL, SDLK_RCTRL)}),
            (std::vector<std::string>{"down A1", "down A3"}));
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
  EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_LSHIFT) & 0x8000);
  Feed({Key(false, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT), Key(false, SDL_SCANCODE_RCTRL, SDLK_RCTRL)});
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
}

// The keyboard predicts what TranslateMessage will make of a key; if the two
// drifted apart, keystrokes would type twice or not at all.
TEST_F(SdlKeyboardTest, ThePredictedCharacterIsWhatTranslateMessageMakes) {
  WindowManager& wm = Wm();
  // The three bits of mods pick shift, ctrl and caps, so mods 5 is Shift with Caps Lock and no
  // Ctrl. In syncKeys, 0x80 marks a key as held and 0x01 marks Caps Lock as toggled on.
  for (int mods = 0; mods < 8; ++mods) {
    const bool shift = mods & 1, ctrl = mods & 2, caps = mods & 4;
    wm.syncKeys.fill(0);
    if (shift) wm.syncKeys[VK_SHIFT] = 0x80;
    if (ctrl) wm.syncKeys[VK_CONTROL] = 0x80;
    if (caps) wm.syncKeys[VK_CAPITAL] = 0x01;
    for (int vk = 1; vk < 255; ++vk) {
      MSG key{};
      key.hwnd = hwnd_;
      key.message = WM_KEYDOWN;
      key.wParam = static_cast<WPARAM>(vk);
      TranslateMessage(&key);
      MSG made{};
      // PM_REMOVE takes the character off the queue so the next vk starts clean. Zero stands for
      // "no character made", which TranslatedCharOf must also predict.
      const char32_t translated = PeekMessage(&made, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE) ? made.wParam : 0;
      ASSERT_EQ(TranslatedCharOf(vk, shift, ctrl, caps), translated)
          << "vk " << vk << " shift " << shift << " ctrl " << ctrl << " caps " << caps;
    }
  }
}

// Letters follow the layout's sym when it is an ASCII letter, so the French Q key gives 'A'. When
// sym is outside ASCII, letters fall back to the scancode, so 0x439 on Q gives 'Q'. Digits go by
// scancode, so the ampersand on the 1 key gives '1'. Right Alt gets its own code, unlike left Alt,
// Ctrl and Shift. Keypad Enter shares VK_RETURN, and Mute has no code (0).
TEST(SdlKeyMap, DesktopKeysHaveThePlatformsCodes) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    int vk;
  };
  const Case cases[] = {
      {SDL_SCANCODE_Q, SDLK_q, 'Q'},          {SDL_SCANCODE_Q, SDLK_a, 'A'},  // a French layout
      {SDL_SCANCODE_Q, 0x439, 'Q'},           {SDL_SCANCODE_0, SDLK_0, '0'},
      {SDL_SCANCODE_9, SDLK_9, '9'},          {SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},
      {SDL_SCANCODE_F1, SDLK_F1, VK_F1},      {SDL_SCANCODE_F12, SDLK_F12, VK_F12},
      {SDL_SCANCODE_UP, SDLK_UP, VK_UP},      {SDL_SCANCODE_DOWN, SDLK_DOWN, VK_DOWN},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, VK_RIGHT}, {SDL_SCANCODE_END, SDLK_END, VK_END},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, VK_PRIOR}, {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, VK_BACK},
      {SDL_SCANCODE_TAB, SDLK_TAB, VK_TAB},   {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, VK_SPACE}, {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN},
      {SDL_SCANCODE_LALT, SDLK_LALT, VK_MENU}, {SDL_SCANCODE_RALT, SDLK_RALT, VK_RMENU},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, VK_CONTROL}, {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, VK_SHIFT},
      {SDL_SCANCODE_MINUS, SDLK_MINUS, VK_OEM_MINUS}, {SDL_SCANCODE_SLASH, SDLK_SLASH, VK_OEM_2},
      {SDL_SCANCODE_MUTE, SDLK_MUTE, 0},
  };
  for (const Case& c : cases) {
    SDL_Keysym key{};
    key.scancode = c.scancode;
    key.sym = c.sym;
    EXPECT_EQ(VirtualKeyOf(key), c.vk) << SDL_GetScancodeName(c.scancode);
  }
}

}  // namespace
}  // namespace win
