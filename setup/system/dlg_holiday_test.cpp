// The holiday list popup with the default skin over a camera record:
// composing dates, Add with its refusals, painting codes, OK rebuilding the
// camera's array and Close leaving it.
#include "setup/system/dlg_holiday.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/display/input_injection.h"
#include "platform/kernel/kernel_time.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/schedule_ctrl.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_list.h"
#include "setup/core/settings/recording_codes.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {
namespace dlg_holiday_test_local {

using Popup = Scripted<CDlgHoliday>;
using HolidayTest = PopupTest;

// A camera record that owns its holiday array the way the popup expects. The array comes from
// new[] because OnSave frees it with delete[], and the destructor frees whichever array the record
// holds at the end, its own or the one the popup put there.
struct Camera {
  CAMERAREC record{};
  Camera() { std::memset(&record, 0, sizeof record); }
  ~Camera() { delete[] record.pHolidays; }
  // Appends one holiday with the same code in all 24 hours. A code9At of 0 or more then puts a 9,
  // which lies outside the codes 1 to 6, into that hour: Add("2015-05-01", 2, 7) gives 2
  // everywhere except hour 7.
  void Add(const char* date, int code, int code9At = -1) {
    // The array has no spare room, so each call allocates one more element, copies the old ones
    // and frees the old array.
    auto* grown = new HOLIDAYREC[record.Holiday_Count + 1]();
    std::copy(record.pHolidays, record.pHolidays + record.Holiday_Count, grown);
    HOLIDAYREC& h = grown[record.Holiday_Count];
    std::snprintf(h.Date, sizeof h.Date, "%s", date);
    for (int& c : h.Hours) c = code;
    if (code9At >= 0) h.Hours[code9At] = 9;
    delete[] record.pHolidays;
    record.pHolidays = grown;
    ++record.Holiday_Count;
  }
};

CSkinCombo* Combo(Popup& p, int id) { return static_cast<CSkinCombo*>(p.GetControl(static_cast<UINT>(id))); }
CSkinList* List(Popup& p) { return static_cast<CSkinList*>(p.GetControl(kHolidayListId)); }
std::string Cell(Popup& p, int row, int column) { return List(p)->GetItemText(row, column).GetString(); }
// Looks the year up by its text, since its entry number moves with the current year.
int YearEntry(Popup& p, const char* year) { return Combo(p, kHolidayYearId)->FindStringExact(-1, year); }
// The current year: the year box offers it whatever year the test runs in.
std::string ThisYear() {
  SYSTEMTIME today{};
  GetLocalTime(&today);
  return std::to_string(today.wYear);
}
// A null year picks entry 0, the every-year one. Months and days start at 1 and entries at 0, so
// December 25 selects entries 11 and 24.
void ChooseDate(Popup& p, const char* year, int month, int day) {
  Combo(p, kHolidayYearId)->SetCurSel(year ? YearEntry(p, year) : 0);
  Combo(p, kHolidayMonthId)->SetCurSel(month - 1);
  Combo(p, kHolidayDayId)->SetCurSel(day - 1);
}

TEST(HolidayDates, AreComposedZeroPadded) {
  struct Case {
    const char *year, *month, *day, *date;
  };
  // The last two cases leave out the month and then the day; both must give an empty date, which
  // the popup takes as a refusal.
  const Case cases[] = {{"0000", "1", "5", "0000-01-05"}, {"2026", "3", "7", "2026-03-07"},
                        {"2026", "12", "25", "2026-12-25"}, {"2026", "", "7", ""}, {"2026", "3", "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(CDlgHoliday::ComposeDate(c.year, c.month, c.day).GetString()), c.date) << c.date;
  }
}

// The record has no holidays and no sensors, so this checks InitEditor's defaults, which LoadList
// leaves alone, and the two radios that are disabled without sensors.
TEST_F(HolidayTest, AnEmptyListOpensOnTodayAllGreenAndOkSetsTheCountToZero) {
  Camera camera;
  camera.record.Holiday_Count = 0;
  Popup popup;
  popup.SetHolidayList(&camera.record, 0);
  popup.steps = {[](Popup& p) {
    EXPECT_EQ(WindowSize(&p), CRect(0, 0, 820, 470));
    SYSTEMTIME today{};
    GetLocalTime(&today);
    EXPECT_EQ(List(p)->GetItemCount(), 0);
    EXPECT_EQ(Combo(p, kHolidayYearId)->GetCurSel(), YearEntry(p, std::to_string(today.wYear).c_str()));
    EXPECT_EQ(Combo(p, kHolidayMonthId)->GetCurSel(), today.wMonth - 1);
    auto* matrix = static_cast<CScheduleCtrl*>(p.GetControl(kHolidayMatrixId));
    // All 24 hours start in the colour of code 1, although no holiday was loaded.
    for (int h = 0; h < 24; ++h) EXPECT_EQ(matrix->GetCellValue(0, h), kRecordingCodes[1].color);
    EXPECT_FALSE(p.GetControl(kHolidayFirstCodeId + 1)->IsWindowEnabled());  // no sensors: no code 2
    EXPECT_FALSE(p.GetControl(kHolidayFirstCodeId + 4)->IsWindowEnabled());
    ClickOn(p.GetControl(kHolidayOkId));
  }};
  EXPECT_EQ(popup.DoModal(), IDOK);
  EXPECT_EQ(camera.record.Holiday_Count, 0);
}

// Adds December 25 for every year with untouched codes, then for this year with hours 3 to 5
// painted in code 3. Adding each date a second time must be refused. Two sensors are passed, so no
// radio is disabled.
TEST_F(HolidayTest, AddComposesTheDateRefusesDuplicatesAndTakesThePaintedCodes) {
  Camera camera;
  Popup popup;
  popup.SetHolidayList(&camera.record, 2);
  // One answer is queued for each of the two expected refusals; the message texts are checked
  // after the popup closes.
  dvr::script::AnswerMessageBox(IDOK);
  dvr::script::AnswerMessageBox(IDOK);
  popup.steps = {
      [](Popup& p) {
        ChooseDate(p, nullptr, 12, 25);
        ClickOn(p.GetControl(kHolidayAddId));
      },
      [](Popup& p) {
        ChooseDate(p, ThisYear().c_str(), 12, 25);
        ClickOn(p.GetControl(kHolidayFirstCodeId + 2));  // code 3
      },
      [](Popup& p) {
        auto* matrix = static_cast<CScheduleCtrl*>(p.GetControl(kHolidayMatrixId));
        CRect client;
        matrix->GetClientRect(&client);
        // The test takes 60 pixels for the caption column and 24 for the strip above the row; the
        // remaining width is shared by the 24 hours.
        const double width = (client.Width() - 60) / 24.0;
        const int y = 24 + (client.Height() - 24) / 2;
        // Half a cell is added to hit the middle of hours 3 and 5. If a cell were 20 pixels wide,
        // the drag would run from x 130 to x 170 and cover hours 3, 4 and 5.
        CPoint from(static_cast<int>(60 + 3.5 * width), y);
        CPoint to(static_cast<int>(60 + 5.5 * width), y);
        matrix->ClientToScreen(&from);
        matrix->ClientToScreen(&to);
        dvr::inject::Drag(from, to);
      },
      [](Popup& p) { ClickOn(p.GetControl(kHolidayAddId)); },
      [](Popup& p) { ClickOn(p.GetControl(kHolidayAddId)); },  // this year's 12-25 again
      [](Popup& p) {
        ChooseDate(p, nullptr, 12, 25);
        ClickOn(p.GetControl(kHolidayAddId));  // 0000-12-25 again
      },
      [](Popup& p) {
        // Four clicks on Add leave two rows, because the refused ones insert nothing.
        ASSERT_EQ(List(p)->GetItemCount(), 2);
        EXPECT_EQ(Cell(p, 0, 0), "0000-12-25");
        EXPECT_EQ(Cell(p, 1, 0), ThisYear() + "-12-25");
        // Column 3 is hour 2, since column 0 holds the date. The cells on both sides of the
        // painted range, columns 3 and 7, must still show code 1, so the drag changed neither
        // neighbour.
        EXPECT_EQ(Cell(p, 1, 3), "N");
        for (int h = 3; h <= 5; ++h) EXPECT_EQ(Cell(p, 1, h + 1), "M") << h;
        EXPECT_EQ(Cell(p, 1, 7), "N");
        ClickOn(p.GetControl(kHolidayOkId));
      },
  };
  EXPECT_EQ(popup.DoModal(), IDOK);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{SkinText(kTextDuplicateDate), SkinText(kTextDuplicateDate)}));
  ASSERT_EQ(camera.record.Holiday_Count, 2);
  EXPECT_EQ(std::string(camera.record.pHolidays[1].Date), ThisYear() + "-12-25");
  // The saved array is indexed by hour without the date column's shift: hour 4 lies inside the
  // painted range and hour 6 just after it.
  EXPECT_EQ(camera.record.pHolidays[1].Hours[4], 3);
  EXPECT_EQ(camera.record.pHolidays[1].Hours[6], 1);
}

