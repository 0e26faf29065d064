/*
 * Tests the published-property layer in three ways. First, properties are set and read back by
 * name as text. Second, a subclass redeclares an inherited default. Third, published values are
 * copied from one component to another. Each text case is written with SetPropValue and read with
 * GetPropValue; the read-back is either the same text or a fixed normalized form. Bad names and
 * bad values must raise EPropertyError with fixed messages. The layout writer shows which values
 * each class treats as its default.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LayoutFixture.h"
#include "framework/core/ClassBuilder.h"

// Both widgets are made with new and given the form as owner, and this test never deletes them.
// The owner lets "Other" resolve to a component and "WidgetClick" resolve to a form method.
TEST(Properties, ByNameAsText) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  auto* w = new TTestWidget(&form);
  w->SetName("W");
  auto* other = new TTestWidget(&form);
  other->SetName("Other");

  struct Case {
    const char* name;
    const char* value;
    const char* readBack;  // nullptr: the value itself
  };
  // Some values come back in a normalized form: hex "$10" reads back as decimal "16", and "TALEFT"
  // reads back as "taLeft". The set reads back in the order tsBold, tsItalic whatever order it was
  // given in. "Big" needs more than 32 bits. A numeric Color stays numeric.
  const Case cases[] = {
      {"Int", "-5", nullptr},          {"Int", "$10", "16"},
      {"Big", "9000000000", nullptr},  {"Flag", "false", "False"},
      {"Align", "TALEFT", "taLeft"},   {"Styles", "[tsItalic,tsBold]", "[tsBold,tsItalic]"},
      {"Caption", "Архив:", nullptr},  {"Ratio", "0.25", nullptr},
      {"Letter", "#", nullptr},        {"Color", "clWindowText", nullptr},
      {"Color", "255", nullptr},       {"Buddy", "Other", nullptr},
      {"OnClick", "WidgetClick", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.value);
    SetPropValue(w, c.name, c.value);
    EXPECT_EQ(GetPropValue(w, c.name), c.readBack ? c.readBack : c.value);
  }
  // The pointer check proves the name was resolved to the object itself, not just stored and
  // echoed back.
  EXPECT_EQ(w->Buddy, other);
  // The expected entry pairs the handler name with the sender's name "W", so the bound handler
  // received w.
  w->OnClick(w);
  EXPECT_EQ(form.Calls, std::vector<std::string>{"WidgetClick W"});
  // GetObjectProp returns the nested object, the same pointer that the Font() accessor gives.
  EXPECT_EQ(GetObjectProp(w, "Font"), w->Font());

  try {
    SetPropValue(w, "Nope", "1");
    ADD_FAILURE();
  } catch (const EPropertyError& e) {
    EXPECT_EQ(e.Message(), "Property Nope does not exist");
  }
  // Each bad value gets the same generic message, unlike an unknown name. ADD_FAILURE runs only if
  // no exception was thrown.
  for (auto [name, value] : {std::pair{"Int", "x"}, {"Flag", "maybe"}, {"Styles", "[tsBold,,tsItalic]"},
                             {"Letter", "ab"}, {"Buddy", "Ghost"}, {"Align", "taMiddle"}}) {
    SCOPED_TRACE(name);
    try {
      SetPropValue(w, name, value);
      ADD_FAILURE();
    } catch (const EPropertyError& e) {
      EXPECT_EQ(e.Message(), "Invalid property value");
    }
  }
  EXPECT_THROW(SetPropValue(w, "Font", "x"), EPropertyError);  // a nested object has no text value
}

namespace {

// Turns the inherited Flag's default around.
class TQuietWidget : public TTestWidget {
  UG_CLASS(TQuietWidget, TTestWidget)
  explicit TQuietWidget(TComponent* owner) : TTestWidget(owner) { Flag = false; }
  // Extra is a new property, so it is listed after every inherited one.
  int Extra = 0;
};

}  // namespace

UG_IMPLEMENT_CLASS(TQuietWidget)
void TQuietWidget::Publish(TClassBuilder<TQuietWidget>& c) {
  // Redeclare changes the default of the existing Flag entry instead of adding a second one, as
  // the next test checks by position and count.
  c.Redeclare("Flag").Default(false);
  c.Property("Extra", &TQuietWidget::Extra).Default(0);
}

TEST(Properties, ARedeclaredDefaultKeepsTheInheritedPlace) {
  std::vector<std::string> names;
  for (const TPropInfo* p : TQuietWidget::StaticClass()->Properties()) names.push_back(p->Name);
  // The size guard stops the test before the fixed indices below could read out of range.
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(names[0], "Name");
  EXPECT_EQ(names[1], "Tag");
  EXPECT_EQ(names[4], "Flag");
  EXPECT_EQ(names.back(), "Extra");
  EXPECT_EQ(std::count(names.begin(), names.end(), "Flag"), 1);

  TTestForm form(nullptr);
  form.SetName("F");
  auto* quiet = new TQuietWidget(&form);
  quiet->SetName("Q");
  auto* loud = new TTestWidget(&form);
  loud->SetName("L");
  // The expected text below shows that false departs from TTestWidget's own default, so L must
  // write Flag.
  loud->Flag = false;
  // In this text, Q's header is followed directly by Font, because Flag false is TQuietWidget's
  // default and is left out.
  std::string text = WriteComponentLayout(&form);
  // Each class leaves out its own default.
  EXPECT_EQ(text.find("object Q: TQuietWidget\n    Font"), text.find("object Q: TQuietWidget"));
  EXPECT_NE(text.find("object L: TTestWidget\n    Flag = False\n"), std::string::npos);
  // Setting true departs from TQuietWidget's default, so Flag now appears for Q.
  quiet->Flag = true;
  EXPECT_NE(WriteComponentLayout(&form).find("object Q: TQuietWidget\n    Flag = True\n"), std::string::npos);
}

TEST(Properties, AssignPublishedPropertiesCopiesValuesAndNestedObjects) {
  TTestWidget a(nullptr), b(nullptr);
  a.Int = 3;
  a.Caption = "x";
  a.Font()->Name = "Tahoma";
  a.Styles = {tsBold};
  a.SetName("A");
  AssignPublishedProperties(&b, &a);
  // The Name is not copied; b keeps its empty name.
  EXPECT_EQ(b.Name(), "");
  EXPECT_EQ(b.Int, 3);
  EXPECT_EQ(b.Caption, "x");
  EXPECT_EQ(b.Font()->Name, "Tahoma");
  // b gets its own Font object holding the copied values, not a shared pointer.
  EXPECT_NE(b.Font(), a.Font());
  EXPECT_EQ(b.Styles, TTestStyles{tsBold});
}
