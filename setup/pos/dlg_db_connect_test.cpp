// The log database connection popup with the default skin, on a system
// record of the test's own.
#include "setup/pos/dlg_db_connect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/input_injection.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/pos/pos_popup_test_support.h"

namespace corvane::pos::testing {
namespace {

using Popup = dvr::testing::Scripted<CDlgDbConnect>;
using Step = std::function<void(Popup&)>;

// Each test gets a new fixture and with it a fresh record. LOGMODE is not set in SetUp, so it
// starts at 0, the log file mode.
class DbConnect : public PopupTest {
 protected:
  void SetUp() override {
    LoadSkin(1);
    std::strcpy(r_.LogFile, "C:\\HalbrekLog.dat");
    // Deliberately not a whole number of megabytes: 4 MB is 4194304 bytes and 5 MB is 5242880.
    r_.LOGSIZE = 5000000;
    std::strcpy(r_.LOGUSER, "sa");
    std::strcpy(r_.LOGPW, "secret");
    std::strcpy(r_.LOGNAME, "dvrlog");
    std::strcpy(r_.LOGSERVER, "10.0.0.5");
  }
  // Each call makes a new popup on the same record, so what one run stores with OK is what the
  // next one shows.
  int Run(std::vector<Step> steps) {
    Popup p;
    p.SetConfigData(&r_);
    p.steps = std::move(steps);
    return static_cast<int>(p.DoModal());
  }
  static bool Ticked(Popup& p, int id) { return p.GetDlgItem(id)->SendMessage(BM_GETCHECK) == BST_CHECKED; }

