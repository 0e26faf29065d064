// A form read from a stored layout shaped like the program's main window:
// AutoSize gives the client area the controls' bounding box, OnCreate runs
// after everything is loaded, the TabOrder-0 button has the focus when the
// form shows, Tab walks the tab order, and OnDestroy still reads the edits.
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "framework/controls/FormLayouts.h"
#include "framework/core/ClassBuilder.h"
#include "framework/core/Layout.h"

namespace {

// Form type for the stored layout below: Publish links each pointer field to the layout object of
// the same name and each handler to the method named after OnCreate, OnDestroy or OnClick, and
// every handler appends to Events so the tests can check what ran, in what order and what it saw.
class TMainLikeForm : public TForm {
  UG_CLASS(TMainLikeForm, TForm)

 public:
  explicit TMainLikeForm(TComponent* owner) : TForm(owner) {}

  // All seven pointers start null and are filled only by the layout reader, which is why
  // FormCreate checks sEdit1 before reading it.
  TLabel* sLabel1 = nullptr;
  TLabel* sLabel2 = nullptr;
  TEdit* sEdit1 = nullptr;
  TEdit* sEdit2 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TButton* sButton1 = nullptr;

  // Static so the log outlives the form: OnDestroyStillReadsTheEdits reads it after DestroyForms.
  // SetUp clears it, so each test starts with an empty log.
  static inline std::vector<std::string> Events;

  // The expected entry "create 7 out path" shows that all seven layout objects are already owned
  // by the form and sEdit1's Text is already read when OnCreate fires.
  void FormCreate(TObject*) {
    // Everything is loaded: the fields are set and the edits hold their text.
    Events.push_back("create " + std::to_string(ComponentCount()) + " " + (sEdit1 ? sEdit1->Text() : "?"));
  }
  // Reads both edits directly, so the test passes only if the edits still exist and keep their
  // text while OnDestroy runs.
  void FormDestroy(TObject*) { Events.push_back("destroy " + sEdit2->Text() + " | " + sEdit1->Text()); }
  void sButton1Click(TObject*) { Events.push_back("unpack"); }
};

UG_IMPLEMENT_CLASS(TMainLikeForm)
void TMainLikeForm::Publish(TClassBuilder<TMainLikeForm>& c) {
  c.Field("sLabel1", &TMainLikeForm::sLabel1);
  c.Field("sLabel2", &TMainLikeForm::sLabel2);
  c.Field("sEdit1", &TMainLikeForm::sEdit1);
  c.Field("sEdit2", &TMainLikeForm::sEdit2);
  c.Field("Button1", &TMainLikeForm::Button1);
  c.Field("Button2", &TMainLikeForm::Button2);
  c.Field("sButton1", &TMainLikeForm::sButton1);
  c.Method("FormCreate", &TMainLikeForm::FormCreate);
  c.Method("FormDestroy", &TMainLikeForm::FormDestroy);
  c.Method("sButton1Click", &TMainLikeForm::sButton1Click);
}

// AutoSize makes the controls set the client size, not Width and Height. The right edge is
// Button1/Button2 at 184 + 81 = 265, and the bottom is sButton1 at 56 + 25 = 81. TabOrder runs 0
// to 4 in an order that differs from the order of the objects.
constexpr const char* kLayout = R"(object Form1: TMainLikeForm
  Left = 470
  Top = 281
  Width = 273
  Height = 115
  AutoSize = True
  Caption = 'GUI FOR UNPACKER'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object sLabel2: TLabel
    Left = 0
    Top = 6
    Width = 33
    Height = 13
    Caption = 'Archive:'
  end
  object sEdit2: TEdit
    Left = 64
    Top = 0
    Width = 113
    Height = 21
    TabOrder = 2
    Text = 'in path'
  end
  object Button1: TButton
    Left = 184
    Top = 0
    Width = 81
    Height = 21
    Caption = 'Browse'
    TabOrder = 3
  end
  object sLabel1: TLabel
    Left = 0
    Top = 38
    Width = 42
    Height = 13
    Caption = 'Folder:'
  end
  object sEdit1: TEdit
    Left = 64
    Top = 32
    Width = 113
    Height = 21
    TabOrder = 1
    Text = 'out path'
  end
  object Button2: TButton
    Left = 184
    Top = 32
    Width = 81
    Height = 21
    Caption = 'Browse'
    TabOrder = 4
  end
  object sButton1: TButton
    Left = 8
    Top = 56
    Width = 81
    Height = 25
    Caption = 'Unpack'
    TabOrder = 0
    OnClick = sButton1Click
  end
end
)";

class MainLayoutTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The layout is registered under the class name, so CreateForm in Create can find it.
    RegisterFormLayout("TMainLikeForm", kLayout);
    TMainLikeForm::Events.clear();
  }
  void TearDown() override {
    ControlsTest::TearDown();
    // The name is removed after each test, so the next SetUp and the round-trip test can register
    // it again.
    UnregisterFormLayout("TMainLikeForm");
  }
  TMainLikeForm* Create() {
    TMainLikeForm* form = nullptr;
    // CreateForm writes the new form through the reference. The first test checks that it also
    // becomes MainForm.
    Application->CreateForm(form);
    return form;
  }
  win::HWND Focus() { return win::GetFocus(); }
};

}  // namespace

