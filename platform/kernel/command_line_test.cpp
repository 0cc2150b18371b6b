/*
 * Compares split command lines with expected word lists, first for whole lines and then for the
 * arguments part alone. Words keeps the expected lists short.
 */
#include <gtest/gtest.h>

#include "platform/kernel/command_line.h"

namespace {

using Words = std::vector<std::string>;

// The cases tell no words at all from one empty word: a blank line gives an empty list, while a
// quoted nothing after the program gives "".
TEST(CommandLine, SplitsAsWindowsDoes) {
  struct Case {
    const char* line;
    Words words;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"Corvane.exe", {"Corvane.exe"}},
      {"  Corvane.exe  /S   /T\t", {"Corvane.exe", "/S", "/T"}},
      {"\"C:\\Program Files\\DVR\\Corvane.exe\" /H 1234", {"C:\\Program Files\\DVR\\Corvane.exe", "/H", "1234"}},
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p a\"b c\"d", {"p", "ab cd"}},
      {"p \"\"", {"p", ""}},
      {"p \"\" x", {"p", "", "x"}},
      {"p a\\\\b", {"p", "a\\\\b"}},                // backslashes without a quote are literal
      {"p a\\\"b", {"p", "a\"b"}},                  // \"  -> "
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},          // \\" -> \ and a quote
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},            // \\\" -> \"
      {"p \"a \"\" b\"", {"p", "a \" b"}},          // "" inside quotes -> "
      {"p \"C:\\dir\\\\\" next", {"p", "C:\\dir\\", "next"}},
      {"\"C:\\a b\\\"x y", {"C:\\a b\\x", "y"}},    // program name takes no escapes
      {"p \"unterminated arg", {"p", "unterminated arg"}},
  };
  for (const auto& c : cases) EXPECT_EQ(dvr::SplitCommandLine(c.line), c.words) << c.line;
}

TEST(CommandLine, ArgumentsAloneUseTheArgumentRules) {
  // The first word follows the escape rules here. SplitCommandLine would take the same text as a
  // program name and return the single word a\b c.
  EXPECT_EQ(dvr::SplitArguments("\"a\\\"b\" c"), (Words{"a\"b", "c"}));
  EXPECT_EQ(dvr::SplitArguments("  /R 192.168.0.5  "), (Words{"/R", "192.168.0.5"}));
  EXPECT_EQ(dvr::SplitArguments(""), Words{});
}

}  // namespace
