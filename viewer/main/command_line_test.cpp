// The viewer's command line: switches, values, defaults and cuts.
#include <gtest/gtest.h>

#include <string>

#include "viewer/main/lyskor_app.h"

namespace {

struct Parsed {
  int complete;
  std::string profile, address, user, password;
  int ports[kCmdPortCount];
};

// Runs the parser on buffers of exactly the field sizes it cuts to. They are left unset on
// purpose: the parser ends all four strings before it looks at the line, so even a null line
// yields empty ones.
Parsed Parse(const char* line) {
  Parsed out{};
  char profile[kCmdProfileSize], address[kCmdAddressSize], user[kCmdUserSize], password[kCmdPasswordSize];
  out.complete = CLyskorApp::ParseCommandLine(line, profile, address, user, password, out.ports);
  out.profile = profile;
  out.address = address;
  out.user = user;
  out.password = password;
  return out;
}

// The result is 1 only when all four text switches had a value at some point: bits 1, 2, 4 and 8
// add up to 15. In "/x5" only the slash and the letter are skipped as a switch; the 5 is then
// passed over as plain text.
TEST(LyskorCommandLine, SwitchesValuesAndCompleteness) {
  struct Case {
    const char* line;
    int complete;
    const char* profile;
    const char* address;
    const char* user;
    const char* password;
  } cases[] = {
      {"/Dp /A10.0.0.5 /Uadm /Ppw", 1, "p", "10.0.0.5", "adm", "pw"},
      {"/dp/ax/uy/pz", 1, "p", "x", "y", "z"},
      {"/Dp /Ax /Uy /P", 0, "p", "x", "y", ""},
      {"/Dp /Ax /Uy /Pz /P", 1, "p", "x", "y", ""},  // a bit once set stays set
      {"/Dold /Dnew /Ax /Uy /Pz", 1, "new", "x", "y", "z"},
      {"/x5 /9 /Dp", 0, "p", "", "", ""},
      {"", 0, "", "", "", ""},
      {nullptr, 0, "", "", "", ""},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.line);
    const char* line = c.line ? c.line : "(null)";
    EXPECT_EQ(p.complete, c.complete) << line;
    EXPECT_EQ(p.profile, c.profile) << line;
    EXPECT_EQ(p.address, c.address) << line;
    EXPECT_EQ(p.user, c.user) << line;
    EXPECT_EQ(p.password, c.password) << line;
  }
}

// A value ends at a space or a slash, so "/3 9000" gives port 3 an empty value, read as 0, and the
// 9000 is ignored. "/57" is switch 5 with value 7.
TEST(LyskorCommandLine, PortsTakeTheirNumbersOrDefaults) {
  struct Case {
    const char* line;
    int ports[kCmdPortCount];
  } cases[] = {
      {"", {3000, 3001, 8800, 3003, 3007}},
      {"/Dp", {3000, 3001, 8800, 3003, 3007}},
      {"/1", {0, 3001, 8800, 3003, 3007}},
      {"/1 /2", {0, 0, 8800, 3003, 3007}},
      {"/39000", {3000, 3001, 9000, 3003, 3007}},
      {"/3 9000", {3000, 3001, 0, 3003, 3007}},
      {"/15/2 6/57", {5, 0, 8800, 3003, 7}},  // the digit after "/" is the switch
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.line);
    for (int i = 0; i < kCmdPortCount; ++i) EXPECT_EQ(p.ports[i], c.ports[i]) << c.line << " port " << i + 1;
  }
}

TEST(LyskorCommandLine, LongValuesAreCutToTheirFields) {
  const std::string longValue(300, 'a');
  // A value is first held to 254 characters, then cut to its field less the terminator: 300 become
  // 49 for the address and 19 for the profile. The 19-letter user just fits, the 20-letter
  // password loses one. "/U" follows the profile without a space because a slash ends a value too.
  const std::string line = "/A" + longValue + " /D" + longValue + "/U" + std::string(19, 'u') + " /P" +
                           std::string(20, 'p') + " /1" + std::string(300, '7');
  const Parsed p = Parse(line.c_str());
  EXPECT_EQ(p.complete, 1);
  EXPECT_EQ(p.address, std::string(49, 'a'));
  EXPECT_EQ(p.profile, std::string(19, 'a'));
  EXPECT_EQ(p.user, std::string(19, 'u'));
  EXPECT_EQ(p.password, std::string(19, 'p'));
  // Bytes of every value, a lone slash at the end: nothing read past the line.
  std::string bytes;
  // Starts at 1 because a zero byte would end the line early. The address takes bytes 1 to 31 and
  // stops at the space; only its bit is set, hence the 0.
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  EXPECT_EQ(Parse(("/A" + bytes + "/").c_str()).complete, 0);
}

}  // namespace
