// TButton over the platform's "Button": clicks by mouse, Enter and Space reach
// OnClick; the Default and Cancel buttons answer Enter and Esc by the rules
// in TButton.h; ModalResult ends a modal form.
#include <vector>

#include "ControlsTestSupport.h"

namespace {

class ButtonTest : public ControlsTest {
 protected:
  // Keeps only the style's button-type bits, which tell BS_DEFPUSHBUTTON from BS_PUSHBUTTON and so
  // show which button currently draws as the default.
  static win::DWORD Kind(TButton* b) {
    return static_cast<win::DWORD>(win::GetWindowLongPtr(b->Handle(), win::GWL_STYLE)) & win::BS_TYPEMASK;
  }
};

}  // namespace

// OnClick gets the button as sender, and a mouse click, Enter or Space each add one click, to the
// focused button only.
TEST_F(ButtonTest, ClickByMouseEnterAndSpace) {
  TForm* form = NewForm();
  auto* button = Add<TButton>(form, 10, 10, 80, 25);
  auto* other = Add<TButton>(form, 100, 10, 80, 25);
  int clicks = 0, otherClicks = 0;
  button->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, button);
    ++clicks;
  };
  other->OnClick = [&](TObject*) { ++otherClicks; };
  form->Show();
  Pump();

  ClickAt(button, 40, 12);
  EXPECT_EQ(clicks, 1);
  // Focus changes are pumped through before each key press, so the key reaches the newly focused
  // button.
  button->SetFocus();
  Pump();
  Press(win::VK_RETURN);
  EXPECT_EQ(clicks, 2);
  Press(win::VK_SPACE);
  EXPECT_EQ(clicks, 3);
  // Enter clicks the focused button, not the first one.
  other->SetFocus();
  Pump();
  Press(win::VK_RETURN);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(otherClicks, 1);
  // A press that leaves the button before the release is no click.
  const win::POINT p = At(button, 40, 12), away = At(form, 250, 150);
  win::InjectMouseMove(p.x, p.y);
  win::InjectMouseButton(win::MouseButton::Left, true);
  win::InjectMouseMove(away.x, away.y);
  win::InjectMouseButton(win::MouseButton::Left, false);
  Pump();
  EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, DefaultAndCancelAnswerEnterAndEsc) {
  TForm* form = NewForm();
  auto* edit = Add<TEdit>(form, 10, 10, 100, 21);
  auto* ok = Add<TButton>(form, 10, 50, 75, 25);
  auto* cancel = Add<TButton>(form, 100, 50, 75, 25);
  ok->SetDefault(true);
  cancel->SetCancel(true);
  std::vector<const char*> log;
  ok->OnClick = [&](TObject*) { log.push_back("ok"); };
  cancel->OnClick = [&](TObject*) { log.push_back("cancel"); };
  form->Show();
  Pump();

  // The table of TButton.h, row by row.
  edit->SetFocus();
  Pump();
  EXPECT_EQ(Kind(ok), win::BS_DEFPUSHBUTTON);
  // With the edit focused, Enter goes to the Default button and Esc to the Cancel button, which
  // gives "ok" and then "cancel".
  Press(win::VK_RETURN);
  Press(win::VK_ESCAPE);
  cancel->SetFocus();
  Pump();
  // A focused push button takes the default look away from ok, and Enter then clicks cancel
  // itself.
  EXPECT_EQ(Kind(ok), win::BS_PUSHBUTTON);
  EXPECT_EQ(Kind(cancel), win::BS_DEFPUSHBUTTON);
  Press(win::VK_RETURN);
  ok->SetFocus();
  Pump();
  // Esc clicks the Cancel button even while another button has the focus, which gives the fourth
  // entry.
  Press(win::VK_ESCAPE);
  EXPECT_EQ(log, (std::vector<const char*>{"ok", "cancel", "cancel", "cancel"}));
  // The edit's text got neither key.
  EXPECT_EQ(edit->Text(), "");
}

TEST_F(ButtonTest, ModalResultEndsShowModal) {
  TForm* owner = NewForm(50, 50, 400, 300);
  owner->Show();
  Pump();
  TForm* dialog = NewForm(150, 120, 200, 100);
  dialog->SetBorderStyle(bsDialog);
  auto* ok = Add<TButton>(dialog, 60, 40, 75, 25);
  ok->SetModalResult(mrOk);
  bool ownerDisabled = false;
  // The handler runs while ShowModal's loop is idle. It waits until the dialog is showing, records
  // whether the owner was disabled, clicks ok once and then unregisters itself.
  win::Headless().SetIdleHandler([&](const std::string&) {
    if (!dialog->Showing()) return false;
    ownerDisabled = !win::IsWindowEnabled(owner->Handle());
    const win::POINT p = At(ok, 30, 12);
    win::InjectClick(p.x, p.y);
    win::Headless().SetIdleHandler(nullptr);
    return true;
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_TRUE(ownerDisabled);
  // After ShowModal returns mrOk, the owner is enabled again and the dialog is hidden and no
  // longer modal.
  EXPECT_TRUE(win::IsWindowEnabled(owner->Handle()));
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(dialog->Modal());
}

TEST_F(ButtonTest, ClosingAModalFormGivesCancel) {
  TForm* dialog = NewForm(150, 120, 200, 100);
  Add<TButton>(dialog, 60, 40, 75, 25);
  bool closed = false;
  win::Headless().SetIdleHandler([&](const std::string&) {
    // The closed flag posts WM_CLOSE only once; a form closed this way returns mrCancel from
    // ShowModal even though no button has a ModalResult.
    if (closed || !dialog->Showing()) return false;
    closed = true;
    win::PostMessage(dialog->Handle(), win::WM_CLOSE, 0, 0);
    return true;
  });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_FALSE(dialog->Visible());
}
