/*
 * Pins down which texts the skin value parsers take and which they refuse, with the borders of
 * each format as cases.
 */
#include "outside/vizedod/value_parse.h"

#include <gtest/gtest.h>

namespace vizedod {
namespace {

TEST(ValueParse, NumbersAreWholeTexts) {
  struct Case {
    const char* text;
    std::optional<int> want;
  };
  // 0xFFFFFFFF wants -1 because hex may use all 32 bits; "0x" has no digits, and 99999999999 is
  // beyond int.
  const Case cases[] = {{"12", 12},          {" -7 ", -7},        {"0x503E2C", 0x503E2C}, {"0xFFFFFFFF", -1},
                        {"12abc", std::nullopt}, {"", std::nullopt}, {"0x", std::nullopt},   {"0x-1", std::nullopt},
                        {"99999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.want) << c.text;
}

TEST(ValueParse, RectanglesWantFourOrderedNumbers) {
  const auto rect = ParseRect("1, 2,30 ,40");
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->left, 1);
  EXPECT_EQ(rect->bottom, 40);
  // "1,,3,4" has four pieces but one is empty; "10,0,5,5" has its right edge before its left.
  for (const char* bad : {"1,2,3", "1,2,3,4,5", "1,,3,4", "10,0,5,5", "a,b,c,d"}) {
    EXPECT_FALSE(ParseRect(bad)) << bad;
  }
}

TEST(ValueParse, FontsNameFaceHeightAndOptionallyWeightAndItalic) {
  const auto font = ParseFont("Arial,-15,700,1");
  ASSERT_TRUE(font);
  EXPECT_STREQ(font->lfFaceName, "Arial");
  EXPECT_EQ(font->lfHeight, -15);
  EXPECT_EQ(font->lfWeight, 700);
  EXPECT_EQ(font->lfItalic, 1);
  EXPECT_EQ(ParseFont("Arial,12")->lfWeight, FW_NORMAL);
  // 2000 exceeds the weight limit of 1000; the long face has 38 characters.
  for (const char* bad : {"Arial", ",12", "Arial,0", "Arial,x", "Arial,12,2000", "A,1,2,3,4",
                          "A very long face name beyond the limit,12"}) {
    EXPECT_FALSE(ParseFont(bad)) << bad;
  }
}

}  // namespace
}  // namespace vizedod
