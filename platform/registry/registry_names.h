// Key paths and value names: splitting, length limits and the folded form
// under which names match.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/wintypes.h"

namespace dvr::registry {

inline constexpr std::size_t kMaxKeyNameBytes = 255;
inline constexpr std::size_t kMaxValueNameBytes = 16383;

// The form names are compared in: ASCII letters lowered, every other byte
// kept, so UTF-8 names match byte for byte.
std::string FoldName(std::string_view name);

// Splits "A\B\C" (NULL or "" gives no component; one trailing "\" is
// allowed). ERROR_SUCCESS, or ERROR_INVALID_PARAMETER for an empty or
// over-long component.
LONG SplitKeyPath(const char* path, std::vector<std::string>* components);

// NULL reads as "" (the default value). ERROR_SUCCESS or
// ERROR_INVALID_PARAMETER when over-long.
LONG CheckValueName(const char* name, std::string* out);

}  // namespace dvr::registry
