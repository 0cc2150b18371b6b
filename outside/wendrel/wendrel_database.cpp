// A device's database: type, place, account, and the SQL for its table.
#include <cstring>
#include <string>

#include "outside/wendrel/wendrel.h"
#include "outside/wendrel/wendrel_files.h"
#include "platform/db/dialect.h"
#include "platform/files/file_api.h"
#include "platform/base/handle_table.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/dialog/dialog_codes.h"

using namespace wendrel::detail;
using dvr::db::Backend;

namespace {

constexpr const char* kDatabase = "DATABASE";

// Type 0 counts as valid because "no database" is a state the device file can hold. Members that
// build statements need a real backend and so test for a lower bound of 1 or 2 themselves.
bool TypeValid(int type) { return type >= 0 && type <= 4; }

// Types 2 and 3 share one backend. Type 0 would end up there as well, so callers must rule it out
// before they ask.
Backend BackendOf(int type) {
  if (type == 1) return Backend::kSqlite;
  if (type == 4) return Backend::kMariaDb;
  return dvr::db::SqlServerBackend();
}

// Keeps at most 259 characters. strncpy writes no terminator when the text fills its limit, so the
// last byte is set by hand; for shorter texts it zero-fills the rest, which leaves nothing of a
// previously loaded device in the field.
void Copy(char (&field)[260], const std::string& text) {
  std::strncpy(field, text.c_str(), sizeof field - 1);
  field[sizeof field - 1] = '\0';
}

// The database file of a type 1 device: PosDevice<n>.mdb in its folder.
std::string DatabaseFile(const std::string& folder, int device) {
  std::string path = folder;
  // The separator is added only when it is missing: "C:\Pos" and "C:\Pos\" both give
  // "C:\Pos\PosDevice3.mdb" for device 3. An empty folder stays empty, which makes the name
  // relative to the current directory instead of the drive's root.
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + "PosDevice" + std::to_string(device) + ".mdb";
}

// A value braced as the connection strings take it, so no value adds a key.
std::string Braced(const char* value) {
  std::string out = "{";
  for (const char* p = value; *p; ++p) {
    out += *p;
    // A closing brace inside the value is doubled so that it does not end the value early: the
    // text a;b} becomes {a;b}}}.
    if (*p == '}') out += '}';
  }
  return out + "}";
}

}  // namespace

int CWendrelExt::LoadData(int device) {
  // The file's existence is tested first because the profile reads fall back to defaults, which
  // would make a missing device look like a valid one of type 0.
  if (device < 1 || GetFileAttributes(DeviceFile(device).c_str()) == INVALID_FILE_ATTRIBUTES) return 0;
  const std::string typeText = Read(kDatabase, "Type", device);
  const int type = typeText.empty() ? 0 : ReadNumber(kDatabase, "Type", device);
  // The number read stops at the first character that is no digit, so "2x" would pass as type 2;
  // the text itself must therefore be all digits. An absent Type is accepted as 0. No member has
  // been assigned up to here, which is what keeps the previous device loaded on a refusal.
  if (!TypeValid(type) || (!typeText.empty() && typeText.find_first_not_of("0123456789") != std::string::npos)) {
    return 0;
  }
  m_nDevice = device;
  m_nType = type;
  Copy(m_szPath, Read(kDatabase, "Path", device));
  Copy(m_szServer, Read(kDatabase, "Server", device));
  Copy(m_szName, Read(kDatabase, "Name", device));
  Copy(m_szUser, Read(kDatabase, "User", device));
  Copy(m_szPassword, Read(kDatabase, "Password", device));
  return 1;
}

// Answers 0 both before the first successful LoadData and for a loaded device without a database.
int CWendrelExt::GetDatabaseType() { return m_nType; }

unsigned long CWendrelExt::GetDatabasePath(char* buffer, unsigned long size) { return Answer(m_szPath, buffer, size); }
unsigned long CWendrelExt::GetDatabaseServer(char* buffer, unsigned long size) {
  return Answer(m_szServer, buffer, size);
}
unsigned long CWendrelExt::GetDatabaseUser(char* buffer, unsigned long size) { return Answer(m_szUser, buffer, size); }
unsigned long CWendrelExt::GetDatabasePassword(char* buffer, unsigned long size) {
  return Answer(m_szPassword, buffer, size);
}

unsigned long CWendrelExt::GetDatabaseName(char* buffer, unsigned long size) {
  // Type 1 keeps a folder; the database is the file in it.
  if (m_nType == 1) return Answer(DatabaseFile(m_szPath, m_nDevice), buffer, size);
  return Answer(m_szName, buffer, size);
}

void CWendrelExt::SetUseDatabase(int device, int use, int type, const char* pathOrServer, const char* name,
                                 const char* user, const char* password) {
  // Refuses before the first write. The type is checked even when `use` is 0, so an out-of-range
  // type changes nothing in either case.
  if (device < 1 || !TypeValid(type)) return;
  if (!use) type = 0;
  Write(kDatabase, "Type", std::to_string(type).c_str(), device);
  // Null has to be filtered here because Write takes it as an order to delete the key; a text
  // passed as null keeps its stored value.
  auto put = [&](const char* key, const char* value) {
    if (value) Write(kDatabase, key, value, device);
  };
  // Only the keys of the chosen type are written. Switching from type 1 to type 2 leaves Path in
  // place, and `use` 0 changes Type alone, so the earlier settings are still there when the
  // database is turned on again.
  if (type == 1) put("Path", pathOrServer);
  if (type >= 2) {
    put("Server", pathOrServer);
    put("Name", name);
    put("User", user);
    put("Password", password);
  }
  // The getters answer from members, not from the file, so the loaded device is read again to show
  // the new values.
  if (device == m_nDevice) LoadData(device);
}

