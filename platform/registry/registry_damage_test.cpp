/*
 * Puts a damaged or foreign registry.db in place and checks that reads see an empty registry while
 * writes fail and the file keeps its bytes. A single test walks a table of damage kinds, giving
 * each its own folder, pointing DVR_ROOT there and then running the maker. The makers locate the
 * file through DVR_ROOT, so it has to be set before they run. Standard error is captured around
 * the registry calls to count the reports.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/registry_test_util.h"

namespace {

namespace fs = std::filesystem;
using dvr::registry::test::Key;

// Reads DVR_ROOT on each call, so it follows every setenv below.
fs::path RegistryFile() { return fs::path(std::getenv("DVR_ROOT")) / "registry.db"; }

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Garbage() {
  std::string bytes;
  // A fixed pattern, so each run sees the same bytes. The first byte is 0, so the file cannot
  // start like a SQLite header.
  for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919) >> 3);
  return bytes;
}

// A valid SQLite file whose only table is not one of the registry's.
void MakeForeignDatabase() {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(RegistryFile().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE cameras(id INTEGER); INSERT INTO cameras VALUES(1);", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A sound registry whose file then loses one page in the middle, after the
// connection that wrote it was closed.
void DamageOnePage() {
  const std::string root = std::getenv("DVR_ROOT");
  {
    Key key(dvr::registry::test::CreateKey(HKEY_CURRENT_USER, "Software\\Filled"));
    for (int i = 0; i < 300; ++i) {
      ASSERT_EQ(dvr::registry::test::SetString(key.get(), ("Value" + std::to_string(i)).c_str(), std::string(100, 'x')),
                ERROR_SUCCESS);
    }
  }
  // Opening a key under another root moves the process off the first database. The result is not
  // checked, since only the switch matters.
  setenv("DVR_ROOT", (root + "/elsewhere").c_str(), 1);
  Key elsewhere;
  RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, elsewhere.out());
  setenv("DVR_ROOT", root.c_str(), 1);
  std::string bytes = Slurp(RegistryFile());
  ASSERT_GT(bytes.size(), 12u * 4096);
  // The integer division rounds down to a page start: 20 pages give 81920 / 4096 / 2 * 4096 =
  // 40960. The length stays the same, so only the content of that page is wrong.
  bytes.replace(bytes.size() / 4096 / 2 * 4096, 4096, Garbage().substr(0, 4096));
  WriteFile(RegistryFile(), bytes);
}

// The label names both the trace and the case's folder; writeError is the code expected from
// creating a key and from setting a value.
struct Damage {
  const char* label;
  void (*make)();
  LONG writeError;
};

// A registry.db that is not ours reads as an empty registry, is reported
// once, refuses every write and is left exactly as it was.
TEST(RegistryDamage, DamagedFileReadsEmptyRefusesWritesAndStaysUntouched) {
  const Damage cases[] = {
      {"garbage", [] { WriteFile(RegistryFile(), Garbage()); }, ERROR_REGISTRY_CORRUPT},
      {"database header then garbage",
       [] { WriteFile(RegistryFile(), std::string("SQLite format 3\0", 16) + Garbage()); }, ERROR_REGISTRY_CORRUPT},
      {"another program's database", MakeForeignDatabase, ERROR_REGISTRY_CORRUPT},
      {"damaged page", DamageOnePage, ERROR_REGISTRY_CORRUPT},
      {"not a file", [] { fs::create_directory(RegistryFile()); }, ERROR_CANTWRITE},
  };
  // Read once before the loop, because each case changes DVR_ROOT.
  const fs::path base = std::getenv("DVR_ROOT");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh root per case, so each damaged file is met for the first time.
    const fs::path root = base / c.label;
    fs::create_directories(root);
    setenv("DVR_ROOT", root.c_str(), 1);
    c.make();
    // The directory case has no bytes to compare, so before stays empty and the comparison below
    // is skipped.
    const std::string before = fs::is_regular_file(RegistryFile()) ? Slurp(RegistryFile()) : "";

    // Capture starts after the maker has run, so only output from the calls below is counted.
    testing::internal::CaptureStderr();
    Key key;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, key.out()), ERROR_FILE_NOT_FOUND);
    char name[64];
    DWORD size = sizeof name;
    EXPECT_EQ(RegEnumKeyEx(HKEY_LOCAL_MACHINE, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegQueryValueEx(HKEY_CURRENT_USER, "", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    Key root_handle;
    // A root itself still opens, as it would in an empty registry.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, root_handle.out()), ERROR_SUCCESS);

    HKEY created = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created,
                             nullptr),
              c.writeError);
    EXPECT_EQ(created, nullptr);
    DWORD one = 1;
    EXPECT_EQ(RegSetValueEx(HKEY_CURRENT_USER, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), c.writeError);
    EXPECT_NE(RegDeleteKey(HKEY_CURRENT_USER, "Software"), ERROR_SUCCESS);
    const std::string report = testing::internal::GetCapturedStderr();

    // Seven registry calls were made, reads and writes, and together they may mention the file
    // once.
    EXPECT_EQ(Count(report, "registry.db"), 1) << report;
    if (!before.empty()) {
      EXPECT_EQ(Slurp(RegistryFile()), before);
    }
    // SQLite keeps its journals in files with these names beside the database, so none may be left
    // behind.
    for (const char* sidecar : {"registry.db-wal", "registry.db-shm", "registry.db-journal"}) {
      EXPECT_FALSE(fs::exists(root / sidecar)) << sidecar;
    }
  }
}

}  // namespace
