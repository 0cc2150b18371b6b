/*
 * Checks the system texts letter for letter, including the closing line break, first in a caller's
 * buffer and then in an allocated one. The failing calls come last, and each is followed at once
 * by a look at the last error, before another call can change it.
 */
#include "platform/kernel/format_message.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/errors.h"

namespace dvr::kernel::testing {
namespace {

TEST(FormatMessage, SystemTextsOfTheCodesThePlatformSets) {
  char text[256];
  const DWORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);
  DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, language, text, sizeof text,
                               nullptr);
  EXPECT_EQ(std::string(text), "Access is denied.\r\n");
  EXPECT_EQ(length, 19u);
  FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_DEVICE_NOT_CONNECTED,
                language, text, sizeof text, nullptr);
  EXPECT_EQ(std::string(text), "The device is not connected.\r\n");

  // The address of the pointer itself goes in as the buffer, and a size of 0 must not count as too
  // small here.
  char* allocated = nullptr;
  length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_FILE_NOT_FOUND,
                         language, reinterpret_cast<LPSTR>(&allocated), 0, nullptr);
  ASSERT_NE(allocated, nullptr);
  EXPECT_EQ(std::string(allocated, length), "The system cannot find the file specified.\r\n");
  EXPECT_EQ(LocalFree(allocated), nullptr);

  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x7777, language, text, sizeof text, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
  // The text has 19 characters and needs 20 with its zero, so 19 is the largest size that must
  // still fail.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, language, text, 19, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace
}  // namespace dvr::kernel::testing
