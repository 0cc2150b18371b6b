/*
 * Keeps the list of recording volumes in an SQLite database and preallocates a file on disk for
 * each one. An object holds at most one lasting connection, m_pDb, and the volume methods answer 0
 * while it is null; DeleteDiskHeader opens it for itself if needed. MakeNewDataBase ends with the
 * connection closed, so OpenUtilDataBase has to follow it. The volume total in info is recounted
 * from the volumes table rather than adjusted.
 */
#include "outside/haskel/mp4db.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files/host_path.h"

namespace {

constexpr const char* kDatabase = "C:\\Haskel.db";
// The info row is inserted here because later code only updates it, and an update of a missing row
// would change nothing.
constexpr const char* kSchema =
    "CREATE TABLE volumes(drive TEXT, number INTEGER, PRIMARY KEY (drive, number));"
    "CREATE TABLE headers(drive TEXT PRIMARY KEY);"
    "CREATE TABLE info(id INTEGER PRIMARY KEY, value1 INTEGER, value2 INTEGER, value3 INTEGER);"
    "INSERT INTO info VALUES(1, 0, 0, 0);";
constexpr long long kVolumeBytes = 64ll << 20;

std::filesystem::path DatabasePath() {
  std::filesystem::path host;
  dvr::HostPath(kDatabase, &host);
  return host;
}

// The cast matters because toupper is undefined for negative char values. 'e' and 'E' both give
// "E", so they name the same drive in the tables.
std::string Drive(char letter) { return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))); }

// A missing, non-numeric, zero or negative setting falls back to the default.
long long VolumeBytes() {
  const char* text = std::getenv("HASKEL_VOLUME_BYTES");
  const long long bytes = text ? std::atoll(text) : 0;
  return bytes > 0 ? bytes : kVolumeBytes;
}

// Runs `sql` with the text and integer bound in order; the first column
// of the first row, or `none`.
long long Query(sqlite3* db, const char* sql, const std::string& text, long long number, long long none) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return none;
  sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
  // Binding a parameter the statement lacks is an error, so the number is bound only where there
  // is a ?2.
  if (sqlite3_bind_parameter_count(statement) >= 2) sqlite3_bind_int64(statement, 2, number);
  long long result = none;
  const int step = sqlite3_step(statement);
  // max() over no rows still returns one row, holding NULL; that case yields `none`.
  if (step == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) result = sqlite3_column_int64(statement, 0);
  // A statement that returns no row, such as an INSERT, yields the number of rows changed.
  if (step == SQLITE_DONE) result = sqlite3_changes(db);
  sqlite3_finalize(statement);
  return result;
}

// Runs a statement that changes rows, with the text bound; true when it
// ran to its end.
bool Change(sqlite3* db, const char* sql, const std::string& text) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  return done;
}

// SQLite opens a file without reading its content, so a file that is no database shows itself only
// when this query runs. Only table names are checked, not their columns.
bool SoundTables(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  const char* sql = "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('volumes','headers','info')";
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  const bool sound = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 3;
  sqlite3_finalize(statement);
  return sound;
}

}  // namespace

CMP4DB::CMP4DB() = default;

CMP4DB::~CMP4DB() { CloseUtilDataBase(0); }

