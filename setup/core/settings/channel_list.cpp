// Channel lists of the sensor and backup sections: "0, 3, 7" names channels
// 0, 3 and 7 (0-based).
#include <algorithm>

#include "setup/core/settings/config_data.h"
#include "setup/core/settings/int_list.h"

int CConfigData::ParseChannelList(int count, const char* text, int flags[32]) {
  int numbers[kMaxChannels];
  std::fill(numbers, numbers + kMaxChannels, -1);
  corvane::ParseIntList(text, numbers, kMaxChannels);
  std::fill(flags, flags + kMaxChannels, 0);
  // The flags have room for 32 channels, whatever count the caller has read.
  const int limit = std::clamp(count, 0, kMaxChannels);
  for (int i = 0; i < limit; ++i) {
    int channel = numbers[i];
    if (channel < 0) break;
    if (channel < limit) flags[channel] = 1;
  }
  return static_cast<int>(std::count(flags, flags + kMaxChannels, 1));
}

std::string CConfigData::FormatChannelList(int count, const int flags[32], BOOL noAllWord) {
  const int limit = std::clamp(count, 0, kMaxChannels);
  std::string text;
  int set = 0;
  for (int i = 0; i < limit; ++i) {
    if (!flags[i]) continue;
    if (set++ > 0) text += ", ";
    text += std::to_string(i);
  }
  if (!noAllWord && limit > 0 && set == limit) return "all";
  return text;
}
