// The user-table dialog against a real MariaDB server, which the CTest
// fixture "mariadb" starts (scripts/test-db-server) before these tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/db/dialect.h"
#include "platform/files/file_api.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_source.h"
#include "setup/pos/ado_connection.h"
#include "setup/pos/ado_recordset.h"
#include "setup/pos/dlg_user_table.h"
#include "setup/pos/mariadb_test_database.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/pos/pos_popup_test_support.h"

// The MariaDB driver keeps a buffer per connection that it never frees
// (inside libmaodbc), and fontconfig its configuration; LeakSanitizer is
// told so and guards the rest. This list replaces the drawing library's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libmaodbc.so\nleak:libfontconfig.so\n"; }

namespace corvane::pos::testing {
namespace {

using Dialog = dvr::testing::Scripted<CDlgUserTable>;
using dvr::db::Backend;

constexpr int kDevice = 1;

// Each test works in a database of its own, dropped at its end.
class UserTableOnMariaDb : public PopupTest {
 protected:
  void SetUp() override {
    LoadSkin(0);
    db_.Create(DVR_MARIADB_SERVERS, "dvru_");
    EnterDeviceFolder();
    pyrrin_.CheckFileExist(kDevice, 1);
    pyrrin_.SetUseXML(kDevice, 1);
  }
  void TearDown() override {
    unsetenv("DVR_DB_SQLOLEDB");
    db_.Drop();
    PopupTest::TearDown();
  }
  void UseType(int type) {
    wendrel_.SetUseDatabase(kDevice, 1, type, ("127.0.0.1:" + db_.port()).c_str(), db_.name().c_str(), "dvr_test",
                            "dvr-test");
  }
  bool Exists(const std::string& table) {
    CAdoConnection connection;
    CAdoRecordset recordset;
    return connection.Open(db_.String(db_.name()).c_str()) &&
           recordset.Open(&connection, dvr::db::TableExistsQuery(Backend::kMariaDb, table).c_str(), 2, 3, -1) &&
           !recordset.IsEOF();
  }
  void Create(const std::vector<std::vector<const char*>>& rows) {
    dvr::script::Reset();
    dvr::script::AnswerMessageBox(IDOK);
    Dialog d;
    d.SetDevice(kDevice);
    d.SetUtils(&wendrel_, &pyrrin_);
    d.steps = {[&rows](Dialog& p) {
                 CElementGrid& grid = p.GetGrid();
                 for (size_t i = 0; i < rows.size(); ++i) {
                   if (static_cast<int>(i) + 1 >= grid.GetRowCount()) grid.AppendElementRow();
                   for (int column : {0, 1, 2}) grid.SetItemText(static_cast<int>(i) + 1, column, rows[i][column]);
                   grid.SetItemText(static_cast<int>(i) + 1, 4, rows[i][3]);
                 }
                 ClickOn(p, kUserTableCreate);
               }};
    d.DoModal();
  }

  MariaDbTestDatabase db_;
  CPyrrinExt pyrrin_;
  CWendrelExt wendrel_;
};

const std::vector<std::vector<const char*>> kTree = {
    {"ROOT", "A", "", "10"}, {"ROOT", "B b", "", ""}, {"SUB", "", "b1", "5"}, {"SUB", "", "b`2", "6"}};

TEST_F(UserTableOnMariaDb, TheTablesAreMadeOneStatementAtATime) {
  UseType(4);
  Create(kTree);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextCreated)});
  EXPECT_TRUE(Exists("UT1_A"));
  EXPECT_TRUE(Exists("UT1_B b"));
  EXPECT_EQ(CWendrelExt().GetUserTableElementsCount(kDevice), 2u);
}

TEST_F(UserTableOnMariaDb, AsSqlServerTheStatementsGoAsOneText) {
  setenv("DVR_DB_SQLOLEDB", "mariadb", 1);
  UseType(2);
  Create(kTree);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextCreated)});
  EXPECT_TRUE(Exists("UT1_A"));
  EXPECT_TRUE(Exists("UT1_B b"));
}

TEST_F(UserTableOnMariaDb, ASecondStatementThatFailsStoresNothing) {
  UseType(4);
  // A column longer than the server allows.
  Create({{"ROOT", "A", "", "10"}, {"ROOT", "B", "", ""}, {"SUB", "", "b1", "70000"}});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextNotCreated)});
  EXPECT_TRUE(Exists("UT1_A"));
  EXPECT_FALSE(Exists("UT1_B"));
  EXPECT_EQ(CWendrelExt().GetUserTableElementsCount(kDevice), 0u);
}

}  // namespace
}  // namespace corvane::pos::testing
