// Every section page, popup and window of Corvane opened headless in the
// default skin and looked at as a person meets it: nothing outside its
// window, no controls on top of each other, every text fitting, no blank
// button. With DVR_GALLERY_DIR set, each window's picture is saved there.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/testing/layout_check.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/dlg_camera_file.h"
#include "setup/camera/dlg_camera_list_panel.h"
#include "setup/camera/dlg_preset_tour.h"
#include "setup/camera/dlg_ptz_setup.h"
#include "setup/camera/dlg_vs_sensor.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/dlg_launcher.h"
#include "setup/core/windows/dlg_login.h"
#include "setup/core/windows/dlg_notice.h"
#include "setup/core/windows/page_factory.h"
#include "setup/network/dlg_cms_list.h"
#include "setup/network/dlg_ftp.h"
#include "setup/network/dlg_mail.h"
#include "setup/network/dlg_net_stream.h"
#include "setup/network/dlg_remote_notify.h"
#include "setup/pos/dlg_db_connect.h"
#include "setup/pos/dlg_pos.h"
#include "setup/pos/dlg_pos_section_entry.h"
#include "setup/system/dlg_backup.h"
#include "setup/system/dlg_channel_select.h"
#include "setup/system/dlg_config_backup.h"
#include "setup/system/dlg_disk.h"
#include "setup/system/dlg_disk_date_warning.h"
#include "setup/system/dlg_disk_event_option.h"
#include "setup/system/dlg_event_action.h"
#include "setup/system/dlg_holiday.h"
#include "setup/system/dlg_logon_account.h"
#include "setup/system/dlg_relay.h"
#include "setup/system/dlg_relay_schedule.h"
#include "setup/system/dlg_sensor.h"
#include "setup/system/dlg_shutdown_times.h"
#include "setup/system/dlg_sound.h"
#include "setup/system/dlg_system.h"
#include "setup/system/dlg_user.h"

namespace corvane::layout::testing {
namespace {

using dvr::testing::LayoutControl;

constexpr char kSkin[] = "C:\\Program Files\\DVR\\skin\\Corvane.ini";

// The findings accepted for now, each with its reason.
const std::vector<std::string> kAccepted = {
    // A skinned list draws its scroll bars, their corner and its border
    // lines as windows of its own beside it (id 0xFFFF); the horizontal
    // bar runs one pixel under the corner so that no seam shows.
    "* 65535 overlaps 65535",
};

// What the setup pages' own controls draw, which the standard
// description cannot see: the skinned labels and buttons keep their text
// and font to themselves, and a panel is the frame of what lies on it.
bool Describe(HWND hwnd, LayoutControl* c) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (auto* label = dynamic_cast<CSkinStatic*>(wnd)) {
    CString text;
    label->GetText(text);
    c->text = text.GetString();
    c->font = label->GetFontHandle();
    label->GetClientRect(&c->textArea);
    c->wraps = (label->GetFormat() & DT_SINGLELINE) == 0;
    return true;
  }
  if (auto* button = dynamic_cast<CSkinButton*>(wnd)) {
    // A skinned button without images draws nothing at all, its text
    // neither.
    if (button->HasImages()) {
      CString text;
      button->GetWindowText(text);
      c->text = text.GetString();
    }
    c->font = button->GetFontHandle();
    BOOL wraps = FALSE;
    c->textArea = button->CaptionArea(&wraps);
    c->wraps = wraps != FALSE;
    c->isButton = button->GetKind() == CSkinButton::kPushButton;
    c->hasPicture = button->HasImages() != FALSE;
    return true;
  }
  if (auto* panel = dynamic_cast<CSkinPanel*>(wnd)) {
    c->isFrame = true;
    if (panel->GetCaption()) c->text = panel->GetCaption();
    c->font = panel->GetFontHandle();
    panel->GetClientRect(&c->textArea);
    c->textArea.left = panel->GetTextPos().x;
    c->clipsWidthOnly = true;
    return true;
  }
  return false;
}

class CorvaneLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Vizedod_1(kSkin, nullptr, 0), 1);
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
    // Eight cameras in use, as an installer meets a recorder.
    std::string settings = "[SYSTEM]\nBD_CHANNEL=8\nHybrid_use=1\n";
    for (int i = 1; i <= 8; ++i) settings += "[Camera" + std::to_string(i) + "]\nUSE=1\n";
    corvane::testing::PutFile(settings);
  }
  void TearDown() override { theApp.m_nProgramMode = 0; }

  // Opens `Dialog` modally, looks at it once it is up, and closes it.
  template <class Dialog>
  void Look(const std::string& name, const std::function<void(Dialog&)>& prepare = {}) {
    using Scripted = dvr::testing::Scripted<Dialog>;
    Scripted dialog;
    if (prepare) prepare(dialog);
    std::vector<std::string> findings;
    bool looked = false;
    dialog.steps = {[&](Scripted& d) {
      findings = dvr::testing::CheckLayout(d.m_hWnd, name, Describe);
      dvr::testing::SaveToGallery(d.m_hWnd, "corvane-" + name);
      looked = true;
    }};
    dialog.DoModal();
    EXPECT_TRUE(looked) << name << " did not open";
    for (const std::string& f : dvr::testing::WithoutAccepted(findings, kAccepted)) ADD_FAILURE() << f;
  }
};

