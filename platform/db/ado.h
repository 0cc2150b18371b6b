// The ADO objects the suite uses, over ODBC (unixODBC). Only what the
// database wrappers call exists: a Connection (Open, Execute, Close, State)
// and a Recordset (ActiveConnection by reference, Open, EOF, Close). Every
// failure raises _com_error: E_FAIL with the driver's diagnostics as the
// description and the backend's name as the source.
//
// Objects are shared by reference counting (std::shared_ptr stands for the
// COM reference); releasing the last reference closes what is open. An
// object is used by one thread at a time.
#pragma once

#include <memory>
#include <string>

#include "platform/db/com_error.h"
#include "platform/db/connection_string.h"

namespace dvr::db {

inline constexpr long kAdStateClosed = 0;
inline constexpr long kAdStateOpen = 1;
inline constexpr int kAdOpenDynamic = 2;
inline constexpr int kAdLockOptimistic = 3;

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Credentials travel in the string; `user` and `password` are accepted
  // and not used, as the suite always passes "" for them.
  void Open(const std::string& connectionString, const std::string& user, const std::string& password, long options);
  // Runs a statement, or several in one text where the backend allows it;
  // the rows of a query are thrown away. `recordsAffected` is not filled
  // (the suite passes null) and `options` is not used.
  void Execute(const std::string& sql, long* recordsAffected, long options);
  void Close();
  long State() const;
  Backend backend() const;

 private:
  friend class Recordset;
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

class Recordset {
 public:
  Recordset();
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  void PutRefActiveConnection(const std::shared_ptr<Connection>& connection);
  // `source` is a query, or a bare name (no blank), read as all rows of
  // that table. Cursor, lock and options are accepted; the suite only
  // asks whether a row came back.
  void Open(const std::string& source, int cursorType, int lockType, long options);
  bool EOF_() const;
  void Close();

 private:
  std::shared_ptr<Connection> connection_;
  bool open_ = false;
  bool eof_ = true;
};

}  // namespace dvr::db
