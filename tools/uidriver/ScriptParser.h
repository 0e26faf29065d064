#pragma once
// The UI driver's script: one step a line, a verb and its arguments.
//
//   click sButton1                       # a comment runs to the end of the line
//   type sEdit2 "D:\a b\gamedata.db0"
//   expect-file 1.bat "chcp 1251"#13#10
//
// Arguments are separated by blanks. An argument is made of parts written
// together: bare text (anything but blanks and double quotes), double-quoted
// text (a doubled quote inside stands for one quote; backslashes are plain)
// and #N, the character with code point N (#10 is a line break). A "#" that
// begins an argument and is not followed by a digit begins a comment.
#include <stdexcept>
#include <string>
#include <vector>

struct ScriptStep {
  int line = 0;              // 1-based line of the script
  std::string verb;          // as written, compared without regard to case
  std::vector<std::string> args;
  std::string source;        // the line as written, for messages
};

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), FLine(line) {}
  int Line() const { return FLine; }

 private:
  int FLine;
};

// Raises ScriptError for an unterminated quote or a bad character code.
std::vector<ScriptStep> ParseScript(const std::string& text);
