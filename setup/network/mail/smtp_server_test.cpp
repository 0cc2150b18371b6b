// The mail client against a real SMTP server (npm's smtp-server, started
// by the test): the roads a user meets, in real time.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <tuple>

#include "platform/base/errors.h"
#include "setup/network/mail/smtp_connection.h"
#include "setup/network/mail/testing/scripted_smtp_peer.h"
#include "setup/network/mail/testing/smtp_test_server.h"

namespace {
namespace smtp_server_test_local {

using dvr::mail::testing::SmtpTestServer;

// The header compared with is built after the mail was sent, and on a real clock its second may
// differ. Both sides therefore get the same fixed Date line.
std::string WithoutDate(const std::string& text) {
  return std::regex_replace(text, std::regex("Date: [^\r]*\r\n"), "Date: -\r\n");
}

// Two To recipients, one Cc and one Bcc check the order of the envelope. The body has a lone dot
// and a line that already starts with two, so stuffing and its undoing must both be exact.
void FillMessage(CMailMessage& message) {
  message.m_From = CMailAddress("dvr@site.test", "Recorder 1");
  message.m_strSubject = "Motion on camera 3";
  message.AddRecipient(CMailAddress("guard@site.test"));
  message.AddRecipient(CMailAddress("boss@site.test", "Boss"));
  message.AddRecipient(CMailAddress("office@site.test"), CMailMessage::kCc);
  message.AddRecipient(CMailAddress("audit@site.test"), CMailMessage::kBcc);
  message.SetBody("Camera 3 saw motion.\r\n.\r\n..two dots\r\nend");
}

// The parameters are whether to use TLS and the login method's number.
class RealServerRoads : public ::testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(RealServerRoads, ConnectSendAndQuit) {
  auto [tls, method] = GetParam();
  SmtpTestServer server({.tls = tls});
  ASSERT_NE(server.Port(), 0);
  CMailMessage message;
  FillMessage(message);
  {
    CSMTPConnection smtp;
    ASSERT_TRUE(smtp.Connect("localhost", method, "dvr", "secret", tls ? 1 : 0, server.Port()))
        << GetLastError() << " " << smtp.GetLastReply().GetString();
    EXPECT_TRUE(smtp.SendMail(message)) << GetLastError() << " " << smtp.GetLastReply().GetString();
    EXPECT_TRUE(smtp.Disconnect());
  }
  // Indexed by the method number; entry 0, no login, only keeps the positions right.
  const char* methods[] = {"", "PLAIN", "LOGIN", "CRAM-MD5"};
  auto logins = server.Logins();
  // One entry means the login was accepted straight after HELO; the EHLO retry would have added a
  // second.
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].method, methods[method]);
  EXPECT_EQ(logins[0].user, "dvr");
  EXPECT_TRUE(logins[0].accepted);

  auto messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].from, "dvr@site.test");
  // SendMail goes through the kinds from To to Bcc, so the envelope lists them in that order, the
  // Bcc address included.
  EXPECT_EQ(messages[0].to,
            (std::vector<std::string>{"guard@site.test", "boss@site.test", "office@site.test", "audit@site.test"}));
  // What the client wrote, the server's undoing of the dot-stuffing aside.
  EXPECT_EQ(WithoutDate(messages[0].data),
            WithoutDate(std::string(message.BuildHeader())) + "Camera 3 saw motion.\r\n.\r\n..two dots\r\nend\r\n");
  if (tls) {
    EXPECT_EQ(server.TlsNames(), (std::vector<std::optional<std::string>>{"localhost"}));
  }
}

// GoogleTest does not allow a hyphen in a test name, hence "CramMd5" here. TLS with method 3
// becomes "TlsCramMd5".
std::string RoadName(const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
  const char* methods[] = {"", "Plain", "Login", "CramMd5"};
  return std::string(std::get<0>(info.param) ? "Tls" : "Tcp") + methods[std::get<1>(info.param)];
}

// Two transports times three methods give six tests.
INSTANTIATE_TEST_SUITE_P(PlainAndTls, RealServerRoads,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(CSMTPConnection::kAuthPlain, CSMTPConnection::kAuthLogin,
                                                              CSMTPConnection::kAuthCramMd5)),
                         RoadName);

// The server sees one attempt after HELO and one after EHLO, both with the same password, and then
// Connect gives up.
TEST(RealServer, AWrongPasswordFailsAfterTheOneEhloRetry) {
  SmtpTestServer server({});
  ASSERT_NE(server.Port(), 0);
  // Declared after the server and so destroyed before it: the session is still connected after the
  // failed login, and its QUIT finds the server running.
  CSMTPConnection smtp;
  EXPECT_FALSE(smtp.Connect("127.0.0.1", CSMTPConnection::kAuthLogin, "dvr", "wrong", 0, server.Port()));
  auto logins = server.Logins();
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_FALSE(logins[0].accepted);
  EXPECT_FALSE(logins[1].accepted);
}

// The server's answer is no TLS handshake, so Connect fails before it marks the session connected,
// and the destructor sends no QUIT. Login is optional here, so a missing login cannot be the
// cause.
TEST(RealServer, APlainServerOnTheTlsRoadFailsTheHandshake) {
  SmtpTestServer server({.authOptional = true});
  ASSERT_NE(server.Port(), 0);
  CSMTPConnection smtp;
  EXPECT_FALSE(smtp.Connect("127.0.0.1", CSMTPConnection::kAuthNone, "", "", 1, server.Port()));
  EXPECT_TRUE(server.Messages().empty());
}

// Server name indication carries host names, not literal addresses, so the server must record one
// connection without a name.
TEST(RealServer, NoSniForADottedAddress) {
  SmtpTestServer server({.tls = true, .authOptional = true});
  ASSERT_NE(server.Port(), 0);
  {
    CSMTPConnection smtp;
    ASSERT_TRUE(smtp.Connect("127.0.0.1", CSMTPConnection::kAuthNone, "", "", 1, server.Port()));
    EXPECT_TRUE(smtp.Disconnect());
  }
  EXPECT_EQ(server.TlsNames(), (std::vector<std::optional<std::string>>{std::nullopt}));
}

// The first read has room for 255 bytes of the 256-byte buffer, so more than 300 of the greeting
// remain. If only the socket were asked, it would look idle and the wait would end in a time-out.
TEST(RealServer, DecryptedBytesTheLibraryHoldsCountAsReadable) {
  // A greeting longer than the reader's first buffer comes in one TLS
  // record: what the first read leaves is held by the library, not the
  // socket, and must still be read at once.
  SmtpTestServer server({.tls = true, .authOptional = true}, std::string(600, 'g'));
  ASSERT_NE(server.Port(), 0);
  CSMTPConnection smtp;
  ASSERT_TRUE(smtp.Connect("127.0.0.1", CSMTPConnection::kAuthNone, "", "", 1, server.Port())) << GetLastError();
  EXPECT_TRUE(smtp.Disconnect());
}

TEST(RealServer, ATlsPeerThatNeverAnswersTimesOut) {
  // A peer that accepts the connection, reads the client's hello and never
  // answers: the handshake runs into the socket's time-out.
  dvr::mail::testing::ScriptedSmtpPeer silent({});
  {
    // The block closes the client's socket before the peer is finished, and the error is read
    // before the destructor runs.
    CSMTPConnection smtp;
    EXPECT_FALSE(smtp.Connect("127.0.0.1", CSMTPConnection::kAuthNone, "", "", 1, silent.Port()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(WSAETIMEDOUT));
  }
  silent.Finish();
}

}  // namespace smtp_server_test_local
}  // namespace
