// The application's default handling of an exception that leaves an event
// handler: a modal message box owned by the application window, the stop
// icon, an OK button, the title as caption and the text with a full stop;
// then the program goes on. And the title and full-stop rules themselves.
#include <string>
#include <vector>

#include "ControlsTestSupport.h"

namespace {

struct TitleCase {
  const char* exe;
  const char* title;
};
struct StopCase {
  const char* text;
  const char* shown;
};

class ExceptionTest : public ControlsTest {
 protected:
  // The visible message box, if any.
  static win::HWND FindBox() {
    win::HWND found = nullptr;
    win::EnumWindows(
        [](win::HWND w, win::LPARAM p) -> win::BOOL {
          if (win::GetClassNameString(w) == win::WC_DIALOG && win::IsWindowVisible(w))
            *reinterpret_cast<win::HWND*>(p) = w;
          return win::TRUE;
        },
        reinterpret_cast<win::LPARAM>(&found));
    return found;
  }
  static std::string BoxText(win::HWND box) { return win::GetWindowTextString(win::GetDlgItem(box, 0xFFFF)); }
};

}  // namespace

TEST_F(ExceptionTest, TitleIsTheExecutablesNameCutAtTheFirstDot) {
  const TitleCase cases[] = {
      {"/x/Unpacker.EXE", "Unpacker"},
      {"/x/GUI.FOR.UNPACKER.exe", "Gui"},
      {"C:\\Games\\TOOL.exe", "Tool"},
      {"/opt/app/noext", "noext"},  // the first letter stays as it is
      {"/x/РАСПАКОВКА.exe", "Распаковка"},
  };
  for (const TitleCase& c : cases) {
    win::SetModuleFileNameForTesting(c.exe);
    EXPECT_EQ(Application->Title(), c.title) << c.exe;
    EXPECT_EQ(DefaultTitle(c.exe), c.title);
  }
}

TEST_F(ExceptionTest, FullStopRule) {
  const StopCase cases[] = {
      {"abc", "abc."}, {"abc.", "abc."}, {"", ""},           {"abc!", "abc!"},
      {"abc)", "abc)"}, {"abc ", "abc "}, {"Ошибка", "Ошибка."}, {"x:", "x:."},
  };
  for (const StopCase& c : cases) EXPECT_EQ(WithFullStop(c.text), c.shown) << "'" << c.text << "'";
}

TEST_F(ExceptionTest, OnClickExceptionShowsABoxAndTheProgramGoesOn) {
  win::SetModuleFileNameForTesting("/x/GUI.FOR.UNPACKER.exe");
  TForm* form = NewForm();
  auto* button = Add<TButton>(form, 10, 10, 80, 25);
  int clicks = 0;
  button->OnClick = [&](TObject*) {
    if (++clicks == 1) throw EFOpenError(SFOpenErrorEx, {"/x/1.bat", "The system cannot find the file specified"});
  };
  form->Show();
  Pump();

  struct Seen {
    std::string caption, text;
    win::HWND owner = nullptr;
    bool hasIcon = false, formDisabled = false;
    int buttons = 0;
  } seen;
  win::Headless().SetIdleHandler([&](const std::string&) {
    win::HWND box = FindBox();
    if (box == nullptr) return false;
    seen.caption = win::GetWindowTextString(box);
    seen.text = BoxText(box);
    seen.owner = win::GetWindow(box, win::GW_OWNER);
    seen.hasIcon = win::GetDlgItem(box, 20) != nullptr;
    seen.formDisabled = !win::IsWindowEnabled(form->Handle());
    for (win::HWND w = win::GetWindow(box, win::GW_CHILD); w; w = win::GetWindow(w, win::GW_HWNDNEXT))
      if (win::GetClassNameString(w) == win::WC_BUTTON) ++seen.buttons;
    win::InjectKeyPress(win::VK_RETURN);
    win::Headless().SetIdleHandler(nullptr);
    return true;
  });
  ClickAt(button, 40, 12);

  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seen.caption, "Gui");
  EXPECT_EQ(seen.text, "Cannot open file \"/x/1.bat\". The system cannot find the file specified.");
  EXPECT_EQ(seen.owner, Application->Handle());
  EXPECT_TRUE(seen.hasIcon);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_TRUE(seen.formDisabled);
  EXPECT_EQ(FindBox(), nullptr);
  EXPECT_TRUE(win::IsWindowEnabled(form->Handle()));

  // The program goes on: the next click works.
  ClickAt(button, 40, 12);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ExceptionTest, OnExceptionReplacesTheBoxAndAbortIsSilent) {
  TForm* form = NewForm();
  auto* edit = Add<TEdit>(form, 10, 10, 80, 21);
  std::vector<std::string> reported;
  // The edit's notification reaches it through the form's window: the form's
  // window procedure is where the exception lands.
  Application->OnException = [&](TObject* sender, Exception* e) {
    EXPECT_EQ(sender, form);
    reported.push_back(e->Message());
  };
  edit->OnChange = [&](TObject*) {
    if (edit->Text() == "abort") Abort();
    throw EConvertError(SInvalidInteger, {edit->Text()});
  };
  form->Show();
  edit->SetFocus();
  Pump();
  win::InjectText("7");
  Pump();
  edit->SetText("abort");  // through the window: EN_CHANGE comes back as CN_COMMAND
  Pump();
  EXPECT_EQ(reported, std::vector<std::string>{"'7' is not a valid integer value"});
}

namespace {
// A form whose OnCreate fails, as a handler reading a broken settings file would.
class TFailingForm : public TForm {
 public:
  explicit TFailingForm(TComponent* owner) : TForm(owner) {
    OnCreate = [](TObject*) { throw Exception("Unable to write to Params.ini"); };
  }
};
}  // namespace

TEST_F(ExceptionTest, AnExceptionInOnCreateIsReportedAndTheFormStillMade) {
  std::vector<std::string> reported;
  Application->OnException = [&](TObject*, Exception* e) { reported.push_back(e->Message()); };
  TFailingForm* form = TCustomForm::Create<TFailingForm>(Application);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(reported, std::vector<std::string>{"Unable to write to Params.ini"});
  form->Show();
  Pump();
  EXPECT_TRUE(form->Showing());
}
