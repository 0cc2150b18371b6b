/*
 * Exercises CString by kind of operation: construction, ownership, indexing, search, editing,
 * formatting and raw buffer access. Several tests walk a local array of cases and stream the
 * inputs into the failure message, so a failing row names itself. EXPECT_STREQ reads a CString
 * through its const char* conversion and stops at the first zero byte, which is why lengths are
 * checked separately where they matter. Each test builds its own strings, so none relies on
 * another having run.
 */
#include "platform/base/string_class.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(CStringTest, ConstructsFromEachSource) {
  EXPECT_STREQ(CString(), "");
  EXPECT_STREQ(CString(static_cast<const char*>(nullptr)), "");
  EXPECT_STREQ(CString("abc"), "abc");
  EXPECT_STREQ(CString("abcdef", 3), "abc");
  EXPECT_STREQ(CString("abc", -2), "");
  EXPECT_STREQ(CString('x', 4), "xxxx");
  EXPECT_STREQ(CString('x', 0), "");
  EXPECT_STREQ(CString(std::string("from std")), "from std");
  // The explicit length carries the copy past the embedded zero: GetLength is 3 and 'b' sits at
  // index 2, where EXPECT_STREQ would see only "a".
  CString embedded("a\0b", 3);
  EXPECT_EQ(embedded.GetLength(), 3);
  EXPECT_EQ(embedded.GetAt(2), 'b');
}

TEST(CStringTest, CopiesAreIndependentAndMovesLeaveEmpty) {
  CString a("shared?");
  CString b = a;
  b.SetAt(0, 'S');
  EXPECT_STREQ(a, "shared?");
  EXPECT_STREQ(b, "Shared?");
  CString c = std::move(b);
  EXPECT_STREQ(c, "Shared?");
  EXPECT_TRUE(b.IsEmpty());  // NOLINT(bugprone-use-after-move): defined as empty
  c.Empty();
  EXPECT_EQ(c.GetLength(), 0);
  EXPECT_STREQ(c, "");
}

TEST(CStringTest, CharacterAccessOutsideTheTextIsHarmless) {
  CString s("abc");
  EXPECT_EQ(s.GetAt(-1), '\0');
  EXPECT_EQ(s.GetAt(3), '\0');
  EXPECT_EQ(s[std::size_t{1}], 'b');
  EXPECT_EQ(s[INT_PTR{2}], 'c');
  // The index is compared by value whatever its type, so a signed -1 counts as below 0 and an
  // unsigned 3 as not below the length 3; both answer '\0'.
  EXPECT_EQ(s[long{-1}], '\0');
  EXPECT_EQ(s[std::size_t{3}], '\0');
  s.SetAt(3, 'x');
  s.SetAt(-1, 'x');
  s.SetAt(1, 'B');
  EXPECT_STREQ(s, "aBc");
  CString empty;
  empty.SetAt(0, 'x');  // must not write into the shared empty text
  EXPECT_STREQ(CString(), "");
}

TEST(CStringTest, AssignmentAndConcatenationHandleTheirOwnText) {
  CString s("0123456789");
  s = s.GetString() + 4;  // source inside the destination
  EXPECT_STREQ(s, "456789");
  // The source is the text being grown, so it must stay readable until its 6 bytes have been
  // copied behind the first 6.
  s += s;
  EXPECT_STREQ(s, "456789456789");
  s = 'z';
  EXPECT_STREQ(s, "z");
  CString built;
  for (int i = 0; i < 1000; ++i) built += static_cast<char>('a' + i % 26);
  EXPECT_EQ(built.GetLength(), 1000);
  // The last two appends are i = 998 and 999; modulo 26 these give 10 and 11, hence 'k' and 'l'.
  EXPECT_EQ(built.Right(2), CString("kl"));

  CString x("x");
  EXPECT_STREQ(x + "y", "xy");
  EXPECT_STREQ("w" + x, "wx");
  EXPECT_STREQ(x + x, "xx");
  EXPECT_STREQ(x + '!', "x!");
  EXPECT_STREQ('<' + x, "<x");
  EXPECT_STREQ(x + static_cast<const char*>(nullptr), "x");
}

