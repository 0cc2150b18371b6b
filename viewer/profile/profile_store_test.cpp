// The profile store against the real registry of a temporary system root,
// checking what lands in the registry byte for byte.
#include "viewer/profile/profile_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/password_scramble.h"
#include "platform/registry/registry_test_util.h"

namespace {

using dvr::registry::test::CreateKey;
using dvr::registry::test::Key;

// Store-wide values such as ProfileCount sit in this key itself; profile n has the subkey named by
// its number.
constexpr char kRoot[] = "SOFTWARE\\Lyskor\\Profile";

struct Raw {
  DWORD type = REG_NONE;  // REG_NONE: the value does not exist
  // For REG_SZ this ends in a zero only when the stored value does.
  std::string bytes;
};

// A key or value that cannot be read comes back as REG_NONE with no bytes, so one call can check
// absence as well as type and content.
Raw Get(const std::string& key, const char* name) {
  Key opened;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, opened.out()) != ERROR_SUCCESS) return {};
  std::vector<BYTE> data;
  Raw raw;
  if (dvr::registry::test::ReadValue(opened.get(), name, &data, &raw.type) != ERROR_SUCCESS) return {};
  raw.bytes.assign(data.begin(), data.end());
  // The registry adds a zero to a text stored without one when the buffer
  // has room; a buffer one byte shorter tells whether the zero was stored.
  if (raw.type == REG_SZ && !raw.bytes.empty() && raw.bytes.back() == '\0') {
    // For "7,2" stored without its zero, the read above can return four bytes. A query that offers
    // only three then succeeds, so the fourth was added and is dropped. Had the zero been stored,
    // three bytes would be too few, the query would fail and the zero would stay.
    DWORD size = static_cast<DWORD>(raw.bytes.size() - 1);
    // One byte more than the size passed keeps data() non-null even when size is 0. With a null
    // buffer RegQueryValueEx only reports the size and succeeds, which would make a stored lone
    // zero look like an added one.
    std::vector<BYTE> exact(size + 1);
    if (RegQueryValueEx(opened.get(), name, nullptr, nullptr, exact.data(), &size) == ERROR_SUCCESS)
      raw.bytes.pop_back();
  }
  return raw;
}

