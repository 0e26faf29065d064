/*
 * Parses layout text into a TLayoutObject tree and prints such a tree back as text. TLayoutParser
 * is a recursive-descent parser over a string_view with one token of lookahead in FToken. Next
 * skips blanks, counts lines in FLine and classifies the next token, while the grammar methods
 * inspect FToken and call Next to consume it. Each error throws EParserError with the line number
 * appended to its message, and nesting is counted through Enter and Leave up to kMaxDepth. The
 * writer walks the tree with two spaces of indent per level, splitting long strings and binary
 * data over several lines.
 */
#include "framework/core/LayoutText.h"

#include <charconv>
#include <cmath>

#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"
#include "platform/kernel/Kernel.h"

namespace {

// Deeper nesting than this is taken as a corrupt or hostile text rather than
// a layout, so that reading it cannot exhaust the stack.
constexpr int kMaxDepth = 200;

enum TTokenKind { tokEnd, tokIdent, tokInteger, tokFloat, tokString, tokSymbol };

// Only the fields that match Kind are filled in. Line is the line the token starts on, used in
// error messages.
struct TToken {
  TTokenKind Kind = tokEnd;
  std::string Text;  // identifier, string value, or the symbol
  std::int64_t Int = 0;
  double Float = 0;
  int Line = 1;
};

class TLayoutParser {
 public:
  // The text is viewed rather than copied, so it must outlive the parser. Reading the first token
  // here makes FToken valid before any grammar method runs.
  explicit TLayoutParser(std::string_view text) : FText(text) {
    if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;  // a UTF-8 byte-order mark
    Next();
  }

  // Any token after the root's "end" is an error, so a text holds exactly one root object.
  TLayoutObject ParseRoot() {
    TLayoutObject root = ParseObject(0);
    if (FToken.Kind != tokEnd) Expected("end of text");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& message, int line) const {
    throw EParserError(message + " on line " + std::to_string(line), line);
  }
  // Errors are reported on the line of the current token unless a line is given.
  [[noreturn]] void Fail(const std::string& message) const { Fail(message, FToken.Line); }

  std::string Describe(const TToken& t) const {
    switch (t.Kind) {
      case tokEnd: return "end of text";
      case tokIdent: return "'" + t.Text + "'";
      case tokInteger:
      case tokFloat: return "number";
      case tokString: return "string";
      case tokSymbol: return "'" + t.Text + "'";
    }
    return {};
  }
  [[noreturn]] void Expected(const std::string& what) const {
    Fail(what + " expected but " + Describe(FToken) + " found");
  }

  // Symbol tokens are single characters, so one character comparison is enough.
  bool IsSymbol(char c) const { return FToken.Kind == tokSymbol && FToken.Text.size() == 1 && FToken.Text[0] == c; }
  bool IsKeyword(const char* word) const { return FToken.Kind == tokIdent && SameText(FToken.Text, word); }
  void Expect(char c) {
    if (!IsSymbol(c)) Expected(std::string("'") + c + "'");
    Next();
  }
  std::string ExpectIdent(const char* what) {
    if (FToken.Kind != tokIdent) Expected(what);
    std::string s = FToken.Text;
    Next();
    return s;
  }
  // Enter is called for each object and for each set, list, collection or binary value. With
  // kMaxDepth 200, the 201st nested level fails.
  void Enter() {
    if (++FDepth > kMaxDepth) Fail("Layout nested too deeply");
  }
  void Leave() { --FDepth; }

  // ---- Tokens ----