  SYSTEMREC r_{};
};

TEST_F(DbConnect, TheSizeIsShownAndKeptInWholeMegabytes) {
  ASSERT_EQ(Run({[](Popup& p) {
                   EXPECT_EQ(TextOf(p, kDbSize), "4");
                   EXPECT_EQ(TextOf(p, kDbFile), "C:\\HalbrekLog.dat");
                   EXPECT_EQ(TextOf(p, kDbServer), "10.0.0.5");
                   EXPECT_TRUE(Ticked(p, kDbModeFile));
                   EXPECT_FALSE(Ticked(p, kDbModeServer));
                   EXPECT_EQ(ComboChoice(p, kDbServerType), 0);
                 },
                 [](Popup& p) { ClickOn(p, kDbOk); }}),
            IDOK);
  // Nothing was typed, yet the odd bytes are gone: showing "4" has already set the working size to
  // 4 << 20.
  EXPECT_EQ(r_.LOGSIZE, 4194304);

  // Empty and non-numeric text store 0 and do not keep the size of the case before. 4096 and 2047
  // end at the same value, one by clamping and one by being the largest size allowed.
  struct Case {
    const char* typed;
    int32_t stored;
  } cases[] = {{"12", 12582912}, {"", 0}, {"abc", 0}, {"4096", kMaxLogSizeMb << 20}, {"2047", 2047 << 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_EQ(Run({[&c](Popup& p) { SetText(p, kDbSize, c.typed); }, [](Popup& p) { ClickOn(p, kDbOk); }}), IDOK);
    EXPECT_EQ(r_.LOGSIZE, c.stored);
  }
}

TEST_F(DbConnect, CloseEscapeAndEnterLeaveTheRecordAsItWas) {
  // The snapshot serves all three runs, because none of them may change the record.
  const SYSTEMREC before = r_;
  auto edits = [](Popup& p) {
    // The file answer is queued before the click, as the file dialog opens from within it. The
    // path is checked in the following step.
    dvr::script::AnswerFile(dvr::script::Kind::kOpenFile, "C:\\logs\\other.dat");
    ClickOn(p, kDbBrowse);
  };
  auto more = [](Popup& p) {
    EXPECT_EQ(TextOf(p, kDbFile), "C:\\logs\\other.dat");
    SetText(p, kDbSize, "99");
    SetText(p, kDbUser, "someone");
    ClickOn(p, kDbModeServer);
  };
  EXPECT_EQ(Run({edits, more, [](Popup& p) { ClickOn(p, kDbClose); }}), IDCANCEL);
  EXPECT_EQ(std::memcmp(&r_, &before, sizeof r_), 0);
  // Esc ends with IDCANCEL and Enter with IDOK, but neither may copy anything. The focus is put in
  // an edit first, so that the key arrives there. The last step is reached only if the key did not
  // close the popup.
  for (BYTE key : {VK_ESCAPE, VK_RETURN}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Run({edits, more,
                   [key](Popup& p) {
                     p.GetDlgItem(kDbUser)->SetFocus();
                     dvr::inject::KeyDown(key);
                     dvr::inject::KeyUp(key);
                   },
                   [](Popup&) { ADD_FAILURE() << "still open"; }}),
              key == VK_ESCAPE ? IDCANCEL : IDOK);
    EXPECT_EQ(std::memcmp(&r_, &before, sizeof r_), 0);
  }
}

TEST_F(DbConnect, ABrowseThatIsCancelledKeepsThePath) {
  // After a cancelled file dialog, OK must write back the path the popup started with.
  dvr::script::CancelNext(dvr::script::Kind::kOpenFile);
  ASSERT_EQ(Run({[](Popup& p) { ClickOn(p, kDbBrowse); }, [](Popup& p) { ClickOn(p, kDbOk); }}), IDOK);
  EXPECT_STREQ(r_.LogFile, "C:\\HalbrekLog.dat");
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Select File");
  EXPECT_TRUE(asked[0].flags & OFN_FILEMUSTEXIST);
}

TEST_F(DbConnect, AnUnknownModeShowsNoRadioAndStaysUntilOneIsClicked) {
  r_.LOGMODE = 5;
  ASSERT_EQ(Run({[](Popup& p) {
                   EXPECT_FALSE(Ticked(p, kDbModeFile));
                   EXPECT_FALSE(Ticked(p, kDbModeServer));
                 },
                 [](Popup& p) { ClickOn(p, kDbOk); }}),
            IDOK);
  // The second run starts from this 5, so the click on the server radio is what turns it into 1.
  EXPECT_EQ(r_.LOGMODE, 5);
  ASSERT_EQ(Run({[](Popup& p) { ClickOn(p, kDbModeServer); }, [](Popup& p) { ClickOn(p, kDbOk); }}), IDOK);
  EXPECT_EQ(r_.LOGMODE, 1);
}

TEST_F(DbConnect, LongTextsAreKeptToTheirFields) {
  ASSERT_EQ(Run({[](Popup& p) {
                   SetText(p, kDbUser, std::string(70, 'u'));
                   // 48 letters and a two-byte character make 50 bytes for 49 places, so the
                   // character is dropped whole.
                   SetText(p, kDbName, std::string(48, 'n') + "\xC3\xA9");  // the last character does not fit
                 },
                 [](Popup& p) { ClickOn(p, kDbOk); }}),
            IDOK);
  EXPECT_EQ(std::string(r_.LOGUSER), std::string(49, 'u'));
  // The password and server were not edited; checking them shows that the overlong texts beside
  // them did not disturb them.
  EXPECT_EQ(std::string(r_.LOGPW), "secret");
  EXPECT_EQ(std::string(r_.LOGNAME), std::string(48, 'n'));
  EXPECT_EQ(std::string(r_.LOGSERVER), "10.0.0.5");
}

}  // namespace
}  // namespace corvane::pos::testing

namespace corvane::pos::testing {
namespace {

TEST_F(DbConnect, ControlsStandAtTheirSkinRectangles) {
  Run({[](Popup& p) {
    CRect window;
    p.GetWindowRect(&window);
    // The same size the popup passes to StartPopup.
    EXPECT_EQ(window.Size(), CSize(344, 365));
    ExpectAtSkinRectangles(
        p, {kDbClose, kDbOk, kDbBrowse, kDbFile, kDbSize, kDbUser, kDbPassword, kDbName, kDbServer, kDbServerType,
            kDbModeFile, kDbModeServer, kDbLabelMode, kDbLabelFile, kDbLabelServer},
        kDbSkinSet);
    SavePicture(p, "db_connect_popup.png");
  }});
}

}  // namespace
}  // namespace corvane::pos::testing