TEST_F(MainLayoutTest, ReadsTheLayoutAndRunsOnCreateAfterIt) {
  TMainLikeForm* form = Create();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Application->MainForm(), form);
  EXPECT_EQ(TMainLikeForm::Events, std::vector<std::string>{"create 7 out path"});
  EXPECT_EQ(form->Caption(), "GUI FOR UNPACKER");
  EXPECT_EQ(form->Color(), clBtnFace);
  // The layout sets none of these three, so they show the form's defaults.
  EXPECT_EQ(form->BorderStyle(), bsSizeable);
  EXPECT_EQ(form->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
  EXPECT_EQ(form->Position(), poDesigned);
  EXPECT_EQ(form->Left(), 470);
  EXPECT_EQ(form->Top(), 281);
  // The controls take the form's font and colour.
  EXPECT_EQ(form->sEdit1->Font()->Height(), -11);
  EXPECT_TRUE(form->sLabel1->ParentFont());
  EXPECT_EQ(form->sLabel1->Color(), clBtnFace);
  EXPECT_EQ(form->sButton1->Parent(), form);
  // AutoSize: the client area is the controls' bounding box, 265 x 81.
  EXPECT_EQ(form->ClientWidth(), 265);
  EXPECT_EQ(form->ClientHeight(), 81);
  // Left 8 + Width 81 = 89 and Top 56 + Height 25 = 81. The bottom edge is the one that sets
  // ClientHeight.
  EXPECT_EQ(form->sButton1->BoundsRect(), (win::RECT{8, 56, 89, 81}));
}

TEST_F(MainLayoutTest, TabOrderZeroHasTheFocusAndTabWalksTheOrder) {
  TMainLikeForm* form = Create();
  form->Show();
  Pump();
  EXPECT_EQ(Focus(), form->sButton1->WindowHandle());
  EXPECT_EQ(form->ActiveControl(), form->sButton1);
  EXPECT_EQ(form->sButton1->TabOrder(), 0);
  EXPECT_EQ(form->sEdit1->TabOrder(), 1);
  EXPECT_EQ(form->sEdit2->TabOrder(), 2);
  EXPECT_EQ(form->Button1->TabOrder(), 3);
  EXPECT_EQ(form->Button2->TabOrder(), 4);

  // Starting on sButton1 (order 0), Tab visits orders 1 to 4 and then wraps around to 0.
  const std::vector<TWinControl*> forward = {form->sEdit1, form->sEdit2, form->Button1, form->Button2,
                                             form->sButton1};
  for (TWinControl* expected : forward) {
    Press(win::VK_TAB);
    EXPECT_EQ(Focus(), expected->WindowHandle()) << expected->Name();
    EXPECT_EQ(Screen->ActiveControl(), expected);
  }
  // Shift+Tab goes back.
  win::InjectKey(win::VK_SHIFT, true);
  // From sButton1, Shift+Tab wraps back to the highest order, Button2 (4).
  Press(win::VK_TAB);
  win::InjectKey(win::VK_SHIFT, false);
  Pump();
  EXPECT_EQ(Focus(), form->Button2->WindowHandle());
  // An edit entered by Tab has its text selected; the tab character went nowhere.
  Press(win::VK_TAB);
  // Two Tabs from Button2 pass through sButton1 to sEdit1. SelLength 8 is the whole of "out path".
  Press(win::VK_TAB);
  EXPECT_EQ(Focus(), form->sEdit1->WindowHandle());
  EXPECT_EQ(form->sEdit1->Text(), "out path");
  EXPECT_EQ(form->sEdit1->SelLength(), 8);
}

TEST_F(MainLayoutTest, EnterOnAnEditClicksNothingWithoutDefaultButEnterOnTheButtonClicks) {
  TMainLikeForm* form = Create();
  form->Show();
  Pump();
  // sButton1 has the focus after Show, so Enter clicks it.
  Press(win::VK_RETURN);
  EXPECT_EQ(TMainLikeForm::Events.back(), "unpack");
  form->sEdit1->SetFocus();
  Pump();
  // The log is cleared so the check below only sees what this second Enter causes.
  TMainLikeForm::Events.clear();
  Press(win::VK_RETURN);  // no Default button on this form
  EXPECT_TRUE(TMainLikeForm::Events.empty());
}

TEST_F(MainLayoutTest, OnDestroyStillReadsTheEdits) {
  TMainLikeForm* form = Create();
  form->Show();
  Pump();
  form->sEdit1->SetText("D:\\out");
  // sEdit2 still holds its layout text "in path", while sEdit1 holds the text set just above.
  Application->DestroyForms();
  EXPECT_EQ(TMainLikeForm::Events.back(), "destroy in path | D:\\out");
}

TEST_F(MainLayoutTest, WrittenLayoutLeavesDefaultsOutAndReadsBackEqual) {
  TMainLikeForm* form = Create();
  // Only values that differ from the defaults are written, so TabStop, Visible and ParentFont must
  // be absent.
  const std::string text = WriteComponentLayout(form);
  EXPECT_NE(text.find("object sButton1: TButton"), std::string::npos);
  EXPECT_NE(text.find("OnClick = sButton1Click"), std::string::npos);
  EXPECT_EQ(text.find("TabStop"), std::string::npos);  // buttons and edits stop by default
  EXPECT_EQ(text.find("Visible"), std::string::npos);
  EXPECT_EQ(text.find("ParentFont"), std::string::npos);
  // The tab order as it stands is written and read back.
  form->Free();
  // The old registration is removed before the written text is registered, so the second form is
  // read only from the written layout.
  UnregisterFormLayout("TMainLikeForm");
  RegisterFormLayout("TMainLikeForm", text);
  TMainLikeForm* again = nullptr;
  Application->CreateForm(again);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->sEdit2->TabOrder(), 2);
  EXPECT_EQ(again->sButton1->TabOrder(), 0);
  // 265 again shows that AutoSize and the bounds survive the round trip.
  EXPECT_EQ(again->ClientWidth(), 265);
  EXPECT_EQ(again->sEdit1->Text(), "out path");
}