  int Peek(std::size_t ahead = 0) const {
    // Returns -1 past the end and gives bytes as 0..255, so non-ASCII bytes never read as
    // negative.
    return FPos + ahead < FText.size() ? static_cast<unsigned char>(FText[FPos + ahead]) : -1;
  }
  void SkipBlanks() {
    while (FPos < FText.size()) {
      char c = FText[FPos];
      if (c == '\n') {
        ++FLine;
      } else if (c == '\r') {
        // A CRLF pair counts as one line: the CR counts only when no LF follows it, and the LF
        // then counts.
        if (Peek(1) != '\n') ++FLine;
      } else if (c != ' ' && c != '\t' && c != '\f' && c != '\v') {
        break;
      }
      ++FPos;
    }
  }
  static bool IsIdentStart(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
  static bool IsDigit(int c) { return c >= '0' && c <= '9'; }
  static int HexValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // FToken is reset before classifying, so at the end of the text it stays tokEnd and carries the
  // last line.
  void Next() {
    SkipBlanks();
    FToken = TToken();
    FToken.Line = FLine;
    int c = Peek();
    if (c < 0) return;
    if (IsIdentStart(c)) {
      // An identifier may contain a dot only when an identifier start follows it, so "Font.Name"
      // is one token while "A.1" stops before the dot.
      std::size_t start = FPos;
      while (IsIdentStart(Peek()) || IsDigit(Peek()) || (Peek() == '.' && IsIdentStart(Peek(1)))) ++FPos;
      FToken.Kind = tokIdent;
      FToken.Text = std::string(FText.substr(start, FPos - start));
    } else if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
      ReadNumber();
    } else if (c == '\'' || c == '#') {
      ReadString();
    } else if (std::string_view("=:[](){}<>,+").find(static_cast<char>(c)) != std::string_view::npos) {
      FToken.Kind = tokSymbol;
      FToken.Text = std::string(1, static_cast<char>(c));
      ++FPos;
    } else {
      // Printable ASCII is shown as itself, and anything else as #N with its byte value.
      std::string shown = c >= 0x21 && c < 0x7F ? std::string(1, static_cast<char>(c)) : "#" + std::to_string(c);
      Fail("Invalid character '" + shown + "'");
    }
  }

