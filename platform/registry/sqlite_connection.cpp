/*
 * Runs SQL on one SQLite connection and keeps its prepared statements in a map keyed by their SQL
 * text. Connection::Prepare lends a cached statement to a Query, which is bound, stepped and read,
 * and whose destructor rewinds the statement for the next caller. Queries with the same SQL share
 * one statement, so the first must end before the second is prepared. Queries must also end before
 * Close, which finalizes the statements they point to.
 */
#include "platform/registry/sqlite_connection.h"

namespace dvr::registry {

namespace {

// Extended result codes hold the primary code in their low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xFF
// gives 5, SQLITE_BUSY.
[[noreturn]] void Throw(int rc) { throw SqlError{rc & 0xFF}; }

}  // namespace

Query::~Query() {
  // The reset returns the last step's error again; Step has already thrown it, so it is ignored
  // here. Bindings survive a reset and need their own call.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

Query& Query::Bind(int index, std::int64_t value) {
  if (int rc = sqlite3_bind_int64(statement_, index, value); rc != SQLITE_OK) Throw(rc);
  return *this;
}

Query& Query::Bind(int index, std::string_view text) {
  int rc = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) Throw(rc);
  return *this;
}

Query& Query::BindBlob(int index, const void* data, std::size_t size) {
  // A null pointer would bind SQL NULL; an empty value is an empty blob.
  int rc = size == 0 ? sqlite3_bind_zeroblob(statement_, index, 0)
                     : sqlite3_bind_blob64(statement_, index, data, size, SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) Throw(rc);
  return *this;
}

bool Query::Step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Throw(rc);
}

std::int64_t Query::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Query::Text(int column) const {
  // Fetch the text before its byte count: the fetch may convert the value to UTF-8, which changes
  // the length.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text ? std::string(text, sqlite3_column_bytes(statement_, column)) : std::string();
}

std::vector<std::uint8_t> Query::Blob(int column) const {
  // SQLite gives a null pointer for a zero-length blob too, so NULL and empty both read as an
  // empty vector.
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  int size = sqlite3_column_bytes(statement_, column);
  return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

Connection::~Connection() { Close(); }

void Connection::Open(const std::filesystem::path& path, bool create, int busyTimeoutMs) {
  Close();
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still leave a handle in db_ that has to be closed.
    Close();
    Throw(rc);
  }
  sqlite3_busy_timeout(db_, busyTimeoutMs);
}

void Connection::Close() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Connection::Exec(const char* sql) {
  if (int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) Throw(rc);
}

Query Connection::Prepare(const char* sql) {
  auto it = statements_.find(std::string_view(sql));
  if (it == statements_.end()) {
    sqlite3_stmt* statement = nullptr;
    // A failed prepare throws before the emplace, so the cache never holds a null statement for
    // bad SQL.
    if (int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr); rc != SQLITE_OK)
      Throw(rc);
    it = statements_.emplace(sql, statement).first;
  }
  return Query(it->second);
}

}  // namespace dvr::registry
