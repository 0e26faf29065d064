// The skin-change animation: blending two rows, and whole runs on the
// headless screen watched frame by frame. Every frame the animation draws on
// its output window ends in a present of the window's pixels; the display
// used here records, at each present made while the animation runs, what the
// output window is and what the screen shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/controls/TApplication.h"
#include "framework/controls/TCustomControl.h"
#include "framework/controls/TCustomForm.h"
#include "framework/graphics/TCanvas.h"
#include "platform/controls/Controls.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/User.h"
#include "skin/SkinCommands.h"
#include "skin/TsSkinChangeAnimation.h"

namespace {

// ---- Blending ------------------------------------------------------------------------

TEST(MixImages, WeighsEveryChannelAndRoundsToTheNearest) {
  struct Case {
    int weight;
    std::uint8_t oldValue, newValue, expected;
  };
  const Case cases[] = {
      {255, 10, 200, 10},   {255, 255, 0, 255},  // all old
      {0, 10, 200, 200},    {0, 255, 0, 0},      // all new
      {128, 255, 0, 128},   {128, 0, 255, 127},  // 128 of 255 and 127 of 255
      {128, 1, 0, 1},       {128, 0, 1, 0},      // 0.502 up, 0.498 down
      {128, 100, 200, 150}, {128, 200, 100, 150},  // 149.8 up, 150.2 down
      {64, 255, 0, 64},     {300, 7, 9, 7},        // a weight past the end counts as 255
      {-5, 7, 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("weight " + std::to_string(c.weight) + ", old " + std::to_string(c.oldValue) + ", new " +
                 std::to_string(c.newValue));
    // Two pixels, then a byte that is not theirs.
    std::vector<std::uint8_t> oldRow(7, c.oldValue), newRow(7, c.newValue), out(7, 0xAB);
    MixImages(out.data(), oldRow.data(), newRow.data(), 2, c.weight);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{c.expected, c.expected, c.expected, c.expected, c.expected,
                                              c.expected, 0xAB}));
    // In place over the old row.
    MixImages(oldRow.data(), oldRow.data(), newRow.data(), 2, c.weight);
    EXPECT_EQ(oldRow[5], c.expected);
  }
}

// ---- Whole runs ----------------------------------------------------------------------

constexpr win::COLORREF kOld = 0x0000FF;  // red
constexpr win::COLORREF kNew = 0xFF0000;  // blue

// The screen colour of the old look under the new look's weight `weight` of the old.
win::COLORREF Blend(int weight) { return win::RGB(weight, 0, 255 - weight); }

struct TFrame {
  std::uint64_t Clock = 0;
  win::HWND Output = nullptr;
  win::RECT Rect{};  // in the parent's client area for a child, else on screen
  win::LONG_PTR Style = 0, ExStyle = 0;
  win::HWND Parent = nullptr, Owner = nullptr, Above = nullptr, Below = nullptr, Active = nullptr;
  bool Visible = false;
  TColor Colour = clNone;
  win::COLORREF Pixel = 0;  // the screen at the watched point
  bool HasRegion = false;
};

// The headless display with a watcher of presents.
class TWatchedDisplay : public win::HeadlessDisplay {
 public:
  std::function<void()> OnPresent;
  void Present(win::HWND hwnd) override {
    win::HeadlessDisplay::Present(hwnd);
    if (!OnPresent || FInside) return;
    FInside = true;
    OnPresent();
    FInside = false;
  }

 private:
  bool FInside = false;
};

win::HWND FindOutputWindow(win::HWND parent) {
  win::HWND h = parent != nullptr ? win::GetWindow(parent, win::GW_CHILD) : win::GetTopWindow(nullptr);
  for (; h != nullptr; h = win::GetWindow(h, win::GW_HWNDNEXT))
    if (win::GetClassNameString(h) == "TOutputWindow") return h;
  return nullptr;
}

// What the screen shows at a point, without letting any window paint first.
win::COLORREF ScreenPixel(win::POINT p) {
  win::HDC screen = win::GetDC(nullptr);
  const win::COLORREF c = win::GetPixel(screen, p.x, p.y);
  win::ReleaseDC(nullptr, screen);
  return c;
}

// A windowed control that fills itself with one colour.
class TFiller : public TCustomControl {
 public:
  TFiller(TComponent* owner, TColor fill) : TCustomControl(owner), Fill(fill) {}
  TColor Fill;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(ClientRect());
  }
};

class SkinChangeAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetPlatformForTesting();
    Display = std::make_shared<TWatchedDisplay>();
    win::InstallDisplayBackend(Display);
    win::RegisterStandardControls();
    win::RegisterDialogClass();
    Application->Initialize();
    SkinCommandState() = TSkinCommandState{};
  }
  void TearDown() override {
    Display->OnPresent = nullptr;
    Application->DestroyForms();
    win::ResetPlatformForTesting();
    SkinCommandState() = TSkinCommandState{};
  }

  // A shown form painted in `colour` (its on-screen look, the "old" one).
  TForm* ShownForm(int left, int top, TColor colour) {
    TForm* form = TCustomForm::Create<TForm>(Application);
    form->SetBounds(left, top, 300, 200);
    form->SetColor(colour);
    form->Show();
    win::PumpPendingMessages();
    return form;
  }

  // Records a frame at every present while the animation runs; `parent` is
  // where the output window is looked for (nullptr: among top-level windows).
  void WatchFrames(win::HWND parent, win::POINT watched) {
    Display->OnPresent = [this, parent, watched] {
      if (!SkinCommandState().AnimationRunning) return;
      TFrame f;
      f.Clock = win::GetTickCount();
      f.Output = FindOutputWindow(parent);
      if (f.Output == nullptr) return;
      win::GetWindowRect(f.Output, &f.Rect);
      if (parent != nullptr) win::MapWindowPoints(nullptr, parent, reinterpret_cast<win::POINT*>(&f.Rect), 2);
      f.Style = win::GetWindowLongPtr(f.Output, win::GWL_STYLE);
      f.ExStyle = win::GetWindowLongPtr(f.Output, win::GWL_EXSTYLE);
      f.Parent = win::GetAncestor(f.Output, win::GA_PARENT);
      f.Owner = win::GetWindow(f.Output, win::GW_OWNER);
      f.Above = win::GetWindow(f.Output, win::GW_HWNDPREV);
      f.Below = win::GetWindow(f.Output, win::GW_HWNDNEXT);
      f.Active = win::GetActiveWindow();
      f.Visible = win::IsWindowVisible(f.Output) != win::FALSE;
      if (TWinControl* control = FindControl(f.Output)) f.Colour = control->Color();
      f.Pixel = ScreenPixel(watched);
      win::HRGN region = win::CreateRectRgn(0, 0, 0, 0);
      f.HasRegion = win::GetWindowRgn(f.Output, region) != win::ERROR;
      win::DeleteObject(region);
      Frames.push_back(f);
    };
  }

  std::shared_ptr<TWatchedDisplay> Display;
  std::vector<TFrame> Frames;
};

struct TopLevelCase {
  int time;
  bool stayOnTop;
  std::vector<int> weights;  // of the old look, frame by frame before the last
};

void PrintTo(const TopLevelCase& c, std::ostream* os) {
  *os << "time " << c.time << (c.stayOnTop ? ", stay on top" : "");
}

class SkinChangeAnimationTopLevelTest : public SkinChangeAnimationTest,
                                        public ::testing::WithParamInterface<TopLevelCase> {};

