/*
 * Builds one string from the 1-based positions of accepted flags; a count of zero or less gives an
 * empty string.
 */
#include "setup/system/linked_numbers.h"

#include <cstdio>

namespace corvane::system {

std::string LinkedNumbers(const int32_t* flags, int count, const char* format, bool (*linked)(int32_t)) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (!linked(flags[i])) continue;
    // Holds 15 characters and the terminator; snprintf cuts a longer item.
    char item[16];
    std::snprintf(item, sizeof item, format, i + 1);
    text += item;
  }
  return text;
}

}  // namespace corvane::system
