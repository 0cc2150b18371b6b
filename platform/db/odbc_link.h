// One ODBC connection, behind an interface free of Windows types: the
// ODBC headers define their own HWND, ULONG and friends, so only
// odbc_link.cpp includes them. Failures return false with the driver's
// diagnostics, "[SQLSTATE] text" per record, one per line.
#pragma once

#include <memory>
#include <string>

namespace dvr::db {

class OdbcLink {
 public:
  OdbcLink();
  ~OdbcLink();
  OdbcLink(const OdbcLink&) = delete;
  OdbcLink& operator=(const OdbcLink&) = delete;

  bool Connect(const std::string& odbcString, std::string* diagnostics);
  void Disconnect();
  bool connected() const;
  // Runs `sql` (every statement of a batch). With `hasRow`, fetches the
  // first row of the first result and says whether there was one.
  bool Run(const std::string& sql, bool* hasRow, std::string* diagnostics);

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace dvr::db
