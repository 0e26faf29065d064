// CM_MOUSEENTER / CM_MOUSELEAVE from injected mouse moves: a windowed control
// (TButton: its own window's moves and leave tracking) and a graphic one
// (TLabel: its parent's moves) each hear exactly one enter and one leave
// when the mouse passes over them, with themselves as lParam.
#include <map>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"

namespace {

struct Counter {
  int enters = 0, leaves = 0;
  bool lParamIsSelf = true;
};

// Counts what reaches the control's WindowProc, as the skin engine would see it.
struct Spy {
  Spy(TControl* c, Counter& counter) : Control(c), Counts(counter) {
    OldProc = c->WindowProc();
    c->SetWindowProc(TWndMethod(this, &Spy::Proc));
  }
  ~Spy() { Control->SetWindowProc(OldProc); }
  void Proc(TMessage& m) {
    if (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE) {
      (m.Msg == CM_MOUSEENTER ? Counts.enters : Counts.leaves)++;
      if (m.LParam != reinterpret_cast<win::LPARAM>(Control)) Counts.lParamIsSelf = false;
    }
    OldProc(m);
  }
  TControl* Control;
  Counter& Counts;
  TWndMethod OldProc;
};

class MouseEnterLeaveTest : public ControlsTest {};

}  // namespace

TEST_F(MouseEnterLeaveTest, OneEnterAndOneLeaveForAWindowedAndAGraphicControl) {
  TForm* form = NewForm(100, 100, 300, 200);
  auto* button = Add<TButton>(form, 10, 10, 80, 25);
  auto* label = Add<TLabel>(form, 10, 80, 60, 13);
  label->SetAutoSize(false);
  label->SetCaption("Label");
  form->Show();
  Pump();

  Counter b, l, f;
  Spy sb(button, b), sl(label, l), sf(form, f);
  int buttonEvents = 0;
  button->OnMouseEnter = [&](TObject*) { ++buttonEvents; };
  button->OnMouseLeave = [&](TObject*) { ++buttonEvents; };

  const win::POINT outside = At(form, -50, -50);
  win::InjectMouseMove(outside.x, outside.y);
  Pump();
  MoveTo(form, 200, 150);  // the form's empty client area
  MoveTo(button, 5, 5);
  MoveTo(button, 40, 12);  // moving inside changes nothing
  MoveTo(form, 200, 150);
  MoveTo(label, 3, 3);
  MoveTo(label, 20, 6);
  MoveTo(form, 200, 150);
  win::InjectMouseMove(outside.x, outside.y);
  Pump();

  EXPECT_EQ(b.enters, 1);
  EXPECT_EQ(b.leaves, 1);
  EXPECT_EQ(l.enters, 1);
  EXPECT_EQ(l.leaves, 1);
  EXPECT_TRUE(b.lParamIsSelf);
  EXPECT_TRUE(l.lParamIsSelf);
  EXPECT_EQ(buttonEvents, 2);
  // The form itself was entered three times (from outside, back from the
  // button, back from the label) and left as often.
  EXPECT_EQ(f.enters, 3);
  EXPECT_EQ(f.leaves, 3);
  EXPECT_EQ(Application->MouseControl(), nullptr);
}

TEST_F(MouseEnterLeaveTest, DirectMoveFromButtonToLabelAndAFreedControlIsForgotten) {
  TForm* form = NewForm(100, 100, 300, 200);
  auto* button = Add<TButton>(form, 10, 10, 80, 25);
  auto* label = Add<TLabel>(form, 10, 36, 60, 13);
  form->Show();
  Pump();
  Counter b, l;
  {
    Spy sb(button, b), sl(label, l);
    MoveTo(button, 5, 24);
    MoveTo(label, 5, 1);  // straight from the button's window onto the label below it
    EXPECT_EQ(b.enters, 1);
    EXPECT_EQ(b.leaves, 1);
    EXPECT_EQ(l.enters, 1);
    EXPECT_EQ(l.leaves, 0);
    EXPECT_EQ(Application->MouseControl(), label);
  }
  delete label;
  EXPECT_EQ(Application->MouseControl(), nullptr);
  MoveTo(form, 200, 150);
  EXPECT_EQ(Application->MouseControl(), form);
}
