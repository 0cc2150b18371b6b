// The FTP settings popup with the default skin, driven as an operator
// would: texts in its edits, clicks on its buttons, message boxes answered.
#include "setup/network/dlg_ftp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/display/display.h"
#include "platform/display/input_injection.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/network/network_ids.h"
#include "setup/network/testing/popup_test_support.h"

namespace corvane::network::testing {
namespace {

using namespace corvane::network;
using namespace corvane::network::testing;
using Ftp = dvr::testing::Scripted<CDlgFtp>;

// The system record of a model without a file: the defaults.
class FtpPopup : public SystemRecordTest {
 protected:
  void SetUp() override { LoadSystemRecord(1); }
};

// The record is filled before SetDataPtr, which copies the fields at once; later changes to r_
// would not show in the popup.
TEST_F(FtpPopup, EveryControlStandsAtItsSkinRectangleAndShowsTheRecord) {
  std::snprintf(r_->FTP_ADDERESS, sizeof r_->FTP_ADDERESS, "ftp.site.test");
  std::snprintf(r_->FTP_USER, sizeof r_->FTP_USER, "uploader");
  std::snprintf(r_->FTP_PASSWORD, sizeof r_->FTP_PASSWORD, "s3cret");
  r_->FTP_PASSIVE = 1;
  Ftp d;
  d.SetDataPtr(r_);
  d.steps = {[&](Ftp& p) {
    CRect client;
    p.GetClientRect(&client);
    CRect window;
    p.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 335);
    EXPECT_EQ(window.Height(), 250);
    std::vector<int> ids;
    // Relies on the control ids running without a gap from kFtpClose to kFtpPassive. A control
    // numbered outside that range would escape the check.
    for (int id = kFtpClose; id <= kFtpPassive; ++id) ids.push_back(id);
    dvr::testing::ExpectAtRectangles(
        p, ids, [](int id, RECT* rect) { return Vizedod_9(id, rect, kFtpSkinSet) != FALSE; },
        dvr::testing::Fit::kExactly);
    EXPECT_EQ(TextOf(p, kFtpAddress), "ftp.site.test");
    EXPECT_EQ(TextOf(p, kFtpPort), "21");  // the key is missing
    EXPECT_EQ(TextOf(p, kFtpUser), "uploader");
    EXPECT_EQ(TextOf(p, kFtpPassword), "s3cret");
    EXPECT_EQ(p.IsDlgButtonChecked(kFtpPassive), BST_CHECKED);
    // These styles exist on the real windows: masked password, digits only in the port, no
    // sideways scrolling in the address.
    EXPECT_TRUE(p.GetDlgItem(kFtpPassword)->GetStyle() & ES_PASSWORD);
    EXPECT_TRUE(p.GetDlgItem(kFtpPort)->GetStyle() & ES_NUMBER);
    EXPECT_FALSE(p.GetDlgItem(kFtpAddress)->GetStyle() & ES_AUTOHSCROLL);
    SavePicture(p, "ftp_popup.png");
    ClickOn(p, kFtpClose);
  }};
  EXPECT_EQ(d.DoModal(), IDCANCEL);
}

// Runs a table of inputs through OK. Every case must end with IDOK, cut or not, and the record
// must then hold the shortened texts.
TEST_F(FtpPopup, OkCutsOverLongTextsWithTheirMessagesAndCloses) {
  // The first group of texts is typed in, the stored values are expected in the record, and
  // messages lists the expected boxes in the order address, user, password.
  struct Case {
    const char* what;
    std::string address, port, user, password;
    std::string storedAddress;
    int storedPort;
    std::string storedUser, storedPassword;
    std::vector<std::string> messages;
  } cases[] = {
      {"fits", std::string(254, 'a'), "2121", std::string(40, 'u'), std::string(20, 'p'), std::string(254, 'a'), 2121,
       std::string(40, 'u'), std::string(20, 'p'), {}},
      {"password one too long", "h", "21", "u", std::string(21, 'p'), "h", 21, "u", std::string(20, 'p'),
       {"The password is too long: 20 characters at most."}},
      {"all three too long", std::string(300, 'a'), "21", std::string(41, 'u'), std::string(25, 'p'),
       std::string(255, 'a'), 21, std::string(40, 'u'), std::string(20, 'p'),
       {"The text is too long and was cut.", "The text is too long and was cut.",
        "The password is too long: 20 characters at most."}},
      {"empty port", "h", "", "u", "p", "h", 0, "u", "p", {}},
      // A cut never splits a character: "é" is two bytes.
      {"cut at a whole character", "h", "21", std::string(39, 'u') + "\xC3\xA9", "p", "h", 21, std::string(39, 'u'),
       "p", {"The text is too long and was cut."}},
  };
  // The cases share one record. Each fills all four edits, so nothing left by the case before can
  // pass for a result.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dvr::script::Reset();
    // Answers are queued before DoModal, one per expected message, since a box that opens during
    // the run needs its answer ready. With three texts too long, three answers are queued.
    for (std::size_t i = 0; i < c.messages.size(); ++i) dvr::script::AnswerMessageBox(IDOK);
    Ftp d;
    d.SetDataPtr(r_);
    d.steps = {[&](Ftp& p) {
      SetText(p, kFtpAddress, c.address);
      SetText(p, kFtpPort, c.port);
      SetText(p, kFtpUser, c.user);
      SetText(p, kFtpPassword, c.password);
      ClickOn(p, kFtpOk);
    }};
    EXPECT_EQ(d.DoModal(), IDOK);
    // Compares number, wording and order of the boxes, so an extra or missing message fails as
    // well.
    EXPECT_EQ(MessageTexts(), c.messages);
    EXPECT_EQ(std::string(r_->FTP_ADDERESS), c.storedAddress);
    EXPECT_EQ(r_->FTP_PORT, c.storedPort);
    EXPECT_EQ(std::string(r_->FTP_USER), c.storedUser);
    EXPECT_EQ(std::string(r_->FTP_PASSWORD), c.storedPassword);
  }
}

