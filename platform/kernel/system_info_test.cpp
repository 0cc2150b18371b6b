/*
 * Checks the user name, computer name and version calls against the running system, mainly the
 * sizes they report. A buffer that is too small must fail with the function's own error and give
 * the size needed.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "platform/base/errors.h"
#include "platform/kernel/os_version.h"
#include "platform/kernel/system_info.h"

namespace {

TEST(SystemInfo, UserNameIsTheLoginNameWithWindowsSizes) {
  const char* expected = getpwuid(geteuid())->pw_name;
  char name[UNLEN + 1];
  DWORD size = sizeof name;
  ASSERT_TRUE(GetUserName(name, &size));
  EXPECT_STREQ(name, expected);
  EXPECT_EQ(size, std::strlen(expected) + 1);
  DWORD tiny = 1;
  EXPECT_FALSE(GetUserName(name, &tiny));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(tiny, std::strlen(expected) + 1);
}

TEST(SystemInfo, ComputerNameIsUpperCaseHostName) {
  char name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof name;
  ASSERT_TRUE(GetComputerName(name, &size));
  EXPECT_EQ(size, std::strlen(name));
  EXPECT_LE(size, static_cast<DWORD>(MAX_COMPUTERNAME_LENGTH));
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  // Just the first size characters are compared, since the host name may go on with a domain or
  // past 15 characters.
  for (DWORD i = 0; i < size; ++i) {
    EXPECT_EQ(name[i], std::toupper(static_cast<unsigned char>(host[i])));
  }
  DWORD tiny = 0;
  EXPECT_FALSE(GetComputerName(name, &tiny));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  // Success counted no terminating zero, while the size needed includes it: a 5-letter name gives
  // 5, then 6.
  EXPECT_EQ(tiny, size + 1);
}

TEST(SystemInfo, VersionIsTheNewerFamily) {
  OSVERSIONINFO info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionEx(&info));
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  // Four bytes cover just the size field itself, so the call must refuse.
  info.dwOSVersionInfoSize = 4;
  EXPECT_FALSE(GetVersionEx(&info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(GetVersionEx(nullptr));
}

}  // namespace
