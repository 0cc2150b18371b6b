// The user store in the registry: the stored value text, the list's load and
// save rules, the current user's rights, and the backup's own store access.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "setup/core/settings/config_data.h"
#include "common/password_scramble.h"
#include "setup/core/users/registry_access.h"
#include "common/registry_helper.h"
#include "setup/core/users/user_record.h"
#include "setup/core/users/user_store_test_support.h"

namespace corvane::core::testing {
namespace {

using corvane::testing::PutStoreValue;
using corvane::testing::StoreValue;

// Builds a value as the store holds it. `rest` begins with the rights text and brings its own
// commas, so a case can leave out later fields.
std::string Stored(const std::string& id, const std::string& password, const std::string& rest) {
  return id + "," + EncodePassword(kPasswordKey, password) + "," + rest;
}

// A value of two digits would lengthen the result, so a comparison with eight characters also
// catches it.
std::string RightsDigits(const USERREC& u) {
  std::string out;
  for (int32_t r : u.rights) out += std::to_string(r);
  return out;
}

// Packs the channel array back into a mask, so one comparison covers all 32 entries, including
// those above the channel count.
uint32_t OpenChannels(const USERREC& u) {
  uint32_t mask = 0;
  for (int n = 0; n < 32; ++n)
    if (u.channels[n]) mask |= 1u << n;
  return mask;
}

// Copies without checks: id and password must be shorter than 30 characters and `rights` must hold
// at least eight digits. The carried numbers and the default flag start at 0.
USERREC MakeUser(const char* id, const char* password, const char* rights, uint32_t channels) {
  USERREC u{};
  std::strcpy(u.id, id);
  std::strcpy(u.password, password);
  for (int d = 0; d < 8; ++d) u.rights[d] = rights[d] - '0';
  for (int n = 0; n < 32; ++n) u.channels[n] = (channels >> n) & 1u;
  return u;
}

// Init leaves stored users in place, which lets a test open a second model and read back what the
// first one saved.
class UserStore : public ::testing::Test {
 protected:
  void SetUp() override { model.Init("Tobrin.dat", FALSE); }
  CConfigData model;
};

// Each row is one stored value and the record expected from it. The row with four fields expects
// carried2 = 0, which comes from the zeroed new list, as an absent field is not assigned.
TEST_F(UserStore, StoredValuesLoadFieldByField) {
  struct Case {
    std::string text;
    int channelCount;
    std::string id, password, rights;
    uint32_t channels;
    int carried1, carried2;
  } cases[] = {
      {Stored("admin", "Secret1", "11111110FFFFFFFF,4,1"), 32, "admin", "Secret1", "11111110", 0xFFFFFFFF, 4, 1},
      // A level-1 user of a 16-channel recorder with channels 1 and 3.
      {Stored("op", "pw", "010000010005,0,0"), 16, "op", "pw", "01000001", 0x5, 0, 0},
      // An empty password keeps the later fields in their places.
      {"nopw,,00000102000A,7,9", 32, "nopw", "", "00000102", 0xA, 7, 9},
      // The login dialog's first accounts carry four fields.
      {Stored("vexar", "vexar", std::string(kFirstRunRestrictedRights) + ",0"), 32, "vexar", "vexar", "00000002",
       0xFFFFFFFF, 0, 0},
      // No mask digits: a user of level 1 or 2 has no channel.
      {Stored("short", "x", "00000001,0,0"), 32, "short", "x", "00000001", 0, 0, 0},
      // Ids and passwords keep 29 characters.
      {Stored(std::string(40, 'i'), std::string(35, 'p'), "10000000FFFFFFFF,0,0"), 32, std::string(29, 'i'),
       std::string(29, 'p'), "10000000", 0xFFFFFFFF, 0, 0},
      {"", 32, "", "", "00000000", 0xFFFFFFFF, 0, 0},
  };
  PutStoreValue("TotalUser", std::to_string(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) PutStoreValue(std::to_string(i), cases[i].text);
  // The channel count applies to a whole load, so the list is loaded again for each row with that
  // row's count, and only record i is checked.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ASSERT_EQ(model.LoadUserList(c.channelCount), static_cast<int>(std::size(cases)));
    const USERREC& u = model.GetUserList()[i];
    EXPECT_EQ(u.id, c.id) << i;
    EXPECT_EQ(u.password, c.password) << i;
    EXPECT_EQ(RightsDigits(u), c.rights) << i;
    EXPECT_EQ(OpenChannels(u), c.channels) << i;
    EXPECT_EQ(u.carried1, c.carried1) << i;
    EXPECT_EQ(u.carried2, c.carried2) << i;
  }
}

TEST_F(UserStore, SavedValuesHaveTheRecordersFormat) {
  // Loading is what allocates the list, even from an empty store; the test then fills the entries
  // itself.
  ASSERT_EQ(model.LoadUserList(16), 0);
  USERREC* list = model.GetUserList();
  list[0] = MakeUser("admin", "pw2024", "11111110", 0);  // level 0: mask FFFFFFFF whatever the channels say
  list[1] = MakeUser("op", "station", "01000001", 0x5);
  list[1].carried1 = 12;
  list[1].carried2 = 1;
  list[2] = MakeUser("guest", "", "00000002", 0xFFFF0000);  // channels beyond 16 are not saved
  ASSERT_TRUE(model.SaveUserList(3, 16));
  // The expected values are spelled out instead of built with FormatStoredUser, so a format change
  // fails here even if loading still understands it.
  EXPECT_EQ(StoreValue("0"), "admin,ts2*26,11111110FFFFFFFF,0,0");
  EXPECT_EQ(StoreValue("1"), "op,qvcvkkv,010000010005,12,1");
  // The eight digits 00000002 are followed by mask 0000, since only bits 16 to 31 were set and 16
  // channels are saved.
  EXPECT_EQ(StoreValue("2"), "guest,,000000020000,0,0");
  EXPECT_EQ(StoreValue("TotalUser"), "3");
  EXPECT_EQ(StoreValue("DefaultUser"), "-1");  // nobody marked: the first user must not become the default

  // A fresh model has no list of its own, so what it shows must have come from the registry.
  CConfigData again;
  again.Init("Tobrin.dat", FALSE);
  ASSERT_EQ(again.LoadUserList(16), 3);
  // Saved with no channel set, but level 0 opens all of them on loading.
  EXPECT_EQ(OpenChannels(again.GetUserList()[0]), 0xFFFFFFFFu);
  EXPECT_EQ(OpenChannels(again.GetUserList()[1]), 0x5u);
  EXPECT_STREQ(again.GetUserList()[1].password, "station");
}

// The counts cover the upper limit, a negative number and a text that atoi turns into 0.
TEST_F(UserStore, CountsAndDefaultUser) {
  struct Case {
    const char* total;
    int loaded;
  } cases[] = {{"250", 100}, {"-5", 0}, {"abc", 0}, {"3", 3}};
  for (const auto& c : cases) {
    PutStoreValue("TotalUser", c.total);
    EXPECT_EQ(model.LoadUserList(32), c.loaded) << c.total;
  }
  // TotalUser is still 3 from the last row above, so users 0 to 2 are loaded, with empty values.
  PutStoreValue("DefaultUser", "1");
  model.LoadUserList(32);
  EXPECT_EQ(model.GetUserList()[0].isDefault, 0);
  EXPECT_EQ(model.GetUserList()[1].isDefault, 1);

  // The later of two users marked default wins.
  model.GetUserList()[0].isDefault = 1;
  // Users 0 and 2 are now marked; the save loop overwrites its index at each marked user and ends
  // with 2.
  model.GetUserList()[2].isDefault = 1;
  model.GetUserList()[1].isDefault = 0;
  ASSERT_TRUE(model.SaveUserList(3, 32));
  EXPECT_EQ(StoreValue("DefaultUser"), "2");
}

// Saving zero users still writes both TotalUser and DefaultUser.
TEST_F(UserStore, EmptyStoreLoadsNothingAndSavesZero) {
  EXPECT_EQ(model.LoadUserList(32), 0);
  ASSERT_TRUE(model.SaveUserList(0, 32));
  EXPECT_EQ(StoreValue("TotalUser"), "0");
  EXPECT_EQ(StoreValue("DefaultUser"), "-1");
}

// A list saved with nobody marked default loads with nobody marked.
TEST_F(UserStore, NoDefaultUserSurvivesSavingAndLoading) {
  // The load must report 0 and still leave a list to fill.
  ASSERT_EQ(model.LoadUserList(16), 0);
  USERREC* list = model.GetUserList();
  ASSERT_NE(list, nullptr);
  list[0] = MakeUser("first", "pw", "01000001", 0x1);
  list[1] = MakeUser("second", "pw", "01000001", 0x1);
  ASSERT_TRUE(model.SaveUserList(2, 16));
  CConfigData again;
  again.Init("Tobrin.dat", FALSE);
  ASSERT_EQ(again.LoadUserList(16), 2);
  // The stored -1 equals neither index 0 nor 1.
  EXPECT_EQ(again.GetUserList()[0].isDefault, 0);
  EXPECT_EQ(again.GetUserList()[1].isDefault, 0);
  // "-1" is not made of digits alone, so no record is looked up.
  EXPECT_EQ(again.GetDefaultUserRecord(), CString(""));
}

TEST_F(UserStore, RefusedSavesWriteNothing) {
  // A model that never loaded has no list, which the save refuses as a null pointer.
  CConfigData unloaded;
  unloaded.Init("Tobrin.dat", FALSE);
  EXPECT_FALSE(unloaded.SaveUserList(1, 32));  // no list loaded

  model.LoadUserList(32);
  USERREC* list = model.GetUserList();
  // Every entry is storable, so the two refusals below can only come from the count.
  for (int i = 0; i < kMaxUsers; ++i) list[i] = MakeUser("u", "p", "10000000", 0);
  // The limit is exclusive: 99 users are the most a save accepts.
  EXPECT_FALSE(model.SaveUserList(kMaxUsers, 32));
  EXPECT_FALSE(model.SaveUserList(-1, 32));

  struct Case {
    const char* what;
    USERREC user;
  } cases[] = {
      {"comma in password", MakeUser("a", "x,y", "10000000", 0)},
      {"'(' at an even place scrambles to a comma", MakeUser("a", "(abc", "10000000", 0)},
      {"'.' at an odd place scrambles to a comma", MakeUser("a", "a.", "10000000", 0)},
      {"line feed at an odd place scrambles to NUL", MakeUser("a", "a\n", "10000000", 0)},
      {"comma in id", MakeUser("a,b", "ok", "10000000", 0)},
      {"rights value of two digits", MakeUser("a", "ok", "10000000", 0)},
  };
  // MakeUser takes one character per digit, so the two-digit value is set afterwards. The index
  // ties this line to the sixth row.
  cases[5].user.rights[7] = 12;
  for (const auto& c : cases) {
    // The good user stands first: a save that checked while writing would already have stored
    // value "0" before reaching the bad one.
    list[0] = MakeUser("fine", "fine", "11111110", 0);
    list[1] = c.user;
    EXPECT_FALSE(model.SaveUserList(2, 32)) << c.what;
  }
  // Neither the count nor the first user exists, so none of the refused saves got as far as
  // writing.
  EXPECT_EQ(StoreValue("TotalUser"), std::nullopt);
  EXPECT_EQ(StoreValue("0"), std::nullopt);
}

// Places count from 0, so "(" is refused at the start of a password but accepted as the second
// character, and '.' the other way round.
TEST(StorablePassword, TextAndScrambledFormFreeOfCommaAndNul) {
  struct Case {
    const char* password;
    BOOL storable;
  } cases[] = {
      {"", TRUE},      {"secret", TRUE}, {"x(", TRUE},  {".x", TRUE},  // '(' odd and '.' even are harmless
      {"(", FALSE},    {"x.", FALSE},    {"a,b", FALSE}, {"\x04", FALSE}, {"x\n", FALSE}, {nullptr, FALSE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsStorablePassword(c.password), c.storable) << (c.password ? c.password : "null");
}

TEST_F(UserStore, RightsOfTheCurrentUser) {
  // No SetCurrentUser call has been made yet, so there is no user record to ask.
  EXPECT_FALSE(model.HasRights(kRightSetup, FALSE));  // nobody logged in
  // `mask` and `all` are the arguments of HasRights. Rights "11000001..." hold bits 4 and 2, which
  // makes exactly 6; "10000001..." hold only 4, so mask 6 succeeds for any and fails for all. Mask
  // 31 fails for the administrator too, because bit 16 maps to no digit.
  struct Case {
    std::string rights;
    int mask;
    BOOL all;
    BOOL held;
  } cases[] = {
      {kFirstRunAdminRights, 4, FALSE, TRUE},
      {kFirstRunRestrictedRights, 4, FALSE, FALSE},
      {kFirstRunAdminRights, 16, FALSE, FALSE},
      {kFirstRunAdminRights, 16, TRUE, FALSE},
      {kFirstRunAdminRights, 15, TRUE, TRUE},
      {kFirstRunAdminRights, 31, TRUE, FALSE},
      {"1100000100000003", 6, TRUE, TRUE},
      {"1000000100000003", 6, TRUE, FALSE},
      {"1000000100000003", 6, FALSE, TRUE},
      {"0000010100000003", 1, TRUE, TRUE},   // digit 6 is bit 1
      {"0000001100000003", 8, TRUE, TRUE},   // digit 7 is bit 8
      {"0011100100000003", 15, FALSE, FALSE},  // digits 3 to 5 are never tested
      {"2000000100000003", 4, FALSE, FALSE},   // only the digit one grants
  };
  for (const auto& c : cases) {
    // The same model is used for all rows; each call replaces the rights left by the row before.
    model.SetCurrentUser(TRUE, Stored("u", "p", c.rights + ",0,0").c_str(), 32);
    EXPECT_EQ(model.HasRights(c.mask, c.all), c.held) << c.rights << " mask " << c.mask;
  }
}

// In each text the third field is absent, too short or has no digit at its eighth place, so the
// record is cleared instead of partly read.
TEST_F(UserStore, MalformedRecordGivesNoRight) {
  const char* texts[] = {
      "admin",                      // no field after the id
      "admin,pw",                   // no rights text
      "admin,pw,1111",              // rights text cut short
      "admin,pw,1111111",           // seven digits
      "admin,pw,1111111X,0,0",      // level is no digit
      "admin,,,11111110FFFFFFFF",   // rights in the wrong field
  };
  for (const char* text : texts) {
    // An administrator is logged in before each bad text, so rights or channels left over from him
    // would show up in the checks below.
    model.SetCurrentUser(TRUE, Stored("admin", "pw", "11111110FFFFFFFF,0,0").c_str(), 32);
    ASSERT_TRUE(model.HasRights(kRightSetup, FALSE));
    // The plain "pw" does no harm here, as the current user's password field is skipped without
    // decoding.
    model.SetCurrentUser(TRUE, text, 32);
    EXPECT_FALSE(model.HasRights(15, FALSE)) << text;
    EXPECT_EQ(OpenChannels(*model.GetCurrentUser()), 0u) << text;
  }
}

TEST_F(UserStore, CurrentUserChannelsAndDefaultRecord) {
  // Level 1 with mask 000A: bits 1 and 3, which are channels 2 and 4.
  model.SetCurrentUser(TRUE, Stored("op", "p", "10000001000A,0,0").c_str(), 32);
  // The pointer is used to the end of the test, which works because SetCurrentUser refills one
  // record instead of allocating a new one.
  const USERREC* user = model.GetCurrentUser();
  EXPECT_STREQ(user->id, "op");
  EXPECT_EQ(user->mask, 0xA);
  EXPECT_EQ(OpenChannels(*user), 0xAu);
  model.SetCurrentUser(TRUE, Stored("boss", "p", "11111110FFFFFFFF,0,0").c_str(), 32);
  EXPECT_EQ(static_cast<uint32_t>(user->mask), 0xFFFFFFFFu);
  EXPECT_EQ(OpenChannels(*user), 0xFFFFFFFFu);
  model.SetCurrentUser(TRUE, "", 32);  // an empty text changes nothing
  EXPECT_STREQ(user->id, "boss");

  // DefaultUser does not exist yet and reads as an empty text, which is no index.
  EXPECT_EQ(model.GetDefaultUserRecord(), CString(""));
  PutStoreValue("0", Stored("admin", "x", "11111110FFFFFFFF,0"));
  PutStoreValue("1", Stored("vexar", "vexar", "00000002FFFFFFFF,0"));
  PutStoreValue("TotalUser", "2");
  PutStoreValue("DefaultUser", "-1");
  EXPECT_EQ(model.GetDefaultUserRecord(), CString(""));
  // A value of this name exists and holds "2", so following the name blindly would return "2" as a
  // record.
  PutStoreValue("DefaultUser", "TotalUser");  // not an index
  EXPECT_EQ(model.GetDefaultUserRecord(), CString(""));
  PutStoreValue("DefaultUser", "1");
  EXPECT_EQ(std::string(model.GetDefaultUserRecord()), Stored("vexar", "vexar", "00000002FFFFFFFF,0"));
  // With FALSE the given text is ignored and the record of default user 1 is taken.
  model.SetCurrentUser(FALSE, "ignored", 32);
  EXPECT_STREQ(user->id, "vexar");
  EXPECT_FALSE(model.HasRights(kRightSetup, FALSE));
}

// The settings model and the backup load the same five values and must agree on levels 0 to 2. At
// levels 3 and 9 the model still reads mask 0005, while the backup opens no channel.
TEST(RegistryAccess, OnlyUserLevelsReadTheirChannelMask) {
  struct Case {
    char level;
    uint32_t modelChannels, backupChannels;
  } cases[] = {{'0', 0xFFFFFFFF, 0xFFFFFFFF}, {'1', 0x5, 0x5}, {'2', 0x5, 0x5}, {'3', 0x5, 0}, {'9', 0x5, 0}};
  PutStoreValue("TotalUser", std::to_string(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    PutStoreValue(std::to_string(i), Stored("u", "p", std::string("1000000") + cases[i].level + "0005,0,0"));
  CConfigData model;
  model.Init("Tobrin.dat", FALSE);
  CRegistryAccess backup;
  // As no load has taken place, there is no list to return.
  EXPECT_EQ(backup.GetUserList(), nullptr);
  ASSERT_EQ(model.LoadUserList(16), 5);
  ASSERT_EQ(backup.LoadUserList(16), 5);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(OpenChannels(model.GetUserList()[i]), cases[i].modelChannels) << cases[i].level;
    EXPECT_EQ(OpenChannels(backup.GetUserList()[i]), cases[i].backupChannels) << cases[i].level;
  }
}

// Only the machine root holds a user at first, so the number loaded tells which root was read.
TEST(RegistryAccess, RootChoiceAndSave) {
  PutStoreValue("TotalUser", "1", HKEY_LOCAL_MACHINE);
  PutStoreValue("0", Stored("machine", "p", "11111110FFFFFFFF,0,0"), HKEY_LOCAL_MACHINE);
  CRegistryAccess access;
  EXPECT_EQ(access.LoadUserList(32), 0);  // HKEY_CURRENT_USER by default
  access.SetLocalMachine(TRUE);
  ASSERT_EQ(access.LoadUserList(32), 1);
  EXPECT_STREQ(access.GetUserList()[0].id, "machine");

  // A null list is refused although the count is valid.
  EXPECT_FALSE(access.SaveUserList(nullptr, 1, 32));
  USERREC restored[2] = {MakeUser("a", "b", "11111110", 0), MakeUser("c", "d", "00000001", 0x3)};
  restored[1].isDefault = 1;
  // Back to the current user's root, so the save can be told apart from the machine values written
  // above.
  access.SetLocalMachine(FALSE);
  ASSERT_TRUE(access.SaveUserList(restored, 2, 8));
  // Mask 3 is padded to 0003 although only eight channels are saved.
  EXPECT_EQ(StoreValue("1"), Stored("c", "d", "000000010003,0,0"));
  EXPECT_EQ(StoreValue("DefaultUser"), "1");
  EXPECT_EQ(StoreValue("TotalUser", HKEY_LOCAL_MACHINE), "1");  // the other root is untouched
}

// Covers what the load and save loops rely on: a default for a missing value and a write that
// honours the given length.
TEST(RegistryHelper, ReadDefaultsAndWrites) {
  CRegistryHelper helper;
  EXPECT_EQ(helper.ReadString(HKEY_CURRENT_USER, kUserStoreKey, "TotalUser", "0"), CString("0"));
  // The length of 3, not the closing zero, decides how much is written.
  ASSERT_TRUE(helper.WriteString(HKEY_CURRENT_USER, kUserStoreKey, "Name", "abcdef", 3));
  EXPECT_EQ(StoreValue("Name"), "abc");
  EXPECT_EQ(helper.ReadString(HKEY_CURRENT_USER, kUserStoreKey, "Name", "-"), CString("abc"));
  PutStoreValue("Long", std::string(300, 'x'));  // longer than the 255 bytes a value may have here
  // A value that is too long gives the default, not its first part.
  EXPECT_EQ(helper.ReadString(HKEY_CURRENT_USER, kUserStoreKey, "Long", "-"), CString("-"));
  // Encoding and decoding with the same key must return the original text.
  EXPECT_EQ(helper.DecodePassword(kPasswordKey, helper.EncodePassword(kPasswordKey, "station")), CString("station"));
}

}  // namespace
}  // namespace corvane::core::testing
