// A thin owner of one SQLite connection with a cache of prepared
// statements. SQLite failures surface as SqlError exceptions carrying the
// result code, so callers can run a few statements and map one failure to a
// Windows code in one place. Not thread-safe: the owner serializes.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dvr::registry {

struct SqlError {
  int code;  // primary SQLite result code (SQLITE_BUSY, SQLITE_NOTADB, ...)
};

// One execution of a cached statement; resets it when done. Text is always
// bound as a parameter, never spliced into the SQL.
class Query {
 public:
  explicit Query(sqlite3_stmt* statement) : statement_(statement) {}
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  ~Query();

  Query& Bind(int index, std::int64_t value);
  Query& Bind(int index, std::string_view text);
  Query& BindBlob(int index, const void* data, std::size_t size);

  // True for a row, false when done; throws SqlError on failure.
  bool Step();
  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  std::vector<std::uint8_t> Blob(int column) const;

 private:
  sqlite3_stmt* statement_;
};

class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Opens the file; `create` allows making a missing one. Throws SqlError.
  void Open(const std::filesystem::path& path, bool create, int busyTimeoutMs);
  void Close();

  // Runs SQL that takes no parameters (pragmas, transaction control).
  void Exec(const char* sql);
  // A cached statement, prepared on first use.
  Query Prepare(const char* sql);

  bool InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }
  int Changes() const { return sqlite3_changes(db_); }

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace dvr::registry
