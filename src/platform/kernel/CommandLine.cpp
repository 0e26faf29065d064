/*
 * Splits a command line into arguments by the platform's rules. Blanks and tabs outside quotes
 * separate arguments, and a quote switches quoting on or off. Inside quotes, a doubled quote gives
 * one quote. Backslashes are literal except in a run that ends at a quote.
 */
#include "platform/kernel/Shell.h"

namespace win {

std::vector<std::string> CommandLineToArgs(const std::string& commandLine) {
  std::vector<std::string> args;
  std::string current;
  bool inQuotes = false;
  bool haveArg = false;  // a pair of quotes alone makes an empty argument
  const std::size_t n = commandLine.size();
  for (std::size_t i = 0; i < n; ++i) {
    char c = commandLine[i];
    if (c == '\\') {
      std::size_t run = 0;
      while (i + run < n && commandLine[i + run] == '\\') ++run;
      bool beforeQuote = i + run < n && commandLine[i + run] == '"';
      // Before a quote, 2n backslashes give n and leave the quote to switch quoting, while 2n+1
      // give n and a literal quote; for example, three backslashes and a quote yield one backslash
      // and a quote.
      current.append(beforeQuote ? run / 2 : run, '\\');
      i += run - 1;
      if (beforeQuote && run % 2 == 1) {
        current += '"';
        ++i;  // the quote is taken literally
      }
      haveArg = true;
    } else if (c == '"') {
      if (inQuotes && i + 1 < n && commandLine[i + 1] == '"') {
        current += '"';
        ++i;
      } else {
        inQuotes = !inQuotes;
      }
      haveArg = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (haveArg) args.push_back(std::move(current));
      current.clear();
      haveArg = false;
    } else {
      current += c;
      haveArg = true;
    }
  }
  if (haveArg) args.push_back(std::move(current));
  return args;
}

}  // namespace win
