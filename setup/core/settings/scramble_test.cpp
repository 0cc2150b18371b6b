// The two scrambles: the password scramble shared with the user store, and
// the digit scramble of the service account fields.
#include <gtest/gtest.h>

#include <string>

#include "setup/core/settings/config_data.h"
#include "common/password_scramble.h"

namespace corvane::core::testing {
namespace {

TEST(PasswordScramble, KnownTextsWithTheSuiteKey) {
  struct Case {
    std::string plain;
    std::string stored;
  } cases[] = {
      {"", ""},
      {"station", "qvcvkkv"},
      {"pw2024", "ts2*26"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodePassword(kPasswordKey, c.plain), c.stored) << c.plain;
    EXPECT_EQ(DecodePassword(kPasswordKey, c.stored), c.plain) << c.plain;
  }
}

TEST(PasswordScramble, EveryByteValueRoundTripsAtEvenAndOddPositions) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (const std::string& text : {all, "x" + all}) {
    std::string coded = EncodePassword(kPasswordKey, text);
    ASSERT_EQ(coded.size(), text.size());
    EXPECT_EQ(DecodePassword(kPasswordKey, coded), text);
  }
}

class TextScramble : public ::testing::Test {
 protected:
  CConfigData model;
};

TEST_F(TextScramble, KnownEncodingsAndDamagedInput) {
  struct Case {
    std::string coded;
    std::string plain;
  } cases[] = {
      {"065053082105062068071", "svc_dvr"},
      {"065053082105062068071" "4", "svc_dvr"},  // a stray trailing digit is ignored
      {"", ""},
      {"12", ""},                  // fewer than three digits
      {"0650a3082105062068071", ""},  // a letter in the second group
      {"065053082105062068 71", ""},  // a blank in the last group
  };
  for (const auto& c : cases) EXPECT_EQ(model.DecodeText(c.coded), c.plain) << c.coded;
  EXPECT_EQ(model.EncodeText("svc_dvr"), "065053082105062068071");
  EXPECT_EQ(model.EncodeText(""), "");
}

TEST_F(TextScramble, RoundTripsHighBytesAndLongTexts) {
  const std::string texts[] = {
      "Z\xC3\xBCrich-Nord",             // UTF-8 text with a byte above 0x7F
      std::string("\xFF\x80\x01 ~", 5),
      std::string(49, 'q'),
      std::string(120, '7'),            // longer than the key text
  };
  for (const auto& text : texts) {
    std::string coded = model.EncodeText(text);
    EXPECT_EQ(coded.size(), text.size() * 3);
    EXPECT_EQ(coded.find_first_not_of("0123456789"), std::string::npos) << coded;
    EXPECT_EQ(model.DecodeText(coded), text);
  }
}

}  // namespace
}  // namespace corvane::core::testing
