// TWinControl::PaintTo: a control painted into any DC looks as it does on screen.
#include <cstring>

#include "ControlsTestSupport.h"
#include "framework/controls/TCustomControl.h"
#include "framework/controls/TGraphicControl.h"
#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TCanvas.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/ScreenCapture.h"

namespace {

// Fills itself (larger than itself: the clip has to keep it in).
class TFiller : public TCustomControl {
 public:
  TFiller(TComponent* owner, TColor fill, bool bordered) : TCustomControl(owner), Fill(fill), Bordered(bordered) {
    FControlStyle.Include(csAcceptsControls);
  }
  TColor Fill;
  bool Bordered;

 protected:
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    if (Bordered) params.Style |= win::WS_BORDER;
  }
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(win::RECT{-20, -20, Width() + 20, Height() + 20});
  }
};

class TSwatch : public TGraphicControl {
 public:
  TSwatch(TComponent* owner, TColor fill) : TGraphicControl(owner), Fill(fill) {}
  TColor Fill;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(ClientRect());
  }
};

}  // namespace

// The form's frame, its client area with a graphic child, a standard button,
// a bordered container whose child pokes out of it, a bevelled control and a
// hidden child: the copy painted at an offset matches the screen pixel for
// pixel and leaves the rest of the DC alone.
TEST_F(ControlsTest, PaintToMatchesTheScreenAtAnOffset) {
  TForm* form = NewForm(50, 40, 260, 180);
  form->SetCaption("Copy");
  form->SetColor(clWhite);
  auto* swatch = new TSwatch(form, clRed);
  swatch->SetParent(form);
  swatch->SetBounds(5, 5, 30, 20);
  Add<TButton>(form, 40, 5, 80, 25)->SetCaption("OK");
  auto* box = new TFiller(form, clYellow, true);
  box->SetParent(form);
  box->SetBounds(20, 60, 120, 80);
  auto* inner = new TFiller(form, clBlue, false);
  inner->SetParent(box);
  inner->SetBounds(90, 50, 60, 60);  // reaches past the box's client area
  auto* bevelled = new TFiller(form, clAqua, false);
  bevelled->SetParent(form);
  bevelled->SetBounds(160, 90, 80, 50);
  bevelled->SetBevelKind(bkSoft);
  bevelled->SetBevelWidth(2);
  auto* hidden = new TFiller(form, clLime, false);
  hidden->SetParent(form);
  hidden->SetBounds(160, 20, 50, 50);
  hidden->Hide();
  form->Show();
  Pump();

  win::SurfacePtr screen = win::CaptureWindowImage(form->Handle());
  ASSERT_TRUE(screen);
  const int dx = 7, dy = 3;
  TBitmap copy(form->Width() + 2 * dx, form->Height() + 2 * dy);
  copy.Canvas()->Brush()->SetColor(clFuchsia);
  copy.Canvas()->FillRect(win::RECT{0, 0, copy.Width(), copy.Height()});
  form->PaintTo(copy.Canvas()->Handle(), dx, dy);

  int differing = 0;
  for (int y = 0; y < copy.Height(); ++y) {
    const std::uint8_t* row = copy.ScanLine(y);
    for (int x = 0; x < copy.Width(); ++x) {
      const bool inside = x >= dx && y >= dy && x < dx + form->Width() && y < dy + form->Height();
      const std::uint8_t margin[3] = {0xFF, 0x00, 0xFF};
      const std::uint8_t* expected = inside ? screen->Row(y - dy) + 3 * (x - dx) : margin;
      if (std::memcmp(row + 3 * x, expected, 3) != 0) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  // The picture has what the test is about (a blank copy would not do).
  const win::POINT inBox = box->ClientToScreen({100, 55});
  win::RECT w;
  win::GetWindowRect(form->Handle(), &w);
  const std::uint8_t* p = copy.ScanLine(inBox.y - w.top + dy) + 3 * (inBox.x - w.left + dx);
  EXPECT_EQ(win::RGB(p[2], p[1], p[0]), ColorToRGB(clBlue));
  EXPECT_FALSE(swatch->ControlState().Contains(csPaintCopy));
}
