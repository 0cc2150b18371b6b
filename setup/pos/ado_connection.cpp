/*
 * Wraps one ADO connection so that COM errors thrown inside an operation come back as return
 * values through ReportComErrors. A static object initialises COM before main runs, so callers
 * need no set-up of their own. Open must succeed before Execute can.
 */
#include "setup/pos/ado_connection.h"

#include <cstdlib>

#include "platform/db/com.h"
#include "setup/pos/dump_com_error.h"

namespace {

// COM stays initialised for the main thread for the whole run.
struct ComForTheRun {
  ComForTheRun() {
    CoInitialize(nullptr);
    std::atexit([] { CoUninitialize(); });
  }
} g_comForTheRun;

}  // namespace

CAdoConnection::CAdoConnection() = default;
CAdoConnection::~CAdoConnection() = default;

int CAdoConnection::Open(const char* connectionString) {
  m_pConnection.reset();
  return ReportComErrors(TRUE, 0, [&] {
    auto connection = std::make_shared<dvr::db::Connection>();
    connection->Open(connectionString ? connectionString : "", "", "", -1);
    // Stored only once Open has returned, so a failed attempt leaves the wrapper empty and IsOpen
    // at 0.
    m_pConnection = std::move(connection);
    return 1;
  });
}

int CAdoConnection::IsOpen() { return m_pConnection && m_pConnection->State() != dvr::db::kAdStateClosed ? 1 : 0; }

HRESULT CAdoConnection::Close() {
  if (!IsOpen()) return 0;
  return ReportComErrors<HRESULT>(FALSE, 0, [&] {
    m_pConnection->Close();
    return S_OK;
  });
}

int CAdoConnection::Execute(const char* sql, long options) {
  return ReportComErrors(FALSE, 0, [&] {
    // Caught by ReportComErrors like an error of the database, so the caller gets 0.
    if (!m_pConnection) throw _com_error(E_FAIL, "ADO", "The connection is not open.");
    m_pConnection->Execute(sql ? sql : "", nullptr, options);
    return 1;
  });
}
