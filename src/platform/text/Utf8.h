#pragma once
// UTF-8 of the text calls. Text comes from files, edit boxes and skins, so a
// broken sequence must not end the text or crash: each ill-formed part becomes
// one U+FFFD, the way a reader of the string would see it.
#include <string>
#include <string_view>

namespace win {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// The longest prefix of `text` of at most `maxBytes` bytes that does not end
// inside a multi-byte sequence.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes);

}  // namespace win
