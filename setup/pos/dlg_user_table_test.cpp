// The user-table dialog with the default skin over real Wendrel device
// files and a real SQLite database (type 1).
#include "setup/pos/dlg_user_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/dialect.h"
#include "platform/files/file_api.h"
#include "platform/files/host_path.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_source.h"
#include "setup/core/settings/refused_save_test_support.h"
#include "setup/pos/ado_connection.h"
#include "setup/pos/ado_recordset.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/pos/pos_popup_test_support.h"

namespace corvane::pos::testing {
namespace {

using Dialog = dvr::testing::Scripted<CDlgUserTable>;
using Step = std::function<void(Dialog&)>;
using dvr::db::Backend;

// The device all tests work on; the table names and the device file name they spell out (UT1_A,
// devtype1.ini) are literals and do not follow a change of this value.
constexpr int kDevice = 1;

// Rows as the grid shows them: "kind|root|sub|length".
std::vector<std::string> Rows(CGridCtrl& grid) {
  std::vector<std::string> rows;
  // Row 0 holds the headings, so the rows begin at 1. Column 3, the element type, is left out, so
  // a comparison of Rows says nothing about TABLE or TEXT.
  for (int row = 1; row < grid.GetRowCount(); ++row) {
    rows.push_back(std::string(grid.GetItemText(row, 0)) + "|" + std::string(grid.GetItemText(row, 1)) + "|" +
                   std::string(grid.GetItemText(row, 2)) + "|" + std::string(grid.GetItemText(row, 4)));
  }
  return rows;
}

// Fills the grid with rows "kind|root|sub|length", adding rows as needed.
void PutRows(CElementGrid& grid, const std::vector<std::vector<const char*>>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    // A new dialog already shows one element row under the heading, so rows[0] goes there and only
    // the later ones are appended: four rows on an empty tree make three appends. Surplus rows of
    // a longer grid stay as they are.
    if (static_cast<int>(i) + 1 >= grid.GetRowCount()) grid.AppendElementRow();
    const int row = static_cast<int>(i) + 1;
    grid.SetItemText(row, 0, rows[i][0]);
    grid.SetItemText(row, 1, rows[i][1]);
    grid.SetItemText(row, 2, rows[i][2]);
    grid.SetItemText(row, 4, rows[i][3]);
  }
}

// SetUp only turns on XML for the device. A test that needs a database calls Sqlite() first,
// drives a dialog through Run(steps), then judges the outcome through connections and Wendrel
// objects that the dialog never saw.
class UserTable : public PopupTest {
 protected:
  void SetUp() override {
    LoadSkin(0);
    EnterDeviceFolder();
    pyrrin_.CheckFileExist(kDevice, 1);
    pyrrin_.SetUseXML(kDevice, 1);
  }
  void Sqlite() {
    wendrel_.SetUseDatabase(kDevice, 1, 1, "C:\\pos", "", "", "");
    // ASSERT_EQ leaves only this helper, so when the database cannot be made the failure is
    // reported but the calling test runs on.
    ASSERT_EQ(wendrel_.CreateDatabase(kDevice, 1, "again?"), 1);
  }
  // Builds a new dialog for each call, so no grid content passes from one Run to the next except
  // through what was stored for the device.
  int Run(std::vector<Step> steps) {
    Dialog d;
    d.SetDevice(kDevice);
    d.SetUtils(&wendrel_, &pyrrin_);
    d.steps = std::move(steps);
    return static_cast<int>(d.DoModal());
  }
  // A connection of the test's own to the device's database.
  bool Connect(CAdoConnection& connection) {
    // Loads the device's settings anew instead of borrowing wendrel_, so the connection follows
    // what was stored.
    CWendrelExt wendrel;
    wendrel.LoadData(kDevice);
    char text[512] = {};
    return wendrel.GetConnectionString(text, sizeof text) && connection.Open(text);
  }
  bool Exists(const std::string& table, Backend backend = Backend::kSqlite) {
    CAdoConnection connection;
    // A failed connection gives the same false as a missing table, so a false answer alone does
    // not prove that the table is absent.
    if (!Connect(connection)) return false;
    // Declared after the connection, so it is destroyed before it.
    CAdoRecordset recordset;
    return recordset.Open(&connection, dvr::db::TableExistsQuery(backend, table).c_str(), 2, 3, -1) &&
           !recordset.IsEOF();
  }
  bool Run(const std::string& sql) {
    CAdoConnection connection;
    return Connect(connection) && connection.Execute(sql.c_str(), -1);
  }
  int RowCount(const std::string& table) {
    CAdoConnection connection;
    if (!Connect(connection)) return -1;
    CAdoRecordset recordset;
    if (!recordset.Open(&connection, ("SELECT * FROM " + dvr::db::QuoteIdentifier(Backend::kSqlite, table)).c_str(),
                        2, 3, -1)) {
      return -1;
    }
    // Tells only empty from not empty: two inserted rows would also answer 1. A failed connection
    // or query answers -1, so an expected 0 proves that the table is there and can be read.
    return recordset.IsEOF() ? 0 : 1;
  }
  // The tree the test's rows stand for.
  static Step Tree() {
    // One table of each sort: A has its own length and no subs, while B leaves the length empty
    // and takes its two columns from the SUB rows below it.
    return [](Dialog& d) { PutRows(d.GetGrid(), {{"ROOT", "A", "", "10"}, {"ROOT", "B", "", ""},
                                                 {"SUB", "", "b1", "5"}, {"SUB", "", "b2", "6"}}); };
  }

