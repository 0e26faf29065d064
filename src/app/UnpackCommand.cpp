/*
 * Builds the unpack line of 1.bat and rejects paths that could not go into it safely.
 * CheckScriptPath must pass for both paths before UnpackCommandLine is used.
 */
#include "app/UnpackCommand.h"

#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"
#include "platform/kernel/Kernel.h"

namespace {

// C0 is below 0x20, DEL is 0x7F and C1 is 0x80 to 0x9F.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string Quoted(const std::string& field) { return "«" + field + "»"; }

}  // namespace

std::string UnpackCommandLine(const std::string& archive, const std::string& folder) {
  // For example, "C:\50%" becomes "C:\50%%", which the interpreter reads back as one "%".
  const std::string a = StringReplace(archive, "%", "%%", rfReplaceAll);
  const std::string f = StringReplace(folder, "%", "%%", rfReplaceAll);
  return "converter.exe -unpack -xdb \"" + a + "\" -dir \"" + f + "\"";
}

void CheckScriptPath(const std::string& path, const std::string& field) {
  // The whole string is checked first, so NextCodePoint below only ever sees valid UTF-8.
  if (!win::IsValidUtf8(path))
    throw Exception("Путь в поле " + Quoted(field) + " содержит недопустимые байты. Файл 1.bat не изменён.");
  std::string unwritable;
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t start = i;
    const char32_t c = NextCodePoint(path, i);
    // A double quote or a control character raises at once, on its first occurrence.
    if (c == U'"')
      throw Exception("Путь в поле " + Quoted(field) +
                      " содержит двойную кавычку, которая закончила бы аргумент команды. Файл 1.bat не изменён.");
    if (IsControl(c))
      throw Exception("Путь в поле " + Quoted(field) +
                      " содержит перевод строки или другой управляющий символ. Файл 1.bat не изменён.");
    std::string ansi;
    const std::string character = path.substr(start, i - start);
    // Characters that cannot be converted are collected once each and all reported in one message,
    // after the whole path has been scanned.
    if (!win::Utf8ToAnsi(character, ansi) && unwritable.find(character) == std::string::npos)
      unwritable += character;
  }
  if (!unwritable.empty())
    throw Exception("Путь в поле " + Quoted(field) + " содержит символы, которых нет в кодировке Windows-1251: " +
                    unwritable + ". Файл 1.bat не изменён.");
}
