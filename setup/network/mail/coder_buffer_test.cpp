/*
 * Runs CCoderBuffer through its public calls: text is encoded, decoded back and compared together
 * with the reported sizes and the zero byte after the result. One object serves both directions,
 * so the cases also show what a call leaves behind: decoding keeps the filtered input as the
 * encoded text, and a shorter result must not show the tail of a longer one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "setup/network/mail/coder_buffer.h"

namespace {

std::string Decoded(const CCoderBuffer& coder) {
  // The size is passed along because decoded data may hold zero bytes, at which a plain C string
  // would end.
  return std::string(reinterpret_cast<const char*>(coder.GetData()), coder.GetDataSize());
}

TEST(CoderBuffer, EncodesAndDecodesOnOneLineWithTrueSizes) {
  struct Case {
    std::string plain, encoded;
  } cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    CCoderBuffer coder;
    coder.EncodeText(c.plain.c_str());
    EXPECT_EQ(std::string(coder.GetEncoded(), coder.GetEncodedSize()), c.encoded);
    EXPECT_EQ(coder.GetEncoded()[coder.GetEncodedSize()], '\0');

    coder.DecodeText(c.encoded.c_str());
    EXPECT_EQ(coder.GetDataSize(), c.plain.size());  // padding adds no bytes
    EXPECT_EQ(Decoded(coder), c.plain);
    EXPECT_EQ(coder.GetData()[coder.GetDataSize()], 0);
  }
}

TEST(CoderBuffer, DecodingDropsWhitespaceAndSkipsStrayCharacters) {
  for (const char* text : {"Zm9v\r\nYmFy", "Zm 9v YmFy", "\tZm9vYmFy\n", "Zm9v*YmFy"}) {
    SCOPED_TRACE(text);
    CCoderBuffer coder;
    coder.DecodeText(text);
    EXPECT_EQ(Decoded(coder), "foobar");
  }
  CCoderBuffer coder;
  coder.DecodeText("Zm9v\r\nYmFy");
  EXPECT_EQ(std::string(coder.GetEncoded()), "Zm9vYmFy");  // the input as kept
  EXPECT_EQ(coder.GetEncodedSize(), 8u);
}

TEST(CoderBuffer, LongInputsStayOneLineAndBuffersGrow) {
  for (UINT length : {57u, 120u, 5000u}) {
    SCOPED_TRACE(length);
    std::string plain(length, '\0');
    // At i = 73 this gives 512, stored as 0, so the two longer inputs carry zero bytes inside.
    for (UINT i = 0; i < length; ++i) plain[i] = static_cast<char>(i * 7 + 1);
    CCoderBuffer coder;
    coder.Encode(reinterpret_cast<const BYTE*>(plain.data()), length);
    std::string encoded(coder.GetEncoded(), coder.GetEncodedSize());
    // Each started group of three bytes gives four characters: 57 gives 76, 120 gives 160, 5000
    // gives 6668.
    EXPECT_EQ(encoded.size(), (length + 2) / 3 * 4);
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(std::strlen(coder.GetEncoded()), encoded.size());

    coder.DecodeText(encoded.c_str());
    EXPECT_EQ(Decoded(coder), plain);
  }
}

TEST(CoderBuffer, ALaterShorterResultLeavesNothingOfTheEarlierOne) {
  CCoderBuffer coder;
  coder.DecodeText("Zm9vYmFy");
  coder.DecodeText("Zg==");
  // EXPECT_STREQ reads to the first zero byte, so "oobar" left behind the new "f" would fail here.
  EXPECT_STREQ(reinterpret_cast<const char*>(coder.GetData()), "f");
  coder.EncodeText("foobar");
  coder.EncodeText("f");
  EXPECT_STREQ(coder.GetEncoded(), "Zg==");
}

}  // namespace
