// The per-profile event log: the record's bytes, the folder forms, the
// free-space guard and rotation beside other logs' backups.
#include "viewer/records/site_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "viewer/main/test_support.h"

namespace {

using lyskor::testing::Host;

// Free space, in MB, that the probe below reports; a test changes it between writes to move the
// drive across the limit.
ULONGLONG g_freeMb = 1000;
BOOL FreeSpace(LPCSTR, ULONGLONG* freeBytes) {
  *freeBytes = g_freeMb * 1048576ULL;
  return TRUE;
}

// One record with a value in nearly every field, the same at each call, so tests can compare whole
// logs byte for byte. The zero fill matters: the unused tail of each text field is written to the
// log too.
SITE_LOG_RECORD Sample() {
  SITE_LOG_RECORD r;
  std::memset(&r, 0, sizeof r);
  SetRecordField(r.siteName, "Shop front");
  SetRecordField(r.address, "a-very-long-host-name.example.internal");  // cut to 31 characters
  r.cameraMask = 0x04;
  r.cameraValue = -2;
  r.code = 102;
  // SYSTEMTIME lists the weekday before the day: this is Friday (5), 17 May 2024, 12:34:56.789.
  r.time = SYSTEMTIME{2024, 5, 5, 17, 12, 34, 56, 789};
  r.reserved = 0;
  SetRecordField(r.profileName, "a");
  SetRecordField(r.text, "On");
  return r;
}

std::string Bytes(const char* windowsPath) { return lyskor::testing::ReadRootFile(windowsPath); }

class SiteLogTest : public ::testing::Test {
 protected:
  // Puts the free space back to 1000 MB, since the global outlives a test that lowered it, and
  // installs the probe before any log is opened.
  void SetUp() override {
    g_freeMb = 1000;
    std::filesystem::create_directories(Host("C:\\logs"));
    log.SetFreeSpaceProbe(&FreeSpace);
  }
  CSiteLog log;
};

}  // namespace

TEST_F(SiteLogTest, OneRecordsBytes) {
  ASSERT_EQ(log.Open("C:\\logs", "NET_a.log", 5), 1);
  ASSERT_EQ(log.Write(Sample()), 1);
  log.Close();
  const std::string bytes = Bytes("C:\\logs\\NET_a.log");
  ASSERT_EQ(bytes.size(), 404u);
  // Starts all zero, so the reserved field and the padding behind each text are checked as well.
  std::string expected(404, '\0');
  expected.replace(0, 10, "Shop front");
  expected.replace(20, 31, std::string("a-very-long-host-name.example.internal").substr(0, 31));
  expected.replace(52, 4, std::string("\x04\0\0\0", 4));
  // Camera value -2 in two's complement, lowest byte first.
  expected.replace(56, 4, std::string("\xfe\xff\xff\xff", 4));
  // Code 102 is 0x66.
  expected.replace(60, 4, std::string("\x66\0\0\0", 4));
  // Eight 16-bit values, low byte first: e8 07 is 0x07e8 = 2024, 11 00 is day 17, and 15 03 is
  // 0x0315 = 789 milliseconds.
  expected.replace(64, 16, std::string("\xe8\x07\x05\0\x05\0\x11\0\x0c\0\x22\0\x38\0\x15\x03", 16));
  expected.replace(84, 1, "a");
  expected.replace(104, 2, "On");
  EXPECT_EQ(bytes, expected);
}

TEST_F(SiteLogTest, FolderWithOrWithoutBackslashIsTheSameLog) {
  ASSERT_EQ(log.Open("C:\\logs", "NET_a.log", 5), 1);
  const std::string first = log.GetPath();
  ASSERT_EQ(log.Write(Sample()), 1);
  log.Close();
  ASSERT_EQ(log.Open("C:\\logs\\", "NET_a.log", 5), 1);
  EXPECT_EQ(std::string(log.GetPath()), first);
  ASSERT_EQ(log.Write(Sample()), 1);
  log.Close();
  // Two records of 404 bytes: the second Open added to the log instead of starting it anew.
  EXPECT_EQ(Bytes("C:\\logs\\NET_a.log").size(), 808u);
  // A missing folder is not created; the open fails with append mode's code.
  EXPECT_EQ(log.Open("C:\\missing\\folder", "NET_a.log", 5), -1);
  // Accepted because no file is open at this point; the 2 returned by the next Open shows that the
  // mode changed.
  log.SetMode(kSiteLogRead, nullptr, 0);
  EXPECT_EQ(log.Open("C:\\logs", "NET_a.log", 5), 2);
  // The drive has room, so the refusal comes from appending to a file opened for reading: -1, not
  // -2.
  EXPECT_EQ(log.Write(Sample()), -1);
}

