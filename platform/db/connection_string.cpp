/*
 * Rewrites an ADO connection string into an ODBC one. The text is first cut into lower-cased keys
 * and their values; the provider or driver value then picks one of three branches, each of which
 * checks that its driver path is not empty, fills the target and returns. Whatever fits no branch
 * or fails a check ends in Refuse, and the target is then left as it was.
 */
#include "platform/db/connection_string.h"

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/files/host_path.h"

namespace dvr::db {

namespace {

// Strips blanks and tabs only. The early return is needed for all-blank text, because substr from
// npos would throw.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Changes ASCII letters alone, so the result does not hang on the locale and other bytes pass
// through untouched.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// key=value pairs split at ';', values in braces may hold ';' ("}}" is a
// '}'); keys in lower case. A token that is not blank and holds no '='
// makes the whole text malformed: most often it is the rest of a value
// that held an unbraced ';', and the value before it would be cut short.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& text, bool* malformed) {
  std::vector<std::pair<std::string, std::string>> pairs;
  *malformed = false;
  size_t i = 0;
  while (i < text.size()) {
    const size_t equals = text.find('=', i);
    const size_t semicolon = text.find(';', i);
    // No '=' comes before the next ';', so this token is not a pair. Blank tokens are skipped
    // without complaint, as in "a=1;;b=2" or after a closing ';'.
    if (equals == std::string::npos || (semicolon != std::string::npos && semicolon < equals)) {
      const size_t end = semicolon == std::string::npos ? text.size() : semicolon;
      if (!Trim(text.substr(i, end - i)).empty()) *malformed = true;
      if (semicolon == std::string::npos) break;
      i = semicolon + 1;
      continue;
    }
    std::string key = Lower(Trim(text.substr(i, equals - i)));
    size_t j = equals + 1;
    while (j < text.size() && text[j] == ' ') ++j;
    std::string value;
    // A brace counts only as the first character of the value; in "a{b" it is ordinary text.
    if (j < text.size() && text[j] == '{') {
      bool closed = false;
      for (++j; j < text.size(); ++j) {
        if (text[j] == '}') {
          // A doubled brace stands for one and does not end the value: "{a;b}}c}" is read as
          // a;b}c, with the last brace closing it.
          if (j + 1 < text.size() && text[j + 1] == '}') {
            value += '}';
            ++j;
            continue;
          }
          // Steps past the closing brace, so that the check below sees just what follows it.
          ++j;
          closed = true;
          break;
        }
        value += text[j];
      }
      // If the brace never closed, j is at the end of the text, no ';' is found and the outer loop
      // finishes.
      const size_t end = text.find(';', j);
      // Text after the closing brace would be lost, as would a value whose
      // brace never closes.
      if (!closed || !Trim(text.substr(j, end == std::string::npos ? std::string::npos : end - j)).empty()) {
        *malformed = true;
      }
      i = end == std::string::npos ? text.size() : end + 1;
    } else {
      const size_t end = text.find(';', j);
      value = Trim(text.substr(j, end == std::string::npos ? std::string::npos : end - j));
      i = end == std::string::npos ? text.size() : end + 1;
    }
    pairs.emplace_back(std::move(key), std::move(value));
  }
  return pairs;
}

// The key must be given in lower case. The first of several equal keys wins, and a missing key
// looks the same as an empty value.
std::string Find(const std::vector<std::pair<std::string, std::string>>& pairs, const char* key) {
  for (const auto& [k, v] : pairs) {
    if (k == key) return v;
  }
  return {};
}

// The reverse of the brace reading in Pairs: a}c becomes {a}}c}, which the driver manager reads
// back as a}c.
std::string Braced(const std::string& value) {
  std::string out = "{";
  for (char c : value) {
    out += c;
    if (c == '}') out += '}';
  }
  return out + "}";
}

// Cuts at the first ',' or ':', so "db,1444" gives db and 1444, and "db" gives db with the default
// port.
void SplitServer(const std::string& server, const char* defaultPort, std::string* host, std::string* port) {
  const size_t mark = server.find_first_of(",:");
  *host = Trim(server.substr(0, mark));
  *port = mark == std::string::npos ? defaultPort : Trim(server.substr(mark + 1));
  // A mark with nothing after it, as in "db,", also means the default port.
  if (port->empty()) *port = defaultPort;
}

std::string ServerString(const std::string& driver, const std::string& server, const char* defaultPort,
                         const std::string& database, const std::string& user, const std::string& password) {
  std::string host, port;
  SplitServer(server, defaultPort, &host, &port);
  return "DRIVER=" + Braced(driver) + ";SERVER=" + Braced(host) + ";PORT=" + Braced(port) +
         ";DATABASE=" + Braced(database) + ";UID=" + Braced(user) + ";PWD=" + Braced(password) + ";";
}

// The MariaDB driver's flag for several statements in one text.
constexpr const char* kMultiStatements = "67108864";

// Lets callers refuse in one return statement; reason may be null when nobody wants the text.
bool Refuse(std::string* reason, const std::string& why) {
  if (reason) *reason = why;
  return false;
}

}  // namespace

