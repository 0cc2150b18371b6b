/*
 * Converts between comma-separated settings text and int arrays; reading clamps and stops at the
 * first non-number, and writing joins with the caller's separator.
 */
#include "setup/core/settings/int_list.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace corvane {

int ParseIntList(const char* text, int* out, int max) {
  if (!text) return 0;
  const char* p = text;
  int count = 0;
  while (count < max) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    // Nothing was converted: "1," gives one number, and "" gives none.
    if (end == p) break;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    out[count++] = static_cast<int>(v);
    if (*end != ',') break;
    p = end + 1;
  }
  return count;
}

std::string JoinIntList(const int* values, int count, const char* separator) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += separator;
    out += std::to_string(values[i]);
  }
  return out;
}

}  // namespace corvane