  CPyrrinExt pyrrin_;
  CWendrelExt wendrel_;
};

TEST_F(UserTable, TheStoredTreeLoadsIntoTheGrid) {
  _tagUSERTABLEINFO subs[2] = {{0, "b1", 5, nullptr}, {0, "b2", 6, nullptr}};
  // The first field is the number of subs, which must match the array given last: B has 2. Its
  // length of 0 shows in the grid as an empty cell, not as "0".
  _tagUSERTABLEINFO roots[2] = {{0, "A", 10, nullptr}, {2, "B", 0, subs}};
  wendrel_.SetUserTableElements(kDevice, roots, 2);
  Run({[](Dialog& d) {
    EXPECT_EQ(Rows(d.GetGrid()),
              (std::vector<std::string>{"ROOT|A||10", "ROOT|B||", "SUB||b1|5", "SUB||b2|6"}));
    // The heading comes from the skin's texts, so it is compared with the skin and not with a
    // literal.
    EXPECT_EQ(d.GetGrid().GetItemText(0, 1), SkinText(846).c_str());
  }});
}

TEST_F(UserTable, AnEmptyTreeLoadsOneEmptyRow) {
  // With nothing stored the grid still offers one ROOT row; PutRows relies on it for its first
  // row.
  Run({[](Dialog& d) { EXPECT_EQ(Rows(d.GetGrid()), (std::vector<std::string>{"ROOT|||"})); }});
}

TEST_F(UserTable, TheLastRowMustBeComplete) {
  struct Case {
    std::vector<std::vector<const char*>> rows;
    // Null where Add is accepted without a message.
    const char* message;
  } cases[] = {
      {{{"ROOT", "A", "", ""}}, "The Element_Len Field is Empty!!"},
      {{{"ROOT", "B", "", ""}, {"SUB", "", "", "5"}}, "The Sub_Element Field is Empty!!"},
      {{{"ROOT", "", "", "5"}}, "The Root_Element Field is Empty!!"},
      {{{"ROOT", "", "", ""}, {"ROOT", "C", "", "3"}}, nullptr},  // only the last row counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "valid");
    dvr::script::Reset();
    // An answer is scripted only where a message box is due.
    if (c.message) dvr::script::AnswerMessageBox(IDOK);
    Run({[&c](Dialog& d) {
           PutRows(d.GetGrid(), c.rows);
           ClickOn(d, kUserTableAdd);
         },
         [&c](Dialog& d) {
           // The heading counts as a row. A refused Add leaves the grid alone, so the first case
           // has 1 + 1 = 2 rows; an accepted one appends, so the last case has 2 + 2 = 4.
           EXPECT_EQ(d.GetGrid().GetRowCount(), static_cast<int>(c.rows.size()) + (c.message ? 1 : 2));
         }});
    EXPECT_EQ(MessageTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

TEST_F(UserTable, AnEditedKindReMarksTheRowsAround) {
  Run({[](Dialog& d) {
    CElementGrid& grid = d.GetGrid();
    PutRows(grid, {{"ROOT", "A", "", "10"}, {"ROOT", "", "", ""}});
    // Row 2 turned into a sub-element, as its combo cell reports it.
    grid.SetItemText(2, 0, "SUB");
    // The text was set directly and not through the combo, so the test builds the grid's
    // notification itself and sends it to the dialog as the grid would.
    GridCellNotify notify{};
    notify.hdr.hwndFrom = grid.GetSafeHwnd();
    notify.hdr.idFrom = kUserTableGrid;
    notify.hdr.code = 1;
    notify.iRow = 2;
    notify.iColumn = 0;
    d.SendMessage(WM_NOTIFY, kUserTableGrid, reinterpret_cast<LPARAM>(&notify));
    // Row 2 is the last row, so becoming a SUB turns the ROOT before it into a table, whose length
    // of 10 is emptied because its columns now carry the lengths.
    EXPECT_EQ(grid.GetItemText(1, 3), "TABLE");  // A now holds columns
    EXPECT_EQ(grid.GetItemText(1, 4), "");
    EXPECT_EQ(grid.GetItemText(2, 3), "TEXT");
  }});
}

TEST_F(UserTable, CreateMakesTheTablesAndStoresTheTree) {
  Sqlite();
  dvr::script::AnswerMessageBox(IDOK);
  Run({Tree(), [](Dialog& d) { ClickOn(d, kUserTableCreate); }});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextCreated)});
  EXPECT_TRUE(Exists("UT1_A"));
  EXPECT_TRUE(Exists("UT1_B"));
  // A second Wendrel object, so that the tree compared is the stored one and not something
  // wendrel_ holds.
  CWendrelExt fresh;
  ASSERT_EQ(fresh.GetUserTableElementsCount(kDevice), 2u);
  _tagUSERTABLEINFO back[2] = {};
  ASSERT_EQ(fresh.GetUserTableElements(kDevice, back, 2), 2u);
  EXPECT_STREQ(back[0].szName, "A");
  EXPECT_EQ(back[0].nLength, 10);
  ASSERT_EQ(back[1].nSubCount, 2);
  EXPECT_STREQ(back[1].pSubs[1].szName, "b2");
  EXPECT_EQ(back[1].pSubs[1].nLength, 6);
  // The sub arrays belong to the caller once the records are filled, hence the delete[]; a null
  // pSubs is harmless to it.
  for (auto& record : back) delete[] record.pSubs;

  // Both there: No keeps them (and their rows), Yes makes them anew.
  ASSERT_TRUE(Run("INSERT INTO \"UT1_A\" VALUES ('x')"));
  dvr::script::Reset();
  // No answers the question about the existing tables, OK the message that follows; the answers
  // are given in the order of the boxes.
  dvr::script::AnswerMessageBox(IDNO);
  dvr::script::AnswerMessageBox(IDOK);
  Run({Tree(), [](Dialog& d) { ClickOn(d, kUserTableCreate); }});
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                            "A database already exist. Are you sure to create a database newly?",
                            SkinText(kTextNotCreated)}));
  // The inserted row tells a kept table from a new one: it is still there, so No dropped nothing.
  EXPECT_EQ(RowCount("UT1_A"), 1);
  dvr::script::Reset();
  dvr::script::AnswerMessageBox(IDYES);
  dvr::script::AnswerMessageBox(IDOK);
  Run({Tree(), [](Dialog& d) { ClickOn(d, kUserTableCreate); }});
  EXPECT_EQ(MessageTexts().back(), SkinText(kTextCreated));
  // 0 and not -1: the table exists again, but without its row.
  EXPECT_EQ(RowCount("UT1_A"), 0);
  EXPECT_TRUE(Exists("UT1_B"));
}

