// The e-mail settings popup with the default skin: the send modes, the
// limits, the TLS box, saving, and the test mail against the real server.
#include "setup/network/dlg_mail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/password_scramble.h"
#include "outside/vizedod/ordinals.h"
#include "platform/display/display.h"
#include "platform/display/input_injection.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/network/mail/testing/dns_test_server.h"
#include "setup/network/mail/testing/smtp_test_server.h"
#include "setup/network/network_ids.h"
#include "setup/network/testing/popup_test_support.h"

namespace corvane::network::testing {
namespace {

using namespace corvane::network;
using namespace corvane::network::testing;
using Mail = dvr::testing::Scripted<CDlgMail>;
using dvr::mail::testing::SmtpTestServer;

// Each test works on the record r_: Fill writes it, Run hands the popup a pointer to it, and the
// checks after Run read what the closing button left there. The state of the controls has to be
// checked inside the steps, because the dialog object is gone once Run returns.
class MailPopup : public SystemRecordTest {
 protected:
  void SetUp() override {
    // A fatal failure inside a called function ends only that function. The macro makes SetUp stop
    // as well, so the next line does not write through r_ when loading failed.
    ASSERT_NO_FATAL_FAILURE(LoadSystemRecord(0));
    r_->UseEmail = 1;
  }

  // The defaults describe a login over TLS on port 465; a test overrides only what it is about.
  // Set1 is the user and Set2 the password, both in plain text in the record. Sender and
  // recipients are the same for each mode.
  void Fill(int mode, const char* server = "smtp.test", int tls = 1, int port = 465) {
    r_->SendMode = mode;
    std::snprintf(r_->SMTPServer, sizeof r_->SMTPServer, "%s", server);
    std::snprintf(r_->Set1, sizeof r_->Set1, "dvr");
    std::snprintf(r_->Set2, sizeof r_->Set2, "secret");
    std::snprintf(r_->FromAddressEx, sizeof r_->FromAddressEx, "dvr@site.test");
    std::snprintf(r_->ToAddressEx, sizeof r_->ToAddressEx, "guard@site.test");
    r_->MAILSSL = tls;
    r_->MAILSSLPORT = port;
  }
  // Runs the popup on the record with `steps`, then ends it with `button`.
  int Run(std::vector<std::function<void(Mail&)>> steps, int button) {
    Mail d;
    d.SetMailData(r_);
    d.steps = std::move(steps);
    // The button is the last step, so the steps with the checks run first, while the popup is
    // still open.
    d.steps.push_back([button](Mail& p) { ClickOn(p, button); });
    return static_cast<int>(d.DoModal());
  }
  // Sends the test mail from the popup on the record; the message boxes it
  // showed.
  std::vector<std::string> SendTestMail() {
    dvr::script::Reset();
    // The answer has to be laid down before the popup runs, because the message box opens in the
    // middle of the test click.
    dvr::script::AnswerMessageBox(IDOK);
    // The empty step gives the popup one more turn between the test click and Cancel. Cancel is
    // used so that the run leaves the record as Fill made it.
    Run({[](Mail& p) { ClickOn(p, kMailTest); }, [](Mail&) {}}, kMailCancel);
    return MessageTexts();
  }

