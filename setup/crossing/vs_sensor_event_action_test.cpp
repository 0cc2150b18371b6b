// The VS sensor page's saves where its event actions popup, the system
// pages' one, is opened over it, and the refusals they share, driven by
// clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "platform/files/host_path.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/camera/vs_sensor_test_support.h"
#include "setup/core/settings/refused_save_test_support.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/system/dlg_event_action.h"
#include "setup/system/system_ids.h"

namespace corvane::camera::testing {
namespace {
namespace vs_sensor_event_action_test_local {

using namespace camera_popup_ids;
using corvane::testing::ReadOnly;
using Popup = VsSensorPopup;
using Steps = VsSensorSteps;

class VsSensorPageSaves : public VsSensorPage {
 protected:
  // Camera 1's position typed as "Yard" and saved by `save` (and by the
  // step `then`, in a nested popup) over a settings file that refuses the
  // write: the refusal is said once with the camera pages' "not saved", the
  // popup stays open with what was typed, and neither the file nor the
  // change log changes.
  static void ExpectRefusedAndKept(const char* settings, std::function<void(Popup&)> save,
                                   std::function<void(Popup&)> then = nullptr) {
    std::filesystem::path log;
    ASSERT_TRUE(dvr::HostPath("c:\\SettingLog.dat", &log));
    std::filesystem::remove(log);
    PutFile(settings);
    const std::string before = FileText();
    const ReadOnly locked = ReadOnly::At(corvane::testing::WindowsFile());
    dvr::script::AnswerMessageBox(IDOK);
    std::string shown;
    Steps steps = {[&save](Popup& p) {
      p.GetControl(kVsPosition)->SetWindowText("Yard");
      save(p);
    }};
    if (then) steps.push_back(then);
    steps.push_back([&shown](Popup& p) {
      if (Nested<CDlgEventAction>()) return p.RunAgainLater();
      CString text;
      p.GetControl(kVsPosition)->GetWindowText(text);
      shown = text.GetString();
    });
    EXPECT_EQ(Run(0, std::move(steps)), kStayedOpen);
    EXPECT_EQ(shown, "Yard");
    ASSERT_EQ(dvr::script::Asked().size(), 1u);
    EXPECT_EQ(dvr::script::Asked()[0].text, std::string(SkinText(896)));  // the camera pages' "not saved"
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(LogRecords().empty());
  }
};

TEST_F(VsSensorPageSaves, ASaveTheReadOnlyFileRefusesIsSaidKeepsThePopupOpenAndLogsNothing) {
  ExpectRefusedAndKept("[SYSTEM]\nBD_CHANNEL=4\n[VS_SENSOR1]\nSENSOR_USE=1\nSensor_Event=0\nSENSOR_POS=Old\n",
                       [](Popup& p) { ClickOn(p.GetControl(kVsOk)); });
}

// The event actions' OK saves at once: a refusal is said the same way and
// the page stays open with what was entered.
TEST_F(VsSensorPageSaves, AnEventActionSaveTheReadOnlyFileRefusesIsSaidAndThePageKeepsItsValues) {
  ExpectRefusedAndKept("[SYSTEM]\nBD_CHANNEL=4\n[VS_SENSOR1]\nSENSOR_USE=1\nSensor_Event=1\nSENSOR_POS=Old\n",
                       [](Popup& p) { ClickOn(p.GetControl(kVsActions)); },
                       [](Popup& p) {
                         if (!Nested<CDlgEventAction>()) return p.RunAgainLater();
                         ClickOn(Nested<CDlgEventAction>()->GetControl(corvane::system::kActionOkId));
                       });
}

TEST_F(VsSensorPageSaves, ConfirmedEventActionsAreSavedAtOnceAndACancelAfterwardsKeepsThem) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[VS_SENSOR1]\nSENSOR_USE=1\nSensor_Event=1\nSENSOR_POS=Old\n");
  const int result = Run(0, {
      [](Popup& p) {
        p.GetControl(kVsPosition)->SetWindowText("Yard");
        ClickOn(p.GetControl(kVsActions));
      },
      [](Popup& p) {
        if (!Nested<CDlgEventAction>()) return p.RunAgainLater();
        ClickOn(Nested<CDlgEventAction>()->GetControl(corvane::system::kActionOkId));
      },
      [](Popup& p) {
        if (Nested<CDlgEventAction>()) return p.RunAgainLater();
        EXPECT_EQ(IniAsMap(FileText())["vs_sensor1"]["sensor_pos"], "Yard");
        ClickOn(p.GetControl(kVsCancel));
      },
  });
  EXPECT_EQ(result, IDCANCEL);
  auto ini = IniAsMap(FileText());
  EXPECT_EQ(ini["vs_sensor1"]["sensor_pos"], "Yard");
  EXPECT_EQ(ini["vs_sensor1"]["sensor_event"], "1");
  EXPECT_TRUE(LogRecords().empty());
}

}  // namespace vs_sensor_event_action_test_local
}  // namespace
}  // namespace corvane::camera::testing
