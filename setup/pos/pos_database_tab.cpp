// The POS page's tab 3: where a device keeps its transactions (none, an
// Access file, SQL Server or MySql), and creating, testing and compacting
// that database; the transaction definition tool Marrisk.
#include "setup/pos/pos_database_tab.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "outside/pyrrin/pyrrin.h"
#include "outside/wendrel/wendrel.h"
#include "platform/db/dialect.h"
#include "platform/files/file_api.h"
#include "platform/shell/shell_open.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/window/find_window.h"
#include "setup/controls/skin_combo.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/small_utils.h"
#include "setup/pos/ado_connection.h"
#include "setup/pos/ado_recordset.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_tab_ids.h"
#include "setup/pos/jet_compact.h"

using namespace corvane::pos;
using dvr::db::Backend;

namespace {

// Buffer sizes in bytes: the first for a path or a single setting, the second for a generated SQL
// statement, the third for a connection string or a table name.
constexpr int kDbTextSize = 260;
constexpr int kDbStatementSize = 2048;
constexpr int kDbStringSize = 512;

constexpr char kAskDatabase[] = "A database already exist. Are you sure to create a database newly?";
constexpr char kAskDbTable[] = "A table already exist. Are you sure to create a table newly?";
constexpr char kInvalidDbPath[] = "Error, the path name is invalid!!";
constexpr char kInvalidDbName[] = "Error, the database name is invalid!!";
constexpr char kDbCreated[] = "Database is successfully created.";
constexpr char kDbCreateFailed[] = "Error, create a database!!";
constexpr char kDbConnected[] = "Database is successfully connected.";
constexpr char kDbConnectFailed[] = "Error, connect to a database!!";
constexpr char kNoDbName[] = "Insert Database name..!!";
constexpr char kDbInUse[] = "The database is using now!";
constexpr char kDbCompacted[] = "Database is successfully compacted.";
constexpr char kDbCompactFailed[] = "Error, compact a database!!";
constexpr char kDbFolderTitle[] = "Select a folder for database";
// OnCompact looks for a window with this title and refuses to compact while one exists.
constexpr char kCaptureWindowTitle[] = "Ulvane";

// The fields of the types: the server ones (types 2-4) and the file ones
// (type 1); create, connect and the CMS button serve every type but 0.
constexpr UINT kServerFieldIds[] = {kPosServerLabelId,   kPosDatabaseNameLabelId, kPosUserLabelId,
                                    kPosPasswordLabelId, kPosDatabaseServerId,    kPosDatabaseNameId,
                                    kPosDatabaseUserId,  kPosDatabasePasswordId};
constexpr UINT kFileFieldIds[] = {kPosCompactDatabaseId, kPosDatabasePathLabelId, kPosDatabasePathId,
                                  kPosBrowseDatabaseId};
constexpr UINT kCommonFieldIds[] = {kPosCreateDatabaseId, kPosConnectDatabaseId, kPosCmsButtonId};

// The backend the connection strings of a database type reach.
Backend BackendOfType(int type) {
  // The type is also the index in the kind combo. Types 2 and 3 fall through to whatever backend
  // serves as SQL Server, which may itself be MariaDB, as CreateDeviceDatabase allows for.
  if (type == 1) return Backend::kSqlite;
  if (type == 4) return Backend::kMariaDb;
  return dvr::db::SqlServerBackend();
}

// A value braced as connection strings take it, so no value adds a key.
std::string BracedDbValue(const CString& value) {
  // A closing brace inside the value is doubled so that it does not end the quoting: a}b becomes
  // {a}}b}, and an empty value becomes {}.
  std::string out = "{";
  for (const char* p = value.GetString(); *p; ++p) {
    out += *p;
    if (*p == '}') out += '}';
  }
  return out + "}";
}

// True only when the query opened and gave at least one row. A query that fails also gives false,
// so callers cannot tell it from an empty result.
bool HasDbRows(CAdoConnection& connection, const std::string& query) {
  CAdoRecordset recordset;
  const bool rows = recordset.Open(&connection, query.c_str(), 2, 3, -1) && !recordset.IsEOF();
  recordset.Close();
  return rows;
}

// Returns an empty string when no name is available; callers treat that as a failure before
// building any query from it.
std::string DbTableName(CWendrelExt& data) {
  char table[kDbStringSize] = {};
  return data.GetTableName(table, sizeof table) ? table : "";
}

}  // namespace

