// The file side of the binary logs with records of a size of their own:
// the zero header, appending without truncating, refusals, and rotation.
#include "common/binary_log_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/host_path.h"

namespace {

constexpr char kPath[] = "c:\\logs\\Viewer.log.dat";
constexpr std::size_t kRecord = 16;

std::filesystem::path Host(const char* windowsPath) {
  std::filesystem::path host;
  EXPECT_TRUE(dvr::HostPath(windowsPath, &host));
  return host;
}

std::string Bytes(const std::filesystem::path& host) {
  std::string bytes;
  dvr::ReadWholeFile(host, &bytes);
  return bytes;
}

std::vector<BYTE> Record(char fill) { return std::vector<BYTE>(kRecord, static_cast<BYTE>(fill)); }

std::vector<std::filesystem::path> Backups() {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(Host(kPath).parent_path())) {
    if (entry.path().extension() == ".bak") found.push_back(entry.path());
  }
  return found;
}

BOOL PlentyOfRoom(LPCSTR, ULONGLONG* freeBytes) {
  *freeBytes = 1000ULL * 1048576;
  return TRUE;
}

class BinaryLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(Host(kPath).parent_path()); }
};

TEST_F(BinaryLogFileTest, AppendsAfterAZeroHeaderOfOneRecordAndNeverTruncates) {
  {
    dvr::BinaryLogFile log(kRecord);
    ASSERT_TRUE(log.Open(kPath, 5));
    EXPECT_TRUE(log.Append(Record('a').data()));
    EXPECT_TRUE(log.Close());
    EXPECT_FALSE(log.Close()) << "nothing open any more";
  }
  // Another writer's header bytes are zeroed again; its records stay.
  std::string bytes = Bytes(Host(kPath));
  bytes[0] = 'X';
  dvr::ReplaceFileContents(Host(kPath), bytes);
  dvr::BinaryLogFile log(kRecord);
  ASSERT_TRUE(log.Open(kPath, 5));
  EXPECT_FALSE(log.Open(kPath, 5)) << "already open";
  EXPECT_TRUE(log.Append(Record('b').data()));
  log.Close();
  EXPECT_EQ(Bytes(Host(kPath)), std::string(kRecord, '\0') + std::string(kRecord, 'a') + std::string(kRecord, 'b'));
}

TEST_F(BinaryLogFileTest, RefusesToAppendWithoutAFileOpenForWriting) {
  dvr::BinaryLogFile log(kRecord);
  EXPECT_FALSE(log.Append(Record('a').data())) << "never opened";
  ASSERT_TRUE(dvr::ReplaceFileContents(Host(kPath), std::string(kRecord, '\0')));
  ASSERT_TRUE(log.OpenForReading(kPath));
  EXPECT_FALSE(log.Append(Record('a').data())) << "opened for reading";
  log.Close();
  EXPECT_EQ(Bytes(Host(kPath)).size(), kRecord);
  EXPECT_FALSE(log.OpenForReading("c:\\logs\\missing.dat"));
}

// A limit of 0 MB makes every append find the log too long: each rotates
// it, and only the newest backup of the log remains.
TEST_F(BinaryLogFileTest, RotatesALongLogToOneDatedBackup) {
  dvr::BinaryLogFile log(kRecord);
  log.SetFreeSpaceProbe(&PlentyOfRoom);
  ASSERT_TRUE(log.HasRoomOnDrive());
  ASSERT_TRUE(log.Open(kPath, 0));
  ASSERT_TRUE(log.Append(Record('a').data()));
  ASSERT_EQ(Backups().size(), 1u);
  EXPECT_EQ(Bytes(Backups()[0]), std::string(kRecord, '\0')) << "the log as it was";
  EXPECT_EQ(Bytes(Host(kPath)), std::string(kRecord, '\0') + std::string(kRecord, 'a'));
  const std::string name = Backups()[0].filename().string();
  EXPECT_EQ(name.rfind("Viewer", 0), 0u) << name;  // the name up to its first dot, then the time
  EXPECT_EQ(name.size(), std::string("Viewer").size() + std::string("yyyymmdd hhmmss.bak").size()) << name;

  ASSERT_TRUE(log.Append(Record('b').data()));
  ASSERT_EQ(Backups().size(), 1u);
  EXPECT_EQ(Bytes(Backups()[0]), std::string(kRecord, '\0') + std::string(kRecord, 'a'));
  EXPECT_EQ(Bytes(Host(kPath)), std::string(kRecord, '\0') + std::string(kRecord, 'b'));
}

// Only this log's own backups go: a log whose name merely starts the same
// ("Viewer2") and other programs' .bak files keep theirs.
TEST_F(BinaryLogFileTest, RotationRemovesOnlyThisLogsOlderBackups) {
  const auto folder = Host(kPath).parent_path();
  const std::vector<std::string> others = {"Viewer220240101 120000.bak", "Viewer20240101 1200.bak",
                                           "Setting20240101 120000.bak", "ViewerX0240101 120000.bak"};
  for (const auto& name : others) dvr::ReplaceFileContents(folder / name, "keep");
  dvr::ReplaceFileContents(folder / "Viewer20200101 000000.bak", "old");
  dvr::BinaryLogFile log(kRecord);
  log.SetFreeSpaceProbe(&PlentyOfRoom);
  ASSERT_TRUE(log.Open(kPath, 0));
  ASSERT_TRUE(log.Append(Record('a').data()));
  EXPECT_FALSE(std::filesystem::exists(folder / "Viewer20200101 000000.bak"));
  for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}

// A log named after a user's text takes the name without its extension as
// its backups' base: the backups of the log up to the first dot are another
// log's and stay.
TEST_F(BinaryLogFileTest, BackupBaseWithoutTheExtensionKeepsTheDotsOfTheName) {
  const auto folder = Host(kPath).parent_path();
  dvr::ReplaceFileContents(folder / "Viewer20200101 000000.bak", "another log's");
  dvr::ReplaceFileContents(folder / "Viewer.log20200101 000000.bak", "old");
  dvr::BinaryLogFile log(kRecord);
  log.SetFreeSpaceProbe(&PlentyOfRoom);
  log.SetBackupBase(dvr::BinaryLogFile::BackupBase::kWithoutExtension);
  ASSERT_TRUE(log.Open(kPath, 0));
  ASSERT_TRUE(log.Append(Record('a').data()));
  EXPECT_TRUE(std::filesystem::exists(folder / "Viewer20200101 000000.bak"));
  EXPECT_FALSE(std::filesystem::exists(folder / "Viewer.log20200101 000000.bak"));
  std::vector<std::string> names;
  for (const auto& backup : Backups()) names.push_back(backup.filename().string());
  ASSERT_EQ(names.size(), 2u);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names[0].rfind("Viewer.log2", 0), 0u) << names[0];
  EXPECT_EQ(names[0].size(), std::string("Viewer.logyyyymmdd hhmmss.bak").size()) << names[0];
}

// A log without a header block keeps what it holds from its first byte.
TEST_F(BinaryLogFileTest, ALogWithoutHeaderBlockKeepsItsFirstRecord) {
  dvr::ReplaceFileContents(Host(kPath), std::string(kRecord, 'x'));
  dvr::BinaryLogFile log(kRecord, false);
  log.SetFreeSpaceProbe(&PlentyOfRoom);
  ASSERT_TRUE(log.Open(kPath, 5));
  ASSERT_TRUE(log.Append(Record('a').data()));
  EXPECT_EQ(Bytes(Host(kPath)), std::string(kRecord, 'x') + std::string(kRecord, 'a'));
}

}  // namespace
