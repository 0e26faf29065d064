#include <cstring>

#include "platform/kernel/Kernel.h"

namespace win {

namespace {
constexpr DWORD kMajor = 5, kMinor = 1, kBuild = 2600;
}

BOOL GetVersionEx(OSVERSIONINFO* info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = kMajor;
  info->dwMinorVersion = kMinor;
  info->dwBuildNumber = kBuild;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::strncpy(info->szCSDVersion, "Service Pack 3", sizeof info->szCSDVersion - 1);
  return TRUE;
}

// Low byte: major version, next byte: minor, high word: build (high bit clear
// on the NT family).
DWORD GetVersion() { return kMajor | (kMinor << 8) | (kBuild << 16); }

}  // namespace win
