// The network stream popup with the default skin.
#include "setup/network/dlg_net_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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
using Stream = dvr::testing::Scripted<CDlgNetStream>;

// Each test prepares table_, lets the popup work on it through a pointer and compares it
// afterwards.
class NetStreamPopup : public corvane::network::testing::PopupTest {
 protected:
  void SetUp() override {
    LoadSkin(0);
    // Clears padding bytes as well, so whole tables can be compared with memcmp. It also sets
    // ChannelCount to 0, which the test without channels relies on.
    std::memset(&table_, 0, sizeof table_);
    // 1 is "CIF", neither the fallback "QCIF" nor the "Main Stream" the tests set, so a wrong
    // write to an entry shows.
    for (int i = 0; i < 32; ++i) table_.NetResolution[i] = 1;
  }
  int Run(std::vector<std::function<void(Stream&)>> steps, int button) {
    Stream d;
    d.SetDataPtr(&table_);
    d.steps = std::move(steps);
    d.steps.push_back([button](Stream& p) { ClickOn(p, button); });
    return static_cast<int>(d.DoModal());
  }
  // The popup hands out a plain window; the cast gives access to the rows.
  static CListCtrl& List(Stream& d) { return *static_cast<CListCtrl*>(d.GetDlgItem(kStreamList)); }
  static std::string Row(Stream& d, int row) { return std::string(List(d).GetItemText(row, 1)); }

  NETTABLE table_;
};

TEST_F(NetStreamPopup, RowsPerChannelAndOkWritesOnlyThose) {
  table_.ChannelCount = 16;
  table_.NetResolution[0] = 3;  // no stream of this popup: shown and stored as QCIF
  table_.NetResolution[1] = 2;
  table_.NetResolution[20] = 2;  // beyond the loaded channels: untouched
  // Taken after the preparation, so it holds the 2 at index 20.
  NETTABLE before = table_;
  EXPECT_EQ(Run({[](Stream& p) {
                  EXPECT_EQ(List(p).GetItemCount(), 16);
                  EXPECT_EQ(Row(p, 0), "QCIF");
                  EXPECT_EQ(Row(p, 1), "Main Stream");
                  EXPECT_EQ(Row(p, 2), "CIF");
                  EXPECT_EQ(TextOf(p, kStreamChannel), "1");  // row 0 shown
                  EXPECT_FALSE(p.GetDlgItem(kStreamChannel)->IsWindowEnabled());
                  // The item data carries the code: entry 2 is "Main Stream" with code 2.
                  EXPECT_EQ(p.SendDlgItemMessage(kStreamCombo, CB_GETITEMDATA, 2, 0), 2);
                }},
                kStreamOk),
            IDOK);
  // 3 went in, was shown as "QCIF" and came back as 0, while the valid codes below return
  // unchanged.
  EXPECT_EQ(table_.NetResolution[0], 0);
  EXPECT_EQ(table_.NetResolution[1], 2);
  EXPECT_EQ(table_.NetResolution[2], 1);
  EXPECT_EQ(table_.NetResolution[20], 2);
  // The entries 16 to 31, which had no row, are equal byte for byte.
  EXPECT_EQ(std::memcmp(table_.NetResolution + 16, before.NetResolution + 16, 16), 0);
}

TEST_F(NetStreamPopup, ApplyToTheSelectedRowOrToAll) {
  table_.ChannelCount = 4;
  Run({[](Stream& p) {
         // The popup opens with row 0 selected. Row 2 is selected and row 0 released, so that
         // exactly one row is left for the set button.
         List(p).SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
         List(p).SetItemState(0, 0, LVIS_SELECTED);
         Choose(p, kStreamCombo, 0);
         ClickOn(p, kStreamApply);
       },
       [](Stream& p) {
         EXPECT_EQ(Row(p, 2), "QCIF");
         // The neighbour keeps its stream, so the button changed only the selected row.
         EXPECT_EQ(Row(p, 1), "CIF");
         // Without a selection nothing changes.
         List(p).SetItemState(2, 0, LVIS_SELECTED);
         // The combo now differs from every row, so a button that acted without a selection would
         // be noticed.
         Choose(p, kStreamCombo, 2);
         ClickOn(p, kStreamApply);
       },
       [](Stream& p) {
         for (int row : {0, 1, 3}) EXPECT_EQ(Row(p, row), "CIF");
         // Setting all rows needs no selection; there is still none at this point.
         ClickOn(p, kStreamApplyAll);
       },
       [](Stream& p) {
         for (int row = 0; row < 4; ++row) EXPECT_EQ(Row(p, row), "Main Stream");
       }},
      kStreamOk);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(table_.NetResolution[i], 2);
  // Index 4 lies behind the four channels and keeps the 1 from SetUp.
  EXPECT_EQ(table_.NetResolution[4], 1);
}

TEST_F(NetStreamPopup, NoChannelsAndCloseChangeNothing) {
  NETTABLE before = table_;
  EXPECT_EQ(Run({[](Stream& p) {
                  EXPECT_EQ(List(p).GetItemCount(), 0);
                  EXPECT_EQ(TextOf(p, kStreamChannel), "");
                  EXPECT_EQ(p.SendDlgItemMessage(kStreamCombo, CB_GETCURSEL, 0, 0), 0);  // QCIF
                }},
                kStreamOk),
            IDOK);
  // With no rows, OK has nothing to write, and not one byte of the table may differ.
  EXPECT_EQ(std::memcmp(&table_, &before, sizeof table_), 0);

  table_.ChannelCount = 40;  // damaged: 32 rows at most
  before = table_;
  Run({[](Stream& p) {
         EXPECT_EQ(List(p).GetItemCount(), 32);
         // All 32 rows now read "QCIF" in the list while the table holds 1. Close must drop these
         // edits, which the comparison below proves.
         ClickOn(p, kStreamApplyAll);
       }},
      kStreamClose);
  EXPECT_EQ(std::memcmp(&table_, &before, sizeof table_), 0);
}

TEST_F(NetStreamPopup, ControlsStandAtTheirSkinRectanglesAndKeysLeaveItOpen) {
  table_.ChannelCount = 8;
  // Run would append a closing button, but here the popup has to stay open.
  Stream d;
  d.SetDataPtr(&table_);
  d.steps = {[](Stream& p) {
               CRect window;
               p.GetWindowRect(&window);
               EXPECT_EQ(window.Size(), CSize(340, 450));
               ExpectAtSkinRectangles(p,
                                      {kStreamOk, kStreamClose, kStreamApply, kStreamApplyAll, kStreamList, kStreamTitle,
                                       kStreamChannelLabel, kStreamStreamLabel, kStreamCombo, kStreamChannel},
                                      kStreamSkinSet);
               SavePicture(p, "net_stream_popup.png");
               PressEnterAndEscape(p, kStreamChannel);
             },
             [](Stream& p) { EXPECT_TRUE(p.IsWindowVisible()); }};
  EXPECT_EQ(d.DoModal(), dvr::testing::kStayedOpen);
}

}  // namespace
}  // namespace corvane::network::testing
