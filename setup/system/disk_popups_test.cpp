// The disk event option and the disk and date warning popups with the
// default skin, driven by clicks and keys and checked on the system record
// they edit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/input_injection.h"
#include "platform/kernel/kernel_time.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_mask_edit.h"
#include "setup/system/dlg_disk_date_warning.h"
#include "setup/system/dlg_disk_event_option.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {

// A system record zero-filled byte for byte, so that two of them compare
// with memcmp.
std::unique_ptr<SYSTEMREC> ZeroRecord() {
  auto record = std::make_unique<SYSTEMREC>();
  // Padding bytes are cleared as well; memcmp would otherwise compare whatever they happened to
  // hold.
  std::memset(record.get(), 0, sizeof(SYSTEMREC));
  return record;
}

// Comparing the whole record also catches a popup that writes a field it should leave alone.
bool SameRecord(const SYSTEMREC& a, const SYSTEMREC& b) { return std::memcmp(&a, &b, sizeof(SYSTEMREC)) == 0; }

// Types into an edit from its first position, as the operator would after
// clicking there.
void TypeInto(CWnd* edit, const std::string& text, bool replaceAll) {
  // Typed keys go to the window with the focus, so it is set first. A selection of 0 to -1 covers
  // the whole text, which typing then replaces; 0 to 0 only puts the caret at the start.
  edit->SetFocus();
  edit->SendMessage(EM_SETSEL, 0, replaceAll ? -1 : 0);
  dvr::inject::TypeText(text);
}

// ---- disk event options ----

using DiskEventOptionTest = PopupTest;

TEST_F(DiskEventOptionTest, TheActionsButtonFollowsTheEventSwitchAndOkWritesTheThreeSwitches) {
  auto record = ZeroRecord();
  record->DiskWarningPopup = 1;
  auto expected = ZeroRecord();
  *expected = *record;
  // The popup switch starts at 1 and is clicked off; the event and restart switches start at 0 and
  // are clicked on. The rest of the record must come back unchanged.
  expected->DiskWarningPopup = 0;
  expected->DiskWarningEvent = 1;
  expected->DiskErrorRestart = 1;

  Scripted<CDlgDiskEventOption> popup;
  popup.SetUseEmail(1);
  popup.SetWarningData(record.get());
  // The record given before must stay the one being edited, which the comparison at the end
  // confirms.
  popup.SetWarningData(nullptr);  // ignored
  popup.steps = {
      [](auto& p) {
        EXPECT_EQ(WindowSize(&p), CRect(0, 0, 345, 189));
        EXPECT_TRUE(Ticked(p.GetControl(kDiskEventPopupId)));
        EXPECT_FALSE(Ticked(p.GetControl(kDiskEventEventId)));
        EXPECT_FALSE(p.GetControl(kDiskEventActionsId)->IsWindowEnabled());
        ClickOn(p.GetControl(kDiskEventEventId));
      },
      [](auto& p) {
        EXPECT_TRUE(p.GetControl(kDiskEventActionsId)->IsWindowEnabled());
        ClickOn(p.GetControl(kDiskEventPopupId));
        ClickOn(p.GetControl(kDiskEventRestartId));
      },
      [](auto& p) { ClickOn(p.GetControl(kDiskEventOkId)); },
  };
  EXPECT_EQ(popup.DoModal(), IDOK);
  EXPECT_TRUE(SameRecord(*record, *expected));
}

