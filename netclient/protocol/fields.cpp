/*
 * Reads numbers and separated pieces out of raw message bytes, without needing a terminator.
 */
#include "netclient/protocol/fields.h"

#include <climits>

namespace quorvel {

int ReadDecimalField(const std::uint8_t* data, int offset, int width) {
  const std::uint8_t* p = data + offset;
  if (width <= 0 || p[0] < '0' || p[0] > '9') return -1;
  long long value = 0;
  for (int i = 0; i < width && p[i] >= '0' && p[i] <= '9'; ++i) {
    value = value * 10 + (p[i] - '0');
    // Checked after each digit, so value never exceeds ten times INT_MAX plus 9 and the long long
    // cannot overflow.
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

int SplitFields(const std::uint8_t* data, int length, char separator, std::vector<std::string>* pieces) {
  pieces->clear();
  int start = 0;
  for (int i = 0; i < length; ++i) {
    if (data[i] != static_cast<std::uint8_t>(separator)) continue;
    pieces->emplace_back(reinterpret_cast<const char*>(data + start), static_cast<std::size_t>(i - start));
    start = i + 1;
  }
  // False after a closing separator, so "a|" gives one piece, and false for a negative length.
  if (start < length)
    pieces->emplace_back(reinterpret_cast<const char*>(data + start), static_cast<std::size_t>(length - start));
  return static_cast<int>(pieces->size());
}

}  // namespace quorvel