// A tree stored by an earlier Create, created again without an edit: the
// tables are made anew and the device file holds what it held, byte for
// byte. A tree the device file refuses (read-only) leaves the tables made
// but the tree not stored: that is said (not "created"), the file keeps
// the old tree and the grid the new one.
TEST_F(UserTable, CreateWithoutAnEditStoresTheTreeAsItWasAndARefusedTreeIsSaid) {
  Sqlite();
  dvr::script::AnswerMessageBox(IDOK);
  Run({Tree(), [](Dialog& d) { ClickOn(d, kUserTableCreate); }});
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextCreated)});
  std::filesystem::path file;
  // The device file is named by its Windows path; the test needs the host's own path to read the
  // file and to lock it.
  ASSERT_TRUE(dvr::HostPath("C:\\pos\\DV\\devtype1.ini", &file));
  auto bytes = [&file] {
    // Binary, so that line ends are compared as they are stored.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();
  const std::vector<std::string> tree = {"ROOT|A||10", "ROOT|B||", "SUB||b1|5", "SUB||b2|6"};
  std::vector<std::string> added = tree;
  added.push_back("ROOT|C||8");
  struct Case {
    const char* name;
    bool edit;  // a third table added
    std::string told;
    std::vector<std::string> rows;
  };
  const Case cases[] = {{"without an edit", false, SkinText(kTextCreated), tree},
                        {"a table added, read-only file", true, SkinText(kTextSettingsNotSaved), added}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A lone value fits because A, a root without subs, has one column. The row must be gone after
    // Create.
    ASSERT_TRUE(Run("INSERT INTO \"UT1_A\" VALUES ('x')"));
    std::optional<corvane::testing::ReadOnly> locked;
    // The edit flag also decides the lock: only the changed tree meets a read-only file. The
    // optional lets the lock exist for that case alone and end at reset(), after the dialog has
    // closed.
    if (c.edit) locked.emplace(file);
    dvr::script::Reset();
    dvr::script::AnswerMessageBox(IDYES);
    dvr::script::AnswerMessageBox(IDOK);
    std::vector<std::string> shown;
    // The last step copies the rows while the dialog still exists, since the grid is gone when Run
    // returns. Neither a stored nor a refused tree closes the dialog.
    EXPECT_EQ(Run({[&c](Dialog& d) {
                     if (c.edit) {
                       PutRows(d.GetGrid(), {{"ROOT", "A", "", "10"}, {"ROOT", "B", "", ""}, {"SUB", "", "b1", "5"},
                                             {"SUB", "", "b2", "6"}, {"ROOT", "C", "", "8"}});
                     }
                   },
                   [](Dialog& d) { ClickOn(d, kUserTableCreate); },
                   [&shown](Dialog& d) { shown = Rows(d.GetGrid()); }}),
              dvr::testing::kStayedOpen);
    locked.reset();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                              "A database already exist. Are you sure to create a database newly?", c.told}));
    EXPECT_EQ(shown, c.rows);
    // One value serves both cases: the same tree written again gives the same bytes, and a refused
    // one leaves the old bytes in place.
    EXPECT_EQ(bytes(), before);
    // Holds for the refused tree too: the tables are dropped and made before the tree is stored,
    // and the refusal does not bring the old rows back.
    EXPECT_EQ(RowCount("UT1_A"), 0);  // made anew
    EXPECT_TRUE(Exists("UT1_B"));
  }
}