int CWendrelExt::CreateDatabase(int device, int type, const char* question) {
  if (device < 1 || type != 1) return 0;
  // The folder comes from the device's file and not from the members, so the device need not be
  // the loaded one, but its Path must have been stored before.
  const std::string file = DatabaseFile(Read(kDatabase, "Path", device), device);
  if (GetFileAttributes(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (MessageBox(nullptr, question ? question : "", "", MB_YESNO) != IDYES) return 0;
    // The old file has to go first: CREATE_NEW fails on a name that exists. If it cannot be
    // deleted, for instance because it is open elsewhere, the database is left as it was.
    if (!DeleteFile(file.c_str())) return 0;
  }
  // An empty file is an empty SQLite database.
  HANDLE handle = CreateFile(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(handle);
  return 1;
}

// Built from the loaded device alone. Type 0, which is also the state before any LoadData, gives
// an empty buffer and 0.
unsigned long CWendrelExt::GetConnectionString(char* buffer, unsigned long size) {
  std::string text;
  switch (m_nType) {
    case 1: text = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + DatabaseFile(m_szPath, m_nDevice); break;
    case 2:
    case 3:
      text = "Provider=SQLOLEDB.1;Persist Security Info=True;User ID=" + Braced(m_szUser) +
             ";Password=" + Braced(m_szPassword) + ";Initial Catalog=" + Braced(m_szName) +
             ";Data Source=" + Braced(m_szServer);
      break;
    case 4:
      text = "DRIVER={MySQL ODBC 3.51 Driver};SERVER=" + Braced(m_szServer) + ";DATABASE=" + Braced(m_szName) +
             ";UID=" + Braced(m_szUser) + ";PWD=" + Braced(m_szPassword) + ";";
      break;
    default: return Answer("", buffer, size);
  }
  return Answer(text, buffer, size);
}

// The same name is built again in GetCreateQuery and GetDropQuery; all three must change together,
// or the statements would reach another table than the one named here.
unsigned long CWendrelExt::GetTableName(char* buffer, unsigned long size) {
  if (m_nDevice < 1) return Answer("", buffer, size);
  return Answer("PosDevice" + std::to_string(m_nDevice), buffer, size);
}

unsigned long CWendrelExt::GetCreateDatabaseQuery(int type, const char* name, char* buffer, unsigned long size) {
  // Type 1 has no such statement, since its database is a file that CreateDatabase makes.
  if (type < 2 || type > 4 || !name || !*name) return Answer("", buffer, size);
  return Answer(dvr::db::CreateDatabaseStatement(BackendOf(type), name), buffer, size);
}

// The backend follows the `type` argument while the table's number follows the loaded device, so a
// statement can be had for a type other than the stored one.
unsigned long CWendrelExt::GetCreateQuery(int type, char* buffer, unsigned long size) {
  if (type < 1 || type > 4 || m_nDevice < 1) return Answer("", buffer, size);
  const Backend backend = BackendOf(type);
  auto q = [&](const char* name) { return dvr::db::QuoteIdentifier(backend, name); };
  const std::string table = q(("PosDevice" + std::to_string(m_nDevice)).c_str());
  std::string columns;
  // Each dialect gets the same four columns; what differs is how the key numbers itself and the
  // type names. In SQLite an INTEGER PRIMARY KEY takes the next row number without a further
  // keyword.
  switch (backend) {
    case Backend::kSqlite:
      columns = q("Id") + " INTEGER PRIMARY KEY, " + q("RecordTime") + " TEXT, " + q("Channel") + " INTEGER, " +
                q("TransactionText") + " TEXT";
      break;
    case Backend::kFreeTds:
      columns = q("Id") + " INT IDENTITY PRIMARY KEY, " + q("RecordTime") + " DATETIME, " + q("Channel") + " INT, " +
                q("TransactionText") + " NVARCHAR(MAX)";
      break;
    case Backend::kMariaDb:
      columns = q("Id") + " INT AUTO_INCREMENT PRIMARY KEY, " + q("RecordTime") + " DATETIME, " + q("Channel") +
                " INT, " + q("TransactionText") + " TEXT";
      break;
  }
  return Answer("CREATE TABLE " + table + " (" + columns + ")", buffer, size);
}

unsigned long CWendrelExt::GetDropQuery(int type, char* buffer, unsigned long size) {
  if (type < 1 || type > 4 || m_nDevice < 1) return Answer("", buffer, size);
  return Answer(dvr::db::DropTableStatement(BackendOf(type), "PosDevice" + std::to_string(m_nDevice)), buffer, size);
}

int CWendrelExt::GetXmlParserFile(int device, char* buffer, unsigned long size) {
  const std::string path = device < 1 ? std::string() : Read(kDatabase, "XmlParserFile", device);
  // The length is reduced to 1 or 0; 0 stands for no stored path as well as for a buffer that is
  // too small.
  return Answer(path, buffer, size) ? 1 : 0;
}

void CWendrelExt::SetXmlParserFile(int device, const char* path) {
  // A null path is ignored, as Write would delete the key. An empty path is stored, and
  // GetUseXmlParser then answers 0.
  if (device >= 1 && path) Write(kDatabase, "XmlParserFile", path, device);
}

// Tells whether a path is stored, not whether a file exists there.
int CWendrelExt::GetUseXmlParser(int device) {
  return device >= 1 && !Read(kDatabase, "XmlParserFile", device).empty() ? 1 : 0;
}

// Reads the device's file on each call, so it works for devices that are not loaded; a number
// outside 0-4 is reported as 0.
int CWendrelExt::GetDatabaseTypeEx(int device) {
  if (device < 1) return 0;
  const int type = ReadNumber(kDatabase, "Type", device);
  return TypeValid(type) ? type : 0;
}