// Opens two holidays and presses OK without editing. Dates and known codes must come back the same
// although they pass through the list's texts; only the code 9, which has no text, changes.
TEST_F(HolidayTest, LoadedHolidaysRoundTripWithUnknownCodesWrittenAsZero) {
  Camera camera;
  camera.Add("2015-05-01", 2, 7);  // a year outside the box, and a code 9
  camera.Add("0000-01-05", 6);
  Popup popup;
  popup.SetHolidayList(&camera.record, 1);
  popup.steps = {[](Popup& p) {
    ASSERT_EQ(List(p)->GetItemCount(), 2);
    CString year;
    // The selected entry is read back as text, which shows that ShowEditor inserted 2015 and also
    // selected it.
    Combo(p, kHolidayYearId)->GetLBText(Combo(p, kHolidayYearId)->GetCurSel(), year);
    EXPECT_EQ(std::string(year.GetString()), "2015");
    EXPECT_EQ(Cell(p, 0, 8), "");  // hour 7: the code 9
    EXPECT_EQ(Cell(p, 0, 1), "S");
    EXPECT_EQ(Cell(p, 1, 0), "0000-01-05");
    ClickOn(p.GetControl(kHolidayOkId));
  }};
  EXPECT_EQ(popup.DoModal(), IDOK);
  ASSERT_EQ(camera.record.Holiday_Count, 2);
  EXPECT_STREQ(camera.record.pHolidays[0].Date, "2015-05-01");
  // The empty cell is read back as no code and stored as 0, so the 9 is lost on saving.
  EXPECT_EQ(camera.record.pHolidays[0].Hours[7], 0);
  EXPECT_EQ(camera.record.pHolidays[0].Hours[0], 2);
  EXPECT_EQ(camera.record.pHolidays[1].Hours[23], 6);
}

