/*
 * Tests the database layer from its text functions up to a live SQLite database. The error,
 * connection-string and dialect tests compare returned strings and need no driver, while the Ado
 * tests go through real ODBC drivers. Rows is the probe the latter share: it opens a Recordset on
 * a given connection and tells whether a row came back. The variable DVR_DB_SQLOLEDB is state of
 * the whole process, so the connection-string test clears it before and after the part that sets
 * it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/db/ado.h"
#include "platform/db/com.h"
#include "platform/db/dialect.h"
#include "platform/files/file_api.h"
#include "platform/files/host_path.h"

namespace dvr::db::testing {
namespace {

TEST(ComError, MeaningOfCodesWithAndWithoutSystemText) {
  struct Case {
    DWORD code;
    const char* system;
    const char* meaning;
  };
  // The codes sit on and just inside the exclusive bounds. 0x8004FFFF less 0x80040200 is 0xFDFF,
  // or 65023, the highest number the pattern can give. The texts show that a lone carriage return
  // stays and that a single character is never stripped to nothing.
  for (const Case& c : {Case{0x80040205u, nullptr, "IDispatch error #5"},
                        Case{0x80040200u, nullptr, "Unknown error 0x80040200"},
                        Case{0x80050000u, nullptr, "Unknown error 0x80050000"},
                        Case{0x8004FFFFu, nullptr, "IDispatch error #65023"},
                        Case{0x12ABu, nullptr, "Unknown error 0x12AB"},
                        Case{1, "Text.\r\n", "Text."},
                        Case{1, "Text.\n", "Text."},
                        Case{1, "Text.\r", "Text.\r"},
                        Case{1, "\n", "\n"},
                        Case{1, "x", "x"}}) {
    EXPECT_EQ(ErrorMeaning(static_cast<HRESULT>(c.code), c.system), c.meaning) << std::hex << c.code;
  }
  // These two take the road through FormatMessage: E_FAIL has a system text, while 0x80040207 has
  // none and is numbered by its distance from 0x80040200.
  EXPECT_STREQ(_com_error(E_FAIL).ErrorMessage(), "Unspecified error");
  EXPECT_STREQ(_com_error(static_cast<HRESULT>(0x80040207u)).ErrorMessage(), "IDispatch error #7");
}

TEST(ComInit, CountsPerThread) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
  CoUninitialize();
  CoUninitialize();
  // S_OK needs a count of zero, so this shows that both calls above were counted down. The last
  // CoUninitialize leaves the thread at zero for later tests.
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

// Made-up paths are enough, because the translation only tests them for emptiness and copies them.
const DriverLibraries kDrivers{"/d/sqlite.so", "/d/tds.so", "/d/maria.so"};

TEST(ConnectionString, EveryShapeBecomesABracedOdbcString) {
  // A value inherited from the shell would send the SQLOLEDB cases to MariaDB.
  unsetenv("DVR_DB_SQLOLEDB");
  struct Case {
    const char* ado;
    Backend backend;
    const char* odbc;
  };
  for (const Case& c : {
           // The unbraced a}c is taken as it stands and written out as {a}}c}. Persist Security
           // Info leaves no trace in the result, and the missing port becomes 1433.
           Case{"Provider=SQLOLEDB.1;Persist Security Info=True;User ID=sa;Password=a}c;Initial Catalog=pos;Data Source=db;",
                Backend::kFreeTds,
                "DRIVER={/d/tds.so};SERVER={db};PORT={1433};DATABASE={pos};UID={sa};PWD={a}}c};TDS_Version=7.3;"},
           Case{"Provider=SQLOLEDB;User ID=sa;Password={a;b}}c};Initial Catalog=pos;Data Source=db,1444",
                Backend::kFreeTds,
                "DRIVER={/d/tds.so};SERVER={db};PORT={1444};DATABASE={pos};UID={sa};PWD={a;b}}c};TDS_Version=7.3;"},
           Case{"DRIVER={MySQL ODBC 5.1 Driver};SERVER=db:3307;DATABASE=pos;UID=u;PWD={x}};y};",
                Backend::kMariaDb,
                "DRIVER={/d/maria.so};SERVER={db};PORT={3307};DATABASE={pos};UID={u};PWD={x}};y};OPTION=67108864;"},
           Case{"DRIVER={MySQL ODBC 8.0 Unicode Driver};SERVER=db;DATABASE=pos;UID=u;PWD=p;", Backend::kMariaDb,
                "DRIVER={/d/maria.so};SERVER={db};PORT={3306};DATABASE={pos};UID={u};PWD={p};OPTION=67108864;"},
       }) {
    OdbcTarget target;
    std::string reason;
    ASSERT_TRUE(TranslateConnectionString(c.ado, kDrivers, &target, &reason)) << c.ado << ": " << reason;
    EXPECT_EQ(target.backend, c.backend) << c.ado;
    EXPECT_EQ(target.connectionString, c.odbc) << c.ado;
  }

  OdbcTarget target;
  // Passing null for the reason is allowed, here and in the refusals that follow.
  ASSERT_TRUE(TranslateConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Pos Data\\PosDevice1.mdb",
                                        kDrivers, &target, nullptr));
  std::filesystem::path host;
  ASSERT_TRUE(HostPath("C:\\Pos Data\\PosDevice1.mdb", &host));
  EXPECT_EQ(target.backend, Backend::kSqlite);
  EXPECT_EQ(target.connectionString, "DRIVER={/d/sqlite.so};Database=" + host.string() + ";");
  // The braces make this one well-formed value, C:\a;DRIVER=x.mdb. It is refused because, written
  // bare for SQLite, its second half would become a key of its own.
  EXPECT_FALSE(TranslateConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source={C:\\a;DRIVER=x.mdb}", kDrivers,
                                         &target, nullptr));

  // The SQL Server strings can be routed to MariaDB.
  setenv("DVR_DB_SQLOLEDB", "mariadb", 1);
  // The same kind of string now gets port 3306 instead of 1433, and OPTION in place of
  // TDS_Version.
  ASSERT_TRUE(TranslateConnectionString("Provider=SQLOLEDB;User ID=u;Password=p;Initial Catalog=c;Data Source=h",
                                        kDrivers, &target, nullptr));
  // The target already holds the outcome, so the variable can go before the comparison; the
  // refusals below need it unset.
  unsetenv("DVR_DB_SQLOLEDB");
  EXPECT_EQ(target.backend, Backend::kMariaDb);
  EXPECT_EQ(target.connectionString,
            "DRIVER={/d/maria.so};SERVER={h};PORT={3306};DATABASE={c};UID={u};PWD={p};OPTION=67108864;");

  std::string reason;
  // The first four fail for different reasons: an unknown provider, a driver name without the
  // MySQL prefix, no pairs at all, and a token without '='.
  for (const char* refused : {
           "Provider=MSDASQL;Data Source=x", "DRIVER={SQL Server};SERVER=x", "", "garbage",
           // A value cut at an unbraced ';' leaves a part without '=': the
           // value before it must not be taken as the whole.
           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\a'b;c.mdb",
           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\a.mdb;x",
           "Provider=SQLOLEDB.1;User ID=sa;Password=a;b}c;Initial Catalog=pos;Data Source=db",
           // A brace that never closes, and text after a closing brace.
           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source={C:\\a.mdb",
           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source={C:\\a}b.mdb;",
           // A Jet path holding what would end the driver's bare value.
           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source={C:\\a;b.mdb}",
           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\a{b.mdb",
           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source={C:\\a}}b.mdb}",
       }) {
    // Emptied each time, so that the reason of the previous string cannot pass for this one's.
    reason.clear();
    EXPECT_FALSE(TranslateConnectionString(refused, kDrivers, &target, &reason)) << refused;
    EXPECT_FALSE(reason.empty()) << refused;
  }
  // Only the SQLite path is filled in, so the SQL Server branch finds its FreeTDS path empty and
  // refuses.
  EXPECT_FALSE(TranslateConnectionString("Provider=SQLOLEDB;Data Source=h", DriverLibraries{"x", "", ""}, &target,
                                         &reason));
}

// The name holds the closing quote of all three dialects at once; each backend must double its own
// and leave the other two alone.
TEST(Dialect, QuotesNamesAndTextsPerBackend) {
  const std::string name = "a\"b]c`x";
  EXPECT_EQ(QuoteIdentifier(Backend::kSqlite, name), "\"a\"\"b]c`x\"");
  EXPECT_EQ(QuoteIdentifier(Backend::kFreeTds, name), "[a\"b]]c`x]");
  EXPECT_EQ(QuoteIdentifier(Backend::kMariaDb, name), "`a\"b]c``x`");
  EXPECT_EQ(QuoteLiteral(Backend::kFreeTds, "x'; DROP TABLE keep; --\\"), "'x''; DROP TABLE keep; --\\'");
  // MariaDB by default reads a backslash as an escape, so it is doubled too; a single one at the
  // end would swallow the closing quote.
  EXPECT_EQ(QuoteLiteral(Backend::kMariaDb, "x'; --\\"), "'x''; --\\\\'");
  // What the SQL Server road would run (no SQL Server can run here).
  EXPECT_EQ(DatabaseExistsQuery(Backend::kFreeTds, "o'k"), "SELECT name FROM master.dbo.sysdatabases WHERE name = 'o''k'");
  EXPECT_EQ(CreateDatabaseStatement(Backend::kFreeTds, "a]b"), "CREATE DATABASE [a]]b]");
  EXPECT_EQ(DropTableStatement(Backend::kFreeTds, "t"), "DROP TABLE [t]");
}

// The path goes in without braces, so it must not hold a ';' or begin with '{'.
std::string SqliteString(const char* windowsPath) {
  return std::string("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + windowsPath;
}

// False means that the query ran and gave no row. A query that fails does not return at all but
// leaves as a _com_error, which callers must expect.
bool Rows(const std::shared_ptr<Connection>& connection, const std::string& source) {
  Recordset rs;
  rs.PutRefActiveConnection(connection);
  rs.Open(source, kAdOpenDynamic, kAdLockOptimistic, -1);
  return !rs.EOF_();
}

// Stands apart from its TEST so that one handler there covers every call. It must return void,
// because the ASSERT and FAIL macros leave the function with a plain return.
void StatementsAndQueriesOnSqlite() {
  auto connection = std::make_shared<Connection>();
  connection->Open(SqliteString("C:\\pos.mdb"), "", "", -1);
  ASSERT_EQ(connection->State(), kAdStateOpen);
  connection->Execute("CREATE TABLE t (a INTEGER)", nullptr, -1);
  // An empty table and a filled one are both asked, so that an answer stuck at one value would
  // show.
  EXPECT_FALSE(Rows(connection, "SELECT * FROM t"));
  connection->Execute("INSERT INTO t VALUES (1)", nullptr, -1);
  EXPECT_TRUE(Rows(connection, "SELECT * FROM t"));
  EXPECT_TRUE(Rows(connection, "t"));  // a bare name is the table

  // A name that would break out of any naive quoting.
  const std::string odd = "a\"b]c`x";
  // Creating, finding and dropping must agree on the spelling of the odd name. That t is still
  // found afterwards shows that the drop hit no other table.
  connection->Execute("CREATE TABLE " + QuoteIdentifier(Backend::kSqlite, odd) + " (a INTEGER)", nullptr, -1);
  EXPECT_TRUE(Rows(connection, TableExistsQuery(Backend::kSqlite, odd)));
  connection->Execute(DropTableStatement(Backend::kSqlite, odd), nullptr, -1);
  EXPECT_FALSE(Rows(connection, TableExistsQuery(Backend::kSqlite, odd)));
  EXPECT_TRUE(Rows(connection, TableExistsQuery(Backend::kSqlite, "t")));

  // Removes the table for the query below, and also lets a later run on the same file create it
  // again.
  connection->Execute("DROP TABLE t", nullptr, -1);
  try {
    // The query should throw. If it does not, FAIL returns from the function and the handler is
    // not entered.
    Rows(connection, "SELECT * FROM t");
    FAIL() << "a query on a dropped table succeeded";
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), E_FAIL);
    EXPECT_STREQ(e.Source(), "SQLite ODBC driver");
    // This wording is SQLite's own, so finding it proves that the driver's diagnostics reach the
    // description.
    EXPECT_NE(std::string(e.Description()).find("no such table"), std::string::npos) << e.Description();
  }
  connection->Close();
  EXPECT_EQ(connection->State(), kAdStateClosed);
  // State can be asked of a closed connection, but a second Close or a statement raises.
  EXPECT_THROW(connection->Close(), _com_error);
  EXPECT_THROW(connection->Execute("SELECT 1", nullptr, -1), _com_error);
}

TEST(Ado, StatementsAndQueriesOnSqlite) {
  // _com_error does not derive from std::exception, so an uncaught one would be reported without
  // its text.
  try {
    StatementsAndQueriesOnSqlite();
  } catch (const _com_error& e) {
    FAIL() << e.Source() << ": " << e.Description();
  }
}

TEST(Ado, FailuresRaiseTheDriversText) {
  Connection connection;
  try {
    // Port 1 of the local machine is expected to have no listener, so the connect fails without
    // any server being needed.
    connection.Open("Provider=SQLOLEDB;User ID=sa;Password=x;Initial Catalog=pos;Data Source=127.0.0.1,1", "", "", -1);
    FAIL() << "a closed port took a connection";
  } catch (const _com_error& e) {
    EXPECT_STREQ(e.Source(), "FreeTDS ODBC driver");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the bracketed SQLSTATE.
    EXPECT_EQ(std::string(e.Description()).rfind("[", 0), 0u) << e.Description();
  }
  EXPECT_EQ(connection.State(), kAdStateClosed);
  // Here the translation itself refuses, before any driver is loaded, and that must surface as the
  // same exception type.
  EXPECT_THROW(connection.Open("Provider=Nothing", "", "", -1), _com_error);
  // A file that is not a database.
  HANDLE file = CreateFile("C:\\junk.mdb", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  // The length is given outright because the text holds NULs: 15 letters and blanks, 10 written
  // zeros and the literal's own NUL make 26.
  WriteFile(file, "Standard Jet DB\0\0\0\0\0\0\0\0\0\0", 26, &written, nullptr);
  // The file was opened with no sharing, so the handle has to go before SQLite opens the same
  // file.
  CloseHandle(file);
  auto junk = std::make_shared<Connection>();
  // SQLite may open a file without reading its header, so the error can come from Open or only
  // from the first query. The flag accepts either.
  bool raised = false;
  try {
    junk->Open(SqliteString("C:\\junk.mdb"), "", "", -1);
    Rows(junk, "SELECT * FROM sqlite_master");
  } catch (const _com_error&) {
    raised = true;
  }
  EXPECT_TRUE(raised);
}

}  // namespace
}  // namespace dvr::db::testing
