#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "setup/core/app/corvane_app.h"

namespace corvane::core::testing {
namespace {

struct Parsed {
  int mode = 0;
  std::string address, user, password;
  int p = kDefaultPortP, t = kDefaultPortT, g = kDefaultPortG, s = kDefaultPortS;
  std::uint32_t caller = 0;

  // Builders for the table below.
  Parsed& Addr(const char* v) { address = v; return *this; }
  Parsed& User(const char* v) { user = v; return *this; }
  Parsed& Pass(const char* v) { password = v; return *this; }
  Parsed& Ports(int pp, int tt, int gg, int ss) { p = pp; t = tt; g = gg; s = ss; return *this; }
  Parsed& Caller(std::uint32_t v) { caller = v; return *this; }
};

Parsed Mode(int mode) {
  Parsed parsed;
  parsed.mode = mode;
  return parsed;
}

Parsed Parse(const char* line) {
  CCorvaneApp app;
  EXPECT_TRUE(app.ParseCommandLine(line));
  return Mode(app.m_nProgramMode)
      .Addr(app.m_strRemoteAddress.GetString())
      .User(app.m_strRemoteUser.GetString())
      .Pass(app.m_strRemotePassword.GetString())
      .Ports(app.m_nPortP, app.m_nPortT, app.m_nPortG, app.m_nPortS)
      .Caller(static_cast<std::uint32_t>(app.m_hCallerWnd));
}

void ExpectParsed(const char* line, const Parsed& want) {
  SCOPED_TRACE(line ? line : "(null)");
  const Parsed got = Parse(line);
  EXPECT_EQ(got.mode, want.mode);
  EXPECT_EQ(got.address, want.address);
  EXPECT_EQ(got.user, want.user);
  EXPECT_EQ(got.password, want.password);
  EXPECT_EQ(got.p, want.p);
  EXPECT_EQ(got.t, want.t);
  EXPECT_EQ(got.g, want.g);
  EXPECT_EQ(got.s, want.s);
  EXPECT_EQ(got.caller, want.caller);
}

}  // namespace

TEST(CommandLine, ModesAndValues) {
  struct Case {
    const char* line;
    Parsed want;
  };
  const int P = kDefaultPortP, T = kDefaultPortT, G = kDefaultPortG, S = kDefaultPortS;
  const Case cases[] = {
      {nullptr, Mode(0)},
      {"", Mode(0)},
      {"1", Mode(1)},
      {"1 ", Mode(0)},  // not exactly "1"
      {"/1", Mode(0)},  // a digit is no switch
      {"/Rhost /M", Mode(3).Addr("host")},
      {"/M /Rhost", Mode(3).Addr("host")},
      {"/Aop /Bsecret", Mode(0).User("op").Pass("secret")},  // no mode of their own
      {"/Rhost /P0", Mode(2).Addr("host")},                  // port P 0 becomes 3003
      {"/Rhost", Mode(2).Addr("host")},
      {"/Zx /Rhost", Mode(2).Addr("host")},                  // Z lies between A and t: skipped
      {"/zx", Mode(0)},                                      // z lies past t: skipped with its "/"
      {"/Rmy host", Mode(2).Addr("my")},                     // a value ends at a blank
      {"/Ra/Ab", Mode(2).Addr("a").User("b")},               // ... and at the next "/"
      {"/H131328", Mode(2).Caller(131328)},
      {"/T-5", Mode(2).Ports(P, -5, G, S)},
      {"/G12ab", Mode(2).Ports(P, T, 12, S)},
      {"/Sxyz", Mode(2).Ports(P, T, G, 0)},                  // no digits: 0
      {"/P1234567890", Mode(2).Ports(123456789, T, G, S)},   // nine characters; the "0" is skipped
      {"/R", Mode(2)},
      {"trailing /", Mode(0)},
      // The viewer's own line, with lower-case switches.
      {"/r10.1.1.1 /aadmin /bpw /G3000 /T3001 /S8800 /p3003", Mode(2).Addr("10.1.1.1").User("admin").Pass("pw")},
      {"/r10.1.1.1 /aadmin /bpw /G4000 /T4001 /S9800 /p4003",
       Mode(2).Addr("10.1.1.1").User("admin").Pass("pw").Ports(4003, 4001, 4000, 9800)},
  };
  for (const Case& c : cases) ExpectParsed(c.line, c.want);
}

TEST(CommandLine, OverLongTextValueKeeps254AndScansTheRest) {
  // "/M" hidden past character 254 of the value still counts.
  std::string value(300, 'x');
  value.replace(270, 2, "/M");
  const std::string line = "/R" + value;
  CCorvaneApp app;
  app.ParseCommandLine(line.c_str());
  EXPECT_EQ(app.m_nProgramMode, 3);
  EXPECT_EQ(std::string(app.m_strRemoteAddress.GetString()), std::string(254, 'x'));

  // Without it the rest is plain characters and the mode stays 2.
  CCorvaneApp plain;
  plain.ParseCommandLine(("/R" + std::string(300, 'y')).c_str());
  EXPECT_EQ(plain.m_nProgramMode, 2);
  EXPECT_EQ(plain.m_strRemoteAddress.GetLength(), 254);
}

TEST(CommandLine, RemoteModeUsesTheTemporaryFilesAndNamesTheRemoteUser) {
  CCorvaneApp remote;
  remote.ParseCommandLine("/r10.1.1.1 /aadmin /bpw");
  EXPECT_EQ(std::string(remote.m_strConfigFileName.GetString()), "tobrin.tmp");
  EXPECT_STRCASEEQ(remote.m_strUserTmpPath.GetString(), "C:\\Windows\\user.tmp");
  EXPECT_EQ(std::string(remote.m_strUserId.GetString()), "admin");

  CCorvaneApp local;
  local.ParseCommandLine("/Aop /Bsecret");
  EXPECT_EQ(std::string(local.m_strConfigFileName.GetString()), "Tobrin.dat");
  EXPECT_TRUE(local.m_strUserTmpPath.IsEmpty());
  EXPECT_TRUE(local.m_strUserId.IsEmpty());  // the login names the user in mode 0
}
}  // namespace corvane::core::testing
