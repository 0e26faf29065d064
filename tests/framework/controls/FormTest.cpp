// TForm: AutoSize, painting of graphic children in z-order inside the form's
// paint, the notifications of child lists and showing, Close and Release,
// and the application's Run until the main form closes.
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "framework/controls/TGraphicControl.h"
#include "platform/user/ScreenCapture.h"

namespace {

// A graphic control that fills itself with one colour.
class TSwatch : public TGraphicControl {
 public:
  TSwatch(TComponent* owner, TColor colour) : TGraphicControl(owner), Fill(colour) {}
  TColor Fill;
  // Counts Paint calls so a test can tell that a hidden control was skipped.
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    Canvas()->Brush()->SetColor(Fill);
    // Larger than the control: the parent's clip keeps it inside.
    Canvas()->FillRect(win::RECT{-50, -50, Width() + 50, Height() + 50});
  }
};

class FormTest : public ControlsTest {
 protected:
  // Reads one client-area pixel from a capture of the whole window. The capture starts at the
  // window's top-left, so the point is shifted by the client origin minus that corner, and each
  // pixel is three bytes in blue, green, red order.
  static win::COLORREF ClientPixel(TForm* form, int x, int y) {
    win::SurfacePtr image = win::CaptureWindowImage(form->Handle());
    win::RECT w;
    win::GetWindowRect(form->Handle(), &w);
    const win::POINT origin = form->ClientOrigin();
    const std::uint8_t* p = image->Row(y + origin.y - w.top) + (x + origin.x - w.left) * 3;
    return win::RGB(p[2], p[1], p[0]);
  }
};

}  // namespace

TEST_F(FormTest, AutoSizeFitsTheClientAreaToTheControls) {
  TForm* form = NewForm(470, 281, 265, 81);
  // The form starts at its design size of 273 by 115; switching AutoSize on must shrink the client
  // area to fit the children.
  form->SetBounds(470, 281, 273, 115);  // the design size
  Add<TEdit>(form, 64, 0, 113, 21);
  Add<TButton>(form, 184, 0, 81, 21);
  Add<TEdit>(form, 64, 32, 113, 21);
  Add<TButton>(form, 184, 32, 81, 21);
  TButton* unpack = Add<TButton>(form, 8, 56, 81, 25);
  auto* label = Add<TLabel>(form, 0, 6, 33, 13);
  label->SetCaption("Archive:");
  // The children span x from 0 to 265 (the button at 184 plus 81) and y from 0 to 81 (unpack at 56
  // plus 25), which gives the expected client size.
  form->SetAutoSize(true);
  EXPECT_EQ(form->ClientWidth(), 265);
  EXPECT_EQ(form->ClientHeight(), 81);
  // The window keeps its frame around it, and a window made now agrees.
  form->Show();
  Pump();
  win::RECT client;
  win::GetClientRect(form->Handle(), &client);
  EXPECT_EQ(client, (win::RECT{0, 0, 265, 81}));
  // Children that move change the box.
  unpack->SetTop(80);
  // Unpack at top 80 now ends at 80 plus 25, so 105.
  EXPECT_EQ(form->ClientHeight(), 105);
  unpack->Hide();
  // With unpack hidden, the lowest remaining child is in the second row and ends at 32 plus 21, so
  // 53.
  EXPECT_EQ(form->ClientHeight(), 53);
}

TEST_F(FormTest, AutoSizeMovesTheBoxToTheCorner) {
  TForm* form = NewForm();
  auto* a = Add<TButton>(form, 20, 30, 50, 20);
  Add<TButton>(form, 40, 60, 50, 20);
  // The children's box runs from (20,30) to (90,80). AutoSize shifts every child by (-20,-30), so
  // a lands in the corner and the client becomes 70 by 50.
  form->SetAutoSize(true);
  EXPECT_EQ(a->Left(), 0);
  EXPECT_EQ(a->Top(), 0);
  EXPECT_EQ(form->ClientWidth(), 70);
  EXPECT_EQ(form->ClientHeight(), 50);
}

TEST_F(FormTest, GraphicChildrenPaintInZOrderInsideTheFormsPaint) {
  TForm* form = NewForm();
  form->SetColor(clWhite);
  auto* below = new TSwatch(form, clRed);
  below->SetParent(form);
  below->SetBounds(10, 10, 40, 40);
  auto* above = new TSwatch(form, clBlue);
  above->SetParent(form);
  above->SetBounds(30, 30, 40, 40);
  form->Show();
  Pump();
  // The red swatch covers 10 to 50 and the blue one 30 to 70 on both axes. So (15,15) is red only,
  // (40,40) lies in both, and (75,75) and (5,5) lie outside both.
  EXPECT_EQ(ClientPixel(form, 15, 15), ColorToRGB(clRed));
  EXPECT_EQ(ClientPixel(form, 40, 40), ColorToRGB(clBlue));  // the overlap: the later one is on top
  EXPECT_EQ(ClientPixel(form, 75, 75), ColorToRGB(clWhite));  // clipped to each control
  EXPECT_EQ(ClientPixel(form, 5, 5), ColorToRGB(clWhite));
  // Bringing the first swatch to the front makes it paint last, so the overlap turns red.
  below->BringToFront();
  Pump();
  EXPECT_EQ(ClientPixel(form, 40, 40), ColorToRGB(clRed));
  // A hidden control is not painted.
  const int paints = below->Paints;
  below->Hide();
  Pump();
  EXPECT_EQ(below->Paints, paints);
  EXPECT_EQ(ClientPixel(form, 15, 15), ColorToRGB(clWhite));
}

