/*
 * Keeps registry keys and values as rows of two SQLite tables and turns SQL outcomes into Windows
 * result codes. The key and value operations hand their SQL as a body to Read or Write, which
 * answer at once for a damaged store and pass an SqlError to Failed; Write also commits only when
 * the body returns ERROR_SUCCESS. Keys form a tree through their parent ids, with the two roots
 * under parent 0. Corruption found on opening or in a later call closes the connection and leaves
 * the store damaged for the rest of its life.
 */
#include "platform/registry/registry_store.h"

#include <cstdio>
#include <set>
#include <system_error>

#include "platform/base/errors.h"
#include "platform/registry/registry_names.h"

namespace dvr::registry {

namespace {

// Must equal the user_version that kSchema sets. There is no upgrade step: a file with another
// version is refused.
constexpr int kSchemaVersion = 1;
// Long enough that a writer in another process (one short transaction per
// value) is always waited for, short enough that a hung process shows.
constexpr int kBusyTimeoutMs = 15000;

// Names are stored twice: folded for matching, as written for enumeration.
// AUTOINCREMENT keeps ids from being reused, so a handle to a deleted key
// never lands on a newer key, and ids give the creation order.
constexpr const char* kSchema = R"(
CREATE TABLE keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER NOT NULL,
  folded TEXT NOT NULL,
  name TEXT NOT NULL,
  UNIQUE(parent, folded));
CREATE INDEX keys_in_order ON keys(parent, id);
CREATE TABLE vals(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  key INTEGER NOT NULL,
  folded TEXT NOT NULL,
  name TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE(key, folded));
CREATE INDEX vals_in_order ON vals(key, id);
INSERT INTO keys(id, parent, folded, name) VALUES
  (1, 0, 'hkey_current_user', 'HKEY_CURRENT_USER'),
  (2, 0, 'hkey_local_machine', 'HKEY_LOCAL_MACHINE');
PRAGMA user_version = 1;
)";

// These are the ids of the two rows kSchema inserts, so the constants and the schema must change
// together.
bool IsRoot(KeyId key) { return key == kCurrentUserKey || key == kLocalMachineKey; }

}  // namespace

Store::Store(std::filesystem::path path) : path_(std::move(path)) { OpenDatabase(); }

void Store::OpenDatabase() {
  // The error code only keeps the file system calls from throwing; it is not looked at.
  std::error_code ec;
  bool exists = std::filesystem::exists(path_, ec);
  if (!exists) std::filesystem::create_directories(path_.parent_path(), ec);
  try {
    db_.Open(path_, !exists, kBusyTimeoutMs);
    if (const char* fault = CheckOrCreateSchema()) {
      MarkDamaged(ERROR_REGISTRY_CORRUPT, fault);
      return;
    }
    // This setting belongs to the connection, so it is made on every open, while the WAL mode set
    // with the schema stays in the file.
    db_.Exec("PRAGMA synchronous=NORMAL");
  } catch (const SqlError& e) {
    db_.Close();
    // Only these two codes blame the file's content; with others, such as a file that cannot be
    // opened, writes answer ERROR_CANTWRITE.
    bool damaged = e.code == SQLITE_NOTADB || e.code == SQLITE_CORRUPT;
    MarkDamaged(damaged ? ERROR_REGISTRY_CORRUPT : ERROR_CANTWRITE, sqlite3_errstr(e.code));
  }
}

