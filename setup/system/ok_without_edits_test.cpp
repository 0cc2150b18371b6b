// The pages of this folder and the popups they open, each opened on the full
// sample settings file and confirmed with OK without an edit: the file must
// hold what it held, key for key, but for the rewrites the settings model
// makes of every file it saves (named in each case). The users page keeps
// its users in the registry: there every value of the store is compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "common/password_scramble.h"
#include "outside/vizedod/ordinals.h"
#include "platform/display/input_injection.h"
#include "platform/registry/registry.h"
#include "setup/core/users/user_record.h"
#include "outside/vizedod/vizedod.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/testing/eventually.h"
#include "platform/ui/answer_script.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_list.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/popup_chain_test_support.h"
#include "setup/network/network_ids.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/system/dlg_backup.h"
#include "setup/system/dlg_disk.h"
#include "setup/system/dlg_sensor.h"
#include "setup/system/dlg_system.h"
#include "setup/system/audio_capture_test_support.h"
#include "setup/system/dlg_user.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"
#include "setup/system/tarvisk_command.h"

namespace corvane::system::testing {
namespace {

std::string FullSample() {
  std::ifstream in(std::string(CORVANE_CORE_TESTDATA) + "/FullSize.dat", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

using corvane::testing::KeyChanges;
using corvane::testing::WithKey;

// One popup in a chain: the button of the window below that opens it, and
// its OK.
struct Popup {
  UINT button;
  UINT ok;
};

struct Case {
  const char* name;
  int page;                             // 0 system, 1 sensor, 2 backup, 3 disk, 4 users
  std::vector<Popup> popups;            // opened one over the other, confirmed top down
  std::vector<std::string> rewrites;    // what the model's normal form changes
  std::string file = {};                // the settings file; "" the full sample
  std::string audio = {};               // AudioCtrl.ini; "" kAudioSample
  std::function<void(CWnd& page)> first = {};  // what the operator does before the popups
};

constexpr int kMaxTries = 250;  // of 20 ms each

// The audio input as the sound popup stores it: one device, the PC's third.
constexpr char kAudioSample[] = "[SOUND_IN]\nNUMOFDEVICE=1\nIDS_00=2\nIDS_01=0\n";

// The disk page has no OK: its close button ends it and its frame's
// deletion saves what it shows.
template <class Dialog>
void Confirm(dvr::testing::Scripted<Dialog>& p) {
  if constexpr (std::is_same_v<Dialog, CDlgDisk>) {
    ClickOn(p.GetCloseButton());
  } else {
    ClickOn(p.GetControl(kPageOkId));
  }
}

// Opens the chain on the page, confirms it from the top, then confirms the
// page. Bounded: a popup that does not come up or does not close fails the
// case instead of holding the test.
template <class Dialog>
int OpenAndConfirm(const Case& c) {
  using Page = dvr::testing::Scripted<Dialog>;
  Page page;
  if (c.first) page.steps.push_back([&c](Page& p) { c.first(p); });
  std::vector<corvane::testing::ChainedPopup> chain;
  for (const Popup& level : c.popups) {
    chain.push_back({[&page, button = level.button](CWnd* below) {
                       CWnd* opener = below == &page ? page.GetControl(button)
                                                     : below->GetDlgItem(static_cast<int>(button));
                       if (!opener) return ADD_FAILURE() << "no button " << button;
                       // The system page hides its sound button once it shows its values;
                       // the button's command still opens the popup.
                       if (!opener->IsWindowVisible()) return (void)page.PostMessage(WM_COMMAND, button);
                       ClickOn(opener);
                     },
                     level.ok});
  }
  corvane::testing::AddPopupChain(page, chain);
  page.steps.push_back([](Page& p) { Confirm(p); });
  return page.DoModal();
}

HWND TarviskWindow() { return FindWindow(nullptr, kTarviskTitle); }

class OkWithoutEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentDirToProgramFolder();
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
    theApp.m_strUserId = "admin";
    theApp.m_strConfigFileName = "Tobrin.dat";
    // As the program takes it from the sample when it starts.
    theApp.m_nAllUser = 1;
  }
  void TearDown() override {
    theApp.m_nAllUser = 0;
    if (HWND window = TarviskWindow()) PostMessage(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(dvr::testing::Eventually([] { return TarviskWindow() == HWND(); }));
  }
  // The system page talks to the recorder's service program.
  static void StartTarvisk() {
    if (TarviskWindow()) return;
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.lpFile = "Tarvisk.exe";
    info.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE(ShellExecuteEx(&info));
    ASSERT_TRUE(dvr::testing::Eventually([] { return TarviskWindow() != HWND(); }));
  }
  void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    dvr::script::Reset();
    ASSERT_EQ(Vizedod_1(kSkin, nullptr, 1), 1) << vizedod::LastLoadError();
    PutFile(c.file.empty() ? FullSample() : c.file);
    const std::string before = FileText();
    // The system page keeps the audio input beside the settings file.
    PutFile(c.audio.empty() ? kAudioSample : c.audio, "AudioCtrl.ini");
    const std::string audioBefore = FileText("AudioCtrl.ini");
    int result = 0;
    if (c.page == 0) {
      StartTarvisk();
      result = OpenAndConfirm<CDlgSystem>(c);
    } else if (c.page == 1) {
      result = OpenAndConfirm<CDlgSensor>(c);
    } else if (c.page == 2) {
      result = OpenAndConfirm<CDlgBackup>(c);
    } else if (c.page == 3) {
      result = OpenAndConfirm<CDlgDisk>(c);
    } else {
      result = OpenAndConfirm<CDlgUser>(c);
    }
    EXPECT_EQ(result, c.page == 3 ? IDCANCEL : IDOK);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(KeyChanges(before, FileText()), c.rewrites);
    EXPECT_EQ(KeyChanges(audioBefore, FileText("AudioCtrl.ini")), std::vector<std::string>{});
    vizedod::UnloadSkin();
    CWnd::DeleteTempMap();
  }
};

TEST_F(OkWithoutEdits, TheSystemPageAndItsPopupsWriteBackWhatTheFileHeld) {
  // The page keeps the log size in whole megabytes: 4000000 bytes is shown
  // as 3 and saved as 3 MB.
  const std::vector<std::string> page = {"system/logsize: 4000000 -> 3145728"};
  using corvane::network::kCmsOk;
  using corvane::network::kRemoteCms;
  using corvane::network::kRemoteOk;
  using corvane::network::kRemoteStreams;
  using corvane::network::kStreamOk;
  const Popup remote = {kSysRemoteButtonId, kRemoteOk};
  const Popup sound = {kSysSoundButtonId, kSoundOkId};
  // The PC has three microphones.
  AlsaPcms alsa({{"speaker", "Speakers", "Output"},
                 {"mic1", "Mic 1", "Input"},
                 {"mic2", "Mic 2", "Input"},
                 {"mic3", "Mic 3", "Input"}});
  const Case cases[] = {
      {"system page", 0, {}, page},
      {"remote notification popup", 0, {remote}, page},
      {"CMS list popup", 0, {remote, {kRemoteCms, kCmsOk}}, page},
      {"network stream popup", 0, {remote, {kRemoteStreams, kStreamOk}}, page},
      {"disk warning popup", 0, {{kSysDiskWarningButtonId, kWarningSaveId}}, page},
      {"mail popup", 0, {{kSysEmailButtonId, corvane::network::kMailOk}}, page},
      {"shutdown times popup", 0, {{kSysShutdownButtonId, kShutdownStoreId}}, page},
      {"disk error popup", 0, {{kSysDiskErrorButtonId, kDiskEventOkId}}, page},
      {"logon account popup", 0, {{kSysAccountButtonId, kLogonOkId}}, page},
      {"relay schedule popup", 0, {{kSysRelayScheduleButtonId, kScheduleOkId}}, page},
      {"FTP popup", 0, {{kSysFtpButtonId, corvane::network::kFtpOk}}, page},
      // The sample keeps the log on a database server; the second case in
      // a log file.
      {"log database popup", 0, {{kSysDbConnectButtonId, corvane::pos::kDbOk}}, page},
      {"log database popup on a log file", 0, {{kSysDbConnectButtonId, corvane::pos::kDbOk}}, page,
       WithKey(FullSample(), "SYSTEM", "LOGMODE", "0")},
      {"start-up event popup", 0, {{kSysStartupButtonId, kActionOkId}}, page},
      // The sample's channel mode 3 has no radio of its own; the second
      // case records two devices (mode 4).
      {"sound popup", 0, {sound}, page},
      {"sound popup with two devices", 0, {sound}, page, WithKey(FullSample(), "SYSTEM", "SoundChannel", "4"),
       "[SOUND_IN]\nNUMOFDEVICE=2\nIDS_00=1\nIDS_01=2\n"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(OkWithoutEdits, TheSensorAndBackupPagesWriteBackWhatTheFileHeld) {
  const Case cases[] = {
      {"sensor page", 1, {}, {}},
      {"sensor page's relay popup", 1, {{kSensorRelayId, kRelayOkId}}, {}},
      {"sensor page's channel popup", 1, {{kSensorCameraButtonId, kChannelOkId}}, {}},
      {"backup page", 2, {}, {}},
      {"backup page's channel popup", 2, {{kBackupCamerasId, kChannelOkId}}, {}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(OkWithoutEdits, TheDiskPageWritesBackWhatTheFileHeld) {
  // Closed without an edit, the page saves the day limit it shows: the
  // sample has none, which reads as no limit and is written as 0.
  Check({"disk page", 3, {}, {"system/daylimitofdb: (none) -> 0"}});
}

// The users page keeps its users in the registry, not in the settings file:
// every value of the store must come back as it was, and the file untouched.
// The sample's AllUser=1 puts the store under the machine's key.
const HKEY kStoreRoot = HKEY_LOCAL_MACHINE;
std::map<std::string, std::string> StoreValues() {
  std::map<std::string, std::string> values;
  HKEY key = nullptr;
  if (RegOpenKeyEx(kStoreRoot, kUserStoreKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
  for (DWORD i = 0;; ++i) {
    char name[256] = {};
    DWORD nameSize = sizeof name;
    BYTE data[1024] = {};
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    if (RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    values[std::string(name, nameSize)] =
        std::to_string(type) + ":" + std::string(reinterpret_cast<const char*>(data), dataSize);
  }
  RegCloseKey(key);
  return values;
}

void PutStoreValue(HKEY key, const std::string& name, const std::string& text) {
  ASSERT_EQ(RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                          static_cast<DWORD>(text.size())),
            ERROR_SUCCESS);
}

// An administrator, a user with some channels and one with none; the
// second one is the default. Returns the store's values.
std::map<std::string, std::string> PutUsers() {
  RegDeleteKey(kStoreRoot, kUserStoreKey);
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(kStoreRoot, kUserStoreKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::vector<std::pair<std::string, std::string>> users = {
      {"admin", "11111110FFFFFFFF"}, {"alice", "010110110005"}, {"bob", "000000020000"}};
  for (std::size_t i = 0; i < users.size(); ++i) {
    PutStoreValue(key, std::to_string(i),
                  users[i].first + "," + EncodePassword(kPasswordKey, "pw" + std::to_string(i)) + "," +
                      users[i].second + ",0,0");
  }
  PutStoreValue(key, "TotalUser", std::to_string(users.size()));
  PutStoreValue(key, "DefaultUser", "1");
  RegCloseKey(key);
  const auto values = StoreValues();
  EXPECT_EQ(values.size(), users.size() + 2);
  return values;
}

TEST_F(OkWithoutEdits, TheUsersPageWritesBackWhatTheStoreHeld) {
  const auto before = PutUsers();
  theApp.m_nProgramMode = kModeLoginSetup;
  // The administrator holds every channel: the channels are chosen for
  // the second user.
  auto second = [](CWnd& page) {
    auto* list = static_cast<CSkinList*>(dynamic_cast<CDlgUser&>(page).GetControl(kUserListId));
    CRect r;
    ASSERT_TRUE(list->GetItemRect(1, &r, LVIR_BOUNDS)) << list->GetItemCount() << " rows";
    list->ClientToScreen(&r);
    dvr::inject::Click(r.left + 20, r.CenterPoint().y);
  };
  for (const Case& c : {Case{"users page", 4, {}, {}},
                        Case{"users page's channel popup", 4, {{kUserChannelButtonId, kChannelOkId}}, {}, {}, {},
                             second}}) {
    Check(c);
    EXPECT_EQ(StoreValues(), before);
  }
  theApp.m_nProgramMode = 0;
  RegDeleteKey(kStoreRoot, kUserStoreKey);
}

// The configuration backup popup stores nothing on its own: what it writes
// is a backup, and a restore of it. A backup restored at once, without an
// edit in between, must give back the settings file and the user store as
// they were; the page then ends without saving its own records. Without
// the IP camera library beside the program the restore turns IP cameras
// into board cameras, as it must on such a PC.
TEST_F(OkWithoutEdits, TheConfigurationBackupRestoredAtOnceGivesBackWhatTheFilesHeld) {
  using dvr::script::Kind;
  const auto users = PutUsers();
  dvr::script::Reset();
  ASSERT_EQ(Vizedod_1(kSkin, nullptr, 1), 1) << vizedod::LastLoadError();
  PutFile(FullSample());
  PutFile(kAudioSample, "AudioCtrl.ini");
  const std::string before = FileText();
  const std::string audioBefore = FileText("AudioCtrl.ini");
  ASSERT_TRUE(CreateDirectory("C:\\backup", nullptr));
  StartTarvisk();

  using Page = dvr::testing::Scripted<CDlgSystem>;
  Page page;
  auto popup = std::make_shared<HWND>();
  auto tries = std::make_shared<int>(0);
  auto press = [popup](int id) {
    return [popup, id](Page&) {
      if (*popup && ::IsWindow(*popup)) ClickOn(CWnd::FromHandle(*popup)->GetDlgItem(id));
    };
  };
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kSysConfigBackupButtonId)); },
      [popup, tries](Page& p) {
        CWnd* active = CWnd::FromHandle(::GetActiveWindow());
        if (active == &p || !active || !active->GetDlgItem(kRestoreRunId)) {
          if (++*tries < kMaxTries) return p.RunAgainLater();
          ADD_FAILURE() << "the popup did not come up";
          return;
        }
        *popup = active->m_hWnd;
        dvr::script::AnswerFile(Kind::kFolder, "C:\\backup");
      },
      press(kBackupBrowseId),
      [popup](Page&) {
        if (*popup) CWnd::FromHandle(*popup)->GetDlgItem(kBackupNameId)->SetWindowText("set");
        dvr::script::AnswerMessageBox(IDOK);
      },
      press(kBackupRunId),
      [](Page&) { dvr::script::AnswerFile(Kind::kOpenFile, "C:\\backup\\set.bak"); },
      press(kRestoreBrowseId),
      [](Page&) {
        dvr::script::AnswerMessageBox(IDOK);  // "Finish"
        dvr::script::AnswerMessageBox(IDOK);  // the page's word that the settings were restored
      },
      press(kRestoreRunId),
      press(kBackupCloseId),
  };
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  std::vector<std::string> told;
  for (const auto& asked : dvr::script::Asked()) {
    if (asked.kind == Kind::kMessageBox) told.push_back(asked.text);
  }
  EXPECT_EQ(told, (std::vector<std::string>{"Finish", "Finish", SkinText(kTextSettingsRestored)}));
  std::vector<std::string> rewrites;
  for (int camera : {12, 16, 20, 24, 28, 32, 4, 8}) {
    const std::string section = "camera" + std::to_string(camera);
    const std::string resolution =
        IniAsMap(before)[section].count("image_resolution") ? IniAsMap(before)[section]["image_resolution"] : "(none)";
    if (resolution != "0") rewrites.push_back(section + "/image_resolution: " + resolution + " -> 0");
    rewrites.push_back(section + "/type: 1 -> 0");
  }
  std::sort(rewrites.begin(), rewrites.end());
  EXPECT_EQ(KeyChanges(before, FileText()), rewrites);
  EXPECT_EQ(FileText("AudioCtrl.ini"), audioBefore);
  EXPECT_EQ(StoreValues(), users);
  vizedod::UnloadSkin();
  CWnd::DeleteTempMap();
  RegDeleteKey(kStoreRoot, kUserStoreKey);
}

}  // namespace
}  // namespace corvane::system::testing