// The same click on the box is followed once by Close and once by OK; the record must read 0 after
// the first and 1 after the second.
TEST_F(FtpPopup, ThePassiveBoxChangesTheRecordOnlyThroughOk) {
  for (int button : {kFtpClose, kFtpOk}) {
    SCOPED_TRACE(button);
    // Reset for each round, so that a 1 found afterwards can come only from this round's popup.
    r_->FTP_PASSIVE = 0;
    Ftp d;
    d.SetDataPtr(r_);
    // The click and the check of its effect are separate steps, the second one also pressing the
    // button under test.
    d.steps = {[](Ftp& p) { ClickOn(p, kFtpPassive); },
               [&](Ftp& p) {
                 EXPECT_EQ(p.IsDlgButtonChecked(kFtpPassive), BST_CHECKED);
                 ClickOn(p, button);
               }};
    d.DoModal();
    EXPECT_EQ(r_->FTP_PASSIVE, button == kFtpOk ? 1 : 0);
  }
}

// Counterpart of the kIgnoresEndKeys flag passed in the popup's constructor: neither key may end
// the dialog.
TEST_F(FtpPopup, EnterAndEscapeLeaveItOpen) {
  Ftp d;
  d.SetDataPtr(r_);
  d.steps = {[](Ftp& p) {
               PressEnterAndEscape(p, kFtpAddress);
             },
             [](Ftp& p) { EXPECT_TRUE(p.IsWindowVisible()); }};
  // No step closes the popup, so the expected result is the support code's value for a dialog
  // still open after its last step, not IDOK or IDCANCEL.
  EXPECT_EQ(d.DoModal(), dvr::testing::kStayedOpen);
}

TEST_F(FtpPopup, ADragOnTheBodyMovesIt) {
  // Declared outside the steps because one step fills the first, the next fills the second, and
  // they are compared after the run.
  CRect before, after;
  Ftp d;
  d.SetDataPtr(r_);
  d.steps = {[&](Ftp& p) {
               p.GetWindowRect(&before);
               // A failed assertion leaves just this step, before the drag. The point has to be on
               // the body, as a press on a child control would go to that control.
               ASSERT_EQ(::ChildWindowFromPoint(p.m_hWnd, POINT{3, 3}), p.m_hWnd) << "the corner is the body";
               const CPoint from = p.Screen(3, 3);
               dvr::inject::Drag(from, CPoint(from.x + 40, from.y + 30));
             },
             [&](Ftp& p) { p.GetWindowRect(&after); }};
  EXPECT_EQ(d.DoModal(), dvr::testing::kStayedOpen);
  // The popup must follow the pointer exactly, by 40 across and 30 down.
  EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(40, 30));
}

}  // namespace
}  // namespace corvane::network::testing
