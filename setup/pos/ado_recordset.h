// The recordset wrapper: opens a query (or all rows of a table named
// alone) on an open CAdoConnection and tells whether it returned rows.
// Failures come back as results, with the error report built and not
// shown: Open 0, IsEOF 1 (so an existence test over a failed query finds
// nothing), Close 0. A second Open releases the previous recordset.
#pragma once

#include <memory>

#include "platform/base/wintypes.h"
#include "platform/db/ado.h"
#include "setup/pos/ado_connection.h"

class CAdoRecordset {
 public:
  CAdoRecordset();
  virtual ~CAdoRecordset();

  // Callers open with cursor 2 (dynamic), lock 3 (optimistic), options -1.
  int Open(CAdoConnection* connection, const char* source, int cursorType, int lockType, long options);
  HRESULT Close();
  int IsEOF();

 private:
  std::shared_ptr<dvr::db::Recordset> m_pRecordset;
  CAdoConnection* m_pConnection = nullptr;
};
