// TEdit over the platform's "Edit": its Color and Font.Color reach the
// painted pixels through WM_CTLCOLOREDIT, OnChange follows the text, the
// border follows BorderStyle and Ctl3D, AutoSize follows the font.
#include "ControlsTestSupport.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Text.h"
#include "platform/user/ScreenCapture.h"

#include <cstdlib>

namespace {

class EditTest : public ControlsTest {
 protected:
  static win::COLORREF PixelOf(const win::Surface& s, int x, int y) {
    const std::uint8_t* p = s.Row(y) + x * 3;
    return win::RGB(p[2], p[1], p[0]);
  }
  // Text is smoothed: count the pixels inside the 3-D border within
  // `tolerance` of the colour on every channel.
  static int CountNear(const win::Surface& s, win::COLORREF c, int tolerance) {
    int n = 0;
    for (int y = 2; y < s.Height() - 2; ++y) {
      const std::uint8_t* row = s.Row(y) + 2 * 3;
      for (int x = 2; x < s.Width() - 2; ++x, row += 3)
        if (std::abs(row[2] - win::GetRValue(c)) <= tolerance && std::abs(row[1] - win::GetGValue(c)) <= tolerance &&
            std::abs(row[0] - win::GetBValue(c)) <= tolerance)
          ++n;
    }
    return n;
  }
  static win::DWORD Style(TWinControl* c) { return static_cast<win::DWORD>(win::GetWindowLongPtr(c->Handle(), win::GWL_STYLE)); }
  static win::DWORD ExStyle(TWinControl* c) {
    return static_cast<win::DWORD>(win::GetWindowLongPtr(c->Handle(), win::GWL_EXSTYLE));
  }
};

}  // namespace

TEST_F(EditTest, ColourAndFontColourReachThePixels) {
  TForm* form = NewForm();
  Add<TButton>(form, 10, 50, 75, 25);  // takes the focus, so the text shows unselected
  auto* edit = Add<TEdit>(form, 10, 10, 113, 21);
  constexpr TColor back = 4804169, text = 13816530;  // the main window's edit colours
  edit->SetColor(back);
  edit->Font()->SetColor(text);
  edit->SetText("WWW");
  form->Show();
  Pump();
  win::SurfacePtr image = win::CaptureWindowImage(edit->Handle());
  ASSERT_TRUE(image);
  // Inside the border, right of the text: the background colour.
  EXPECT_EQ(PixelOf(*image, image->Width() - 6, image->Height() / 2), ColorToRGB(back));
  EXPECT_GT(CountNear(*image, ColorToRGB(text), 0x20), 10);
  EXPECT_EQ(CountNear(*image, ColorToRGB(clWindowText), 0x40), 0);

  // A change of colour shows at the next paint.
  edit->SetColor(clYellow);
  Pump();
  image = win::CaptureWindowImage(edit->Handle());
  EXPECT_EQ(PixelOf(*image, image->Width() - 6, image->Height() / 2), ColorToRGB(clYellow));
}

TEST_F(EditTest, OnChangeFollowsTypingAndCode) {
  TForm* form = NewForm();
  auto* edit = Add<TEdit>(form, 10, 10, 113, 21);
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  form->Show();
  edit->SetFocus();
  Pump();
  win::InjectText("ab");
  Pump();
  EXPECT_EQ(edit->Text(), "ab");
  EXPECT_EQ(changes, 2);
  edit->SetText("xyz");
  EXPECT_EQ(changes, 3);
  // Without a window the text is the control's own and still reports changes.
  TEdit loose(nullptr);
  int looseChanges = 0;
  loose.OnChange = [&](TObject*) { ++looseChanges; };
  loose.SetText("q");
  EXPECT_EQ(loose.Text(), "q");
  EXPECT_EQ(looseChanges, 1);
}

TEST_F(EditTest, SelectionMaxLengthReadOnlyAndPassword) {
  TForm* form = NewForm();
  auto* edit = Add<TEdit>(form, 10, 10, 113, 21);
  edit->SetText("Тихий Берег");
  form->Show();
  Pump();
  edit->SetSelStart(6);
  edit->SetSelLength(5);
  EXPECT_EQ(edit->SelText(), "Берег");
  edit->SetSelText("Дом");
  EXPECT_EQ(edit->Text(), "Тихий Дом");
  edit->SelectAll();
  EXPECT_EQ(edit->SelLength(), 9);
  edit->ClearSelection();
  EXPECT_EQ(edit->Text(), "");

  edit->SetMaxLength(3);
  edit->SetFocus();
  Pump();
  win::InjectText("abcdef");
  Pump();
  EXPECT_EQ(edit->Text(), "abc");
  edit->SetReadOnly(true);
  win::InjectText("z");
  Pump();
  EXPECT_EQ(edit->Text(), "abc");
  edit->SetPasswordChar('*');
  EXPECT_NE(Style(edit) & win::ES_PASSWORD, 0u);
  EXPECT_EQ(edit->Text(), "abc");
}

TEST_F(EditTest, BorderFollowsBorderStyleAndCtl3D) {
  TForm* form = NewForm();
  auto* edit = Add<TEdit>(form, 10, 10, 113, 21);
  EXPECT_NE(ExStyle(edit) & win::WS_EX_CLIENTEDGE, 0u);
  EXPECT_EQ(Style(edit) & win::WS_BORDER, 0u);
  edit->SetText("kept");
  edit->SetCtl3D(false);
  EXPECT_EQ(ExStyle(edit) & win::WS_EX_CLIENTEDGE, 0u);
  EXPECT_NE(Style(edit) & win::WS_BORDER, 0u);
  edit->SetBorderStyle(bsNone);
  EXPECT_EQ(ExStyle(edit) & win::WS_EX_CLIENTEDGE, 0u);
  EXPECT_EQ(Style(edit) & win::WS_BORDER, 0u);
  // The window was made anew each time; the text went along.
  EXPECT_EQ(edit->Text(), "kept");
  edit->SetBevelKind(bkFlat);
  win::RECT client;
  win::GetClientRect(edit->Handle(), &client);
  EXPECT_EQ(client.right, edit->Width() - 4);  // a bevel of two cuts on each side
}

TEST_F(EditTest, AutoSizeHeightFollowsTheFont) {
  TForm* form = NewForm();
  auto* edit = Add<TEdit>(form, 10, 10, 113, 30);
  edit->HandleNeeded();  // the height is fitted when the window is made
  const int normal = edit->Height();
  // One line of the font (12 px for "MS Sans Serif" -11 here) and 8 for the 3-D border.
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HGDIOBJ old = win::SelectObject(dc, edit->Font()->Handle());
  win::TEXTMETRIC tm;
  win::GetTextMetrics(dc, &tm);
  win::SelectObject(dc, old);
  win::DeleteDC(dc);
  EXPECT_EQ(normal, tm.tmHeight + 8);
  edit->Font()->SetHeight(-20);
  EXPECT_GT(edit->Height(), normal);
  edit->SetAutoSize(false);
  edit->SetHeight(50);
  edit->Font()->SetHeight(-11);
  EXPECT_EQ(edit->Height(), 50);
}
