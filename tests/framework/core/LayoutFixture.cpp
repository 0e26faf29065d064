/*
 * Implements the fixture classes that the layout tests read and write: a font set through dotted
 * paths, a collection item with a raw-bytes property of its own, a widget publishing one property
 * of each kind, and a form that provides event handlers and a raw-bytes property on the root. Each
 * Publish registers properties with their defaults, and the writer leaves out values equal to
 * those defaults. A small colour table registered at start-up lets colour properties read and
 * write names as well as numbers, and kFullLayout is a layout that uses all of it.
 */
#include "LayoutFixture.h"

#include <map>

#include "framework/core/ClassBuilder.h"

namespace {

// Maps a colour name, in any case, to its value; for an unknown name it returns false, which the
// reader reports as an invalid value, as with clNoSuch.
bool TestIdentToColor(const std::string& ident, std::int32_t& value) {
  static const std::map<std::string, std::int32_t> names = {
      {"CLBTNFACE", clTestBtnFace}, {"CLWINDOWTEXT", clTestWindowText}, {"CLFUCHSIA", clTestFuchsia}};
  auto it = names.find(UpperCase(ident));
  if (it == names.end()) return false;
  value = it->second;
  return true;
}

// The reverse mapping, for the writer; a value without a name, such as 255, returns false and is
// written as a number.
bool TestColorToIdent(std::int32_t value, std::string& ident) {
  switch (value) {
    case clTestBtnFace: ident = "clBtnFace"; return true;
    case clTestWindowText: ident = "clWindowText"; return true;
    case clTestFuchsia: ident = "clFuchsia"; return true;
    default: return false;
  }
}

// Registers the table while this file's statics are initialised; the comma operator turns the void
// call into a bool so it can initialise a constant.
const bool kColorsRegistered = (RegisterIntegerConsts(kTestColorIdents, TestIdentToColor, TestColorToIdent), true);

}  // namespace

// Null unless a test points it at a log for the length of one read.
std::vector<std::string>* TTestWidget::GlobalLoadLog = nullptr;

UG_IMPLEMENT_CLASS(TTestFont)
void TTestFont::Publish(TClassBuilder<TTestFont>& c) {
  c.Property("Name", &TTestFont::Name);
  // The writer skips a property equal to its default; -11 is also the member's initial value, so
  // an untouched font writes no Height.
  c.Property("Height", &TTestFont::Height).Default(-11);
  c.Property("Color", &TTestFont::Color).Idents(kTestColorIdents).Default(clTestWindowText);
  c.Property("Style", &TTestFont::Style).Default(TTestStyles{});
}

// Copies every published property from another font; any other source goes to the base Assign.
void TTestFont::Assign(TPersistent* source) {
  if (auto* f = dynamic_cast<TTestFont*>(source)) {
    AssignPublishedProperties(this, f);
    return;
  }
  TPersistent::Assign(source);
}

UG_IMPLEMENT_CLASS(TTestItem)
void TTestItem::Publish(TClassBuilder<TTestItem>& c) {
  c.Property("Name", &TTestItem::Name);
  c.Property("Shadow", &TTestItem::Shadow).Default(-1);
  c.Property("Target", &TTestItem::Target);
}

// Data is not a published property, so its bytes are copied separately: the stream is cleared,
// then the source's bytes are written into it.
void TTestItem::Assign(TPersistent* source) {
  if (auto* item = dynamic_cast<TTestItem*>(source)) {
    AssignPublishedProperties(this, item);
    Data.Clear();
    item->Data.SaveToStream(Data);
    return;
  }
  TCollectionItem::Assign(source);
}

// Adds Data to the properties the base defines, so each item reads and writes it as a hex block.
void TTestItem::DefineProperties(TFiler& filer) {
  TCollectionItem::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Data",
      [this](TStream& s) {
        Data.Clear();
        // Clearing first makes a Data given a second time replace the earlier bytes rather than
        // add to them.
        Data.CopyFrom(s, s.Size());
      },
      [this](TStream& s) { Data.SaveToStream(s); }, true);  // written even when empty
}

UG_IMPLEMENT_CLASS(TTestWidget)
void TTestWidget::Publish(TClassBuilder<TTestWidget>& c) {
  c.Property("Int", &TTestWidget::Int).Default(0);
  c.Property("Big", &TTestWidget::Big).Default(0);
  c.Property("Flag", &TTestWidget::Flag).Default(true);
  c.Property("Align", &TTestWidget::Align).Default(taNone);
  c.Property("Styles", &TTestWidget::Styles).Default(TTestStyles{});
  c.Property("Caption", &TTestWidget::Caption);
  c.Property("Ratio", &TTestWidget::Ratio);
  c.Property("Letter", &TTestWidget::Letter).Default('*');
  c.Property("Color", &TTestWidget::Color).Idents(kTestColorIdents).Default(clTestBtnFace);
  c.Property("Font", &TTestWidget::Font);
  c.Property("Lines", &TTestWidget::Lines);
  c.Property("Items", &TTestWidget::Items);
  c.Property("Buddy", &TTestWidget::Buddy);
  c.Property("OnClick", &TTestWidget::OnClick);
  c.Property("OnValue", &TTestWidget::OnValue);
}

