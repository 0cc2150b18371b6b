/*
 * Owns one ODBC environment and one connection, and runs each SQL text on a statement handle that
 * lives for a single call. Connect, its failure paths and the destructor all go through
 * Disconnect, so every attempt starts without old handles. Run works only between a successful
 * Connect and the next Disconnect. Error text is read from the handle that failed, before that
 * handle is freed.
 */
#include "platform/db/odbc_link.h"

#include <sql.h>
#include <sqlext.h>

namespace dvr::db {

namespace {

// ODBC numbers diagnostic records from 1, and the first unsuccessful read ends the list. A message
// longer than the buffer comes back cut with SQL_SUCCESS_WITH_INFO, which still counts as success.
// The fallback is used only when there is no record at all.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, const char* fallback) {
  std::string all;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLCHAR state[6] = {};
    SQLCHAR text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, record, state, &native, text, sizeof text, &length))) break;
    if (!all.empty()) all += "\n";
    all += "[" + std::string(reinterpret_cast<char*>(state)) + "] " + reinterpret_cast<char*>(text);
  }
  return all.empty() ? fallback : all;
}

}  // namespace

struct OdbcLink::Handles {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  // Kept apart from `dbc`, because that handle exists before the connection is up and
  // SQLDisconnect is due only afterwards.
  bool connected = false;
};

OdbcLink::OdbcLink() : handles_(std::make_unique<Handles>()) {}
// Defined here because unique_ptr needs the complete Handles type to delete it.
OdbcLink::~OdbcLink() { Disconnect(); }

bool OdbcLink::connected() const { return handles_->connected; }

// The order matters: ODBC refuses to free a connection handle that is still connected, or an
// environment that still has connection handles. Nulling both lets a second call find nothing to
// do.
void OdbcLink::Disconnect() {
  Handles& h = *handles_;
  if (h.connected) SQLDisconnect(h.dbc);
  h.connected = false;
  if (h.dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, h.dbc);
  if (h.env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, h.env);
  h.dbc = SQL_NULL_HDBC;
  h.env = SQL_NULL_HENV;
}

bool OdbcLink::Connect(const std::string& odbcString, std::string* diagnostics) {
  Disconnect();
  Handles& h = *handles_;
  // The ODBC version must be set before a connection handle can be allocated. The first failing
  // step skips the rest, and Disconnect frees whatever was made so far.
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.env)) ||
      !SQL_SUCCEEDED(SQLSetEnvAttr(h.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
      !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, h.env, &h.dbc))) {
    *diagnostics = "The ODBC environment could not be made.";
    Disconnect();
    return false;
  }
  // SQL_DRIVER_NOPROMPT makes an incomplete connection string fail instead of opening a dialog.
  const SQLRETURN r = SQLDriverConnect(h.dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(odbcString.c_str())),
                                       SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(r)) {
    *diagnostics = Diagnostics(SQL_HANDLE_DBC, h.dbc, "The connection failed.");
    // Comes after Diagnostics, since it frees the handle that holds the records.
    Disconnect();
    return false;
  }
  h.connected = true;
  return true;
}

bool OdbcLink::Run(const std::string& sql, bool* hasRow, std::string* diagnostics) {
  Handles& h = *handles_;
  if (!h.connected) {
    *diagnostics = "The connection is closed.";
    return false;
  }
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  // On failure there is no statement handle to ask, so the error is read from the connection.
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, &stmt))) {
    *diagnostics = Diagnostics(SQL_HANDLE_DBC, h.dbc, "No statement could be made.");
    return false;
  }
  bool ok = true;
  SQLRETURN r = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                              static_cast<SQLINTEGER>(sql.size()));
  // SQL_NO_DATA is no failure here: an UPDATE or DELETE that touches no row returns it.
  if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) {
    *diagnostics = Diagnostics(SQL_HANDLE_STMT, stmt, "The statement failed.");
    ok = false;
  } else if (hasRow) {
    // Fetching needs a result set, so `hasRow` is for queries; a CREATE run with it would fail
    // here.
    r = SQLFetch(stmt);
    *hasRow = SQL_SUCCEEDED(r);
    // SQL_NO_DATA means an empty result and leaves the call successful; other failures are real
    // errors.
    if (!*hasRow && r != SQL_NO_DATA) {
      *diagnostics = Diagnostics(SQL_HANDLE_STMT, stmt, "No rows could be read.");
      ok = false;
    }
  } else {
    // Every statement of a batch runs; a failing later one fails the whole.
    for (;;) {
      // Moving on to the next result is what brings up the errors of later statements in the
      // batch.
      r = SQLMoreResults(stmt);
      if (r == SQL_NO_DATA) break;
      if (!SQL_SUCCEEDED(r)) {
        *diagnostics = Diagnostics(SQL_HANDLE_STMT, stmt, "The statement failed.");
        ok = false;
        break;
      }
    }
  }
  // Every path after the allocation ends here; freeing the statement also closes its cursor and
  // drops unread results.
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  return ok;
}

}  // namespace dvr::db
