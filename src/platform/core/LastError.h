#pragma once
#include "platform/core/WinTypes.h"

namespace win {

// The calling thread's last error code, set by failing calls.
DWORD GetLastError();
void SetLastError(DWORD code);

}  // namespace win