TEST(CStringTest, ComparisonsWorkWithTextOnEitherSide) {
  CString b("b");
  EXPECT_TRUE(b == "b");
  // Only operators with a CString on the left are declared for const char*; C++20 reverses
  // operator== and operator<=> for text on the left, and derives !=, < and the rest from them.
  EXPECT_TRUE("b" == b);
  EXPECT_TRUE(b != "a");
  EXPECT_TRUE("a" != b);
  EXPECT_TRUE(b < "c");
  EXPECT_TRUE("a" < b);
  EXPECT_TRUE(b > CString("a"));
  EXPECT_TRUE(b <= "b" && b >= "b");
  EXPECT_TRUE(CString() == static_cast<const char*>(nullptr));
  EXPECT_EQ(b.Compare("a"), 1);
  EXPECT_EQ(b.Compare("b"), 0);
  // A proper prefix sorts first, and the result is exactly -1, not just some negative number as
  // strcmp may give.
  EXPECT_EQ(b.Compare("bb"), -1);
  EXPECT_EQ(CString("\xC3\xA9").Compare("z"), 1);  // bytes compare unsigned
  EXPECT_EQ(b.Collate("b"), 0);
}

TEST(CStringTest, CompareNoCaseFoldsAsciiOnly) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"Camera", "CAMERA", 0}, {"camera1", "CAMERA2", -1}, {"abc", "AB", 1},     {"", "", 0},
      {"[", "a", -1},  // '[' sits between 'Z' and 'a': folding goes to lower case
      {"\xC3\x89", "\xC3\xA9", -1},  // É and é are different bytes, not folded
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CString(c.a).CompareNoCase(c.b), c.expected) << c.a << " vs " << c.b;
  }
}

TEST(CStringTest, FindTable) {
  // An empty needle is found at start itself, even at 6, the length of "abcabc"; start 7 lies
  // outside and answers -1. The "aaa" row shows that a match may begin exactly at start.
  struct Case {
    const char* text;
    const char* needle;
    int start;
    int expected;
  } cases[] = {
      {"abcabc", "bc", 0, 1}, {"abcabc", "bc", 2, 4},  {"abcabc", "bc", 5, -1}, {"abcabc", "x", 0, -1},
      {"abcabc", "", 3, 3},   {"abcabc", "", 6, 6},    {"abcabc", "a", 7, -1},  {"abcabc", "a", -1, -1},
      {"", "a", 0, -1},       {"aaa", "aa", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CString(c.text).Find(c.needle, c.start), c.expected) << c.text << " / " << c.needle << " @" << c.start;
  }
  CString s("a.b.c");
  EXPECT_EQ(s.Find('.'), 1);
  EXPECT_EQ(s.Find('.', 2), 3);
  EXPECT_EQ(s.Find('.', 4), -1);
  EXPECT_EQ(s.Find('.', 5), -1);
  EXPECT_EQ(s.Find('.', -3), -1);
  EXPECT_EQ(s.ReverseFind('.'), 3);
  EXPECT_EQ(s.ReverseFind('x'), -1);
  EXPECT_EQ(CString().ReverseFind('a'), -1);
  // Position in the text decides, not order in the set: 'b' at 2 comes before 'c' at 4.
  EXPECT_EQ(s.FindOneOf("cb"), 2);
  EXPECT_EQ(s.FindOneOf("xyz"), -1);
  EXPECT_EQ(s.FindOneOf(""), -1);
}

