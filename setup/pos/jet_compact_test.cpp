/*
 * Runs the compaction functions against real SQLite files and checks file sizes, row counts, raw
 * bytes and leftovers in the folder. Tests name files by Windows path when calling the code under
 * test, and reach the same files through Host for their own checks. Most start from
 * MakeBloatedDatabase, whose result of ten rows in a file far larger than they need makes a
 * successful compaction visible. COM state is tested on separate threads because initialisation
 * counts per thread.
 */
#include "setup/pos/jet_compact.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/db/com.h"
#include "platform/files/host_path.h"
#include "setup/core/settings/refused_save_test_support.h"

namespace corvane::pos::testing {
namespace {

namespace fs = std::filesystem;

fs::path Host(const char* windowsPath) {
  fs::path host;
  EXPECT_TRUE(dvr::HostPath(windowsPath, &host)) << windowsPath;
  return host;
}

// Opens the file read-write and creates it when absent. A failed assertion ends only this helper;
// the calling test carries on.
void Run(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Gives -1 when the query cannot be prepared or stepped, so a missing table is never mistaken for
// an empty one, which gives 0.
long long Count(const fs::path& file, const char* table) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  const std::string sql = std::string("SELECT count(*) FROM ") + table;
  long long count = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    count = sqlite3_column_int64(statement, 0);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return count;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A database that grew to 10,000 rows and lost most of them again: its
// free pages are what compaction gives back.
void MakeBloatedDatabase(const fs::path& file) {
  fs::create_directories(file.parent_path());
  // Each text is the row number padded with zeros to 200 characters, so about 2,000,000 characters
  // are written before all but ids 1 to 10 are deleted. CREATE TABLE fails if the file already has
  // a table t, so the file must be new.
  Run(file,
      "CREATE TABLE t (id INTEGER PRIMARY KEY, text TEXT);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
      "INSERT INTO t SELECT i, printf('%0200d', i) FROM n;"
      "DELETE FROM t WHERE id > 10;");
}

TEST(JetCompact, CompactsIntoTheDestinationAndReplacesAnExistingOne) {
  const fs::path source = Host("C:\\Pos\\db.mdb");
  MakeBloatedDatabase(source);
  const std::string before = Bytes(source);
  const fs::path destination = Host("C:\\Pos\\copy.mdb");
  { std::ofstream(destination) << "an old file in the way"; }

  // VACUUM INTO refuses a destination that already has content, so success here also shows that
  // the old file was removed first.
  EXPECT_EQ(CompactJetDatabase("C:\\Pos\\db.mdb", "C:\\Pos\\copy.mdb"), 1);
  EXPECT_LT(fs::file_size(destination), fs::file_size(source));
  EXPECT_EQ(Count(destination, "t"), 10);
  EXPECT_EQ(Bytes(source), before);
  EXPECT_EQ(GetJetEngineType("C:\\Pos\\copy.mdb"), GetJetEngineType("C:\\Pos\\db.mdb"));
}

TEST(JetCompact, FailuresGiveZero) {
  const fs::path source = Host("C:\\Pos\\db.mdb");
  MakeBloatedDatabase(source);
  { std::ofstream(Host("C:\\Pos\\notes.txt")) << "plain text, long enough to look like a header maybe"; }

  EXPECT_EQ(CompactJetDatabase("C:\\Pos\\db.mdb", "C:\\Missing\\copy.mdb"), 0);
  EXPECT_FALSE(fs::exists(Host("C:\\Missing")));
  // The text is longer than the 16 header bytes, so the read succeeds and it is the comparison
  // that rejects the file.
  EXPECT_EQ(CompactJetDatabase("C:\\Pos\\notes.txt", "C:\\Pos\\copy.mdb"), 0);
  EXPECT_FALSE(fs::exists(Host("C:\\Pos\\copy.mdb")));
  EXPECT_EQ(CompactJetDatabase("C:\\Pos\\absent.mdb", "C:\\Pos\\copy.mdb"), 0);
  EXPECT_EQ(CompactJetDatabase(nullptr, "C:\\Pos\\copy.mdb"), 0);
  EXPECT_EQ(CompactJetDatabase("C:\\Pos\\db.mdb", nullptr), 0);

  EXPECT_EQ(GetJetEngineType("C:\\Pos\\notes.txt"), 0);
  EXPECT_EQ(GetJetEngineType("C:\\Pos\\absent.mdb"), 0);
  EXPECT_EQ(GetJetEngineType(nullptr), 0);
  EXPECT_NE(GetJetEngineType("C:\\Pos\\db.mdb"), 0);
  EXPECT_EQ(GetJetEngineType("C:\\Pos\\db.mdb"), GetJetEngineType("C:\\Pos\\db.mdb"));
}

TEST(JetCompact, LeavesComAsItFoundIt) {
  const fs::path source = Host("C:\\Pos\\db.mdb");
  MakeBloatedDatabase(source);
  // Each on a thread of its own, whose COM state nothing else touched.
  std::thread([] {
    EXPECT_EQ(CompactJetDatabase("C:\\Pos\\db.mdb", "C:\\Pos\\a.mdb"), 1);
    // S_OK comes only from the first initialisation on a thread; a leftover one would give
    // S_FALSE.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);  // it had been undone
    CoUninitialize();
  }).join();
  std::thread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(CompactJetDatabase("C:\\Pos\\db.mdb", "C:\\Pos\\b.mdb"), 1);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);  // still initialised
  }).join();
}

TEST(JetCompact, InPlaceShrinksAndKeepsTheRows) {
  const fs::path file = Host("C:\\Pos\\db.mdb");
  MakeBloatedDatabase(file);
  const auto before = fs::file_size(file);
  ASSERT_TRUE(CompactDatabaseFileInPlace("C:\\Pos\\db.mdb"));
  EXPECT_LT(fs::file_size(file), before);
  EXPECT_EQ(Count(file, "t"), 10);
  // The database must be the only entry left, so a temporary file that was not renamed would fail
  // here.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST(JetCompact, InPlaceFailureLeavesTheOriginalByteForByte) {
  const fs::path file = Host("C:\\Pos\\db.mdb");
  const auto entries = [&] {
    return std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator());
  };
  // A file that is no database: the temporary file goes again.
  fs::create_directories(file.parent_path());
  { std::ofstream(file) << "not a database"; }
  // The content is 14 bytes, shorter than the header, so it is refused after the temporary file
  // has been made.
  EXPECT_FALSE(CompactDatabaseFileInPlace("C:\\Pos\\db.mdb"));
  EXPECT_EQ(Bytes(file), "not a database");
  EXPECT_EQ(entries(), 1);

  // SQLite would refuse to run statements on the text file, so it has to go before a database is
  // built under its name.
  fs::remove(file);
  MakeBloatedDatabase(file);
  const std::string before = Bytes(file);
  // No temporary file can be made in a folder without write permission.
  bool permissionsHold = false;
  {
    const corvane::testing::ReadOnly locked(file.parent_path());
    // A process with root rights can write despite the folder's mode; the refusal is then not
    // testable, and the test is skipped after the first half has run.
    permissionsHold = ::access(file.parent_path().c_str(), W_OK) != 0;
    if (permissionsHold) EXPECT_FALSE(CompactDatabaseFileInPlace("C:\\Pos\\db.mdb"));
  }
  if (!permissionsHold) GTEST_SKIP() << "running with rights that ignore folder permissions";
  EXPECT_EQ(Bytes(file), before);
  EXPECT_EQ(entries(), 1);
}

}  // namespace
}  // namespace corvane::pos::testing
