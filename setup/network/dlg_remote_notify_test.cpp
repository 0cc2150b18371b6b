// The network transfer popup with the default skin: loading and OK, the
// blocked addresses, the copy it works on and the two popups it opens.
#include "setup/network/dlg_remote_notify.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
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
using Remote = dvr::testing::Scripted<CDlgRemoteNotify>;

// Gives the selected index of the combo, or CB_ERR (-1) when nothing is selected, which the cases
// use to detect a stored value the combo has no entry for.
int Selection(CWnd& d, int id) { return static_cast<int>(d.GetDlgItem(id)->SendMessage(CB_GETCURSEL, 0, 0)); }
// The cast is unchecked, so kRemoteList must stay the id of a list control.
CListCtrl& List(CWnd& d) { return *static_cast<CListCtrl*>(d.GetDlgItem(kRemoteList)); }


// Runs the popup on the record r_ of the base fixture and on table_. Both outlive a single run, so
// a test can look at them after the popup has closed, or open a second popup on what the first one
// left.
class RemotePopup : public SystemRecordTest {
 protected:
  void SetUp() override {
    // A fatal failure inside the helper would otherwise return from the helper alone, and the
    // setup would go on without a loaded record.
    ASSERT_NO_FATAL_FAILURE(LoadSystemRecord(1));
    std::memset(&table_, 0, sizeof table_);
    table_.ChannelCount = 4;
    // Fills all 32 entries although only 4 channels are in use, so that a write past the last
    // channel shows up as a changed value.
    for (int i = 0; i < 32; ++i) table_.NetResolution[i] = 1;
  }
  // Opens a new popup on the fixture's data, performs the steps in order and returns the result of
  // DoModal. The click on the given button is appended as the last step, so the caller's steps
  // must leave the popup open.
  int Run(std::vector<std::function<void(Remote&)>> steps, int button) {
    Remote d;
    d.SetSettingsData(r_);
    d.SetOwnerData(&table_);
    d.steps = std::move(steps);
    d.steps.push_back([button](Remote& p) { ClickOn(p, button); });
    return static_cast<int>(d.DoModal());
  }
  NETTABLE table_;
};

