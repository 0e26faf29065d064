// The skin command message: sending it to windows and controls, the
// broadcasts to controls, child windows, forms and skinned forms, the redraw
// switches of a skin change, and the order in which the manager announces a
// new skin and its removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../framework/controls/ControlsTestSupport.h"
#include "SkinTestSupport.h"
#include "framework/controls/TApplication.h"
#include "framework/controls/TCustomControl.h"
#include "framework/controls/TCustomForm.h"
#include "framework/controls/TGraphicControl.h"
#include "platform/user/User.h"
#include "skin/SkinCommands.h"
#include "skin/TsSkinManager.h"

namespace {

// Every skin command and redraw switch that reaches a recorder, as
// "name:command" (or "name:redraw on/off").
std::vector<std::string> g_log;

void Record(const std::string& name, TMessage& message, bool handles) {
  if (message.Msg == win::WM_SETREDRAW) g_log.push_back(name + (message.WParam ? ":redraw on" : ":redraw off"));
  if (message.Msg != SM_VELLUMCMD) return;
  const win::WORD command = SkinCommandOf(message);
  if (command == SKC_CTRLHANDLED) {
    message.Result = handles ? 1 : 0;
    return;
  }
  g_log.push_back(name + ":" + std::to_string(command));
}

// A windowed control that may or may not handle skin commands.
class TRecorder : public TCustomControl {
 public:
  TRecorder(TComponent* owner, std::string name, bool handles)
      : TCustomControl(owner), FLogName(std::move(name)), FHandles(handles) {}
  void MarkDestroying() { SetComponentState(ComponentState() + csDestroying); }
  void MarkLoading() { SetComponentState(ComponentState() + csLoading); }
  win::LPARAM LastLParam = 0;

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg == SM_VELLUMCMD && SkinCommandOf(message) != SKC_CTRLHANDLED) LastLParam = message.LParam;
    Record(FLogName, message, FHandles);
    if (message.Msg != SM_VELLUMCMD) TCustomControl::WndProc(message);
  }

 private:
  std::string FLogName;
  bool FHandles;
};

class TGraphicRecorder : public TGraphicControl {
 public:
  TGraphicRecorder(TComponent* owner, std::string name) : TGraphicControl(owner), FLogName(std::move(name)) {}

 protected:
  void WndProc(TMessage& message) override {
    Record(FLogName, message, true);
    if (message.Msg != SM_VELLUMCMD) TGraphicControl::WndProc(message);
  }

 private:
  std::string FLogName;
};

// A form that records what reaches it; `handles` makes it a skinned form.
class TRecordingForm : public TForm {
 public:
  using TForm::TForm;
  std::string LogName = "form";
  bool Handles = false;

 protected:
  void WndProc(TMessage& message) override {
    Record(LogName, message, Handles);
    if (message.Msg != SM_VELLUMCMD) TForm::WndProc(message);
  }
};

// The skinning component of a form, as far as the broadcasts see it.
class TFakeSkinning : public TsFormSkinning {
 public:
  TFakeSkinning(TCustomForm* form, TsSkinManager* manager) : FForm(form), FManager(manager) { AddSkinnedForm(this); }
  ~TFakeSkinning() override { RemoveSkinnedForm(this); }
  TCustomForm* SkinnedForm() const override { return FForm; }
  TsSkinManager* SkinManager() const override { return FManager; }
  void RebuildFrame() override { g_log.push_back("rebuild frame"); }

 private:
  TCustomForm* FForm;
  TsSkinManager* FManager;
};

class SkinCommandsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    g_log.clear();
  }
  void TearDown() override {
    SkinCommandState() = {};
    ControlsTest::TearDown();
  }

  TRecordingForm* NewNamedForm(const std::string& name, bool handles = false) {
    auto* form = TCustomForm::Create<TRecordingForm>(Application);
    form->LogName = name;
    form->Handles = handles;
    form->SetBounds(50, 50, 300, 200);
    return form;
  }
  template <class T, class... Args> T* AddNamed(TWinControl* parent, Args&&... args) {
    T* control = new T(GetParentForm(parent), std::forward<Args>(args)...);
    control->SetParent(parent);
    control->SetBounds(0, 0, 20, 20);
    return control;
  }
};

