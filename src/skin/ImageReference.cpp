/*
 * Sorts a skin value into one of the reference kinds by its first character, then by a "#"
 * anywhere in it, then by a ".BMP" name. It fills a TvlImageReference with the fields of that
 * form: fixed columns for "@", "^" and "~", "!"-separated words for external files, and bracketed
 * groups for the "#" form. SetDefaultBorderWidths later derives border widths from the rectangle,
 * and ClampToInt16 fits values into 16-bit fields.
 */
#include "skin/ImageReference.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "framework/core/SysUtils.h"

namespace {

// Parses `count` characters starting at position `index` of the value as an integer.
std::int32_t Column(const std::string& value, int index, int count) { return StrToInt(Copy(value, index, count)); }

// Words separated by any of `delimiters`, empty words skipped.
std::vector<std::string> Words(const std::string& text, const char* delimiters) {
  // Runs of delimiters count as one separator, so "a!!b!" gives ["a", "b"].
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    i = text.find_first_not_of(delimiters, i);
    if (i == std::string::npos) break;
    std::size_t end = text.find_first_of(delimiters, i);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

std::string WordAt(const std::vector<std::string>& words, std::size_t index) {
  // A missing word reads as an empty string, so short values do not index past the vector.
  return index < words.size() ? words[index] : std::string();
}

TvlImgType ImgTypeOf(std::int32_t kind) {
  switch (kind) {
    case 1: return itisaTexture;
    case 2: return itisaGlyph;
    default: return itisaBorder;
  }
}

void ReadRect(TvlImageReference& r, const std::string& value) {
  // Each field is four digits after a one-character separator, so the columns step by five: 2, 7,
  // 12, 17.
  r.R.left = Column(value, 2, 4);
  r.R.top = Column(value, 7, 4);
  r.R.right = Column(value, 12, 4);
  r.R.bottom = Column(value, 17, 4);
}

TvlImageReference Glyph(const std::string& value) {
  TvlImageReference r;
  r.Kind = rkGlyph;
  ReadRect(r, value);
  r.ImageCount = Column(value, 22, 1);
  r.MaskType = Column(value, 24, 1);
  r.ImgType = itisaGlyph;
  return r;
}

TvlImageReference Border(const std::string& value) {
  TvlImageReference r;
  r.Kind = rkBorder;
  ReadRect(r, value);
  r.WL = Column(value, 22, 4);
  r.WT = Column(value, 27, 4);
  r.WR = Column(value, 32, 4);
  r.WB = Column(value, 37, 4);
  r.ImageCount = Column(value, 42, 1);
  r.MaskType = Column(value, 44, 1);
  r.StretchMode = Column(value, 46, 1);
  r.BorderWidth = Column(value, 48, 1);
  r.ImgType = itisaBorder;
  // When all four widths are zero, a nonzero border width is used on every side; otherwise the
  // widths are left to SetDefaultBorderWidths.
  if (r.WL == 0 && r.WT == 0 && r.WR == 0 && r.WB == 0) {
    if (r.BorderWidth != 0)
      r.WL = r.WT = r.WR = r.WB = r.BorderWidth;
    else
      r.DefaultWidths = true;
  }
  return r;
}

TvlImageReference Texture(const std::string& value) {
  TvlImageReference r;
  r.Kind = rkTexture;
  ReadRect(r, value);
  r.StretchMode = Column(value, 22, 2);
  // A value too short to hold the mask column gets mask type 0 instead of reading past its end.
  r.MaskType = value.size() < 25 ? 0 : Column(value, 25, 1);
  r.ImageCount = 1;
  r.ImgType = itisaTexture;
  return r;
}

TvlImageReference External(const std::string& value) {
  const std::vector<std::string> words = Words(value, "!");
  TvlImageReference r;
  // Since the value starts with "!", the first word is the file name. Without ".BMP" in it, the
  // result stays rkNone.
  if (WordAt(words, 0).find(".BMP") == std::string::npos) return r;  // the extension must be upper case here
  r.Kind = rkExternal;
  r.FileName = words[0];
  r.ImageCount = StrToInt(WordAt(words, 1));
  r.MaskType = StrToInt(WordAt(words, 2));
  r.ImgType = ImgTypeOf(StrToInt(WordAt(words, 3)));
  r.StretchMode = 4;
  // Explicit widths are taken only when at least five words are present; otherwise the default
  // widths apply later.
  if (words.size() >= 5) {
    r.WL = StrToInt(WordAt(words, 4));
    r.WT = StrToInt(WordAt(words, 5));
    r.WR = StrToInt(WordAt(words, 6));
    r.WB = StrToInt(WordAt(words, 7));
  } else {
    r.DefaultWidths = true;
  }
  return r;
}

// Words of the "#" form: blanks separate words, and a parenthesised group is
// one word whatever blanks it holds ("#M (1, 2, 3, 4) (3,1)").
std::vector<std::string> HashWords(const std::string& value) {
  std::vector<std::string> words;
  std::string word;
  bool inGroup = false;
  auto flush = [&] {
    if (!word.empty()) words.push_back(std::move(word));
    word.clear();
  };
  for (char c : value) {
    // A bracket ends the current word, and a blank inside brackets stays part of the word. "#M (1,
    // 2, 3, 4) (3,1)" gives ["#M", "1, 2, 3, 4", "3,1"].
    if (c == '(') {
      flush();
      inGroup = true;
    } else if (c == ')') {
      flush();
      inGroup = false;
    } else if (c == ' ' && !inGroup) {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  return words;
}

TvlImageReference Master(std::string_view propertyName, const std::string& value) {
  const std::vector<std::string> words = HashWords(value);
  // In "#M (1, 2, 3, 4) (3,1)", the rectangle is (1,2,3,4), ImageCount is 3 and MaskType is 1.
  // BorderWidth stays 0 because there are only two settings, StretchMode defaults to 1, and
  // DefaultWidths is set.
  const std::vector<std::string> rect = Words(WordAt(words, 1), " ,");
  const std::vector<std::string> settings = Words(WordAt(words, 2), " ,");
  TvlImageReference r;
  r.Kind = rkMaster;
  r.UpperNames = true;
  r.R.left = StrToInt(WordAt(rect, 0));
  r.R.top = StrToInt(WordAt(rect, 1));
  r.R.right = StrToInt(WordAt(rect, 2));
  r.R.bottom = StrToInt(WordAt(rect, 3));
  // The image count is held at one or more and the mask type at zero or more, whatever the value
  // holds.
  r.ImageCount = std::max(1, StrToInt(WordAt(settings, 0)));
  r.MaskType = std::max(0, StrToInt(WordAt(settings, 1)));
  r.BorderWidth = settings.size() > 2 ? std::max(0, StrToInt(settings[2])) : 0;
  r.StretchMode = settings.size() > 3 ? StrToInt(settings[3]) : 1;
  const std::string prop = UpperCase(propertyName);
  // Pattern properties are always textures with stretch mode 0, whatever the settings say.
  if (prop == "PATTERN" || prop == "HOTPATTERN") {
    r.ImgType = itisaTexture;
    r.StretchMode = 0;
  }
  if (r.BorderWidth != 0)
    r.WL = r.WT = r.WR = r.WB = r.BorderWidth;
  else
    r.DefaultWidths = true;
  return r;
}

}  // namespace

// Most values of a skin are no image at all: they are told apart on the view,
// and only a reference is copied to be taken apart.
TvlImageReference ParseImageReference(std::string_view propertyName, std::string_view value) {
  // Empty and "N/A" values are no image.
  if (value.empty() || value == "N/A") return {};
  switch (value[0]) {
    case '@': return Glyph(std::string(value));
    case '^': return Border(std::string(value));
    case '~': return Texture(std::string(value));
    case '!': return External(std::string(value));
    default: break;
  }
  if (value.find('#') != std::string_view::npos) {
    // A lone "#" is no image; any other value holding "#" takes the bracketed form.
    if (value == "#") return {};
    return Master(propertyName, std::string(value));
  }
  // A value that fits none of the marked forms is an image only when it names a ".BMP" file;
  // numbers and texts fall out here as rkNone.
  if (!ContainsText(value, ".BMP")) return {};
  TvlImageReference r;
  r.Kind = rkFile;
  r.FileName = UpperCase(value);
  r.ImageCount = 3;
  r.MaskType = 1;
  r.ImgType = itisaBorder;
  r.DefaultWidths = true;
  r.UpperNames = true;
  return r;
}

TvlImageReference ParseMasterReference(std::string_view propertyName, std::string_view value) {
  return Master(propertyName, std::string(value));
}

bool IsJpegReference(std::string_view value) {
  return ContainsText(value, ".JPG") || ContainsText(value, ".JPEG");
}

void SetDefaultBorderWidths(TsMaskData& mask) {
  // For a 90x60 rectangle with 3 images and mask type 1 (two rows), left and right are 90 / 9 = 10
  // and top and bottom are 60 / 6 = 5, using integer division.
  const int count = mask.ImageCount > 0 ? mask.ImageCount : 1;
  const int rows = mask.MaskType >= 0 ? mask.MaskType + 1 : 1;
  mask.WL = mask.WR = ClampToInt16(mask.Width() / (count * 3));
  mask.WT = mask.WB = ClampToInt16(mask.Height() / (rows * 3));
}

std::int16_t ClampToInt16(std::int32_t value) {
  // Out-of-range values stick at the limits: 40000 becomes 32767 and -40000 becomes -32768.
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}