// Each case prepares the record, works the popup, presses OK and checks the record and the
// messages. The record is loaded once for the whole table, so a case must set each field it
// depends on: values stored by earlier cases are still there.
TEST_F(RemotePopup, StoredValuesOpenAndOkStoresInTheOrderGiven) {
  struct Case {
    const char* what;
    std::function<void(SYSTEMREC&)> stored;
    std::function<void(Remote&)> step;
    std::function<void(const SYSTEMREC&)> check;
    std::vector<std::string> messages;
  } cases[] = {
      {"check time 125 opens as 2:05; 23:59 stores 1439",
       [](SYSTEMREC& s) {
         s.ServerUse = 1;
         // The time is kept in minutes since midnight: 125 = 2 * 60 + 5, and 23 * 60 + 59 = 1439
         // is the largest value the two combos can give.
         s.ServerIPCheckTime = 125;
       },
       [](Remote& p) {
         EXPECT_EQ(Selection(p, kRemoteHour), 2);
         EXPECT_EQ(Selection(p, kRemoteMinute), 5);
         Choose(p, kRemoteHour, 23);
         Choose(p, kRemoteMinute, 59);
       },
       [](const SYSTEMREC& s) { EXPECT_EQ(s.ServerIPCheckTime, 1439); }, {}},
      {"a time and a speed the combos cannot show are kept",
       [](SYSTEMREC& s) {
         s.ServerUse = 1;
         // 2000 / 60 is hour 33, which the hour combo lacks. With no selection to read, OK has to
         // leave the stored number alone and not write one computed from CB_ERR.
         s.ServerIPCheckTime = 2000;
         s.ModemSpeed = 9;
       },
       [](Remote& p) {
         EXPECT_EQ(Selection(p, kRemoteHour), CB_ERR);
         EXPECT_EQ(Selection(p, kRemoteSpeed), CB_ERR);
       },
       [](const SYSTEMREC& s) {
         EXPECT_EQ(s.ServerIPCheckTime, 2000);
         EXPECT_EQ(s.ModemSpeed, 9);
       },
       {}},
      {"a method the combo cannot show is kept",
       [](SYSTEMREC& s) {
         s.NotifyUSE = 1;
         // The stored method is not the combo index: 1 has no entry here, while the next case
         // shows 2 at index 1.
         s.NotifyMethod = 1;
       },
       [](Remote& p) { EXPECT_EQ(Selection(p, kRemoteMethod), CB_ERR); },
       [](const SYSTEMREC& s) { EXPECT_EQ(s.NotifyMethod, 1); }, {}},
      {"notification off leaves method and address",
       [](SYSTEMREC& s) {
         s.NotifyUSE = 0;
         s.NotifyMethod = 2;
         std::snprintf(s.NotifyIP, sizeof s.NotifyIP, "10.1.1.1");
       },
       [](Remote& p) {
         EXPECT_EQ(Selection(p, kRemoteMethod), 1);
         EXPECT_FALSE(p.GetDlgItem(kRemoteNotifyIp)->IsWindowEnabled());
         // Changes the controls from code, which works even while they are disabled, to prove that
         // OK ignores them when notification is off.
         Choose(p, kRemoteMethod, 0);
         SetText(p, kRemoteNotifyIp, "10.2.2.2");
       },
       [](const SYSTEMREC& s) {
         EXPECT_EQ(s.NotifyMethod, 2);
         EXPECT_STREQ(s.NotifyIP, "10.1.1.1");
       },
       {}},
      {"a stored notify address of 60 characters is cut at opening",
       [](SYSTEMREC& s) {
         s.NotifyUSE = 1;
         // The stored text is 10 characters over the limit of 50. Nothing is typed in this case,
         // so the cut made when the popup loads is also what OK writes back.
         std::snprintf(s.NotifyIP, sizeof s.NotifyIP, "%s", std::string(60, 'n').c_str());
       },
       [](Remote& p) { EXPECT_EQ(TextOf(p, kRemoteNotifyIp), std::string(50, 'n')); },
       [](const SYSTEMREC& s) { EXPECT_EQ(std::string(s.NotifyIP), std::string(50, 'n')); },
       {"The notify address is too long: 50 characters at most."}},
      {"a typed server address of 99 characters",
       [](SYSTEMREC& s) { s.ServerUse = 1; },
       [](Remote& p) { SetText(p, kRemoteServerIp, std::string(99, 's')); },
       [](const SYSTEMREC& s) { EXPECT_EQ(std::string(s.ServerIP), std::string(98, 's')); },
       {"At most 98 are allowed."}},
      {"the main code takes 19 characters",
       [](SYSTEMREC&) {},
       [](Remote& p) { SetText(p, kRemoteMainCode, std::string(25, 'm')); },
       [](const SYSTEMREC& s) { EXPECT_EQ(std::string(s.MainCode), std::string(19, 'm')); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dvr::script::Reset();
    // The message boxes come up inside Run, so their answers have to be queued beforehand, one for
    // each message the case expects.
    for (std::size_t i = 0; i < c.messages.size(); ++i) dvr::script::AnswerMessageBox(IDOK);
    c.stored(*r_);
    EXPECT_EQ(Run({c.step}, kRemoteOk), IDOK);
    c.check(*r_);
    // Compares the whole list, so an unexpected extra message fails the case just as a missing one
    // does.
    EXPECT_EQ(MessageTexts(), c.messages);
  }
}

// Builds rows 0 to 2 (empty, an address, a cut text), replaces row 1, then adds row 3 and deletes
// it again. Three rows remain, and they are checked in the saved settings file and not in the
// record.
TEST_F(RemotePopup, BlockedAddressesAreEditedAndSaved) {
  r_->PREVENTIP_USE = 1;
  Run({[](Remote& p) {
         ClickOn(p, kRemoteAdd);  // an empty row
       },
       [](Remote& p) {
         SetText(p, kRemoteEntry, "192.168.10.250");
         ClickOn(p, kRemoteAdd);
       },
       [](Remote& p) {
         // Of the 30 characters 24 are kept, without a message; DATA_3 below shows the cut.
         SetText(p, kRemoteEntry, std::string(30, 'x'));
         ClickOn(p, kRemoteAdd);
       },
       [](Remote& p) {
         SetText(p, kRemoteEntry, "10.0.0.9");
         SetText(p, kRemoteEntry, "10.0.0.9");
         List(p).SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
         // SendMessage returns only after the handler has run, so the following lines of this step
         // can rely on the replaced row.
         p.SendMessage(WM_COMMAND, MAKEWPARAM(kRemoteReplace, BN_CLICKED), 0);
         SetText(p, kRemoteEntry, "gone");
         p.SendMessage(WM_COMMAND, MAKEWPARAM(kRemoteAdd, BN_CLICKED), 0);
         // Row 1 is deselected first so that row 3, the one just added, is the only selected row
         // when Delete looks for it.
         List(p).SetItemState(1, 0, LVIS_SELECTED);
         List(p).SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
         p.SendMessage(WM_COMMAND, MAKEWPARAM(kRemoteDelete, BN_CLICKED), 0);
         EXPECT_EQ(List(p).GetItemCount(), 3);
       }},
      kRemoteOk);
  ASSERT_TRUE(model_.SaveSystem());
  auto key = [&](const char* name) {
    char value[256] = {};
    // The default "?" tells a missing key from an empty one: DATA_1 must exist and be empty,
    // because the empty first row is saved too.
    GetPrivateProfileString("PREVENTIP", name, "?", value, sizeof value, model_.GetPath().c_str());
    return std::string(value);
  };
  EXPECT_EQ(key("USE"), "1");
  EXPECT_EQ(key("COUNT"), "3");
  // The keys count from 1 and the rows from 0, so row 0 is DATA_1.
  EXPECT_EQ(key("DATA_1"), "");
  EXPECT_EQ(key("DATA_2"), "10.0.0.9");
  EXPECT_EQ(key("DATA_3"), std::string(24, 'x'));
}

TEST_F(RemotePopup, AddingAtTheRoomOfTheRecordIsRefused) {
  r_->PREVENTIP_USE = 1;
  // Only the count is raised, which is enough to fill the list to its limit when the popup opens.
  r_->PREVENTIP_COUNT = kMaxBlockedAddresses;
  dvr::script::AnswerMessageBox(IDOK);
  Run({[](Remote& p) {
        p.SendMessage(WM_COMMAND, MAKEWPARAM(kRemoteAdd, BN_CLICKED), 0);
        EXPECT_EQ(List(p).GetItemCount(), kMaxBlockedAddresses);
      }},
      kRemoteOk);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"At most 302 are allowed."});
  EXPECT_EQ(r_->PREVENTIP_COUNT, kMaxBlockedAddresses);
}

