#pragma once
// Format(fmt, args): the framework's formatting of a text with typed arguments.
//
// A directive is "%" [index ":"] ["-"] [width] ["." precision] type, where
// width and precision may be "*" (taken from the arguments) and type is one of
//   d u   decimal integer (precision = minimum digits)
//   x     hexadecimal integer, upper case (precision = minimum digits)
//   e f g n  floating point: scientific, fixed (default 2 decimals), general
//            (15 significant digits, the shorter of fixed and scientific),
//            fixed with thousands separators; "." is always the decimal separator
//   s     text (precision = maximum characters); a char argument is a text too
//   p     pointer, as 16 hexadecimal digits
//   %%    a "%"
// Width pads with blanks on the left ("-": on the right), counting characters,
// not bytes. An argument of the wrong kind or a missing one raises EConvertError.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class TVarRec {
 public:
  enum TKind { vtInteger, vtInt64, vtUInt64, vtExtended, vtString, vtChar, vtPointer };

  TVarRec(int v) : FKind(vtInteger), FInt(v) {}
  TVarRec(unsigned v) : FKind(vtInt64), FInt(v) {}
  TVarRec(short v) : FKind(vtInteger), FInt(v) {}
  TVarRec(unsigned short v) : FKind(vtInteger), FInt(v) {}
  TVarRec(long v) : FKind(vtInt64), FInt(v) {}
  TVarRec(long long v) : FKind(vtInt64), FInt(v) {}
  TVarRec(unsigned long v) : FKind(vtUInt64), FInt(static_cast<std::int64_t>(v)) {}
  TVarRec(unsigned long long v) : FKind(vtUInt64), FInt(static_cast<std::int64_t>(v)) {}
  TVarRec(double v) : FKind(vtExtended), FFloat(v) {}
  TVarRec(float v) : FKind(vtExtended), FFloat(v) {}
  TVarRec(char v) : FKind(vtChar), FText(1, v) {}
  TVarRec(const char* v) : FKind(vtString), FText(v ? v : "") {}
  TVarRec(const std::string& v) : FKind(vtString), FText(v) {}
  TVarRec(std::string_view v) : FKind(vtString), FText(v) {}
  TVarRec(const void* v) : FKind(vtPointer), FInt(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(v))) {}
  TVarRec(bool) = delete;  // the framework has no text for a boolean argument

  TKind Kind() const { return FKind; }
  bool IsInteger() const { return FKind == vtInteger || FKind == vtInt64 || FKind == vtUInt64; }
  std::int64_t Int() const { return FInt; }
  double Float() const { return FFloat; }
  const std::string& Text() const { return FText; }

 private:
  TKind FKind;
  std::int64_t FInt = 0;
  double FFloat = 0;
  std::string FText;
};

std::string Format(const std::string& fmt, std::initializer_list<TVarRec> args);
