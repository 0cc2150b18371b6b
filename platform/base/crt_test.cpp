/*
 * Pins down the comparison, number, copy, formatting and memory helpers with literal expected
 * results. Tables hold the regular cases, and single calls around them add null pointers, zero
 * sizes and limits. Several buffers are filled with known bytes first, so that a missing
 * terminator, a write past the limit and an untouched buffer each look different. No state passes
 * from one test to another.
 */
#include "platform/base/crt.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/base/string_class.h"

namespace {

TEST(CrtTest, CaseInsensitiveComparisons) {
  EXPECT_EQ(_stricmp("Camera", "cAMERA"), 0);
  EXPECT_LT(_stricmp("abc", "ABD"), 0);
  EXPECT_GT(_stricmp("abcd", "ABC"), 0);
  // The bytes between 'Z' and 'a' reveal the folding direction: '[' is 0x5B, below 'a' (0x61) but
  // above 'A' (0x41), so folding to upper case would reverse this result.
  EXPECT_LT(_stricmp("[", "a"), 0);  // compared as lower case, as Windows does
  EXPECT_EQ(_strnicmp("ABCxyz", "abcdef", 3), 0);
  EXPECT_NE(_strnicmp("ABCxyz", "abcdef", 4), 0);
  EXPECT_EQ(stricmp("A", "a"), 0);
  // The count exceeds both strings, so the comparison has to end at the terminator.
  EXPECT_EQ(strnicmp("Ab", "aB", 5), 0);
  EXPECT_EQ(lstrcmpi("Name.EXE", "name.exe"), 0);
  // Here the exact values -1 and 1 are required, while the _stricmp checks above accept any value
  // of the right sign.
  EXPECT_EQ(lstrcmp("a", "b"), -1);
  EXPECT_EQ(lstrcmp("b", "a"), 1);
  EXPECT_EQ(lstrcmp(nullptr, ""), 0);
  // The last two bytes are one UTF-8 character and must pass through both calls unchanged. The
  // array is writable because the text is edited in place, so _strlwr starts from the upper-case
  // result.
  char text[] = "MiXed 9 \xC3\xA9";
  EXPECT_STREQ(_strupr(text), "MIXED 9 \xC3\xA9");
  EXPECT_STREQ(_strlwr(text), "mixed 9 \xC3\xA9");
  EXPECT_EQ(_strupr(nullptr), nullptr);
}

TEST(CrtTest, NumberConversions) {
  struct Case {
    long long value;
    int radix;
    const char* expected32;
    // Differs from expected32 only for -1 in radix 16, where the value's width shows: eight digits
    // for 32 bits, sixteen for 64.
    const char* expected64;
  } cases[] = {
      {0, 10, "0", "0"},
      {-123, 10, "-123", "-123"},
      {255, 16, "ff", "ff"},
      {-1, 16, "ffffffff", "ffffffffffffffff"},
      {5, 2, "101", "101"},
      {35, 36, "z", "z"},
      {INT_MIN, 10, "-2147483648", "-2147483648"},
      {7, 1, "", ""},
      {7, 37, "", ""},
  };
  for (const Case& c : cases) {
    char buffer[72];
    EXPECT_STREQ(_itoa(static_cast<int>(c.value), buffer, c.radix), c.expected32) << c.value << " r" << c.radix;
    EXPECT_STREQ(_ltoa(static_cast<LONG>(c.value), buffer, c.radix), c.expected32);
    EXPECT_STREQ(_i64toa(c.value, buffer, c.radix), c.expected64);
  }
  char buffer[72];
  EXPECT_STREQ(_ultoa(4294967295u, buffer, 10), "4294967295");
  EXPECT_STREQ(_i64toa(LLONG_MIN, buffer, 10), "-9223372036854775808");
  EXPECT_EQ(_atoi64("  -9000000000xyz"), -9000000000LL);
  EXPECT_EQ(_atoi64("+42"), 42);
  EXPECT_EQ(_atoi64("abc"), 0);
  EXPECT_EQ(_atoi64(nullptr), 0);
  // Twenty nines exceed LLONG_MAX, which has nineteen digits, so the result stops at the limit
  // instead of wrapping.
  EXPECT_EQ(_atoi64("99999999999999999999"), LLONG_MAX);
  EXPECT_EQ(_atoi64("-99999999999999999999"), LLONG_MIN);
}

TEST(CrtTest, LstrCopiesTruncateAndTerminate) {
  struct Case {
    const char* source;
    int max;
    const char* expected;
  } cases[] = {
      {"abcdef", 4, "abc"}, {"abc", 4, "abc"}, {"abcd", 4, "abc"}, {"abc", 1, ""}, {"", 4, ""},
  };
  for (const Case& c : cases) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(lstrcpyn(buffer, c.source, c.max), buffer);
    EXPECT_STREQ(buffer, c.expected) << c.source << " max " << c.max;
    // With max 1 only the terminator is written, at index 0, and index 1 must still hold '#'. The
    // largest max is 4, so this index stays inside the buffer.
    EXPECT_EQ(buffer[c.max], '#');  // nothing written past maxLength
  }
  char untouched[4] = "xyz";
  // A maximum of 0 leaves no room even for a terminator, so the old text has to survive.
  EXPECT_EQ(lstrcpyn(untouched, "abc", 0), untouched);
  EXPECT_STREQ(untouched, "xyz");
  EXPECT_EQ(lstrcpyn(nullptr, "abc", 4), nullptr);

