// The mail client's dialogue against the scripted peer: exact bytes, reply
// reading, time-outs and the refusals a real server cannot be made to give
// on demand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/net/winsock.h"
#include "setup/network/mail/smtp_connection.h"
#include "setup/network/mail/testing/scripted_smtp_peer.h"

namespace {

using dvr::mail::testing::ScriptedSmtpPeer;
using Script = std::vector<ScriptedSmtpPeer::Step>;
constexpr std::int64_t kStart = 1783684800LL * 1'000'000;  // Fri, 10 Jul 2026 12:00:00 UTC

ScriptedSmtpPeer::Step Reply(std::string bytes) { return ScriptedSmtpPeer::Reply(std::move(bytes)); }
ScriptedSmtpPeer::Step Line() { return ScriptedSmtpPeer::ReadLine(); }

// Joins partial scripts in the order given, so a case can start with Greeted() and list only the
// steps that follow it.
Script Concat(std::initializer_list<Script> parts) {
  Script all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Greeting and HELO answered.
Script Greeted() { return {Reply("220 mail.test ESMTP\r\n"), Line(), Reply("250 mail.test\r\n")}; }

// Builds the greeting from the same gethostname call and 100-byte limit as SendHello, so the exact
// comparisons hold on a machine of any name. The buffer is zeroed and one byte longer than the
// limit, which keeps a cut-off name terminated.
std::string Hello(const char* verb) {
  char host[101] = {};
  gethostname(host, 100);
  return std::string(verb) + " " + host + "\r\n";
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search resumes one character after the last hit, so overlapping hits count too: "aa" is
  // found twice in "aaa".
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// What one run leaves behind for the checks. `error` means something only when `result` is FALSE,
// because the client sets the last error on failure and does not clear it on success.
struct Session {
  BOOL result = FALSE;
  DWORD error = 0;
  std::uint64_t elapsedMs = 0;  // virtual time the action took
  std::string sent;             // every byte the client sent, QUIT of the destructor included
  CString lastReply;
};

// Runs the client against a scripted peer on virtual time, so the 250 ms polls and the 2000 ms
// time-out can be checked as exact numbers without real waiting. The zone is fixed as well,
// because the Date header is compared byte for byte.
class SmtpDialogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. The
    // comma makes both assignments depend on the if.
    if (const char* old = std::getenv("TZ")) oldTz_ = old, hadTz_ = true;
    setenv("TZ", "UTC0", 1);
    // The C library takes up a changed TZ here; without the call local time could still follow the
    // old zone.
    tzset();
    // Each test starts the clock again at kStart, so the time used by an earlier test cannot shift
    // its Date line.
    dvr::clock::UseVirtualTime(kStart);
  }
  void TearDown() override {
    // A TZ that was unset is not the same as an empty one, so the flag decides between restoring
    // and removing it.
    if (hadTz_) setenv("TZ", oldTz_.c_str(), 1); else unsetenv("TZ");
    tzset();
  }

  // Plays `script` to a fresh client while `action` drives it, then gathers the outcome. The peer
  // outlives the client, so whatever the client's destructor sends still has a receiver.
  static Session Run(Script script, const std::function<BOOL(CSMTPConnection&, int port)>& action) {
    ScriptedSmtpPeer peer(std::move(script));
    Session session;
    {
      // The inner block ends the client before peer.Finish(). A session still connected sends its
      // QUIT there, and that is how the line gets into `sent`.
      CSMTPConnection smtp;
      std::uint64_t start = dvr::clock::MonotonicMs();
      session.result = action(smtp, peer.Port());
      // Read straight after the action: later calls, and above all the QUIT in the destructor,
      // could replace the error under test.
      session.error = GetLastError();
      session.elapsedMs = dvr::clock::MonotonicMs() - start;
      session.lastReply = smtp.GetLastReply();
    }
    session.sent = peer.Finish();
    return session;
  }

 private:
  std::string oldTz_;
  bool hadTz_ = false;
};

// One recipient of each kind gives three RCPT commands, while the Bcc address must stay out of the
// header lines.
void FillMessage(CMailMessage& message) {
  message.m_From = CMailAddress("dvr@site.test", "Recorder");
  message.m_strSubject = "Alarm";
  message.AddRecipient(CMailAddress("a@b"));
  message.AddRecipient(CMailAddress("c@d"), CMailMessage::kCc);
  message.AddRecipient(CMailAddress("e@f"), CMailMessage::kBcc);
  // The line with a single dot would end the DATA phase early if sent as it is, so it has to go
  // out as "..", with "end" still following it.
  message.SetBody("Motion on 3\r\n.\r\nend");
}

TEST_F(SmtpDialogue, APlainSessionSendsExactlyTheseBytes) {
  Session s = Run(Concat({Greeted(),
                          {Line(), Reply("250 sender ok\r\n"), Line(), Reply("250 to ok\r\n"), Line(),
                           Reply("250 cc ok\r\n"), Line(), Reply("250 bcc ok\r\n"), Line(), Reply("354 go on\r\n"),
                           ScriptedSmtpPeer::ReadData(), Reply("250 queued\r\n"), Line(), Reply("221 bye\r\n")}}),
                  [](CSMTPConnection& smtp, int port) {
                    CMailMessage message;
                    FillMessage(message);
                    // The chain stops at the first failure, so TRUE vouches for all three steps.
                    // The explicit Disconnect also clears the connected flag, so the destructor
                    // adds no second QUIT to the bytes compared below.
                    return smtp.Connect("127.0.0.1", port) && smtp.SendMail(message) && smtp.Disconnect();
                  });
  EXPECT_TRUE(s.result);
  // The stored reply has no CR LF: ReadReplyText cuts the terminator off before it keeps the text.
  EXPECT_EQ(std::string(s.lastReply), "221 bye");
  // Eight replies at one poll each: the Date line is one second on.
  EXPECT_EQ(s.sent, Hello("HELO") +
                        "MAIL FROM:<dvr@site.test>\r\n"
                        "RCPT TO:<a@b>\r\nRCPT TO:<c@d>\r\nRCPT TO:<e@f>\r\n"
                        "DATA\r\n"
                        "From: Recorder <dvr@site.test>\r\nTo: a@b\r\nCc: c@d\r\nSubject: Alarm\r\n"
                        "Date: Fri, 10 Jul 2026 12:00:01 +0000\r\nX-Mailer: CSMTPConnection v1.3\r\n"
                        "MIME-Version: 1.0\r\nContent-type: text/plain\r\n\r\n"
                        "Motion on 3\r\n..\r\nend"
                        "\r\n.\r\n"
                        "QUIT\r\n");
}

// Each row gets its own peer and client. The rows cover refusals, the time-out, a closed
// connection and replies that break the format. The oversized one opens with "220-" and never ends
// its line, so the reader keeps growing its buffer until 64 KiB have arrived and then gives up.
TEST_F(SmtpDialogue, FailuresAndTheirErrors) {
  auto sendMail = [](CSMTPConnection& smtp, int port) {
    CMailMessage message;
    FillMessage(message);
    return smtp.Connect("127.0.0.1", port) && smtp.SendMail(message);
  };
  auto connect = [](CSMTPConnection& smtp, int port) { return smtp.Connect("127.0.0.1", port); };
  // One row of the table. `error` is compared only when `result` is FALSE, so the 0 in the
  // accepting row is not checked, and `check` may be null.
  struct Case {
    const char* what;
    Script script;
    std::function<BOOL(CSMTPConnection&, int)> action;
    BOOL result;
    DWORD error;
    std::function<void(const Session&)> check;
  } cases[] = {
      {"RCPT refused", Concat({Greeted(), {Line(), Reply("250 ok\r\n"), Line(), Reply("550 no such user\r\n")}}),
       sendMail, FALSE, ERROR_BAD_COMMAND,
       [](const Session& s) {
         // SendMail returns at the first refused recipient, so neither the two remaining RCPT
         // commands nor DATA may appear.
         EXPECT_EQ(s.sent.find("DATA"), std::string::npos);
         EXPECT_EQ(Count(s.sent, "RCPT TO"), 1u);
       }},
      {"RCPT answered 251 accepts",
       Concat({Greeted(),
               {Line(), Reply("250 ok\r\n"), Line(), Reply("251 user not local; will forward\r\n"), Line(),
                Reply("250 ok\r\n"), Line(), Reply("250 ok\r\n"), Line(), Reply("354 go\r\n"),
                ScriptedSmtpPeer::ReadData(), Reply("250 ok\r\n")}}),
       sendMail, TRUE, 0, [](const Session& s) { EXPECT_EQ(Count(s.sent, "RCPT TO"), 3u); }},
      {"greeting never comes", {}, connect, FALSE, WSAETIMEDOUT,
       [](const Session& s) {
         // The reader gives up only when more than 2000 ms have passed. With sleeps of 250 ms the
         // check at 2000 still goes on and the one at 2250 fails, so the greeting alone uses more
         // than this bound.
         EXPECT_GE(s.elapsedMs, 2000u);
         EXPECT_NE(s.sent.find("QUIT\r\n"), std::string::npos);  // still attempted
       }},
      {"500 to HELO", {Reply("220 hi\r\n"), Line(), Reply("500 what\r\n"), Line(), Reply("221 bye\r\n")}, connect,
       FALSE, WSAEPROTONOSUPPORT,
       [](const Session& s) { EXPECT_EQ(s.sent, Hello("HELO") + "QUIT\r\n"); }},
      {"server closes after the greeting", {Reply("220 hi\r\n"), Line(), ScriptedSmtpPeer::Close()}, connect, FALSE,
       WSAECONNRESET,
       // One poll for each of the two replies: the close ends the wait at once.
       [](const Session& s) { EXPECT_EQ(s.elapsedMs, 500u); }},
      {"reply without a code", {Reply("hello there\r\n"), Line(), Reply("221 bye\r\n")}, connect, FALSE,
       WSAEPROTONOSUPPORT, nullptr},
      {"line shorter than a code", {Reply("22\r\n"), Line(), Reply("221 bye\r\n")}, connect, FALSE,
       WSAEPROTONOSUPPORT, nullptr},
      {"reply over 64 KiB without its end", {Reply("220-" + std::string(70'000, 'x'))}, connect, FALSE,
       WSAEPROTONOSUPPORT, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s = Run(c.script, c.action);
    EXPECT_EQ(s.result, c.result);
    // A success can leave an old error behind: for the 251 reply, ReadReply(250) first sets
    // WSAEPROTONOSUPPORT, and then SendRecipient accepts the code.
    if (!c.result) {
      // A failed Connect still tries QUIT, and an unanswered QUIT sets ERROR_BAD_COMMAND. The
      // error seen here must be the first cause, which KeepLastError puts back.
      EXPECT_EQ(s.error, c.error);
    }
    if (c.check) c.check(s);
  }
}

// The 503 makes the first Authenticate fail, so Connect sends EHLO and runs the same method from
// its start. After the first piece of the EHLO reply, ReplyState sees one finished "250-" line and
// one unfinished line and returns 0; only "250 8BITMIME", with a space after the code, ends the
// reply.
TEST_F(SmtpDialogue, LoginRefusedAfterHeloSucceedsAfterOneEhloWhoseReplyComesInThreeReads) {
  Session s = Run(Concat({Greeted(),
                          {Line(), Reply("503 5.5.1 Send EHLO first\r\n"), Line(),
                           // Four lines in three writes, the first cut inside a line.
                           Reply("250-mail.test\r\n250-AUTH LOGIN"), Reply(" PLAIN\r\n250-SIZE 1000\r\n"),
                           Reply("250 8BITMIME\r\n"), Line(), Reply("334 VXNlcm5hbWU6\r\n"), Line(),
                           Reply("334 UGFzc3dvcmQ6\r\n"), Line(), Reply("235 2.7.0 Accepted\r\n"), Line(),
                           Reply("221 bye\r\n")}}),
                  [](CSMTPConnection& smtp, int port) {
                    return smtp.Connect("127.0.0.1", CSMTPConnection::kAuthLogin, "dvr", "secret", 0, port) &&
                           smtp.Disconnect();
                  });
  EXPECT_TRUE(s.result) << s.error << " " << s.lastReply.GetString();
  EXPECT_EQ(s.sent, Hello("HELO") + "AUTH LOGIN\r\n" + Hello("EHLO") + "AUTH LOGIN\r\nZHZy\r\nc2VjcmV0\r\nQUIT\r\n");
}

// The first bad prompt fails the login and leads to the EHLO retry; the second uses that retry up,
// so Connect returns FALSE.
TEST_F(SmtpDialogue, LoginPromptsThatAreNotTheExpectedOnesFailTheMethod) {
  // First a "Password:" prompt where "Username:" belongs, then a prompt that
  // is no Base64 at all: neither gets the user name.
  Session s = Run(Concat({Greeted(),
                          {Line(), Reply("334 UGFzc3dvcmQ6\r\n"), Line(), Reply("250 ok\r\n"), Line(),
                           Reply("334 ?!*\r\n"), Line(), Reply("221 bye\r\n")}}),
                  [](CSMTPConnection& smtp, int port) {
                    return smtp.Connect("127.0.0.1", CSMTPConnection::kAuthLogin, "dvr", "secret", 0, port);
                  });
  EXPECT_FALSE(s.result);
  // Still connected after the failed login: the destructor says QUIT.
  EXPECT_EQ(s.sent, Hello("HELO") + "AUTH LOGIN\r\n" + Hello("EHLO") + "AUTH LOGIN\r\nQUIT\r\n");
}

// Feeds fixed challenges to the login and compares the whole answer line. The first two rows
// expect the same response although the second challenge is longer, which shows that nothing after
// the NUL enters the digest.
TEST_F(SmtpDialogue, CramMd5AnswersTheChallengeWithHmacMd5) {
  struct Case {
    const char* what;
    // The 80-byte password is longer than MD5's 64-byte block, which is what brings in the extra
    // hashing step. It holds no NUL, so it passes whole through the const char* parameter.
    std::string user, password, challenge, response;
  } cases[] = {
      {"RFC 2195", "tim", "tanstaaftanstaaf", "PDE4OTYuNjk3MTcwOTUyQHBvc3RvZmZpY2UucmVzdG9uLm1jaS5uZXQ+",
       "dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw"},
      {"challenge ends at its first NUL", "tim", "tanstaaftanstaaf",
       "PDE4OTYuNjk3MTcwOTUyQHBvc3RvZmZpY2UucmVzdG9uLm1jaS5uZXQ+AGp1bms=",
       "dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw"},
      // RFC 2202 case 6: an 80-byte key is hashed before it keys the HMAC.
      {"80-byte password", "u", std::string(80, '\xaa'),
       "VGVzdCBVc2luZyBMYXJnZXIgVGhhbiBCbG9jay1TaXplIEtleSAtIEhhc2ggS2V5IEZpcnN0",
       "dSA2YjFhYjdmZTRiZDdiZjhmMGI2MmU2Y2U2MWI5ZDBjZA=="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s = Run(Concat({Greeted(), {Line(), Reply("334 " + c.challenge + "\r\n"), Line(), Reply("235 ok\r\n"),
                                        Line(), Reply("221 bye\r\n")}}),
                    [&](CSMTPConnection& smtp, int port) {
                      return smtp.Connect("127.0.0.1", CSMTPConnection::kAuthCramMd5, c.user.c_str(),
                                          c.password.c_str(), 0, port);
                    });
    EXPECT_TRUE(s.result);
    // An exact match also shows that the first attempt was accepted: a retry would have put an
    // EHLO line in between.
    EXPECT_EQ(s.sent, Hello("HELO") + "AUTH CRAM-MD5\r\n" + c.response + "\r\nQUIT\r\n");
  }
}

// Connect checks the method only after the greeting and HELO. For 7 it returns FALSE without AUTH,
// without the EHLO retry and without disconnecting.
TEST_F(SmtpDialogue, AnUnknownMethodFailsAfterTheGreetingAndStaysConnected) {
  Session s = Run(Concat({Greeted(), {Line(), Reply("221 bye\r\n")}}), [](CSMTPConnection& smtp, int port) {
    return smtp.Connect("127.0.0.1", 7, "dvr", "secret", 0, port);
  });
  EXPECT_FALSE(s.result);
  EXPECT_EQ(s.sent, Hello("HELO") + "QUIT\r\n");  // QUIT from the destructor
}

// SendMail checks the fields before its first command, so the refused message leaves the session
// untouched and QUIT is the next line the server sees.
TEST_F(SmtpDialogue, ALineBreakInAHeaderTextStopsTheMailBeforeMailFrom) {
  Session s = Run(Concat({Greeted(), {Line(), Reply("221 bye\r\n")}}), [](CSMTPConnection& smtp, int port) {
    CMailMessage message;
    FillMessage(message);
    // Put unchecked into "RCPT TO:<%s>", this text would become two complete commands, one for x@y
    // and one for z@w.
    message.AddRecipient(CMailAddress("x@y>\r\nRCPT TO:<z@w"));
    return smtp.Connect("127.0.0.1", port) && smtp.SendMail(message);
  });
  EXPECT_FALSE(s.result);
  EXPECT_EQ(s.error, static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(s.sent, Hello("HELO") + "QUIT\r\n");
}

TEST_F(SmtpDialogue, AOneMebibyteBodyArrivesWhole) {
  std::string body;
  // Adds lines until the text reaches 1 MiB. Each line whose number is a multiple of 7 (0, 7, 14
  // and so on) starts with a dot, so dot-stuffing happens throughout the text and not just once.
  for (int i = 0; body.size() < (1u << 20); ++i) body += (i % 7 ? "line " : ".dot ") + std::to_string(i) + "\r\n";
  // Declared outside the action because the message lives only inside it, while the comparison
  // comes after the run.
  CString stuffed;
  Session s = Run(Concat({Greeted(),
                          {Line(), Reply("250 ok\r\n"), Line(), Reply("250 ok\r\n"), Line(), Reply("250 ok\r\n"),
                           Line(), Reply("250 ok\r\n"), Line(), Reply("354 go\r\n"), ScriptedSmtpPeer::ReadData(),
                           Reply("250 ok\r\n"), Line(), Reply("221 bye\r\n")}}),
                  [&](CSMTPConnection& smtp, int port) {
                    CMailMessage message;
                    FillMessage(message);
                    message.SetBody(body.c_str());
                    stuffed = message.GetBody();
                    return smtp.Connect("127.0.0.1", port) && smtp.SendMail(message) && smtp.Disconnect();
                  });
  EXPECT_TRUE(s.result);
  // The tail of the session: the line end and blank line that close the header, the body, the end
  // mark and QUIT. Comparing from the end leaves the header lines out of it.
  std::string expected = "\r\n\r\n" + std::string(stuffed) + "\r\n.\r\nQUIT\r\n";
  // Must stop the test when it fails: the sizes are unsigned, so the subtraction below would wrap
  // round to a huge offset and compare would throw.
  ASSERT_GE(s.sent.size(), expected.size());
  // A mismatch reports only a false condition instead of printing two texts of over a mebibyte
  // each.
  EXPECT_TRUE(s.sent.compare(s.sent.size() - expected.size(), expected.size(), expected) == 0);
}

}  // namespace