// Shows the groups that fit the type and hides the others. Type 1 shows the file and common
// fields, types 2 to 4 the server and common fields, and type 0 hides all three groups. Controls
// that do not exist are passed over.
void CPosDatabaseTab::ShowFields(int nType) {
  auto show = [this](const UINT* ids, std::size_t count, BOOL shown) {
    for (std::size_t i = 0; i < count; ++i) {
      if (CWnd* control = PageControl(ids[i]); control && control->GetSafeHwnd()) {
        control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
      }
    }
  };
  show(kServerFieldIds, std::size(kServerFieldIds), nType >= 2);
  show(kFileFieldIds, std::size(kFileFieldIds), nType == 1);
  show(kCommonFieldIds, std::size(kCommonFieldIds), nType >= 1);
}

// The combo is filled before its device is read, and the current device is set before its settings
// are loaded, since StoreSettings later writes to whatever CurDevice gives.
void CPosDatabaseTab::Enter() {
  FillDeviceCombo(Control<CSkinCombo>(kPosDatabaseDeviceId), 3);
  // Without a named device the fields belong to nobody: nothing is stored.
  SetCurDevice(ComboDevice(kPosDatabaseDeviceId));
  LoadSettings(CurDevice());
}

// Puts a device's stored settings on the page. With no valid device, or when either store fails to
// load, the type stays 0 and the page shows no database fields.
void CPosDatabaseTab::LoadSettings(int nDevice) {
  int type = 0;
  auto* kinds = Control<CSkinCombo>(kPosDatabaseKindId);
  if (nDevice >= 1 && Devices().LoadDevice(nDevice) && Data().LoadData(nDevice)) {
    // The device's own flag decides first: a device that does not use a database shows type 0
    // whatever type its data still holds.
    type = Devices().GetUseDatabase(nDevice) ? Data().GetDatabaseType() : 0;
    char text[kDbTextSize] = {};
    if (type == 1 && Data().GetDatabasePath(text, sizeof text)) SetPosTabText(kPosDatabasePathId, text);
    if (type >= 2) {
      // Pairs each control with the getter that fills it, so one loop and one buffer serve all
      // four. A new server field needs a row here, an id in kServerFieldIds and an argument in
      // StoreSettings.
      const struct {
        UINT id;
        unsigned long (CWendrelExt::*get)(char*, unsigned long);
      } fields[] = {{kPosDatabaseServerId, &CWendrelExt::GetDatabaseServer},
                    {kPosDatabaseNameId, &CWendrelExt::GetDatabaseName},
                    {kPosDatabaseUserId, &CWendrelExt::GetDatabaseUser},
                    {kPosDatabasePasswordId, &CWendrelExt::GetDatabasePassword}};
      for (const auto& field : fields) {
        text[0] = '\0';
        if ((Data().*field.get)(text, sizeof text)) SetPosTabText(field.id, text);
      }
    }
  }
  // The combo's order must match the type numbers, because the type is selected as an index here
  // and read back as one in StoreSettings and ChosenType.
  if (kinds && kinds->GetSafeHwnd()) kinds->SetCurSel(type);
  ShowFields(type);
}