// Looks at user_version outside a transaction first, so a ready file needs no write lock, only the
// page check. Any other file is looked at again under the lock; finding version 1 there means
// another process has just made the schema, and the commit then ends a transaction that changed
// nothing.
const char* Store::CheckOrCreateSchema() {
  auto version = [this] {
    auto q = db_.Prepare("PRAGMA user_version");
    return q.Step() ? q.Int(0) : 0;
  };
  auto tables = [this] {
    // sqlite_master lists indexes, views and triggers too, so zero means a file with no schema at
    // all.
    auto q = db_.Prepare("SELECT count(*) FROM sqlite_master");
    return q.Step() ? q.Int(0) : 0;
  };
  if (version() == kSchemaVersion) {
    // A damaged page would otherwise show up only when some call reads it,
    // after other calls had already answered from the same file.
    auto check = db_.Prepare("PRAGMA quick_check(1)");
    return check.Step() && check.Text(0) == "ok" ? nullptr : "damaged pages";
  }
  // Decided under the write lock: another process may be making the schema
  // right now, and its half-seen work must not look like a stranger's.
  db_.Exec("BEGIN IMMEDIATE");
  try {
    bool empty = version() == 0 && tables() == 0;
    bool ours = version() == kSchemaVersion;
    if (!empty && !ours) {
      // Another program's database is not ours to fill with tables.
      db_.Exec("ROLLBACK");
      return "not a registry database";
    }
    // kSchema sets user_version within this transaction, so other processes see the tables and the
    // version appear together.
    if (empty) db_.Exec(kSchema);
    db_.Exec("COMMIT");
  } catch (const SqlError&) {
    // SQLite rolls back by itself on some errors; a second ROLLBACK would then fail and hide the
    // first error.
    if (db_.InTransaction()) db_.Exec("ROLLBACK");
    throw;
  }
  // SQLite cannot switch to WAL inside a transaction, so this has to follow the commit.
  db_.Exec("PRAGMA journal_mode=WAL");
  return nullptr;
}

// Nothing sets damaged_ back, so a repaired file is picked up only by a new Store. `why` is used
// after the connection closes; callers pass literals or sqlite3_errstr texts, which do not belong
// to it.
void Store::MarkDamaged(LONG writeError, const char* why) {
  damaged_ = true;
  writeError_ = writeError;
  db_.Close();
  // Stores are used under the registry lock, so the set needs none.
  static std::set<std::string> reported;
  if (reported.insert(path_.string()).second) {
    std::fprintf(stderr, "registry: %s cannot be used (%s); it reads as empty and writes are refused\n",
                 path_.c_str(), why);
  }
}

// `whenEmpty` is the answer of a registry with nothing in it. It also comes back when the body
// itself runs into corruption, so the call that finds the damage agrees with the same call made
// later.
template <typename Body>
LONG Store::Read(LONG whenEmpty, Body body) {
  if (damaged_) return whenEmpty;
  try {
    return body();
  } catch (const SqlError& e) {
    return Failed(e.code, false, whenEmpty);
  }
}

template <typename Body>
LONG Store::Write(Body body) {
  if (damaged_) return writeError_;
  try {
    // Taking the write lock before the body runs means that what the body checks, such as
    // KeyExists, still holds when it writes.
    db_.Exec("BEGIN IMMEDIATE");
    LONG result = body();
    db_.Exec(result == ERROR_SUCCESS ? "COMMIT" : "ROLLBACK");
    return result;
  } catch (const SqlError& e) {
    // A failing rollback is swallowed so that the caller gets the code of the first error.
    try {
      if (db_.InTransaction()) db_.Exec("ROLLBACK");
    } catch (const SqlError&) {
    }
    return Failed(e.code, true, ERROR_SUCCESS);
  }
}

// Only the two corruption codes change the store; the rest fail this one call, and the next call
// tries the database again.
LONG Store::Failed(int sqliteCode, bool writing, LONG whenEmpty) {
  switch (sqliteCode) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      MarkDamaged(ERROR_REGISTRY_CORRUPT, sqlite3_errstr(sqliteCode));
      return writing ? ERROR_REGISTRY_CORRUPT : whenEmpty;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ERROR_BUSY;
    case SQLITE_NOMEM:
      return ERROR_OUTOFMEMORY;
    case SQLITE_FULL:
      return writing ? ERROR_DISK_FULL : ERROR_CANTREAD;
    default:
      return writing ? ERROR_CANTWRITE : ERROR_CANTREAD;
  }
}

