/*
 * Tests how the layout reader handles broken text. Each case checks the whole exception message,
 * which gives either a layout line or the dotted path of the property being read, and then checks
 * that the form and its components have left the reading and loading states. Another test checks
 * the line number held by a property error, and a fuzz loop damages a written layout one byte at a
 * time to show that reading either succeeds or throws.
 */
#include <gtest/gtest.h>

#include "LayoutFixture.h"

namespace {

// Wraps a body in a root object of the fixture form, so the body starts on the layout's second
// line and wrapped cases count their lines from there.
std::string Wrap(const std::string& body) { return "object F: TTestForm\n" + body + "end\n"; }

}  // namespace

TEST(LayoutErrors, MalformedLayoutsRaiseClearErrors) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // the exception's whole message
  };
  const std::string deep = [] {
    std::string s;
    for (int i = 0; i < 1000; ++i) s += "object A" + std::to_string(i) + ": TTestWidget\n";
    return s;
  }();
  // Syntax errors end in "on line N"; property errors instead give the component name and property
  // path, with a collection item written as Items[index].
  const Case cases[] = {
      {"unterminated string", Wrap("  object W: TTestWidget\n    Caption = 'abc\n  end\n"),
       "Unterminated string on line 3"},
      {"missing end", "object F: TTestForm\n  Tag = 1\n", "'end' expected but end of text found on line 3"},
      {"missing nested end", Wrap("  object W: TTestWidget\n"), "'end' expected but end of text found on line 4"},
      {"bad hex", Wrap("  Blob = {\n    00GG}\n"), "Invalid binary value on line 3"},
      {"odd hex digits", Wrap("  Blob = {ABC}\n"), "Invalid binary value on line 2"},
      {"unterminated binary", "object F: TTestForm\n  Blob = {AB\n", "'}' expected but end of text found on line 2"},
      {"unknown class", Wrap("  Tag = 1\n  object X: TFoo\n  end\n"), "Class TFoo not found on line 3"},
      {"not a component class", Wrap("  object X: TStringList\n  end\n"),
       "Class TStringList is not a component class on line 2"},
      {"unknown property", Wrap("  Nope = 1\n"), "Error reading F.Nope: Property Nope does not exist"},
      {"unknown nested property", Wrap("  object W: TTestWidget\n    Font.Nope = 1\n  end\n"),
       "Error reading W.Font.Nope: Property Nope does not exist"},
      {"path through a non-object", Wrap("  object W: TTestWidget\n    Int.X = 1\n  end\n"),
       "Error reading W.Int.X: Property Int holds no object"},
      {"string for an integer", Wrap("  object W: TTestWidget\n    Int = 'abc'\n  end\n"),
       "Error reading W.Int: Invalid property value 'abc'"},
      {"integer too large", Wrap("  object W: TTestWidget\n    Int = 5000000000\n  end\n"),
       "Error reading W.Int: Invalid property value 5000000000"},
      {"unknown enumeration value", Wrap("  object W: TTestWidget\n    Align = taMiddle\n  end\n"),
       "Error reading W.Align: Invalid property value taMiddle"},
      {"unknown set element", Wrap("  object W: TTestWidget\n    Styles = [tsBold, tsFoo]\n  end\n"),
       "Error reading W.Styles: Invalid property value tsFoo"},
      {"unknown colour name", Wrap("  object W: TTestWidget\n    Color = clNoSuch\n  end\n"),
       "Error reading W.Color: Invalid property value clNoSuch"},
      {"identifier for a string", Wrap("  object W: TTestWidget\n    Caption = Hello\n  end\n"),
       "Error reading W.Caption: Invalid property value Hello"},
      {"text for raw bytes", Wrap("  Blob = 'x'\n"), "Error reading F.Blob: Invalid property value 'x'"},
      {"missing method", Wrap("  object W: TTestWidget\n    OnClick = NoSuch\n  end\n"),
       "Error reading W.OnClick: Method NoSuch does not exist"},
      {"method of other parameters", Wrap("  object W: TTestWidget\n    OnClick = ValueChanged\n  end\n"),
       "Error reading W.OnClick: Method ValueChanged does not have the parameters of OnClick"},
      {"missing component", Wrap("  object W: TTestWidget\n    Buddy = Ghost\n  end\n"),
       "Error reading W.Buddy: Component Ghost does not exist"},
      {"bad collection item", Wrap("  object W: TTestWidget\n    Items = <\n      item\n        Bogus = 1\n      end>\n  end\n"),
       "Error reading W.Items[0].Bogus: Property Bogus does not exist"},
      {"duplicate names", Wrap("  object W: TTestWidget\n  end\n  object W: TTestWidget\n  end\n"),
       "A component named W already exists on line 4"},
      {"property after a nested object", Wrap("  object W: TTestWidget\n  end\n  Tag = 1\n"),
       "Property Tag follows a nested object on line 4"},
      {"number overflow", Wrap("  Tag = 99999999999999999999\n"), "Invalid numeric value on line 2"},
      {"bad character", "object F: TTestForm\n  Tag = @\nend\n", "Invalid character '@' on line 2"},
      {"bad code point", Wrap("  object W: TTestWidget\n    Caption = #99999999\n  end\n"),
       "Invalid string constant on line 3"},
      {"missing equals", Wrap("  Tag 1\n"), "'=' expected but number found on line 2"},
      {"trailing text", "object F: TTestForm\nend\nobject G: TTestForm\nend\n",
       "end of text expected but 'object' found on line 3"},
      {"not a layout", "hello", "'object' expected but 'hello' found on line 1"},
      {"empty text", "", "'object' expected but end of text found on line 1"},
      {"nested too deeply", deep, "Layout nested too deeply on line 201"},
      {"lists nested too deeply", Wrap("  Tag = " + std::string(100000, '(')), "Layout nested too deeply on line 2"},
      {"unterminated collection", Wrap("  object W: TTestWidget\n    Items = <\n      item\n"),
       "'item' or '>' expected but end of text found on line 6"},
      {"inherited", "inherited F: TTestForm\nend\n", "'inherited' objects are not supported on line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh form for each case, so one failed read cannot affect the next.
    TTestForm form(nullptr);
    try {
      ReadComponentLayout(&form, c.text);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // Whatever was read is in a normal state again and freed with the form.
    for (int i = 0; i < form.ComponentCount(); ++i)
      EXPECT_FALSE(form.Components(i)->ComponentState().Contains(csLoading));
    // csReading must be cleared on the root even after a read that threw.
    EXPECT_FALSE(form.ComponentState().Contains(csReading));
  }
}

TEST(LayoutErrors, PropertyErrorsCarryTheirLine) {
  TTestForm form(nullptr);
  try {
    // Flag's bad value sits on the fourth line of the wrapped layout, after the root line, W's
    // line and Int.
    ReadComponentLayout(&form, Wrap("  object W: TTestWidget\n    Int = 1\n    Flag = Maybe\n  end\n"));
    ADD_FAILURE();
  } catch (const EReadError& e) {
    // EReadError keeps the line as a number as well as in its message.
    EXPECT_EQ(e.Line(), 4);
  }
}

TEST(LayoutErrors, ARandomlyDamagedLayoutNeverCrashes) {
  // Every single-byte corruption of a full layout either reads or raises.
  TTestForm reference(nullptr);
  // Writing the form that was read gives canonical text to damage, rather than the hand-written
  // fixture.
  ReadComponentLayout(&reference, kFullLayout);
  std::string text = WriteComponentLayout(&reference);
  // Characters that open or close strings, binary blocks, lists and collections or start character
  // codes, plus newline, NUL and a few that appear in values.
  const char replacements[] = {'\'', '{', '}', '(', '<', '>', '#', '=', 'x', '\n', '\0', '-', '$', '.'};
  std::uint32_t seed = 1;
  int failures = 0;
  for (int round = 0; round < 400; ++round) {
    // A fixed seed and an unsigned multiply-add step, which wraps without error, give the same 400
    // damaged layouts on every run.
    seed = seed * 1103515245 + 12345;
    std::string damaged = text;
    // Bits from 8 upward choose the position and bits from 20 upward choose the replacement, so
    // the two choices do not come from the same bits.
    damaged[(seed >> 8) % damaged.size()] = replacements[(seed >> 20) % sizeof replacements];
    TTestForm form(nullptr);
    try {
      // A successful read is acceptable too; only a crash or a throw of some other type would fail
      // the test.
      ReadComponentLayout(&form, damaged);
    } catch (const Exception&) {
      ++failures;
    }
  }
  // At least some damage must be detected, which shows that the error paths were reached.
  EXPECT_GT(failures, 0);
}