// A top-level form: the cover is a pop-up owned by the application window,
// directly above the form with the form's rectangle, topmost with the form,
// shown without taking the activation; the frames blend from the old look
// to the new in 8 ms steps, the last one the new look; afterwards the cover
// is gone and the form, drawing again, shows the new look on the screen.
TEST_P(SkinChangeAnimationTopLevelTest, FadesFromTheOldLookToTheNew) {
  const TopLevelCase& c = GetParam();
  TForm* form = ShownForm(100, 100, clRed);
  if (c.stayOnTop) form->SetFormStyle(fsStayOnTop);
  // Another window above the form, away from the watched point.
  TForm* other = ShownForm(600, 120, clGreen);
  const win::HWND handle = form->Handle();
  const win::HWND above = win::GetWindow(handle, win::GW_HWNDPREV);
  if (!c.stayOnTop) {
    ASSERT_EQ(above, other->Handle());
  }
  const win::HWND active = win::GetActiveWindow();
  win::RECT formRect;
  win::GetWindowRect(handle, &formRect);
  const win::POINT watched = form->ClientToScreen({150, 100});
  ASSERT_EQ(ScreenPixel(watched), kOld);

  // As in a skin change: redraw off, so the old look stays on the screen
  // while the new one is set.
  win::SendMessage(handle, win::WM_SETREDRAW, win::FALSE, 0);
  form->SetColor(clBlue);
  WatchFrames(nullptr, watched);
  const std::uint64_t start = win::GetTickCount();
  AnimateSkinChange(form, c.time, nullptr);

  const std::uint64_t steps = c.weights.empty() ? 0 : c.weights.size() - 1;
  ASSERT_EQ(Frames.size(), c.weights.size() + 1);
  for (std::size_t i = 0; i < Frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const TFrame& f = Frames[i];
    const bool last = i + 1 == Frames.size();
    EXPECT_EQ(f.Pixel, last ? kNew : Blend(c.weights[i]));
    EXPECT_EQ(f.Clock, start + 8 * (last ? steps : i));
    EXPECT_EQ(f.Rect, formRect);
    EXPECT_EQ(f.Style & (win::WS_POPUP | win::WS_CHILD), win::WS_POPUP);
    EXPECT_EQ((f.ExStyle & win::WS_EX_TOPMOST) != 0, c.stayOnTop);
    EXPECT_EQ(f.Owner, Application->Handle());
    EXPECT_EQ(f.Above, above);
    EXPECT_EQ(f.Below, handle);
    EXPECT_EQ(f.Active, active);
    EXPECT_TRUE(f.Visible);
    EXPECT_EQ(f.Colour, static_cast<TColor>(0x800080));
    EXPECT_FALSE(f.HasRegion);
  }
  EXPECT_EQ(win::GetTickCount(), start + 8 * steps);
  EXPECT_FALSE(SkinCommandState().AnimationRunning);
  EXPECT_EQ(FindOutputWindow(nullptr), nullptr);
  EXPECT_TRUE(win::IsWindowVisible(handle));
  EXPECT_EQ(ScreenPixel(watched), kNew);  // painted by the animation's redraw, not by a later pump
}

INSTANTIATE_TEST_SUITE_P(
    Times, SkinChangeAnimationTopLevelTest,
    ::testing::Values(TopLevelCase{100, false, {255, 234, 213, 192, 171, 150, 129, 108, 87, 66, 45, 24, 3}},
                      TopLevelCase{20, true, {255, 128, 1}}, TopLevelCase{8, false, {255, 0}},
                      TopLevelCase{7, false, {}}, TopLevelCase{0, true, {}}),
    [](const ::testing::TestParamInfo<TopLevelCase>& info) {
      return "Time" + std::to_string(info.param.time) + (info.param.stayOnTop ? "OnTop" : "");
    });

// A child form (redraw switched off, as during a skin change): the cover is a
// child of the same parent, right after the form in z-order, with its bounds.
TEST_F(SkinChangeAnimationTest, CoversAChildFormInsideItsParent) {
  TForm* host = ShownForm(50, 50, clWhite);
  host->SetBounds(50, 50, 500, 400);
  TForm* form = TCustomForm::Create<TForm>(host);
  form->SetParent(host);
  form->SetBounds(40, 30, 300, 200);
  form->SetColor(clRed);
  form->Show();
  win::PumpPendingMessages();
  const win::HWND handle = form->Handle();
  const win::POINT watched = form->ClientToScreen({150, 100});
  ASSERT_EQ(ScreenPixel(watched), kOld);

  win::SendMessage(handle, win::WM_SETREDRAW, win::FALSE, 0);
  form->SetColor(clBlue);
  WatchFrames(host->Handle(), watched);
  AnimateSkinChange(form, 16, nullptr);

  const std::vector<win::COLORREF> pixels{Blend(255), Blend(128), Blend(1), kNew};
  ASSERT_EQ(Frames.size(), pixels.size());
  for (std::size_t i = 0; i < Frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const TFrame& f = Frames[i];
    EXPECT_EQ(f.Pixel, pixels[i]);
    EXPECT_EQ(f.Parent, host->Handle());
    EXPECT_NE(f.Style & win::WS_CHILD, 0);
    EXPECT_EQ(f.Rect, form->BoundsRect());
    EXPECT_EQ(f.Above, handle);
    EXPECT_EQ(f.Colour, static_cast<TColor>(0x800080));
  }
  EXPECT_EQ(FindOutputWindow(host->Handle()), nullptr);
  EXPECT_EQ(FindOutputWindow(nullptr), nullptr);
  EXPECT_TRUE(win::IsWindowVisible(handle));
  EXPECT_EQ(ScreenPixel(watched), kNew);
}

// What a form skinning component does for the animation: rebuilding the
// frame gives the form a window region.
class TRegionSkinning : public TsFormSkinning {
 public:
  explicit TRegionSkinning(TCustomForm* form) : FForm(form) {}
  TCustomForm* SkinnedForm() const override { return FForm; }
  TsSkinManager* SkinManager() const override { return nullptr; }
  void RebuildFrame() override {
    ++Rebuilds;
    win::SetWindowRgn(FForm->Handle(), win::CreateRoundRectRgn(0, 0, FForm->Width() + 1, FForm->Height() + 1, 40, 40),
                      win::FALSE);
  }
  int Rebuilds = 0;

