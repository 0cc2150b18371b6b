// The SQL of each backend, for every statement the suite runs with names
// or texts from outside: names are quoted as identifiers, texts as
// literals, so an operator's text is never read as SQL.
#pragma once

#include <string>

#include "platform/db/connection_string.h"

namespace dvr::db {

// "x" (SQLite), [x] with ']' doubled (SQL Server), `x` with '`' doubled
// (MariaDB); a '"' in an SQLite name is doubled.
std::string QuoteIdentifier(Backend backend, const std::string& name);
// '...' with ''' doubled; MariaDB also doubles '\'.
std::string QuoteLiteral(Backend backend, const std::string& text);

// Queries that return a row when the database or table exists.
std::string DatabaseExistsQuery(Backend backend, const std::string& database);
std::string TableExistsQuery(Backend backend, const std::string& table);
// Statements. SQLite has one database per file: creating one is making
// the file, which the callers do; this gives "" for it.
std::string CreateDatabaseStatement(Backend backend, const std::string& database);
std::string DropTableStatement(Backend backend, const std::string& table);

}  // namespace dvr::db
