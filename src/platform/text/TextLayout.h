#pragma once
// The lines that DrawText draws: access-key prefixes resolved, explicit line
// breaks, word wrapping, expanded tabs and ellipses, each line with the
// advance of every character.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

struct LayoutLine {
  std::u32string chars;
  std::vector<int> advances;              // tabs already expanded
  std::vector<std::uint8_t> underlined;   // 1 under the access key
  int width = 0;
};

class TextLayout {
 public:
  using AdvanceFn = std::function<int(char32_t)>;

  // format: DT_ flags (DT_TABSTOP's count already taken out of it).
  // width: the rectangle's width, for wrapping and ellipses.
  // tabWidth: pixels between tab stops.
  static std::vector<LayoutLine> Build(std::u32string_view text, UINT format, int width, int tabWidth,
                                       const AdvanceFn& advance);

  // Takes out the access-key ampersands: "&&" stands for "&", a lone trailing
  // "&" disappears, and the character after the last single "&" is marked
  // (unless hideUnderline).
  static void StripPrefixes(std::u32string_view text, bool hideUnderline, std::u32string& chars,
                            std::vector<std::uint8_t>& underlined);
};

}  // namespace win
