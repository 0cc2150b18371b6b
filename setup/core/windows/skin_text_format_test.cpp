// Skin texts with a value: only the one expected conversion is filled in.
#include "setup/core/windows/skin_text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::core::testing {
namespace {

// Every row goes through both overloads, so it also shows that each leaves the other's conversion
// alone: "%d" takes 7 but stays "%d" when given "bob".
TEST(SkinTextFormat, OnlyTheFirstExpectedConversionTakesTheValue) {
  struct Case {
    const char* text;
    std::string withNumber;  // formatted with 7
    std::string withText;    // formatted with "bob"
  };
  const Case cases[] = {
      {"%d", "7", "%d"},
      {"%s", "%s", "bob"},
      {"%s%s", "%s%s", "bob%s"},
      {"%d and %d", "7 and %d", "%d and %d"},
      {"%n", "%n", "%n"},
      {"100%", "100%", "100%"},
      {"%5d", "%5d", "%5d"},
      {"at most %d characters", "at most 7 characters", "at most %d characters"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(FormatSkinText(c.text, 7).GetString()), c.withNumber) << c.text;
    EXPECT_EQ(std::string(FormatSkinText(c.text, "bob").GetString()), c.withText) << c.text;
  }
}

TEST(SkinTextFormat, TheValueIsCopiedAsDataAndNullsAreEmpty) {
  // The value's own "%s" and "%d" must come out as typed; a second pass over the result would
  // change them.
  EXPECT_EQ(std::string(FormatSkinText("delete %s?", "%s %d %n").GetString()), "delete %s %d %n?");
  // A null value still uses up its conversion, while a null text gives an empty result whatever
  // the value is.
  EXPECT_EQ(std::string(FormatSkinText("user %s.", nullptr).GetString()), "user .");
  EXPECT_EQ(std::string(FormatSkinText(nullptr, 3).GetString()), "");
  EXPECT_EQ(std::string(FormatSkinText("%d", -12).GetString()), "-12");
}

}  // namespace
}  // namespace corvane::core::testing