TEST_F(DiskEventOptionTest, CloseAndEscapeAfterTogglingLeaveTheRecordAndEnterSaves) {
  // Key 0 stands for a click on the Close button; the other two are pressed on the keyboard.
  for (const BYTE key : {BYTE(0), BYTE(VK_ESCAPE), BYTE(VK_RETURN)}) {
    SCOPED_TRACE(int(key));
    auto record = ZeroRecord();
    record->DiskWarningEvent = 1;
    auto before = ZeroRecord();
    *before = *record;
    Scripted<CDlgDiskEventOption> popup;
    popup.SetWarningData(record.get());
    popup.steps = {
        [](auto& p) {
          EXPECT_TRUE(p.GetControl(kDiskEventActionsId)->IsWindowEnabled());
          // Both clicks change what Enter would save, so an unchanged record after Close or Escape
          // shows that the popup works on its own values until then.
          ClickOn(p.GetControl(kDiskEventEventId));
          ClickOn(p.GetControl(kDiskEventRestartId));
        },
        [key](auto& p) {
          EXPECT_FALSE(p.GetControl(kDiskEventActionsId)->IsWindowEnabled());
          if (key == 0) {
            ClickOn(p.GetControl(kDiskEventCloseId));
          } else {
            // The focus goes back to the popup itself, so the key is not sent to the check box
            // clicked last.
            p.SetFocus();
            dvr::inject::PressKey(key);
          }
        },
    };
    if (key == VK_RETURN) {
      EXPECT_EQ(popup.DoModal(), IDOK);
      EXPECT_EQ(record->DiskWarningEvent, 0);
      EXPECT_EQ(record->DiskErrorRestart, 1);
    } else {
      EXPECT_EQ(popup.DoModal(), IDCANCEL);
      EXPECT_TRUE(SameRecord(*record, *before));
    }
  }
}

// ---- disk and date warnings ----

using DateWarningTest = PopupTest;
using Popup = Scripted<CDlgDiskDateWarning>;

// The cast is unchecked: the id must be that of one of the popup's combos.
CSkinCombo* Combo(Popup& p, int id) { return static_cast<CSkinCombo*>(p.GetControl(static_cast<UINT>(id))); }

SYSTEMTIME Today() {
  SYSTEMTIME t{};
  ::GetLocalTime(&t);
  return t;
}

// The common starting record. Its fields are mostly nonzero, so a control that was never loaded
// shows up as a difference, and each case changes only what it is about.
std::unique_ptr<SYSTEMREC> DateRecord() {
  auto r = ZeroRecord();
  r->DiskWarning_Use = 5;
  r->DiskWarning_Value = 95;
  r->DiskWarning_Option = 1;
  r->DiskWarning_Save = 0;
  r->DATEWARNING_USE = 1;
  r->DATEWARNING_STARTDATE[0] = 2025;
  r->DATEWARNING_STARTDATE[1] = 2;
  r->DATEWARNING_STARTDATE[2] = 28;
  r->DATEWARNING_TIME[0] = 13;
  r->DATEWARNING_TIME[1] = 45;
  r->DATEWARNING_TERM = 30;
  r->DATEWARNING_Event = 1;
  return r;
}

// One case: the record as stored, what the popup shows and what the
// operator does, and the record expected afterwards.
struct DateCase {
  // Shown by SCOPED_TRACE, so a failure inside the loop names its case.
  const char* name;
  // Changes the starting record before the popup sees it; null leaves it as DateRecord made it.
  std::function<void(SYSTEMREC&)> stored;
  std::function<void(Popup&)> check;   // what the popup shows on opening
  std::function<void(Popup&)> act;     // before Save (may be empty)
  // Applied to a copy of the record as stored, so it lists only the fields that Save should
  // change. Unlike the other three functions it is called without a test for null, so a case that
  // expects no change needs an empty lambda.
  std::function<void(SYSTEMREC&)> saved;
};

