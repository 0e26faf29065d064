#pragma once
// The parsed form of a stored layout: objects with their class, name,
// properties in order and nested objects. The text reader builds it, the
// layout reader (TReader) applies it to components, the layout writer
// (TWriter) builds it from components and the text writer prints it.
#include <cstdint>
#include <string>
#include <vector>

struct TLayoutProperty;

struct TLayoutValue {
  enum TKind {
    lvInteger,     // 12, -11, $FF
    lvFloat,       // 5.41
    lvString,      // 'text'#1056
    lvIdent,       // clBtnFace, True, FormCreate, sEdit1, nil
    lvSet,         // [fsBold, fsItalic]
    lvList,        // ( 'a' 'b' ): values
    lvCollection,  // < item ... end >: items of properties
    lvBinary       // { 0A0B }: bytes
  };

  TKind Kind = lvInteger;
  std::int64_t Int = 0;
  double Float = 0;
  std::string Text;  // string (UTF-8), identifier, or binary bytes
  std::vector<std::string> SetItems;
  std::vector<TLayoutValue> List;
  std::vector<std::vector<TLayoutProperty>> Items;
  int Line = 0;  // 1-based line in the text; 0 when built by code

  static TLayoutValue Integer(std::int64_t v);
  static TLayoutValue FloatValue(double v);
  static TLayoutValue String(std::string s);
  static TLayoutValue Ident(std::string s);
  static TLayoutValue Set(std::vector<std::string> items);
  static TLayoutValue ListOf(std::vector<TLayoutValue> values);
  static TLayoutValue Binary(std::string bytes);

  // A short description for error messages: the value as written, cut to a
  // readable length.
  std::string Describe() const;
};

struct TLayoutProperty {
  std::string Name;  // may be a dotted path: Font.Name
  TLayoutValue Value;
  int Line = 0;
};

struct TLayoutObject {
  std::string Name;
  std::string ClassName;
  std::vector<TLayoutProperty> Properties;
  std::vector<TLayoutObject> Children;
  int Line = 0;
};