  char buffer[16];
  EXPECT_EQ(lstrcpy(buffer, "ab"), buffer);
  EXPECT_EQ(lstrcat(buffer, "cd"), buffer);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(lstrlen(buffer), 4);
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
  EXPECT_EQ(lstrcat(buffer, nullptr), nullptr);
}

TEST(CrtTest, SecureCopies) {
  struct Case {
    const char* source;
    std::size_t count;
    errno_t result;
    const char* expected;
  } cases[] = {
      {"abc", 10, 0, "abc"},
      {"abcdef", 3, 0, "abc"},
      {"abcdef", _TRUNCATE, STRUNCATE, "abc"},
      {"abc", _TRUNCATE, 0, "abc"},
      {"abcd", 4, ERANGE, ""},
      {"abcd", 10, ERANGE, ""},
  };
  for (const Case& c : cases) {
    // Four bytes hold three characters and the terminator. So "abcd" with count 4 fails with
    // ERANGE, while "abcdef" with count 3 fits and with _TRUNCATE is cut to "abc". The preset text
    // proves that a failure really empties the buffer.
    char buffer[4] = "zz";
    EXPECT_EQ(strncpy_s(buffer, c.source, c.count), c.result) << c.source;
    EXPECT_STREQ(buffer, c.expected) << c.source;
  }
  char small[4];
  EXPECT_EQ(strcpy_s(small, "abc"), 0);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(strcpy_s(small, "abcd"), ERANGE);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(strcpy_s(small, sizeof small, nullptr), EINVAL);
  EXPECT_EQ(strcpy_s(nullptr, 4, "a"), EINVAL);
  EXPECT_EQ(strncpy_s(small, 0, "a", 1), EINVAL);
}

TEST(CrtTest, SnprintfLeavesTruncatedTextUnterminated) {
  struct Case {
    const char* text;
    int result;
    const char* stored;  // the bytes written, then '#' where nothing was
  } cases[] = {
      {"abc", 3, "abc\0#####"},
      {"abcd", 4, "abcd#####"},     // exactly count: stored whole, no terminator
      {"abcdefg", -1, "abcd#####"},  // longer: cut, no terminator, -1
      {"", 0, "\0########"},
  };
  for (const Case& c : cases) {
    char buffer[10];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(_snprintf(buffer, 4, "%s", c.text), c.result) << c.text;
    // Compared by length, because the stored bytes may contain a terminator in the middle or have
    // none at all.
    EXPECT_EQ(std::string(buffer, 9), std::string(c.stored, 9)) << c.text;
  }
  // With no buffer and a count of 0 the call only measures: five digits, not -1.
  EXPECT_EQ(_snprintf(nullptr, 0, "%d", 12345), 5);
  CString name("cam");
  char buffer[16];
  EXPECT_EQ(_snprintf(buffer, sizeof buffer, "%s-%d", name, 7), 5);
  EXPECT_STREQ(buffer, "cam-7");
}

TEST(CrtTest, SprintfSAndWsprintf) {
  char buffer[8];
  EXPECT_EQ(sprintf_s(buffer, "%d", 1234567), 7);
  EXPECT_STREQ(buffer, "1234567");
  // Seven digits and the terminator filled the 8 bytes exactly; an eighth digit no longer fits.
  EXPECT_EQ(sprintf_s(buffer, "%d", 12345678), -1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(sprintf_s(buffer, sizeof buffer, "%s", CString("ok")), 2);
  EXPECT_STREQ(buffer, "ok");
  EXPECT_EQ(sprintf_s(nullptr, 4, "x"), -1);

  char out[2048];
  EXPECT_EQ(wsprintf(out, "%s=%lu", CString("channel"), 16ul), 10);
  EXPECT_STREQ(out, "channel=16");
  std::string big(3000, 'w');
  EXPECT_EQ(wsprintf(out, "%s", big.c_str()), 1023);  // Windows' limit of 1024 bytes
  EXPECT_EQ(std::strlen(out), 1023u);
}

TEST(CrtTest, MemoryHelpersAndCountOf) {
  char data[8] = "abcdefg";
  // Source and destination share three bytes. A plain forward byte copy would repeat the first 'a'
  // instead of giving "aabcd".
  MoveMemory(data + 1, data, 4);  // overlapping
  EXPECT_STREQ(data, "aabcdfg");
  CopyMemory(data, "xy", 2);
  EXPECT_STREQ(data, "xybcdfg");
  // The length comes before the fill byte, the reverse of memset's order.
  FillMemory(data, 3, 'z');
  EXPECT_STREQ(data, "zzzcdfg");
  ZeroMemory(data, sizeof data);
  EXPECT_EQ(data[0], '\0');
  EXPECT_EQ(data[7], '\0');
  ZeroMemory(nullptr, 0);
  int numbers[17];
  static_assert(_countof(numbers) == 17);
  static_assert(_countof(data) == 8);
  (void)numbers;
}

}  // namespace