TEST(CStringTest, MidLeftRightClampLikeMfc) {
  // A negative first becomes 0 without shortening count, so {-3, 2} gives "ab" rather than an
  // empty string. A count that runs past the end is cut: {4, 10} leaves "ef".
  struct Case {
    int first;
    int count;
    const char* mid;
  } mids[] = {
      {0, 3, "abc"}, {2, 2, "cd"}, {4, 10, "ef"}, {-3, 2, "ab"}, {6, 1, ""}, {9, 1, ""}, {2, -1, ""}, {0, 0, ""},
  };
  CString s("abcdef");
  for (const Case& c : mids) EXPECT_STREQ(s.Mid(c.first, c.count), c.mid) << c.first << "," << c.count;
  EXPECT_STREQ(s.Mid(3), "def");
  EXPECT_STREQ(s.Mid(-1), "abcdef");
  EXPECT_STREQ(s.Mid(7), "");
  EXPECT_STREQ(s.Left(2), "ab");
  EXPECT_STREQ(s.Left(-1), "");
  EXPECT_STREQ(s.Left(99), "abcdef");
  EXPECT_STREQ(s.Right(2), "ef");
  EXPECT_STREQ(s.Right(-1), "");
  EXPECT_STREQ(s.Right(99), "abcdef");
}

TEST(CStringTest, TrimTable) {
  enum Mode { kBoth, kLeft, kRight };
  struct Case {
    const char* text;
    Mode mode;
    const char* set;  // null: white space; one character: the char overload
    const char* expected;
  } cases[] = {
      {" \t\r\n a b \v\f", kBoth, nullptr, "a b"},
      {"  a  ", kLeft, nullptr, "a  "},
      {"  a  ", kRight, nullptr, "  a"},
      {"    ", kBoth, nullptr, ""},
      {"", kBoth, nullptr, ""},
      {"xxaxx", kBoth, "x", "a"},
      {"xxaxx", kLeft, "x", "axx"},
      {"xxaxx", kRight, "x", "xxa"},
      {"-=a=-", kBoth, "=-", "a"},
      {"-=a=-", kLeft, "=-", "a=-"},
      {"-=a=-", kRight, "=-", "-=a"},
      {"abc", kBoth, "", "abc"},
  };
  for (const Case& c : cases) {
    CString s(c.text);
    // One-character sets go to the char overload and other sets to the const char* overload,
    // including the empty set, which trims nothing. The null test comes first so that strlen never
    // gets a null pointer.
    bool oneChar = c.set && std::strlen(c.set) == 1;
    switch (c.mode) {
      case kBoth: !c.set ? s.Trim() : oneChar ? s.Trim(c.set[0]) : s.Trim(c.set); break;
      case kLeft: !c.set ? s.TrimLeft() : oneChar ? s.TrimLeft(c.set[0]) : s.TrimLeft(c.set); break;
      case kRight: !c.set ? s.TrimRight() : oneChar ? s.TrimRight(c.set[0]) : s.TrimRight(c.set); break;
    }
    EXPECT_STREQ(s, c.expected) << "[" << c.text << "] mode " << c.mode;
  }
}

TEST(CStringTest, ReplaceTable) {
  // Matches are taken from left to right without overlap, so "aaa" holds "aa" once and becomes
  // "ba". Inserted text is not searched again, or "x" to "xx" would never end. An empty pattern
  // matches nothing, and a null replacement deletes the match.
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    int count;
    const char* expected;
  } cases[] = {
      {"a.b.c", ".", "::", 2, "a::b::c"}, {"aaa", "aa", "b", 1, "ba"},     {"abc", "x", "y", 0, "abc"},
      {"abc", "", "y", 0, "abc"},         {"abcabc", "abc", "", 2, ""},    {"path\\to\\file", "\\", "/", 2, "path/to/file"},
      {"xx", "x", "xx", 2, "xxxx"},       {"abc", "b", nullptr, 1, "ac"},
  };
  for (const Case& c : cases) {
    CString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
    EXPECT_STREQ(s, c.expected) << c.text;
  }
  CString chars("a-b-c");
  EXPECT_EQ(chars.Replace('-', '+'), 2);
  EXPECT_STREQ(chars, "a+b+c");
  CString self("abab");
  EXPECT_EQ(self.Replace(self.GetString() + 2, "X"), 2);  // the pattern lives in the string itself
  EXPECT_STREQ(self, "XX");
}

