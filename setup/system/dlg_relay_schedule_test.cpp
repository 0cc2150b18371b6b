// The relay hour schedule popup with the default skin over the system
// record the settings model loads: all on without stored keys, painting
// off by a drag, values other than 0 and 1 kept, Close, and the rows for
// a relay count that is not a multiple of four.
#include "setup/system/dlg_relay_schedule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/display/input_injection.h"
#include "platform/profile/profile.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/controls/schedule_ctrl.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/config_data.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {
namespace dlg_relay_schedule_test_local {

using Popup = Scripted<CDlgRelaySchedule>;

// Runs the popup on a record loaded by the settings model rather than one filled by hand, so a
// test can also save it and read the file.
class RelayScheduleTest : public PopupTest {
 protected:
  // The count must be in the file before the model loads it, because the record takes its relays
  // from there. No schedule keys are written, which is why the hours start as 1.
  void Load(int relays) {
    const std::string count = std::to_string(relays);
    ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "RelayCount", count.c_str(), "Tobrin.dat"));
    theApp.m_nRelayCount = relays;
    model.Init("Tobrin.dat", FALSE);
    model.LoadSystem();
    ASSERT_NE(model.GetSystemData(), nullptr);
  }
  void TearDown() override {
    // theApp is shared by all tests, so the count set by Load must not stay behind.
    theApp.m_nRelayCount = 0;
    PopupTest::TearDown();
  }
  // The record belongs to the model, and the popup writes straight into it. The tests ask for it
  // again after each Load.
  SYSTEMREC* System() { return model.GetSystemData(); }
  CConfigData model;
};

CScheduleCtrl* Matrix(Popup& p) { return static_cast<CScheduleCtrl*>(p.GetControl(kScheduleMatrixId)); }

// The screen point in the middle of a data cell (captions 40 wide, 24 high).
CPoint CellCenter(Popup& p, int row, int hour) {
  CScheduleCtrl* matrix = Matrix(p);
  CRect client;
  matrix->GetClientRect(&client);
  // The sizes stay fractional, so rounding does not add up towards the last hours. In a matrix 520
  // wide an hour is 20 wide, and the middle of hour 22 lies at 40 + 22.5 * 20 = 490.
  const double width = (client.Width() - 40) / 24.0;
  const double height = (client.Height() - 24) / static_cast<double>(matrix->GetRowCount());
  CPoint point(static_cast<int>(40 + (hour + 0.5) * width), static_cast<int>(24 + (row + 0.5) * height));
  matrix->ClientToScreen(&point);
  return point;
}

TEST_F(RelayScheduleTest, PaintingOffTwoHoursOfTwoRelaysChangesExactlyThoseEntries) {
  Load(4);
  // The cell shows as on like the others, but the 5 must still be there after OK, since the drag
  // does not reach row 2.
  System()->SCHRELAY[2][0] = 5;  // a value the popup does not know
  SYSTEMREC expected;
  // Copied byte by byte, because the check after OK compares the raw memory of the whole record.
  std::memcpy(&expected, System(), sizeof expected);
  expected.SCHRELAY[0][22] = expected.SCHRELAY[0][23] = expected.SCHRELAY[1][22] = expected.SCHRELAY[1][23] = 0;
  Popup popup;
  popup.SetSystemData(System());
  popup.steps = {
      [](Popup& p) {
        EXPECT_EQ(WindowSize(&p), CRect(0, 0, 600, 258));
        ASSERT_NE(Matrix(p), nullptr);
        EXPECT_EQ(Matrix(p)->GetRowCount(), 4);
        for (int r = 0; r < 4; ++r) {
          for (int h = 0; h < 24; ++h) EXPECT_EQ(Matrix(p)->GetCellValue(r, h), kScheduleOn) << r << "," << h;
        }
        ClickOn(p.GetControl(kSchedulePaintOffId));
      },
      [](Popup& p) {
        EXPECT_TRUE(Ticked(p.GetControl(kSchedulePaintOffId)));
        EXPECT_FALSE(Ticked(p.GetControl(kSchedulePaintOnId)));
        // The drag runs from one corner to the opposite one and so paints a rectangle: relays 0
        // and 1, hours 22 and 23, the four entries set to 0 above.
        dvr::inject::Drag(CellCenter(p, 0, 22), CellCenter(p, 1, 23));
      },
      [](Popup& p) {
        EXPECT_EQ(Matrix(p)->GetCellValue(1, 23), kScheduleOff);
        ClickOn(p.GetControl(kScheduleOkId));
      },
  };
  EXPECT_EQ(popup.DoModal(), IDOK);
  EXPECT_EQ(std::memcmp(System(), &expected, sizeof expected), 0);
  ASSERT_TRUE(model.SaveSystem());
  char row[128] = {};
  // The keys count from 1, so these are rows 0 and 1. The last three values of each are hours 21
  // to 23, of which only 21 is still on.
  for (const char* key : {"SCHRELAY_1", "SCHRELAY_2"}) {
    GetPrivateProfileString("SYSTEM", key, "", row, sizeof row, "Tobrin.dat");
    const std::string text = row;
    ASSERT_GE(text.size(), 6u) << key;
    EXPECT_EQ(text.substr(text.size() - 6), ",1,0,0") << text;
  }
}