bool Store::KeyExists(KeyId key) {
  auto q = db_.Prepare("SELECT 1 FROM keys WHERE id = ?");
  return q.Bind(1, key).Step();
}

// `child` is left alone when nothing matches and `parent` is a copy, so Walk and CreateKey can
// pass one variable for both.
bool Store::FindChild(KeyId parent, const std::string& name, KeyId* child) {
  auto q = db_.Prepare("SELECT id FROM keys WHERE parent = ? AND folded = ?");
  if (!q.Bind(1, parent).Bind(2, FoldName(name)).Step()) return false;
  *child = q.Int(0);
  return true;
}

// The caller must have found no such child first, as UNIQUE(parent, folded) rejects a duplicate.
KeyId Store::InsertChild(KeyId parent, const std::string& name) {
  auto q = db_.Prepare("INSERT INTO keys(parent, folded, name) VALUES(?, ?, ?) RETURNING id");
  q.Bind(1, parent).Bind(2, FoldName(name)).Bind(3, name).Step();
  return q.Int(0);
}

// An empty path gives `from` itself, but only after the existence check, so a handle to a deleted
// key is still noticed.
LONG Store::Walk(KeyId from, const std::vector<std::string>& path, KeyId* key) {
  if (!KeyExists(from)) return ERROR_KEY_DELETED;
  KeyId at = from;
  for (const auto& part : path) {
    if (!FindChild(at, part, &at)) return ERROR_FILE_NOT_FOUND;
  }
  *key = at;
  return ERROR_SUCCESS;
}

LONG Store::OpenKey(KeyId from, const std::vector<std::string>& path, KeyId* key) {
  // An unusable file still has its two roots, so callers can open them.
  *key = from;
  LONG whenEmpty = path.empty() && IsRoot(from) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  return Read(whenEmpty, [&] { return Walk(from, path, key); });
}

// Tries a plain open first, so an existing key needs neither the write lock nor the right to
// create. The write then walks again from `from`, because another process may have added or
// deleted keys in between.
LONG Store::CreateKey(KeyId from, const std::vector<std::string>& path, bool mayCreate, KeyId* key, bool* created) {
  *created = false;
  LONG found = OpenKey(from, path, key);
  if (found != ERROR_FILE_NOT_FOUND) return found;
  if (damaged_) return writeError_;
  if (!mayCreate) return ERROR_ACCESS_DENIED;
  return Write([&]() -> LONG {
    if (!KeyExists(from)) return ERROR_KEY_DELETED;
    KeyId at = from;
    // Below a newly made key nothing exists yet, so `created` ends up telling about the last part.
    // For "A\B\C" with only A present, B and C are inserted and it is true.
    for (const auto& part : path) {
      *created = !FindChild(at, part, &at);
      if (*created) at = InsertChild(at, part);
    }
    *key = at;
    return ERROR_SUCCESS;
  });
}

LONG Store::DeleteKey(KeyId from, const std::vector<std::string>& path) {
  return Write([&]() -> LONG {
    KeyId target = 0;
    if (LONG result = Walk(from, path, &target)) return result;
    if (IsRoot(target)) return ERROR_ACCESS_DENIED;
    // Looking for direct children is enough, since a key without any has nothing deeper either.
    if (db_.Prepare("SELECT 1 FROM keys WHERE parent = ? LIMIT 1").Bind(1, target).Step()) return ERROR_ACCESS_DENIED;
    // The schema has no foreign key from vals to keys, so the values would stay behind if they
    // were not deleted here.
    db_.Prepare("DELETE FROM vals WHERE key = ?").Bind(1, target).Step();
    db_.Prepare("DELETE FROM keys WHERE id = ?").Bind(1, target).Step();
    return ERROR_SUCCESS;
  });
}