TEST_F(DateWarningTest, OpeningShowsTheRecordAndSaveStoresThePopupsValues) {
  const DateCase cases[] = {
      {"a threshold outside the list shows and saves 99",
       [](SYSTEMREC& r) { r.DiskWarning_Value = 88; },
       [](Popup& p) {
         // 88 is not one of the list's thresholds, so the popup falls back to entry 0, which
         // stands for 99, and Save then stores that 99.
         EXPECT_TRUE(Ticked(p.GetControl(kWarningAtThresholdId)));
         EXPECT_TRUE(p.GetControl(kWarningThresholdId)->IsWindowEnabled());
         EXPECT_EQ(Combo(p, kWarningThresholdId)->GetCurSel(), 0);
       },
       nullptr, [](SYSTEMREC& r) { r.DiskWarning_Value = 99; }},
      {"threshold 0 shows no warning and saves 0",
       [](SYSTEMREC& r) { r.DiskWarning_Value = 0; },
       [](Popup& p) {
         EXPECT_TRUE(Ticked(p.GetControl(kWarningNoDiskId)));
         EXPECT_FALSE(Ticked(p.GetControl(kWarningAtThresholdId)));
         EXPECT_FALSE(p.GetControl(kWarningThresholdId)->IsWindowEnabled());
         // The disabled list still stands on entry 0, the one for 99. The record must keep 0, so
         // the choice of no warning has to win over the list when saving.
         EXPECT_EQ(Combo(p, kWarningThresholdId)->GetCurSel(), 0);
       },
       nullptr, [](SYSTEMREC&) {}},
      {"a threshold picked after warning was off",
       [](SYSTEMREC& r) { r.DiskWarning_Value = 0; }, nullptr,
       [](Popup& p) {
         ClickOn(p.GetControl(kWarningAtThresholdId));
         // Entry 5 stands for 90, as the expected record shows.
         Combo(p, kWarningThresholdId)->SetCurSel(5);
       },
       [](SYSTEMREC& r) { r.DiskWarning_Value = 90; }},
      {"the stored values load into the controls",
       nullptr,
       [](Popup& p) {
         // The stored 95 is entry 4 of the threshold list.
         EXPECT_EQ(Combo(p, kWarningThresholdId)->GetCurSel(), 4);
         EXPECT_TRUE(Ticked(p.GetControl(kWarningOption1Id)));
         EXPECT_FALSE(Ticked(p.GetControl(kWarningOption0Id)));
         EXPECT_TRUE(Ticked(p.GetControl(kWarningSave0Id)));
         EXPECT_FALSE(Ticked(p.GetControl(kWarningSave1Id)));
         EXPECT_TRUE(Ticked(p.GetControl(kWarningDateUseId)));
         EXPECT_EQ(TextOf(p.GetControl(kWarningDateId)), "2025-02-28");
         EXPECT_EQ(Combo(p, kWarningHourId)->GetCurSel(), 13);
         EXPECT_EQ(Combo(p, kWarningMinuteId)->GetCurSel(), 45);
         EXPECT_EQ(TextOf(p.GetControl(kWarningTermId)), "30");
         EXPECT_TRUE(p.GetControl(kWarningActionsId)->IsWindowEnabled());
       },
       [](Popup& p) {
         // These clicks turn option 1 into 0 and save 0 into 1, and untick the date event, so each
         // of the three is seen to change on its way to the record.
         ClickOn(p.GetControl(kWarningOption0Id));
         ClickOn(p.GetControl(kWarningSave1Id));
         ClickOn(p.GetControl(kWarningEventUseId));
       },
       [](SYSTEMREC& r) {
         r.DiskWarning_Option = 0;
         r.DiskWarning_Save = 1;
         r.DATEWARNING_Event = 0;
       }},
      {"a stored year 0 shows today and saves it",
       [](SYSTEMREC& r) { r.DATEWARNING_STARTDATE[0] = 0; },
       [](Popup& p) {
         // Year 0 counts as no stored date. The month and day still in the record, 2 and 28, must
         // not show through.
         const SYSTEMTIME t = Today();
         char expected[32];
         std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", t.wYear, t.wMonth, t.wDay);
         EXPECT_EQ(TextOf(p.GetControl(kWarningDateId)), expected);
       },
       nullptr,
       [](SYSTEMREC& r) {
         const SYSTEMTIME t = Today();
         r.DATEWARNING_STARTDATE[0] = t.wYear;
         r.DATEWARNING_STARTDATE[1] = t.wMonth;
         r.DATEWARNING_STARTDATE[2] = t.wDay;
       }},
      {"unticking the date warning keeps the stored date and time",
       nullptr, nullptr,
       [](Popup& p) {
         // The box is unticked before the hour and date are touched. With the date warning off
         // those later entries must not reach the record, so only DATEWARNING_USE differs.
         ClickOn(p.GetControl(kWarningDateUseId));
         Combo(p, kWarningHourId)->SetCurSel(2);
         TypeInto(p.GetControl(kWarningDateId), "2030", false);
       },
       [](SYSTEMREC& r) { r.DATEWARNING_USE = 0; }},
      {"a stored hour of 30 shows no selection and stays",
       [](SYSTEMREC& r) {
         r.DATEWARNING_TIME[0] = 30;
         r.DATEWARNING_TIME[1] = 60;
       },
       [](Popup& p) {
         // 30 and 60 lie outside the lists of 0 to 23 and 0 to 59, so nothing is selected. Saving
         // must keep the stored numbers and not write CB_ERR over them.
         EXPECT_EQ(Combo(p, kWarningHourId)->GetCurSel(), CB_ERR);
         EXPECT_EQ(Combo(p, kWarningMinuteId)->GetCurSel(), CB_ERR);
       },
       nullptr, [](SYSTEMREC&) {}},
      {"a typed date and time are stored",
       nullptr, nullptr,
       [](Popup& p) {
         // Only digits are typed; the edit keeps its dashes, so 20240229 becomes 2024-02-29, a
         // valid leap day.
         TypeInto(p.GetControl(kWarningDateId), "20240229", false);
         // Entry 0 is midnight and must be stored as a real choice, not taken for a missing one.
         Combo(p, kWarningHourId)->SetCurSel(0);
         Combo(p, kWarningMinuteId)->SetCurSel(59);
       },
       [](SYSTEMREC& r) {
         r.DATEWARNING_STARTDATE[0] = 2024;
         r.DATEWARNING_STARTDATE[1] = 2;
         r.DATEWARNING_STARTDATE[2] = 29;
         r.DATEWARNING_TIME[0] = 0;
         r.DATEWARNING_TIME[1] = 59;
       }},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = DateRecord();
    // This runs before the copy is taken, so the expected record starts from the case's own
    // values.
    if (c.stored) c.stored(*record);
    auto expected = ZeroRecord();
    *expected = *record;
    c.saved(*expected);
    Popup popup;
    popup.SetWarningData(record.get());
    // The lambda holds `c` by reference, which is sound because DoModal runs it within the same
    // turn of the loop.
    popup.steps.push_back([&](Popup& p) {
      EXPECT_EQ(WindowSize(&p), CRect(0, 0, 406, 563));
      if (c.check) c.check(p);
      if (c.act) c.act(p);
    });
    popup.steps.push_back([](Popup& p) { ClickOn(p.GetControl(kWarningSaveId)); });
    EXPECT_EQ(popup.DoModal(), IDOK);
    EXPECT_TRUE(SameRecord(*record, *expected));
    EXPECT_EQ(record->DiskWarning_Use, 5);  // never the popup's
  }
}

