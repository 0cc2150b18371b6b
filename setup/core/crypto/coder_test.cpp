/*
 * Runs the base64 and hexadecimal coders and the plain Coder through a shared helper, comparing
 * the text they produce with fixed vectors and with each other. The helpers Encode and Decode
 * build a fresh coder per call, so no state passes from one check to the next. The later tests
 * call Put and Get directly to pin down the error texts and what happens once the output has been
 * drained.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "setup/core/crypto/base64_decoder.h"
#include "setup/core/crypto/base64_encoder.h"
#include "setup/core/crypto/hex_encoder.h"

namespace corvane::core::testing {
namespace {

// The caller's sequence: Put, Flush, Size, Get into Size()+1 bytes.
std::string CodeAll(Coder& coder, const std::string& input) {
  // The encoders and the decoder throw on a Put of length 0, so an empty input goes straight to
  // Flush.
  if (!input.empty()) coder.Put(reinterpret_cast<const BYTE*>(input.data()), static_cast<unsigned>(input.size()));
  coder.Flush();
  // The extra byte keeps out.data() non-null when Size() is 0; Get throws on a null pointer.
  std::vector<BYTE> out(coder.Size() + 1);
  const unsigned got = coder.Get(out.data());
  return std::string(out.begin(), out.begin() + got);
}

std::string Encode(const std::string& input, bool lineBreaks) {
  Base64Encoder encoder(lineBreaks);
  return CodeAll(encoder, input);
}

std::string Decode(const std::string& input) {
  Base64Decoder decoder;
  return CodeAll(decoder, input);
}

struct Rfc4648Case {
  const char* plain;
  const char* base64;
  const char* base16;
};
constexpr Rfc4648Case kRfc4648[] = {
    {"", "", ""},
    {"f", "Zg==", "66"},
    {"fo", "Zm8=", "666F"},
    {"foo", "Zm9v", "666F6F"},
    {"foob", "Zm9vYg==", "666F6F62"},
    {"fooba", "Zm9vYmE=", "666F6F6261"},
    {"foobar", "Zm9vYmFy", "666F6F626172"},
};

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors) {
  for (const auto& c : kRfc4648) {
    SCOPED_TRACE(c.plain);
    const std::string base64 = c.base64;
    EXPECT_EQ(Encode(c.plain, false), base64);
    // The last line gets its LF even when it is short: "f" gives "Zg==" and then LF. Empty input
    // gives no line at all.
    EXPECT_EQ(Encode(c.plain, true), base64.empty() ? "" : base64 + "\n");
    EXPECT_EQ(Decode(base64), c.plain);
    EXPECT_EQ(Decode(base64 + "\n"), c.plain);
  }
}

TEST(Base64, BreaksLinesAfter72Characters) {
  struct Case {
    std::size_t bytes;
    std::vector<std::size_t> lines;  // characters per line, each ended by LF
  };
  // Three bytes make four characters, so 54 bytes fill one line of 72 exactly. 55 bytes make 76
  // characters, which is 72 and 4; 110 bytes make 148, which is 72, 72 and 4.
  const Case cases[] = {{54, {72}}, {55, {72, 4}}, {108, {72, 72}}, {110, {72, 72, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string input(c.bytes, '\0');
    // 37 is odd, so the low byte does not repeat within 256 positions and a lost or swapped byte
    // changes the text.
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>(i * 37);
    std::string expected, flat;
    const std::string plain = Encode(input, false);
    std::size_t at = 0;
    for (std::size_t length : c.lines) {
      expected += plain.substr(at, length) + "\n";
      at += length;
    }
    // Proves that the line lengths in the table cover the whole encoding, so the comparison below
    // leaves out no tail.
    EXPECT_EQ(at, plain.size());
    EXPECT_EQ(Encode(input, true), expected);
    EXPECT_EQ(Decode(expected), input);
  }
}

TEST(Base64, DecodingSkipsLineEndsBlanksAndForeignCharacters) {
  // The '-' counts as foreign here, not as a digit of the URL-safe alphabet, and surplus '=' after
  // a complete group adds nothing.
  const char* inputs[] = {"QUJD", "QUJD\n", "QUJD\r\n", "Q U\tJ D", "Q*U-J.D", "\r\nQUJD===\r\n"};
  for (const char* input : inputs) EXPECT_EQ(Decode(input), "ABC") << input;
  EXPECT_EQ(Decode("QUI="), "AB");
}

// One base64 character carries 6 bits, too few for a byte. In "Zm9vY" the first four give "foo"
// and the fifth is dropped without an error, with or without padding after it.
TEST(Base64, SingleLeftoverValueYieldsNothing) {
  EXPECT_EQ(Decode("Zm9vY"), "foo");
  EXPECT_EQ(Decode("Z"), "");
  EXPECT_EQ(Decode("Zm9vY==="), "foo");
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::string all;
  // 256 is 3 * 85 + 1, so the encoding also ends in a one-byte group with two '='.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(Decode(Encode(all, true)), all);
  EXPECT_EQ(Decode(Encode(all, false)), all);
}

TEST(Hex, EncodesHighHalfFirstInEitherCase) {
  // Built from a list because a string literal would end at the zero byte. 171 is 10 * 16 + 11,
  // hence "AB", and the zero must still give two digits.
  const std::string bytes = {'\0', static_cast<char>(171)};
  HexEncoder upper(true), lower(false);
  EXPECT_EQ(CodeAll(upper, bytes), "00AB");
  EXPECT_EQ(CodeAll(lower, bytes), "00ab");
  for (const auto& c : kRfc4648) {
    HexEncoder hex(true);
    EXPECT_EQ(CodeAll(hex, c.plain), c.base16);
  }
}

TEST(Coder, MisuseThrowsWithExactMessages) {
  struct Case {
    std::unique_ptr<Coder> coder;
    const char* message;
  };
  Case cases[4];
  cases[0] = {std::make_unique<Base64Encoder>(true), "Base64Encoder::Put() -- 0 length received"};
  cases[1] = {std::make_unique<Base64Decoder>(), "Base64Decoder::Put() -- 0 length received"};
  cases[2] = {std::make_unique<HexEncoder>(false), "HexEncoder::Put() -- 0 length received"};
  // A null message marks the coder whose empty Put must pass.
  cases[3] = {std::make_unique<Coder>(), nullptr};  // the plain coder ignores an empty Put
  const BYTE byte = 'x';
  for (Case& c : cases) {
    if (c.message) {
      try {
        c.coder->Put(&byte, 0);
        ADD_FAILURE() << "no exception for " << c.message;
      } catch (const Coder::CoderException& e) {
        EXPECT_STREQ(e.what(), c.message);
      }
    } else {
      EXPECT_NO_THROW(c.coder->Put(&byte, 0));
    }
    try {
      c.coder->Get(nullptr);
      ADD_FAILURE() << "Get(nullptr) did not throw";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Coder::Get() -- parameter required non-null value");
    }
  }
  Coder plain;
  EXPECT_THROW(plain.Put(nullptr, 3), Coder::CoderException);
  EXPECT_STREQ(Exception().what(), "");
}

TEST(Coder, GetAfterEverythingWasTakenReturnsZeroAndWritesNothing) {
  Coder coder;
  const BYTE bytes[] = {1, 2, 3};
  coder.Put(bytes, 3);
  BYTE out[4] = {9, 9, 9, 9};
  EXPECT_EQ(coder.Get(out), 3u);
  // A marker: if the second Get wrote anything, the 7 would be gone.
  out[0] = 7;
  EXPECT_EQ(coder.Get(out), 0u);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(coder.Size(), 0u);
}

}  // namespace
}  // namespace corvane::core::testing
