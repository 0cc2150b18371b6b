/*
 * Checks the exact bytes of the log by writing through WriteXarnLog and reading the whole file
 * back, with the platform clock set first where the stamp matters.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "mediacodec/xarn_log.h"
#include "mediacodec/xarn_log_text.h"
#include "platform/base/clock.h"
#include "platform/files/host_path.h"

namespace tamrix {
namespace {

using testing::XarnLogText;

// Virtual time at today's local hour:minute:second.ms.
void SetLocalTime(int hour, int minute, int second, int ms) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving holds at the new hour.
  local.tm_isdst = -1;
  dvr::clock::UseVirtualTime(static_cast<std::int64_t>(std::mktime(&local)) * 1000000 + ms * 1000);
}

TEST(XarnLog, LinesCarryTheTimeAndEndWithABlankAndALineBreak) {
  SetLocalTime(9, 5, 7, 45);
  WriteXarnLog(kXarnLogPath, "Reset Encoder by Device Lost!!! :%d \n", -13);
  // Counted in milliseconds: 1000 moves the stamp from 09:05:07:45 to 09:05:08:45.
  dvr::clock::Advance(1000);
  WriteXarnLog(kXarnLogPath, "%s", "plain");
  EXPECT_EQ(XarnLogText(),
            "[09:05:07:45] Reset Encoder by Device Lost!!! :-13 \r\n \r\n"
            "[09:05:08:45] plain \r\n");
}

TEST(XarnLog, TextIsCutAt511Characters) {
  WriteXarnLog(kXarnLogPath, "%s", std::string(600, 'x').c_str());
  const std::string text = XarnLogText();
  // The clock is not set here and the millisecond field may take two or three digits, so the text
  // is found by the stamp's closing bracket.
  const size_t start = text.find("] ");
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(text.substr(start + 2), std::string(511, 'x') + " \r\n");
}

TEST(XarnLog, AnUnwritableLogLosesTheLineQuietly) {
  std::filesystem::path host;
  ASSERT_TRUE(dvr::HostPath(kXarnLogPath, &host));
  std::filesystem::create_directories(host);  // a folder where the log should be
  WriteXarnLog(kXarnLogPath, "lost");
  EXPECT_TRUE(std::filesystem::is_directory(host));
  WriteXarnLog("Q:\\no\\such\\folder\\XarnLog.txt", "lost too");
}

}  // namespace
}  // namespace tamrix