const char* BackendName(Backend backend) {
  switch (backend) {
    case Backend::kSqlite: return "SQLite ODBC driver";
    case Backend::kFreeTds: return "FreeTDS ODBC driver";
    case Backend::kMariaDb: return "MariaDB ODBC driver";
  }
  return "";
}

const DriverLibraries& InstalledDrivers() {
  static const DriverLibraries drivers{DVR_ODBC_SQLITE, DVR_ODBC_FREETDS, DVR_ODBC_MARIADB};
  return drivers;
}

// The environment is read on each call, so a change takes effect at the next translation. Case is
// ignored, and any value other than mariadb means FreeTDS.
Backend SqlServerBackend() {
  const char* route = std::getenv("DVR_DB_SQLOLEDB");
  return route && Lower(route) == "mariadb" ? Backend::kMariaDb : Backend::kFreeTds;
}

bool TranslateConnectionString(const std::string& adoString, const DriverLibraries& drivers, OdbcTarget* target,
                               std::string* reason) {
  bool malformed = false;
  const auto pairs = Pairs(adoString, &malformed);
  if (malformed) return Refuse(reason, "The connection string holds a part that is not a key=value pair.");
  // Only these two values are lowered, since they are compared; names, paths and passwords keep
  // their case.
  const std::string provider = Lower(Find(pairs, "provider"));
  const std::string driverName = Lower(Find(pairs, "driver"));
  if (provider == "microsoft.jet.oledb.4.0") {
    if (drivers.sqlite.empty()) return Refuse(reason, "The SQLite ODBC driver is not installed.");
    std::filesystem::path host;
    const std::string source = Find(pairs, "data source");
    if (source.empty() || !HostPath(source.c_str(), &host)) return Refuse(reason, "No database file is named.");
    // The SQLite driver takes its values bare; a path that could end the
    // value is refused instead.
    if (host.string().find_first_of(";{}") != std::string::npos) {
      return Refuse(reason, "The database file's path cannot be handed to the SQLite driver.");
    }
    target->backend = Backend::kSqlite;
    target->connectionString = "DRIVER=" + Braced(drivers.sqlite) + ";Database=" + host.string() + ";";
    return true;
  }
  const bool sqlServer = provider == "sqloledb" || provider == "sqloledb.1";
  // The prefix has 11 characters and the suffix 7, so a length above 18 demands something between
  // them: "mysql odbc 5.1 driver" has 21. The length test must come before the suffix test, or
  // size() - 7 could wrap on a short name. A string that names a provider is not looked at here.
  const bool mySql = provider.empty() && driverName.rfind("mysql odbc ", 0) == 0 &&
                     driverName.size() > 18 && driverName.compare(driverName.size() - 7, 7, " driver") == 0;
  if (sqlServer) {
    const bool toMariaDb = SqlServerBackend() == Backend::kMariaDb;
    const std::string& driver = toMariaDb ? drivers.mariaDb : drivers.freeTds;
    if (driver.empty()) return Refuse(reason, "The driver for SQL Server strings is not installed.");
    target->backend = toMariaDb ? Backend::kMariaDb : Backend::kFreeTds;
    target->connectionString = ServerString(driver, Find(pairs, "data source"), toMariaDb ? "3306" : "1433",
                                            Find(pairs, "initial catalog"), Find(pairs, "user id"),
                                            Find(pairs, "password"));
    // ServerString ends with ';', so another key can be appended directly.
    target->connectionString += toMariaDb ? std::string("OPTION=") + kMultiStatements + ";" : "TDS_Version=7.3;";
    return true;
  }
  if (mySql) {
    if (drivers.mariaDb.empty()) return Refuse(reason, "The MariaDB ODBC driver is not installed.");
    target->backend = Backend::kMariaDb;
    target->connectionString = ServerString(drivers.mariaDb, Find(pairs, "server"), "3306", Find(pairs, "database"),
                                            Find(pairs, "uid"), Find(pairs, "pwd")) +
                               "OPTION=" + kMultiStatements + ";";
    return true;
  }
  return Refuse(reason, "The connection string names no provider that is installed.");
}

}  // namespace dvr::db
