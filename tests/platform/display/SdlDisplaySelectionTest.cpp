// Choosing the screen: the desktop when one is named and SDL can open it,
// the headless screen otherwise, and UG_DISPLAY to force either.
#include <gtest/gtest.h>

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "SdlXvfb.h"
#include "platform/controls/Controls.h"
#include "platform/display/DisplaySelection.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/SdlDisplay.h"
#include "platform/display/SdlVideo.h"
#include "platform/user/User.h"

namespace win {
namespace {

using testing::ScopedEnv;
using testing::SdlXvfb;

// PreferredDisplay depends only on the override and on whether a desktop is named. An empty
// override follows the desktop; "headless" or "sdl", in any letter case, wins regardless.
TEST(DisplaySelection, TheEnvironmentDecidesWhatToTry) {
  struct Case {
    const char* override;
    bool desktopNamed;
    DisplayKind kind;
  };
  const Case cases[] = {
      {"", false, DisplayKind::Headless}, {"", true, DisplayKind::Sdl},
      {"headless", true, DisplayKind::Headless}, {"Headless", true, DisplayKind::Headless},
      {"sdl", false, DisplayKind::Sdl},   {"SDL", true, DisplayKind::Sdl},
  };
  // The override is streamed as it is, so an empty one shows as "UG_DISPLAY=".
  for (const Case& c : cases)
    EXPECT_EQ(PreferredDisplay(DisplayEnvironment{c.override, c.desktopNamed}), c.kind)
        << "UG_DISPLAY=" << c.override << " desktop named: " << c.desktopNamed;
  // An unrecognised override throws, and the message quotes the value it was given.
  try {
    PreferredDisplay(DisplayEnvironment{"x11", true});
    FAIL() << "an unknown override was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"x11\""), std::string::npos) << e.what();
  }
}

class DisplaySelectionTest : public ::testing::Test {
 protected:
  // Every display-related variable is cleared, so each test names exactly the desktop it wants;
  // SDL is also told to try only X.
  void SetUp() override {
    ResetPlatformForTesting();
    env_.Set("UG_DISPLAY", std::nullopt);
    env_.Set("DISPLAY", std::nullopt);
    env_.Set("WAYLAND_DISPLAY", std::nullopt);
    env_.Set("SDL_VIDEODRIVER", "x11");
  }
  void TearDown() override {
    ResetPlatformForTesting();
    // Installing an SDL display brings its clipboard along, as the last test shows, so the
    // clipboard backend is removed as well.
    InstallClipboardBackend(nullptr);
  }

  // Checks the installed display's dynamic type.
  static bool HeadlessInstalled() { return dynamic_cast<HeadlessDisplay*>(&CurrentDisplay()) != nullptr; }

  ScopedEnv env_;
};

TEST_F(DisplaySelectionTest, WithoutADesktopTheScreenIsHeadless) {
  // With no DISPLAY or WAYLAND_DISPLAY set, no desktop is named, so no SDL attempt is made, and
  // the reason mentions DISPLAY.
  const DisplayChoice choice = InstallDisplayFromEnvironment();
  EXPECT_EQ(choice.kind, DisplayKind::Headless);
  EXPECT_NE(choice.reason.find("DISPLAY"), std::string::npos) << choice.reason;
  EXPECT_TRUE(HeadlessInstalled());
}

TEST_F(DisplaySelectionTest, ADesktopThatCannotBeOpenedFallsBackUnlessSdlWasAskedFor) {
  env_.Set("DISPLAY", ":4711");  // nothing listens there
  const DisplayChoice choice = InstallDisplayFromEnvironment();
  EXPECT_EQ(choice.kind, DisplayKind::Headless);
  // A named desktop that SDL cannot open falls back to headless, and the reason says why.
  EXPECT_NE(choice.reason.find("cannot be used"), std::string::npos) << choice.reason;
  EXPECT_TRUE(HeadlessInstalled());

  // The same unusable desktop with SDL demanded throws SdlError naming the setting, instead of
  // falling back.
  env_.Set("UG_DISPLAY", "sdl");
  try {
    InstallDisplayFromEnvironment();
    FAIL() << "UG_DISPLAY=sdl without a display went by unnoticed";
  } catch (const SdlError& e) {
    EXPECT_NE(std::string(e.what()).find("UG_DISPLAY=sdl"), std::string::npos) << e.what();
  }

  // An unknown override is rejected here as well, before any display is tried.
  env_.Set("UG_DISPLAY", "window");
  EXPECT_THROW(InstallDisplayFromEnvironment(), std::invalid_argument);
}

TEST_F(DisplaySelectionTest, ADesktopIsUsedUnlessHeadlessIsAskedFor) {
  // Starts a private X server and sets the environment SDL needs to find it, or explains why it
  // could not.
  SdlXvfb xvfb;
  if (!xvfb.Ok()) GTEST_SKIP() << "no X server for the SDL display: " << xvfb.Why();

  // Headless wins even though a working desktop is available.
  env_.Set("UG_DISPLAY", "headless");
  EXPECT_EQ(InstallDisplayFromEnvironment().kind, DisplayKind::Headless);
  EXPECT_TRUE(HeadlessInstalled());

  // With the override removed, the desktop is used, and its screen size is the X server's.
  env_.Set("UG_DISPLAY", std::nullopt);
  const DisplayChoice choice = InstallDisplayFromEnvironment();
  ASSERT_EQ(choice.kind, DisplayKind::Sdl) << choice.reason;
  EXPECT_NE(dynamic_cast<SdlDisplay*>(&CurrentDisplay()), nullptr);
  EXPECT_EQ(CurrentDisplay().ScreenSize().cx, SdlXvfb::kWidth);
  EXPECT_EQ(CurrentDisplay().ScreenSize().cy, SdlXvfb::kHeight);
  // The desktop's clipboard comes with it.
  ASSERT_TRUE(SetClipboardText("selected"));
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "selected");
  SDL_free(text);
  // The platform and the clipboard are released here, while the X server in `xvfb` is still alive;
  // the server only goes at the end of this scope.
  ResetPlatformForTesting();
  InstallClipboardBackend(nullptr);
}

}  // namespace
}  // namespace win