TEST_F(FormTest, ChildListAndShowingNotifications) {
  TForm* form = NewForm();
  std::vector<std::string> log;
  TWndMethod old = form->WindowProc();
  // Both hooks log the CM_ notifications and pass every message on to the window procedure they
  // replaced.
  form->SetWindowProc(TWndMethod(
      [&](TMessage& m) {
        if (m.Msg == CM_CONTROLLISTCHANGE)
          log.push_back(std::string(m.LParam ? "insert " : "remove ") +
                        reinterpret_cast<TControl*>(m.WParam)->ClassName());
        if (m.Msg == CM_SHOWINGCHANGED) log.push_back("form showing");
        old(m);
      },
      &log));
  auto* button = Add<TButton>(form, 10, 10, 80, 25);
  TWndMethod oldButton = button->WindowProc();
  button->SetWindowProc(TWndMethod(
      [&](TMessage& m) {
        if (m.Msg == CM_SHOWINGCHANGED) log.push_back(std::string("button showing ") + (button->Showing() ? "1" : "0"));
        if (m.Msg == CM_VISIBLECHANGED) log.push_back("button visible " + std::to_string(m.WParam));
        oldButton(m);
      },
      &oldButton));
  form->Show();
  button->Hide();
  button->SetParent(nullptr);
  // Adding the button inserts it. Show makes the button showing before the form's own
  // notification. Hide sends the visibility change and then the showing change. Clearing the
  // parent removes it.
  EXPECT_EQ(log, (std::vector<std::string>{"insert TButton", "button showing 1", "form showing", "button visible 0",
                                           "button showing 0", "remove TButton"}));
  EXPECT_TRUE(win::IsWindowVisible(form->Handle()));
  // The hooks refer to this test's locals, so the original procedures go back before the button is
  // deleted and the test ends.
  button->SetWindowProc(oldButton);
  delete button;
  form->SetWindowProc(old);
}

TEST_F(FormTest, CloseQueryCloseActionAndRelease) {
  TForm* main = NewForm();
  TForm* second = NewForm(200, 200, 100, 100);
  main->Show();
  second->Show();
  Pump();
  bool allow = false;
  second->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
  // OnCloseQuery sets canClose to false, which stops Close, so the form stays visible.
  second->Close();
  EXPECT_TRUE(second->Visible());
  allow = true;
  second->Close();  // the default action hides
  EXPECT_FALSE(second->Visible());

  bool destroyed = false;
  second->OnDestroy = [&](TObject*) { destroyed = true; };
  second->OnClose = [&](TObject*, TCloseAction& action) { action = caFree; };
  second->Show();
  second->Close();
  EXPECT_FALSE(destroyed);  // released: freed once the messages in flight are done
  Pump();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(Screen->CustomFormCount(), 1);
}

TEST_F(FormTest, RunReturnsWhenTheMainFormCloses) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  auto* button = Add<TButton>(main, 10, 10, 80, 25);
  button->OnClick = [&](TObject*) { main->Close(); };
  int idles = 0;
  // On the first idle the handler clicks the button, whose OnClick closes the main form. A count
  // of one at the end shows Run returned before another idle came.
  win::Headless().SetIdleHandler([&](const std::string&) {
    if (++idles > 1) return false;
    EXPECT_TRUE(main->Showing());
    const win::POINT p = At(button, 10, 10);
    win::InjectClick(p.x, p.y);
    return true;
  });
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(idles, 1);
}

TEST_F(FormTest, PositionScreenCenterPlacesTheFormAtShow) {
  TForm* form = NewForm(0, 0, 200, 100);
  form->SetPosition(poScreenCenter);
  form->Show();
  Pump();
  // The form is centred by integer halving of the spare space, and afterwards Position reads
  // poDesigned.
  EXPECT_EQ(form->Left(), (Screen->Width() - form->Width()) / 2);
  EXPECT_EQ(form->Top(), (Screen->Height() - form->Height()) / 2);
  EXPECT_EQ(form->Position(), poDesigned);
}

TEST_F(FormTest, AlignAndAnchorsFollowTheParentsSize) {
  TForm* form = NewForm(100, 100, 300, 200);
  auto* top = Add<TButton>(form, 0, 0, 50, 30);
  top->SetAlign(alTop);
  auto* client = Add<TButton>(form, 0, 0, 50, 30);
  client->SetAlign(alClient);
  auto* right = Add<TLabel>(form, 250, 10, 40, 13);
  right->SetAutoSize(false);
  right->SetAnchors({akTop, akRight});
  auto* stretched = Add<TEdit>(form, 10, 170, 280, 21);
  stretched->SetAnchors({akLeft, akRight, akBottom});
  // alTop takes the full width at its own height of 30, and alClient fills what is left below it.
  EXPECT_EQ(top->BoundsRect(), (win::RECT{0, 0, 300, 30}));
  EXPECT_EQ(client->BoundsRect(), (win::RECT{0, 30, 300, 200}));

  // The client grows by 100 across and 50 down. The aligned controls follow, the right-anchored
  // label moves from 250 to 350, and the edit fixed to left, right and bottom widens from 280 to
  // 380 and moves from top 170 to 220.
  form->SetClientSize(400, 250);
  EXPECT_EQ(top->BoundsRect(), (win::RECT{0, 0, 400, 30}));
  EXPECT_EQ(client->BoundsRect(), (win::RECT{0, 30, 400, 250}));
  EXPECT_EQ(right->Left(), 350);  // fixed to the right edge: moves
  EXPECT_EQ(right->Top(), 10);
  EXPECT_EQ(stretched->Left(), 10);  // fixed to both sides: stretches
  EXPECT_EQ(stretched->Width(), 380);
  EXPECT_EQ(stretched->Top(), 220);
}
