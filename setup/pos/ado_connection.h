// The connection wrapper the POS page and the user-table dialog open their
// databases with. Failures come back as results, never as exceptions:
// Open shows the error report (dump_com_error.h) and returns 0; Execute
// and Close build it without showing it and return 0. A connection string
// reaches its database as platform/db/connection_string.h describes.
// GUI thread only; the wrapper is made as a local object.
#pragma once

#include <memory>

#include "platform/base/wintypes.h"
#include "platform/db/ado.h"

class CAdoConnection {
 public:
  CAdoConnection();
  virtual ~CAdoConnection();

  // 1 opened, 0 failed (the report was shown).
  int Open(const char* connectionString);
  // 1 while the connection is open.
  int IsOpen();
  // 0 also when it was not open, or the close failed.
  HRESULT Close();
  // 1 done, 0 failed (no message). `options` as ADO's (callers pass -1).
  int Execute(const char* sql, long options);

  // The connection a recordset binds to; empty before a successful Open.
  const std::shared_ptr<dvr::db::Connection>& GetConnection() const { return m_pConnection; }

 private:
  std::shared_ptr<dvr::db::Connection> m_pConnection;
};
