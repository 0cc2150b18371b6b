/*
 * Carries ADO-style calls to one ODBC link per Connection and turns failures into _com_error.
 * Statements of both classes go through Handles::Run, so the closed check and the error's source
 * are the same for both. A Recordset needs a connection and then an Open before it can be asked
 * anything, and it keeps from the result just whether a first row came.
 */
#include "platform/db/ado.h"

#include "platform/db/dialect.h"
#include "platform/db/odbc_link.h"

namespace dvr::db {

namespace {

[[noreturn]] void RaiseClosed(const char* what) {
  throw _com_error(E_FAIL, "ADO", std::string("Operation is not allowed when the ") + what + " is closed.");
}

bool IsBareName(const std::string& source) {
  return !source.empty() && source.find_first_of(" \t\r\n") == std::string::npos;
}

}  // namespace

struct Connection::Handles {
  OdbcLink link;
  Backend backend = Backend::kSqlite;

  // Returns true or throws; a failure is never reported through the return value.
  bool Run(const std::string& sql, bool* hasRow) {
    if (!link.connected()) RaiseClosed("connection");
    std::string diagnostics;
    if (!link.Run(sql, hasRow, &diagnostics)) throw _com_error(E_FAIL, BackendName(backend), diagnostics);
    return true;
  }
};

Connection::Connection() : handles_(std::make_unique<Handles>()) {}
Connection::~Connection() = default;

void Connection::Open(const std::string& connectionString, const std::string&, const std::string&, long) {
  // The old link goes before the new string is read, so an Open that fails leaves the connection
  // closed even if it was open before.
  handles_->link.Disconnect();
  OdbcTarget target;
  std::string reason;
  if (!TranslateConnectionString(connectionString, InstalledDrivers(), &target, &reason)) {
    throw _com_error(E_FAIL, "ADO", reason);
  }
  handles_->backend = target.backend;
  std::string diagnostics;
  if (!handles_->link.Connect(target.connectionString, &diagnostics)) {
    throw _com_error(E_FAIL, BackendName(target.backend), diagnostics);
  }
}

void Connection::Execute(const std::string& sql, long*, long) { handles_->Run(sql, nullptr); }

void Connection::Close() {
  if (!handles_->link.connected()) RaiseClosed("connection");
  handles_->link.Disconnect();
}

long Connection::State() const { return handles_->link.connected() ? kAdStateOpen : kAdStateClosed; }

Backend Connection::backend() const { return handles_->backend; }

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::PutRefActiveConnection(const std::shared_ptr<Connection>& connection) {
  if (!connection) throw _com_error(E_FAIL, "ADO", "No connection is given.");
  connection_ = connection;
}

void Recordset::Open(const std::string& source, int, int, long) {
  if (!connection_) RaiseClosed("connection");
  // Cleared before the query runs: if Run throws, EOF_ then raises instead of giving the answer of
  // an earlier query.
  open_ = false;
  const std::string sql =
      IsBareName(source) ? "SELECT * FROM " + QuoteIdentifier(connection_->backend(), source) : source;
  bool hasRow = false;
  connection_->handles_->Run(sql, &hasRow);
  eof_ = !hasRow;
  open_ = true;
}

bool Recordset::EOF_() const {
  if (!open_) RaiseClosed("object");
  return eof_;
}

void Recordset::Close() {
  if (!open_) RaiseClosed("object");
  open_ = false;
}

}  // namespace dvr::db
