#include "setup/pos/ado_recordset.h"

#include "setup/pos/dump_com_error.h"

namespace {

// The recordset an operation works on; a wrapper that was never opened
// fails the way ADO fails on a closed one.
dvr::db::Recordset& Opened(const std::shared_ptr<dvr::db::Recordset>& recordset) {
  if (!recordset) throw _com_error(E_FAIL, "ADO", "The recordset is not open.");
  return *recordset;
}

}  // namespace

CAdoRecordset::CAdoRecordset() = default;
CAdoRecordset::~CAdoRecordset() = default;

int CAdoRecordset::Open(CAdoConnection* connection, const char* source, int cursorType, int lockType,
                        long options) {
  m_pConnection = connection;
  m_pRecordset.reset();
  // Binding to a connection that never opened fails here.
  return ReportComErrors(FALSE, 0, [&] {
    auto recordset = std::make_shared<dvr::db::Recordset>();
    recordset->PutRefActiveConnection(connection ? connection->GetConnection() : nullptr);
    m_pRecordset = recordset;
    recordset->Open(source ? source : "", cursorType, lockType, options);
    return 1;
  });
}

HRESULT CAdoRecordset::Close() {
  return ReportComErrors<HRESULT>(FALSE, 0, [&] {
    Opened(m_pRecordset).Close();
    return S_OK;
  });
}

int CAdoRecordset::IsEOF() {
  return ReportComErrors(FALSE, 1, [&] { return Opened(m_pRecordset).EOF_() ? -1 : 0; });
}