TEST_F(UserTable, AFailedStatementStoresNothing) {
  Sqlite();
  // A view of the second table's name: not a table, so the check passes,
  // and the second CREATE fails.
  ASSERT_TRUE(Run("CREATE VIEW \"UT1_B\" AS SELECT 1"));
  // A single answer is enough: neither A nor the view counts as an existing table, so the question
  // about making them anew is not asked.
  dvr::script::AnswerMessageBox(IDOK);
  Run({Tree(), [](Dialog& d) { ClickOn(d, kUserTableCreate); }});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextNotCreated)});
  EXPECT_TRUE(Exists("UT1_A"));  // the first was made
  // A was made, yet no part of the tree is stored: storing waits for the last statement.
  EXPECT_EQ(CWendrelExt().GetUserTableElementsCount(kDevice), 0u);
}

TEST_F(UserTable, NamesAreQuotedNeverRunAsSql) {
  Sqlite();
  // The table that the first name below would drop if its quote ended the identifier.
  ASSERT_TRUE(Run("CREATE TABLE keep (a TEXT)"));
  dvr::script::AnswerMessageBox(IDOK);
  Run({[](Dialog& d) {
         PutRows(d.GetGrid(), {{"ROOT", "x\"; DROP TABLE keep; --", "", "5"}, {"ROOT", "[é] 'q'", "", "6"}});
       },
       [](Dialog& d) { ClickOn(d, kUserTableCreate); }});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextCreated)});
  EXPECT_TRUE(Exists("keep"));
  EXPECT_TRUE(Exists("UT1_x\"; DROP TABLE keep; --"));
  EXPECT_TRUE(Exists("UT1_[é] 'q'"));
  // Made again over themselves: the drops quote the names too.
  ASSERT_TRUE(Run("CREATE TABLE keep2 (a TEXT)"));
  dvr::script::Reset();
  dvr::script::AnswerMessageBox(IDYES);
  dvr::script::AnswerMessageBox(IDOK);
  // No rows are put in: the dialog loads the names the first Create stored, so they must also
  // survive the way through the device file.
  Run({[](Dialog& d) { ClickOn(d, kUserTableCreate); }});
  EXPECT_EQ(MessageTexts().back(), SkinText(kTextCreated));
  EXPECT_TRUE(Exists("keep"));
  EXPECT_TRUE(Exists("keep2"));
}