LONG Store::QueryValue(KeyId key, const std::string& name, ValueRecord* value) {
  return Read(ERROR_FILE_NOT_FOUND, [&]() -> LONG {
    if (!KeyExists(key)) return ERROR_KEY_DELETED;
    auto q = db_.Prepare("SELECT name, type, data FROM vals WHERE key = ? AND folded = ?");
    if (!q.Bind(1, key).Bind(2, FoldName(name)).Step()) return ERROR_FILE_NOT_FOUND;
    *value = {q.Text(0), static_cast<DWORD>(q.Int(1)), q.Blob(2)};
    return ERROR_SUCCESS;
  });
}

LONG Store::SetValue(KeyId key, const std::string& name, DWORD type, const BYTE* data, DWORD size) {
  return Write([&]() -> LONG {
    if (!KeyExists(key)) return ERROR_KEY_DELETED;
    // Rewriting keeps the row, hence the value's name and its place.
    auto q = db_.Prepare(
        "INSERT INTO vals(key, folded, name, type, data) VALUES(?, ?, ?, ?, ?) "
        "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
    q.Bind(1, key).Bind(2, FoldName(name)).Bind(3, name).Bind(4, type).BindBlob(5, data, size).Step();
    return ERROR_SUCCESS;
  });
}

LONG Store::DeleteValue(KeyId key, const std::string& name) {
  return Write([&]() -> LONG {
    if (!KeyExists(key)) return ERROR_KEY_DELETED;
    db_.Prepare("DELETE FROM vals WHERE key = ? AND folded = ?").Bind(1, key).Bind(2, FoldName(name)).Step();
    return db_.Changes() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

// The index counts the rows present now, so deleting while counting up skips entries: with a, b
// and c, reading 0, deleting a and then reading 1 gives c.
LONG Store::EnumKey(KeyId key, DWORD index, std::string* name) {
  return Read(ERROR_NO_MORE_ITEMS, [&]() -> LONG {
    if (!KeyExists(key)) return ERROR_KEY_DELETED;
    auto q = db_.Prepare("SELECT name FROM keys WHERE parent = ? ORDER BY id LIMIT 1 OFFSET ?");
    if (!q.Bind(1, key).Bind(2, index).Step()) return ERROR_NO_MORE_ITEMS;
    *name = q.Text(0);
    return ERROR_SUCCESS;
  });
}

LONG Store::EnumValue(KeyId key, DWORD index, ValueRecord* value) {
  return Read(ERROR_NO_MORE_ITEMS, [&]() -> LONG {
    if (!KeyExists(key)) return ERROR_KEY_DELETED;
    auto q = db_.Prepare("SELECT name, type, data FROM vals WHERE key = ? ORDER BY id LIMIT 1 OFFSET ?");
    if (!q.Bind(1, key).Bind(2, index).Step()) return ERROR_NO_MORE_ITEMS;
    *value = {q.Text(0), static_cast<DWORD>(q.Int(1)), q.Blob(2)};
    return ERROR_SUCCESS;
  });
}

LONG Store::QueryCounts(KeyId key, KeyCounts* counts) {
  *counts = {};
  return Read(ERROR_SUCCESS, [&]() -> LONG {
    if (!KeyExists(key)) return ERROR_KEY_DELETED;
    // length() counts characters in text but bytes in a blob, hence the cast: "Caméra 1" is 8
    // characters and 9 bytes. max() over no rows is NULL, which coalesce turns into 0.
    auto keys = db_.Prepare("SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0) FROM keys WHERE parent = ?");
    keys.Bind(1, key).Step();
    counts->subKeys = static_cast<DWORD>(keys.Int(0));
    counts->maxSubKeyLen = static_cast<DWORD>(keys.Int(1));
    auto vals = db_.Prepare(
        "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0), coalesce(max(length(data)), 0) "
        "FROM vals WHERE key = ?");
    vals.Bind(1, key).Step();
    counts->values = static_cast<DWORD>(vals.Int(0));
    counts->maxValueNameLen = static_cast<DWORD>(vals.Int(1));
    counts->maxValueLen = static_cast<DWORD>(vals.Int(2));
    return ERROR_SUCCESS;
  });
}

}  // namespace dvr::registry
