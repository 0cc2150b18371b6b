/*
 * Checks the login body, the login verdict and the status reply header against exact byte
 * positions, and the camera state update against expected bit masks. The table-driven tests attach
 * the case's input or name to each expectation, so a failure shows which row broke. The verdict
 * and status header tests also write a header and read it back, which ties the writer's offsets to
 * the reader's.
 */
#include <gtest/gtest.h>

#include <string>

#include "netclient/protocol/login.h"
#include "netclient/protocol/status_reply.h"

namespace quorvel {
namespace {

TEST(Login, PasswordFieldCarriesTheSecurityNumberInBytes18And19) {
  struct Case {
    std::string password;
    int security;
  };
  // The passwords are 5, 18, 19 and 20 bytes long, so they fall below, at and above the 18-byte
  // limit. The last row also changes the security number, so a builder that always wrote the
  // default would fail.
  const Case cases[] = {
      {"short", kDefaultSecurity},
      {"eighteen-chars-pw!", kDefaultSecurity},
      {"nineteen-chars-pw!!", kDefaultSecurity},
      {"twenty-chars-passwd!", 0x1234},
  };
  for (const Case& k : cases) {
    auto body = BuildLoginBody("admin", k.password, k.security);
    std::string field(body.begin() + 20, body.end());
    std::string text = k.password.substr(0, 18);
    text.resize(18, '\0');
    EXPECT_EQ(field.substr(0, 18), text) << k.password;
    EXPECT_EQ(body[38], k.security & 0xFF) << k.password;
    EXPECT_EQ(body[39], (k.security >> 8) & 0xFF) << k.password;
  }
  auto body = BuildLoginBody("admin", "pw", kDefaultSecurity);
  EXPECT_EQ(body[38], 0xD9);  // 8153 = 0x1FD9, little-endian
  EXPECT_EQ(body[39], 0x1F);
}

TEST(Login, UserFieldIsZeroPaddedAndCutAtTwentyBytes) {
  // Of the 26 letters only "a" to "t" fit. Byte 20 is the first password byte, so a name that ran
  // over its field would leave "u" there instead of zero.
  auto full = BuildLoginBody("abcdefghijklmnopqrstuvwxyz", "", 0);
  EXPECT_EQ(std::string(full.begin(), full.begin() + 20), "abcdefghijklmnopqrst");
  EXPECT_EQ(full[20], 0);
  auto shorter = BuildLoginBody("bob", "", 0);
  EXPECT_EQ(std::string(shorter.begin(), shorter.begin() + 20), std::string("bob") + std::string(17, '\0'));
}

TEST(Login, VerdictAndRights) {
  struct Case {
    const char* header;
    LoginVerdict verdict;
    bool second;
    bool r0, r1, r4, r6;
  };
  // The third row has a 1 for rights 1, 4 and 6 only, so a shifted offset would show. The fourth
  // has 2, X, x and y at the carried rights, and none of them may count as set. The "NO" row
  // proves that a refusal leaves the rights false despite its ones, and the last row that the
  // letters are case-sensitive.
  const Case cases[] = {
      {"OK1111111", LoginVerdict::kAccepted, false, true, true, true, true},
      {"OO1000000", LoginVerdict::kAccepted, true, true, false, false, false},
      {"OK0100101", LoginVerdict::kAccepted, false, false, true, true, true},
      {"OK2X00x0y", LoginVerdict::kAccepted, false, false, false, false, false},
      {"NO1111111", LoginVerdict::kRefused, false, false, false, false, false},
      {"ok1111111", LoginVerdict::kIgnored, false, false, false, false, false},
  };
  for (const Case& k : cases) {
    LoginAnswer a = ReadLoginAnswer(reinterpret_cast<const BYTE*>(k.header));
    EXPECT_EQ(a.verdict, k.verdict) << k.header;
    EXPECT_EQ(a.second_login, k.second) << k.header;
    EXPECT_EQ(a.rights[0], k.r0) << k.header;
    EXPECT_EQ(a.rights[1], k.r1) << k.header;
    EXPECT_EQ(a.rights[4], k.r4) << k.header;
    EXPECT_EQ(a.rights[6], k.r6) << k.header;
  }

  BYTE header[62];
  // Right 3 is written as 1 here too, but the reader does not carry it, so it is not among the
  // expectations.
  WriteLoginAnswer(header, sizeof header, "OO", "1101001");
  LoginAnswer a = ReadLoginAnswer(header);
  EXPECT_EQ(a.verdict, LoginVerdict::kAccepted);
  EXPECT_TRUE(a.second_login);
  EXPECT_TRUE(a.rights[0] && a.rights[1] && !a.rights[4] && a.rights[6]);
}

TEST(StatusReply, HeaderFields) {
  struct Case {
    std::string header;
    int version;
    bool newer, option, board_flag;
    int board;
  };
  // Starts from 30 zero digits and overwrites fields in place. The arguments must be exactly 5, 2
  // and 2 characters long; any other length would shift the fields behind them.
  auto make = [](const char* version5, char option, const char* flag, const char* family) {
    std::string h(30, '0');
    h.replace(0, 5, version5);
    h[11] = option;
    h.replace(26, 2, flag);
    h.replace(28, 2, family);
    return h;
  };
  // The first character is not part of the version: "91011" gives 1011 and "X1003" gives 1003,
  // while "0ab12" gives 0. The board flag needs both of its digits to be 1. Board types 15 and 16
  // stand on either side of the limit, and 16 becomes -1, as letters do.
  const Case cases[] = {
      {make("91011", '1', "11", "00"), 1011, true, true, true, 0},
      {make("01002", '0', "10", "15"), 1002, false, false, false, 15},
      {make("X1003", '2', "01", "07"), 1003, true, false, false, 7},
      {make("00999", '1', "11", "16"), 999, false, true, true, -1},
      {make("0ab12", '1', "11", "ZZ"), 0, false, true, true, -1},
  };
  for (const Case& k : cases) {
    StatusHeader s = ReadStatusHeader(reinterpret_cast<const BYTE*>(k.header.data()));
    EXPECT_EQ(s.network_version, k.version) << k.header;
    EXPECT_EQ(s.newer_family, k.newer) << k.header;
    EXPECT_EQ(s.option_flag, k.option) << k.header;
    EXPECT_EQ(s.board_flag, k.board_flag) << k.header;
    EXPECT_EQ(s.board_type, k.board) << k.header;
  }

  BYTE written[kStatusHeaderLength];
  WriteStatusHeader(written, 1011, true, true, 5, 16);
  StatusHeader s = ReadStatusHeader(written);
  EXPECT_EQ(s.network_version, 1011);
  EXPECT_TRUE(s.option_flag && s.board_flag);
  EXPECT_EQ(s.board_type, 5);
}

TEST(StatusReply, CameraStatesStayWithinThirtyTwoCameras) {
  struct Case {
    const char* name;
    DWORD before;
    std::string body;
    int length;
    DWORD after, turned_off;
  };
  const std::string forty = std::string(32, '1') + "11111111";
  // Character i stands for bit i, so "1101" gives 1 + 2 + 8 = 0xB. The turned-off mask holds the
  // bits set before and clear after: 0x7 with "1x0" leaves 0x1 and reports 0x6. The 40-character
  // body has ones past bit 31, which must have no effect, and a negative length must leave the
  // mask as it was.
  const Case cases[] = {
      {"four cameras", 0, "1101", 4, 0xB, 0},
      {"shorter body clears the rest", 0xFFFFFFFF, "11", 2, 0x3, 0xFFFFFFFC},
      {"body beyond 32 cameras", 0, forty, 40, 0xFFFFFFFF, 0},
      {"not the digit 1", 0x7, "1x0", 3, 0x1, 0x6},
      {"negative length", 0x5, "", -1, 0x5, 0},
  };
  for (const Case& k : cases) {
    DWORD available = k.before;
    DWORD off = ApplyCameraStates(reinterpret_cast<const BYTE*>(k.body.data()), k.length, &available);
    EXPECT_EQ(available, k.after) << k.name;
    EXPECT_EQ(off, k.turned_off) << k.name;
  }
}

}  // namespace
}  // namespace quorvel