  void ReadNumber() {
    std::size_t start = FPos;
    bool negative = false;
    // The sign is consumed here. For hex it is applied later by unsigned negation; for decimal it
    // stays in the text for from_chars, except that a "+" is removed below.
    if (Peek() == '-' || Peek() == '+') negative = FText[FPos++] == '-';
    if (Peek() == '$') {
      ++FPos;
      std::uint64_t v = 0;
      int digits = 0;
      while (HexValue(Peek()) >= 0) {
        // More than 16 hex digits would overflow 64 bits. The value is taken as two's complement,
        // so "$FFFFFFFFFFFFFFFF" reads as -1.
        if (++digits > 16) Fail("Invalid numeric value");
        v = v << 4 | static_cast<unsigned>(HexValue(Peek()));
        ++FPos;
      }
      // A letter right after the digits, as in "$1G", makes the whole number invalid rather than
      // splitting it into two tokens.
      if (digits == 0 || IsIdentStart(Peek())) Fail("Invalid numeric value");
      FToken.Kind = tokInteger;
      FToken.Int = static_cast<std::int64_t>(negative ? 0 - v : v);
      return;
    }
    bool isFloat = false;
    while (IsDigit(Peek())) ++FPos;
    // A point makes a float only when a digit follows it, so "1." is rejected by the check below
    // instead of being read as 1.
    if (Peek() == '.' && IsDigit(Peek(1))) {
      isFloat = true;
      ++FPos;
      while (IsDigit(Peek())) ++FPos;
    }
    // An "e" with no digits after it is given back, and the letter check below then fails the
    // number: both "1e" and "1ex" are invalid.
    if (Peek() == 'e' || Peek() == 'E') {
      std::size_t save = FPos++;
      if (Peek() == '+' || Peek() == '-') ++FPos;
      if (IsDigit(Peek())) {
        isFloat = true;
        while (IsDigit(Peek())) ++FPos;
      } else {
        FPos = save;
      }
    }
    if (IsIdentStart(Peek()) || Peek() == '.') Fail("Invalid numeric value");
    std::string text(FText.substr(start, FPos - start));
    // from_chars does not accept a leading "+", so the sign is dropped here.
    if (text[0] == '+') text.erase(0, 1);
    if (isFloat) {
      double v = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      // Floats that are out of range or not finite are rejected, and an out-of-range integer makes
      // from_chars report an error.
      if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) Fail("Invalid numeric value");
      FToken.Kind = tokFloat;
      FToken.Float = v;
    } else {
      std::int64_t v = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || p != text.data() + text.size()) Fail("Invalid numeric value");
      FToken.Kind = tokInteger;
      FToken.Int = v;
    }
  }

  // One string token: quoted runs and #N characters written together.
  void ReadString() {
    std::string value;
    while (true) {
      if (Peek() == '\'') {
        // The line of the opening quote is kept so that an unterminated string is reported where
        // it began. A quoted run may not cross a line break.
        int line = FLine;
        ++FPos;
        while (true) {
          int c = Peek();
          if (c < 0 || c == '\r' || c == '\n') Fail("Unterminated string", line);
          ++FPos;
          if (c == '\'') {
            // A doubled quote inside a quoted run is one quote character: 'it''s' reads as it's.
            if (Peek() == '\'') {
              value += '\'';
              ++FPos;
              continue;
            }
            break;
          }
          value += static_cast<char>(c);
        }
      } else if (Peek() == '#') {
        ++FPos;
        std::uint64_t code = 0;
        bool hex = Peek() == '$';
        if (hex) ++FPos;
        int digits = 0;
        // #N is decimal and #$N hexadecimal. More than 8 digits fail before the code can overflow.
        while (hex ? HexValue(Peek()) >= 0 : IsDigit(Peek())) {
          code = code * (hex ? 16 : 10) + static_cast<unsigned>(hex ? HexValue(Peek()) : Peek() - '0');
          if (++digits > 8) Fail("Invalid string constant");
          ++FPos;
        }
        // Code points above 0x10FFFF and UTF-16 surrogate values cannot be encoded in UTF-8, so
        // they fail.
        if (digits == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) Fail("Invalid string constant");
        AppendUtf8(value, static_cast<char32_t>(code));
      } else {
        break;
      }
    }
    // Quoted runs copy raw bytes, so the joined value is checked as a whole for valid UTF-8.
    if (!win::IsValidUtf8(value)) Fail("Invalid string constant");
    FToken.Kind = tokString;
    FToken.Text = std::move(value);
  }

  // ---- Grammar ----

  TLayoutObject ParseObject(int) {
    Enter();
    TLayoutObject obj;
    obj.Line = FToken.Line;
    // Only plain "object" is accepted. Without a ":" the single identifier is the class name, and
    // Name stays empty.
    if (IsKeyword("inherited") || IsKeyword("inline")) Fail("'" + FToken.Text + "' objects are not supported");
    if (!IsKeyword("object")) Expected("'object'");
    Next();
    std::string first = ExpectIdent("Identifier");
    if (IsSymbol(':')) {
      Next();
      obj.Name = first;
      obj.ClassName = ExpectIdent("Class name");
    } else {
      obj.ClassName = first;
    }
    // An empty name is replaced by a placeholder for this check, so only a name that is actually
    // given must be a valid identifier.
    if (!IsValidIdent(obj.Name.empty() ? "x" : obj.Name) || !IsValidIdent(obj.ClassName))
      Fail("Invalid object name or class name", obj.Line);
    // Properties come first. Once a nested object starts, the second loop accepts only objects,
    // and a property found there fails with its own message.
    while (!IsKeyword("end") && !IsKeyword("object") && !IsKeyword("inherited") && !IsKeyword("inline")) {
      if (FToken.Kind == tokEnd) Expected("'end'");
      obj.Properties.push_back(ParseProperty());
    }
    while (!IsKeyword("end")) {
      if (FToken.Kind == tokEnd) Expected("'end'");
      if (!IsKeyword("object") && !IsKeyword("inherited") && !IsKeyword("inline")) {
        if (FToken.Kind == tokIdent) Fail("Property " + FToken.Text + " follows a nested object");
        Expected("'end'");
      }
      obj.Children.push_back(ParseObject(0));
    }
    // Consumes "end". Leave runs only on success, because a failure throws out of the whole parse.
    Next();  // end
    Leave();
    return obj;
  }

  TLayoutProperty ParseProperty() {
    TLayoutProperty prop;
    prop.Line = FToken.Line;
    if (FToken.Kind != tokIdent) Expected("Property name");
    prop.Name = FToken.Text;
    Next();
    Expect('=');
    prop.Value = ParseValue();
    return prop;
  }

  TLayoutValue ParseValue() {
    TLayoutValue v;
    v.Line = FToken.Line;
    switch (FToken.Kind) {
      // Expected never returns, so this case cannot fall through into tokInteger.
      case tokEnd: Expected("Value");
      case tokInteger:
        v.Kind = TLayoutValue::lvInteger;
        v.Int = FToken.Int;
        Next();
        return v;
      case tokFloat:
        v.Kind = TLayoutValue::lvFloat;
        v.Float = FToken.Float;
        Next();
        return v;
      case tokString:
        v.Kind = TLayoutValue::lvString;
        v.Text = FToken.Text;
        Next();
        // String tokens joined by "+" form one value, so 'ab' + 'cd' reads abcd. A "+" must be
        // followed by a string.
        while (IsSymbol('+')) {
          Next();
          if (FToken.Kind != tokString) Expected("String");
          v.Text += FToken.Text;
          Next();
        }
        return v;
      case tokIdent:
        v.Kind = TLayoutValue::lvIdent;
        v.Text = FToken.Text;
        Next();
        return v;
      case tokSymbol: break;
    }
    // Only compound values count toward the depth limit; the scalar cases above return before this
    // point.
    Enter();
    if (IsSymbol('[')) {
      Next();
      v.Kind = TLayoutValue::lvSet;
      if (!IsSymbol(']')) {
        while (true) {
          // Set items must be plain identifiers without dots, and an empty set "[]" is allowed.
          if (FToken.Kind != tokIdent || FToken.Text.find('.') != std::string::npos) Expected("Identifier");
          v.SetItems.push_back(FToken.Text);
          Next();
          if (IsSymbol(']')) break;
          Expect(',');
        }
      }
      Next();
    } else if (IsSymbol('(')) {
      Next();
      v.Kind = TLayoutValue::lvList;
      while (!IsSymbol(')')) {
        if (FToken.Kind == tokEnd) Expected("')'");
        // List items are separated only by whitespace and may be any value, including nested
        // lists.
        v.List.push_back(ParseValue());
      }
      Next();
    } else if (IsSymbol('<')) {
      Next();
      v.Kind = TLayoutValue::lvCollection;
      while (!IsSymbol('>')) {
        // A collection holds "item ... end" blocks of properties, and each block becomes one
        // property vector.
        if (!IsKeyword("item")) Expected("'item' or '>'");
        Next();
        std::vector<TLayoutProperty> item;
        while (!IsKeyword("end")) {
          if (FToken.Kind == tokEnd) Expected("'end'");
          item.push_back(ParseProperty());
        }
        Next();
        v.Items.push_back(std::move(item));
      }
      Next();
    } else if (IsSymbol('{')) {
      v.Kind = TLayoutValue::lvBinary;
      // ReadBinary scans raw characters rather than tokens and stops at "}", and Next then reads
      // the token after it.
      ReadBinary(v.Text);
      Next();
    } else {
      Expected("Value");
    }
    Leave();
    return v;
  }

  // The token is "{"; reads hex digit pairs up to "}" straight from the text.
  void ReadBinary(std::string& bytes) {
    int line = FToken.Line;
    int high = -1;
    while (true) {
      int c = Peek();
      if (c < 0) Fail("'}' expected but end of text found", line);
      if (c == '}') break;
      // Lines are counted by the same rule as SkipBlanks, so line numbers stay correct after
      // multi-line binary data.
      if (c == '\n' || (c == '\r' && Peek(1) != '\n')) ++FLine;
      ++FPos;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
      int d = HexValue(c);
      if (d < 0) Fail("Invalid binary value", FLine);
      if (high < 0) {
        high = d;
      } else {
        // Digits pair up as high nibble then low nibble, and whitespace between them is ignored:
        // "A 1" is the byte 0xA1.
        bytes += static_cast<char>(high << 4 | d);
        high = -1;
      }
    }
    // An odd number of hex digits leaves half a byte, which fails.
    if (high >= 0) Fail("Invalid binary value", FLine);
    ++FPos;  // "}"
  }

  std::string_view FText;
  std::size_t FPos = 0;
  int FLine = 1;
  int FDepth = 0;
  TToken FToken;
};

