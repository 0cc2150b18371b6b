// The recorder file system's database and volume files, on the test's
// own drive folders.
#include "outside/haskel/mp4db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/files/system_root.h"

namespace {

namespace fs = std::filesystem;

// Each volume the tests add is held to 4096 bytes, which the file size check below relies on.
struct HaskelTest : ::testing::Test {
  void SetUp() override { ::setenv("HASKEL_VOLUME_BYTES", "4096", 1); }
  void TearDown() override { ::unsetenv("HASKEL_VOLUME_BYTES"); }
};

// Walks one drive through its whole life: no database, a new one, three volumes, a clear and a
// close.
TEST_F(HaskelTest, VolumesAreNumberedPerDriveAndReservedOnDisk) {
  fs::create_directories(dvr::SystemRoot() / "drives/e");
  CMP4DB db;
  // 1 stands for a missing database, 0 for a usable one; a damaged one gives 2 or more, as the
  // last test shows.
  EXPECT_EQ(db.CheckDataBase(), 1);
  EXPECT_EQ(db.OpenUtilDataBase(), 0);
  ASSERT_EQ(db.MakeNewDataBase(), 1);
  EXPECT_EQ(db.CheckDataBase(), 0);
  ASSERT_EQ(db.OpenUtilDataBase(), 1);
  // An empty drive answers 1, so this is the next number to use, not the last one used. The drive
  // letter's case does not matter.
  EXPECT_EQ(db.GetLastVolumeNo('e'), 1);
  // Adds volumes 1, 2 and 3, so the next free number below is 4.
  for (int n = db.GetLastVolumeNo('E'), k = 0; k < 3; ++n, ++k) ASSERT_EQ(db.AddVolume('E', n), 1) << n;
  EXPECT_EQ(db.AddVolume('E', 2), 0);  // exists
  EXPECT_EQ(db.GetLastVolumeNo('E'), 4);
  EXPECT_EQ(db.GetVolumeCnt("E:\\"), 3u);
  EXPECT_EQ(db.GetVolumeCnt("C:\\"), 0u);
  EXPECT_EQ(fs::file_size(dvr::SystemRoot() / "drives/e/M4DATA/VOL00002.m4v"), 4096u);
  // The 9s show that the call really writes all three values.
  uint32_t v1 = 9, v2 = 9, v3 = 9;
  db.GetVolumeInfomation(&v1, &v2, &v3);
  EXPECT_EQ(std::vector<uint32_t>({v1, v2, v3}), std::vector<uint32_t>({3, 0, 0}));

  std::vector<std::pair<int, int>> progress;
  // The context pointer comes back as the first argument. Each of the three volumes gives one
  // call, with the total 3 and then the position 1, 2 or 3.
  EXPECT_EQ(db.ClearUtilDataBase('E', &progress, [](void* context, int value, int position) {
    static_cast<std::vector<std::pair<int, int>>*>(context)->emplace_back(value, position);
  }), 1);
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{3, 1}, {3, 2}, {3, 3}}));
  EXPECT_EQ(db.GetVolumeCnt("E:\\"), 0u);
  db.GetVolumeInfomation(&v1, &v2, &v3);
  // The clear removes the three volumes from the first value and raises the third to 1.
  EXPECT_EQ(std::vector<uint32_t>({v1, v2, v3}), std::vector<uint32_t>({0, 0, 1}));
  db.CloseUtilDataBase(0);
  EXPECT_EQ(db.GetVolumeCnt("E:\\"), 0u);
  EXPECT_EQ(db.DeleteDiskHeader('E'), 1);
}

TEST_F(HaskelTest, AClearTheDatabaseRefusesChangesNothing) {
  fs::create_directories(dvr::SystemRoot() / "drives/e");
  CMP4DB db;
  EXPECT_EQ(db.ClearUtilDataBase('E', nullptr, nullptr), 0);  // not open
  ASSERT_EQ(db.MakeNewDataBase(), 1);
  ASSERT_EQ(db.OpenUtilDataBase(), 1);
  // The trigger below fires per deleted row, so there has to be a row for it to refuse.
  ASSERT_EQ(db.AddVolume('E', 1), 1);
  db.CloseUtilDataBase(0);
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((dvr::SystemRoot() / "drives/c/Haskel.db").c_str(), &raw), SQLITE_OK);
  // The trigger is stored in the database file, so it still aborts the delete after the class
  // reopens it.
  ASSERT_EQ(sqlite3_exec(raw, "CREATE TRIGGER keep BEFORE DELETE ON volumes BEGIN SELECT RAISE(ABORT, 'kept'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  ASSERT_EQ(db.OpenUtilDataBase(), 1);
  EXPECT_EQ(db.ClearUtilDataBase('E', nullptr, nullptr), 0);
  EXPECT_EQ(db.GetVolumeCnt("E:\\"), 1u);
  uint32_t v1 = 9, v2 = 9, v3 = 9;
  db.GetVolumeInfomation(&v1, &v2, &v3);
  // The third value counts a clear only when it succeeds.
  EXPECT_EQ(v3, 0u);
}

TEST_F(HaskelTest, ADamagedDatabaseIsReportedAndNotOpened) {
  fs::create_directories(dvr::SystemRoot() / "drives/c");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // check.
  std::ofstream(dvr::SystemRoot() / "drives/c/Haskel.db") << "not a database at all";
  CMP4DB db;
  EXPECT_GE(db.CheckDataBase(), 2);
  EXPECT_EQ(db.OpenUtilDataBase(), 0);
  uint32_t v1 = 9, v2 = 9, v3 = 9;
  db.GetVolumeInfomation(&v1, &v2, &v3);
  EXPECT_EQ(v1 + v2 + v3, 0u);
  // A new database can be made over the damaged file without deleting it first.
  EXPECT_EQ(db.MakeNewDataBase(), 1);
  EXPECT_EQ(db.CheckDataBase(), 0);
}

}  // namespace
