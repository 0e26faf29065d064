// uidriver: runs Unpacker on the headless screen and plays a script of steps
// against it. See "UI driver" in README.md for the steps.
//
//   uidriver [--exe-dir DIR] [-v] [SCRIPT | -]
//
// Exit codes: 0 every step held, 1 a step failed, 2 bad arguments or script.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "ScriptParser.h"
#include "UiDriver.h"

namespace {

// Prints the problem, if any, then the usage text; it always returns 2 so that callers can return
// its result directly as the exit code for bad arguments.
int Usage(const char* problem) {
  if (problem != nullptr) std::fprintf(stderr, "uidriver: %s\n", problem);
  std::fprintf(stderr,
               "usage: uidriver [--exe-dir DIR] [-v] [SCRIPT | -]\n"
               "  --exe-dir DIR  the program runs as if installed in DIR: it reads and writes\n"
               "                 Params.ini and 1.bat there (default: a new temporary folder)\n"
               "  -v             echo every step to standard error as it runs\n"
               "  SCRIPT         the steps (default, or \"-\": standard input)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  UiDriver::Options options;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--exe-dir") {
      // The folder is the next argument, so the loop index advances past it; a trailing
      // "--exe-dir" with nothing after it is an error.
      if (++i >= argc) return Usage("--exe-dir needs a folder");
      options.exeDir = argv[i];
    } else if (arg == "-v") {
      options.verbose = true;
    } else if (arg == "-h" || arg == "--help") {
      return Usage(nullptr);
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return Usage(("unknown option " + arg).c_str());
    } else if (scriptPath.empty()) {
      scriptPath = arg;
    } else {
      return Usage("give one script");
    }
  }

  std::string text;
  if (scriptPath.empty() || scriptPath == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    // Binary mode keeps the script bytes as they are, line endings included, for the parser.
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) return Usage(("cannot read the script " + scriptPath).c_str());
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<ScriptStep> steps;
  // A script that does not parse ends the run with exit code 2 before any folder is made or the
  // program started.
  try {
    steps = ParseScript(text);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "uidriver: %s\n", e.what());
    return 2;
  }

  std::error_code ec;
  if (options.exeDir.empty()) {
    // mkdtemp replaces the "XXXXXX" inside the buffer, so on success pattern holds the name of the
    // folder it created.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "uidriver-XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) return Usage("cannot make a temporary folder");
    options.exeDir = pattern;
    // Only a folder made here is passed to SetTemporaryFolder; one given with --exe-dir is not.
    UiDriver::SetTemporaryFolder(pattern);
  } else if (!std::filesystem::is_directory(options.exeDir, ec)) {
    return Usage(("--exe-dir " + options.exeDir + " is not a folder").c_str());
  }
  options.exeDir = std::filesystem::absolute(options.exeDir, ec).string();

  UiDriver driver(std::move(steps), options);
  // The driver's result is the process exit code.
  return driver.Run();
}