// Stores exactly the given bytes under the given type, with no terminator added and no check that
// they fit, so tests can write values of the wrong shape. A failed ASSERT leaves only this
// function; the calling test runs on.
void Put(const std::string& key, const char* name, DWORD type, const std::string& bytes) {
  Key opened(CreateKey(HKEY_LOCAL_MACHINE, key.c_str()));
  ASSERT_EQ(RegSetValueEx(opened.get(), name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
}

// The value's four bytes in the machine's own order, which is how the registry hands back a
// REG_DWORD; on a little-endian machine Dword(1) is 01 00 00 00.
std::string Dword(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
void PutDword(const std::string& key, const char* name, DWORD value) { Put(key, name, REG_DWORD, Dword(value)); }
void PutText(const std::string& key, const char* name, const std::string& text) { Put(key, name, REG_SZ, text); }

// Without a sub the result is the profile's own key, which holds Info and Deleted; with one it is
// a key below that, such as Site1 or Position0.
std::string Profile(int n, const std::string& sub = "") {
  std::string key = std::string(kRoot) + "\\" + std::to_string(n);
  return sub.empty() ? key : key + "\\" + sub;
}

bool Exists(const std::string& key) {
  Key opened;
  return RegOpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, opened.out()) == ERROR_SUCCESS;
}

class ProfileStoreTest : public ::testing::Test {
 protected:
  // LoadProfile leaves a site array in the profile, and it is given back here whether or not the
  // test passed. A destructor body runs before the members are destroyed, so store and profile are
  // both still usable.
  ~ProfileStoreTest() override { store.FreeSites(profile); }

  // A live multi-site profile 0 whose sites and positions the test writes.
  void MakeMultiSiteProfile() {
    // Index -1 asks for a free slot instead of naming one. The slot is 0 only while no profile
    // exists, so this must come before any other create in a test.
    ASSERT_EQ(store.SaveProfile(-1, "viewer", "secret"), 0);
    PutDword(Profile(0), "Connection", 1);
  }

  // Sites named by `keys` in profile 0, with every other field at zero.
  void SaveSiteKeys(std::vector<std::string> keys) {
    // The new array is zeroed, so only the key differs from zero. A site's index is its place in
    // the list: with {"north", "south"}, north is site 0 and south is site 1. Keys must fit the
    // field with their terminator, as strcpy does not check.
    std::vector<SITE_INFO> sites(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) std::strcpy(sites[i].key, keys[i].c_str());
    ASSERT_EQ(store.SaveSites(0, static_cast<uint16_t>(sites.size()), sites.data()), 1);
  }

  CProfileStore store;
  // Filled by LoadProfile or MakeDirectProfile. The channel tests also edit its positions in
  // memory before BuildChannelList, which writes the channel indexes back into them.
  PROFILE_INFO profile;
};

TEST_F(ProfileStoreTest, ProfileSlotsAreGivenOutCountedAndFreed) {
  // The first profile of an empty store.
  EXPECT_EQ(store.SaveProfile(-1, "a", "p"), 0);
  EXPECT_EQ(Get(kRoot, "ProfileCount").bytes, Dword(1));
  // With slot 0 as the highest one in use, no ProfileMax value is written.
  EXPECT_EQ(Get(kRoot, "ProfileMax").type, REG_NONE);
  Raw info = Get(Profile(0), "Info");
  EXPECT_EQ(info.type, REG_SZ);
  EXPECT_EQ(info.bytes, EncodePassword(kPasswordKey, "a,p"));  // three bytes, no terminator
  EXPECT_EQ(Get(Profile(0), "Deleted").bytes, Dword(0));

  // 0, 1 and 2 live; deleting 1 frees the slot for the next profile.
  EXPECT_EQ(store.SaveProfile(-1, "b", "p"), 1);
  EXPECT_EQ(store.SaveProfile(-1, "c", "p"), 2);
  EXPECT_EQ(store.GetProfileMax(), 2);
  EXPECT_EQ(store.DeleteProfile(1), 1);
  EXPECT_EQ(store.GetProfileCount(), 2);
  // What stays of a deleted profile is its key with Deleted at 1. The login is gone, a load of the
  // slot fails, and the next create takes the slot again.
  EXPECT_FALSE(Exists(Profile(1, "General")));
  EXPECT_EQ(Get(Profile(1), "Deleted").bytes, Dword(1));
  EXPECT_EQ(Get(Profile(1), "Info").type, REG_NONE);
  EXPECT_EQ(store.LoadProfile(1, profile, FALSE), 0);
  EXPECT_EQ(store.SaveProfile(-1, "d", "p"), 1);
  EXPECT_EQ(store.GetProfileCount(), 3);

  // A slot is freed once: a second delete would lower the count again and
  // the next create would then land on a live profile.
  EXPECT_EQ(store.DeleteProfile(1), 1);
  EXPECT_EQ(store.DeleteProfile(1), 0);
  EXPECT_EQ(store.GetProfileCount(), 2);
  EXPECT_EQ(store.DeleteProfile(3), 0);  // above ProfileMax
  // Slots 0 and 2 are live here, so "e" fills the gap at 1. The next create finds 0 to 2 all taken
  // and goes above them to 3.
  EXPECT_EQ(store.SaveProfile(-1, "e", "p"), 1);
  EXPECT_EQ(store.SaveProfile(-1, "f", "p"), 3);
  char user[20], password[20];
  // The first element spells out std::pair and the braced ones take their type from it. Slot 1 has
  // held b and d before, so reading "e" shows that nothing of them is left.
  for (auto [slot, name] : {std::pair{0, "a"}, {1, "e"}, {2, "c"}, {3, "f"}}) {
    ASSERT_TRUE(store.GetProfileInfo(slot, user, password)) << slot;
    EXPECT_STREQ(user, name);
  }
  EXPECT_EQ(store.GetProfileCount(), 4);
  // The highest slot is 3 by now, so 4 is the first index outside the range.
  EXPECT_EQ(store.LoadProfile(4, profile, FALSE), 0);  // above ProfileMax
  EXPECT_EQ(store.LoadProfile(-1, profile, FALSE), 0);
}

TEST_F(ProfileStoreTest, CreationNeverReusesALiveSlotWhenTheCountLags) {
  ASSERT_EQ(store.SaveProfile(-1, "a", "p"), 0);
  ASSERT_EQ(store.SaveProfile(-1, "b", "p"), 1);
  // The count now says 1 while slots 0 and 1 are both live. A create that took the count as the
  // next free slot would overwrite "b" in slot 1; the expected answer is 2.
  PutDword(kRoot, "ProfileCount", 1);  // as an older program's double delete left it
  EXPECT_EQ(store.SaveProfile(-1, "c", "p"), 2);
  char user[20], password[20];
  ASSERT_TRUE(store.GetProfileInfo(1, user, password));
  EXPECT_STREQ(user, "b");
}

TEST_F(ProfileStoreTest, LoginsThatCouldNotBeReadBackAreRefused) {
  // A stored login is "user,password" and splits at the first comma: user "a,b" with password "p"
  // would come back as user "a" and password "b,p". The 20-character texts leave no room for a
  // terminator in the 20-byte buffers that logins are read into.
  struct Case {
    const char* user;
    const char* password;
  } refused[] = {
      {"", "p"}, {"a", ""}, {"a,b", "p"}, {"12345678901234567890", "p"}, {"a", "12345678901234567890"},
      {"a", "x\ny"},  // the newline scrambles to a zero byte
  };
  // SaveProfile returns 0 for a refused login but also for a profile created in slot 0, so the
  // return value alone does not tell them apart. The missing key and the missing count below show
  // that nothing was stored.
  for (const Case& c : refused) EXPECT_EQ(store.SaveProfile(-1, c.user, c.password), 0) << c.user;
  EXPECT_FALSE(Exists(Profile(0)));
  EXPECT_EQ(Get(kRoot, "ProfileCount").type, REG_NONE);
  // The login itself is valid here, so -1 reports the slot and differs from the 0 of a refused
  // login.
  EXPECT_EQ(store.SaveProfile(7, "a", "p"), -1);  // no such slot
}

TEST_F(ProfileStoreTest, LoginTextsDecodeOrFailWithoutCopying) {
  struct Case {
    std::string plain;
    BOOL ok;
    const char* user;
    const char* password;
  } cases[] = {
      {"bob,pw", TRUE, "bob", "pw"},
      {"bob,a,b", TRUE, "bob", "a,b"},  // a password keeps its commas
      {",x", FALSE, "old", "old"},
      {"12345678901234567890,p", FALSE, "old", "old"},
      {"bob,12345678901234567890", FALSE, "old", "old"},
      {"alone", TRUE, "alone", "old"},  // no comma: the user alone
      {"", FALSE, "old", "old"},
  };
  for (const Case& c : cases) {
    // Both buffers start as "old" so that any write shows. When decoding fails neither may change,
    // not even the user in the case where "bob" fits and only the password is too long.
    char user[20] = "old", password[20] = "old";
    const std::string coded = EncodePassword(kPasswordKey, c.plain);
    EXPECT_EQ(store.DecodeInfo(coded.c_str(), user, 20, password, 20), c.ok) << c.plain;
    EXPECT_STREQ(user, c.user) << c.plain;
    EXPECT_STREQ(password, c.password) << c.plain;
  }
  // The same login through the store's own encoder: "bob,a,b" splits at its first comma, so the
  // rest, "a,b", is the password.
  const CString info = store.EncodeInfo("bob", "a,b");
  char user[20], password[20];
  ASSERT_TRUE(store.DecodeInfo(info.GetString(), user, 20, password, 20));
  EXPECT_STREQ(password, "a,b");
}

TEST_F(ProfileStoreTest, SitesAreStoredAsTheirValuesAndLoadBack) {
  MakeMultiSiteProfile();
  SITE_INFO sites[2] = {};
  std::strcpy(sites[0].key, "north");
  // Fifty characters is the longest address that loads back; the next test stores 51 and gets an
  // empty one.
  std::strcpy(sites[0].address, std::string(50, 'a').c_str());
  // Method 1 makes this a dial-up site. The other site keeps method 0 from the initializer, which
  // is why its RasUser is not stored.
  sites[0].method = 1;
  std::strcpy(sites[0].rasUser, "dial");
  std::strcpy(sites[0].rasPassword, "up");
  std::strcpy(sites[1].key, "south");
  std::strcpy(sites[1].address, "10.0.0.5");
  // The array counts ports from 0 and the registry names count from 1, so ports[0] goes to Port1
  // with 5000 and ports[6] to Port7 with 5006.
  for (int port = 0; port < kSitePorts; ++port) sites[0].ports[port] = sites[1].ports[port] = 5000 + port;
  std::strcpy(sites[1].user, "admin");
  std::strcpy(sites[1].password, "pw,1");
  ASSERT_EQ(store.SaveSites(0, 2, sites), 1);

  EXPECT_EQ(Get(Profile(0), "SiteCount").bytes, Dword(2));
  const Raw key = Get(Profile(0, "Site1"), "Key");
  EXPECT_EQ(key.type, REG_SZ);
  EXPECT_EQ(key.bytes, "south");
  EXPECT_EQ(Get(Profile(0, "Site1"), "Port7").bytes, Dword(5006));
  EXPECT_EQ(Get(Profile(0, "Site1"), "Info").bytes, EncodePassword(kPasswordKey, "admin,pw,1"));
  EXPECT_EQ(Get(Profile(0, "Site0"), "RasUser").bytes, "dial");
  EXPECT_EQ(Get(Profile(0, "Site1"), "RasUser").type, REG_NONE);  // only for dial-up

  ASSERT_EQ(store.LoadProfile(0, profile, FALSE), 1);
  ASSERT_EQ(profile.siteCount, 2);
  EXPECT_EQ(std::string(profile.sites[0].address), std::string(50, 'a'));
  EXPECT_STREQ(profile.sites[0].rasPassword, "up");
  EXPECT_STREQ(profile.sites[1].user, "admin");
  EXPECT_STREQ(profile.sites[1].password, "pw,1");
  // The saved structures both had index 0, so the 1 is set by the load from the site's place in
  // the list.
  EXPECT_EQ(profile.sites[1].index, 1);
  EXPECT_EQ(profile.sites[1].ports[4], 5004u);

  // A login user with a comma could never be read back: nothing is written.
  std::strcpy(sites[1].user, "ad,min");
  // The changed port tells a refused save from a partial one: Port1 in the registry must still
  // hold 5000.
  sites[1].ports[0] = 1;
  EXPECT_EQ(store.SaveSites(0, 2, sites), 0);
  EXPECT_EQ(Get(Profile(0, "Site1"), "Port1").bytes, Dword(5000));
  // A null array with a count of 2 and a profile index that does not exist are both refused with
  // 0.
  EXPECT_EQ(store.SaveSites(0, 2, nullptr), 0);
  EXPECT_EQ(store.SaveSites(5, 2, sites), 0);
}

TEST_F(ProfileStoreTest, StoredValuesOutOfShapeLoadTheirDefaults) {
  MakeMultiSiteProfile();
  // The stored count decides how many sites load, not the keys that exist. Sites 0 and 2 therefore
  // come out with defaults throughout, and the loop below holds Site1 to the same values.
  PutDword(Profile(0), "SiteCount", 3);  // only Site1 exists
  const std::string site = Profile(0, "Site1");
  // One character above the longest address that loads. A text that is too long is replaced by an
  // empty one, not cut to fit.
  PutText(site, "Address", std::string(51, 'a'));
  PutText(site, "Key", std::string(20, 'k'));
  PutText(site, "Port1", "3000");                              // a number held as text
  Put(site, "Port2", REG_DWORD, Dword(9) + Dword(9));          // an 8-byte "DWORD"
  PutDword(site, "Method", 0);
  // With Method at 0 the dial-up user is not loaded, even though the value is present.
  PutText(site, "RasUser", "ignored");
  PutText(site, "Info", "garbage-without-comma-that-is-long");  // does not decode: no login
  ASSERT_EQ(store.LoadProfile(0, profile, FALSE), 1);
  ASSERT_EQ(profile.siteCount, 3);
  // The default of each port in array order, so the first entry belongs to Port1 and the last to
  // Port7.
  const DWORD defaults[kSitePorts] = {3000, 3001, 8800, 3003, 3005, 4000, 3007};
  for (int i = 0; i < 3; ++i) {
    const SITE_INFO& s = profile.sites[i];
    EXPECT_EQ(s.index, i);
    EXPECT_STREQ(s.address, "") << i;
    EXPECT_STREQ(s.key, "") << i;
    EXPECT_STREQ(s.rasUser, "") << i;
    EXPECT_STREQ(s.user, "") << i;
    for (int port = 0; port < kSitePorts; ++port) EXPECT_EQ(s.ports[port], defaults[port]) << i << " " << port;
  }
  // This test writes no general settings, so these are the values a load gives a newly made
  // profile.
  EXPECT_EQ(profile.general.split, 4);
  EXPECT_EQ(profile.general.caption, 1);
  EXPECT_EQ(profile.general.switchInterval, 1000);
  EXPECT_EQ(profile.general.logSize, 5);
  EXPECT_STREQ(profile.general.aviPath, "c:\\");
  EXPECT_EQ(profile.oneSplit, 2);
}

TEST_F(ProfileStoreTest, ALoginThatDoesNotDecodeFailsTheLoadWithoutSites) {
  MakeMultiSiteProfile();
  PutDword(Profile(0), "SiteCount", 2);
  // The decoded text has nothing before its comma, and DecodeInfo refuses an empty user.
  PutText(Profile(0), "Info", EncodePassword(kPasswordKey, ",nouser"));
  ASSERT_EQ(store.LoadProfile(0, profile, FALSE), 0);
  // SiteCount is stored as 2, yet after a failed load the profile must hold neither an array nor a
  // count.
  EXPECT_EQ(profile.sites, nullptr);
  EXPECT_EQ(profile.siteCount, 0);
  PutText(Profile(0), "Info", "");
  EXPECT_EQ(store.LoadProfile(0, profile, FALSE), 0);
  char user[20], password[20];
  EXPECT_FALSE(store.GetProfileInfo(0, user, password));
}

TEST_F(ProfileStoreTest, FoldersOfEveryStorableLengthLoadWhole) {
  MakeMultiSiteProfile();
  GENERAL_INFO general{};
  // The drive part has three characters and the rest 256. With its terminator the path takes 260
  // bytes, which is MAX_PATH.
  const std::string folder = "d:\\" + std::string(256, 'v');  // 259 characters
  std::strcpy(general.aviPath, folder.c_str());
  std::strcpy(general.logPath, "e:\\logs");
  // These four values differ from the defaults of 4, 1, 1000 and 5, so a field that fell back to
  // its default would be noticed.
  general.split = 9;
  general.caption = 0x21;
  general.switchInterval = 2500;
  general.logSize = 12;
  ASSERT_EQ(store.SaveGeneral(0, general, FALSE), 1);
  // The size equals the character count, so the folder too is stored without a terminator.
  EXPECT_EQ(Get(Profile(0, "General"), "AviPath").bytes.size(), 259u);
  ASSERT_EQ(store.LoadProfile(0, profile, FALSE), 1);
  EXPECT_EQ(std::string(profile.general.aviPath), folder);
  EXPECT_STREQ(profile.general.logPath, "e:\\logs");
  EXPECT_EQ(profile.general.split, 9);
  EXPECT_EQ(profile.general.caption, 0x21);
  EXPECT_EQ(profile.general.switchInterval, 2500);

  ASSERT_EQ(store.SaveGeneral(-5, general, TRUE), 1);  // the defaults ignore the index
  GENERAL_INFO defaults{};
  store.LoadDefaultGeneral(defaults);
  EXPECT_EQ(std::string(defaults.aviPath), folder);
  EXPECT_EQ(defaults.logSize, 12);
  // The saved structure has split 9, but saving the defaults writes no Split value to the root
  // key.
  EXPECT_EQ(Get(kRoot, "Split").type, REG_NONE);
}

TEST_F(ProfileStoreTest, RegistrationServerIsReadOnlyWhenUsed) {
  MakeMultiSiteProfile();
  IPSERVER_INFO server{};
  std::strcpy(server.address, "reg.example");
  std::strcpy(server.code, std::string(20, 'c').c_str());
  server.notifyInterval = 15;
  ASSERT_EQ(store.SaveIPServer(0, 1, server), 1);
  ASSERT_EQ(store.LoadProfile(0, profile, FALSE), 1);
  EXPECT_EQ(profile.useIPServer, 1);
  EXPECT_STREQ(profile.ipServer.address, "reg.example");
  EXPECT_EQ(std::string(profile.ipServer.code), std::string(20, 'c'));
  EXPECT_EQ(profile.ipServer.notifyInterval, 15);
  // The same filled structure is saved with the use flag at 0. The load must then leave the
  // address empty, whatever the structure held.
  ASSERT_EQ(store.SaveIPServer(0, 0, server), 1);
  ASSERT_EQ(store.LoadProfile(0, profile, FALSE), 1);
  EXPECT_STREQ(profile.ipServer.address, "");
}

TEST_F(ProfileStoreTest, PositionsSaveTheirCamerasAndLoadThemChecked) {
  MakeMultiSiteProfile();
  SaveSiteKeys({"north"});
  POSITION_INFO positions[4] = {};
  for (auto& p : positions) std::strcpy(p.siteKey, "north");
  // A count of 32 means all cameras of the site. It is stored without a Cameras list, and the load
  // fills in 0 to 31 although the array saved here is all zeros.
  positions[0].cameraCount = 32;
  positions[1].cameraCount = 4;
  // 0xFF marks an entry without a camera. Of these four entries two are real, so the list is
  // stored as "7,2" and the count as 2, not 4.
  const uint8_t listed[] = {7, 0xFF, 2, 0xFF};
  std::memcpy(positions[1].cameras, listed, sizeof listed);
  // One more than the 32 cameras a site can have; the count is stored as 0.
  positions[2].cameraCount = 33;
  // A position without a site keeps an empty SiteKey and no CameraCount, although the structure
  // says 5.
  positions[3].siteKey[0] = '\0';
  positions[3].cameraCount = 5;
  ASSERT_EQ(store.SavePositions(0, 1, "", 4, positions), 1);
  EXPECT_EQ(Get(Profile(0, "Position0"), "CameraCount").bytes, Dword(32));
  EXPECT_EQ(Get(Profile(0, "Position0"), "Cameras").type, REG_NONE);
  EXPECT_EQ(Get(Profile(0, "Position1"), "Cameras").bytes, "7,2");
  EXPECT_EQ(Get(Profile(0, "Position1"), "CameraCount").bytes, Dword(2));
  EXPECT_EQ(Get(Profile(0, "Position2"), "CameraCount").bytes, Dword(0));
  EXPECT_EQ(Get(Profile(0, "Position3"), "SiteKey").bytes, "");
  EXPECT_EQ(Get(Profile(0, "Position3"), "CameraCount").type, REG_NONE);

  // Hand-written lists: counts above what is listed, numbers that are no camera.
  struct Case {
    // The count limits the cameras accepted, not the items read. With 2 and "31,32,5", 31 is
    // taken, 32 is no camera and is skipped without using up the count, and 5 is the second. With
    // 1 and "6,7" the load stops after 6, and with 3 and "4,9" it ends with two.
    DWORD count;
    const char* cameras;
    std::vector<int> loaded;
  } cases[] = {
      {3, "4,9", {4, 9}}, {5, "1,,x,300,2", {1, 2}}, {1, "40", {}}, {2, "31,32,5", {31, 5}}, {1, "6,7", {6}},
  };
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    // The cases use positions from 10 on, clear of the four saved above, so case c is read back
    // from positions[10 + c].
    const std::string key = Profile(0, "Position" + std::to_string(10 + c));
    PutText(key, "SiteKey", "north");
    PutDword(key, "CameraCount", cases[c].count);
    PutText(key, "Cameras", cases[c].cameras);
  }
  PutText(Profile(0, "Position20"), "SiteKey", "nowhere");
  PutDword(Profile(0, "Position20"), "CameraCount", 1);
  PutText(Profile(0, "Position20"), "Cameras", "1");

  ASSERT_EQ(store.LoadProfile(0, profile, FALSE), 1);
  EXPECT_EQ(profile.positions[0].cameraCount, 32);
  for (int j = 0; j < 32; ++j) EXPECT_EQ(profile.positions[0].cameras[j], j);
  EXPECT_EQ(profile.positions[1].cameraCount, 2);
  EXPECT_EQ(profile.positions[2].cameraCount, 0);
  EXPECT_EQ(profile.positions[3].cameraCount, 0);
  EXPECT_EQ(profile.positions[3].siteIndex, kNoSite);
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    const POSITION_INFO& p = profile.positions[10 + c];
    ASSERT_EQ(p.cameraCount, cases[c].loaded.size()) << cases[c].cameras;
    for (std::size_t j = 0; j < cases[c].loaded.size(); ++j) EXPECT_EQ(p.cameras[j], cases[c].loaded[j]);
    EXPECT_EQ(p.siteIndex, 0);
    EXPECT_EQ(p.switching, 1);
  }
  // The key "nowhere" matches no loaded site, so the position ends without one, like the position
  // whose key is empty.
  EXPECT_EQ(profile.positions[20].siteIndex, kNoSite);
}

