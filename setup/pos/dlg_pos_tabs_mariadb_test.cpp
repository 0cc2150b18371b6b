// The POS page's database tab against a real MariaDB server, which the
// CTest fixture "mariadb" starts (scripts/test-db-server) before these
// tests: as MySql, and as the server SQL Server strings reach with
// DVR_DB_SQLOLEDB=mariadb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/db/dialect.h"
#include "setup/pos/ado_connection.h"
#include "setup/pos/ado_recordset.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_tab_ids.h"
#include "setup/pos/dlg_pos_test_support.h"
#include "setup/pos/mariadb_test_database.h"

// The MariaDB driver keeps a buffer per connection that it never frees
// (inside libmaodbc), and fontconfig its configuration.
extern "C" const char* __lsan_default_suppressions() { return "leak:libmaodbc.so\nleak:libfontconfig.so\n"; }

// The page keeps its device files in DV\ of its program folder: every case
// has a program folder of its own, without the DV\ of an earlier run.
extern "C" bool DvrTestSharesProgramFolderEntry(const char* name) { return std::strcmp(name, "DV") != 0; }

namespace corvane::pos::testing {
namespace {

using dvr::db::Backend;

class PosDatabaseOnMariaDb : public PosPageTest {
 protected:
  void SetUp() override {
    PosPageTest::SetUp();
    db_.Create(DVR_MARIADB_SERVERS, "dvrp_");
    // The database the page creates, dropped at the end.
    created_ = db_.name() + "_new";
    PutDevices({1}, {1});
  }
  void TearDown() override {
    unsetenv("DVR_DB_SQLOLEDB");
    CAdoConnection admin;
    if (admin.Open(db_.String("").c_str())) {
      for (const std::string& name : {created_, injected_, quoted_}) {
        admin.Execute(("DROP DATABASE IF EXISTS " + dvr::db::QuoteIdentifier(Backend::kMariaDb, name)).c_str(), -1);
      }
    }
    db_.Drop();
    PosPageTest::TearDown();
  }
  void Fill(CDlgPos& page, int type, const std::string& name, const std::string& password = "dvr-test") {
    Press(page, kPosTab3Id);
    Choose(page, kPosDatabaseKindId, type);
    page.GetControl(kPosDatabaseServerId)->SetWindowText(("127.0.0.1:" + db_.port()).c_str());
    page.GetControl(kPosDatabaseNameId)->SetWindowText(name.c_str());
    page.GetControl(kPosDatabaseUserId)->SetWindowText("dvr_test");
    page.GetControl(kPosDatabasePasswordId)->SetWindowText(password.c_str());
  }
  bool Rows(const std::string& database, const std::string& query) {
    CAdoConnection connection;
    CAdoRecordset recordset;
    return connection.Open(db_.String(database).c_str()) &&
           recordset.Open(&connection, query.c_str(), 2, 3, -1) && !recordset.IsEOF();
  }
  bool TableExists(const std::string& database, const std::string& table) {
    return Rows(database, dvr::db::TableExistsQuery(Backend::kMariaDb, table));
  }

  MariaDbTestDatabase db_;
  std::string created_;
  std::string injected_ = "x'; DROP TABLE keep; --";
  std::string quoted_;
};

TEST_F(PosDatabaseOnMariaDb, CreateMakesTheDatabaseAndTableThenAsksBeforeReplacingTheTable) {
  for (const int type : {4, 3, 2}) {
    SCOPED_TRACE(type);
    if (type != 4) setenv("DVR_DB_SQLOLEDB", "mariadb", 1);
    dvr::script::Reset();
    Page page;
    page.steps = {[&](Page& p) {
      Fill(p, type, created_);
      dvr::script::AnswerMessageBox(IDOK);
      Press(p, kPosCreateDatabaseId);
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Database is successfully created."});
      EXPECT_TRUE(TableExists(created_, "PosDevice1"));

      dvr::script::Reset();
      dvr::script::AnswerMessageBox(IDNO);
      Press(p, kPosCreateDatabaseId);
      EXPECT_EQ(MessageTexts(),
                std::vector<std::string>{"A table already exist. Are you sure to create a table newly?"});

      dvr::script::Reset();
      dvr::script::AnswerMessageBox(IDOK);
      Press(p, kPosConnectDatabaseId);
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Database is successfully connected."});
    }};
    EXPECT_EQ(page.DoModal(), kStayedOpen);
    CAdoConnection admin;
    ASSERT_TRUE(admin.Open(db_.String("").c_str()));
    admin.Execute(("DROP DATABASE " + dvr::db::QuoteIdentifier(Backend::kMariaDb, created_)).c_str(), -1);
  }
}

TEST_F(PosDatabaseOnMariaDb, AWrongPasswordShowsOneReportAndTheError) {
  Page page;
  page.steps = {[&](Page& p) {
    Fill(p, 4, created_, "wrong;}");
    ExpectCreateRefused(p);
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_FALSE(Rows("", dvr::db::DatabaseExistsQuery(Backend::kMariaDb, created_)));
}

TEST_F(PosDatabaseOnMariaDb, ADatabaseNameIsNeverReadAsSql) {
  {
    CAdoConnection connection;
    ASSERT_TRUE(connection.Open(db_.String(db_.name()).c_str()));
    ASSERT_TRUE(connection.Execute("CREATE TABLE keep (a INT)", -1));
  }
  // Quotes, a backtick and brackets make a database of exactly that name.
  quoted_ = db_.name() + "x'`[\"]";
  Page page;
  page.steps = {[&](Page& p) {
    Fill(p, 4, quoted_);
    dvr::script::AnswerMessageBox(IDOK);
    Press(p, kPosCreateDatabaseId);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Database is successfully created."});
    // A name with a ';' is refused before anything is stored or run: a
    // driver that ends the braced name there would reach another database.
    dvr::script::Reset();
    Fill(p, 4, injected_);
    dvr::script::AnswerMessageBox(IDOK);
    Press(p, kPosCreateDatabaseId);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error, the database name is invalid!!"});
    EXPECT_FALSE(Rows("", dvr::db::DatabaseExistsQuery(Backend::kMariaDb, injected_)));
    dvr::script::Reset();
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_TRUE(TableExists(db_.name(), "keep"));
  EXPECT_TRUE(Rows("", dvr::db::DatabaseExistsQuery(Backend::kMariaDb, quoted_)));
  EXPECT_TRUE(TableExists(quoted_, "PosDevice1"));
}

}  // namespace
}  // namespace corvane::pos::testing
