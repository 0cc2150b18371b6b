/*
 * Tests NetUserEnum against the host's real accounts and against fixed lists. The host test can
 * only assert what holds on any machine, so paging, text conversion and exact privileges are
 * checked with lists installed through Replaced, whose destructor brings the host's accounts back
 * even when an ASSERT leaves the test early.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/kernel/net_users.h"
#include "platform/kernel/system_info.h"

namespace {

std::string Narrow(LPCWSTR text) {
  // Zero-filled, so a failed conversion doesn't leave arbitrary bytes to compare.
  char out[512] = {};
  WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out, nullptr, nullptr);
  return out;
}

// Restores the host's accounts after a test that replaced them.
struct Replaced {
  explicit Replaced(std::vector<dvr::LocalAccount> accounts) { dvr::ReplaceLocalAccounts(std::move(accounts)); }
  ~Replaced() { dvr::ReplaceLocalAccounts(std::nullopt); }
};

std::vector<dvr::LocalAccount> ManyAccounts(int count) {
  std::vector<dvr::LocalAccount> accounts;
  for (int i = 0; i < count; ++i) {
    // Administrators are numbers 3, 10, 17 and so on: every seventh, out of step with the page
    // size.
    accounts.push_back({"user" + std::to_string(i), "User " + std::to_string(i), "/home/u", i % 7 == 3});
  }
  return accounts;
}

}  // namespace

TEST(NetUserEnum, HostListHoldsTheRunningAccountWithItsPrivilege) {
  char me[UNLEN + 1];
  DWORD size = sizeof me;
  ASSERT_TRUE(GetUserName(me, &size));
  LPBYTE buffer = nullptr;
  DWORD read = 0, total = 0;
  ASSERT_EQ(NetUserEnum(nullptr, 1, FILTER_NORMAL_ACCOUNT, &buffer, MAX_PREFERRED_LENGTH, &read, &total, nullptr),
            NERR_Success);
  // Without a limit or a resume handle, one call must deliver everything.
  EXPECT_EQ(read, total);
  bool found = false;
  for (DWORD i = 0; i < read; ++i) {
    const USER_INFO_1& user = reinterpret_cast<USER_INFO_1*>(buffer)[i];
    EXPECT_EQ(user.usri1_password, nullptr);
    if (Narrow(user.usri1_name) != me) continue;
    found = true;
    // Only root's privilege is known in advance; for another account it depends on the host's
    // groups.
    if (geteuid() == 0) {
      EXPECT_EQ(user.usri1_priv, USER_PRIV_ADMIN);
    }
  }
  EXPECT_TRUE(found) << me;
  EXPECT_EQ(NetApiBufferFree(buffer), NERR_Success);
}

TEST(NetUserEnum, PagesThroughEveryAccountWithTheResumeHandle) {
  Replaced replaced(ManyAccounts(50));
  std::vector<std::string> names;
  DWORD resume = 0;
  NET_API_STATUS status;
  int calls = 0;
  do {
    LPBYTE buffer = nullptr;
    DWORD read = 0, total = 0;
    // With 8-byte pointers and 4-byte DWORDs, entries take 100 bytes up to user9 and 104 from
    // user10 on. So 512 bytes hold 5 and then 4 entries: two pages for the first ten accounts and
    // ten for the other forty, 12 calls in all.
    status = NetUserEnum(nullptr, 1, FILTER_NORMAL_ACCOUNT, &buffer, 512, &read, &total, &resume);
    ASSERT_TRUE(status == NERR_Success || status == ERROR_MORE_DATA) << status;
    ASSERT_GT(read, 0u);
    // The total counts from the resume point, so it shrinks by what earlier pages delivered.
    EXPECT_EQ(total, 50u - names.size());
    for (DWORD i = 0; i < read; ++i) {
      const USER_INFO_1& user = reinterpret_cast<USER_INFO_1*>(buffer)[i];
      names.push_back(Narrow(user.usri1_name));
      // The name has just been added, so the size is the account's number plus one: user3 gives 4,
      // and 4 % 7 == 4.
      EXPECT_EQ(user.usri1_priv, names.size() % 7 == 4 ? USER_PRIV_ADMIN : USER_PRIV_USER) << names.back();
    }
    NetApiBufferFree(buffer);
    ++calls;
  } while (status == ERROR_MORE_DATA);
  EXPECT_GT(calls, 2);
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.front(), "user0");
  EXPECT_EQ(names.back(), "user49");
}

TEST(NetUserEnum, LevelZeroNamesAndRefusals) {
  Replaced replaced({{"Zo\xc3\xab", "", "", true}});
  LPBYTE buffer = nullptr;
  DWORD read = 0, total = 0;
  ASSERT_EQ(NetUserEnum(nullptr, 0, 0, &buffer, MAX_PREFERRED_LENGTH, &read, &total, nullptr), NERR_Success);
  ASSERT_EQ(read, 1u);
  // The two UTF-8 bytes c3 ab must arrive as the single UTF-16 unit 00eb.
  EXPECT_EQ(std::u16string(reinterpret_cast<USER_INFO_0*>(buffer)[0].usri0_name), u"Zo\u00eb");
  NetApiBufferFree(buffer);

  // The refused calls below allocate nothing, so there is no buffer to free after them.
  EXPECT_EQ(NetUserEnum(nullptr, 3, 0, &buffer, MAX_PREFERRED_LENGTH, &read, &total, nullptr),
            static_cast<DWORD>(ERROR_INVALID_LEVEL));
  EXPECT_EQ(NetUserEnum(u"\\\\FARAWAY-HOST", 1, 0, &buffer, MAX_PREFERRED_LENGTH, &read, &total, nullptr),
            NERR_InvalidComputer);
  EXPECT_EQ(NetUserEnum(nullptr, 1, 0, nullptr, MAX_PREFERRED_LENGTH, &read, &total, nullptr),
            static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}
