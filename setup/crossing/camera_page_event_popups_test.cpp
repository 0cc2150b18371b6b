// The camera page's event buttons and holiday button, which open the
// system pages' event actions and holiday popups on the shown camera's
// records, driven by clicks on the running page.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/testing/dialog_test_support.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_test_support.h"
#include "setup/camera/dlg_camera.h"
#include "setup/core/settings/test_file.h"
#include "setup/system/dlg_event_action.h"
#include "setup/system/dlg_holiday.h"
#include "setup/system/system_ids.h"

namespace corvane::camera::testing {
namespace {
namespace camera_page_event_popups_test_local {

using Page = dvr::testing::Scripted<CDlgCamera>;
using CameraOptions = CameraPageTest;

// Follows one action from the popup to the file: OK in the popup changes the page's record, and
// the file still holds 0 until the page's own button is clicked.
TEST_F(CameraOptions, MotionEventActionsReachTheFileOnlyWithApply) {
  PutFile("[SYSTEM]\nBD_CHANNEL=2\n[Camera1]\nUSE=1\nMotion_Event=1\n[EVENT_MOTION1]\nAction=0\n");
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(camera_ids::kView3)); },
      [](Page& p) {
        EXPECT_EQ(theApp.m_nCameraHintState, 2);
        ASSERT_TRUE(p.GetControl(camera_ids::kMotionActions)->IsWindowEnabled());
        ClickOn(p.GetControl(camera_ids::kMotionActions));
      },
      [](Page& p) {
        auto* actions = Nested<CDlgEventAction>();
        // The popup may not be open yet when this step runs, so the step asks to be run again
        // until it is.
        if (!actions) return p.RunAgainLater();
        ClickOn(actions->GetControl(corvane::system::kActionBit0Id));
      },
      [](Page&) { ClickOn(Nested<CDlgEventAction>()->GetControl(corvane::system::kActionOkId)); },
      [](Page& p) {
        // Waits for the popup to close before reading the record that its OK fills in.
        if (Nested<CDlgEventAction>()) return p.RunAgainLater();
        // In the page's record, not yet in the file.
        ASSERT_NE(p.GetCameras()[0].pMotionAction->pAlarm, nullptr);
        EXPECT_EQ(p.GetCameras()[0].pMotionAction->pAlarm->Action & 1, 1);
        // The map is asked in lower case, though the file was written with [EVENT_MOTION1] and
        // Action.
        EXPECT_EQ(IniAsMap(FileText())["event_motion1"]["action"], "0");
        ClickOn(p.GetControl(1204));
      },
      [](Page&) { EXPECT_EQ(IniAsMap(FileText())["event_motion1"]["action"], "1"); },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// The loss, camera-move and IVA event buttons open the action popup on their
// own record of the shown camera; its OK commits there and nowhere else.
TEST_F(CameraOptions, EachEventButtonEditsItsOwnActions) {
  struct Case {
    UINT button;
    const char* keys;
    // A pointer to member, so that one table can name the record to check in whichever camera is
    // looked at.
    EVENTACTION* CAMERAREC::*action;
  };
  const Case cases[] = {
      {5058, "Loss_Event=1\n", &CAMERAREC::pLossAction},
      {5143, "CheckCheat=2\n", &CAMERAREC::pCameraMoveAction},
      {5178, "IVA_LIVE=1\n", &CAMERAREC::pIvaAction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The keys are appended to [Camera2], the last section, so the first camera has none of them.
    PutFile(std::string("[SYSTEM]\nBD_CHANNEL=2\n[Camera1]\nUSE=1\n[Camera2]\nUSE=1\n") + c.keys);
    Page page;
    // Cameras are counted from zero here: button 1 shows the second camera, the one with the event
    // key.
    page.steps = {
        [](Page& p) { ClickOn(p.GetCameraButton(1)); },
        [&](Page& p) {
          ASSERT_NE(p.GetControl(c.button), nullptr);
          ASSERT_TRUE(p.GetControl(c.button)->IsWindowEnabled());
          ClickOn(p.GetControl(c.button));
        },
        [](Page& p) {
          auto* actions = Nested<CDlgEventAction>();
          if (!actions) return p.RunAgainLater();
          ClickOn(actions->GetControl(corvane::system::kActionBit0Id));
        },
        [](Page&) { ClickOn(Nested<CDlgEventAction>()->GetControl(corvane::system::kActionOkId)); },
        [&](Page& p) {
          if (Nested<CDlgEventAction>()) return p.RunAgainLater();
          // Three actions in two cameras give six records, and exactly one may have bit 0 set: the
          // clicked button's action in the second camera. The loops catch an OK that writes to the
          // wrong camera or the wrong event.
          for (const Case& other : cases) {
            for (int camera : {0, 1}) {
              const EVENTACTION* action = p.GetCameras()[camera].*other.action;
              // A missing action or alarm counts as not set, so records never filled in pass as
              // untouched.
              const bool set = action && action->pAlarm && (action->pAlarm->Action & 1);
              EXPECT_EQ(set, camera == 1 && other.button == c.button) << other.button << " camera " << camera;
            }
          }
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

// The holiday button opens the holiday list of the shown camera.
TEST_F(CameraOptions, TheHolidayButtonOpensTheShownCamerasHolidayList) {
  PutFile("[SYSTEM]\nBD_CHANNEL=2\n[Camera1]\nUSE=1\n[Camera2]\nUSE=1\n");
  Page page;
  page.steps = {
      [](Page& p) {
        // Two holidays for the second camera, none for the first.
        CAMERAREC& second = p.GetCameras()[1];
        // The record holds its holidays as an array, so the old one is freed with delete[] before
        // the pointer is replaced. Holiday_Count has to match the new length.
        delete[] second.pHolidays;
        second.pHolidays = new HOLIDAYREC[2]();
        std::snprintf(second.pHolidays[0].Date, sizeof second.pHolidays[0].Date, "%s", "12/25");
        std::snprintf(second.pHolidays[1].Date, sizeof second.pHolidays[1].Date, "%s", "2027/01/01");
        second.Holiday_Count = 2;
        ClickOn(p.GetCameraButton(1));
      },
      [](Page& p) { ClickOn(p.GetControl(5149)); },
      [](Page& p) {
        auto* holidays = Nested<CDlgHoliday>();
        if (!holidays) return p.RunAgainLater();
        auto* list = static_cast<CListCtrl*>(holidays->GetControl(corvane::system::kHolidayListId));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetItemCount(), 2);
        ClickOn(holidays->GetControl(corvane::system::kHolidayCloseId));
      },
      [](Page& p) {
        if (Nested<CDlgHoliday>()) return p.RunAgainLater();
        // Closing the popup without an edit must leave both holidays in the record.
        EXPECT_EQ(p.GetCameras()[1].Holiday_Count, 2);
        ClickOn(p.GetCameraButton(0));
      },
      [](Page& p) { ClickOn(p.GetControl(5149)); },
      [](Page& p) {
        auto* holidays = Nested<CDlgHoliday>();
        if (!holidays) return p.RunAgainLater();
        // An empty list now shows that the popup follows the shown camera and does not keep the
        // two rows from before.
        EXPECT_EQ(static_cast<CListCtrl*>(holidays->GetControl(corvane::system::kHolidayListId))->GetItemCount(), 0);
        ClickOn(holidays->GetControl(corvane::system::kHolidayCloseId));
      },
      [](Page& p) {
        // The page has to outlast the popup, so the last step repeats until the popup is gone.
        if (Nested<CDlgHoliday>()) return p.RunAgainLater();
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

}  // namespace camera_page_event_popups_test_local
}  // namespace
}  // namespace corvane::camera::testing
