/*
 * Pins both conversions to exact bytes and units, and the failures to their error codes. Convert
 * makes the length query and the real call with the same text and count, so its uses also check
 * that the two agree on the size.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/errors.h"
#include "platform/kernel/wide_text.h"

namespace {

// Length query, then conversion into exactly that much room.
std::string Convert(const std::u16string& text, int count, BOOL* usedDefault = nullptr) {
  int needed = WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK | WC_SEPCHARS, text.c_str(), count, nullptr, 0,
                                   nullptr, usedDefault);
  // The filler appears in none of the expected texts, so a byte left unwritten shows up in the
  // comparison.
  std::string out(static_cast<std::size_t>(needed), '\x7f');
  int written = WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK | WC_SEPCHARS, text.c_str(), count, out.data(),
                                    needed, nullptr, usedDefault);
  EXPECT_EQ(written, needed);
  return out;
}

}  // namespace

TEST(WideText, ConvertsToUtf8AndCountsBytesNotCharacters) {
  struct Case {
    std::u16string text;
    std::string expected;
  };
  const Case cases[] = {
      {u"admin", "admin"},
      {u"J\u00fcrgen", "J\xc3\xbcrgen"},             // 6 characters, 7 bytes
      {u"\u7ba1\u7406", "\xe7\xae\xa1\xe7\x90\x86"},  // 2 characters, 6 bytes
      {u"\U0001F600", "\xf0\x9f\x98\x80"},            // a surrogate pair, 4 bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(c.text, static_cast<int>(c.text.size())), c.expected);
    // -1 converts the terminating zero as well.
    EXPECT_EQ(Convert(c.text, -1), c.expected + std::string(1, '\0'));
  }
}

TEST(WideText, LoneSurrogateUsesTheDefaultCharacter) {
  BOOL usedDefault = FALSE;
  // Built in steps because a literal cannot name a lone surrogate as a universal character name.
  std::u16string text = u"a";
  text += static_cast<char16_t>(0xD800);
  text += u"b";
  EXPECT_EQ(Convert(text, 3, &usedDefault), "a?b");
  EXPECT_TRUE(usedDefault);
  // usedDefault is still TRUE here, so this also checks that a conversion without replacements
  // clears it.
  EXPECT_EQ(Convert(u"ab", 2, &usedDefault), "ab");
  EXPECT_FALSE(usedDefault);
}

TEST(WideText, TooSmallTargetAndBadArgumentsFail) {
  char out[4];
  SetLastError(0);
  // Three characters of two bytes each need 6 bytes, and out holds 4.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00fc\u00fc\u00fc", 3, out, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, nullptr, 3, out, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a", 1, out, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(WideText, Utf8ToUtf16RoundTripsAndMarksBadBytes) {
  EXPECT_EQ(dvr::Utf8ToUtf16("J\xc3\xbcrgen \xf0\x9f\x98\x80"), u"J\u00fcrgen \U0001F600");
  // FF can start no sequence and the final C3 lacks its second byte, so each becomes one U+FFFD.
  // The literal is split because the b would otherwise be read as part of the hex escape.
  EXPECT_EQ(dvr::Utf8ToUtf16("a\xff" "b\xc3"), u"a\uFFFDb\uFFFD");
}
