// The main window as its stored layout builds it, checked in this process:
// every property of the window's tables, on the live controls and, where the
// font decides the live size, in the stored layout itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/TExecuteFile.h"
#include "app/TForm1.h"
#include "framework/controls/FormLayouts.h"
#include "framework/controls/TApplication.h"
#include "framework/controls/TOpenDialog.h"
#include "framework/core/LayoutText.h"
#include "platform/controls/Controls.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "skin/TsSkinManager.h"
#include "skin/TsStoredSkin.h"

namespace fs = std::filesystem;

namespace {

// This is the same text as the default both edits start with. This file does not include
// DriverScript.h, so it keeps its own copy in the anonymous namespace.
const std::string kDefault = "C:\\Program Files\\Orlenwerk\\Р.У.Б.Е.Ж. - Тихий Берег";

class MainWindowLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // The platform is reset first so that no window or registration from an earlier test remains.
    // Control and dialog classes are registered before any form is built.
    win::ResetPlatformForTesting();
    win::Headless();
    win::RegisterStandardControls();
    win::RegisterDialogClass();
    std::string pattern = (fs::temp_directory_path() / "unpacker-layout-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
    // Placing the executable in FDir makes FDir the folder where the form looks for Params.ini,
    // which is why the last test writes that file there.
    win::SetModuleFileNameForTesting(FDir + "/Unpacker");
    Application->Initialize();
  }
  void TearDown() override {
    // Forms are destroyed before the platform reset, and the global Form1 is cleared so no test
    // starts holding a pointer to a destroyed form.
    Application->DestroyForms();
    Form1 = nullptr;
    win::SetModuleFileNameForTesting("");
    win::ResetPlatformForTesting();
    std::error_code ec;
    fs::remove_all(FDir, ec);
  }
  TForm1* Create() {
    // CreateForm fills the global Form1, which Create then returns.
    Application->CreateForm(Form1);
    return Form1;
  }
  std::string FDir;
};

// This is a linear search by exact name. It returns the first match, or nullptr when the stored
// object lacks that property.
const TLayoutProperty* FindProperty(const TLayoutObject& object, const std::string& name) {
  for (const TLayoutProperty& p : object.Properties)
    if (p.Name == name) return &p;
  return nullptr;
}

}  // namespace

