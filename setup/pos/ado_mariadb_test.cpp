// The wrappers against a real MariaDB server, which the CTest fixture
// "mariadb" starts (scripts/test-db-server) before these tests run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/db/dialect.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/dialog/dialog_codes.h"
#include "setup/pos/ado_connection.h"
#include "setup/pos/ado_recordset.h"
#include "setup/pos/mariadb_test_database.h"

// The MariaDB driver keeps a buffer per connection that it never frees
// (inside libmaodbc, after every handle of ours was freed); LeakSanitizer
// is told about it so it still guards everything else of this binary.
extern "C" const char* __lsan_default_suppressions() { return "leak:libmaodbc.so\n"; }

namespace corvane::pos::testing {
namespace {

using dvr::db::Backend;

// Each test works in a database of its own, dropped at its end.
class MariaDb : public ::testing::Test {
 protected:
  // The dialog script is reset first, so that Asked() later speaks for this test alone. The name
  // can be read only after Create.
  void SetUp() override {
    dvr::script::Reset();
    db_.Create(DVR_MARIADB_SERVERS, "dvrt_");
    database_ = db_.name();
  }
  // GoogleTest calls this even when an ASSERT ended the test early, so the database goes in that
  // case too.
  void TearDown() override { db_.Drop(); }

  // The password is a parameter so that a test can log in with a wrong one.
  std::string MySqlString(const std::string& database, const std::string& password = "dvr-test") {
    return db_.String(database, password);
  }

  MariaDbTestDatabase db_;
  std::string database_;
};

TEST_F(MariaDb, StatementsAndExistenceTests) {
  CAdoConnection connection;
  ASSERT_EQ(connection.Open(MySqlString(database_).c_str()), 1);
  EXPECT_EQ(connection.Execute("CREATE TABLE t (a INTEGER)", -1), 1);
  CAdoRecordset recordset;
  ASSERT_EQ(recordset.Open(&connection, "SELECT * FROM t", 2, 3, -1), 1);
  // IsEOF gives -1 for a query without rows but 1 after a failure, and both pass here. The ASSERT
  // on Open before it is what shows that the query ran.
  EXPECT_NE(recordset.IsEOF(), 0);
  EXPECT_EQ(connection.Execute("INSERT INTO t VALUES (1)", -1), 1);
  ASSERT_EQ(recordset.Open(&connection, "SELECT * FROM t", 2, 3, -1), 1);
  EXPECT_EQ(recordset.IsEOF(), 0);
  // Several statements in one text, as the SQL Server flows send them.
  EXPECT_EQ(connection.Execute("CREATE TABLE u (a INTEGER); DROP TABLE u; DROP TABLE t", -1), 1);
  // Table t is dropped by the last of the three statements, so this failure shows that the text
  // was run to its end.
  EXPECT_EQ(recordset.Open(&connection, "SELECT * FROM t", 2, 3, -1), 0);
  EXPECT_EQ(connection.Close(), S_OK);
  // The failed Open of the recordset built its report without showing it; only
  // CAdoConnection::Open brings up a message box.
  EXPECT_TRUE(dvr::script::Asked().empty());
}

TEST_F(MariaDb, AWrongPasswordShowsTheServersText) {
  // The answer is queued beforehand because the box comes up inside Open.
  dvr::script::AnswerMessageBox(IDOK);
  CAdoConnection connection;
  EXPECT_EQ(connection.Open(MySqlString(database_, "wrong").c_str()), 0);
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].text.find("Access denied"), std::string::npos) << asked[0].text;
  EXPECT_NE(asked[0].text.find("\tSource = MariaDB ODBC driver\n"), std::string::npos) << asked[0].text;
}