// Writes the page's settings to the current device. FALSE means the input was refused and the
// operator was told; having no device is not a failure and gives TRUE. Every check comes before
// the first write, so a refusal leaves the stored settings as they were.
BOOL CPosDatabaseTab::StoreSettings() {
  if (CurDevice() < 1) return TRUE;
  auto* kinds = Control<CSkinCombo>(kPosDatabaseKindId);
  // GetCurSel gives -1 when nothing is selected; the lower bound turns that into type 0, no
  // database.
  const int type = kinds && kinds->GetSafeHwnd() ? std::max(0, kinds->GetCurSel()) : 0;
  if (type == 1) {
    // Checked before anything is stored, so a refused path changes nothing.
    // The file's connection string carries the path bare, where ';', '{'
    // and '}' would end it early and reach another file.
    const CString path = PosTabText(kPosDatabasePathId);
    if (!PathHasDrive(path.GetString()) || std::strpbrk(path.GetString(), ";{}") != nullptr) {
      AfxMessageBox(kInvalidDbPath, MB_OK);
      return FALSE;
    }
  }
  // An empty name passes this check. CreateDeviceDatabase refuses it for the server types, and
  // OnConnect asks for it for type 4.
  if (type >= 2 && std::strpbrk(PosTabText(kPosDatabaseNameId).GetString(), ";{}") != nullptr) {
    // Braces are the connection string's quoting, but an ODBC driver has
    // been seen to end a braced name at its ';' and connect to the database
    // named by the part before it, where Create would drop and make tables.
    AfxMessageBox(kInvalidDbName, MB_OK);
    return FALSE;
  }
  // The choice is kept in two places, the device's flag and the database data, and LoadSettings
  // reads both, so they must be written together.
  Devices().SetUseDatabase(CurDevice(), type != 0);
  if (type == 0) {
    Data().SetUseDatabase(CurDevice(), 0, 0, nullptr, nullptr, nullptr, nullptr);
  } else if (type == 1) {
    Data().SetUseDatabase(CurDevice(), 1, 1, PosTabText(kPosDatabasePathId).GetString(), nullptr, nullptr,
                          nullptr);
  } else {
    Data().SetUseDatabase(CurDevice(), 1, type, PosTabText(kPosDatabaseServerId).GetString(),
                          PosTabText(kPosDatabaseNameId).GetString(), PosTabText(kPosDatabaseUserId).GetString(),
                          PosTabText(kPosDatabasePasswordId).GetString());
  }
  return TRUE;
}

// Moves the page to another device after saving the one being left. Choosing the same device again
// does nothing, so edits not yet stored stay on screen.
void CPosDatabaseTab::OnDeviceChosen() {
  const int device = ComboDevice(kPosDatabaseDeviceId);
  if (device < 0 || device == CurDevice()) return;
  if (!StoreSettings()) {
    // The refused settings stay on screen with their device.
    FillDeviceCombo(Control<CSkinCombo>(kPosDatabaseDeviceId), 3);
    return;
  }
  // CurDevice must still name the old device while StoreSettings runs, or the fields on screen
  // would be saved under the new one. It therefore changes only after the store has succeeded.
  LoadSettings(device);
  SetCurDevice(device);
  Host().LoadParsingOrder();
}

// Only changes which fields are visible. The new type reaches the device with the next
// StoreSettings.
void CPosDatabaseTab::OnKindChanged() {
  auto* kinds = Control<CSkinCombo>(kPosDatabaseKindId);
  ShowFields(kinds ? std::max(0, kinds->GetCurSel()) : 0);
}

void CPosDatabaseTab::OnBrowseFolder() {
  char name[MAX_PATH] = {};
  BROWSEINFO info{};
  info.hwndOwner = Host().PageWindow()->GetSafeHwnd();
  info.pszDisplayName = name;
  info.lpszTitle = kDbFolderTitle;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  // A cancelled dialog gives null and leaves the path field alone. A list that was returned
  // belongs to the caller and is freed below, whether or not it converts to a path.
  if (!chosen) return;
  char folder[MAX_PATH] = {};
  if (SHGetPathFromIDList(chosen, folder)) SetPosTabText(kPosDatabasePathId, folder);
  FreeItemIdList(chosen);
}

// The type selected on screen, which may not be stored yet; 0 when the combo is absent or has no
// selection.
int CPosDatabaseTab::ChosenType() {
  auto* kinds = Control<CSkinCombo>(kPosDatabaseKindId);
  return kinds && kinds->GetSafeHwnd() ? std::max(0, kinds->GetCurSel()) : 0;
}