 private:
  TCustomForm* FForm;
};

// A form that handles skin commands prints its own look (WM_PRINT); its
// windowed children are painted over it at their places. With a skinning
// component the frame is rebuilt once and the cover takes a copy of the
// form's new region.
TEST_F(SkinChangeAnimationTest, PrintsASkinnedFormAndGivesTheCoverItsRegion) {
  TForm* form = ShownForm(100, 100, clRed);
  auto* child = new TFiller(form, clYellow);
  child->SetParent(form);
  child->SetBounds(20, 20, 60, 40);
  win::PumpPendingMessages();
  int prints = 0;
  TWndMethod original = form->WindowProc();
  form->SetWindowProc(TWndMethod(
      [&](TMessage& m) {
        if (m.Msg == SM_VELLUMCMD && SkinCommandOf(m) == SKC_CTRLHANDLED) {
          m.Result = 1;
          return;
        }
        if (m.Msg == win::WM_PRINT) {
          ++prints;
          const win::RECT all{0, 0, form->Width(), form->Height()};
          win::HBRUSH green = win::CreateSolidBrush(0x00FF00);
          win::FillRect(reinterpret_cast<win::HDC>(m.WParam), &all, green);
          win::DeleteObject(green);
          return;
        }
        original(m);
      },
      &prints));
  TRegionSkinning skinning(form);
  const win::POINT inChild = child->ClientToScreen({30, 20});
  const win::POINT onForm = form->ClientToScreen({150, 100});
  std::vector<win::COLORREF> childPixels, formPixels;
  WatchFrames(nullptr, onForm);
  const auto watch = Display->OnPresent;
  Display->OnPresent = [&] {
    const std::size_t before = Frames.size();
    watch();
    if (Frames.size() == before) return;
    EXPECT_EQ(skinning.Rebuilds, 1);
    EXPECT_EQ(prints, 1);
    childPixels.push_back(ScreenPixel(inChild));
  };
  AnimateSkinChange(form, 8, &skinning);
  form->SetWindowProc(original);

  ASSERT_EQ(Frames.size(), 3u);
  EXPECT_EQ(Frames.back().Pixel, win::RGB(0, 255, 0));
  EXPECT_EQ(childPixels.back(), ColorToRGB(clYellow));
  for (const TFrame& f : Frames) EXPECT_TRUE(f.HasRegion);
  EXPECT_EQ(skinning.Rebuilds, 1);
  // The form still has its own region.
  win::HRGN region = win::CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(win::GetWindowRgn(form->Handle(), region), win::ERROR);
  win::DeleteObject(region);
}

// A paint that throws: the exception reaches the caller, and nothing stays
// behind: no cover, no flag, no frozen form, no GDI object or DC; the next
// animation runs as usual.
TEST_F(SkinChangeAnimationTest, APaintThatThrowsLeavesNothingBehind) {
  TForm* form = ShownForm(100, 100, clRed);
  bool failing = false;
  form->OnPaint = [&](TObject*) {
    if (failing) throw std::runtime_error("paint failed");
  };
  WatchFrames(nullptr, form->ClientToScreen({150, 100}));
  AnimateSkinChange(form, 16, nullptr);  // fonts and the like made once
  const std::size_t objects = win::GdiObjects().Count(), dcs = win::DeviceContexts().Count();
  AnimateSkinChange(form, 16, nullptr);
  EXPECT_EQ(win::GdiObjects().Count(), objects);
  EXPECT_EQ(win::DeviceContexts().Count(), dcs);

  failing = true;
  win::SendMessage(form->Handle(), win::WM_SETREDRAW, win::FALSE, 0);
  EXPECT_THROW(AnimateSkinChange(form, 16, nullptr), std::runtime_error);
  EXPECT_FALSE(SkinCommandState().AnimationRunning);
  EXPECT_EQ(FindOutputWindow(nullptr), nullptr);
  EXPECT_TRUE(win::IsWindowVisible(form->Handle()));
  EXPECT_EQ(win::GdiObjects().Count(), objects);
  EXPECT_EQ(win::DeviceContexts().Count(), dcs);

  failing = false;
  Frames.clear();
  AnimateSkinChange(form, 16, nullptr);
  EXPECT_EQ(Frames.size(), 4u);
}

}  // namespace