TEST_F(MariaDb, SqlServerStringsReachMariaDbWhenRouted) {
  // With this variable set, a connection string that names the SQLOLEDB provider is expected to
  // reach the MariaDB server.
  setenv("DVR_DB_SQLOLEDB", "mariadb", 1);
  CAdoConnection connection;
  const std::string sqlServer = "Provider=SQLOLEDB.1;Persist Security Info=True;User ID=dvr_test;Password=dvr-test;"
                                "Initial Catalog=" + database_ + ";Data Source=127.0.0.1," + db_.port();
  const int opened = connection.Open(sqlServer.c_str());
  // Unset before the result is asserted: a failing ASSERT leaves the test at once, and the
  // variable would stay set for later tests in this process.
  unsetenv("DVR_DB_SQLOLEDB");
  ASSERT_EQ(opened, 1);
  CAdoRecordset recordset;
  ASSERT_EQ(recordset.Open(&connection, dvr::db::DatabaseExistsQuery(Backend::kMariaDb, database_).c_str(), 2, 3, -1), 1);
  EXPECT_EQ(recordset.IsEOF(), 0);
  // The same query with one letter added to the name must find nothing, which shows that the first
  // hit depended on the name.
  ASSERT_EQ(recordset.Open(&connection, dvr::db::DatabaseExistsQuery(Backend::kMariaDb, database_ + "x").c_str(), 2, 3, -1), 1);
  EXPECT_NE(recordset.IsEOF(), 0);
}

TEST_F(MariaDb, NamesFromOutsideStayNames) {
  CAdoConnection connection;
  ASSERT_EQ(connection.Open(MySqlString(database_).c_str()), 1);
  // Holds a closing mark of each common way to quote an identifier: the double quote of standard
  // SQL, the bracket of SQL Server and the backtick of MariaDB.
  const std::string odd = "a\"b]c`x";
  ASSERT_EQ(connection.Execute(("CREATE TABLE " + dvr::db::QuoteIdentifier(Backend::kMariaDb, odd) + " (a INTEGER)").c_str(), -1), 1);
  CAdoRecordset recordset;
  ASSERT_EQ(recordset.Open(&connection, dvr::db::TableExistsQuery(Backend::kMariaDb, odd).c_str(), 2, 3, -1), 1);
  EXPECT_EQ(recordset.IsEOF(), 0);
  ASSERT_EQ(connection.Execute(dvr::db::DropTableStatement(Backend::kMariaDb, odd).c_str(), -1), 1);
  ASSERT_EQ(recordset.Open(&connection, dvr::db::TableExistsQuery(Backend::kMariaDb, odd).c_str(), 2, 3, -1), 1);
  EXPECT_NE(recordset.IsEOF(), 0);

  ASSERT_EQ(connection.Execute("CREATE TABLE keep (a INTEGER)", -1), 1);
  // Pasted as it is into a quoted string, the apostrophe would end the string, DROP TABLE keep
  // would run as a statement of its own and the dashes would turn the rest into a comment. The
  // connection does run several statements from one text, so the table keep would really go.
  const std::string hostile = "x'; DROP TABLE keep; --";
  ASSERT_EQ(connection.Execute(dvr::db::CreateDatabaseStatement(Backend::kMariaDb, hostile).c_str(), -1), 1);
  ASSERT_EQ(recordset.Open(&connection, dvr::db::DatabaseExistsQuery(Backend::kMariaDb, hostile).c_str(), 2, 3, -1), 1);
  EXPECT_EQ(recordset.IsEOF(), 0);
  // The table is still there, so no part of the name was run as SQL.
  ASSERT_EQ(recordset.Open(&connection, dvr::db::TableExistsQuery(Backend::kMariaDb, "keep").c_str(), 2, 3, -1), 1);
  EXPECT_EQ(recordset.IsEOF(), 0);
  // This database was made by a statement of the test, beside the one db_ created, so the test
  // drops it itself.
  EXPECT_EQ(connection.Execute(("DROP DATABASE " + dvr::db::QuoteIdentifier(Backend::kMariaDb, hostile)).c_str(), -1), 1);
}

}  // namespace
}  // namespace corvane::pos::testing
