// The lists of linked cameras and channels the pages show ("1, 3, "): the
// 1-based number of each flag a record sets. Any thread; no state.
#pragma once

#include <cstdint>
#include <string>

namespace corvane::system {

inline bool IsLinked(int32_t flag) { return flag != 0; }

// The number of each of the first `count` flags that `linked` accepts,
// printed with `format` (one %d and its separator), joined as they come.
std::string LinkedNumbers(const int32_t* flags, int count, const char* format, bool (*linked)(int32_t) = IsLinked);

}  // namespace corvane::system