TEST_F(ProfileStoreTest, SingleSitePositionsAreDerivedUnlessKept) {
  MakeMultiSiteProfile();
  SaveSiteKeys({"north", "south"});
  POSITION_INFO stored{};
  std::strcpy(stored.siteKey, "north");
  // One camera, number 9, on site 0. It differs in both site and camera from what single-site mode
  // gives position 0, so the two loads below cannot be confused.
  stored.cameraCount = 1;
  stored.cameras[0] = 9;
  ASSERT_EQ(store.SavePositions(0, 1, "", 1, &stored), 1);
  // Flag 0 with a site key switches the profile to single-site mode. The positions saved just
  // before must survive this, as the last load reads them again.
  ASSERT_EQ(store.SavePositions(0, 0, "south", 0, nullptr), 1);
  EXPECT_EQ(Get(Profile(0), "SingleSite").bytes, "south");

  ASSERT_EQ(store.LoadProfile(0, profile, FALSE), 1);
  EXPECT_EQ(profile.singleSite, 1);
  // In single-site mode the load ignores the stored positions: position p shows camera p of
  // "south", which is site 1, and does not switch.
  for (int p = 0; p < kProfilePositions; ++p) {
    EXPECT_EQ(profile.positions[p].siteIndex, 1);
    EXPECT_EQ(profile.positions[p].cameras[0], p);
    EXPECT_EQ(profile.positions[p].switching, 0);
  }
  // TRUE as the last argument asks for the stored positions even though the profile is in
  // single-site mode.
  ASSERT_EQ(store.LoadProfile(0, profile, TRUE), 1);
  EXPECT_EQ(profile.positions[0].siteIndex, 0);
  EXPECT_EQ(profile.positions[0].cameras[0], 9);
}

