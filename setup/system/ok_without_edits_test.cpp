// The sensor, backup, disk and users pages and the popups they open, each
// opened on the full sample settings file and confirmed with OK without an
// edit (ok_without_edits_test_support.h). The users page keeps its users in
// the registry: there every value of the store is compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/password_scramble.h"
#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/display/input_injection.h"
#include "platform/registry/registry.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_list.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/users/user_record.h"
#include "setup/system/dlg_system.h"
#include "setup/system/dlg_user.h"
#include "setup/system/ok_without_edits_test_support.h"
#include "setup/system/system_ids.h"

namespace corvane::system::testing {
namespace {
namespace ok_without_edits_test_local {

using corvane::testing::KeyChanges;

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

}  // namespace ok_without_edits_test_local
}  // namespace
}  // namespace corvane::system::testing
