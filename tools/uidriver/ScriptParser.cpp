/*
 * Turns script text into steps. It splits the text at line feeds and cuts each line into
 * blank-separated arguments with ReadArgument. Each line with at least one word becomes a step:
 * the first word, lowercased, is the verb, the rest are its arguments, and the trimmed line is
 * kept for messages. Errors are raised as ScriptError with the 1-based line number.
 */
#include "ScriptParser.h"

#include <cctype>

#include "framework/core/SysUtils.h"

namespace {

// A line feed is never blank here because ParseScript has already split lines at it; '\r' counts
// as blank, so a CRLF script leaves no carriage return in the last argument.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the argument that starts at line[i]; i ends after it.
std::string ReadArgument(const std::string& line, std::size_t& i, int lineNo) {
  std::string value;
  while (i < line.size() && !IsBlank(line[i])) {
    const char c = line[i];
    if (c == '"') {
      ++i;
      for (;;) {
        if (i >= line.size()) throw ScriptError(lineNo, "a quoted text is not closed");
        if (line[i] == '"') {
          // Two quotes in a row inside quoted text stand for one quote: "a""b" gives a"b.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            value += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += line[i++];
      }
    } else if (c == '#' && i + 1 < line.size() && IsDigit(line[i + 1])) {
      ++i;
      unsigned long code = 0;
      while (i < line.size() && IsDigit(line[i])) {
        code = code * 10 + static_cast<unsigned long>(line[i] - '0');
        // The limit is checked after each digit, so the code is rejected as soon as it passes
        // 0x10FFFF and cannot grow further.
        if (code > 0x10FFFF) throw ScriptError(lineNo, "a character code is larger than #1114111");
        ++i;
      }
      if (code == 0) throw ScriptError(lineNo, "#0 cannot be part of a text");
      AppendUtf8(value, static_cast<char32_t>(code));
    } else {
      value += c;
      ++i;
    }
  }
  return value;
}

}  // namespace

std::vector<ScriptStep> ParseScript(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::size_t start = 0;
  int lineNo = 0;
  // The last segment is read even when it is empty, and the check at the end of the body stops the
  // loop. A final line feed therefore gives one empty line, which makes no step.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    ++lineNo;
    start = end + 1;

    std::vector<std::string> words;
    std::size_t i = 0;
    for (;;) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      if (i >= line.size()) break;
      // A "#" followed by a digit is a character code, not a comment, so a line may begin with
      // #13.
      if (line[i] == '#' && !(i + 1 < line.size() && IsDigit(line[i + 1]))) break;
      words.push_back(ReadArgument(line, i, lineNo));
    }
    if (!words.empty()) {
      ScriptStep step;
      step.line = lineNo;
      step.verb = LowerCase(words.front());
      step.args.assign(words.begin() + 1, words.end());
      step.source = Trim(line);
      steps.push_back(std::move(step));
    }
    if (end == text.size()) break;
  }
  return steps;
}