TEST_F(ProfileStoreTest, ChannelListOfASingleSite) {
  MakeMultiSiteProfile();
  SaveSiteKeys({"north", "south"});
  ASSERT_EQ(store.SavePositions(0, 0, "south", 0, nullptr), 1);
  ASSERT_EQ(store.LoadProfile(0, profile, FALSE), 1);

  std::vector<LIVE_CHANNEL> channels(kMaxLiveChannels);
  // The load gives the 36 positions cameras 0 to 35, but a site has only 32, so the last four
  // positions add no entry.
  ASSERT_EQ(store.BuildChannelList(profile, channels.data(), kMaxLiveChannels), 32);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(channels[i].siteIndex, 1);
    EXPECT_EQ(channels[i].camera, i);
    EXPECT_EQ(channels[i].positionCount, 1);
    EXPECT_EQ(channels[i].positions[0], i);
    // The links run both ways: a channel lists the positions that show it, and each position holds
    // the index of its channel.
    EXPECT_EQ(profile.positions[i].channels[0], i);
  }
  // The third argument is the room in the array; the list stops there and the number of entries
  // written is returned.
  EXPECT_EQ(store.BuildChannelList(profile, channels.data(), 5), 5);

  ASSERT_EQ(store.SavePositions(0, 0, "east", 0, nullptr), 1);  // names no site
  ASSERT_EQ(store.LoadProfile(0, profile, FALSE), 1);
  EXPECT_EQ(store.BuildChannelList(profile, channels.data(), kMaxLiveChannels), 0);
}