// Created only when the database exists afterwards and the table
// statement (after Yes also the drop) succeeded.
CPosDatabaseTab::DbOutcome CPosDatabaseTab::CreateDeviceDatabase(int nType) {
  // Works in two stages: first make sure the database exists, then open it with the device's own
  // connection string and create the table. The caller must have stored the fields and loaded the
  // device's data, because the second stage relies on that data and not on the screen.
  const Backend backend = BackendOfType(nType);
  char statement[kDbStatementSize] = {};
  char connectionString[kDbStringSize] = {};
  CAdoConnection connection;
  if (nType == 1) {
    // The result of this call is not used; success is judged by whether the file exists
    // afterwards. For this type GetDatabaseName is used as the file's path.
    Data().CreateDatabase(CurDevice(), 1, kAskDatabase);
    char file[kDbTextSize] = {};
    // The operator may keep an existing file: it still holds the database.
    if (!Data().GetDatabaseName(file, sizeof file) || GetFileAttributes(file) == INVALID_FILE_ATTRIBUTES) {
      return DbOutcome::kFailed;
    }
  } else {
    const CString server = PosTabText(kPosDatabaseServerId);
    const CString name = PosTabText(kPosDatabaseNameId);
    const CString user = PosTabText(kPosDatabaseUserId);
    const CString password = PosTabText(kPosDatabasePasswordId);
    std::string master;
    // The database to be created may not exist yet, so this first connection cannot name it and
    // goes to the server alone or to master.
    if (nType == 4) {
      master = "DRIVER={MySQL ODBC 3.51 Driver};SERVER=" + BracedDbValue(server) + ";DATABASE={};UID=" +
               BracedDbValue(user) + ";PWD=" + BracedDbValue(password) + ";";
    } else {
      // SQL Server's list of databases lives in master; a MariaDB server
      // standing in for it has no such database and is reached without one.
      master = "Provider=SQLOLEDB.1;Persist Security Info=True;User ID=" + BracedDbValue(user) +
               ";Password=" + BracedDbValue(password) + ";Initial Catalog=" +
               (backend == Backend::kMariaDb ? "{}" : "{master}") + ";Data Source=" + BracedDbValue(server);
    }
    if (name.IsEmpty() || !connection.Open(master.c_str())) return DbOutcome::kFailed;
    // An existing database is reused as it is, without a question; the operator is asked only
    // about an existing table, further down.
    if (!HasDbRows(connection, dvr::db::DatabaseExistsQuery(backend, name.GetString()))) {
      if (!Data().GetCreateDatabaseQuery(nType, name.GetString(), statement, sizeof statement) ||
          !connection.Execute(statement, -1)) {
        return DbOutcome::kFailed;
      }
    }
    // The same connection object is opened again below with the device's string, so the
    // server-level connection has to be closed first.
    connection.Close();
  }
  if (!Data().GetConnectionString(connectionString, sizeof connectionString) ||
      !connection.Open(connectionString)) {
    return DbOutcome::kFailed;
  }
  const std::string table = DbTableName(Data());
  if (table.empty()) return DbOutcome::kFailed;
  // Answering No keeps the existing table and its rows and ends as declined. After Yes the drop
  // must succeed before the table is created again, so a failed drop never reaches the create
  // statement.
  if (HasDbRows(connection, dvr::db::TableExistsQuery(backend, table))) {
    if (AfxMessageBox(kAskDbTable, MB_YESNO) != IDYES) return DbOutcome::kDeclined;
    if (!Data().GetDropQuery(nType, statement, sizeof statement) || !connection.Execute(statement, -1)) {
      return DbOutcome::kFailed;
    }
  }
  const bool created = Data().GetCreateQuery(nType, statement, sizeof statement) && connection.Execute(statement, -1);
  connection.Close();
  return created ? DbOutcome::kDone : DbOutcome::kFailed;
}

// Stores the fields, then reloads the device's data so that the connection string and statements
// are built from what was just entered. Declining gives no message, as the operator has already
// made the choice.
void CPosDatabaseTab::OnCreate() {
  const int type = ChosenType();
  if (CurDevice() < 1 || type == 0 || !StoreSettings()) return;
  Data().LoadData(CurDevice());
  const DbOutcome outcome = CreateDeviceDatabase(type);
  if (outcome == DbOutcome::kDeclined) return;
  AfxMessageBox(outcome == DbOutcome::kDone ? kDbCreated : kDbCreateFailed, MB_OK);
}

