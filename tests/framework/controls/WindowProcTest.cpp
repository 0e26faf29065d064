// A control's WindowProc hooked by two hooks and put back in either order:
// messages keep reaching the control's own handling, and a hook that has been
// taken out is never called again, even by the hook that was installed over it.
#include <string>
#include <vector>

#include "ControlsTestSupport.h"

namespace {

constexpr win::UINT kProbe = win::WM_APP + 7;

// A hook as the skin engine writes one: saves WindowProc, installs itself,
// passes on what it does not swallow, puts the saved method back.
struct Hook {
  Hook(std::string name, std::vector<std::string>& log) : Name(std::move(name)), Log(log) {}
  void Install(TControl* c) {
    Control = c;
    OldProc = c->WindowProc();
    c->SetWindowProc(TWndMethod(this, &Hook::NewProc));
  }
  void Remove() {
    Control->SetWindowProc(OldProc);
    Removed = true;
  }
  void NewProc(TMessage& m) {
    if (m.Msg == kProbe) {
      Log.push_back(Removed ? Name + "(removed!)" : Name);
      if (Swallow) {
        m.Result = 99;
        return;
      }
    }
    OldProc(m);
  }
  std::string Name;
  std::vector<std::string>& Log;
  TControl* Control = nullptr;
  TWndMethod OldProc;
  bool Removed = false;
  bool Swallow = false;
};

// The probe message reaches the control's own handling as its OnClick: the
// button reflects BN_CLICKED to Click.
class ProbedButton : public TButton {
 public:
  using TButton::TButton;
  int Probes = 0;
  void Dispatch(TMessage& m) override {
    if (m.Msg == kProbe) {
      ++Probes;
      m.Result = 1;
      return;
    }
    TButton::Dispatch(m);
  }
};

class WindowProcTest : public ControlsTest {};

}  // namespace

TEST_F(WindowProcTest, TwoHooksPutBackInEitherOrder) {
  struct Case {
    const char* name;
    bool firstOutFirst;
  };
  for (const Case& c : {Case{"installed first, removed first", true}, Case{"removed last in, first out", false}}) {
    SCOPED_TRACE(c.name);
    TForm* form = NewForm();
    auto* button = new ProbedButton(form);
    button->SetParent(form);
    std::vector<std::string> log;
    Hook a("A", log), b("B", log);
    a.Install(button);
    b.Install(button);

    EXPECT_EQ(button->Perform(kProbe), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(button->Probes, 1);

    log.clear();
    (c.firstOutFirst ? a : b).Remove();
    button->Perform(kProbe);
    // Only the hook that stays is called, and it reaches the control.
    EXPECT_EQ(log, (std::vector<std::string>{c.firstOutFirst ? "B" : "A"}));
    EXPECT_EQ(button->Probes, 2);

    log.clear();
    (c.firstOutFirst ? b : a).Remove();
    button->Perform(kProbe);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(button->Probes, 3);
    EXPECT_TRUE(button->WindowProc() == TWndMethod(static_cast<TControl*>(button), &TControl::WndProc));

    // The removed hooks' saved methods lead to the control, not into a hook.
    TMessage m{kProbe, 0, 0, 0};
    a.OldProc(m);
    b.OldProc(m);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(button->Probes, 5);
    form->Free();
  }
}

TEST_F(WindowProcTest, HookSeesTheWindowsMessagesAndCanSwallowThem) {
  TForm* form = NewForm();
  auto* button = new ProbedButton(form);
  button->SetParent(form);
  button->SetCaption("Go");
  std::vector<std::string> log;
  Hook hook("H", log);
  hook.Install(button);

  // A message sent to the window by the platform goes through WindowProc.
  EXPECT_EQ(win::SendMessage(button->Handle(), kProbe, 0, 0), 1);
  EXPECT_EQ(log, std::vector<std::string>{"H"});

  hook.Swallow = true;
  EXPECT_EQ(win::SendMessage(button->Handle(), kProbe, 0, 0), 99);
  EXPECT_EQ(button->Probes, 1);

  // Text travels as WM_SETTEXT / WM_GETTEXT through the chain to the window.
  button->SetCaption("Again");
  EXPECT_EQ(win::GetWindowTextString(button->Handle()), "Again");
  EXPECT_EQ(button->Caption(), "Again");
  hook.Remove();
  form->Free();
}

TEST_F(WindowProcTest, LinksCompareAsWhatTheyLeadTo) {
  TForm* form = NewForm();
  auto* label = new TLabel(form);
  std::vector<std::string> log;
  Hook hook("H", log);
  hook.Install(label);
  EXPECT_TRUE(label->WindowProc() == TWndMethod(&hook, &Hook::NewProc));
  EXPECT_FALSE(hook.OldProc == TWndMethod(&hook, &Hook::NewProc));
  EXPECT_TRUE(hook.OldProc == TWndMethod(static_cast<TControl*>(label), &TControl::WndProc));
  hook.Remove();
  // Putting back a value read again changes nothing.
  label->SetWindowProc(label->WindowProc());
  EXPECT_TRUE(label->WindowProc() == TWndMethod(static_cast<TControl*>(label), &TControl::WndProc));
  form->Free();
}

TEST_F(WindowProcTest, SavedMethodOfADestroyedControlDoesNothing) {
  TForm* form = NewForm();
  auto* label = new TLabel(form);
  TWndMethod saved = label->WindowProc();
  delete label;
  TMessage m{kProbe, 0, 0, 0};
  saved(m);  // must not reach the freed control
  EXPECT_EQ(m.Result, 0);
  form->Free();
}