bool CMP4DB::Exec(const char* sql) { return m_pDb && sqlite3_exec(m_pDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Uses a read-only connection of its own, so the check leaves m_pDb and the file as they are.
int CMP4DB::CheckDataBase() {
  const std::filesystem::path path = DatabasePath();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return 1;
  sqlite3* db = nullptr;
  int result = 2;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK && SoundTables(db)) result = 0;
  // Also needed after a failed open, which usually still leaves a handle to release; closing null
  // does nothing.
  sqlite3_close(db);
  return result;
}

int CMP4DB::MakeNewDataBase() {
  // The old connection must go first, or it would stay attached to the file removed below.
  CloseUtilDataBase(0);
  const std::filesystem::path path = DatabasePath();
  std::error_code error;
  // The error is ignored here because old tables left in place make CREATE TABLE fail, and the
  // result is then 0.
  std::filesystem::remove(path, error);
  if (sqlite3_open_v2(path.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    CloseUtilDataBase(0);
    return 0;
  }
  const bool made = Exec(kSchema);
  CloseUtilDataBase(0);
  return made ? 1 : 0;
}

int CMP4DB::OpenUtilDataBase() {
  if (m_pDb) return 1;
  if (CheckDataBase() != 0) return 0;
  // Without the CREATE flag, a file that vanished after the check gives a failure instead of a new
  // empty database.
  if (sqlite3_open_v2(DatabasePath().c_str(), &m_pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    CloseUtilDataBase(0);
    return 0;
  }
  return 1;
}

void CMP4DB::CloseUtilDataBase(int /*reserved*/) {
  if (m_pDb) sqlite3_close(m_pDb);
  // Resetting to null makes repeated closes harmless, and the other methods take null to mean not
  // open.
  m_pDb = nullptr;
}

int CMP4DB::ClearUtilDataBase(char drive, void* context, ProgressProc progress) {
  if (!m_pDb) return 0;
  const long long count = Query(m_pDb, "SELECT count(*) FROM volumes WHERE drive = ?1", Drive(drive), 0, 0);
  for (long long position = 1; position <= count; ++position) {
    // All positions are reported before the transaction starts: three volumes give 1, 2, 3 of 3.
    // Only the return value tells whether they were cleared.
    if (progress) progress(context, static_cast<int>(count), static_cast<int>(position));
  }
  // One transaction, so a refused step leaves the volumes and the values
  // as they were.
  if (!Exec("BEGIN")) return 0;
  // If the delete fails, the update is skipped. The recount leaves the volumes of other drives in
  // value1.
  const bool cleared = Change(m_pDb, "DELETE FROM volumes WHERE drive = ?1", Drive(drive)) &&
                       Exec("UPDATE info SET value1 = (SELECT count(*) FROM volumes), value2 = 0, value3 = 1 WHERE id = 1");
  Exec(cleared ? "COMMIT" : "ROLLBACK");
  return cleared ? 1 : 0;
}

// Gaps are not refilled: volumes 1, 2 and 5 give 6.
int CMP4DB::GetLastVolumeNo(char drive) {
  if (!m_pDb) return 0;
  return static_cast<int>(Query(m_pDb, "SELECT max(number) FROM volumes WHERE drive = ?1", Drive(drive), 0, 0) + 1);
}

int CMP4DB::AddVolume(char drive, int number) {
  if (!m_pDb || number < 1) return 0;
  // This test must come before the file is opened, because O_TRUNC would empty the file of a
  // volume already recorded.
  if (Query(m_pDb, "SELECT count(*) FROM volumes WHERE drive = ?1 AND number = ?2", Drive(drive), number, 0) > 0) {
    return 0;
  }
  char name[64];
  // Drive 'e' and number 7 give E:\M4DATA\VOL00007.m4v.
  std::snprintf(name, sizeof name, "%c:\\M4DATA\\VOL%05d.m4v", Drive(drive)[0], number);
  std::filesystem::path file;
  if (!dvr::HostPath(name, &file)) return 0;
  std::error_code error;
  // A failure here is left to show up when the file is opened.
  std::filesystem::create_directories(file.parent_path(), error);
  const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  if (fd < 0) return 0;
  // Allocates the blocks now, so a full disk is found here rather than during recording. The call
  // returns its error code directly, hence the comparison with 0.
  const bool reserved = ::posix_fallocate(fd, 0, VolumeBytes()) == 0;
  ::close(fd);
  if (!reserved) {
    std::filesystem::remove(file, error);
    return 0;
  }
  Query(m_pDb, "INSERT INTO volumes VALUES(?1, ?2)", Drive(drive), number, 0);
  // The drive already has its row from the second volume on, so the duplicate is ignored.
  Query(m_pDb, "INSERT OR IGNORE INTO headers VALUES(?1)", Drive(drive), 0, 0);
  Exec("UPDATE info SET value1 = (SELECT count(*) FROM volumes) WHERE id = 1");
  return 1;
}

uint32_t CMP4DB::GetVolumeCnt(const char* rootPath) {
  if (!m_pDb || !rootPath || !*rootPath) return 0;
  return static_cast<uint32_t>(Query(m_pDb, "SELECT count(*) FROM volumes WHERE drive = ?1", Drive(rootPath[0]), 0, 0));
}

void CMP4DB::GetVolumeInfomation(uint32_t* value1, uint32_t* value2, uint32_t* value3) {
  // Values start at zero and are replaced only when a row was read, so any failure reports zeros.
  // Each output pointer may be null.
  uint32_t values[3] = {};
  if (m_pDb) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_pDb, "SELECT value1, value2, value3 FROM info WHERE id = 1", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      for (int i = 0; i < 3; ++i) values[i] = static_cast<uint32_t>(sqlite3_column_int64(statement, i));
    }
    sqlite3_finalize(statement);
  }
  if (value1) *value1 = values[0];
  if (value2) *value2 = values[1];
  if (value3) *value3 = values[2];
}

int CMP4DB::DeleteDiskHeader(char drive) {
  // Remembers who opened the connection, so one the caller already had stays open.
  const bool opened = !m_pDb;
  if (opened && !OpenUtilDataBase()) return 0;
  // The drive's rows in volumes stay, and a drive without a header row also counts as success.
  Query(m_pDb, "DELETE FROM headers WHERE drive = ?1", Drive(drive), 0, 0);
  if (opened) CloseUtilDataBase(0);
  return 1;
}