// Makes the same edits three times and leaves by a different way each time. Key 0 stands for a
// click on the Close button; the other two values are pressed as keys.
TEST_F(HolidayTest, CloseAndEscapeAfterEditsLeaveTheCameraRecordAndEnterSaves) {
  for (const BYTE key : {BYTE(0), BYTE(VK_ESCAPE), BYTE(VK_RETURN)}) {
    SCOPED_TRACE(int(key));
    Camera camera;
    camera.Add("2026-03-07", 1);
    // Keeps both the address and a copy of the content, since the popup could replace the array or
    // write into it.
    HOLIDAYREC* array = camera.record.pHolidays;
    HOLIDAYREC before = array[0];
    Popup popup;
    popup.SetHolidayList(&camera.record, 1);
    popup.steps = {
        [](Popup& p) {
          ChooseDate(p, nullptr, 1, 1);
          ClickOn(p.GetControl(kHolidayAddId));
        },
        [](Popup& p) { ClickOn(p.GetControl(kHolidayDeleteId)); },  // row 0 was selected
        [key](Popup& p) {
          EXPECT_EQ(List(p)->GetItemCount(), 1);
          if (key == 0) return ClickOn(p.GetControl(kHolidayCloseId));
          p.SetFocus();
          dvr::inject::PressKey(key);
        },
    };
    EXPECT_EQ(popup.DoModal(), key == VK_RETURN ? IDOK : IDCANCEL);
    if (key == VK_RETURN) {
      // Enter must save the edited list: one row, but the added date in place of the loaded one.
      ASSERT_EQ(camera.record.Holiday_Count, 1);
      EXPECT_STREQ(camera.record.pHolidays[0].Date, "0000-01-01");
    } else {
      // The same pointer shows that no new array was put in, and the byte comparison that the old
      // one was not written to.
      EXPECT_EQ(camera.record.pHolidays, array);
      EXPECT_EQ(camera.record.Holiday_Count, 1);
      EXPECT_EQ(std::memcmp(&camera.record.pHolidays[0], &before, sizeof before), 0);
    }
  }
}

}  // namespace dlg_holiday_test_local
}  // namespace
}  // namespace corvane::system::testing