TEST_F(ProfileStoreTest, ChannelListSharesEntriesBetweenPositions) {
  MakeMultiSiteProfile();
  SaveSiteKeys({"north", "south"});
  ASSERT_EQ(store.LoadProfile(0, profile, FALSE), 1);
  // Clears the sites the load has set, so that only the positions given by show count.
  for (POSITION_INFO& p : profile.positions) p.siteIndex = kNoSite;
  auto show = [&](int p, uint16_t site, std::vector<uint8_t> cameras) {
    profile.positions[p].siteIndex = site;
    profile.positions[p].cameraCount = static_cast<uint16_t>(cameras.size());
    std::memcpy(profile.positions[p].cameras, cameras.data(), cameras.size());
  };
  // Entries are made in position order. Position 2 makes entry 0 (site 0, camera 3), position 5
  // makes entries 1 and 2 (site 1, cameras 3 and 4), and position 7 makes entry 3 (site 0, camera
  // 1) and then finds entry 0 twice. That gives four entries.
  show(2, 0, {3});
  show(5, 1, {3, 4});
  show(7, 0, {1, 3, 3});  // a repeated camera lists the position once

  LIVE_CHANNEL channels[kMaxLiveChannels] = {};
  ASSERT_EQ(store.BuildChannelList(profile, channels, kMaxLiveChannels), 4);
  EXPECT_EQ(channels[0].siteIndex, 0);
  EXPECT_EQ(channels[0].camera, 3);
  ASSERT_EQ(channels[0].positionCount, 2);
  EXPECT_EQ(channels[0].positions[1], 7);
  EXPECT_EQ(channels[1].siteIndex, 1);  // the same camera of another site
  EXPECT_EQ(profile.positions[2].channels[0], 0);
  EXPECT_EQ(profile.positions[7].channels[1], 0);
  EXPECT_EQ(profile.positions[7].channels[2], 0);
  EXPECT_EQ(profile.positions[7].channels[0], 3);
  // Looks for camera 4 of site 1 among four entries and returns its index; a pair that is not in
  // the list gives -1.
  EXPECT_EQ(store.FindChannel(channels, 4, 1, 4), 2);
  EXPECT_EQ(store.FindChannel(channels, 4, 1, 9), -1);
  EXPECT_EQ(store.BuildChannelList(profile, channels, 2), 2);

  // Every position showing all cameras of both sites: the 16-bit indexes
  // reach past one byte.
  for (int p = 0; p < kProfilePositions; ++p) {
    // Even positions show site 0 and odd ones site 1. Two sites of 32 cameras make 64 entries,
    // each shared by 18 of the 36 positions. The count of 32 covers all cameras, also for the
    // positions whose lists show has changed.
    profile.positions[p].siteIndex = static_cast<uint16_t>(p % 2);
    profile.positions[p].cameraCount = 32;
  }
  ASSERT_EQ(store.BuildChannelList(profile, channels, kMaxLiveChannels), 64);
  EXPECT_EQ(channels[0].positionCount, 18);
  // Position 35 shows site 1, whose entries follow the 32 of site 0, so its last camera is at 32 +
  // 31 = 63.
  EXPECT_EQ(profile.positions[35].channels[31], 63);
}