// ---- Writing ----

constexpr std::size_t kStringLineLength = 64;
constexpr std::size_t kBinaryLineBytes = 32;

std::string Indent(int level) { return std::string(static_cast<std::size_t>(level) * 2, ' '); }

// A piece of a string: printable ASCII in quotes, everything else as #N.
std::string StringPiece(const std::vector<char32_t>& chars, std::size_t from, std::size_t to) {
  std::string out;
  bool quoted = false;
  for (std::size_t i = from; i < to; ++i) {
    char32_t c = chars[i];
    // Only printable ASCII is quoted, with quotes doubled. Every other code point, non-ASCII
    // letters included, is written as decimal #N, so "é" becomes #233.
    if (c >= 0x20 && c < 0x7F) {
      if (!quoted) out += '\'';
      quoted = true;
      out += static_cast<char>(c);
      if (c == '\'') out += '\'';
    } else {
      if (quoted) out += '\'';
      quoted = false;
      out += '#' + std::to_string(static_cast<std::uint32_t>(c));
    }
  }
  if (quoted) out += '\'';
  return out;
}

// Works on code points, so splitting never cuts a UTF-8 sequence. Texts of up to 64 code points
// stay on the property's line. Longer ones start on a new line and continue in 64-point pieces
// joined by " +", which the parser's concatenation reads back.
std::string StringLiteral(const std::string& s, int level) {
  std::vector<char32_t> chars;
  for (std::size_t i = 0; i < s.size();) chars.push_back(NextCodePoint(s, i));
  if (chars.empty()) return "''";
  if (chars.size() <= kStringLineLength) return StringPiece(chars, 0, chars.size());
  std::string out;
  for (std::size_t from = 0; from < chars.size(); from += kStringLineLength) {
    out += (from == 0 ? "\n" : " +\n") + Indent(level + 1);
    out += StringPiece(chars, from, std::min(chars.size(), from + kStringLineLength));
  }
  return out;
}

