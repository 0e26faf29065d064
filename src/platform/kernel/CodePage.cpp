// The two single-byte code pages of the platform and UTF-8, written out from
// the code pages' definitions. Bytes 0x00-0x7F are ASCII in both.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/kernel/Kernel.h"

namespace win {

// Emits one to four bytes by range; for example U+20AC becomes E2 82 AC. cp is encoded as given,
// without checks.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

using HighHalf = std::array<char32_t, 128>;  // code points of bytes 0x80-0xFF

// Windows-1251. 0x98 has no character; U+0098 keeps it round-trippable.
constexpr HighHalf kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    // C0-FF: А..я in alphabet order
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443,
    0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// CP866: А..п, box drawing, р..я, then the Ukrainian and Belarusian letters
// and a few signs.
constexpr HighHalf kCp866 = {
    // 80-AF: А..Я а..п
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    // E0-EF: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C,
    0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};  // F8

// Code point -> byte, sorted by code point, for the direction towards the code page.
struct ReverseEntry {
  char32_t codePoint;
  unsigned char byte;
};
using ReverseTable = std::array<ReverseEntry, 128>;

ReverseTable MakeReverse(const HighHalf& table) {
  ReverseTable reverse{};
  // Pairs every code point with its byte 0x80 + i, then sorts by code point so Encode can
  // binary-search.
  for (int i = 0; i < 128; ++i) reverse[i] = {table[i], static_cast<unsigned char>(0x80 + i)};
  std::sort(reverse.begin(), reverse.end(),
            [](const ReverseEntry& a, const ReverseEntry& b) { return a.codePoint < b.codePoint; });
  return reverse;
}

struct SingleByteCodePage {
  const HighHalf& forward;
  ReverseTable reverse;

  // Bytes below 0x80 map to themselves; the rest index the table's high half.
  char32_t Decode(unsigned char byte) const { return byte < 0x80 ? byte : forward[byte - 0x80]; }

  bool Encode(char32_t cp, char& out) const {
    if (cp < 0x80) {
      out = static_cast<char>(cp);
      return true;
    }
    // lower_bound finds the first entry not below cp. A miss, or an entry with another code point,
    // means the page has no byte for cp, and out is left untouched.
    auto it = std::lower_bound(reverse.begin(), reverse.end(), cp,
                               [](const ReverseEntry& e, char32_t c) { return e.codePoint < c; });
    if (it == reverse.end() || it->codePoint != cp) return false;
    out = static_cast<char>(it->byte);
    return true;
  }
};

const SingleByteCodePage& Cp1251() {
  static const SingleByteCodePage page{kCp1251, MakeReverse(kCp1251)};
  return page;
}

const SingleByteCodePage& Cp866() {
  static const SingleByteCodePage page{kCp866, MakeReverse(kCp866)};
  return page;
}

// CP_ACP resolves to 1251 and CP_OEMCP to 866. Any other page, UTF-8 included, gives null, and
// callers handle UTF-8 before asking.
const SingleByteCodePage* PageFor(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_ANSI_1251:
      return &Cp1251();
    case CP_OEMCP:
    case CP_OEM_866:
      return &Cp866();
    default:
      return nullptr;
  }
}

// Reads one UTF-8 sequence at text[pos]; rejects overlong forms, surrogates,
// code points above U+10FFFF and cut sequences.
bool NextUtf8(const char* text, std::size_t length, std::size_t& pos, char32_t& cp) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // pos must be below length. The lead byte's top bits give the count of continuation bytes, and
  // min is the smallest code point that many bytes may carry.
  unsigned char lead = byte(pos);
  int extra;
  char32_t min;
  if (lead < 0x80) {
    cp = lead;
    ++pos;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    return false;
  }
  // The last continuation byte, pos + extra, must still lie inside the text.
  if (pos + extra >= length) return false;  // cut short
  for (int i = 1; i <= extra; ++i) {
    unsigned char c = byte(pos + i);
    // Continuation bytes must be 10xxxxxx.
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Catches overlong forms; for example, C0 80 decodes to 0, which is below the two-byte minimum
  // 0x80. pos moves only on success.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  pos += extra + 1;
  return true;
}


// Fails on the first bad sequence or unmappable code point. It builds into result and assigns out
// only at the end, so out keeps its old value on failure.
bool EncodeSingleByte(const SingleByteCodePage& page, const std::string& utf8, std::string& out) {
  std::string result;
  result.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t cp;
    char byte;
    if (!NextUtf8(utf8.data(), utf8.size(), pos, cp) || !page.Encode(cp, byte)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return false;
    }
    result += byte;
  }
  out = std::move(result);
  return true;
}

std::string DecodeSingleByte(const SingleByteCodePage& page, const std::string& bytes) {
  // Both pages keep ASCII as it is: runs of it are copied whole.
  std::string out;
  // Room for some growth, since high bytes expand to two or three UTF-8 bytes; the string still
  // grows if needed.
  out.reserve(bytes.size() + bytes.size() / 2);
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p != end) {
    const char* const run = p;
    while (p != end && static_cast<unsigned char>(*p) < 0x80) ++p;
    out.append(run, p);
    if (p != end) AppendUtf8(out, page.Decode(static_cast<unsigned char>(*p++)));
  }
  return out;
}

