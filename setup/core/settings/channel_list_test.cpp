// Channel lists of the sensor and backup sections.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "setup/core/settings/config_data.h"

namespace corvane::core::testing {
namespace {

std::set<int> SetFlags(const int (&flags)[33]) {
  std::set<int> set;
  for (int i = 0; i < 32; ++i) {
    if (flags[i]) set.insert(i);
  }
  return set;
}

TEST(ChannelList, ParseCases) {
  struct Case {
    int count;
    const char* text;
    std::set<int> flags;
  } cases[] = {
      {4, "0,2,9,1", {0, 1, 2}},
      {4, "1,-1,2", {1}},                 // stops at the first negative number
      {16, "0, 3, 20", {0, 3}},           // beyond the channel count: ignored
      {16, "", {}},
      {16, "5,5,5", {5}},
      {0, "0,1", {}},
      {-7, "0,1", {}},
      {40, "35,31,1", {1, 31}},           // a count beyond 32 is limited to the flags' room
      {32, "abc", {}},
  };
  for (const auto& c : cases) {
    int flags[33];
    std::fill(std::begin(flags), std::end(flags), 7);
    flags[32] = 99;  // sentinel just past the 32 flags
    int n = CConfigData::ParseChannelList(c.count, c.text, flags);
    EXPECT_EQ(SetFlags(flags) == c.flags, true) << c.text << " count " << c.count;
    EXPECT_EQ(n, static_cast<int>(c.flags.size())) << c.text;
    EXPECT_EQ(flags[32], 99) << "wrote past the flags for " << c.text;
  }
}

TEST(ChannelList, FormatCases) {
  struct Case {
    int count;
    std::string flags;  // '1' set, '0' clear
    int noAllWord;
    std::string text;
  } cases[] = {
      {4, "1011", 1, "0, 2, 3"},
      {4, "1111", 0, "all"},
      {4, "1111", 1, "0, 1, 2, 3"},
      {4, "0000", 0, ""},
      {3, "1101", 0, "0, 1"},             // flags beyond count are not listed
      {40, std::string(32, '1'), 1, ""},  // filled below
  };
  for (auto c : cases) {
    int flags[32] = {};
    for (std::size_t i = 0; i < c.flags.size() && i < 32; ++i) flags[i] = c.flags[i] == '1';
    if (c.count == 40) {
      for (int i = 0; i < 32; ++i) c.text += (i ? ", " : "") + std::to_string(i);
    }
    EXPECT_EQ(CConfigData::FormatChannelList(c.count, flags, c.noAllWord), c.text) << c.flags;
  }
}

TEST(ChannelList, FormattedListParsesBack) {
  int flags[32] = {};
  flags[0] = flags[7] = flags[15] = 1;
  std::string text = CConfigData::FormatChannelList(16, flags, TRUE);
  int back[33] = {};
  EXPECT_EQ(CConfigData::ParseChannelList(16, text.c_str(), back), 3);
  EXPECT_EQ(SetFlags(back), (std::set<int>{0, 7, 15}));
}

}  // namespace
}  // namespace corvane::core::testing
