// The preset tour dialog, opened from the PTZ settings popup's tour button
// as the operator opens it, driven by clicks and scripted message boxes.
#include "setup/camera/dlg_preset_tour.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "outside/cordane/cordane.h"
#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/display/input_injection.h"
#include "platform/files/host_path.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/camera/camera_test_support.h"
#include "setup/camera/dlg_ptz_setup.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"

namespace corvane::camera::testing {
namespace {
namespace dlg_preset_tour_test_local {

using namespace camera_popup_ids;
using Ptz = dvr::testing::Scripted<CDlgPtzSetup>;
using TourStep = std::function<void(CDlgPresetTour&)>;

// The cast gives null while another window, such as the PTZ popup, is active, and the steps use
// that to tell whether the tour is open.
CDlgPresetTour* OpenTour() { return dynamic_cast<CDlgPresetTour*>(CWnd::FromHandle(::GetActiveWindow())); }

// One "preset,term" string per row, such as "7,9999", so a whole list compares in one check.
std::vector<std::string> Rows(CDlgPresetTour& t) {
  std::vector<std::string> rows;
  CListCtrl& list = t.GetList();
  for (int i = 0; i < list.GetItemCount(); ++i) {
    rows.push_back(std::string(list.GetItemText(i, 0).GetString()) + "," + list.GetItemText(i, 1).GetString());
  }
  return rows;
}

void Press(CDlgPresetTour& t, UINT id) { ClickOn(t.GetDlgItem(static_cast<int>(id))); }

// Clicks the middle of the row on the screen, so that the selection comes about through the list's
// own click notice and OnListClick. The row's rectangle is relative to the list and has to be
// converted first.
void ClickRow(CDlgPresetTour& t, int row) {
  CRect r;
  t.GetList().GetItemRect(row, &r, LVIR_BOUNDS);
  t.GetList().ClientToScreen(&r);
  dvr::inject::Click(r.CenterPoint().x, r.CenterPoint().y);
}

// The digits' buttons.
UINT Digit(int d) { return d == 0 ? kTourDigitZero : kTourFirstDigit + static_cast<UINT>(d) - 1; }

// Runs each test through the real path: popup, tour button, tour, and back. The tour's modal loop
// runs inside the popup's, so the popup's script also carries the steps meant for the tour. A step
// that presses a button does so last, and the step after it checks the result.
class PresetTour : public CameraPopupTest {
 protected:
  // The PTZ popup of camera 2 opens the tour; each step runs on the open
  // tour, the last one should close it.
  static void Run(std::vector<TourStep> steps) {
    PTZREC record{};
    // LoadValues enables the tour button when Cordane_25 is non-zero for the camera, so the tour
    // is switched on for index 1 before the popup opens.
    Cordane_26(1, 1);
    Ptz ptz;
    // Index 1 is the section [Camera2] that the tests write.
    ptz.SetCamera(&record, 0, 1);
    ptz.steps.push_back([](Ptz& p) { ClickOn(p.GetControl(kPtzTourButton)); });
    for (TourStep& step : steps) {
      ptz.steps.push_back([step](Ptz& p) {
        CDlgPresetTour* tour = OpenTour();
        // Shown once its loop first idles.
        if (!tour || !tour->IsWindowVisible()) return p.RunAgainLater();
        step(*tour);
      });
    }
    // Waits until the tour has gone before closing the popup. If no step closes the tour, this one
    // keeps putting itself off.
    ptz.steps.push_back([](Ptz& p) {
      if (OpenTour()) return p.RunAgainLater();
      ClickOn(p.GetControl(kPtzClose));
    });
    EXPECT_EQ(ptz.DoModal(), IDCANCEL);
  }
};

// The file claims 12 entries and has them all, so stopping at "10,5" shows the limit at work.
// Insert is pressed with both fields empty, yet the notice is the one about the limit, because
// OnInsert checks the count first.
TEST_F(PresetTour, AStoredCountAboveTenLoadsTenRowsAndAnEleventhIsRefused) {
  std::string tour = "[Camera2]\nPT_PROTOURCNT= 12\n";
  for (int i = 1; i <= 12; ++i) tour += "PT_PROTOURCMD" + std::to_string(i) + "= " + std::to_string(i) + ", 5\n";
  PutFile(tour);
  // The answer has to be lined up before Run, since the box opens while Run is still going.
  dvr::script::AnswerMessageBox(IDOK);
  Run({[](CDlgPresetTour& t) {
         EXPECT_EQ(t.GetList().GetItemCount(), 10);
         EXPECT_EQ(Rows(t).back(), "10,5");
         Press(t, kTourInsert);
       },
       [](CDlgPresetTour& t) {
         EXPECT_EQ(t.GetList().GetItemCount(), 10);
         Press(t, kTourClose);
       }});
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "Above 10 it will not be able to add.");
  EXPECT_EQ(asked[0].title, "Setting");
}

// Follows the preset through 1, 2, 3 to "123", then a fourth digit that empties it, then 0 and 7,
// which make "7" because the leading zero is lost.
TEST_F(PresetTour, TheKeypadTypesIntoTheFieldThatLastTookTheFocus) {
  PutFile("[Camera2]\nPT_USE=1\n");
  Run({[](CDlgPresetTour& t) {
         Press(t, Digit(5));  // no field yet: nothing
       },
       [](CDlgPresetTour& t) {
         EXPECT_EQ(TextOf(t, kTourPreset), "");
         ClickOn(t.GetDlgItem(kTourPreset));
       },
       [](CDlgPresetTour& t) { Press(t, Digit(1)); }, [](CDlgPresetTour& t) { Press(t, Digit(2)); },
       [](CDlgPresetTour& t) { Press(t, Digit(3)); },
       [](CDlgPresetTour& t) {
         EXPECT_EQ(TextOf(t, kTourPreset), "123");
         Press(t, Digit(4));
       },
       [](CDlgPresetTour& t) {
         EXPECT_EQ(TextOf(t, kTourPreset), "");
         Press(t, Digit(0));
       },
       [](CDlgPresetTour& t) { Press(t, Digit(7)); },
       [](CDlgPresetTour& t) {
         EXPECT_EQ(TextOf(t, kTourPreset), "7");
         ClickOn(t.GetDlgItem(kTourTerm));
       },
       [](CDlgPresetTour& t) {
         // SendMessage returns after OnDigit has run, so all four digits can be sent and checked
         // within one step.
         for (int d : {9, 9, 9, 9}) t.SendMessage(WM_COMMAND, MAKEWPARAM(Digit(d), BN_CLICKED), 0);
         EXPECT_EQ(TextOf(t, kTourTerm), "9999");
         EXPECT_EQ(TextOf(t, kTourPreset), "7");
         Press(t, kTourInsert);
       },
       [](CDlgPresetTour& t) {
         EXPECT_EQ(Rows(t), std::vector<std::string>{"7,9999"});
         Press(t, kTourClose);
       }});
}

// The count says 3 but entry 2 is absent, so it loads as 0,0 and keeps its place. Down is pressed
// first with no row picked, then Up on row 0; the last Down swaps rows 0 and 1, and the selection
// moves to 1.
TEST_F(PresetTour, UpOnTheFirstRowAndDownWithoutASelectionChangeNothing) {
  PutFile("[Camera2]\nPT_PROTOURCNT= 3\nPT_PROTOURCMD1= 1, 10\nPT_PROTOURCMD3= 3, 30\n");
  const std::vector<std::string> loaded = {"1,10", "0,0", "3,30"};  // entry 2 missing
  Run({[&](CDlgPresetTour& t) {
         EXPECT_EQ(Rows(t), loaded);
         Press(t, kTourDown);
       },
       [&](CDlgPresetTour& t) {
         EXPECT_EQ(Rows(t), loaded);
         ClickRow(t, 0);
       },
       [&](CDlgPresetTour& t) {
         EXPECT_EQ(t.GetSelectedRow(), 0);
         EXPECT_EQ(TextOf(t, kTourPreset), "1");
         Press(t, kTourUp);
       },
       [&](CDlgPresetTour& t) {
         EXPECT_EQ(Rows(t), loaded);
         Press(t, kTourDown);
       },
       [](CDlgPresetTour& t) {
         EXPECT_EQ(Rows(t), (std::vector<std::string>{"0,0", "1,10", "3,30"}));
         EXPECT_EQ(t.GetSelectedRow(), 1);
         Press(t, kTourClose);
       }});
}

// Leaves three of five rows and saves. Entries 4 and 5 are expected to remain in the file with
// their old values, beyond the new count of 3.
TEST_F(PresetTour, SavingFewerRowsRewritesTheCountAndTheirEntriesOnly) {
  std::string tour = "[Camera2]\nPT_USE=1\nPT_PROTOURCNT= 5\n";
  for (int i = 1; i <= 5; ++i) tour += "PT_PROTOURCMD" + std::to_string(i) + "= " + std::to_string(i) + ", 5\n";
  PutFile(tour);
  // Each delete needs its own row click, because OnDelete drops the selection.
  Run({[](CDlgPresetTour& t) { ClickRow(t, 4); }, [](CDlgPresetTour& t) { Press(t, kTourDelete); },
       [](CDlgPresetTour& t) { ClickRow(t, 3); }, [](CDlgPresetTour& t) { Press(t, kTourDelete); },
       [](CDlgPresetTour& t) { ClickRow(t, 0); },
       [](CDlgPresetTour& t) {
         // Setting the text directly avoids the focus handlers, which would empty the field.
         // OnUpdateRow reads both fields itself.
         t.GetDlgItem(kTourPreset)->SetWindowText("128");
         t.GetDlgItem(kTourTerm)->SetWindowText("4000");
         Press(t, kTourUpdate);
       },
       [](CDlgPresetTour& t) { Press(t, kTourSave); },
       [](CDlgPresetTour& t) { Press(t, kTourClose); }});
  auto camera = IniAsMap(FileText())["camera2"];
  EXPECT_EQ(camera["pt_protourcnt"], "3");
  EXPECT_EQ(camera["pt_protourcmd1"], "128, 4000");
  EXPECT_EQ(camera["pt_protourcmd3"], "3, 5");
  EXPECT_EQ(camera["pt_protourcmd4"], "4, 5");
  EXPECT_EQ(camera["pt_protourcmd5"], "5, 5");
}

// Compares the whole file text, so a stray write anywhere in it would fail the test.
TEST_F(PresetTour, CloseAfterInsertLeavesTheFileAsItWas) {
  PutFile("[Camera2]\nPT_USE=1\n");
  const std::string before = FileText();
  Run({[](CDlgPresetTour& t) {
         t.GetDlgItem(kTourPreset)->SetWindowText("12");
         t.GetDlgItem(kTourTerm)->SetWindowText("30");
         Press(t, kTourInsert);
       },
       [](CDlgPresetTour& t) {
         EXPECT_EQ(Rows(t), std::vector<std::string>{"12,30"});
         Press(t, kTourClose);
       }});
  EXPECT_EQ(FileText(), before);
}

// OnTourButton opens the tour even when SetCamera returns 0, so the list starts empty and can
// still be edited. The one box expected comes from Save, which must not create the file.
TEST_F(PresetTour, WithoutTheSettingsFileSaveOnlySaysSo) {
  std::filesystem::path file;
  ASSERT_TRUE(dvr::HostPath("C:\\Windows\\Tobrin.dat", &file));
  std::filesystem::remove(file);
  dvr::script::AnswerMessageBox(IDOK);
  Run({[](CDlgPresetTour& t) {
         EXPECT_EQ(t.GetList().GetItemCount(), 0);
         t.GetDlgItem(kTourPreset)->SetWindowText("1");
         t.GetDlgItem(kTourTerm)->SetWindowText("2");
         Press(t, kTourInsert);
       },
       [](CDlgPresetTour& t) { Press(t, kTourSave); }, [](CDlgPresetTour& t) { Press(t, kTourClose); }});
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Setting");
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace dlg_preset_tour_test_local
}  // namespace
}  // namespace corvane::camera::testing