TEST_F(SkinCommandsTest, SendingToAWindowThatDoesNotHandleSkinCommandsAnswersNothing) {
  TRecordingForm* form = NewNamedForm("form");
  const win::HWND edit = win::CreateWindowEx(0, "EDIT", "", win::WS_CHILD, 0, 0, 50, 20, form->Handle(), nullptr,
                                             nullptr, nullptr);
  EXPECT_EQ(SendSkinCommand(edit, SKC_GETCOLOR, 0xFF00FF), 0) << "the default procedure knows no such message";
  EXPECT_FALSE(IsSkinCommandTarget(edit));
  EXPECT_FALSE(IsSkinCommandTarget(nullptr));

  auto* skinned = AddNamed<TRecorder>(form, "skinned", true);
  EXPECT_EQ(SendSkinCommand(skinned, SKC_REFRESH, 7), 0) << "no window yet: nothing is sent";
  EXPECT_TRUE(g_log.empty());
  EXPECT_TRUE(IsSkinCommandTarget(skinned->Handle()));
  SendSkinCommand(skinned, SKC_REFRESH, 7);
  EXPECT_EQ(skinned->LastLParam, 7);
  skinned->MarkDestroying();
  SendSkinCommand(skinned, SKC_NEWSKIN, 8);
  EXPECT_EQ(skinned->LastLParam, 7) << "a control being destroyed gets nothing";

  auto* graphic = AddNamed<TGraphicRecorder>(form, "graphic");
  SendSkinCommand(graphic, SKC_STOPFADING);
  EXPECT_EQ(g_log, (std::vector<std::string>{"skinned:3", "graphic:16"}));
}

// Graphic children first, then windowed ones; a windowed child that does not
// handle skin commands is looked into, one that does is sent the message;
// the first child being destroyed ends the broadcast.
TEST_F(SkinCommandsTest, BroadcastToControlsDescendsIntoPlainContainersAndStopsAtADestroyedChild) {
  TRecordingForm* form = NewNamedForm("form");
  AddNamed<TGraphicRecorder>(form, "g1");
  auto* panel = AddNamed<TRecorder>(form, "panel", false);
  AddNamed<TRecorder>(panel, "inner", true)->Handle();
  AddNamed<TGraphicRecorder>(panel, "g2");
  auto* last = AddNamed<TRecorder>(form, "last", true);
  form->Handle();
  panel->Handle();
  last->Handle();
  TMessage message = SkinCommandMessage(SKC_REFRESH, 5);
  BroadcastToControls(form, message);
  EXPECT_EQ(g_log, (std::vector<std::string>{"g1:3", "g2:3", "inner:3", "last:3"}));
  EXPECT_EQ(last->LastLParam, 5);

  g_log.clear();
  panel->MarkDestroying();
  BroadcastToControls(form, message);
  EXPECT_EQ(g_log, (std::vector<std::string>{"g1:3"})) << "the children after a destroyed one get nothing";
}

TEST_F(SkinCommandsTest, BroadcastToChildWindowsReachesOnlyDirectChildren) {
  TRecordingForm* form = NewNamedForm("form");
  auto* a = AddNamed<TRecorder>(form, "a", false);
  AddNamed<TRecorder>(a, "grandchild", false)->Handle();
  AddNamed<TRecorder>(form, "b", false)->Handle();
  TMessage message = SkinCommandMessage(SKC_UPDATEDONE);
  BroadcastToChildWindows(form->Handle(), message);
  std::sort(g_log.begin(), g_log.end());
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:6", "b:6"}));
}

// A form that handles skin commands is reached through the list of skinned
// forms only, so every form gets each broadcast once; forms being loaded are
// left out of the first loop.
TEST_F(SkinCommandsTest, BroadcastToFormsReachesEveryFormOnce) {
  TsSkinManager manager(nullptr);
  TRecordingForm* plain = NewNamedForm("plain");
  AddNamed<TRecorder>(plain, "plain control", true)->Handle();
  TRecordingForm* skinned = NewNamedForm("skinned", true);
  AddNamed<TRecorder>(skinned, "skinned control", true)->Handle();
  TFakeSkinning skinning(skinned, &manager);
  plain->Handle();
  skinned->Handle();
  TMessage message = SkinCommandMessage(SKC_NEWSKIN, reinterpret_cast<win::LPARAM>(&manager));
  BroadcastToForms(message);
  EXPECT_EQ(g_log, (std::vector<std::string>{"plain:1", "plain control:1", "skinned:1", "skinned control:1"}));
}

TEST_F(SkinCommandsTest, RemovingASkinnedFormMovesTheLastIntoItsPlace) {
  TsSkinManager manager(nullptr);
  TRecordingForm* forms[3] = {NewNamedForm("a"), NewNamedForm("b"), NewNamedForm("c")};
  {
    TFakeSkinning a(forms[0], &manager);
    auto b = std::make_unique<TFakeSkinning>(forms[1], &manager);
    TFakeSkinning c(forms[2], &manager);
    ASSERT_EQ(SkinnedFormCount(), 3);
    AddSkinnedForm(&a);
    EXPECT_EQ(SkinnedFormCount(), 3) << "a form is listed once";
    RemoveSkinnedForm(&a);
    EXPECT_EQ(SkinnedForm(0), &c);
    EXPECT_EQ(SkinnedForm(1), b.get());
    EXPECT_EQ(SkinnedForm(2), nullptr);
    b.reset();
    EXPECT_EQ(SkinnedFormCount(), 1);
  }
  EXPECT_EQ(SkinnedFormCount(), 0);
}