// StateInConstructor is captured before any property is set, recording whether the reader had
// already marked the widget as loading when it was constructed; the item collection is passed the
// widget as its second argument.
TTestWidget::TTestWidget(TComponent* owner)
    : TComponent(owner),
      StateInConstructor(ComponentState()),
      FFont(new TTestFont),
      FLines(new TStringList),
      FItems(new TCollection(TTestItem::StaticClass(), this)) {}

// The widget frees the font, line list and collection it created.
TTestWidget::~TTestWidget() {
  delete FFont;
  delete FLines;
  delete FItems;
}

// Records the state at Loaded, where the tests expect csLoading still set and csReading already
// cleared.
void TTestWidget::Loaded() {
  StateAtLoaded = ComponentState();
  TComponent::Loaded();
  if (GlobalLoadLog) GlobalLoadLog->push_back("Loaded " + Name());
}

// Children are those components of root whose parent is this widget, so Inner is written inside
// Widget1 although the form owns both.
void TTestWidget::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  for (int i = 0; i < root->ComponentCount(); ++i)
    if (root->Components(i)->GetParentComponent() == this) proc(root->Components(i));
}

void TTestWidget::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Clears Buddy when that component is removed, so the widget does not keep a pointer to a
  // removed component.
  if (operation == opRemove && component == Buddy) Buddy = nullptr;
}

UG_IMPLEMENT_CLASS(TTestForm)
void TTestForm::Publish(TClassBuilder<TTestForm>& c) {
  // Published fields receive the component read under that name, and event properties such as
  // OnClick = WidgetClick bind to these published methods by name.
  c.Field("Widget1", &TTestForm::Widget1);
  c.Field("Inner", &TTestForm::Inner);
  c.Method("FormCreate", &TTestForm::FormCreate);
  c.Method("WidgetClick", &TTestForm::WidgetClick);
  c.Method("ValueChanged", &TTestForm::ValueChanged);
}

void TTestForm::FormCreate(TObject*) { Calls.push_back("FormCreate"); }
void TTestForm::WidgetClick(TObject* sender) {
  // Logs the sender's name for the test to compare.
  Calls.push_back("WidgetClick " + static_cast<TComponent*>(sender)->Name());
}
void TTestForm::ValueChanged(TObject*, int& value) {
  Calls.push_back("ValueChanged " + std::to_string(value));
  // Doubles the value through the reference, so the caller sees 21 become 42.
  value *= 2;
}

void TTestForm::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Blob",
      [this](TStream& s) {
        Raw = s.ReadToEnd();
        HasRaw = true;
      },
      [this](TStream& s) { s.WriteBytes(Raw); }, HasRaw);
}

// Nested objects follow the root's own properties, and Inner sits inside Widget1 though the form
// owns both. Left and Top on Second are not among TTestWidget's published properties; the reader
// puts them into DesignInfo instead.
const char* const kFullLayout = R"(object Form1: TTestForm
  Tag = 7
  Blob = {
    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
    FF}
  object Widget1: TTestWidget
    Int = -11
    Big = 12345678901234
    Flag = False
    Align = taRight
    Styles = [tsBold, tsUnderline]
    Caption = 'It''s '#1056#1091#1089#1089#1082#1080#1081' text'#13#10'line two'
    Ratio = 5.41
    Letter = 'Q'
    Color = clFuchsia
    Font.Name = 'Tahoma'
    Font.Height = -13
    Font.Color = 11645361
    Font.Style = [tsItalic]
    Lines.Strings = (
      'first'
      ''
      'C:\Program Files\Orlenwerk\'#1056'.'#1059'.'#1041'.'#1045'.'#1046'. - '#1058#1080#1093#1080#1081' '#1041#1077#1088#1077#1075)
    Items = <
      item
        Name = 'Steam (internal)'
        Data = {
          514B7A6603000000}
      end
      item
        Name = 'Empty'
        Shadow = 0
        Target = Inner
        Data = {}
      end>
    Buddy = Second
    OnClick = WidgetClick
    OnValue = ValueChanged
    object Inner: TTestWidget
      Caption = 
        'A long caption that is much longer than sixty-four characters, s' +
        'o it is split'
      Color = 255
    end
  end
  object Second: TTestWidget
    Left = 8
    Top = 16
    Buddy = Form1.Widget1
    OnClick = WidgetClick
  end
end
)";