TEST_F(DateWarningTest, AnEighthTermDigitIsCutWithTheMessageAndReachesTheRecordOnlyOnSave) {
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save);
    // Both passes expect exactly one message, so the script must not carry anything over from the
    // pass before.
    dvr::script::Reset();
    auto record = DateRecord();
    Popup popup;
    popup.SetWarningData(record.get());
    // The answer is set up before the popup opens, because the message box appears in the middle
    // of the typing.
    dvr::script::AnswerMessageBox(IDOK);
    popup.steps = {
        [](Popup& p) { TypeInto(p.GetControl(kWarningTermId), "12345678", true); },
        [save](Popup& p) {
          // The edit keeps the eight digits as typed while the popup's own number stops at seven:
          // 12345678 counts as 1234567.
          EXPECT_EQ(TextOf(p.GetControl(kWarningTermId)), "12345678");
          EXPECT_EQ(p.GetTerm(), 1234567);
          ClickOn(p.GetControl(save ? kWarningSaveId : kWarningCloseId));
        },
    };
    EXPECT_EQ(popup.DoModal(), save ? IDOK : IDCANCEL);
    ASSERT_EQ(MessageTexts().size(), 1u);
    const std::string shown = MessageTexts()[0];
    // The message has to name the limit of 7 digits, with its %d already replaced.
    EXPECT_NE(shown.find('7'), std::string::npos) << shown;
    EXPECT_EQ(shown.find("%d"), std::string::npos) << shown;
    // The popup held 1234567 in both passes; after Close the record must still have its 30.
    EXPECT_EQ(record->DATEWARNING_TERM, save ? 1234567 : 30);
  }
}

