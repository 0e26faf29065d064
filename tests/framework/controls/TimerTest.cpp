// TTimer on the headless display's virtual clock.
#include "ControlsTestSupport.h"
#include "framework/controls/TTimer.h"

namespace {
class TimerTest : public ControlsTest {};
}  // namespace

// The timer runs with no SetEnabled call. 350 ms at 100 gives ticks at 100, 200 and 300. After
// re-enabling, 120 ms at 50 adds ticks at 50 and 100, for 5 in total.
TEST_F(TimerTest, FiresEveryIntervalWhileEnabled) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  };
  timer.SetInterval(100);
  win::Headless().AdvanceAndPump(350);
  EXPECT_EQ(ticks, 3);
  timer.SetEnabled(false);
  win::Headless().AdvanceAndPump(500);
  EXPECT_EQ(ticks, 3);
  timer.SetEnabled(true);
  timer.SetInterval(50);
  win::Headless().AdvanceAndPump(120);
  EXPECT_EQ(ticks, 5);
  timer.SetInterval(0);  // 0 stops it as well
  win::Headless().AdvanceAndPump(500);
  EXPECT_EQ(ticks, 5);
}

// Each throwing tick is reported once, and the timer keeps running: 35 ms at 10 gives 3 ticks and
// 3 reports.
TEST_F(TimerTest, AnExceptionInOnTimerIsReportedAndTheTimerGoesOn) {
  int reports = 0;
  Application->OnException = [&](TObject*, Exception*) { ++reports; };
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(10);
  timer.OnTimer = [&](TObject*) {
    ++ticks;
    throw Exception("tick failed");
  };
  win::Headless().AdvanceAndPump(35);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(reports, 3);
}

// 15 ms gives one tick at 10. Once the destructor has run, 100 more ms add nothing.
TEST_F(TimerTest, AFreedTimerStops) {
  int ticks = 0;
  {
    TTimer timer(nullptr);
    timer.SetInterval(10);
    timer.OnTimer = [&](TObject*) { ++ticks; };
    win::Headless().AdvanceAndPump(15);
  }
  win::Headless().AdvanceAndPump(100);
  EXPECT_EQ(ticks, 1);
}