// Operator steps that change everything the popup and its two popups edit.
std::vector<std::function<void(Remote&)>> ChangeEverything() {
  // Wraps a step meant for a popup opened from this one. While the active window is still the
  // transfer popup, or there is none, the step asks to be run again and does nothing else.
  auto nested = [](std::function<void(CWnd&)> inside) {
    return [inside](Remote& p) {
      CWnd* popup = CWnd::FromHandle(::GetActiveWindow());
      if (!popup || popup->m_hWnd == p.m_hWnd) return p.RunAgainLater();  // not up yet
      inside(*popup);
    };
  };
  // The first two clicks toggle, so the caller must start with both switches on for them to end up
  // off. The server address is set after its switch has gone off and is still expected to be
  // stored, unlike the notify address.
  return {[](Remote& p) {
            ClickOn(p, kRemoteNotify);
            ClickOn(p, kRemoteServer);
            SetText(p, kRemoteServerIp, "changed.site.test");
            ClickOn(p, kRemoteCms);
          },
          nested([](CWnd& cms) {
            SetText(cms, kCmsAddress, "10.5.5.5");
            SetText(cms, kCmsPort, "9900");
            cms.SendMessage(WM_COMMAND, MAKEWPARAM(kCmsAdd, BN_CLICKED), 0);
            cms.SendMessage(WM_COMMAND, MAKEWPARAM(kCmsOk, BN_CLICKED), 0);
          }),
          [](Remote& p) { ClickOn(p, kRemoteStreams); },
          nested([](CWnd& streams) {
            // Index 2 becomes the stream value of each channel in use once Apply All has spread
            // it; OK then hands it to the transfer popup's copy.
            streams.GetDlgItem(kStreamCombo)->SendMessage(CB_SETCURSEL, 2, 0);
            streams.SendMessage(WM_COMMAND, MAKEWPARAM(kStreamApplyAll, BN_CLICKED), 0);
            streams.SendMessage(WM_COMMAND, MAKEWPARAM(kStreamOk, BN_CLICKED), 0);
          })};
}

