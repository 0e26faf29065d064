#pragma once
// Readable failure messages for the geometry records of the frame tests.
#include <ostream>

#include "platform/core/WinTypes.h"

namespace win {

inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const POINT& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

}  // namespace win
