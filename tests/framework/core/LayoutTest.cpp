/*
 * Tests reading the full layout into the fixture form, writing it out, and reading that text
 * again. Snapshot flattens every stored value of a widget, or of a form with all its components,
 * into one string, so two reads can be compared in a single assertion. Further tests cover the hex
 * format of large raw blocks, component states during and after loading, creating a root from its
 * class name, a collection given twice, and the design position of a component without a widget
 * parent.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "LayoutFixture.h"
#include "framework/core/ClassBuilder.h"

namespace {

// Every stored value of a widget, for comparing two reads.
std::string Snapshot(TTestWidget* w) {
  // Values are joined with '|' and absent references are shown as '-', so a lost Buddy or a
  // changed parent shows up as a difference.
  std::string s = w->Name() + "|" + std::to_string(w->Int) + "|" + std::to_string(w->Big) + "|" +
                  std::to_string(w->Flag) + "|" + std::to_string(w->Align) + "|" +
                  std::to_string(w->Styles.Bits()) + "|" + w->Caption + "|" + std::to_string(w->Ratio) + "|" +
                  w->Letter + "|" + std::to_string(w->Color) + "|" + w->Font()->Name + "|" +
                  std::to_string(w->Font()->Height) + "|" + std::to_string(w->Font()->Color) + "|" +
                  std::to_string(w->Font()->Style.Bits()) + "|" + w->Lines()->Text() + "|" +
                  (w->Buddy ? w->Buddy->Name() : "-") + "|" + w->OnClick.MethodName() + "|" +
                  w->OnValue.MethodName() + "|" + std::to_string(w->DesignInfo()) + "|" +
                  (w->GetParentComponent() ? w->GetParentComponent()->Name() : "-");
  // Each collection item adds its name, shadow, raw data and target, in item order.
  for (int i = 0; i < w->Items()->Count(); ++i) {
    auto* item = w->Items()->ItemAs<TTestItem>(i);
    s += "|" + item->Name + ":" + std::to_string(item->Shadow) + ":" + item->Data.DataString() + ":" +
         (item->Target ? item->Target->Name() : "-");
  }
  return s;
}

std::string Snapshot(TTestForm* f) {
  std::string s = f->Name() + "|" + std::to_string(f->Tag()) + "|" + f->Raw;
  for (int i = 0; i < f->ComponentCount(); ++i)
    s += "\n" + Snapshot(static_cast<TTestWidget*>(f->Components(i)));
  return s;
}

}  // namespace

TEST(Layout, ReadsEveryKindOfProperty) {
  TTestForm form(nullptr);
  ReadComponentLayout(&form, kFullLayout);
  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.Tag(), 7);
  std::string blob;
  // The bytes 0 to 31 come from the first Blob line, and a 0xFF byte from the second.
  for (int i = 0; i < 32; ++i) blob += static_cast<char>(i);
  EXPECT_EQ(form.Raw, blob + "\xFF");

  ASSERT_EQ(form.ComponentCount(), 3);  // Widget1, Inner, Second: all owned by the form, in layout order
  TTestWidget* w = form.Widget1;
  ASSERT_NE(w, nullptr);
  // The published field Widget1 was bound to the component read under that name.
  EXPECT_EQ(w, form.Components(0));
  EXPECT_EQ(form.Inner, form.Components(1));
  EXPECT_EQ(w->Int, -11);
  EXPECT_EQ(w->Big, 12345678901234);
  EXPECT_FALSE(w->Flag);
  EXPECT_EQ(w->Align, taRight);
  EXPECT_EQ(w->Styles, (TTestStyles{tsBold, tsUnderline}));
  // Inside a string, '' stands for one quote, #n adds the character with code n and #13#10 is a
  // line break; the #-coded characters come out as UTF-8.
  EXPECT_EQ(w->Caption, "It's Русский text\r\nline two");
  EXPECT_DOUBLE_EQ(w->Ratio, 5.41);
  EXPECT_EQ(w->Letter, 'Q');
  EXPECT_EQ(w->Color, clTestFuchsia);
  EXPECT_EQ(w->Font()->Name, "Tahoma");
  EXPECT_EQ(w->Font()->Height, -13);
  // A colour number that has no name in the table stays a number.
  EXPECT_EQ(w->Font()->Color, 11645361);
  EXPECT_EQ(w->Font()->Style, TTestStyles{tsItalic});
  ASSERT_EQ(w->Lines()->Count(), 3);
  EXPECT_EQ(w->Lines()->Strings(2), "C:\\Program Files\\Orlenwerk\\Р.У.Б.Е.Ж. - Тихий Берег");
  ASSERT_EQ(w->Items()->Count(), 2);
  EXPECT_EQ(w->Items()->ItemAs<TTestItem>(0)->Name, "Steam (internal)");
  EXPECT_EQ(w->Items()->ItemAs<TTestItem>(0)->Data.DataString(), std::string("QKzf\x03\0\0\0", 8));
  EXPECT_EQ(w->Items()->ItemAs<TTestItem>(1)->Shadow, 0);
  EXPECT_EQ(w->Items()->ItemAs<TTestItem>(1)->Target, form.Inner);
  // Data = {} reads as an empty block, not as a missing one.
  EXPECT_EQ(w->Items()->ItemAs<TTestItem>(1)->Data.Size(), 0);
  TTestWidget* second = static_cast<TTestWidget*>(form.FindComponent("Second"));
  EXPECT_EQ(w->Buddy, second);  // a reference to a component read later
  EXPECT_EQ(second->Buddy, w);  // a dotted reference through the root
  // Left = 8 and Top = 16 are packed with Top in the high 16 bits: (16 << 16) | 8 = 1048584.
  EXPECT_EQ(second->DesignInfo(), (16 << 16) | 8);
  // Inner was read inside Widget1, so its parent is Widget1; Widget1's parent is the form, which
  // is not a widget, so its GetParentComponent still returns null.
  EXPECT_EQ(form.Inner->ParentSeen, w);
  EXPECT_EQ(w->ParentSeen, &form);
  EXPECT_EQ(form.Inner->Caption,
            "A long caption that is much longer than sixty-four characters, so it is split");

  // Events are bound to the root's published methods.
  w->OnClick(w);
  // OnValue passes its int by reference, so the handler's doubling shows up here.
  int value = 21;
  w->OnValue(w, value);
  EXPECT_EQ(value, 42);
  // The form logs each handler call in the order it was made.
  EXPECT_EQ(form.Calls, (std::vector<std::string>{"WidgetClick Widget1", "ValueChanged 21"}));
}

TEST(Layout, WrittenAndReadAgainGivesEqualPropertiesAndIdenticalBytes) {
  TTestForm first(nullptr);
  ReadComponentLayout(&first, kFullLayout);
  // The first written text is the baseline: reading it and writing it again must reproduce the
  // same properties and the same bytes.
  std::string text1 = WriteComponentLayout(&first);

  TTestForm second(nullptr);
  ReadComponentLayout(&second, text1);
  EXPECT_EQ(Snapshot(&second), Snapshot(&first));
  std::string text2 = WriteComponentLayout(&second);
  EXPECT_EQ(text2, text1);
  // Prints the text when the environment variable is set or something has failed, so it can be
  // inspected by eye.
  if (getenv("DUMP_LAYOUT") || ::testing::Test::HasFailure()) std::cout << text1;

  // What the writer leaves out and how it writes what it keeps.
  EXPECT_EQ(text1.find("Flag = True"), std::string::npos);
  // Properties at their published default are left out: Flag true and Letter '*'.
  EXPECT_EQ(text1.find("Letter = '*'"), std::string::npos);
  EXPECT_EQ(text1.find("Name = 'Widget1'"), std::string::npos);  // the name is in the object line only
  EXPECT_NE(text1.find("    Flag = False\n"), std::string::npos);
  EXPECT_NE(text1.find("    Color = clFuchsia\n"), std::string::npos);
  EXPECT_NE(text1.find("    Ratio = 5.41\n"), std::string::npos);
  EXPECT_NE(text1.find("    Styles = [tsBold, tsUnderline]\n"), std::string::npos);
  // Strings are written with '' for a quote and #n for characters outside printable ASCII, which
  // keeps the whole file ASCII.
  EXPECT_NE(text1.find("    Caption = 'It''s '#1056#1091#1089#1089#1082#1080#1081' text'#13#10'line two'\n"),
            std::string::npos);
  // TTestItem defines Data to be written even when it is empty.
  EXPECT_NE(text1.find("        Data = {}\n"), std::string::npos);
  EXPECT_NE(text1.find("  Blob = {\n"
                       "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
                       "    FF}\n"),
            std::string::npos);
  EXPECT_NE(text1.find("    object Inner: TTestWidget\n"), std::string::npos);  // still nested
  // A reference to another component of the same root is written with its plain name, not the
  // Form1.Widget1 path it was read from.
  EXPECT_NE(text1.find("    Buddy = Widget1\n"), std::string::npos);
  // DesignInfo is written back as Left followed by Top.
  EXPECT_NE(text1.find("    Left = 8\n    Top = 16\n"), std::string::npos);
  for (char c : text1) EXPECT_LT(static_cast<unsigned char>(c), 0x80);  // pure ASCII
}

TEST(Layout, LargeRawBytesRoundTripByteForByte) {
  // 18672 bytes make 583 full lines of 32 bytes plus one line of 16, so the last line is shorter
  // than 64 digits.
  std::string bytes(18672, '\0');
  std::uint32_t x = 12345;
  for (char& b : bytes) {
    x = x * 1103515245 + 12345;
    // Takes the top byte of each state, whose bits vary more than the low ones do.
    b = static_cast<char>(x >> 24);
  }
  TTestForm form(nullptr);
  form.SetName("Form1");
  auto* w = new TTestWidget(&form);
  w->SetName("W");
  auto* item = static_cast<TTestItem*>(w->Items()->Add());
  item->Data.WriteBytes(bytes);
  std::string text = WriteComponentLayout(&form);
  // Upper-case hex, 64 digits a line, the block closing after the last digit.
  std::size_t open = text.find("Data = {\n");
  // The first '}' after the opening ends the block, since hex digits never include one.
  std::size_t close = text.find('}', open);
  ASSERT_NE(open, std::string::npos);
  // 9 is the length of "Data = {\n", so the block starts at the first hex line.
  std::string block = text.substr(open + 9, close - open - 9);
  std::size_t lines = 0, digits = 0;
  for (std::size_t p = 0; p < block.size();) {
    std::size_t eol = block.find('\n', p);
    // Indentation is trimmed before the digits are checked.
    std::string line = Trim(block.substr(p, eol == std::string::npos ? std::string::npos : eol - p));
    EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // Each line followed by a newline must be full; the last line ends at '}' and may be shorter.
    if (eol != std::string::npos) {
      EXPECT_EQ(line.size(), 64u);
    }
    digits += line.size();
    ++lines;
    p = eol == std::string::npos ? block.size() : eol + 1;
  }
  EXPECT_EQ(digits, bytes.size() * 2);
  // (18672 + 31) / 32 = 584: one line per 32 bytes, rounded up.
  EXPECT_EQ(lines, (bytes.size() + 31) / 32);
  TTestForm copy(nullptr);
  ReadComponentLayout(&copy, text);
  auto* w2 = static_cast<TTestWidget*>(copy.FindComponent("W"));
  ASSERT_NE(w2, nullptr);
  ASSERT_EQ(w2->Items()->Count(), 1);
  EXPECT_EQ(w2->Items()->ItemAs<TTestItem>(0)->Data.DataString(), bytes);
}

TEST(Layout, LoadingStatesAndLoadedOrder) {
  std::vector<std::string> log;
  // The widget constructor takes no log, so Loaded writes to this global for the length of the
  // read.
  TTestWidget::GlobalLoadLog = &log;
  TTestForm form(nullptr);
  ReadComponentLayout(&form, kFullLayout);
  TTestWidget::GlobalLoadLog = nullptr;
  // Loaded runs on each widget in the order the widgets were read.
  EXPECT_EQ(log, (std::vector<std::string>{"Loaded Widget1", "Loaded Inner", "Loaded Second"}));
  for (int i = 0; i < form.ComponentCount(); ++i) {
    auto* w = static_cast<TTestWidget*>(form.Components(i));
    SCOPED_TRACE(w->Name());
    EXPECT_TRUE(w->StateInConstructor.Contains(csLoading));  // already while being constructed
    EXPECT_TRUE(w->StateInConstructor.Contains(csReading));
    EXPECT_TRUE(w->StateAtLoaded.Contains(csLoading));
    EXPECT_FALSE(w->StateAtLoaded.Contains(csReading));
    EXPECT_FALSE(w->ComponentState().Contains(csLoading));
  }
  EXPECT_FALSE(form.ComponentState().Contains(csLoading));
  // A component made later by code is not loading.
  TTestWidget later(nullptr);
  // No read is in progress, so the constructor sees an empty state.
  EXPECT_TRUE(later.StateInConstructor.Empty());
}

TEST(Layout, CreateFromLayoutMakesTheRootByClassName) {
  TComponent owner(nullptr);
  // The class named in the layout's object line is created with owner as its owner, and the layout
  // is then read into it.
  TComponent* root = CreateComponentFromLayout(kFullLayout, &owner);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->ClassName(), "TTestForm");
  EXPECT_EQ(root->Owner(), &owner);
  EXPECT_EQ(root->ComponentCount(), 3);
  // A layout that fails halfway leaves nothing behind in the owner.
  EXPECT_THROW(CreateComponentFromLayout("object F2: TTestForm\n  object A: TTestWidget\n    Int = 'x'\n  end\nend\n",
                                         &owner),
               EReadError);
  // Only the first root remains; the F2 that failed was taken out of owner again.
  EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(Layout, ACollectionGivenTwiceKeepsTheSecondItemsAndTheirReferencesOnly) {
  TTestForm form(nullptr);
  ReadComponentLayout(&form,
                      "object F: TTestForm\n"
                      "  object W: TTestWidget\n"
                      "    Items = <\n      item\n        Target = W\n      end>\n"
                      "    Items = <\n      item\n        Name = 'second'\n      end\n      item\n        Target = F\n      end>\n"
                      "  end\n"
                      "end\n");
  auto* w = static_cast<TTestWidget*>(form.FindComponent("W"));
  // The second Items block replaces the first instead of adding to it.
  ASSERT_EQ(w->Items()->Count(), 2);
  EXPECT_EQ(w->Items()->ItemAs<TTestItem>(0)->Name, "second");
  // The first block's Target = W went with its item and does not land on the new item 0.
  EXPECT_EQ(w->Items()->ItemAs<TTestItem>(0)->Target, nullptr);
  // Target = F refers to the root by its own name.
  EXPECT_EQ(w->Items()->ItemAs<TTestItem>(1)->Target, &form);
}

TEST(Layout, ComponentsOnTheNonVisualPathKeepTheirDesignPosition) {
  TTestForm form(nullptr);
  // S is owned by the form and has no widget parent, so Left stays in DesignInfo.
  ReadComponentLayout(&form, "object F: TTestForm\n  object S: TTestWidget\n    Left = 8\n  end\nend\n");
  // Only Left is given, so DesignInfo is 8 with Top left at 0.
  EXPECT_EQ(form.FindComponent("S")->DesignInfo(), 8);
}
