#pragma once
// Item lists by path, for the shell's own code.
#include <string>

#include "platform/dialogs/CommonDialogs.h"

namespace win::shell {

// A new list from the shell's allocator naming `path` (absolute, normalised);
// NULL when out of memory or the path is too long for an item.
LPITEMIDLIST MakeIdList(const std::string& path);
// The path an item list names; false for a null or malformed list.
bool PathOfIdList(LPCITEMIDLIST pidl, std::string& path);

}  // namespace win::shell
