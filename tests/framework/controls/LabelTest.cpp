// TLabel: AutoSize takes the size of the text in the label's font, a
// descendant's DoDrawText does the drawing, Transparent leaves the parent
// showing, a disabled label is embossed, and the accelerator focuses
// FocusControl.
#include <vector>

#include "ControlsTestSupport.h"
#include "framework/core/ClassBuilder.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Text.h"
#include "platform/user/ScreenCapture.h"

namespace {

// Draws a red box where the text goes, and remembers the flags it got.
class TBoxLabel : public TLabel {
 public:
  using TLabel::TLabel;
  std::vector<win::UINT> Flags;

 protected:
  void DoDrawText(win::RECT& rect, win::UINT flags) override {
    Flags.push_back(flags);
    if (flags & win::DT_CALCRECT) {
      TLabel::DoDrawText(rect, flags);
      return;
    }
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->FillRect(win::RECT{rect.left, rect.top, rect.left + 10, rect.top + 5});
  }
};

class LabelTest : public ControlsTest {
 protected:
  static win::SIZE Measure(TFont* font, const std::string& text) {
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, font->Handle());
    win::RECT r{0, 0, 0, 0};
    win::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, win::DT_CALCRECT | win::DT_EXPANDTABS);
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    return {r.right, r.bottom};
  }
  static win::COLORREF FormPixel(TForm* form, int x, int y) {
    win::SurfacePtr image = win::CaptureWindowImage(form->Handle());
    const win::POINT origin = form->ClientOrigin();
    win::RECT w;
    win::GetWindowRect(form->Handle(), &w);
    const std::uint8_t* p = image->Row(y + origin.y - w.top) + (x + origin.x - w.left) * 3;
    return win::RGB(p[2], p[1], p[0]);
  }
  // Text is smoothed: count the label's pixels that `test` accepts.
  template <class F> static int CountInLabel(TForm* form, TLabel* label, F test) {
    int n = 0;
    for (int y = label->Top(); y < label->Top() + label->Height(); ++y)
      for (int x = label->Left(); x < label->Left() + label->Width(); ++x) {
        const win::COLORREF c = FormPixel(form, x, y);
        if (test(win::GetRValue(c), win::GetGValue(c), win::GetBValue(c))) ++n;
      }
    return n;
  }
};

}  // namespace

TEST_F(LabelTest, AutoSizeTakesTheSizeOfTheText) {
  TForm* form = NewForm();
  auto* label = Add<TLabel>(form, 0, 38, 10, 10);
  label->SetCaption("В папку:");
  const win::SIZE size = Measure(label->Font(), "В папку:");
  EXPECT_EQ(label->Width(), size.cx);
  EXPECT_EQ(label->Height(), size.cy);

  // A right-justified label keeps its right edge as the text grows.
  label->SetAlignment(taRightJustify);
  const int right = label->Left() + label->Width();
  label->SetCaption("В папку, длиннее:");
  EXPECT_EQ(label->Left() + label->Width(), right);
  EXPECT_GT(label->Width(), size.cx);

  // Without AutoSize the bounds stay.
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 20, 20);
  label->SetCaption("x");
  EXPECT_EQ(label->Width(), 20);
}

TEST_F(LabelTest, DescendantDrawsThroughDoDrawText) {
  TForm* form = NewForm();
  auto* label = new TBoxLabel(form);
  label->SetParent(form);
  label->SetBounds(20, 20, 50, 13);
  label->SetCaption("&Text");
  form->Show();
  Pump();
  EXPECT_EQ(FormPixel(form, 22, 22), ColorToRGB(clRed));
  ASSERT_FALSE(label->Flags.empty());
  EXPECT_EQ(label->Flags.back(), win::DT_EXPANDTABS | win::DT_LEFT);

  label->SetWordWrap(true);
  label->SetAlignment(taCenter);
  label->Repaint();
  EXPECT_EQ(label->Flags.back(), win::DT_EXPANDTABS | win::DT_WORDBREAK | win::DT_CENTER);
}

TEST_F(LabelTest, ShowAccelCharDecidesWhetherTheAmpersandShows) {
  TForm* form = NewForm();
  auto* label = Add<TLabel>(form, 0, 0, 10, 10);
  label->SetCaption("&Text");
  const int withPrefix = label->Width();
  EXPECT_EQ(withPrefix, Measure(label->Font(), "Text").cx);
  label->SetShowAccelChar(false);
  EXPECT_GT(label->Width(), withPrefix);  // the "&" is drawn now
}

TEST_F(LabelTest, TransparentOpaqueAndDisabled) {
  TForm* form = NewForm();
  form->SetColor(clBlue);
  auto* label = Add<TLabel>(form, 20, 20, 60, 13);
  label->SetCaption("Label");
  label->SetParentColor(false);
  label->SetColor(clYellow);
  form->Show();
  Pump();
  const int bottomRight = label->Left() + label->Width() - 1;
  EXPECT_EQ(FormPixel(form, bottomRight, label->Top() + label->Height() - 1), ColorToRGB(clYellow));
  auto dark = [](int r, int g, int b) { return r < 0x40 && g < 0x40 && b < 0x40; };
  EXPECT_GT(CountInLabel(form, label, dark), 5);

  label->SetTransparent(true);
  Pump();
  EXPECT_EQ(FormPixel(form, bottomRight, label->Top() + label->Height() - 1), ColorToRGB(clBlue));

  label->SetEnabled(false);
  Pump();
  // Embossed: grey shadow over a white highlight, nothing in the text colour.
  auto grey = [](int r, int g, int b) { return r > 0x60 && r < 0xA0 && g > 0x60 && g < 0xA0 && b > 0x60 && b < 0xA0; };
  auto white = [](int r, int g, int b) { return r > 0xE0 && g > 0xE0 && b > 0xE0; };
  EXPECT_EQ(CountInLabel(form, label, dark), 0);
  EXPECT_GT(CountInLabel(form, label, grey), 5);
  EXPECT_GT(CountInLabel(form, label, white), 5);
}

TEST_F(LabelTest, AcceleratorFocusesFocusControl) {
  TForm* form = NewForm();
  auto* label = Add<TLabel>(form, 10, 10, 60, 13);
  auto* edit = Add<TEdit>(form, 80, 10, 100, 21);
  auto* button = Add<TButton>(form, 10, 50, 75, 25);
  label->SetCaption("&Name");
  label->SetFocusControl(edit);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  button->SetCaption("&Go");
  form->Show();
  Pump();
  EXPECT_EQ(win::GetFocus(), edit->WindowHandle());  // first in tab order

  // A letter typed on a button is a mnemonic (the button wants no characters).
  button->SetFocus();
  Pump();
  Press('N');
  EXPECT_EQ(win::GetFocus(), edit->WindowHandle());
  // In the edit the same letter is text; with Alt it is a mnemonic again.
  Press('G');
  EXPECT_EQ(edit->Text(), "g");
  EXPECT_EQ(clicks, 0);
  win::InjectKey(win::VK_MENU, true);
  win::InjectKeyPress('G');
  win::InjectKey(win::VK_MENU, false);
  Pump();
  EXPECT_EQ(clicks, 1);
  // Without ShowAccelChar the label has no mnemonic.
  button->SetFocus();
  Pump();
  label->SetShowAccelChar(false);
  Press('N');
  EXPECT_EQ(win::GetFocus(), button->WindowHandle());
}