// Decodes `length` units of `src` (a code page or UTF-8) into code points.
bool DecodeMultiByte(UINT codePage, DWORD flags, const char* src, std::size_t length, std::u32string& out) {
  if (codePage == CP_UTF8) {
    for (std::size_t pos = 0; pos < length;) {
      char32_t cp;
      if (NextUtf8(src, length, pos, cp)) {
        out += cp;
      } else if (flags & MB_ERR_INVALID_CHARS) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return false;
      } else {
        out += U'\uFFFD';
        ++pos;
      }
    }
    return true;
  }
  const SingleByteCodePage* page = PageFor(codePage);
  for (std::size_t i = 0; i < length; ++i) out += page->Decode(static_cast<unsigned char>(src[i]));
  return true;
}

}  // namespace

// An empty string is valid.
bool IsValidUtf8(const std::string& text) {
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t cp;
    if (!NextUtf8(text.data(), text.size(), pos, cp)) return false;
  }
  return true;
}

bool Utf8ToAnsi(const std::string& utf8, std::string& out) { return EncodeSingleByte(Cp1251(), utf8, out); }
std::string AnsiToUtf8(const std::string& ansi) { return DecodeSingleByte(Cp1251(), ansi); }
bool Utf8ToOem(const std::string& utf8, std::string& out) { return EncodeSingleByte(Cp866(), utf8, out); }
std::string OemToUtf8(const std::string& oem) { return DecodeSingleByte(Cp866(), oem); }

bool Utf8ToCodePage(UINT codePage, const std::string& utf8, std::string& out) {
  // UTF-8 to UTF-8 only validates and copies; nothing is replaced.
  if (codePage == CP_UTF8) {
    if (!IsValidUtf8(utf8)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return false;
    }
    out = utf8;
    return true;
  }
  const SingleByteCodePage* page = PageFor(codePage);
  if (!page) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return EncodeSingleByte(*page, utf8, out);
}

bool CodePageToUtf8(UINT codePage, const std::string& bytes, std::string& out) {
  if (codePage == CP_UTF8) {
    if (!IsValidUtf8(bytes)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return false;
    }
    out = bytes;
    return true;
  }
  const SingleByteCodePage* page = PageFor(codePage);
  if (!page) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  out = DecodeSingleByte(*page, bytes);
  return true;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLength, WCHAR* dst, int dstSize) {
  if (!src || srcLength < -1 || dstSize < 0 || (dstSize > 0 && !dst) ||
      (codePage != CP_UTF8 && !PageFor(codePage))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // -1 means NUL-terminated, and the terminator is converted as well, so the count includes it.
  std::size_t length = srcLength == -1 ? std::strlen(src) + 1 : static_cast<std::size_t>(srcLength);
  std::u32string codePoints;
  if (!DecodeMultiByte(codePage, flags, src, length, codePoints)) return 0;
  std::u16string wide;
  for (char32_t cp : codePoints) {
    if (cp >= 0x10000) {
      // Code points above U+FFFF become a surrogate pair; for example, U+1F600 gives D83D DE00.
      wide += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      wide += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<char16_t>(cp);
    }
  }
  // A dstSize of 0 asks only for the needed count. A too-small buffer gets nothing written.
  if (dstSize == 0) return static_cast<int>(wide.size());
  if (wide.size() > static_cast<std::size_t>(dstSize)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(wide.begin(), wide.end(), dst);
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcLength, char* dst, int dstSize,
                        const char* defaultChar, BOOL* usedDefaultChar) {
  const SingleByteCodePage* page = PageFor(codePage);
  if (!src || srcLength < -1 || dstSize < 0 || (dstSize > 0 && !dst) || (codePage != CP_UTF8 && !page) ||
      (codePage == CP_UTF8 && (defaultChar || usedDefaultChar))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t length = static_cast<std::size_t>(srcLength);
  if (srcLength == -1) {
    length = 0;
    while (src[length]) ++length;
    ++length;
  }
  if (usedDefaultChar) *usedDefaultChar = FALSE;
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    char32_t cp = src[i];
    bool valid = true;
    // A high surrogate joins only with a directly following low one. Any other surrogate is lone
    // and cannot be encoded.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (src[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      valid = false;  // a lone surrogate
    }
    if (codePage == CP_UTF8) {
      if (!valid) {
        if (flags & WC_ERR_INVALID_CHARS) {
          SetLastError(ERROR_NO_UNICODE_TRANSLATION);
          return 0;
        }
        cp = 0xFFFD;
      }
      AppendUtf8(out, cp);
      continue;
    }
    char byte;
    // Substitution happens only when usedDefaultChar is given, using defaultChar or '?'. Without
    // it, an unmappable character fails the call, even if defaultChar is set.
    if (valid && page->Encode(cp, byte)) {
      out += byte;
    } else if (usedDefaultChar) {
      *usedDefaultChar = TRUE;
      out += defaultChar ? *defaultChar : '?';
    } else {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
  }
  // Same size query and all-or-nothing copy as MultiByteToWideChar; no terminator is added beyond
  // what the input held.
  if (dstSize == 0) return static_cast<int>(out.size());
  if (out.size() > static_cast<std::size_t>(dstSize)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, out.data(), out.size());
  return static_cast<int>(out.size());
}

}  // namespace win
