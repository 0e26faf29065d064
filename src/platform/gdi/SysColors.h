#pragma once
// The classic system colours, one table for the whole platform.
#include "platform/core/WinTypes.h"

namespace win {

DWORD GetSysColor(int index);       // 0 for an unknown index
HBRUSH GetSysColorBrush(int index);  // a stock brush; NULL for an unknown index

}  // namespace win