// Performs the same steps twice, first ending with Close and then with OK. The second run relies
// on the first having changed nothing, since the toggles would otherwise switch back on.
TEST_F(RemotePopup, CloseDropsEveryChangeOkCommitsThem) {
  r_->NotifyUSE = 1;
  r_->ServerUse = 1;
  std::snprintf(r_->ServerIP, sizeof r_->ServerIP, "old.site.test");
  // A plain copy of the structure, so the comparison after Close covers the pCmsServers pointer
  // and the count, but not the entries the pointer leads to.
  SYSTEMREC before = *r_;
  NETTABLE tableBefore = table_;
  EXPECT_EQ(Run(ChangeEverything(), kRemoteClose), IDCANCEL);
  EXPECT_EQ(std::memcmp(r_, &before, sizeof before), 0);
  EXPECT_EQ(std::memcmp(&table_, &tableBefore, sizeof table_), 0);

  EXPECT_EQ(Run(ChangeEverything(), kRemoteOk), IDOK);
  EXPECT_EQ(r_->NotifyUSE, 0);
  EXPECT_EQ(r_->ServerUse, 0);
  EXPECT_STREQ(r_->ServerIP, "changed.site.test");
  // Stops the test if the count is wrong, before the first entry is read through the pointer.
  ASSERT_EQ(r_->COUNTCMSEX, 1);
  EXPECT_STREQ(r_->pCmsServers[0].IP, "10.5.5.5");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(table_.NetResolution[i], 2);
  // Entry 4 belongs to a fifth channel, beyond ChannelCount, and must keep the 1 from the setup.
  EXPECT_EQ(table_.NetResolution[4], 1);

  // With the CMS list switched on, the save writes it.
  WritePrivateProfileString("CMS", "USECMS", "1", model_.GetPath().c_str());
  ASSERT_TRUE(model_.SaveSystem());
  char value[64] = {};
  GetPrivateProfileString("CMSNETSETTING", "COUNTCMSEX", "", value, sizeof value, model_.GetPath().c_str());
  EXPECT_STREQ(value, "1");
  GetPrivateProfileString("CMSNETSETTING", "IP1", "", value, sizeof value, model_.GetPath().c_str());
  EXPECT_STREQ(value, "10.5.5.5");
  GetPrivateProfileString("CMSNETSETTING", "PORT1", "", value, sizeof value, model_.GetPath().c_str());
  EXPECT_STREQ(value, "9900");
}

// Does not use Run, because that would end with a click on a button, and here the popup has to
// survive Enter and Escape.
TEST_F(RemotePopup, ControlsStandAtTheirSkinRectanglesAndKeysLeaveItOpen) {
  Remote d;
  d.SetSettingsData(r_);
  d.SetOwnerData(&table_);
  d.steps = {[](Remote& p) {
               CRect window;
               p.GetWindowRect(&window);
               EXPECT_EQ(window.Size(), CSize(360, 651));
               std::vector<int> ids;
               // Takes the ids as one consecutive range, so a control added inside it is checked
               // as well and needs a skin rectangle or an exception here.
               for (int id = kRemoteClose; id <= kRemoteList; ++id)
                 if (id != 9905 && id != 9906 && id != 9909 && id != 9910 && id != kRemoteListPlace) ids.push_back(id);
               // The list stands where the skin places its frame.
               dvr::testing::ExpectAtRectangles(
                   p, ids,
                   [](int id, RECT* rect) {
                     return Vizedod_9(id == kRemoteList ? kRemoteListPlace : id, rect, kRemoteSkinSet) != FALSE;
                   },
                   dvr::testing::Fit::kTopLeftInside);
               SavePicture(p, "network_transfer_popup.png");
               // The visibility check is a separate step so that the popup gets its turn to handle
               // both keys first.
               PressEnterAndEscape(p, kRemoteMainCode);
             },
             [](Remote& p) { EXPECT_TRUE(p.IsWindowVisible()); }};
  // No step closes the popup, so IDOK or IDCANCEL here would mean that one of the keys did.
  EXPECT_EQ(d.DoModal(), dvr::testing::kStayedOpen);
}

}  // namespace
}  // namespace corvane::network::testing
