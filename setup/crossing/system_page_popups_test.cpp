// The system page's buttons that open the network and POS popups and its
// own, each on the page's records, with the default skin over a real
// Tobrin.dat and the stand-ins of its sibling programs, driven by clicks.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/dialog_test_support.h"
#include "setup/network/dlg_ftp.h"
#include "setup/network/dlg_mail.h"
#include "setup/network/dlg_remote_notify.h"
#include "setup/pos/dlg_db_connect.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/system/dlg_disk_date_warning.h"
#include "setup/system/dlg_disk_event_option.h"
#include "setup/system/dlg_event_action.h"
#include "setup/system/dlg_logon_account.h"
#include "setup/system/dlg_relay_schedule.h"
#include "setup/system/dlg_shutdown_times.h"
#include "setup/system/dlg_system.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_page_test_support.h"

namespace corvane::system::testing {
namespace {
namespace system_page_popups_test_local {

using Page = dvr::testing::Scripted<CDlgSystem>;

// Each table row adds two steps to one page run: click the button, then recognise and end the
// popup. Nine rows give eighteen steps, and the start-up event adds four more.
TEST_F(SystemPage, EachPopupButtonOpensItsPopupOnThePagesRecords) {
  // These switches are set before the page loads, because the steps below expect each popup's
  // button to be enabled.
  Put("RemoteNetUse=1\nUseEmail=1\nDiskWarning_Use=1\nAutoShutDown=1\nStartup_Event=1\nDiskError=1\n"
      "USE_SCHRELAY=1\nUSE_FTP=1\nAUTOSTART=1\n");
  struct Case {
    UINT button;
    // Tells by dynamic_cast whether the window is of the expected dialog class, so a wrong popup
    // fails even if it opens properly.
    bool (*isIt)(CWnd*);
  };
  const Case cases[] = {
      {kSysRemoteButtonId, [](CWnd* w) { return dynamic_cast<CDlgRemoteNotify*>(w) != nullptr; }},
      {kSysDiskWarningButtonId, [](CWnd* w) { return dynamic_cast<CDlgDiskDateWarning*>(w) != nullptr; }},
      {kSysEmailButtonId, [](CWnd* w) { return dynamic_cast<CDlgMail*>(w) != nullptr; }},
      {kSysShutdownButtonId, [](CWnd* w) { return dynamic_cast<CDlgShutdownTimes*>(w) != nullptr; }},
      {kSysDiskErrorButtonId, [](CWnd* w) { return dynamic_cast<CDlgDiskEventOption*>(w) != nullptr; }},
      {kSysAccountButtonId, [](CWnd* w) { return dynamic_cast<CDlgLogonAccount*>(w) != nullptr; }},
      {kSysRelayScheduleButtonId, [](CWnd* w) { return dynamic_cast<CDlgRelaySchedule*>(w) != nullptr; }},
      {kSysFtpButtonId, [](CWnd* w) { return dynamic_cast<CDlgFtp*>(w) != nullptr; }},
      {kSysDbConnectButtonId, [](CWnd* w) { return dynamic_cast<CDlgDbConnect*>(w) != nullptr; }},
  };
  Page page;
  for (const Case& c : cases) {
    // The reference is to an element of the cases array, which outlives DoModal, so it is still
    // good when the step runs long after this loop.
    page.steps.push_back([&c](Page& p) {
      EXPECT_TRUE(Enabled(p, c.button)) << c.button;
      ClickOn(p.GetControl(c.button));
    });
    page.steps.push_back([&c](Page& p) {
      // While the page itself is still the active window the popup is not up yet, and the step is
      // tried again.
      CWnd* popup = CWnd::FromHandle(::GetActiveWindow());
      if (popup == &p) return p.RunAgainLater();
      EXPECT_TRUE(c.isIt(popup)) << c.button;
      // Ended even when the class check above failed, since the next row's click needs the page
      // free again.
      static_cast<CDialog*>(popup)->EndDialog(IDCANCEL);
    });
  }
  // The start-up event's actions: kind 5 on EVENT_STARTUP, written by Apply.
  page.steps.push_back([](Page& p) { ClickOn(p.GetControl(kSysStartupButtonId)); });
  page.steps.push_back([](Page& p) {
    auto* popup = Nested<CDlgEventAction>();
    if (!popup) return p.RunAgainLater();
    // The start-up event's kind opens on the e-mail tab, the alarm tab shut.
    EXPECT_EQ(popup->GetCurrentTab(), 2);
    EXPECT_FALSE(popup->GetControl(kActionTab0Id)->IsWindowEnabled());
    // This is the one change made in the popup, and the useemail value read at the end comes from
    // it.
    ClickOn(popup->GetControl(kActionMailUseId));
  });
  page.steps.push_back([](Page& p) {
    auto* popup = Nested<CDlgEventAction>();
    ASSERT_NE(popup, nullptr);
    ClickOn(popup->GetControl(kActionOkId));
  });
  // Waits for the popup to be gone, so that its OK has been taken over before the page is told to
  // store.
  page.steps.push_back([](Page& p) {
    if (Nested<CDlgEventAction>()) return p.RunAgainLater();
    ClickOn(p.GetControl(1204));
  });
  // Storing with this button does not close the page, so the run ends with kStayedOpen and not
  // with IDOK.
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(IniAsMap(FileText())["event_startup"]["useemail"], "1");
}

// The value goes from the file to the page's record, to the popup and back the same way. Seeing
// "old" in the popup shows that it was given what the page loaded.
TEST_F(SystemPage, TheDatabaseConnectionPopupEditsThePagesRecordAndApplyStoresIt) {
  Put("LOGUSER=old\n");
  Page page;
  page.steps = {[](Page& p) { ClickOn(p.GetControl(kSysDbConnectButtonId)); },
                [](Page& p) {
                  auto* popup = Nested<CDlgDbConnect>();
                  if (!popup) return p.RunAgainLater();
                  EXPECT_EQ(TextOf(popup->GetDlgItem(corvane::pos::kDbUser)), "old");
                  popup->GetDlgItem(corvane::pos::kDbUser)->SetWindowText("operator");
                  ClickOn(popup->GetDlgItem(corvane::pos::kDbOk));
                },
                [](Page& p) {
                  // The page may only store after the popup has closed, otherwise the record could
                  // still hold "old".
                  if (Nested<CDlgDbConnect>()) return p.RunAgainLater();
                  ClickOn(p.GetControl(1204));
                }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(Key("LOGUSER"), "operator");
}

TEST_F(SystemPage, TheLogSizeIsTheOneConfirmedLastInThePageOrTheLogDatabasePopup) {
  // The page's edit and the popup's both edit LOGSIZE; whichever the
  // operator confirmed last is what the page shows and saves.
  struct Case {
    // Names the case in failure messages through SCOPED_TRACE.
    const char* name;
    const char* pageTyped;   // typed on the page before the popup, or null
    const char* popupTyped;  // typed in the popup
    UINT popupButton;
    // Equals pageTyped where the page was typed in, otherwise the 5 from the file.
    const char* popupShown;  // the popup's size when it opens
    const char* pageShown;   // the page's size after the popup
    // The file holds bytes while both edits show megabytes of 1048576 bytes, so 12 is stored as
    // 12582912 and 7 as 7340032.
    const char* stored;
  };
  // The popup's Cancel drops only what was typed in the popup. In the last case the page's 7
  // survives, not the file's 5.
  const Case cases[] = {
      {"popup OK", nullptr, "12", corvane::pos::kDbOk, "5", "12", "12582912"},
      {"popup Cancel", nullptr, "12", corvane::pos::kDbClose, "5", "5", "5242880"},
      {"page, then popup OK", "7", "9", corvane::pos::kDbOk, "7", "9", "9437184"},
      {"page, then popup Cancel", "7", "9", corvane::pos::kDbClose, "7", "7", "7340032"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, because the case before has saved its own size. 5242880 bytes
    // are the 5 MB the first two cases start from.
    Put("LOGSIZE=5242880\n");
    Page page;
    page.steps = {[&](Page& p) {
                    // Typed but not saved: the popup has to open with the edit's present text, not
                    // with the size last loaded.
                    if (c.pageTyped) p.GetControl(kSysLogSizeId)->SetWindowText(c.pageTyped);
                    ClickOn(p.GetControl(kSysDbConnectButtonId));
                  },
                  [&](Page& p) {
                    auto* popup = Nested<CDlgDbConnect>();
                    if (!popup) return p.RunAgainLater();
                    EXPECT_EQ(TextOf(popup->GetDlgItem(corvane::pos::kDbSize)), c.popupShown);
                    popup->GetDlgItem(corvane::pos::kDbSize)->SetWindowText(c.popupTyped);
                    ClickOn(popup->GetDlgItem(c.popupButton));
                  },
                  [&](Page& p) {
                    // The page's edit is compared only after the popup has closed, as its OK or
                    // Cancel decides what the page shows.
                    if (Nested<CDlgDbConnect>()) return p.RunAgainLater();
                    EXPECT_EQ(TextOf(p.GetControl(kSysLogSizeId)), c.pageShown);
                    // Unlike button 1204 in the tests above, this one saves and also closes the
                    // page, hence IDOK below.
                    ClickOn(p.GetControl(1202));
                  }};
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(Key("LOGSIZE"), c.stored);
    EndTarviskStandIn();
  }
}

}  // namespace system_page_popups_test_local
}  // namespace
}  // namespace corvane::system::testing