std::string FloatLiteral(double v) {
  char buf[64];
  // to_chars gives the shortest text that reads back as the same double; if it fails, the text is
  // empty.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, ec == std::errc() ? end : buf);
  std::size_t e = s.find('e');
  if (e != std::string::npos) {
    std::string exponent = s.substr(e + 1);
    bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.erase(0, 1);
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    std::string mantissa = s.substr(0, e);
    // ".0" is added to a mantissa without a point so that the parser reads a float, not an
    // integer: 1e+20 becomes "1.0E20".
    if (mantissa.find('.') == std::string::npos) mantissa += ".0";
    return mantissa + "E" + (negative ? "-" : "") + exponent;
  }
  // A plain whole value gets the same suffix, so 3 is written "3.0".
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

// Declared ahead because collection values print properties, and properties print values.
void PrintProperties(std::string& out, const std::vector<TLayoutProperty>& props, int level);

std::string ValueText(const TLayoutValue& v, int level) {
  switch (v.Kind) {
    case TLayoutValue::lvInteger: return std::to_string(v.Int);
    case TLayoutValue::lvFloat: return FloatLiteral(v.Float);
    case TLayoutValue::lvString: return StringLiteral(v.Text, level);
    case TLayoutValue::lvIdent: return v.Text;
    case TLayoutValue::lvSet: {
      std::string out = "[";
      for (std::size_t i = 0; i < v.SetItems.size(); ++i) out += (i ? ", " : "") + v.SetItems[i];
      return out + "]";
    }
    case TLayoutValue::lvList: {
      std::string out = "(";
      for (const TLayoutValue& item : v.List) {
        std::string text = ValueText(item, level + 1);
        // Each list item goes on its own line. A long string already begins with a line break, so
        // no second break is added for it.
        out += (text.starts_with("\n") ? "" : "\n" + Indent(level + 1)) + text;
      }
      return out + ")";
    }
    case TLayoutValue::lvCollection: {
      std::string out = "<";
      for (const auto& item : v.Items) {
        out += "\n" + Indent(level + 1) + "item\n";
        PrintProperties(out, item, level + 2);
        out += Indent(level + 1) + "end";
      }
      return out + ">";
    }
    case TLayoutValue::lvBinary: {
      std::string out = "{";
      static const char* kHex = "0123456789ABCDEF";
      for (std::size_t i = 0; i < v.Text.size(); ++i) {
        // Binary data is written 32 bytes per line as upper-case hex pairs, which ReadBinary reads
        // back across the line breaks.
        if (i % kBinaryLineBytes == 0) out += "\n" + Indent(level + 1);
        auto b = static_cast<unsigned char>(v.Text[i]);
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
      }
      return out + "}";
    }
  }
  return {};
}

void PrintProperties(std::string& out, const std::vector<TLayoutProperty>& props, int level) {
  for (const TLayoutProperty& p : props) {
    std::string text = ValueText(p.Value, level);
    // A value that begins with a line break follows "=" directly; any other value follows after a
    // space.
    out += Indent(level) + p.Name + " =" + (text.starts_with("\n") ? "" : " ") + text + "\n";
  }
}

void PrintObject(std::string& out, const TLayoutObject& obj, int level) {
  // A nameless object is written with its class name only, which matches the parser's
  // one-identifier form.
  out += Indent(level) + "object " + (obj.Name.empty() ? "" : obj.Name + ": ") + obj.ClassName + "\n";
  PrintProperties(out, obj.Properties, level + 1);
  for (const TLayoutObject& child : obj.Children) PrintObject(out, child, level + 1);
  out += Indent(level) + "end\n";
}

}  // namespace

// The parse either returns the whole tree or throws EParserError, so no partial tree is ever
// returned.
TLayoutObject ParseLayoutText(std::string_view text) { return TLayoutParser(text).ParseRoot(); }

std::string LayoutToText(const TLayoutObject& root) {
  std::string out;
  PrintObject(out, root, 0);
  return out;
}
