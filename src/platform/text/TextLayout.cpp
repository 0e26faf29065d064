#include "platform/text/TextLayout.h"

#include <algorithm>

#include "platform/core/WinFlags.h"

namespace win {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t'; }

struct Measurer {
  const TextLayout::AdvanceFn& advance;
  bool expandTabs;
  int tabWidth;

  // A tab reaches the next stop counted from the start of its line.
  int At(char32_t c, int x) const {
    if (c == U'\t' && expandTabs) return (x / tabWidth + 1) * tabWidth - x;
    return advance(c);
  }

  LayoutLine Line(std::u32string_view chars, const std::uint8_t* underlined) const {
    LayoutLine line;
    line.chars.assign(chars.begin(), chars.end());
    line.underlined.assign(underlined, underlined + chars.size());
    line.advances.reserve(chars.size());
    for (char32_t c : chars) {
      int a = At(c, line.width);
      line.advances.push_back(a);
      line.width += a;
    }
    return line;
  }
};

// Wrapping of one paragraph, as the platform does it: lines break at spaces,
// the spaces at a break belong to no line, and a word wider than the line runs
// past the edge unless the caller asked for edit-control breaking, which cuts
// it where it no longer fits.
std::vector<std::pair<std::size_t, std::size_t>> Wrap(std::u32string_view p, int width, bool breakWords,
                                                      const Measurer& m) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  const std::size_t n = p.size();
  std::size_t pos = 0;
  bool continuation = false;
  for (;;) {
    if (continuation) {
      while (pos < n && IsBreakSpace(p[pos])) ++pos;
      if (pos >= n) break;
    }
    int x = 0;
    bool ink = false, wrapped = false;
    std::size_t breakAt = kNone;
    for (std::size_t i = pos; i < n; ++i) {
      const char32_t c = p[i];
      const int a = m.At(c, x);
      if (IsBreakSpace(c)) {
        if (ink) breakAt = i;
        x += a;
        continue;
      }
      if (ink && x + a > width) {
        std::size_t end;
        if (breakAt != kNone) {
          end = breakAt;
          while (end > pos && IsBreakSpace(p[end - 1])) --end;
          lines.emplace_back(pos, end);
          pos = breakAt;
        } else if (breakWords) {
          lines.emplace_back(pos, i);
          pos = i;
        } else {
          end = i;
          while (end < n && !IsBreakSpace(p[end])) ++end;
          lines.emplace_back(pos, end);
          pos = end;
        }
        wrapped = true;
        break;
      }
      ink = true;
      x += a;
    }
    if (!wrapped) {
      lines.emplace_back(pos, n);
      break;
    }
    continuation = true;
  }
  return lines;
}

// "long text" -> "long t..." (the widest head that fits with the dots).
LayoutLine EndEllipsis(const LayoutLine& line, int width, const Measurer& m) {
  const int dots = 3 * m.At(U'.', 0);
  std::size_t keep = 0;
  int x = 0;
  while (keep < line.chars.size() && x + line.advances[keep] + dots <= width) x += line.advances[keep++];
  std::u32string chars = line.chars.substr(0, keep) + U"...";
  std::vector<std::uint8_t> marks(line.underlined.begin(), line.underlined.begin() + static_cast<std::ptrdiff_t>(keep));
  marks.resize(chars.size(), 0);
  return m.Line(chars, marks.data());
}

// "C:\dir\sub\file.txt" -> "C:\di...\file.txt": the last path component stays
// whole as long as it fits; the head before it is cut.
LayoutLine PathEllipsis(const LayoutLine& line, int width, const Measurer& m) {
  const std::size_t sep = line.chars.find_last_of(U"\\/");
  if (sep == std::u32string::npos || sep == 0) return EndEllipsis(line, width, m);
  const std::u32string tail = line.chars.substr(sep);
  const std::vector<std::uint8_t> tailMarks(line.underlined.begin() + static_cast<std::ptrdiff_t>(sep),
                                            line.underlined.end());
  const int tailWidth = m.Line(U"..." + tail, std::vector<std::uint8_t>(tail.size() + 3, 0).data()).width;
  std::size_t keep = 0;
  int x = 0;
  while (keep < sep && x + line.advances[keep] + tailWidth <= width) x += line.advances[keep++];
  std::u32string chars = line.chars.substr(0, keep) + U"..." + tail;
  std::vector<std::uint8_t> marks(line.underlined.begin(), line.underlined.begin() + static_cast<std::ptrdiff_t>(keep));
  marks.resize(keep + 3, 0);
  marks.insert(marks.end(), tailMarks.begin(), tailMarks.end());
  LayoutLine candidate = m.Line(chars, marks.data());
  // Even "...\name" is too wide: cut the name as well.
  return candidate.width <= width ? candidate : EndEllipsis(candidate, width, m);
}

}  // namespace

void TextLayout::StripPrefixes(std::u32string_view text, bool hideUnderline, std::u32string& chars,
                               std::vector<std::uint8_t>& underlined) {
  chars.clear();
  chars.reserve(text.size());
  std::size_t key = kNone;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'&') {
      chars.push_back(text[i]);
      continue;
    }
    if (i + 1 >= text.size()) break;  // a trailing "&" stands for nothing
    if (text[i + 1] == U'&') {
      chars.push_back(U'&');
      ++i;
    } else {
      key = chars.size();  // the next character, pushed on the next turn
    }
  }
  underlined.assign(chars.size(), 0);
  if (!hideUnderline && key < chars.size()) underlined[key] = 1;
}

std::vector<LayoutLine> TextLayout::Build(std::u32string_view text, UINT format, int width, int tabWidth,
                                          const AdvanceFn& advance) {
  std::u32string chars;
  std::vector<std::uint8_t> marks;
  if (format & DT_NOPREFIX) {
    chars.assign(text.begin(), text.end());
    marks.assign(chars.size(), 0);
  } else {
    StripPrefixes(text, (format & DT_HIDEPREFIX) != 0, chars, marks);
  }
  const Measurer m{advance, (format & DT_EXPANDTABS) != 0, std::max(1, tabWidth)};
  width = std::max(0, width);

  std::vector<std::pair<std::size_t, std::size_t>> paragraphs;
  if (format & DT_SINGLELINE) {
    paragraphs.emplace_back(0, chars.size());
  } else {
    std::size_t start = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      if (chars[i] != U'\r' && chars[i] != U'\n') continue;
      paragraphs.emplace_back(start, i);
      if (chars[i] == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') ++i;
      start = i + 1;
    }
    // A line break at the very end opens no further line.
    if (start < chars.size() || paragraphs.empty()) paragraphs.emplace_back(start, chars.size());
  }

  const std::u32string_view all(chars);
  std::vector<LayoutLine> lines;
  for (const auto& [begin, end] : paragraphs) {
    const std::u32string_view p = all.substr(begin, end - begin);
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    if (format & DT_WORDBREAK)
      ranges = Wrap(p, width, (format & DT_EDITCONTROL) != 0, m);
    else
      ranges.emplace_back(0, p.size());
    for (const auto& [b, e] : ranges) {
      LayoutLine line = m.Line(p.substr(b, e - b), marks.data() + begin + b);
      if (line.width > width) {
        if (format & DT_PATH_ELLIPSIS)
          line = PathEllipsis(line, width, m);
        else if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
          line = EndEllipsis(line, width, m);
      }
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace win