// Tests more than the login: the device's table must exist as well. A server that accepts the
// connection but lacks the table is reported as a failed connection.
void CPosDatabaseTab::OnConnect() {
  const int type = ChosenType();
  if (CurDevice() < 1 || type == 0 || !StoreSettings()) return;
  if (type == 4 && PosTabText(kPosDatabaseNameId).IsEmpty()) {
    AfxMessageBox(kNoDbName, MB_OK);
    return;
  }
  Data().LoadData(CurDevice());
  char connectionString[kDbStringSize] = {};
  CAdoConnection connection;
  bool connected = false;
  if (Data().GetConnectionString(connectionString, sizeof connectionString) && connection.Open(connectionString)) {
    const std::string table = DbTableName(Data());
    connected = !table.empty() && HasDbRows(connection, dvr::db::TableExistsQuery(BackendOfType(type), table));
    connection.Close();
  }
  AfxMessageBox(connected ? kDbConnected : kDbConnectFailed, MB_OK);
}

void CPosDatabaseTab::OnCompact() {
  if (FindWindow(nullptr, kCaptureWindowTitle)) {
    AfxMessageBox(kDbInUse, MB_OK);
    return;
  }
  char file[kDbTextSize] = {};
  // Compaction is attempted only when a file name is available; either failure leads to the same
  // message at the end.
  const bool compacted = Data().GetDatabaseName(file, sizeof file) && CompactDatabaseFileInPlace(file);
  if (compacted) {
    // The size is kept for whoever shows it; this page shows it nowhere.
    HANDLE handle = CreateFile(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      // Whole kilobytes, rounded down: 20,480 bytes give 20 and 1,535 bytes give 1. If the file
      // cannot be opened here, the text keeps its former value and the compaction still counts as
      // successful.
      m_strDbInfo.Format("(File size : %dKB\n)", static_cast<int>(GetFileSize(handle, nullptr) / 1024));
      CloseHandle(handle);
    }
  }
  AfxMessageBox(compacted ? kDbCompacted : kDbCompactFailed, MB_OK);
}

void CPosDatabaseTab::OnTransactionTool() {
  char folder[MAX_PATH] = {};
  // Without the program's folder there is no path to build, so the button then does nothing.
  if (!GetProgramFolderPath(folder)) return;
  const std::string program = std::string(folder) + "\\Marrisk.exe";
  ShellExecute(Host().PageWindow()->GetSafeHwnd(), "open", program.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Stores only while tab 3 is the current one; on other tabs it reports success without touching
// the settings. FALSE therefore always means that StoreSettings refused a path or a name.
BOOL CPosDatabaseTab::Store() { return CurTab() != 3 || StoreSettings(); }

BOOL CPosDatabaseTab::OnCommand(UINT nId, UINT nCode) {
  // Each row ties a control and its notification code to a handler. The combos use CBN_SELENDOK,
  // which is sent when a choice is accepted, so a list closed by cancelling does not switch the
  // device or the visible fields.
  static constexpr Command<CPosDatabaseTab> kCommands[] = {
      {kPosBrowseDatabaseId, BN_CLICKED, &CPosDatabaseTab::OnBrowseFolder},
      {kPosCreateDatabaseId, BN_CLICKED, &CPosDatabaseTab::OnCreate},
      {kPosConnectDatabaseId, BN_CLICKED, &CPosDatabaseTab::OnConnect},
      {kPosCompactDatabaseId, BN_CLICKED, &CPosDatabaseTab::OnCompact},
      {kPosTransactionToolId, BN_CLICKED, &CPosDatabaseTab::OnTransactionTool},
      {kPosDatabaseDeviceId, CBN_SELENDOK, &CPosDatabaseTab::OnDeviceChosen},
      {kPosDatabaseKindId, CBN_SELENDOK, &CPosDatabaseTab::OnKindChanged}};
  return Dispatch(*this, kCommands, nId, nCode);
}