TEST_F(CorvaneLayout, EverySectionPageOfTheFactoryIsLookedAt) {
  // The page types the skin's modules name, and the class looked at below
  // for each: a page added to the factory needs a look of its own.
  const std::vector<std::pair<int, std::function<bool(CDlgPage*)>>> types = {
      {kPageTypeDisk, [](CDlgPage* p) { return dynamic_cast<CDlgDisk*>(p) != nullptr; }},
      {kPageTypeSystem, [](CDlgPage* p) { return dynamic_cast<CDlgSystem*>(p) != nullptr; }},
      {kPageTypeCamera, [](CDlgPage* p) { return dynamic_cast<CDlgCamera*>(p) != nullptr; }},
      {kPageTypeSensor, [](CDlgPage* p) { return dynamic_cast<CDlgSensor*>(p) != nullptr; }},
      {kPageTypeBackup, [](CDlgPage* p) { return dynamic_cast<CDlgBackup*>(p) != nullptr; }},
      {kPageTypeUser, [](CDlgPage* p) { return dynamic_cast<CDlgUser*>(p) != nullptr; }},
      {kPageTypePos, [](CDlgPage* p) { return dynamic_cast<CDlgPos*>(p) != nullptr; }},
  };
  for (const auto& [type, isLookedAt] : types) {
    CDlgPage* page = CreatePage(type);
    EXPECT_TRUE(page && isLookedAt(page)) << "page type " << type;
    delete page;
  }
}

TEST_F(CorvaneLayout, SectionPages) {
  Look<CDlgCamera>("camera-page");
  Look<CDlgDisk>("disk-page");
  Look<CDlgSystem>("system-page");
  Look<CDlgSensor>("sensor-page");
  Look<CDlgBackup>("backup-page");
  Look<CDlgUser>("users-page");
  Look<CDlgPos>("pos-page");
}

TEST_F(CorvaneLayout, Windows) {
  Look<CDlgLauncher>("launcher");
  Look<CDlgLogin>("login");
  Look<CDlgNotice>("notice");
}

// The popups of the system and network pages, each on zeroed records of
// its kind, as a page hands them over.
TEST_F(CorvaneLayout, SystemAndNetworkPopups) {
  auto system = std::make_unique<SYSTEMREC>();
  std::vector<RELAYREC> relays(64);
  std::vector<int32_t> shutdown(CDlgShutdownTimes::kTableSize);
  SOUNDREC sound{};
  int devices = 0, first = 0, second = 0;
  int selected = 0;
  std::vector<int> flags(64);
  auto table = std::make_unique<NETTABLE>();
  auto camera = std::make_unique<CAMERAREC>();
  EVENTACTION* action = new EVENTACTION{};
  Look<CDlgShutdownTimes>("shutdown-times", [&](CDlgShutdownTimes& d) { d.SetShutdownTable(shutdown.data()); });
  Look<CDlgLogonAccount>("logon-account", [&](CDlgLogonAccount& d) { d.SetSystemData(system.get()); });
  Look<CDlgRelaySchedule>("relay-schedule", [&](CDlgRelaySchedule& d) { d.SetSystemData(system.get()); });
  Look<CDlgRelay>("relays", [&](CDlgRelay& d) { d.SetRelayData(relays.data()); });
  Look<CDlgSound>("sound", [&](CDlgSound& d) {
    d.SetSoundData(&sound);
    d.SetAudioInput(&devices, &first, &second);
  });
  Look<CDlgChannelSelect>("channel-select", [&](CDlgChannelSelect& d) {
    d.SetChannelCount(16);
    d.SetSelection(&selected, flags.data());
  });
  Look<CDlgDiskEventOption>("disk-event-option", [&](CDlgDiskEventOption& d) { d.SetWarningData(system.get()); });
  Look<CDlgDiskDateWarning>("disk-date-warning", [&](CDlgDiskDateWarning& d) { d.SetWarningData(system.get()); });
  Look<CDlgConfigBackup>("config-backup");
  Look<CDlgHoliday>("holidays", [&](CDlgHoliday& d) { d.SetHolidayList(camera.get(), 0); });
  Look<CDlgEventAction>("event-action", [&](CDlgEventAction& d) {
    d.SetChannelCount(6, 0);
    d.SetActionData(action);
  });
  Look<CDlgFtp>("ftp", [&](CDlgFtp& d) { d.SetDataPtr(system.get()); });
  Look<CDlgNetStream>("net-stream", [&](CDlgNetStream& d) { d.SetDataPtr(table.get()); });
  Look<CDlgMail>("mail", [&](CDlgMail& d) { d.SetMailData(system.get()); });
  Look<CDlgCmsList>("cms-list", [&](CDlgCmsList& d) { d.SetServerList(system.get()); });
  FreeEventAction(action);
}

// The camera page's and the POS page's popups, made on their own with the
// records their page hands over (opened from the page's buttons, a popup
// runs its modal loop inside the page's and the look cannot end it).
TEST_F(CorvaneLayout, CameraAndPosPopups) {
  auto camera = std::make_unique<CAMERAREC>();
  auto ptz = std::make_unique<PTZREC>();
  auto system = std::make_unique<SYSTEMREC>();
  Look<CDlgCameraFile>("camera-file", [&](CDlgCameraFile& d) {
    d.SetContext(8, 0);
    d.SetCameraRecord(camera.get());
  });
  delete camera->pCameraEx;  // the popup gave the record its extension
  Look<CDlgPtzSetup>("ptz-setup", [&](CDlgPtzSetup& d) { d.SetCamera(ptz.get(), 0, 0); });
  Look<CDlgVsSensor>("vs-sensor", [&](CDlgVsSensor& d) { d.SetCameraIndex(0); });
  Look<CDlgDbConnect>("db-connect", [&](CDlgDbConnect& d) { d.SetConfigData(system.get()); });
  Look<CDlgPosSectionEntry>("pos-section-entry", [&](CDlgPosSectionEntry& d) {
    d.SetEntry(kSectionInvalid, 1, 0, 0, 0, "AB", "", 0, 0, nullptr);
  });
}

}  // namespace
}  // namespace corvane::layout::testing