TEST_F(DateWarningTest, SaveRefusesADateThatIsNoCalendarDayAndStoresNothing) {
  // In turn: month 13, 30 February, a year alone, a year and month without a day, and year 0.
  for (const char* typed : {"20261305", "20260230", "2026", "202612", "00000101"}) {
    SCOPED_TRACE(typed);
    dvr::script::Reset();
    auto record = DateRecord();
    auto before = ZeroRecord();
    *before = *record;
    Popup popup;
    popup.SetWarningData(record.get());
    dvr::script::AnswerMessageBox(IDOK);
    bool stayed = false;
    popup.steps = {
        [typed](Popup& p) {
          CWnd* date = p.GetControl(kWarningDateId);
          // Emptied to placeholders first, so a short entry leaves some.
          static_cast<CSkinMaskEdit*>(date)->SetText("");
          date->SetFocus();
          date->SendMessage(EM_SETSEL, 0, 0);
          dvr::inject::TypeText(typed);
          // This click takes the focus from the date edit and also picks no disk warning. That
          // choice would change the threshold of 95, so the record comparison at the end shows
          // that a refused Save stores the disk part no more than the date.
          ClickOn(p.GetControl(kWarningNoDiskId));
        },
        [typed](Popup& p) {
          // Only the year is compared, because short entries are followed by placeholders.
          EXPECT_EQ(TextOf(p.GetControl(kWarningDateId)).substr(0, 4), std::string(typed).substr(0, 4));
          ClickOn(p.GetControl(kWarningSaveId));
        },
        [&](Popup& p) {
          // This step can run only if the popup is still open after Save, which is how the test
          // sees the refusal.
          stayed = true;
          ClickOn(p.GetControl(kWarningCloseId));
        },
    };
    EXPECT_EQ(popup.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextBadDate)});
    EXPECT_TRUE(SameRecord(*record, *before));
  }
}

TEST(CalendarDate, LeapYearsAndMonthEnds) {
  struct Case {
    int y, m, d;
    BOOL ok;
  };
  // 2024 is a leap year as a multiple of 4. 1900 is not, being a multiple of 100, while 2000 is
  // again, being a multiple of 400. The other refused dates have a day, month or year just outside
  // its range.
  const Case cases[] = {{2024, 2, 29, TRUE}, {2023, 2, 29, FALSE}, {2000, 2, 29, TRUE}, {1900, 2, 29, FALSE},
                        {2026, 4, 31, FALSE}, {2026, 12, 31, TRUE}, {2026, 0, 5, FALSE},  {2026, 13, 5, FALSE},
                        {2026, 1, 0, FALSE},  {0, 1, 1, FALSE}};
  for (const Case& c : cases) {
    EXPECT_EQ(CDlgDiskDateWarning::IsCalendarDate(c.y, c.m, c.d), c.ok) << c.y << "-" << c.m << "-" << c.d;
  }
}

}  // namespace
}  // namespace corvane::system::testing
