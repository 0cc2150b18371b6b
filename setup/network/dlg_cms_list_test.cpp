// The CMS server list popup with the default skin.
#include "setup/network/dlg_cms_list.h"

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
using Cms = dvr::testing::Scripted<CDlgCmsList>;

// Fixture for the server list popup. A test shapes the record with Servers, drives the popup with
// Run, then reads the outcome back from r_, because the popup's window no longer exists once Run
// returns.
class CmsListPopup : public SystemRecordTest {
 protected:
  // A fatal failure while loading ends SetUp here and fails the test, so the body does not go on
  // with a record that did not load.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoadSystemRecord(0));
  }
  void Servers(int count) {
    delete[] r_->pCmsServers;
    r_->pCmsServers = count ? new CMSSERVER[count]() : nullptr;
    r_->COUNTCMSEX = count;
    for (int i = 0; i < count; ++i) {
      std::snprintf(r_->pCmsServers[i].IP, sizeof r_->pCmsServers[i].IP, "10.0.0.%d", i + 1);
      r_->pCmsServers[i].PORT = 9000 + i;
    }
  }
  // The list is handed over before DoModal, which runs the steps. A nonzero button becomes a last
  // step that clicks it; 0 adds none, for a test whose own steps end the popup. The result is the
  // dialog's end code.
  int Run(std::vector<std::function<void(Cms&)>> steps, int button) {
    Cms d;
    d.SetServerList(r_);
    d.steps = std::move(steps);
    if (button) d.steps.push_back([button](Cms& p) { ClickOn(p, button); });
    return static_cast<int>(d.DoModal());
  }
  static CListCtrl& List(Cms& d) { return *static_cast<CListCtrl*>(d.GetDlgItem(kCmsList)); }

};

// The steps edit the list inside the popup, and the record is checked after OK has stored it.
TEST_F(CmsListPopup, OpensOnTheFirstServerAndAddsOnlyWholeEntries) {
  Servers(3);
  EXPECT_EQ(Run({[](Cms& p) {
                  EXPECT_EQ(List(p).GetItemCount(), 3);
                  EXPECT_EQ(TextOf(p, kCmsAddress), "10.0.0.1");
                  EXPECT_EQ(TextOf(p, kCmsPort), "9000");
                  // Replace and Delete are enabled on opening, while Add is not.
                  EXPECT_FALSE(Enabled(p, kCmsAdd));
                  EXPECT_TRUE(Enabled(p, kCmsReplace));
                  EXPECT_TRUE(Enabled(p, kCmsDelete));
                  // Add works on whatever the fields hold; an empty port adds nothing.
                  SetText(p, kCmsAddress, "cms.site.test");
                  SetText(p, kCmsPort, "");
                  // Add is disabled at this point and a click on a disabled button raises no
                  // notification, so its WM_COMMAND is sent straight to the dialog.
                  p.SendMessage(WM_COMMAND, MAKEWPARAM(kCmsAdd, BN_CLICKED), 0);
                  EXPECT_EQ(List(p).GetItemCount(), 3);
                  // Thirty characters and a port with a trailing letter: the stored entry is
                  // expected to hold 24 characters and port 80.
                  SetText(p, kCmsAddress, std::string(30, 'a'));
                  SetText(p, kCmsPort, "80a");
                  p.SendMessage(WM_COMMAND, MAKEWPARAM(kCmsAdd, BN_CLICKED), 0);
                  EXPECT_EQ(List(p).GetItemCount(), 4);
                  EXPECT_EQ(TextOf(p, kCmsAddress), "");  // cleared after adding
                  // Replace takes the selected row (row 0).
                  SetText(p, kCmsAddress, "10.9.9.9");
                  SetText(p, kCmsPort, "7000");
                  ClickOn(p, kCmsReplace);
                }},
                kCmsOk),
            IDOK);
  // An assertion, since the lines below index up to entry 3 and must not run on a shorter array.
  ASSERT_EQ(r_->COUNTCMSEX, 4);
  EXPECT_STREQ(r_->pCmsServers[0].IP, "10.9.9.9");
  EXPECT_EQ(r_->pCmsServers[0].PORT, 7000);
  EXPECT_STREQ(r_->pCmsServers[2].IP, "10.0.0.3");
  EXPECT_EQ(std::string(r_->pCmsServers[3].IP), std::string(24, 'a'));
  EXPECT_EQ(r_->pCmsServers[3].PORT, 80);
}