TEST_F(UserTable, CheckAnswersForEveryStoredTable) {
  Sqlite();
  _tagUSERTABLEINFO roots[3] = {{0, "a", 1, nullptr}, {0, "b", 1, nullptr}, {0, "c", 1, nullptr}};
  wendrel_.SetUserTableElements(kDevice, roots, 3);
  // Only the last of the three exists, so an answer taken from the last table looked at, or from
  // any one found, would be caught.
  ASSERT_TRUE(Run("CREATE TABLE \"UT1_c\" (v TEXT)"));
  dvr::script::AnswerMessageBox(IDOK);
  Run({[](Dialog& d) { ClickOn(d, kUserTableCheck); }});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextTablesMissing)});

  ASSERT_TRUE(Run("CREATE TABLE \"UT1_a\" (v TEXT)"));
  ASSERT_TRUE(Run("CREATE TABLE \"UT1_b\" (v TEXT)"));
  dvr::script::Reset();
  dvr::script::AnswerMessageBox(IDOK);
  Run({[](Dialog& d) { ClickOn(d, kUserTableCheck); }});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextTablesExist)});

  // A database that cannot be opened (its folder does not exist).
  wendrel_.SetUseDatabase(kDevice, 1, 1, "C:\\nowhere\\deeper", "", "", "");
  dvr::script::Reset();
  dvr::script::AnswerMessageBox(IDOK);  // the connection's error report
  dvr::script::AnswerMessageBox(IDOK);
  Run({[](Dialog& d) { ClickOn(d, kUserTableCheck); }});
  // Stops the test before back() is called on an empty list.
  ASSERT_FALSE(MessageTexts().empty());
  // The first box is the connection's error report, whose wording the test leaves open, so only
  // the last message is compared.
  EXPECT_EQ(MessageTexts().back(), SkinText(kTextTablesMissing));
}

TEST_F(UserTable, ButtonsStandAtTheirSkinRectangles) {
  Run({[](Dialog& d) {
    // The list is written out by hand; a button added to the dialog is checked here only once its
    // ID is added.
    ExpectAtSkinRectangles(
        d, {kUserTableClose, kUserTableAdd, kUserTableDelete, kUserTableCreate, kUserTableCheck}, kPosPopupSkinSet);
    SavePicture(d, "user_table_dialog.png");
  }});
}

}  // namespace
}  // namespace corvane::pos::testing
