/*
 * Checks the decimal reader and the separator splitter against tables of inputs, including clamped
 * numbers, empty pieces and a negative length.
 */
#include "netclient/protocol/fields.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace quorvel {
namespace {

const std::uint8_t* B(const char* s) { return reinterpret_cast<const std::uint8_t*>(s); }

TEST(Fields, DecimalFieldReader) {
  struct Case {
    const char* data;
    int offset, width, expected;
  };
  // The width limits the number as well as a non-digit does: "12345" with width 2 gives 12, as
  // "12ab" with width 4 does. A sign or a leading space gives -1.
  const Case cases[] = {
      {"xx0042yy", 2, 4, 42},        {"00001234", 0, 8, 1234},   {"12ab", 0, 4, 12},
      {"a123", 0, 4, -1},            {"-001", 0, 4, -1},         {" 123", 0, 4, -1},
      {"9999999999", 0, 10, INT_MAX}, {"0000000001", 0, 10, 1},  {"12345", 0, 2, 12},
  };
  for (const Case& k : cases) EXPECT_EQ(ReadDecimalField(B(k.data), k.offset, k.width), k.expected) << k.data;
}

TEST(Fields, SeparatorSplit) {
  struct Case {
    std::string data;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"", {}},
      {"00Gate", {"00Gate"}},
      {"00Gate|01Yard|", {"00Gate", "01Yard"}},
      {"00Gate|01Yard", {"00Gate", "01Yard"}},
      {"00Gate||02Hall|", {"00Gate", "", "02Hall"}},
      {"|", {""}},
  };
  for (const Case& k : cases) {
    // Starts with an old entry to show that the splitter clears the vector, even for empty input.
    std::vector<std::string> pieces = {"stale"};
    int n = SplitFields(B(k.data.c_str()), static_cast<int>(k.data.size()), '|', &pieces);
    EXPECT_EQ(n, static_cast<int>(k.pieces.size())) << k.data;
    EXPECT_EQ(pieces, k.pieces) << k.data;
  }
  std::vector<std::string> pieces;
  EXPECT_EQ(SplitFields(B("a|b"), -1, '|', &pieces), 0);
}

}  // namespace
}  // namespace quorvel