  // What the record holds after the popup.
  struct Stored {
    // The order is that of the braces in the tests: {3, "smtp.test", "dvr", "secret", 1, 465} is
    // mode 3 with TLS on at port 465.
    int mode;
    const char *server, *user, *password;
    int tls, port;
  };
  // Sender and recipients are not compared here; the tests that change them read those fields
  // themselves.
  void ExpectStored(const Stored& s) {
    EXPECT_EQ(r_->SendMode, s.mode);
    EXPECT_STREQ(r_->SMTPServer, s.server);
    EXPECT_STREQ(r_->Set1, s.user);
    EXPECT_STREQ(r_->Set2, s.password);
    EXPECT_EQ(r_->MAILSSL, s.tls);
    EXPECT_EQ(r_->MAILSSLPORT, s.port);
  }
};

// What a mode offers: the enabled state of server, user, password, TLS box
// and port, and what the port edit shows.
struct Offer {
  bool server, user, password, tls, port;
};

TEST_F(MailPopup, SendModesAtOpeningAndWhenChosen) {
  // Mode 0 needs no server name because it delivers straight to the recipient's mail exchanger,
  // mode 1 needs only the server, and modes 2 to 4 log in and so offer everything.
  const Offer plain0{false, false, false, false, false}, plain1{true, false, false, false, false},
      login{true, true, true, true, true};
  // Indexed by the mode number.
  const Offer offers[5] = {plain0, plain1, login, login, login};
  auto expectOffer = [](Mail& p, const Offer& o) {
    EXPECT_EQ(p.GetDlgItem(kMailServer)->IsWindowEnabled() != FALSE, o.server);
    EXPECT_EQ(p.GetDlgItem(kMailUser)->IsWindowEnabled() != FALSE, o.user);
    EXPECT_EQ(p.GetDlgItem(kMailPassword)->IsWindowEnabled() != FALSE, o.password);
    EXPECT_EQ(p.GetDlgItem(kMailTls)->IsWindowEnabled() != FALSE, o.tls);
    EXPECT_EQ(p.GetDlgItem(kMailPort)->IsWindowEnabled() != FALSE, o.port);
  };
  for (int mode = 0; mode < 5; ++mode) {
    SCOPED_TRACE(mode);
    // What the mode keeps of the filled record.
    const char* server = mode == 0 ? "" : "smtp.test";
    const char* user = mode < 2 ? "" : "dvr";
    const char* password = mode < 2 ? "" : "secret";
    // At opening, from the stored mode (TLS stored on, port 465).
    Fill(mode);
    // Capturing by reference works because Run returns only after the popup has ended, while mode
    // and the expected texts still exist.
    EXPECT_EQ(Run({[&](Mail& p) {
                    expectOffer(p, offers[mode]);
                    EXPECT_EQ(TextOf(p, kMailServer), server);
                    EXPECT_EQ(TextOf(p, kMailUser), user);
                    EXPECT_EQ(p.IsDlgButtonChecked(kMailTls), mode < 2 ? BST_UNCHECKED : BST_CHECKED);
                    // At opening the port edit of modes 0 and 1 shows "0"; when the mode is chosen
                    // in the combo the edit is empty instead (below). Both are stored as 0.
                    EXPECT_EQ(TextOf(p, kMailPort), mode < 2 ? "0" : "465");
                  }},
                  kMailOk),
              IDOK);
    ExpectStored({mode, server, user, password, mode < 2 ? 0 : 1, mode < 2 ? 0 : 465});

    // Chosen in the combo after opening on mode 2 with TLS on.
    Fill(2);
    EXPECT_EQ(Run({[&](Mail& p) {
                    // Choosing a mode resets TLS and port even when it is the mode already shown:
                    // mode 2 opens with TLS on at 465, and choosing 2 again leaves TLS off at 25.
                    Choose(p, kMailMode, mode);
                    expectOffer(p, offers[mode]);
                    EXPECT_EQ(p.IsDlgButtonChecked(kMailTls), BST_UNCHECKED);
                    EXPECT_EQ(TextOf(p, kMailPort), mode < 2 ? "" : "25");
                  }},
                  kMailOk),
              IDOK);
    // The refill before this half matters: the first OK has already stored the cleared fields of
    // modes 0 and 1.
    ExpectStored({mode, server, user, password, 0, mode < 2 ? 0 : 25});
  }
}

TEST_F(MailPopup, EveryControlStandsAtItsSkinRectangle) {
  Fill(3);
  Run({[](Mail& p) {
        CRect window;
        p.GetWindowRect(&window);
        EXPECT_EQ(window.Size(), CSize(413, 345));
        std::vector<int> ids;
        // The loop relies on the ids from kMailCancel to kMailUnsettled having no gaps, since each
        // number in between is looked up as a control. A new control inside this range is checked
        // without further work here.
        for (int id = kMailCancel; id <= kMailUnsettled; ++id)
          if (id != kMailMode) ids.push_back(id);
        ExpectAtSkinRectangles(p, {kMailMode}, kMailSkinSet);  // a combo sizes its own height
        // The rectangles come straight from the skin engine by control id, so the test holds no
        // coordinates of its own besides the window size.
        dvr::testing::ExpectAtRectangles(
            p, ids, [](int id, RECT* rect) { return Vizedod_9(id, rect, kMailSkinSet) != FALSE; },
            dvr::testing::Fit::kExactly);
        // One entry for each of the modes 0 to 4.
        EXPECT_EQ(p.SendDlgItemMessage(kMailMode, CB_GETCOUNT, 0, 0), 5);
        EXPECT_TRUE(p.GetDlgItem(kMailPassword)->GetStyle() & ES_PASSWORD);
        EXPECT_TRUE(p.GetDlgItem(kMailPort)->GetStyle() & ES_NUMBER);
        SavePicture(p, "mail_popup.png");
      }},
      kMailCancel);
}

TEST_F(MailPopup, CancelDropsWhatModeZeroCleared) {
  Fill(3);
  // Choosing mode 0 empties server and account in the controls. The record must still hold all of
  // it after Cancel, so the clearing may not touch the record before OK.
  EXPECT_EQ(Run({[](Mail& p) { Choose(p, kMailMode, 0); }}, kMailCancel), IDCANCEL);
  ExpectStored({3, "smtp.test", "dvr", "secret", 1, 465});
}

TEST_F(MailPopup, AStoredModeOutsideTheListIsKeptAndOffersNothing) {
  // The combo has the modes 0 to 4, so 7 has no entry to select.
  Fill(7);
  EXPECT_EQ(Run({[](Mail& p) {
                  // CB_ERR means that nothing is selected. OK must then leave the stored mode
                  // alone instead of writing the -1.
                  EXPECT_EQ(p.SendDlgItemMessage(kMailMode, CB_GETCURSEL, 0, 0), CB_ERR);
                  for (int id : {kMailServer, kMailUser, kMailPassword, kMailTls, kMailPort})
                    EXPECT_FALSE(p.GetDlgItem(id)->IsWindowEnabled()) << id;
                  // The fields are disabled but not emptied, unlike in mode 0, so OK stores the
                  // same server again.
                  EXPECT_EQ(TextOf(p, kMailServer), "smtp.test");
                }},
                kMailOk),
            IDOK);
  EXPECT_EQ(r_->SendMode, 7);
  EXPECT_STREQ(r_->SMTPServer, "smtp.test");
  EXPECT_EQ(r_->MAILSSLPORT, 465);
}

TEST_F(MailPopup, OneCharacterTooManyIsCutWithItsText) {
  struct Case {
    int id;
    int limit;
    const char* message;
    // Each limit belongs to another field of the record, so every case brings its own reader.
    std::function<std::string(const SYSTEMREC&)> stored;
  } cases[] = {
      {kMailServer, 40, "The server name is too long: 40 characters at most.",
       [](const SYSTEMREC& s) { return std::string(s.SMTPServer); }},
      {kMailUser, 40, "The text is too long and was cut.", [](const SYSTEMREC& s) { return std::string(s.Set1); }},
      {kMailSender, 40, "The sender address is too long: 40 characters at most.",
       [](const SYSTEMREC& s) { return std::string(s.FromAddressEx); }},
      {kMailPassword, 20, "The password is too long: 20 characters at most.",
       [](const SYSTEMREC& s) { return std::string(s.Set2); }},
      {kMailRecipients, 200, "The recipients are too long: 200 characters at most.",
       [](const SYSTEMREC& s) { return std::string(s.ToAddressEx); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Fill(3);
    // Needed in every pass: the message list is compared as a whole below, and a message of the
    // previous case would break that.
    dvr::script::Reset();
    dvr::script::AnswerMessageBox(IDOK);
    Run({[&](Mail& p) {
          SetText(p, c.id, std::string(c.limit, 'x'));
          EXPECT_TRUE(dvr::script::Asked().empty());  // the limit itself is fine
          SetText(p, c.id, std::string(c.limit + 1, 'x'));
          EXPECT_EQ(TextOf(p, c.id), std::string(c.limit + 1, 'x'));  // the edit keeps what was typed
        }},
        kMailOk);
    // Exactly one message is expected although OK also has to cut the text: saving does not tell
    // the operator a second time.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    // The edit still showed limit + 1 characters, so the cut happens on the way to the record: 41
    // typed for the server, 40 stored.
    EXPECT_EQ(c.stored(*r_), std::string(c.limit, 'x'));
  }
}

TEST_F(MailPopup, TheTlsBoxSetsThePortAndEveryLoginModeOffersIt) {
  // Starts with TLS off at 25, so the three clicks give 465, 25 and 465 again. Each click is
  // checked in the step that follows it.
  Fill(3, "smtp.test", 0, 25);
  Run({[](Mail& p) { ClickOn(p, kMailTls); },
       [](Mail& p) {
         EXPECT_EQ(TextOf(p, kMailPort), "465");
         ClickOn(p, kMailTls);
       },
       [](Mail& p) {
         EXPECT_EQ(TextOf(p, kMailPort), "25");
         ClickOn(p, kMailTls);
       },
       [](Mail& p) {
         // TLS is on at this point from the third click, so the unchecked box and port 25 show
         // that the change of mode itself reset them.
         Choose(p, kMailMode, 4);
         EXPECT_TRUE(p.GetDlgItem(kMailTls)->IsWindowEnabled());
         EXPECT_TRUE(p.GetDlgItem(kMailPort)->IsWindowEnabled());
         EXPECT_EQ(p.IsDlgButtonChecked(kMailTls), BST_UNCHECKED);
         EXPECT_EQ(TextOf(p, kMailPort), "25");
         // Switched on once more before OK, so mode 4 is stored with values that differ from its
         // defaults.
         ClickOn(p, kMailTls);
       }},
      kMailOk);
  EXPECT_EQ(r_->SendMode, 4);
  EXPECT_EQ(r_->MAILSSL, 1);
  EXPECT_EQ(r_->MAILSSLPORT, 465);
}

TEST_F(MailPopup, SavedKeysAreExactAndTheAccountScrambled) {
  Fill(4, "mail.site.test", 1, 465);
  Run({[](Mail& p) { SetText(p, kMailRecipients, "a@x.test;b@y.test"); }}, kMailOk);
  // OK only changes the record in memory; the keys exist in the file after this call. Without the
  // file the checks below would mean nothing, hence the ASSERT.
  ASSERT_TRUE(model_.SaveSystem());
  const std::string path = model_.GetPath();
  auto key = [&](const char* name) {
    char value[512] = {};
    // Reads the file without going through the model. A missing key gives "", which fails the
    // comparisons below instead of passing unseen.
    GetPrivateProfileString("SYSTEM", name, "", value, sizeof value, path.c_str());
    return std::string(value);
  };
  EXPECT_EQ(key("SendMode"), "4");
  EXPECT_EQ(key("SMTPServer"), "mail.site.test");
  EXPECT_EQ(key("FromAddressEx"), "dvr@site.test");
  EXPECT_EQ(key("ToAddressEx"), "a@x.test;b@y.test");
  EXPECT_EQ(key("MAILSSL"), "1");
  EXPECT_EQ(key("MAILSSLPORT"), "465");
  // The record holds the account in plain text and the file holds it encoded, so the file is
  // compared with the encoder's result.
  EXPECT_EQ(key("Set1"), EncodePassword(3, "dvr"));
  EXPECT_EQ(key("Set2"), EncodePassword(3, "secret"));
  // A second, fresh object reads the file back, which shows that the scrambled account can be
  // decoded again and is not merely remembered by model_.
  CConfigData again;
  again.Init("Tobrin.dat", FALSE);
  again.LoadSystem();
  EXPECT_STREQ(again.GetSystemData()->Set1, "dvr");
  EXPECT_STREQ(again.GetSystemData()->Set2, "secret");
}

TEST_F(MailPopup, EnterAndEscapeLeaveItOpen) {
  Fill(3);
  // Built by hand because Run would append a button that closes the popup.
  Mail d;
  d.SetMailData(r_);
  d.steps = {[](Mail& p) {
               PressEnterAndEscape(p, kMailServer);
             },
             [](Mail& p) { EXPECT_TRUE(p.IsWindowVisible()); }};
  // This is the result when the steps are used up and nothing has ended the popup.
  EXPECT_EQ(d.DoModal(), dvr::testing::kStayedOpen);
}

TEST_F(MailPopup, TheTestMailReachesTheRealServerInEveryMode) {
  struct Case {
    const char* what;
    int mode;
    // Options not named in a case keep their defaults. Modes 0 and 1 need the fixed port 25
    // because the popup offers them no port to set.
    SmtpTestServer::Options server;
    bool useDns;
  } cases[] = {
      {"LOGIN over TLS", 3, {.tls = true}, false},
      {"PLAIN over TLS", 2, {.tls = true}, false},
      {"CRAM-MD5 without TLS", 4, {}, false},
      {"a server without login on port 25", 1, {.host = "127.0.0.2", .port = 25, .authOptional = true}, false},
      {"direct delivery to the exchanger on port 25", 0,
       {.host = "127.0.0.1", .port = 25, .authOptional = true}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared outside the if so that the name server lives until the mail has been sent. It names
    // localhost as the exchanger of x.test.
    std::unique_ptr<dvr::mail::testing::DnsTestServer> dns;
    if (c.useDns) dns = std::make_unique<dvr::mail::testing::DnsTestServer>(std::vector<std::string>{"--mx-host=x.test,localhost,10"});
    SmtpTestServer server(c.server);
    // Port 0 means that the server did not start, for instance because port 25 is in use.
    ASSERT_NE(server.Port(), 0) << "port " << c.server.port << " of " << c.server.host << " taken?";
    Fill(c.mode, c.server.host.c_str(), c.server.tls ? 1 : 0, server.Port());
    // The empty entry and the trailing blank must not become recipients: the list yields two
    // addresses.
    std::snprintf(r_->ToAddressEx, sizeof r_->ToAddressEx, "a@x.test;;b@y.test; ");
    EXPECT_EQ(SendTestMail(), std::vector<std::string>{"The test mail was sent."});
    auto messages = server.Messages();
    // One message carries both recipients, in direct delivery too. The ASSERT protects messages[0]
    // below.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].from, "dvr@site.test");
    EXPECT_EQ(messages[0].to, (std::vector<std::string>{"a@x.test", "b@y.test"}));
    EXPECT_NE(messages[0].data.find("From: DVR <dvr@site.test>\r\n"), std::string::npos) << messages[0].data;
    EXPECT_NE(messages[0].data.find("Subject: DVR test mail\r\n"), std::string::npos);
    // The empty line between the two line ends separates the mail headers from the body.
    EXPECT_NE(messages[0].data.find("\r\n\r\nThis is a test mail from the DVR."), std::string::npos);
  }
}

TEST_F(MailPopup, AWrongPasswordFailsAndEmptyRecipientsGoToTheSender) {
  SmtpTestServer server({});
  ASSERT_NE(server.Port(), 0);
  Fill(3, "127.0.0.1", 0, server.Port());
  // Has to follow Fill, which sets the right password.
  std::snprintf(r_->Set2, sizeof r_->Set2, "wrong");
  EXPECT_EQ(SendTestMail(), std::vector<std::string>{"The test mail could not be sent."});
  EXPECT_TRUE(server.Messages().empty());

  // A port no server can have fails like any other road.
  for (int port : {0, 65536 + server.Port()}) {
    // The second port equals the real one in its low 16 bits: with the server at 2525 it is 68061.
    // If the number were merely cut to 16 bits, the mail would arrive and this check would fail.
    Fill(3, "127.0.0.1", 0, port);
    EXPECT_EQ(SendTestMail(), std::vector<std::string>{"The test mail could not be sent."}) << port;
  }
  EXPECT_TRUE(server.Messages().empty());

  Fill(3, "127.0.0.1", 0, server.Port());
  r_->ToAddressEx[0] = '\0';
  EXPECT_EQ(SendTestMail(), std::vector<std::string>{"The test mail was sent."});
  auto messages = server.Messages();
  // The server has been the same since the start of the test, so a count of one also shows that
  // none of the failed attempts left a message.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].to, std::vector<std::string>{"dvr@site.test"});
}

}  // namespace
}  // namespace corvane::network::testing
