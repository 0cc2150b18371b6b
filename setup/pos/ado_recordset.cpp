#include "setup/pos/ado_recordset.h"

#include "setup/pos/dump_com_error.h"

CAdoRecordset::CAdoRecordset() = default;
CAdoRecordset::~CAdoRecordset() = default;

int CAdoRecordset::Open(CAdoConnection* connection, const char* source, int cursorType, int lockType,
                        long options) {
  m_pConnection = connection;
  m_pRecordset.reset();
  try {
    // Binding to a connection that never opened fails here; nobody above
    // would catch it, and it must not end the program.
    auto recordset = std::make_shared<dvr::db::Recordset>();
    recordset->PutRefActiveConnection(connection ? connection->GetConnection() : nullptr);
    m_pRecordset = recordset;
    recordset->Open(source ? source : "", cursorType, lockType, options);
    return 1;
  } catch (const _com_error& e) {
    DumpComError(e, FALSE);
    return 0;
  }
}

HRESULT CAdoRecordset::Close() {
  try {
    if (!m_pRecordset) throw _com_error(E_FAIL, "ADO", "The recordset is not open.");
    m_pRecordset->Close();
    return S_OK;
  } catch (const _com_error& e) {
    DumpComError(e, FALSE);
    return 0;
  }
}

int CAdoRecordset::IsEOF() {
  try {
    if (!m_pRecordset) throw _com_error(E_FAIL, "ADO", "The recordset is not open.");
    return m_pRecordset->EOF_() ? -1 : 0;
  } catch (const _com_error& e) {
    DumpComError(e, FALSE);
    return 1;
  }
}