TEST(CStringTest, EditingMembers) {
  CString s("a-b--c");
  EXPECT_EQ(s.Remove('-'), 3);
  EXPECT_STREQ(s, "abc");
  EXPECT_EQ(s.Insert(1, "XY"), 5);
  EXPECT_STREQ(s, "aXYbc");
  // Insert clamps its index: -5 puts '<' at the front and 99 puts '>' at the end.
  EXPECT_EQ(s.Insert(-5, '<'), 6);
  EXPECT_EQ(s.Insert(99, '>'), 7);
  EXPECT_STREQ(s, "<aXYbc>");
  // The inserted text is the string itself, so it has to be read as it was before the tail moves:
  // 7 + 7 = 14.
  EXPECT_EQ(s.Insert(1, s), 14);
  EXPECT_STREQ(s, "<<aXYbc>aXYbc>");
  CString d("abcdef");
  EXPECT_EQ(d.Delete(1, 2), 4);
  EXPECT_STREQ(d, "adef");
  // The count is cut to the two bytes left after index 2.
  EXPECT_EQ(d.Delete(2, 99), 2);
  EXPECT_STREQ(d, "ad");
  EXPECT_EQ(d.Delete(5), 2);
  EXPECT_EQ(d.Delete(0, 0), 2);
  // A negative index counts as 0 and the count stays 1, so 'a' goes.
  EXPECT_EQ(d.Delete(-1, 1), 1);
  EXPECT_STREQ(d, "d");

  CString c("Mixed Case 123 \xC3\xA9");
  // Each call changes a temporary copy, which keeps c in mixed case for the next line.
  EXPECT_STREQ(CString(c).MakeUpper(), "MIXED CASE 123 \xC3\xA9");
  EXPECT_STREQ(CString(c).MakeLower(), "mixed case 123 \xC3\xA9");
  EXPECT_STREQ(CString("abc").MakeReverse(), "cba");
  // Multi-byte characters stay whole: "aé€" reversed is "€éa".
  EXPECT_STREQ(CString("a\xC3\xA9\xE2\x82\xAC").MakeReverse(), "\xE2\x82\xAC\xC3\xA9" "a");

  CString span("123abc456");
  EXPECT_STREQ(span.SpanIncluding("0123456789"), "123");
  EXPECT_STREQ(span.SpanExcluding("abc"), "123");
  // The span must begin at index 0; '1' is not in the set, so the later "abc" does not count.
  EXPECT_STREQ(span.SpanIncluding("abc"), "");
  EXPECT_STREQ(span.SpanExcluding("xyz"), "123abc456");
}

// Collects tokens until Tokenize sets start to -1. The loop tests start right after each call, so
// the empty result of the final call is not stored. The last real token must therefore come back
// with start other than -1: for "a,b", only the third call ends the loop.
std::vector<std::string> TokensOf(const char* text, const char* delimiters, int start = 0) {
  std::vector<std::string> tokens;
  CString s(text);
  int guard = 0;
  for (CString t = s.Tokenize(delimiters, start); start != -1; t = s.Tokenize(delimiters, start)) {
    tokens.emplace_back(t.GetString());
    if (++guard > 100) break;  // a loop that never ends is the fault under test
  }
  return tokens;
}

TEST(CStringTest, TokenizeTable) {
  using V = std::vector<std::string>;
  // The parentheses around V{...} keep the preprocessor from splitting the macro argument at the
  // commas.
  EXPECT_EQ(TokensOf("  a,b;;c  ", ",; "), (V{"a", "b", "c"}));
  EXPECT_EQ(TokensOf("a,b", ","), (V{"a", "b"}));
  EXPECT_EQ(TokensOf(",,,", ","), V{});
  EXPECT_EQ(TokensOf("", ","), V{});
  EXPECT_EQ(TokensOf("one two", ""), V{"one two"});  // ends, unlike MFC, which repeats forever
  EXPECT_EQ(TokensOf("one two", nullptr), V{"one two"});
  EXPECT_EQ(TokensOf("a b c", " ", 2), (V{"b", "c"}));
  EXPECT_EQ(TokensOf("a b c", " ", 99), V{});
  EXPECT_EQ(TokensOf("a b c", " ", -1), V{});
}