TEST_F(ProfileStoreTest, ChannelIndexesAboveOneByteSurvive) {
  // Many sites, each position a different site with all cameras: entries up to 1151.
  MakeMultiSiteProfile();
  std::vector<std::string> keys;
  for (int i = 0; i < kProfilePositions; ++i) keys.push_back("s" + std::to_string(i));
  SaveSiteKeys(keys);
  ASSERT_EQ(store.LoadProfile(0, profile, FALSE), 1);
  for (int p = 0; p < kProfilePositions; ++p) {
    profile.positions[p].siteIndex = static_cast<uint16_t>(p);
    profile.positions[p].cameraCount = 32;
  }
  std::vector<LIVE_CHANNEL> channels(kMaxLiveChannels);
  // 36 sites of 32 cameras fill the list exactly, with 1152 entries. The last index is 35 * 32 +
  // 31 = 1151, or 0x47F; held in one byte it would come back as 0x7F, which is 127.
  ASSERT_EQ(store.BuildChannelList(profile, channels.data(), kMaxLiveChannels), kMaxLiveChannels);
  EXPECT_EQ(profile.positions[35].channels[31], 1151);
  EXPECT_EQ(channels[1151].siteIndex, 35);
}

TEST_F(ProfileStoreTest, DirectProfileFromTheCommandLine) {
  // The log settings of a direct profile come from these root values, while AviPath is not set
  // here and so takes its default.
  PutText(kRoot, "LogPath", "f:\\log");
  PutDword(kRoot, "LogSize", 9);
  // CODE is read from the key above the profiles, and only its low 16 bits are kept: 0x12345678
  // becomes 0x5678.
  PutDword("SOFTWARE\\Lyskor", "CODE", 0x12345678);
  // The numbers 1 to 4 become Port1 to Port4 and the 7 becomes Port7. Port5 and Port6 cannot be
  // given and keep their defaults, 3005 and 4000.
  ASSERT_EQ(store.MakeDirectProfile(profile, "cli", "10.1.2.3", "adm", "pw", 1, 2, 3, 4, 7), 1);
  EXPECT_EQ(profile.index, kDirectProfile);
  EXPECT_STREQ(profile.user, "cli");
  EXPECT_EQ(profile.general.split, 16);
  EXPECT_EQ(profile.general.caption, 1);
  EXPECT_EQ(profile.general.switchInterval, 1000);
  EXPECT_STREQ(profile.general.aviPath, "c:\\");
  EXPECT_STREQ(profile.general.logPath, "f:\\log");
  EXPECT_EQ(profile.general.logSize, 9);
  EXPECT_EQ(profile.securityCode, 0x5678);
  ASSERT_EQ(profile.siteCount, 1);
  const SITE_INFO& site = profile.sites[0];
  // The address serves as the site's key as well, and singleSiteKey repeats it although singleSite
  // itself stays 0.
  EXPECT_STREQ(site.key, "10.1.2.3");
  EXPECT_STREQ(site.address, "10.1.2.3");
  EXPECT_STREQ(profile.singleSiteKey, "10.1.2.3");
  EXPECT_EQ(profile.singleSite, 0);
  const DWORD ports[kSitePorts] = {1, 2, 3, 4, 3005, 4000, 7};
  for (int port = 0; port < kSitePorts; ++port) EXPECT_EQ(site.ports[port], ports[port]);
  EXPECT_STREQ(site.user, "adm");
  EXPECT_STREQ(site.password, "pw");
  for (int p = 0; p < kProfilePositions; ++p) EXPECT_EQ(profile.positions[p].cameras[0], p);
  EXPECT_FALSE(Exists(kRoot + std::string("\\0")));  // nothing stored
}

}  // namespace
