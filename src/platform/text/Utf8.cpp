/*
 * Converts between UTF-8 bytes and code points and finds safe byte cut points. DecodeUtf8 checks
 * each lead byte and the allowed range of its second byte, and turns each ill-formed part into one
 * U+FFFD. EncodeUtf8 replaces surrogates and values past U+10FFFF before encoding, so its output
 * is always well-formed. Utf8PrefixLength steps a byte limit back to a sequence boundary.
 */
#include "platform/text/Utf8.h"

namespace win {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int length;
    char32_t cp;
    // The second byte's range rules out overlong forms, surrogates and values
    // past U+10FFFF before any continuation byte is consumed.
    unsigned char lo = 0x80, hi = 0xBF;
    // Stray continuation bytes (80..BF), C0, C1 and F5..FF cannot start a sequence; each one
    // becomes a single U+FFFD in the else branch.
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      cp = b & 0x0F;
      // E0 needs a second byte in A0..BF, so the overlong E0 80 80 fails at its second byte.
      if (b == 0xE0) lo = 0xA0;
      // ED with a second byte above 9F would encode a surrogate (D800..DFFF).
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      cp = b & 0x07;
      // F0 below 90 would be an overlong form; F4 above 8F would exceed U+10FFFF.
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Trace of E2 82 41: 82 passes as the second byte and j advances; 41 is no continuation byte,
    // so the loop breaks with j on it. The output gets U+FFFD, then 'A' on the next turn.
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 1; k < length; ++k, ++j) {
      if (j >= n) {
        ok = false;
        break;
      }
      unsigned char c = p[j];
      if (k == 1 ? (c < lo || c > hi) : !IsContinuation(c)) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(ok ? cp : kReplacement);
    i = j;  // a broken sequence swallows only the bytes that looked valid
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes) {
  // Example: "aé" is 61 C3 A9; with maxBytes 2, text[2] = A9 is a continuation byte, so end steps
  // back to 1 and only "a" is kept.
  if (maxBytes >= text.size()) return text.size();
  std::size_t end = maxBytes;
  // Step back over continuation bytes to the start of the cut sequence.
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
  return end;
}

}  // namespace win