TEST_F(SiteLogTest, NothingIsWrittenWithAHundredMegabytesFree) {
  ASSERT_EQ(log.Open("C:\\logs", "NET_a.log", 5), 1);
  // Exactly 100 MB still counts as too little; 101 below is the first whole value that lets a
  // record through. The log stays open in between, so the space is looked at for each write.
  g_freeMb = 100;
  EXPECT_EQ(log.Write(Sample()), -2);
  EXPECT_EQ(Bytes("C:\\logs\\NET_a.log").size(), 0u);
  g_freeMb = 101;
  EXPECT_EQ(log.Write(Sample()), 1);
  EXPECT_EQ(Bytes("C:\\logs\\NET_a.log").size(), 404u);
}

TEST_F(SiteLogTest, RotationKeepsOtherLogsBackups) {
  const std::filesystem::path folder = Host("C:\\logs");
  // With a limit of 0 MB these 1000 bytes are already too many, so the first write rotates them
  // away. The three backups beside it differ in base name, and only the first belongs to this log.
  dvr::ReplaceFileContents(folder / "NET_a.log", std::string(1000, 'x'));
  dvr::ReplaceFileContents(folder / "NET_a20200101 000000.bak", "older");
  dvr::ReplaceFileContents(folder / "NET_ab20200101 000000.bak", "profile ab");
  dvr::ReplaceFileContents(folder / "SettingLog20200101 000000.bak", "setup");
  ASSERT_EQ(log.Open("C:\\logs\\", "NET_a.log", 0), 1);
  ASSERT_EQ(log.Write(Sample()), 1);
  // Rotation replaces the log's own older backup, while those of "NET_ab" and "SettingLog" stay.
  EXPECT_FALSE(std::filesystem::exists(folder / "NET_a20200101 000000.bak"));
  EXPECT_TRUE(std::filesystem::exists(folder / "NET_ab20200101 000000.bak"));
  EXPECT_TRUE(std::filesystem::exists(folder / "SettingLog20200101 000000.bak"));
  int backups = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    // The 2 is the first digit of the backup's year; it keeps "NET_ab..." out of the count.
    if (name.rfind("NET_a2", 0) == 0 && e.path().extension() == ".bak") {
      ++backups;
      EXPECT_EQ(name.size(), std::string("NET_ayyyymmdd hhmmss.bak").size()) << name;
      std::string old;
      dvr::ReadWholeFile(e.path(), &old);
      EXPECT_EQ(old, std::string(1000, 'x'));
    }
  }
  EXPECT_EQ(backups, 1);
  // The new log holds the record alone; the 1000 old bytes are in the backup.
  EXPECT_EQ(Bytes("C:\\logs\\NET_a.log").size(), 404u);
}

// Profile names may hold dots: "a.1" and "a.2" rotate into backups of their
// own, and neither removes the other's nor profile "a"'s.
TEST_F(SiteLogTest, ProfilesWithDotsKeepTheirOwnBackups) {
  // In round one each log moves its 1000 bytes to a backup and starts again with one record. In
  // round two that record moves to a backup in turn and takes the place of the first one, so each
  // log ends with one record in the file and one in its backup.
  const std::filesystem::path folder = Host("C:\\logs");
  dvr::ReplaceFileContents(folder / "NET_a.1.log", std::string(1000, '1'));
  dvr::ReplaceFileContents(folder / "NET_a.2.log", std::string(1000, '2'));
  dvr::ReplaceFileContents(folder / "NET_a20200101 000000.bak", "profile a");
  CSiteLog other;
  other.SetFreeSpaceProbe(&FreeSpace);
  ASSERT_EQ(log.Open("C:\\logs", "NET_a.1.log", 0), 1);
  ASSERT_EQ(other.Open("C:\\logs", "NET_a.2.log", 0), 1);
  // Each log rotates at every write; the other's rotation comes between.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(log.Write(Sample()), 1);
    ASSERT_EQ(other.Write(Sample()), 1);
  }
  // Sample gives the same bytes each time, so this one record serves to check both logs and both
  // backups.
  const std::string record = Bytes("C:\\logs\\NET_a.1.log");
  ASSERT_EQ(record.size(), 404u);
  EXPECT_EQ(Bytes("C:\\logs\\NET_a.2.log"), record);
  // The backups by base: each holds its log's record of the first round.
  std::map<std::string, std::vector<std::string>> backups;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() != ".bak") continue;
    // The date follows the base with no separator, so the base is found by cutting 19 characters
    // off the end: "NET_a.120240517 123456.bak" gives "NET_a.1".
    const std::string base = name.substr(0, name.size() - std::string("yyyymmdd hhmmss.bak").size());
    std::string bytes;
    dvr::ReadWholeFile(e.path(), &bytes);
    backups[base].push_back(bytes == record ? "one record" : bytes);
  }
  EXPECT_EQ(backups, (std::map<std::string, std::vector<std::string>>{
                         {"NET_a", {"profile a"}}, {"NET_a.1", {"one record"}}, {"NET_a.2", {"one record"}}}));
}
