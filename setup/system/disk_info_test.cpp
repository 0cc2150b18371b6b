// The disk and volume information over the test's drive folders, the drive
// type table and the Haskel database: which drives get entries, the
// capacity formula, the volume command and deleting a drive's recordings.
#include "setup/system/disk_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/files/system_root.h"
#include "platform/ui/controls/progress.h"

namespace corvane::system::testing {
namespace {

namespace fs = std::filesystem;

// The folders d and e both exist, but the type table calls D a CD-ROM drive. A scan therefore has
// to step over D, and E moves up into the entry straight after C.
struct DiskInfoTest : ::testing::Test {
  void SetUp() override {
    ::setenv("HASKEL_VOLUME_BYTES", "4096", 1);
    for (const char* letter : {"d", "e"}) fs::create_directories(dvr::SystemRoot() / "drives" / letter);
    std::ofstream(dvr::SystemRoot() / "drive_types.ini") << "D=cdrom\n";
  }
  // The environment belongs to the whole process, so a value left set would carry over into tests
  // that run later.
  void TearDown() override { ::unsetenv("HASKEL_VOLUME_BYTES"); }
};

TEST_F(DiskInfoTest, RecordableDrivesAreListedInLetterOrderWithTheirVolumes) {
  {
    // The inner scope ends this database object before Scan looks at the volumes through the m_Db
    // of `info`.
    CMP4DB db;
    ASSERT_EQ(db.MakeNewDataBase(), 1);
    ASSERT_EQ(db.OpenUtilDataBase(), 1);
    ASSERT_EQ(db.AddVolume('E', 1), 1);
    ASSERT_EQ(db.AddVolume('E', 2), 1);
  }
  CDiskInfo info;
  EXPECT_EQ(info.Scan(), 1);
  EXPECT_STREQ(info.m_Drives[0].szRoot, "C:\\");
  EXPECT_STREQ(info.m_Drives[1].szRoot, "E:\\");  // D is a CD-ROM drive
  // The table starts zero-filled, so an empty root marks the first entry that Scan did not use.
  EXPECT_STREQ(info.m_Drives[2].szRoot, "");
  EXPECT_EQ(info.m_Drives[1].bValid, 1);
  EXPECT_GT(info.m_Drives[1].nTotalMB, 0u);
  // Used and free cannot each be rounded down on their own: 10.5 and 9.5 MB would become 10 and 9
  // and miss a total of 20.
  EXPECT_EQ(info.m_Drives[1].nUsedMB + info.m_Drives[1].nFreeMB, info.m_Drives[1].nTotalMB);
  EXPECT_EQ(info.m_Drives[0].nVolumes, 0u);
  EXPECT_EQ(info.m_Drives[1].nVolumes, 2u);
  // Only a lower bound can be tested, because the free space is that of the machine running the
  // test.
  EXPECT_GE(info.m_Drives[1].nCapacity, 2u);
  EXPECT_EQ(info.m_bVolumeFound, 1);
  EXPECT_EQ(info.m_nVolumeInfo[0], 2u);
}

TEST_F(DiskInfoTest, WithoutASoundDatabaseTheFiguresStayAndTheVolumesAreZero) {
  // The first pass makes no database; the second puts a file in its place that holds only a word
  // of text.
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    if (damaged) std::ofstream(dvr::SystemRoot() / "drives/c/Haskel.db") << "damaged";
    CDiskInfo info;
    info.Scan();
    EXPECT_EQ(info.m_Drives[1].bValid, 1);
    EXPECT_GT(info.m_Drives[1].nTotalMB, 0u);
    EXPECT_EQ(info.m_Drives[1].nVolumes, 0u);
    EXPECT_EQ(info.m_bVolumeFound, 0);
    EXPECT_EQ(info.m_nVolumeInfo[0] + info.m_nVolumeInfo[1] + info.m_nVolumeInfo[2], 0u);
  }
}

TEST(DiskCapacity, FreeSpaceGivesFurtherVolumesWithoutOverflow) {
  struct Case {
    uint64_t freeKb;
    uint32_t present, capacity;
  };
  // At 67,000 KB a volume, 134,000 KB gives 2 and one KB less gives 1. Ten present volumes first
  // claim 14,640 KB, so 14,639 must give no further volume instead of wrapping below zero. The
  // last case, 8 TB, gives 128,207 and needs 64-bit arithmetic.
  const Case cases[] = {{134000, 0, 2}, {133999, 0, 1}, {14639, 10, 10}, {0, 10, 10}, {14640 + 67000, 10, 11},
                        {8ull << 30, 0, static_cast<uint32_t>((8ull << 30) / 67000)}};
  for (const Case& c : cases) EXPECT_EQ(CDiskInfo::Capacity(c.freeKb << 10, c.present), c.capacity) << c.freeKb;
}

TEST(VolumeCommand, OnlyValidTokensCount) {
  struct Case {
    const char* text;
    std::vector<std::pair<char, int>> counts;
    int total;
  };
  // A is outside C to Z and a small c is not taken for C. A count too large for 32 bits drops its
  // token but not the next one. Two largest counts are both kept while their total stays at the
  // limit.
  const Case cases[] = {
      {"ADD C 12 E 3 ", {{'C', 12}, {'E', 3}}, 15},
      {"NEW ", {}, 0},
      {"ADD A 5 c 2 Z 1 ", {{'Z', 1}}, 1},
      {"ADD C 123456789012 D 4 ", {{'D', 4}}, 4},
      {"ADD C 12E 3 x D 7 ", {{'E', 3}, {'D', 7}}, 10},  // C lacks its blank
      {"ADD Z 2147483647 Y 2147483647 ", {{'Z', 2147483647}, {'Y', 2147483647}}, 2147483647},
      {"ADD", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CDiskInfo info;
    info.ParseVolumeCommand(c.text, 7);
    int32_t expected[kDiskLetters] = {};
    for (const auto& [letter, count] : c.counts) expected[letter - 'C'] = count;
    for (int i = 0; i < kDiskLetters; ++i) EXPECT_EQ(info.m_nVolumeCounts[i], expected[i]) << char('C' + i);
    EXPECT_EQ(info.m_nVolumeTotal, c.total);
    EXPECT_EQ(info.m_nCommandValue, 7);
  }
}

// A progress control stand-in: a window that keeps the positions it is sent.
class Progress : public CWnd {
 public:
  Progress() { CreateEx(0, AfxRegisterWndClass(0), "progress", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr); }
  // The window is destroyed here, while this class's WindowProc is still in place, and not left to
  // the base destructor.
  ~Progress() override { DestroyWindow(); }
  std::vector<int> positions;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == PBM_SETPOS) positions.push_back(static_cast<int>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(DiskInfoTest, DeletingRecordingsEmptiesTheFolderAndMovesTheProgress) {
  const fs::path folder = dvr::SystemRoot() / "drives/e/M4DATA";
  fs::create_directories(folder / "keep");
  for (const char* name : {"VOL00001.m4v", "VOL00002.m4v", "other.dat"}) std::ofstream(folder / name) << "x";
  CDiskInfo info;
  Progress progress;
  EXPECT_EQ(info.DeleteRecordings('E', progress.m_hWnd), 1);
  // The positions count deletions, so the expected list does not depend on the order in which the
  // folder yields its files.
  EXPECT_EQ(progress.positions, (std::vector<int>{1, 2, 3}));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"keep"});
  EXPECT_EQ(info.DeleteRecordings('F', progress.m_hWnd), 1);  // no such folder
}

}  // namespace
}  // namespace corvane::system::testing