TEST_F(RelayScheduleTest, CloseAndEscapeLeaveTheScheduleAndEnterTakesIt) {
  // The ways are 0 for the Close button, 1 for Escape and 2 for Enter; only the last may change
  // the record.
  for (const int way : {0, 1, 2}) {
    SCOPED_TRACE(way);
    // Each round loads the record anew and takes its own snapshot, so no round depends on what
    // another one did.
    Load(4);
    SYSTEMREC before;
    std::memcpy(&before, System(), sizeof before);
    Popup popup;
    popup.SetSystemData(System());
    popup.steps = {
        [](Popup& p) { ClickOn(p.GetControl(kSchedulePaintOnId)); },  // unticking "on" paints off
        [](Popup& p) {
          EXPECT_TRUE(Ticked(p.GetControl(kSchedulePaintOffId)));
          dvr::inject::Drag(CellCenter(p, 3, 0), CellCenter(p, 3, 1));
        },
        [way](Popup& p) {
          if (way == 0) return ClickOn(p.GetControl(kScheduleCloseId));
          // The popup takes the focus first, so that the key reaches it and not the check box
          // clicked before.
          p.SetFocus();
          dvr::inject::PressKey(way == 1 ? VK_ESCAPE : VK_RETURN);
        },
    };
    EXPECT_EQ(popup.DoModal(), way == 2 ? IDOK : IDCANCEL);
    if (way == 2) {
      EXPECT_EQ(System()->SCHRELAY[3][0], 0);
      EXPECT_EQ(System()->SCHRELAY[3][1], 0);
      // The drag ended at hour 1, so the hour after it must still be on.
      EXPECT_EQ(System()->SCHRELAY[3][2], 1);
    } else {
      EXPECT_EQ(std::memcmp(System(), &before, sizeof before), 0);
    }
  }
}

// The record holds 6 relays while the application claims 9, so the smaller count must win. Six is
// not one of the fixed sizes and takes the one for 8.
TEST_F(RelayScheduleTest, SixRelaysTakeTheEightRelaySizeAndStayWithinTheRecord) {
  Load(6);
  theApp.m_nRelayCount = 9;  // more than the record was loaded for
  Popup popup;
  popup.SetSystemData(System());
  popup.steps = {[](Popup& p) {
    EXPECT_EQ(p.GetRowCount(), 6);
    EXPECT_EQ(WindowSize(&p), CRect(0, 0, 600, 370));
    CRect matrix;
    p.GetControl(kScheduleMatrixId)->GetWindowRect(&matrix);
    // The matrix rectangle comes in screen coordinates; its bottom can be compared with the fixed
    // 280 only after conversion to the popup's own.
    p.ScreenToClient(&matrix);
    EXPECT_EQ(matrix.bottom, 280);
  }};
  EXPECT_EQ(popup.DoModal(), kStayedOpen);
}

}  // namespace dlg_relay_schedule_test_local
}  // namespace
}  // namespace corvane::system::testing