TEST(CStringTest, FormatHasPrintfRulesAndAnyLength) {
  CString s;
  // 2.25 is exact in binary, so one decimal is a tie that rounds to the even digit, 2.2; %05 then
  // pads it to "002.2".
  s.Format("%d-%05.1f-%x-%s-%c", -7, 2.25, 255, "txt", 'Q');
  EXPECT_STREQ(s, "-7-002.2-ff-txt-Q");
  std::string big(10000, 'z');
  s.Format("[%s]", big.c_str());
  EXPECT_EQ(s.GetLength(), 10002);
  EXPECT_EQ(s.Mid(1, 10000), CString(big));
  s.AppendFormat("%s", "!");
  EXPECT_EQ(s.Right(2), CString("]!"));
  s.Format("");
  EXPECT_TRUE(s.IsEmpty());
  s.Format(nullptr);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringTest, FormatPrintsCStringArgumentsAsText) {
  CString name("camera 3");
  CString s;
  s.Format("%s on %s", name, CString("channel 2"));
  EXPECT_STREQ(s, "camera 3 on channel 2");
  // The argument points into the text being replaced, so the result must be complete before the
  // old text is released.
  s.Format("<%s>", s);  // the string is its own argument
  EXPECT_STREQ(s, "<camera 3 on channel 2>");
  s.AppendFormat("%s%s", s, s);
  // The string is 23 bytes long, and appending it twice makes 69.
  EXPECT_EQ(s.GetLength(), 3 * 23);
  s.Format("%08X", HWND(0x1234));
  EXPECT_STREQ(s, "00001234");
  static_assert(std::is_same_v<decltype(dvr::PrintfArg(name)), const char*>);
}

TEST(CStringTest, GetBufferAndReleaseBuffer) {
  CString s("abc");
  char* p = s.GetBuffer(100);
  // GetBuffer keeps "abc", so writing at offset 3 extends it. strcpy also writes the terminator
  // that ReleaseBuffer looks for: 3 + 5 = 8.
  std::strcpy(p + 3, "defgh");
  s.ReleaseBuffer();
  EXPECT_STREQ(s, "abcdefgh");
  EXPECT_EQ(s.GetLength(), 8);

  p = s.GetBuffer(10);
  p[0] = 'X';
  s.ReleaseBuffer(2);
  EXPECT_STREQ(s, "Xb");

  // A caller that fills the whole buffer and forgets the terminator still
  // gets a string no longer than the buffer it was given.
  CString full;
  p = full.GetBuffer(4);
  std::memset(p, 'q', 4);
  full.ReleaseBuffer(-1);
  EXPECT_STREQ(full, "qqqq");
  full.ReleaseBuffer(1'000'000);
  // The exact clamped length is left open; what counts is that the stored length and the
  // terminator agree.
  EXPECT_EQ(std::strlen(full), static_cast<std::size_t>(full.GetLength()));

  CString fixed("ab");
  p = fixed.GetBufferSetLength(5);
  EXPECT_EQ(fixed.GetLength(), 5);
  EXPECT_EQ(p[4], '\0');
  // Fills the three zero bytes behind "ab", so ReleaseBuffer finds no '\0' before index 5.
  std::memcpy(p + 2, "cde", 3);
  fixed.ReleaseBuffer();
  EXPECT_STREQ(fixed, "abcde");
  fixed.GetBufferSetLength(1);
  EXPECT_STREQ(fixed, "a");

  CString empty;
  p = empty.GetBuffer(0);  // writable even for the empty string
  p[0] = '\0';
  empty.ReleaseBuffer();
  EXPECT_TRUE(empty.IsEmpty());
}

}  // namespace
