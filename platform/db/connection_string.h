// From the connection strings the suite builds for ADO providers to ODBC
// connection strings for the drivers installed here. The string chooses
// the driver, named by the path of its library (no odbcinst.ini needed):
//
//   Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<Windows path>
//       SQLite driver, Database=<host path> (a Jet file is an SQLite
//       database under its old name)
//   Provider=SQLOLEDB[.1];User ID=;Password=;Initial Catalog=;Data Source=<server>
//       FreeTDS driver: SERVER, PORT (1433), DATABASE, UID, PWD, TDS_Version=7.3;
//       with DVR_DB_SQLOLEDB=mariadb in the environment, the MariaDB driver
//   DRIVER={MySQL ODBC <any> Driver};SERVER=;DATABASE=;UID=;PWD=;
//       MariaDB driver: SERVER, PORT (3306), DATABASE, UID, PWD and the
//       option that lets one text carry several statements
//
// A server "host", "host,port" or "host:port" gives SERVER and PORT. Every
// value is braced ({...}, a '}' doubled), so no value can add a key, except
// the SQLite file's path, which that driver takes only bare: a path holding
// ';', '{' or '}' is refused. Keys that no driver takes (Persist Security
// Info) are dropped.
#pragma once

#include <string>

namespace dvr::db {

enum class Backend { kSqlite, kFreeTds, kMariaDb };

// The backend's name, the source of the errors it raises.
const char* BackendName(Backend backend);

struct DriverLibraries {
  std::string sqlite;
  std::string freeTds;
  std::string mariaDb;
};
// The driver libraries found when the suite was built.
const DriverLibraries& InstalledDrivers();

struct OdbcTarget {
  Backend backend;
  std::string connectionString;
};

// The backend SQL Server strings reach: FreeTDS, or MariaDB when
// DVR_DB_SQLOLEDB=mariadb is set.
Backend SqlServerBackend();

// False with the reason when the string names none of the shapes above or
// its driver is not installed (an empty path in `drivers`), and when it is
// malformed: a part without '=' (as the rest of a value cut at an unbraced
// ';'), a brace that does not close, or text after a closing brace.
bool TranslateConnectionString(const std::string& adoString, const DriverLibraries& drivers, OdbcTarget* target,
                               std::string* reason);

}  // namespace dvr::db
