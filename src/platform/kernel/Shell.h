#pragma once
// The shell's file launcher of the platform stand-in.
//
// ShellExecute opens a file with the verb "open" (or NULL) through what this
// machine associates with it:
//   a ".bat" or ".cmd" file        wine cmd /c <file> <params>, when wine is on PATH
//   a ".exe" or ".com" file        wine <file> <params>, when wine is on PATH
//     (one with the exec bit set runs directly instead)
//   a file with the exec bit set   runs directly, with params split like a
//                                  command line (an ELF program or a "#!" script)
//   anything else, or the above    xdg-open <file> (params are not passed), when
//   without wine, or a folder      xdg-open is on PATH
// and with nothing that can open it, the result is SE_ERR_NOASSOC.
//
// The process starts in the working directory (`dir`; empty: the current one)
// and is not waited for. A relative `file` is taken against that directory; a
// bare name that is not there is looked for on PATH. The show command is
// accepted and ignored.
//
// The result is a value above 32 on success, otherwise one of the codes below
// (ERROR_BAD_FORMAT, 11, for a file that cannot be run); GetLastError gives the
// matching ERROR_ code.
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

// clang-format off
constexpr int SE_ERR_OOM_RESOURCES = 0, SE_ERR_FNF = 2, SE_ERR_PNF = 3, SE_ERR_ACCESSDENIED = 5,
  SE_ERR_OOM = 8, SE_ERR_BAD_FORMAT = 11, SE_ERR_SHARE = 26, SE_ERR_ASSOCINCOMPLETE = 27,
  SE_ERR_DDETIMEOUT = 28, SE_ERR_DDEFAIL = 29, SE_ERR_DDEBUSY = 30, SE_ERR_NOASSOC = 31,
  SE_ERR_DLLNOTFOUND = 32;
// clang-format on
constexpr int SE_SUCCESS = 42;  // what a successful ShellExecute returns

HINSTANCE ShellExecute(HWND owner, const char* verb, const char* file, const char* params, const char* dir,
                       int showCommand);

// Splits a command line into arguments the way the platform's C runtime does:
// blanks separate, double quotes group (a doubled quote inside quotes is one
// quote), 2n backslashes before a quote give n backslashes, 2n+1 give n and a
// literal quote, and other backslashes stay as they are.
std::vector<std::string> CommandLineToArgs(const std::string& commandLine);

}  // namespace win
