/*
 * Builds and describes the values stored in a parsed layout tree. Each static factory returns a
 * TLayoutValue whose Kind is set together with the one payload field that kind uses; every other
 * field keeps its default, and Line stays 0. Describe turns a value back into short text for error
 * messages, printing lists, collections and binary blocks as a count rather than their contents.
 */
#include "framework/core/LayoutTree.h"

#include "framework/core/SysUtils.h"

TLayoutValue TLayoutValue::Integer(std::int64_t v) {
  TLayoutValue r;
  r.Kind = lvInteger;
  r.Int = v;
  return r;
}

TLayoutValue TLayoutValue::FloatValue(double v) {
  TLayoutValue r;
  r.Kind = lvFloat;
  r.Float = v;
  return r;
}

TLayoutValue TLayoutValue::String(std::string s) {
  TLayoutValue r;
  r.Kind = lvString;
  r.Text = std::move(s);
  return r;
}

TLayoutValue TLayoutValue::Ident(std::string s) {
  TLayoutValue r;
  r.Kind = lvIdent;
  r.Text = std::move(s);
  return r;
}

TLayoutValue TLayoutValue::Set(std::vector<std::string> items) {
  TLayoutValue r;
  r.Kind = lvSet;
  r.SetItems = std::move(items);
  return r;
}

TLayoutValue TLayoutValue::ListOf(std::vector<TLayoutValue> values) {
  TLayoutValue r;
  r.Kind = lvList;
  r.List = std::move(values);
  return r;
}

TLayoutValue TLayoutValue::Binary(std::string bytes) {
  TLayoutValue r;
  r.Kind = lvBinary;
  r.Text = std::move(bytes);
  return r;
}

std::string TLayoutValue::Describe() const {
  constexpr std::size_t kMax = 40;
  auto cut = [](std::string s) {
    // Strings are cut before QuotedStr runs, so the "..." lands inside the quotes: a 45-character
    // text prints as its first 40 characters plus "..." in quotes.
    if (s.size() > kMax) s = s.substr(0, kMax) + "...";
    return s;
  };
  switch (Kind) {
    case lvInteger: return IntToStr(Int);
    case lvFloat: return FloatToStr(Float);
    case lvString: return QuotedStr(cut(Text));
    case lvIdent: return Text;
    case lvSet: {
      std::string s = "[";
      // The first item gets no separator, so the items Bold and Italic give "[Bold, Italic]".
      for (std::size_t i = 0; i < SetItems.size(); ++i) s += (i ? ", " : "") + SetItems[i];
      // The cut is applied after the closing bracket is added, so a set longer than 40 characters
      // loses its "]" and ends in "...".
      return cut(s + "]");
    }
    case lvList: return "a list of " + std::to_string(List.size()) + " values";
    case lvCollection: return "a collection of " + std::to_string(Items.size()) + " items";
    case lvBinary: return "a binary block of " + std::to_string(Text.size()) + " bytes";
  }
  // Reached only if Kind holds a value outside the enumeration; such a value describes as empty
  // text.
  return {};
}
