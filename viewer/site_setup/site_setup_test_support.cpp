/*
 * Prepares and inspects the state that the site setup tests work on: the loaded skin, the settings
 * file, the registry profile and the scripted dialog answers. SetUp loads the skin and resets the
 * script, MakeProfile saves a profile through the store and reads it back into the fixture's
 * `profile`, and TearDown frees that profile's sites and unloads the skin. The registry readers
 * bypass the profile store, so a test sees what was really written.
 */
#include "viewer/site_setup/site_setup_test_support.h"

#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "common/registry_helper.h"
#include "platform/profile/profile.h"
#include "platform/registry/registry.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/dialog/resources.h"
#include "viewer/profile/profile_store.h"
#include "viewer/skin/dialog_items.h"
#include "viewer/skin/skin_text.h"

namespace lyskor::testing {

void RegisterPageHost() {
  dvr::ResourceTable table;
  table.dialogs.emplace_back(kPageHostTemplate, lyskor::Popup("Site setup", 310, 240));
  dvr::RegisterResources(table);
}

void Pump() {
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void ClickHandled(HWND dialog, int id) {
  dvr::testing::ClickOn(dialog, id);
  Pump();
}

void SiteSetupTest::SetUp() {
  // The default skin copied beside this test; only read here.
  ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\DezAded.ini", nullptr, kViewerSkinSet), 1)
      << vizedod::LastLoadError();
  ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "AUTOLOGIN", "1", kSettingsFile));
  ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "CONNECTTYPE", "0", kSettingsFile));
  dvr::script::Reset();
}

void SiteSetupTest::TearDown() {
  CProfileStore().FreeSites(profile);
  vizedod::UnloadSkin();
}

// The store picks the index: -1 goes in, and the answer serves both the sites and the load. The
// checks are EXPECT because gtest's ASSERT macros need a function that returns void.
int SiteSetupTest::MakeProfile(std::initializer_list<const char*> keys) {
  CProfileStore store;
  const int index = store.SaveProfile(-1, "op", "pw");
  EXPECT_GE(index, 0);
  std::vector<SITE_INFO> sites(keys.size());
  int i = 0;
  for (const char* key : keys) {
    SITE_INFO& site = sites[i];
    // Sites are numbered from 0 in the order of the keys, so two keys give 0 and 1.
    site.index = static_cast<uint16_t>(i++);
    std::strcpy(site.key, key);
    std::strcpy(site.address, "127.0.0.1");
    std::strcpy(site.user, "admin");
    std::strcpy(site.password, "1234");
    const DWORD ports[] = {3000, 3001, 8800, 3003, 3005, 4000, 3007};
    std::memcpy(site.ports, ports, sizeof ports);
  }
  EXPECT_EQ(store.SaveSites(index, static_cast<uint16_t>(sites.size()), sites.data()), 1);
  EXPECT_EQ(store.LoadProfile(index, profile, TRUE), 1);
  return index;
}

std::string SiteSetupTest::Text(unsigned id) { return std::string(GetSkinText(id)); }

std::vector<std::string> SiteSetupTest::Messages() {
  std::vector<std::string> texts;
  for (const auto& question : dvr::script::Asked())
    if (question.kind == dvr::script::Kind::kMessageBox) texts.push_back(question.text);
  return texts;
}

std::string ProfileKey(int index, const std::string& sub) {
  std::string key = "SOFTWARE\\Lyskor\\Profile\\" + std::to_string(index);
  return sub.empty() ? key : key + "\\" + sub;
}

std::string RegText(const std::string& key, const char* name) {
  return std::string(CRegistryHelper().ReadString(HKEY_LOCAL_MACHINE, key.c_str(), name, ""));
}

DWORD RegNumber(const std::string& key, const char* name) {
  // A stored 0xFFFFFFFF reads the same as an absent value; RegHas tells the two apart.
  return CRegistryHelper().ReadDword(HKEY_LOCAL_MACHINE, key.c_str(), name, ~0u);
}

bool RegHas(const std::string& key, const char* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  // With no buffers the query asks only whether the value exists, whatever its type or size.
  const bool has = RegQueryValueEx(opened, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(opened);
  return has;
}

}  // namespace lyskor::testing