// Only the shown top-level forms of the changing manager are switched; the
// animation flag is the default manager's; unlocking rebuilds the frame.
TEST_F(SkinCommandsTest, RedrawIsSwitchedForTheShownTopLevelFormsOfTheManager) {
  TsSkinManager manager(nullptr), other(nullptr);
  ASSERT_TRUE(manager.IsDefault());
  manager.AnimEffects()->SkinChanging()->Active = false;
  TRecordingForm* shown = NewNamedForm("shown");
  TRecordingForm* hidden = NewNamedForm("hidden");
  TRecordingForm* foreign = NewNamedForm("foreign");
  TFakeSkinning a(shown, &manager), b(hidden, &manager), c(foreign, &other);
  shown->Show();
  foreign->Show();
  hidden->Handle();
  g_log.clear();

  LockFormsRedraw(&manager);
  EXPECT_EQ(g_log, (std::vector<std::string>{"shown:redraw off"}));
  EXPECT_FALSE(SkinCommandState().AnimationRunning) << "the animation is off";
  g_log.clear();
  UnlockFormsRedraw(&manager, true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"shown:redraw on", "rebuild frame"}));
  g_log.clear();
  UnlockFormsRedraw(&manager, false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"shown:redraw on"})) << "without animate only the switch";

  manager.AnimEffects()->SkinChanging()->Active = true;
  LockFormsRedraw(&manager);
  EXPECT_TRUE(SkinCommandState().AnimationRunning);
  UnlockFormsRedraw(&manager, false);
  EXPECT_FALSE(SkinCommandState().AnimationRunning);

  // With the animation on, the new look fades in: five frames 8 ms apart.
  manager.AnimEffects()->SkinChanging()->Time = 40;
  LockFormsRedraw(&manager);
  g_log.clear();
  const win::DWORD before = win::GetTickCount();
  UnlockFormsRedraw(&manager, true);
  EXPECT_EQ(win::GetTickCount() - before, 40u);
  EXPECT_FALSE(SkinCommandState().AnimationRunning);
  EXPECT_TRUE(win::IsWindowVisible(shown->Handle()));
}

TEST_F(SkinCommandsTest, ControlCreatedGoesToTheParentFormUnlessLoading) {
  TRecordingForm* form = NewNamedForm("form", true);
  form->Handle();
  auto* control = AddNamed<TRecorder>(form, "control", true);
  NotifyControlCreated(control);
  ASSERT_EQ(g_log, (std::vector<std::string>{"form:25"}));
  control->MarkLoading();
  NotifyControlCreated(control);
  EXPECT_EQ(g_log.size(), 1u);
}

// A skin change announces SKC_NEWSKIN, SKC_STOPFADING and SKC_REFRESH, each
// with the manager, then refreshes the hint window; removal sends
// SKC_REMOVESKIN once the skin is gone.
TEST_F(SkinCommandsTest, TheManagerAnnouncesASkinChangeAndItsRemovalInOrder) {
  TsSkinManager manager(nullptr);
  manager.AnimEffects()->SkinChanging()->Active = false;
  TRecordingForm* form = NewNamedForm("form");
  auto* control = AddNamed<TRecorder>(form, "control", true);
  control->Handle();
  auto* hint = AddNamed<TRecorder>(form, "hint", false);
  SkinCommandState().HintWindow = hint->Handle();
  g_log.clear();

  TsStoredSkin* skin = manager.InternalSkins()->AddItem<TsStoredSkin>();
  skin->SetName("Steam (internal)");
  skin->PackedData()->WriteBytes(SteamContainer());
  manager.SetSkinName("Steam (internal)");
  ASSERT_TRUE(manager.SkinData()->Active);
  EXPECT_EQ(g_log, (std::vector<std::string>{"form:1", "control:1", "form:16", "control:16", "form:3", "control:3",
                                             "hint:3"}));
  EXPECT_EQ(control->LastLParam, reinterpret_cast<win::LPARAM>(&manager));

  g_log.clear();
  manager.SetActive(false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"form:2", "control:2"}));
  EXPECT_TRUE(manager.Masks.empty()) << "the tables are freed after the announcement";
}

}  // namespace
