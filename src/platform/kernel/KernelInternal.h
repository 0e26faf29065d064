#pragma once
// Helpers shared by the kernel's source files; not part of the platform's API.
#include <string>

#include "platform/core/WinTypes.h"

namespace win::kernel {

// The longest prefix of `text` of at most `maxBytes` bytes that does not cut a
// UTF-8 character in two.
std::size_t Utf8PrefixLength(const std::string& text, std::size_t maxBytes);

// Copies as much of `text` as fits in `size` bytes with a NUL (see above) and
// returns the number of bytes copied without the NUL. Nothing is written when
// size is 0.
DWORD CopyToBuffer(const std::string& text, char* buffer, DWORD size);

// Adds one path part to a Linux path.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace win::kernel
