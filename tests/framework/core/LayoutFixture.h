#pragma once
// Small classes with one published property of every kind, for the stored
// layout tests.
#include <string>
#include <vector>

#include "framework/core/Classes.h"

enum TTestAlign { taNone, taLeft, taRight };
UG_ENUM_INFO(TTestAlign, "taNone", "taLeft", "taRight");
enum TTestStyle { tsBold, tsItalic, tsUnderline };
UG_ENUM_INFO(TTestStyle, "tsBold", "tsItalic", "tsUnderline");
using TTestStyles = TSet<TTestStyle>;

inline constexpr const char* kTestColorIdents = "TTestColor";
constexpr std::int32_t clTestBtnFace = static_cast<std::int32_t>(0x8000000F);
constexpr std::int32_t clTestWindowText = static_cast<std::int32_t>(0x80000008);
constexpr std::int32_t clTestFuchsia = 0xFF00FF;

// A nested persistent object (Font.Name = ...).
class TTestFont : public TPersistent {
  UG_CLASS(TTestFont, TPersistent)
  std::string Name = "MS Sans Serif";
  int Height = -11;
  std::int32_t Color = clTestWindowText;
  TTestStyles Style;
  void Assign(TPersistent* source) override;
};

// A collection item with a raw-bytes property of its own ("Data").
class TTestItem : public TCollectionItem {
  UG_CLASS(TTestItem, TCollectionItem)
  using TCollectionItem::TCollectionItem;
  std::string Name;
  int Shadow = -1;
  TComponent* Target = nullptr;
  TMemoryStream Data;
  void Assign(TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;
};

class TTestWidget : public TComponent {
  UG_CLASS(TTestWidget, TComponent)
  explicit TTestWidget(TComponent* owner);
  ~TTestWidget() override;

  int Int = 0;
  std::int64_t Big = 0;
  bool Flag = true;
  TTestAlign Align = taNone;
  TTestStyles Styles;
  std::string Caption;
  double Ratio = 0;
  char Letter = '*';
  std::int32_t Color = clTestBtnFace;
  TTestFont* Font() const { return FFont; }
  TStringList* Lines() const { return FLines; }
  TCollection* Items() const { return FItems; }
  TTestWidget* Buddy = nullptr;
  TNotifyEvent OnClick;
  TEvent<TObject*, int&> OnValue;

  // What the reader did to it.
  TComponent* ParentSeen = nullptr;
  TComponentState StateInConstructor;
  TComponentState StateAtLoaded;
  std::vector<std::string>* LoadLog = nullptr;
  static std::vector<std::string>* GlobalLoadLog;

  void Loaded() override;
  // Widgets nest like controls: one read inside another stays inside it.
  void SetParentComponent(TComponent* parent) override { ParentSeen = parent; }
  bool HasParent() const override { return dynamic_cast<TTestWidget*>(ParentSeen) != nullptr; }
  TComponent* GetParentComponent() const override { return HasParent() ? ParentSeen : nullptr; }
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TTestFont* FFont;
  TStringList* FLines;
  TCollection* FItems;
};

class TTestForm : public TComponent {
  UG_CLASS(TTestForm, TComponent)
  using TComponent::TComponent;

  TTestWidget* Widget1 = nullptr;
  TTestWidget* Inner = nullptr;
  std::string Raw;  // a raw-bytes property of the root ("Blob")
  bool HasRaw = false;
  std::vector<std::string> Calls;

  void FormCreate(TObject* sender);
  void WidgetClick(TObject* sender);
  void ValueChanged(TObject* sender, int& value);

  void DefineProperties(TFiler& filer) override;
};

// A layout with every kind of property.
extern const char* const kFullLayout;