// The client size agrees with the controls' far edges, as AutoSize implies. The width is 265 =
// Button1's left 184 + width 81, and the height is 81 = sButton1's top 56 + height 25.
TEST_F(MainWindowLayout, TheWindowHasTheDesignedLook) {
  TForm1* form = Create();
  EXPECT_EQ(form->Name(), "Form1");
  EXPECT_EQ(form->Caption(), "GUI FOR UNPACKER");
  EXPECT_EQ(form->Left(), 470);
  EXPECT_EQ(form->Top(), 281);
  EXPECT_TRUE(form->AutoSize());
  EXPECT_EQ(form->ClientWidth(), 265);
  EXPECT_EQ(form->ClientHeight(), 81);
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_EQ(form->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(form->Font()->Height(), -11);
  EXPECT_EQ(form->Font()->Color(), clWindowText);
  EXPECT_EQ(form->Font()->Charset(), 1);  // DEFAULT_CHARSET
  EXPECT_TRUE(form->Font()->Style().Empty());
  EXPECT_EQ(form->BorderStyle(), bsSizeable);
  EXPECT_EQ(form->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
  EXPECT_EQ(form->Position(), poDesigned);
  EXPECT_EQ(form->OnCreate.MethodName(), "FormCreate");
  EXPECT_EQ(form->OnDestroy.MethodName(), "FormDestroy");
  EXPECT_EQ(Application->Title(), "Unpacker");
}

TEST_F(MainWindowLayout, ControlsAreMadeInLayoutOrderWithTheirTableValues) {
  TForm1* form = Create();
  std::vector<std::string> order;
  for (int i = 0; i < form->ComponentCount(); ++i) order.push_back(form->Components(i)->Name());
  // Component order follows the stored layout, not tab order or position; the non-visual
  // components come after all the controls.
  EXPECT_EQ(order, (std::vector<std::string>{"sLabel1", "sLabel2", "sButton1", "sEdit1", "sEdit2", "Button1",
                                             "Button2", "sSkinManager1", "ExecuteFile1", "OpenDialog1",
                                             "OpenDialog2"}));

  // Rows run top to bottom. Tab order instead runs sButton1 0, sEdit1 1, sEdit2 2, Button1 3,
  // Button2 4, so the bottom button comes first and the folder edit comes before the archive edit.
  struct Row {
    TControl* control;
    const char* className;
    int left, top, width, height;
    std::string caption;
    int tabOrder;  // -1: not a windowed control
    // This is the handler method name bound to OnClick, or "" when none is bound.
    const char* click;
  } rows[] = {
      {form->sLabel2, "TLabel", 0, 6, 33, 13, "Архив:", -1, ""},
      {form->sEdit2, "TEdit", 64, 0, 113, 21, kDefault, 2, ""},
      {form->Button1, "TButton", 184, 0, 81, 21, "Обзор", 3, "Button1Click"},
      {form->sLabel1, "TLabel", 0, 38, 42, 13, "В папку:", -1, ""},
      {form->sEdit1, "TEdit", 64, 32, 113, 21, kDefault, 1, ""},
      {form->Button2, "TButton", 184, 32, 81, 21, "Обзор", 4, "Button2Click"},
      {form->sButton1, "TButton", 8, 56, 81, 25, "Распаковать", 0, "sButton1Click"},
  };
  // The stored layout text for TForm1 is parsed once and dereferenced directly, so a layout for
  // TForm1 must be registered.
  const TLayoutObject stored = ParseLayoutText(*FindFormLayout("TForm1"));
  for (const Row& r : rows) {
    ASSERT_NE(r.control, nullptr);
    const std::string name = r.control->Name();
    // Failures are tagged with the control's name, since one loop covers all seven rows.
    SCOPED_TRACE(name);
    EXPECT_EQ(r.control->ClassName(), r.className);
    EXPECT_EQ(r.control->Parent(), form);
    EXPECT_EQ(r.control->Left(), r.left);
    EXPECT_EQ(r.control->Top(), r.top);
    EXPECT_EQ(r.control->Caption(), r.caption);
    EXPECT_EQ(r.control->OnClick.MethodName(), r.click);
    // Labels and edits size themselves to their font, which is substituted
    // on this system; the layout holds the designed size.
    const bool sizedByFont = r.control->AutoSize();
    // When AutoSize is set, the live Width and Height are skipped entirely, and the designed size
    // is checked only against the stored layout entries found below.
    if (!sizedByFont) {
      EXPECT_EQ(r.control->Width(), r.width);
      EXPECT_EQ(r.control->Height(), r.height);
    }
    // Each control must appear by name among the direct children of the stored form object.
    auto child = std::find_if(stored.Children.begin(), stored.Children.end(),
                              [&](const TLayoutObject& o) { return o.Name == name; });
    ASSERT_NE(child, stored.Children.end());
    EXPECT_EQ(FindProperty(*child, "Width")->Value.Int, r.width);
    EXPECT_EQ(FindProperty(*child, "Height")->Value.Int, r.height);
    // Only windowed controls have a tab order, so rows whose tabOrder is -1 skip this block. Every
    // windowed control must also have TabStop set.
    if (auto* windowed = dynamic_cast<TWinControl*>(r.control)) {
      EXPECT_EQ(windowed->TabOrder(), r.tabOrder);
      EXPECT_TRUE(windowed->TabStop());
    }
  }
  // Labels and edits carry their own font (ParentFont is false) with the form's face and height
  // but their own colour. The edits also set their own background colour.
  for (TLabel* label : {form->sLabel1, form->sLabel2}) {
    EXPECT_FALSE(label->ParentFont());
    EXPECT_EQ(label->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(label->Font()->Height(), -11);
    EXPECT_EQ(label->Font()->Color(), 11645361);
  }
  for (TEdit* edit : {form->sEdit1, form->sEdit2}) {
    EXPECT_EQ(edit->Color(), 4804169);
    EXPECT_FALSE(edit->ParentFont());
    EXPECT_EQ(edit->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(edit->Font()->Height(), -11);
    EXPECT_EQ(edit->Font()->Color(), 13816530);
  }
}

TEST_F(MainWindowLayout, NonVisualComponentsAreAsStored) {
  TForm1* form = Create();
  ASSERT_NE(form->ExecuteFile1, nullptr);
  EXPECT_EQ(form->ExecuteFile1->ClassName(), "TExecuteFile");
  ASSERT_NE(form->OpenDialog1, nullptr);
  // The filter holds one description|pattern pair, so the dialog offers one file type. *.db*
  // matches names like a.db0, game.db and b.dbx.
  EXPECT_EQ(form->OpenDialog1->Filter(), "Rubezh Data Base|*.db*");
  EXPECT_EQ(form->OpenDialog1->FilterIndex(), 1);
  EXPECT_EQ(form->OpenDialog1->InitialDir(), "");
  EXPECT_EQ(form->OpenDialog1->Title(), "");
  EXPECT_EQ(form->OpenDialog1->FileName(), "");
  EXPECT_EQ(form->OpenDialog1->Options(), (TOpenOptions{ofHideReadOnly, ofEnableSizing}));
  ASSERT_NE(form->OpenDialog2, nullptr);
  // OpenDialog2 is created but carries no filter.
  EXPECT_EQ(form->OpenDialog2->Filter(), "");
}

TEST_F(MainWindowLayout, TheSkinManagerLoadsTheInternalSkinFromTheLayout) {
  TForm1* form = Create();
  TsSkinManager* manager = form->sSkinManager1;
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->IsDefault());
  EXPECT_EQ(manager->SkinDirectory(), "c:\\Skins");
  EXPECT_EQ(manager->SkinName(), "Steam (internal)");
  ASSERT_EQ(manager->InternalSkins()->Count(), 1);
  const TsStoredSkin* stored = manager->InternalSkins()->Items(0);
  EXPECT_EQ(stored->Name(), "Steam (internal)");
  // The container the build packed, byte for byte.
  std::ifstream packed(UG_STEAM_QKZ, std::ios::binary);
  // The whole packed file is read into a string. Binary mode keeps every byte unchanged.
  const std::string expected((std::istreambuf_iterator<char>(packed)), std::istreambuf_iterator<char>());
  // An empty read means the file named by UG_STEAM_QKZ is missing or empty, which would make the
  // byte comparison meaningless, so the test stops here.
  ASSERT_FALSE(expected.empty());
  TMemoryStream* data = stored->PackedData();
  // Sizes are compared first so the string built from data->Memory() below never reads past the
  // stream's bytes.
  ASSERT_EQ(static_cast<std::size_t>(data->Size()), expected.size());
  EXPECT_EQ(std::string(static_cast<const char*>(data->Memory()), expected.size()), expected);
  // Loaded at start: the tables answer.
  EXPECT_TRUE(manager->Active());
  EXPECT_EQ(manager->SkinInfo(), "5.41");
  // A non-negative index for BUTTON and EDIT shows that the skin's sections were read, not just
  // stored.
  EXPECT_GE(manager->GetSkinIndex("BUTTON"), 0);
  EXPECT_GE(manager->GetSkinIndex("EDIT"), 0);
}

TEST_F(MainWindowLayout, SettingsAreReadWithTheProfileBufferLimit) {
  // A value longer than the profile buffer comes back cut to 2047 bytes;
  // a missing key gives the default path.
  std::ofstream(FDir + "/Params.ini", std::ios::binary) << "[Path]\r\nIn=" << std::string(3000, 'a') << "\r\n";
  TForm1* form = Create();
  // 2047 leaves one byte of the profile buffer for the terminating zero, which
  // GetPrivateProfileString always writes.
  EXPECT_EQ(form->sEdit2->Text(), std::string(2047, 'a'));
  EXPECT_EQ(form->sEdit1->Text(), kDefault);
}
