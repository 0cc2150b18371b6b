/*
 * Checks the text CMailMessage produces, byte for byte where the layout matters: header lines,
 * dot-stuffing, the multipart sequence and the search for line breaks in fields. Because the Date
 * line depends on the clock and the zone, tests that compare it use the MailMessageTest fixture,
 * whose At call must come before the header is built. The remaining tests use plain TEST, since
 * their results do not depend on time.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/base/clock.h"
#include "setup/network/mail/mail_message.h"

namespace {

// Microseconds since 1970. One instant lies in northern summer and one in winter, so a zone with
// daylight saving shows both of its offsets.
constexpr std::int64_t kJuly = 1783684800LL * 1'000'000;    // Fri, 10 Jul 2026 12:00:00 UTC
constexpr std::int64_t kJanuary = 1768046400LL * 1'000'000;  // Sat, 10 Jan 2026 12:00:00 UTC

// The zone and the wall time a header is built at; both put back after.
class MailMessageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Real time returns only if a virtual clock is in use, and tzset makes the C library take up
    // the restored TZ.
    if (dvr::clock::IsVirtual()) dvr::clock::UseRealTime();
    if (hadTz_) setenv("TZ", oldTz_.c_str(), 1); else unsetenv("TZ");
    tzset();
  }
  // Sets the zone and then freezes the wall time to wallUs. It may be called repeatedly in one
  // test, as the date cases do.
  void At(const char* zone, std::int64_t wallUs) {
    // The old TZ is saved at the first call only; a second call would otherwise save the zone set
    // by the test itself. hadTz_ tells an unset variable from an empty one, which oldTz_ alone
    // cannot.
    if (!saved_) {
      saved_ = true;
      if (const char* old = std::getenv("TZ")) oldTz_ = old, hadTz_ = true;
    }
    setenv("TZ", zone, 1);
    tzset();
    dvr::clock::UseVirtualTime(wallUs);
  }

 private:
  bool saved_ = false, hadTz_ = false;
  std::string oldTz_;
};

// Covers the address forms in one message: a sender with a name, a recipient without one, and one
// whose name equals its address, which is still written as "c@d <c@d>". The Bcc address must not
// appear in an expected header.
void Fill(CMailMessage& message) {
  message.m_From = CMailAddress("dvr@site.test", "Recorder");
  message.m_strSubject = "Test mail";
  message.AddRecipient(CMailAddress("a@b"));
  message.AddRecipient(CMailAddress("c@d", "c@d"));
  message.AddRecipient(CMailAddress("hidden@x"), CMailMessage::kBcc);
}

TEST_F(MailMessageTest, HeaderWithoutAndWithCc) {
  At("UTC0", kJuly);
  CMailMessage message;
  Fill(message);
  EXPECT_EQ(std::string(message.BuildHeader()),
            "From: Recorder <dvr@site.test>\r\n"
            "To: a@b,c@d <c@d>\r\n"
            "Subject: Test mail\r\n"
            "Date: Fri, 10 Jul 2026 12:00:00 +0000\r\n"
            "X-Mailer: CSMTPConnection v1.3\r\n"
            "MIME-Version: 1.0\r\nContent-type: text/plain\r\n\r\n");

  // The same message is built again, so this also shows that BuildHeader leaves the fields and
  // lists as they were.
  message.AddRecipient(CMailAddress("boss@e", "Boss"), CMailMessage::kCc);
  message.m_ReplyTo = CMailAddress("back@f");
  EXPECT_EQ(std::string(message.BuildHeader()),
            "From: Recorder <dvr@site.test>\r\n"
            "To: a@b,c@d <c@d>\r\n"
            "Cc: Boss <boss@e>\r\n"
            "Subject: Test mail\r\n"
            "Date: Fri, 10 Jul 2026 12:00:00 +0000\r\n"
            "X-Mailer: CSMTPConnection v1.3\r\n"
            "Reply-To: back@f\r\n"
            "MIME-Version: 1.0\r\nContent-type: text/plain\r\n\r\n");
}

TEST_F(MailMessageTest, DateLineFollowsTheZoneAndStaysEnglish) {
  // A user locale must not turn the day or month names into its own.
  const char* oldLocale = std::setlocale(LC_TIME, nullptr);
  // The text is copied because a later setlocale call may overwrite the string that was returned.
  std::string savedLocale = oldLocale ? oldLocale : "C";
  // Where this locale is not installed, the call returns null and changes nothing, and the cases
  // still hold.
  std::setlocale(LC_TIME, "de_DE.UTF-8");
  struct Case {
    const char* zone;
    std::int64_t when;
    const char* date;
  } cases[] = {
      {"IST-5:30", kJuly, "Date: Fri, 10 Jul 2026 17:30:00 +0530\r\n"},
      {"NST3:30", kJuly, "Date: Fri, 10 Jul 2026 08:30:00 -0330\r\n"},
      {"UTC0", kJanuary, "Date: Sat, 10 Jan 2026 12:00:00 +0000\r\n"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kJuly, "Date: Fri, 10 Jul 2026 14:00:00 +0200\r\n"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kJanuary, "Date: Sat, 10 Jan 2026 13:00:00 +0100\r\n"},
      {"EST5EDT,M3.2.0,M11.1.0", kJanuary, "Date: Sat, 10 Jan 2026 07:00:00 -0500\r\n"},
  };
  // In a TZ text the sign is reversed: "IST-5:30" lies east of UTC, so noon UTC becomes 17:30 with
  // "+0530". "NST3:30" lies west and gives 08:30 with "-0330". The CET rule gives +0200 in July
  // and +0100 in January.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    At(c.zone, c.when);
    CMailMessage message;
    Fill(message);
    std::string header(message.BuildHeader());
    EXPECT_NE(header.find(c.date), std::string::npos) << header;
  }
  std::setlocale(LC_TIME, savedLocale.c_str());
}

TEST(MailMessage, BodyLinesStartingWithADotGetAnother) {
  struct Case {
    const char* body;
    const char* sent;
  } cases[] = {
      {".a\n.\nb", "..a\n..\nb"},
      {"x.y", "x.y"},
      {"line\r\n.\r\n", "line\r\n..\r\n"},
      {"", ""},
      {"a\n\n.end", "a\n\n..end"},
  };
  // The expected texts show that a dot is doubled at the very start, after a lone LF and after
  // CRLF, but not within a line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    CMailMessage message;
    message.SetBody(c.body);
    EXPECT_EQ(std::string(message.GetBody()), c.sent);
  }
}

TEST(MailMessage, RecipientKindsOutsideTheThreeListsChangeNothing) {
  CMailMessage message;
  EXPECT_EQ(message.AddRecipient(CMailAddress("a@b")), 0);
  EXPECT_EQ(message.AddRecipient(CMailAddress("c@d")), 1);
  // The index starts again at 0 because each kind has its own list.
  EXPECT_EQ(message.AddRecipient(CMailAddress("e@f"), CMailMessage::kCc), 0);
  // 3 and -1 are the nearest values on either side of the valid kinds 0 to 2.
  for (int kind : {3, -1}) {
    EXPECT_EQ(message.AddRecipient(CMailAddress("x@y"), kind), -1);
    EXPECT_EQ(message.GetRecipientCount(kind), 0);
    EXPECT_TRUE(message.GetRecipient(0, kind).m_strAddress.IsEmpty());
  }
  EXPECT_EQ(message.GetRecipientCount(CMailMessage::kTo), 2);
  EXPECT_EQ(message.GetRecipientCount(CMailMessage::kCc), 1);
  EXPECT_EQ(message.GetRecipientCount(CMailMessage::kBcc), 0);
  EXPECT_EQ(std::string(message.GetRecipient(1, CMailMessage::kTo).m_strAddress), "c@d");
  // Index 2 is one past the end of a list of two, and gives an empty address instead of reading
  // outside it.
  EXPECT_TRUE(message.GetRecipient(2, CMailMessage::kTo).m_strAddress.IsEmpty());
}

TEST_F(MailMessageTest, MultipartLayoutWithOneAttachment) {
  At("UTC0", kJuly);
  CMailMessage message;
  message.m_From = CMailAddress("dvr@site.test");
  message.m_strSubject = "Alarm";
  message.AddRecipient(CMailAddress("a@b"));
  // A line over 76 characters, a "=" and a byte outside ASCII go through
  // quoted-printable; a line that starts with "." is still stuffed after it.
  message.SetBody(CString("x=1 \xC3\xA9\n.") + CString(std::string(80, 'y')).GetString() + "\n");
  // The four characters are already base64 and the length leaves out the terminating zero. They
  // must come out unchanged as parts[4], since the message does not encode attachments.
  const char data[] = "QUJD";
  message.AddAttachment(new CMailAttachment("snap.jpg", "C:\\snap.jpg", reinterpret_cast<const BYTE*>(data), 4));

  std::vector<std::string> parts = message.BuildDataParts();
  // ASSERT stops the test here, because the lines below index the vector up to 5.
  ASSERT_EQ(parts.size(), 6u);
  EXPECT_EQ(parts[0],
            "From: dvr@site.test\r\nTo: a@b\r\nSubject: Alarm\r\nDate: Fri, 10 Jul 2026 12:00:00 +0000\r\n"
            "X-Mailer: CSMTPConnection v1.3\r\n"
            "MIME-Version: 1.0\r\nContent-type: multipart/mixed; boundary=\"#BOUNDARY#\"\r\n\r\n");
  EXPECT_EQ(parts[1],
            "\r\n--#BOUNDARY#\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n");
  // The second line is a dot and 80 "y". The encoder takes 75 characters, the dot and 74 "y", then
  // adds "=" and a break, leaving 6 "y". Stuffing afterwards doubles the dot, and each lone LF has
  // become CRLF.
  EXPECT_EQ(parts[2], "x=3D1 =C3=A9\r\n.." + std::string(74, 'y') + "=\r\n" + std::string(6, 'y') + "\r\n");
  EXPECT_EQ(parts[3],
            "\r\n\r\n--#BOUNDARY#\r\nContent-Type: application/octet-stream; name=snap.jpg\r\n"
            "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=C:\\snap.jpg\r\n\r\n");
  EXPECT_EQ(parts[4], "QUJD");
  EXPECT_EQ(parts[5], "\r\n--#BOUNDARY#--");
}

TEST(MailMessage, QuotedPrintableKeepsTrailingBlanksAndBreaksAfterDots) {
  CMailMessage message;
  message.m_From = CMailAddress("s@t");
  message.AddRecipient(CMailAddress("a@b"));
  // A soft break can put a "." at the start of a line: it is stuffed too.
  message.SetBody(CString(std::string(75, 'z').c_str()) + ".x \r\nend\t");
  message.AddAttachment(new CMailAttachment("t", "t", reinterpret_cast<const BYTE*>("QQ=="), 4));
  std::vector<std::string> parts = message.BuildDataParts();
  ASSERT_GE(parts.size(), 3u);
  // The 75 "z" fill the line up to the place kept for "=", so the dot moves to a new line and is
  // doubled there. The space before CRLF becomes "=20", and the tab at the end of the text becomes
  // "=09".
  EXPECT_EQ(parts[2], std::string(75, 'z') + "=\r\n..x=20\r\nend=09");
}

TEST(MailMessage, LineBreaksInHeaderTextsAreFound) {
  struct Case {
    const char* what;
    // Each case changes one field of an otherwise valid message; lambdas without captures convert
    // to this plain function pointer.
    void (*set)(CMailMessage&);
  } cases[] = {
      {"sender name", [](CMailMessage& m) { m.m_From.m_strName = "a\r\nBcc: x@y"; }},
      {"sender address", [](CMailMessage& m) { m.m_From.m_strAddress = "a@b>\r\nRCPT TO:<x@y"; }},
      {"subject", [](CMailMessage& m) { m.m_strSubject = "hi\nX-Evil: 1"; }},
      {"reply-to", [](CMailMessage& m) { m.m_ReplyTo.m_strAddress = "r@s\r"; }},
      {"recipient", [](CMailMessage& m) { m.AddRecipient(CMailAddress("x@y\r\nDATA"), CMailMessage::kBcc); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMailMessage message;
    message.m_From = CMailAddress("s@t", "Sender");
    message.AddRecipient(CMailAddress("a@b"));
    // Checked before the change as well, so that the later TRUE can come only from the field the
    // case has set.
    EXPECT_FALSE(message.HasLineBreakInFields());
    c.set(message);
    EXPECT_TRUE(message.HasLineBreakInFields());
  }
}

}  // namespace
