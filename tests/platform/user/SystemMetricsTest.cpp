// The classic metrics and system parameters.
#include <gtest/gtest.h>

#include "FramePrinters.h"

#include <cstring>
#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/user/User.h"

using namespace win;

class SystemMetricsTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps a screen size set by one test from leaking into the next one.
  void SetUp() override { ResetPlatformForTesting(); }
  void TearDown() override { ResetPlatformForTesting(); }
};

TEST_F(SystemMetricsTest, ClassicValues) {
  struct Case {
    int index;
    int value;
  };
  // clang-format off
  const Case cases[] = {
    {SM_CXBORDER, 1}, {SM_CYBORDER, 1}, {SM_CXEDGE, 2}, {SM_CYEDGE, 2},
    {SM_CXDLGFRAME, 3}, {SM_CYFIXEDFRAME, 3}, {SM_CXFRAME, 4}, {SM_CYSIZEFRAME, 4},
    {SM_CYCAPTION, 19}, {SM_CYSMCAPTION, 15}, {SM_CXSIZE, 18}, {SM_CYSIZE, 18},
    {SM_CXSMSIZE, 12}, {SM_CYSMSIZE, 14}, {SM_CXVSCROLL, 16}, {SM_CYHSCROLL, 16},
    {SM_CYVSCROLL, 16}, {SM_CXHSCROLL, 16}, {SM_CXHTHUMB, 16}, {SM_CXICON, 32},
    {SM_CXSMICON, 16}, {SM_CYSMICON, 16}, {SM_CYMENU, 19}, {SM_CXDOUBLECLK, 4},
    {SM_CXDRAG, 4}, {SM_CXMIN, 112}, {SM_CYMIN, 27}, {SM_CXMINTRACK, 112}, {SM_CYMINTRACK, 27},
    {SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768}, {SM_CXMAXIMIZED, 1032}, {SM_CYMAXIMIZED, 776},
    {SM_CYFULLSCREEN, 749}, {SM_CMONITORS, 1}, {SM_CXPADDEDBORDER, 0},
    {9999, 0}, {-5, 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << "index " << c.index;
}

TEST_F(SystemMetricsTest, ScreenMetricsFollowTheDisplay) {
  // Changing the headless screen size must update the metrics on the next query. The maximum track
  // width follows the screen: 800 becomes 812, just as 1024 relates to the 1032 of SM_CXMAXIMIZED
  // above.
  Headless().SetScreenSize(800, 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXMAXTRACK), 812);
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  // The work area is the whole screen, with nothing reserved at any edge.
  EXPECT_EQ(work, (RECT{0, 0, 800, 600}));
}

TEST_F(SystemMetricsTest, NonClientMetricsWithBothStructureSizes) {
  NONCLIENTMETRICS m;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0));
  // A call with the full structure size reports that size back in cbSize.
  EXPECT_EQ(m.cbSize, sizeof m);
  EXPECT_EQ(m.iCaptionHeight, 18);
  EXPECT_EQ(m.iScrollWidth, 16);
  EXPECT_EQ(m.lfCaptionFont.lfHeight, -11);
  EXPECT_EQ(m.lfCaptionFont.lfWeight, FW_BOLD);
  EXPECT_STREQ(m.lfCaptionFont.lfFaceName, "MS Sans Serif");
  for (const LOGFONT* lf : {&m.lfSmCaptionFont, &m.lfMenuFont, &m.lfStatusFont, &m.lfMessageFont}) {
    EXPECT_EQ(lf->lfHeight, -11);
    EXPECT_EQ(lf->lfWeight, FW_NORMAL);
  }

  // Callers of the older layout (340 bytes) get everything but the last field.
  NONCLIENTMETRICS old;
  // With 340 bytes, everything up to but not including iPaddedBorderWidth is filled in. The
  // sentinel 12345 shows that the last field is left untouched.
  old.cbSize = 340;
  old.iPaddedBorderWidth = 12345;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 340, &old, 0));
  EXPECT_EQ(old.cbSize, 340u);
  EXPECT_EQ(old.lfMessageFont.lfHeight, -11);
  EXPECT_EQ(old.iPaddedBorderWidth, 12345);

  NONCLIENTMETRICS bad;
  bad.cbSize = 100;
  // A size of 100 is neither accepted layout, so the call fails and sets ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 100, &bad, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A correct size with no buffer also fails.
  EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, nullptr, 0));
}

TEST_F(SystemMetricsTest, SwitchesAndUnknownActions) {
  struct Case {
    UINT action;
    BOOL value;
  };
  const Case cases[] = {{SPI_GETDRAGFULLWINDOWS, TRUE},
                        {SPI_GETGRADIENTCAPTIONS, TRUE},
                        {SPI_GETKEYBOARDCUES, FALSE},
                        {SPI_GETFLATMENU, FALSE}};
  for (const Case& c : cases) {
    // The sentinel 77 is neither TRUE nor FALSE, so each check proves that the call wrote the
    // value.
    BOOL v = 77;
    EXPECT_TRUE(SystemParametersInfo(c.action, 0, &v, 0)) << c.action;
    EXPECT_EQ(v, c.value) << c.action;
  }
  LOGFONT lf;
  EXPECT_TRUE(SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0));
  EXPECT_EQ(lf.lfHeight, -11);
  // Setting non-client metrics is not supported, and this is reported as an invalid SPI action.
  EXPECT_FALSE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_SPI_VALUE);
  // An unknown action code fails as well.
  EXPECT_FALSE(SystemParametersInfo(0xBEEF, 0, nullptr, 0));
}
