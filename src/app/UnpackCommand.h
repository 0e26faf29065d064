#pragma once
// The unpack line of 1.bat and the checks a path passes before it goes there.
//
// The line is run by the command interpreter, so a path must not be able to
// end its quoted argument (a double quote), start a new command (a line break
// or another control character) or be expanded ("%"). The script is written
// in Windows-1251, so a path must fit that code page too.
#include <string>

// Field names as the window labels them, for messages.
inline constexpr const char* kArchiveField = "Архив";
inline constexpr const char* kFolderField = "В папку";

// converter.exe -unpack -xdb "<archive>" -dir "<folder>", with every "%" of
// the paths doubled so that the interpreter hands the unpacker the path as
// typed. The paths are otherwise used as they stand: no trimming, no quoting.
std::string UnpackCommandLine(const std::string& archive, const std::string& folder);

// Raises Exception with a Russian message naming `field` when `path` holds a
// double quote or a control character (C0, DEL or C1), or a character that
// Windows-1251 cannot hold.
void CheckScriptPath(const std::string& path, const std::string& field);