// Each outcome is checked in the step after its click. Once the last row is gone, the record must
// hold a null pointer and a count of 0.
TEST_F(CmsListPopup, DeletingEveryRowLeavesNoArray) {
  Servers(2);
  Run({[](Cms& p) {
         ClickOn(p, kCmsDelete);  // row 0
       },
       [](Cms& p) {
         EXPECT_EQ(List(p).GetItemCount(), 1);
         EXPECT_TRUE(Enabled(p, kCmsDelete));  // one of several deleted: states stay
         // The remaining row is selected explicitly, so the second Delete does not depend on what
         // the popup selects after a deletion.
         List(p).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
         ClickOn(p, kCmsDelete);
       },
       [](Cms& p) {
         EXPECT_EQ(List(p).GetItemCount(), 0);
         EXPECT_EQ(TextOf(p, kCmsAddress), "");
         EXPECT_TRUE(Enabled(p, kCmsAdd));
         EXPECT_FALSE(Enabled(p, kCmsReplace));
         EXPECT_FALSE(Enabled(p, kCmsDelete));
       }},
      kCmsOk);
  EXPECT_EQ(r_->COUNTCMSEX, 0);
  EXPECT_EQ(r_->pCmsServers, nullptr);
}

// Both ways out follow a deletion in the popup, so a record that still has its one server shows
// that the deletion stayed inside it.
TEST_F(CmsListPopup, CloseAndEnterStoreNothing) {
  Servers(1);
  // Comparing pointers also proves that the array was not replaced by an equal one.
  CMSSERVER* before = r_->pCmsServers;
  EXPECT_EQ(Run({[](Cms& p) { ClickOn(p, kCmsDelete); }}, kCmsClose), IDCANCEL);
  EXPECT_EQ(r_->COUNTCMSEX, 1);
  EXPECT_EQ(r_->pCmsServers, before);
  // No key filter here: Enter ends the popup with IDOK, storing nothing.
  EXPECT_EQ(Run({[](Cms& p) { ClickOn(p, kCmsDelete); },
                 [](Cms& p) {
                   // Enter on a focused button would press that button, so the focus goes into an
                   // edit first. Run gets button 0 here because the key has to end the popup.
                   p.GetDlgItem(kCmsAddress)->SetFocus();
                   dvr::inject::KeyDown(VK_RETURN);
                   dvr::inject::KeyUp(VK_RETURN);
                 },
                 [](Cms&) { ADD_FAILURE() << "still open after Enter"; }},
                0),
            IDOK);
  EXPECT_EQ(r_->COUNTCMSEX, 1);
  EXPECT_STREQ(r_->pCmsServers[0].IP, "10.0.0.1");
}

// The record claims 5 servers while its array pointer is null. The popup has to open with no rows,
// and adding one must store a count of 1, not 6.
TEST_F(CmsListPopup, ACountWithoutAnArrayOpensEmpty) {
  Servers(0);
  r_->COUNTCMSEX = 5;
  Run({[](Cms& p) {
         EXPECT_EQ(List(p).GetItemCount(), 0);
         EXPECT_TRUE(Enabled(p, kCmsAdd));
         SetText(p, kCmsAddress, "10.1.1.1");
         SetText(p, kCmsPort, "9100");
         ClickOn(p, kCmsAdd);
       }},
      kCmsOk);
  ASSERT_EQ(r_->COUNTCMSEX, 1);
  ASSERT_NE(r_->pCmsServers, nullptr);
  EXPECT_STREQ(r_->pCmsServers[0].IP, "10.1.1.1");
}

// Checks the window size, then the listed controls against the rectangles of the skin set.
TEST_F(CmsListPopup, ControlsStandAtTheirSkinRectangles) {
  Servers(2);
  Run({[](Cms& p) {
        CRect window;
        p.GetWindowRect(&window);
        EXPECT_EQ(window.Size(), CSize(340, 389));
        ExpectAtSkinRectangles(p,
                               {kCmsTitle, kCmsList, kCmsClose, kCmsOk, kCmsAddressLabel, kCmsPortLabel, kCmsAdd,
                                kCmsReplace, kCmsDelete, kCmsAddress, kCmsPort},
                               kCmsSkinSet);
        SavePicture(p, "cms_list_popup.png");
      }},
      kCmsClose);
}

// Unlike the other network popups, the server list is not moved by a drag on
// its body: the press only gets the dialog's own handling.
TEST_F(CmsListPopup, ADragOnTheBodyLeavesItWhereItIs) {
  CRect before, after;
  Run({[&](Cms& p) {
         p.GetWindowRect(&before);
         // ChildWindowFromPoint returns the parent itself when no child covers the point, so
         // equality proves that the press lands on the body and not on a control.
         ASSERT_EQ(::ChildWindowFromPoint(p.m_hWnd, POINT{3, 3}), p.m_hWnd) << "the corner is the body";
         const CPoint from = p.Screen(3, 3);
         dvr::inject::Drag(from, CPoint(from.x + 40, from.y + 30));
       },
       [&](Cms& p) { p.GetWindowRect(&after); }},
      kCmsClose);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace corvane::network::testing
