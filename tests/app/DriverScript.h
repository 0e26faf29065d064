#pragma once
// Writing UI-driver scripts from tests.
#include <string>

// `text` as one argument of a driver script: quoted, a quote doubled, control
// characters as #N.
inline std::string Q(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') {
      out += "\"\"";
    } else if (byte < 0x20) {
      out += "\"#" + std::to_string(byte) + "\"";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The default path that both edits start with.
inline const std::string kDefault = "C:\\Program Files\\Orlenwerk\\Р.У.Б.Е.Ж. - Тихий Берег";
