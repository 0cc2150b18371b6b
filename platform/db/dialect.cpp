/*
 * Builds SQL text and runs none of it; there is no state, so calls may come in any order. The
 * existence queries compare a name with catalog data and embed it as a literal, while CREATE and
 * DROP embed it as an identifier. Both kinds of quoting end in one helper that doubles the
 * characters which would close or escape the text.
 */
#include "platform/db/dialect.h"

namespace dvr::db {

namespace {

// `doubled` is a set of characters, not a substring to look for. With '[', ']' and "]", the name
// a]b becomes [a]]b], and a '[' inside stays single. Empty text gives the two delimiters alone.
std::string Wrapped(char open, char close, const std::string& text, const std::string& doubled) {
  std::string out(1, open);
  for (char c : text) {
    out += c;
    if (doubled.find(c) != std::string::npos) out += c;
  }
  return out + close;
}

}  // namespace

std::string QuoteIdentifier(Backend backend, const std::string& name) {
  switch (backend) {
    case Backend::kSqlite: return Wrapped('"', '"', name, "\"");
    case Backend::kFreeTds: return Wrapped('[', ']', name, "]");
    case Backend::kMariaDb: return Wrapped('`', '`', name, "`");
  }
  return {};
}

std::string QuoteLiteral(Backend backend, const std::string& text) {
  // MariaDB by default reads a backslash as an escape, so an undoubled one at the end of the text
  // would swallow the closing quote.
  return Wrapped('\'', '\'', text, backend == Backend::kMariaDb ? "'\\" : "'");
}

std::string DatabaseExistsQuery(Backend backend, const std::string& database) {
  switch (backend) {
    // A valid query without rows, so the answer is "does not exist" by the same row test as for
    // the other backends.
    case Backend::kSqlite: return "SELECT 1 WHERE 0";
    case Backend::kFreeTds: return "SELECT name FROM master.dbo.sysdatabases WHERE name = " + QuoteLiteral(backend, database);
    case Backend::kMariaDb:
      return "SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME = " + QuoteLiteral(backend, database);
  }
  return {};
}

std::string TableExistsQuery(Backend backend, const std::string& table) {
  switch (backend) {
    case Backend::kSqlite:
      return "SELECT name FROM sqlite_master WHERE type = 'table' AND name = " + QuoteLiteral(backend, table);
    case Backend::kFreeTds:
      return "SELECT name FROM sysobjects WHERE xtype = 'U' AND name = " + QuoteLiteral(backend, table);
    case Backend::kMariaDb:
      // DATABASE() limits the search to the connection's current database; a table of the same
      // name in another one does not count.
      return "SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = " +
             QuoteLiteral(backend, table);
  }
  return {};
}

std::string CreateDatabaseStatement(Backend backend, const std::string& database) {
  if (backend == Backend::kSqlite) return {};
  return "CREATE DATABASE " + QuoteIdentifier(backend, database);
}

std::string DropTableStatement(Backend backend, const std::string& table) {
  // There is no IF EXISTS, so the server reports an error for a missing table.
  return "DROP TABLE " + QuoteIdentifier(backend, table);
}

}  // namespace dvr::db
