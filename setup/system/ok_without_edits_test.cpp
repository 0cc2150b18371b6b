// The pages of this folder and the popups they open, each opened on the full
// sample settings file and confirmed with OK without an edit: the file must
// hold what it held, key for key, but for the rewrites the settings model
// makes of every file it saves (named in each case). The users page keeps
// its users in the registry: there every value of the store is compared.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "common/password_scramble.h"
#include "outside/vizedod/ordinals.h"
#include "platform/registry/registry.h"
#include "setup/core/users/user_record.h"
#include "outside/vizedod/vizedod.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/testing/eventually.h"
#include "platform/ui/answer_script.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/test_file.h"
#include "setup/network/network_ids.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/system/dlg_backup.h"
#include "setup/system/dlg_disk.h"
#include "setup/system/dlg_sensor.h"
#include "setup/system/dlg_system.h"
#include "setup/system/dlg_user.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"
#include "setup/system/tarvisk_command.h"

namespace corvane::system::testing {
namespace {

using corvane::testing::FileText;
using corvane::testing::IniAsMap;
using corvane::testing::PutFile;

constexpr char kSkin[] = "C:\\Program Files\\DVR\\skin\\Corvane.ini";

std::string FullSample() {
  std::ifstream in(std::string(CORVANE_CORE_TESTDATA) + "/FullSize.dat", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

using corvane::testing::KeyChanges;

struct Case {
  const char* name;
  int page;       // 0 system, 1 sensor, 2 backup, 3 disk, 4 users
  UINT button;    // the page's button that opens the popup, 0: the page alone
  UINT popupOk;   // the popup's OK
  std::vector<std::string> rewrites;  // what the model's normal form changes
};

constexpr int kMaxTries = 250;  // of 20 ms each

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

template <class Dialog>
int OpenAndConfirm(const Case& c) {
  using Page = dvr::testing::Scripted<Dialog>;
  Page page;
  if (c.button) {
    page.steps.push_back([&c](Page& p) { ClickOn(p.GetControl(c.button)); });
    // Bounded: a popup that does not come up or does not close fails the
    // case instead of holding the test.
    auto tries = std::make_shared<int>(0);
    auto shown = std::make_shared<HWND>();
    page.steps.push_back([&c, tries, shown](Page& p) {
      const HWND active = ::GetActiveWindow();
      CWnd* popup = CWnd::FromHandle(active);
      if (active == p.m_hWnd || !popup || !popup->GetDlgItem(c.popupOk)) {
        if (++*tries < kMaxTries) return p.RunAgainLater();
        ADD_FAILURE() << "the popup or its OK did not come up";
        return;
      }
      *tries = 0;
      *shown = active;
      ClickOn(popup->GetDlgItem(c.popupOk));
    });
    page.steps.push_back([tries, shown](Page& p) {
      if (*shown == HWND() || !::IsWindow(*shown)) return;
      if (++*tries < kMaxTries) return p.RunAgainLater();
      ADD_FAILURE() << "the popup stayed open after its OK";
      if (auto* popup = dynamic_cast<CDialog*>(CWnd::FromHandle(*shown))) popup->EndDialog(IDCANCEL);
    });
  }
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
  }
  void TearDown() override {
    if (HWND window = TarviskWindow()) PostMessage(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(dvr::testing::Eventually([] { return TarviskWindow() == HWND(); }));
  }
  void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    dvr::script::Reset();
    ASSERT_EQ(Vizedod_1(kSkin, nullptr, 1), 1) << vizedod::LastLoadError();
    PutFile(FullSample());
    const std::string before = FileText();
    int result = 0;
    if (c.page == 0) {
      if (!TarviskWindow()) {
        // The system page talks to the recorder's service program.
        SHELLEXECUTEINFO info{};
        info.cbSize = sizeof info;
        info.lpFile = "Tarvisk.exe";
        info.nShow = SW_SHOWNORMAL;
        ASSERT_TRUE(ShellExecuteEx(&info));
        ASSERT_TRUE(dvr::testing::Eventually([] { return TarviskWindow() != HWND(); }));
      }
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
    vizedod::UnloadSkin();
    CWnd::DeleteTempMap();
  }
};

TEST_F(OkWithoutEdits, TheSystemPageAndItsPopupsWriteBackWhatTheFileHeld) {
  // The page keeps the log size in whole megabytes: 4000000 bytes is shown
  // as 3 and saved as 3 MB.
  const std::vector<std::string> page = {"system/logsize: 4000000 -> 3145728"};
  const Case cases[] = {
      {"system page", 0, 0, 0, page},
      {"remote notification popup", 0, kSysRemoteButtonId, corvane::network::kRemoteOk, page},
      {"disk warning popup", 0, kSysDiskWarningButtonId, kWarningSaveId, page},
      {"mail popup", 0, kSysEmailButtonId, corvane::network::kMailOk, page},
      {"shutdown times popup", 0, kSysShutdownButtonId, kShutdownStoreId, page},
      {"disk error popup", 0, kSysDiskErrorButtonId, kDiskEventOkId, page},
      {"logon account popup", 0, kSysAccountButtonId, kLogonOkId, page},
      {"relay schedule popup", 0, kSysRelayScheduleButtonId, kScheduleOkId, page},
      {"FTP popup", 0, kSysFtpButtonId, corvane::network::kFtpOk, page},
      {"log database popup", 0, kSysDbConnectButtonId, corvane::pos::kDbOk, page},
      {"start-up event popup", 0, kSysStartupButtonId, kActionOkId, page},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(OkWithoutEdits, TheSensorAndBackupPagesWriteBackWhatTheFileHeld) {
  const Case cases[] = {
      {"sensor page", 1, 0, 0, {}},
      {"sensor page's relay popup", 1, kSensorRelayId, kRelayOkId, {}},
      {"backup page", 2, 0, 0, {}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(OkWithoutEdits, TheDiskPageWritesBackWhatTheFileHeld) {
  // Closed without an edit, the page saves the day limit it shows: the
  // sample has none, which reads as no limit and is written as 0.
  Check({"disk page", 3, 0, 0, {"system/daylimitofdb: (none) -> 0"}});
}

// The users page keeps its users in the registry, not in the settings file:
// every value of the store must come back as it was, and the file untouched.
std::map<std::string, std::string> StoreValues() {
  std::map<std::string, std::string> values;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kUserStoreKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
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

TEST_F(OkWithoutEdits, TheUsersPageWritesBackWhatTheStoreHeld) {
  RegDeleteKey(HKEY_CURRENT_USER, kUserStoreKey);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kUserStoreKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // An administrator, a user with some channels and one with none; the
  // second one is the default.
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
  const auto before = StoreValues();
  ASSERT_EQ(before.size(), users.size() + 2);

  theApp.m_nProgramMode = kModeLoginSetup;
  Check({"users page", 4, 0, 0, {}});
  EXPECT_EQ(StoreValues(), before);
  theApp.m_nProgramMode = 0;
  RegDeleteKey(HKEY_CURRENT_USER, kUserStoreKey);
}

}  // namespace
}  // namespace corvane::system::testing
