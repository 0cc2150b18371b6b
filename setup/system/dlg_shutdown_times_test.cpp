// The automatic shutdown times popup on a table of its opener, driven by
// clicks and keys.
#include "setup/system/dlg_shutdown_times.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/testing/dialog_test_support.h"
#include "setup/controls/skin_combo.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {
namespace dlg_shutdown_times_test_local {

using Popup = dvr::testing::Scripted<CDlgShutdownTimes>;
using Table = std::array<int32_t, CDlgShutdownTimes::kTableSize>;
using ShutdownTimesTest = PopupTest;

// The helpers take day numbers from 1, as the table stores them, while the control ids count from
// 0; hence the day - 1.
CWnd* Day(Popup& p, int day) { return p.GetControl(static_cast<UINT>(kShutdownFirstDayId + day - 1)); }
// For day 3 this is the first hour id + 4, and the matching minute combo is the next id.
CComboBox* Hour(Popup& p, int day) {
  return static_cast<CComboBox*>(p.GetControl(static_cast<UINT>(kShutdownFirstHourId + 2 * (day - 1))));
}
CComboBox* Minute(Popup& p, int day) {
  return static_cast<CComboBox*>(p.GetControl(static_cast<UINT>(kShutdownFirstHourId + 2 * (day - 1) + 1)));
}

// Day 1 on at 08:30, day 3 on at 22:15, day 5 on with a damaged 24:70.
Table Stored() { return {1, 8, 30, 0, 0, 0, 3, 22, 15, 0, 0, 0, 5, 24, 70, 0, 0, 0, 0, 0, 0}; }

TEST_F(ShutdownTimesTest, ShowsTheTableAndStoresEveryDay) {
  Table table = Stored();
  Popup popup;
  popup.SetShutdownTable(table.data());
  popup.steps = {
      [](Popup& p) {
        EXPECT_EQ(WindowSize(&p), CRect(0, 0, 308, 329));
        EXPECT_EQ(Hour(p, 1)->GetCount(), 24);
        EXPECT_EQ(Minute(p, 1)->GetCount(), 60);
        // Caption 113 belongs to the first check box, so the seven entries start with Sunday.
        EXPECT_EQ(SkinText(113), std::string("Sunday"));
        EXPECT_TRUE(Ticked(Day(p, 3)));
        EXPECT_EQ(Hour(p, 3)->GetCurSel(), 22);
        EXPECT_EQ(Minute(p, 3)->GetCurSel(), 15);
        EXPECT_FALSE(Ticked(Day(p, 2)));
        // Values outside the lists select nothing.
        EXPECT_TRUE(Ticked(Day(p, 5)));
        EXPECT_EQ(Hour(p, 5)->GetCurSel(), CB_ERR);
        EXPECT_EQ(Minute(p, 5)->GetCurSel(), CB_ERR);
        ClickOn(Day(p, 1));  // off, its combos still showing 8:30
      },
      [](Popup& p) {
        // The click ending the previous step shows its effect only here, which is why click and
        // check are in separate steps.
        EXPECT_FALSE(Ticked(Day(p, 1)));
        ClickOn(Day(p, 2));
      },
      [](Popup& p) {
        // Selecting directly is enough, because OnStore reads the combos when it runs and does not
        // follow selection messages.
        Hour(p, 2)->SetCurSel(6);
        Minute(p, 2)->SetCurSel(45);
        // Only the minute of the damaged day is chosen, so its hour 24 has to survive while 70
        // gives way to 5.
        Minute(p, 5)->SetCurSel(5);
        ClickOn(p.GetControl(kShutdownStoreId));
      },
  };
  EXPECT_EQ(popup.DoModal(), 1);
  // Day 1 is cleared although its combos still showed 8:30, day 2 becomes {2, 6, 45}, day 3 is
  // untouched and day 5 becomes {5, 24, 5}.
  const Table expected = {0, 0, 0, 2, 6, 45, 3, 22, 15, 0, 0, 0, 5, 24, 5, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(table, expected);
}

TEST_F(ShutdownTimesTest, EnterEscapeAndCancelLeaveTheTableAsItWas) {
  Table table = Stored();
  Popup kept;
  kept.SetShutdownTable(table.data());
  kept.steps = {[](Popup& p) { ClickOn(Day(p, 3)); },
                [](Popup&) { dvr::inject::PressKey(VK_RETURN); },
                [](Popup&) { dvr::inject::PressKey(VK_ESCAPE); },
                [](Popup&) {}};
  // Neither key may end the popup, so the result is neither 1 nor IDCANCEL, and the removed tick
  // of day 3 never reaches the table.
  EXPECT_EQ(kept.DoModal(), kStayedOpen);
  EXPECT_EQ(table, Stored());

  // The same unticked day, now left through the cancel button, to show that closing does not store
  // it either.
  Popup cancelled;
  cancelled.SetShutdownTable(table.data());
  cancelled.steps = {[](Popup& p) { ClickOn(Day(p, 3)); },
                     [](Popup& p) { ClickOn(p.GetControl(kShutdownCancelId)); }};
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(table, Stored());
}

}  // namespace dlg_shutdown_times_test_local
}  // namespace
}  // namespace corvane::system::testing
