// The POS page's database, item search and XML parser tabs, driven by
// clicks, scripted message boxes and dialogs, on real SQLite files (the
// Access databases of this suite).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/eventually.h"
#include "platform/ui/window/find_window.h"
#include "setup/pos/dlg_item_search.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_tab_ids.h"
#include "setup/pos/dlg_pos_test_support.h"
#include "setup/pos/pos_popup_ids.h"

namespace corvane::pos::testing {
namespace {

namespace fs = std::filesystem;
using dvr::testing::Eventually;

// Drives the POS page through its database, item search and XML parser tabs and checks what ends
// up on screen, in the stored device records and in real SQLite files. A case first writes its
// device records, then gives the page a list of steps and runs DoModal, which works through the
// steps and returns how the page ended. Message boxes and file dialogs take their answers from a
// script shared by the whole process, so answers have to be queued before the press that raises
// them. Checks inside a step see live controls; checks after DoModal read the records back through
// new wrapper objects. A step that opens a popup has to end there, because the next step works
// inside that popup.
constexpr char kDbFolder[] = "C:\\PosDb";
// The page is given only the folder and adds the file name itself, here for device 1, so this has
// to stay kDbFolder plus that name.
constexpr char kDbFile[] = "C:\\PosDb\\PosDevice1.mdb";

// Reads in binary mode so that files can be compared byte for byte. A file that cannot be opened
// gives an empty string, not a failure.
std::string Bytes(const std::string& windowsPath) {
  std::ifstream in(Host(windowsPath), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs SQL on a database file; the rows of a query's first column.
std::vector<std::string> Sql(const std::string& windowsPath, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  // SQLite creates a missing file by default, so a wrong path shows up as a database without
  // tables rather than as an error here. Check that a file is absent with FileExists or
  // fs::exists, not with this helper.
  EXPECT_EQ(sqlite3_open(Host(windowsPath).string().c_str(), &db), SQLITE_OK);
  // The result code is dropped: a statement that fails just adds no rows. An empty result
  // therefore proves an empty table only when Tables has shown that the table exists.
  sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int, char** values, char**) {
        // A NULL column arrives as a null pointer and becomes an empty string. Returning 0 lets
        // the query go on; any other value would stop it.
        static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "");
        return 0;
      },
      &rows, nullptr);
  // Needed even when opening failed, since SQLite hands out a handle in that case too.
  sqlite3_close(db);
  return rows;
}

// Sorted by name, so the result can be compared with a fixed list whatever order the tables were
// made in.
std::vector<std::string> Tables(const std::string& windowsPath) {
  return Sql(windowsPath, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
}

using Texts = std::vector<std::string>;

// Presses the button with the message boxes it raises answered in order;
// the texts they showed.
Texts PressAnswering(CDlgPos& page, UINT id, std::initializer_list<int> answers) {
  // Clears answers and texts left by earlier presses, so the result holds only what this press
  // raised. Anything the caller still wants from MessageTexts must be read before this.
  dvr::script::Reset();
  for (int answer : answers) dvr::script::AnswerMessageBox(answer);
  Press(page, id);
  return MessageTexts();
}

void Type(CDlgPos& page, UINT id, const char* text) { page.GetControl(id)->SetWindowText(text); }

void Tick(CDlgPos& page, UINT id, bool ticked) {
  // BM_SETCHECK changes the mark without notifying the page. The press that follows is what makes
  // the page act on the new state.
  page.GetControl(id)->SendMessage(BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED);
  Press(page, id);
}

// Device 1 keeps its transactions in an Access file in C:\PosDb.
void UseAccess(int device = 1) {
  // Comes before the wrappers are used, so that relative paths resolve against the program folder,
  // where the page keeps its device files.
  SetCurrentDirectory(kProgramFolder);
  CPyrrinExt pyrrin;
  pyrrin.SetUseDatabase(device, 1);
  CWendrelExt wendrel;
  wendrel.SetUseDatabase(device, 1, 1, kDbFolder, nullptr, nullptr, nullptr);
  // Creating a database does not create its folder: a missing one ends in "Error, create a
  // database!!", as RefusedAndFailedCreatesSayNothingSucceeded shows.
  fs::create_directories(Host(kDbFolder));
}

class PosTabs : public PosPageTest {};

// Type 0 shows neither group of fields, type 1 only the file fields, and types 2 to 4 only the
// server fields. The common controls appear from type 1 on.
TEST_F(PosTabs, EachDatabaseTypeShowsItsFields) {
  PutDevices({1}, {1});
  const std::set<UINT> server = {13073, 13074, 13075, 13076, 13077, 13078, 13079, 13080};
  const std::set<UINT> file = {13083, 13084, 13085, 13086};
  const std::set<UINT> common = {13081, 13082, 13238};
  Page page;
  page.steps = {[&](Page& p) {
    Press(p, kPosTab3Id);
    for (int type = 0; type <= 4; ++type) {
      SCOPED_TRACE(type);
      Choose(p, kPosDatabaseKindId, type);
      for (UINT id : server) EXPECT_EQ(Visible(p.GetControl(id)), type >= 2) << id;
      for (UINT id : file) EXPECT_EQ(Visible(p.GetControl(id)), type == 1) << id;
      for (UINT id : common) {
        // An id in this set without a control on the page is skipped, whereas the ids in the other
        // two sets must all exist.
        if (p.GetControl(id)) {
          EXPECT_EQ(Visible(p.GetControl(id)), type >= 1) << id;
        }
      }
      // Checked for every type, 0 included: the tool does not depend on the database choice.
      EXPECT_TRUE(Visible(p.GetControl(kPosTransactionToolId)));
    }
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(PosTabs, AccessCreateMakesTheFileAndTableAndAsksBeforeReplacingIt) {
  PutDevices({1}, {1});
  UseAccess();
  Page page;
  page.steps = {[&](Page& p) {
    Press(p, kPosTab3Id);
    // The tab loads the folder that UseAccess stored, so the first create runs without typing a
    // path.
    EXPECT_EQ(TextOf(p.GetControl(kPosDatabasePathId)), kDbFolder);
    // New: the file and its table, and success.
    EXPECT_EQ(PressAnswering(p, kPosCreateDatabaseId, {IDOK}), Texts{"Database is successfully created."});
    EXPECT_EQ(Tables(kDbFile), Texts{"PosDevice1"});
    // A marker row: 7 is still there if the table was kept and gone if it was made again.
    Sql(kDbFile, "INSERT INTO PosDevice1 (Channel) VALUES (7)");

    // Both exist: keeping the file and the table runs nothing more.
    EXPECT_EQ(PressAnswering(p, kPosCreateDatabaseId, {IDNO, IDNO}),
              (Texts{"A database already exist. Are you sure to create a database newly?",
                     "A table already exist. Are you sure to create a table newly?"}));
    EXPECT_EQ(Sql(kDbFile, "SELECT Channel FROM PosDevice1"), Texts{"7"});

    // Yes to the table: dropped and made again, empty.
    EXPECT_EQ(PressAnswering(p, kPosCreateDatabaseId, {IDNO, IDYES, IDOK}).back(), "Database is successfully created.");
    // The table has to be seen first, because the query on the next line would also give no rows
    // if the table were missing.
    EXPECT_EQ(Tables(kDbFile), Texts{"PosDevice1"});
    EXPECT_TRUE(Sql(kDbFile, "SELECT Channel FROM PosDevice1").empty());

    // Connect finds the table.
    EXPECT_EQ(PressAnswering(p, kPosConnectDatabaseId, {IDOK}), Texts{"Database is successfully connected."});
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(PosTabs, RefusedAndFailedCreatesSayNothingSucceeded) {
  PutDevices({1}, {1});
  UseAccess();
  Page page;
  page.steps = {[&](Page& p) {
    Press(p, kPosTab3Id);
    // A path without a drive: refused, nothing made, nothing stored.
    Type(p, kPosDatabasePathId, "PosDb");
    EXPECT_EQ(PressAnswering(p, kPosCreateDatabaseId, {IDOK}), Texts{"Error, the path name is invalid!!"});
    EXPECT_FALSE(FileExists(kDbFile));
    // A new reader loads the record from disk, which still has the folder from UseAccess and not
    // the refused "PosDb".
    CWendrelExt reader;
    ASSERT_TRUE(reader.LoadData(1));
    char path[260] = {};
    reader.GetDatabasePath(path, sizeof path);
    EXPECT_STREQ(path, kDbFolder);

    // A folder that does not exist: the file cannot be made.
    Type(p, kPosDatabasePathId, "C:\\Missing\\Folder");
    EXPECT_EQ(PressAnswering(p, kPosCreateDatabaseId, {IDOK}), Texts{"Error, create a database!!"});

    // A file that is no database: its table statement fails, and that is
    // no success.
    Type(p, kPosDatabasePathId, kDbFolder);
    // 4096 bytes of 'x' lack the header SQLite looks for, so the file can be opened but the first
    // statement on it fails.
    PutFile(kDbFile, std::string(4096, 'x'));
    // No to making the file anew, then the wrappers' report and the error.
    EXPECT_EQ(PressAnswering(p, kPosCreateDatabaseId, {IDNO, IDOK, IDOK}).back(), "Error, create a database!!");
    // The failed create must leave the user's file untouched, since the answer was not to make it
    // anew.
    EXPECT_EQ(Bytes(kDbFile), std::string(4096, 'x'));

    // A server type with a server that refuses: one report, then the error.
    dvr::script::Reset();
    Choose(p, kPosDatabaseKindId, 2);
    // SQL Server writes a port after a comma, so this is port 1 on the local machine, where no
    // server is expected to answer.
    Type(p, kPosDatabaseServerId, "127.0.0.1,1");
    Type(p, kPosDatabaseNameId, "pos");
    Type(p, kPosDatabaseUserId, "sa");
    // ';' and '}' are the characters that delimit values in a connection string, so the password
    // also exercises its quoting.
    Type(p, kPosDatabasePasswordId, "x;}");
    ExpectCreateRefused(p);

    // MySql connect without a database name.
    Choose(p, kPosDatabaseKindId, 4);
    // Server, user and password stay filled in, so only the missing name can cause the message. It
    // is the only box, with no connection error beside it.
    Type(p, kPosDatabaseNameId, "");
    EXPECT_EQ(PressAnswering(p, kPosConnectDatabaseId, {IDOK}), Texts{"Insert Database name..!!"});
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Both folders exist beforehand, so a refusal can only come from the path's characters and not
// from a missing folder.
TEST_F(PosTabs, FoldersWithQuotesAndSemicolons) {
  PutDevices({1}, {1});
  UseAccess();
  fs::create_directories(Host("C:\\Pos'Db"));
  fs::create_directories(Host("C:\\Pos;Db"));
  Page page;
  page.steps = {[&](Page& p) {
    Press(p, kPosTab3Id);
    // A quote is only a character of the path.
    Type(p, kPosDatabasePathId, "C:\\Pos'Db");
    EXPECT_EQ(PressAnswering(p, kPosCreateDatabaseId, {IDOK}), Texts{"Database is successfully created."});
    EXPECT_EQ(Tables("C:\\Pos'Db\\PosDevice1.mdb"), Texts{"PosDevice1"});
    // A ';' would end the path early in the connection string and reach
    // another file: refused, and nothing is made anywhere.
    Type(p, kPosDatabasePathId, "C:\\Pos;Db");
    EXPECT_EQ(PressAnswering(p, kPosCreateDatabaseId, {IDOK}), Texts{"Error, the path name is invalid!!"});
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_TRUE(fs::is_empty(Host("C:\\Pos;Db")));
  // "C:\Pos" is what would be left of "C:\Pos;Db" if the connection string were cut at the ';'.
  EXPECT_FALSE(fs::exists(Host("C:\\Pos")));
}

// The first two steps each end with a refused OK. The page staying open is what lets the next step
// run and look at the message.
TEST_F(PosTabs, TypedSettingsAreStoredByOkAndAnInvalidPathKeepsThePageOpen) {
  PutDevices({1}, {1});
  Page page;
  page.steps = {[&](Page& p) {
                  Press(p, kPosTab3Id);
                  Choose(p, kPosDatabaseKindId, 1);
                  Type(p, kPosDatabasePathId, "nodrive");
                  dvr::script::AnswerMessageBox(IDOK);
                  Press(p, kPosOkId);
                },
                [&](Page& p) {
                  EXPECT_EQ(MessageTexts(), Texts{"Error, the path name is invalid!!"});
                  // Tab 3 is the database tab: the refusal leaves the user at the field to be
                  // corrected.
                  EXPECT_EQ(p.GetCurTab(), 3);
                  // Leaving the tab is refused the same way.
                  dvr::script::AnswerMessageBox(IDOK);
                  Press(p, kPosTab4Id);
                  EXPECT_EQ(p.GetCurTab(), 3);
                  // With type 4 the invalid path no longer counts: the next OK complains about the
                  // database name only.
                  Choose(p, kPosDatabaseKindId, 4);
                  Type(p, kPosDatabaseServerId, "db.local:3307");
                  // A ';' in the name is refused as a path's is; quotes are
                  // only text.
                  Type(p, kPosDatabaseNameId, "x'; DROP TABLE keep; --");
                  Type(p, kPosDatabaseUserId, "pos");
                  Type(p, kPosDatabasePasswordId, "p;w}d");
                  dvr::script::Reset();
                  dvr::script::AnswerMessageBox(IDOK);
                  Press(p, kPosOkId);
                },
                [&](Page& p) {
                  EXPECT_EQ(MessageTexts(), Texts{"Error, the database name is invalid!!"});
                  EXPECT_EQ(p.GetCurTab(), 3);
                  Type(p, kPosDatabaseNameId, "x' DROP TABLE keep --");
                  Press(p, kPosOkId);
                }};
  EXPECT_EQ(page.DoModal(), IDOK);
  // Read after the page has closed, so these values come from the stored record and not from the
  // controls.
  CWendrelExt reader;
  ASSERT_TRUE(reader.LoadData(1));
  EXPECT_EQ(reader.GetDatabaseType(), 4);
  char text[260] = {};
  reader.GetDatabaseServer(text, sizeof text);
  EXPECT_STREQ(text, "db.local:3307");
  reader.GetDatabaseName(text, sizeof text);
  EXPECT_STREQ(text, "x' DROP TABLE keep --");
  reader.GetDatabasePassword(text, sizeof text);
  // Unlike the name, a password may hold ';' and '}', and it must come back unchanged.
  EXPECT_STREQ(text, "p;w}d");
  CPyrrinExt pyrrin;
  pyrrin.LoadDevice(1);
  // The flag that the device uses a database is read through CPyrrinExt and the settings through
  // CWendrelExt, so OK has to store both.
  EXPECT_NE(pyrrin.GetUseDatabase(1), 0);
}

// Writes 10000 rows of 200 characters, about 2 MB, and deletes all but Ids 1 to 5. SQLite normally
// keeps the freed pages in the file, so it stays large until it is compacted.
void MakeBloatedTable(const std::string& file) {
  Sql(file,
      "CREATE TABLE PosDevice1 (Id INTEGER PRIMARY KEY, TransactionText TEXT);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
      "INSERT INTO PosDevice1 SELECT i, printf('%0200d', i) FROM n;"
      "DELETE FROM PosDevice1 WHERE Id > 5;");
}

TEST_F(PosTabs, CompactShrinksTheDatabaseUnlessTheCaptureProgramRuns) {
  PutDevices({1}, {1});
  UseAccess();
  MakeBloatedTable(kDbFile);
  const auto bloated = fs::file_size(Host(kDbFile));
  // A window titled as the text capture program: it holds the database.
  HWND capture = CreateWindowEx(0, "STATIC", "Ulvane", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(capture, HWND());
  Page page;
  page.steps = {[&](Page& p) {
    Press(p, kPosTab3Id);
    const std::string before = Bytes(kDbFile);
    EXPECT_EQ(PressAnswering(p, kPosCompactDatabaseId, {IDOK}), Texts{"The database is using now!"});
    // The refusal comes before the file is touched, so it is identical to the byte.
    EXPECT_EQ(Bytes(kDbFile), before);

    DestroyWindow(capture);
    EXPECT_EQ(PressAnswering(p, kPosCompactDatabaseId, {IDOK}), Texts{"Database is successfully compacted."});
    EXPECT_LT(fs::file_size(Host(kDbFile)), bloated);
    // The five rows that survived the delete must also survive compacting; a smaller file alone
    // could mean lost data.
    EXPECT_EQ(Sql(kDbFile, "SELECT count(*) FROM PosDevice1"), Texts{"5"});
    // Nothing else is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Host(kDbFolder)), fs::directory_iterator()), 1);

    // A file that is no database is left as it was.
    PutFile(kDbFile, "not a database");
    EXPECT_EQ(PressAnswering(p, kPosCompactDatabaseId, {IDOK}), Texts{"Error, compact a database!!"});
    EXPECT_EQ(Bytes(kDbFile), "not a database");
    // Still one entry, so the failed attempt leaves no working file in the folder either.
    EXPECT_EQ(std::distance(fs::directory_iterator(Host(kDbFolder)), fs::directory_iterator()), 1);
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(PosTabs, TheTransactionToolStartsOnce) {
  PutDevices({1}, {1});
  Page page;
  page.steps = {[&](Page& p) {
    Press(p, kPosTab3Id);
    Press(p, kPosTransactionToolId);
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // The tool's window appears some time after the press, so the case waits for it instead of
  // looking once.
  ASSERT_TRUE(Eventually([] { return FindWindow(nullptr, "Marrisk") != nullptr; }));
  PostMessage(FindWindow(nullptr, "Marrisk"), WM_CLOSE, 0, 0);
  // Waits until the window is gone, so the tool does not stay open into later cases and the log is
  // read after it closed.
  ASSERT_TRUE(Eventually([] { return FindWindow(nullptr, "Marrisk") == nullptr; }));
  std::ifstream in(dvr::SystemRoot() / "Marrisk.log");
  int opened = 0;
  // Counts lines that begin with "open ": rfind from position 0 can match only at the start. A
  // second start would make the count 2.
  for (std::string line; std::getline(in, line);) opened += line.rfind("open ", 0) == 0;
  EXPECT_EQ(opened, 1);
}

// The link is the number of another element counted from 1, and 0 means no link. The braces clear
// the fields that are not set here.
_tagITEMSEARCHINFO Element(const char* name, std::int16_t link) {
  _tagITEMSEARCHINFO e{};
  std::snprintf(e.szName, sizeof e.szName, "%s", name);
  e.byKind = 2;
  e.nLink = link;
  return e;
}

TEST_F(PosTabs, DeletingAnItemSearchElementRenumbersTheRowsAndTheirLinks) {
  PutDevices({1}, {1});
  {
    CWendrelExt wendrel;
    // "second" links to number 3, "third", and "third" to number 1, "first". Deleting "first" thus
    // tests both a link that must move and one that must be cleared.
    const _tagITEMSEARCHINFO three[3] = {Element("first", 0), Element("second", 3), Element("third", 1)};
    wendrel.SetItemSearchElement(1, three, 3);
  }
  Page page;
  page.steps = {
      [](Page& p) {
        Press(p, kPosTab4Id);
        EXPECT_EQ(Rows(p.GetControl(kPosItemListId)), (Texts{"first", "second", "third"}));
        // Nothing chosen: text 756.
        EXPECT_EQ(PressAnswering(p, kPosDeleteItemId, {IDOK}), Texts{Vizedod_54(kTextNoDeviceChosen, 1)});
        SelectRow(p.GetControl(kPosItemListId), 0);
        Press(p, kPosDeleteItemId);
        // Last in its step, because the popup it opens is handled by the next one.
        ClickOn(p.GetControl(kPosNewItemId));
      },
      [](Page& p) {
        auto* popup = dynamic_cast<CDlgItemSearch*>(CWnd::FromHandle(::GetActiveWindow()));
        // The popup may not be active yet; the step then asks to be run again instead of failing.
        if (!popup) return p.RunAgainLater();
        popup->GetDlgItem(kItemName)->SetWindowText("fourth");
        // Sends the popup the notification its OK button would send: the button's id and click
        // code in one parameter, its handle in the other.
        popup->SendMessage(WM_COMMAND, MAKEWPARAM(kItemOk, BN_CLICKED),
                           static_cast<LPARAM>(static_cast<std::uint32_t>(popup->GetDlgItem(kItemOk)->m_hWnd)));
      },
      [](Page& p) {
        auto* list = static_cast<CListCtrl*>(p.GetControl(kPosItemListId));
        EXPECT_EQ(Rows(list), (Texts{"second", "third", "fourth"}));
        // Each row carries its element number, counted from 1. After one deletion and one addition
        // rows 0 to 2 must hold 1 to 3, without a gap or a repeat.
        for (int r = 0; r < 3; ++r) EXPECT_EQ(list->GetItemData(r), static_cast<DWORD_PTR>(r + 1));
        Press(p, kPosOkId);
      }};
  EXPECT_EQ(page.DoModal(), IDOK);
  CWendrelExt reader;
  ASSERT_EQ(reader.GetItemSearchElementsCount(1), 3u);
  std::vector<std::pair<std::string, int>> stored;
  for (unsigned i = 0; i < 3; ++i) {
    _tagITEMSEARCHINFO e{};
    ASSERT_TRUE(reader.GetItemSearchElementByIndex(1, i, &e));
    stored.emplace_back(e.szName, e.nLink);
  }
  // "second" linked to "third", now number 2; "third" linked to the
  // deleted "first".
  EXPECT_EQ(stored, (std::vector<std::pair<std::string, int>>{{"second", 2}, {"third", 0}, {"fourth", 0}}));
}

TEST_F(PosTabs, ADoubleClickEditsTheChosenElement) {
  PutDevices({1}, {1});
  {
    CWendrelExt wendrel;
    const _tagITEMSEARCHINFO two[2] = {Element("first", 0), Element("second", 1)};
    wendrel.SetItemSearchElement(1, two, 2);
  }
  Page page;
  page.steps = {
      [](Page& p) {
        Press(p, kPosTab4Id);
        SelectRow(p.GetControl(kPosItemListId), 1);
        // Posted, so that the popup's modal loop runs the next step; the
        // notification outlives this step.
        static NMHDR click;
        // The header names the list as sender, with its id and the double-click code, just as the
        // list itself would report it.
        click = NMHDR{p.GetControl(kPosItemListId)->m_hWnd, kPosItemListId, static_cast<UINT>(NM_DBLCLK)};
        p.PostMessage(WM_NOTIFY, kPosItemListId, reinterpret_cast<LPARAM>(&click));
      },
      [](Page& p) {
        auto* popup = dynamic_cast<CDlgItemSearch*>(CWnd::FromHandle(::GetActiveWindow()));
        if (!popup) return p.RunAgainLater();
        CString name;
        popup->GetDlgItem(kItemName)->GetWindowText(name);
        // Row 1, counted from 0, was chosen, so the popup must open with that element's name and
        // not the first one's.
        EXPECT_EQ(std::string(name.GetString()), "second");
        popup->GetDlgItem(kItemName)->SetWindowText("renamed");
        popup->SendMessage(WM_COMMAND, MAKEWPARAM(kItemOk, BN_CLICKED),
                           static_cast<LPARAM>(static_cast<std::uint32_t>(popup->GetDlgItem(kItemOk)->m_hWnd)));
      },
      [](Page& p) {
        EXPECT_EQ(Rows(p.GetControl(kPosItemListId)), (Texts{"first", "renamed"}));
        Press(p, kPosTab1Id);  // leaving the tab stores it
      }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  _tagITEMSEARCHINFO e{};
  // Index 1 is the second element, counted from 0. Its link to element 1 must survive the
  // renaming.
  ASSERT_TRUE(CWendrelExt().GetItemSearchElementByIndex(1, 1, &e));
  EXPECT_STREQ(e.szName, "renamed");
  EXPECT_EQ(e.nLink, 1);
}

// Device 1 uses XML and two user tables, made in its Access file.
void PutUserTables() {
  UseAccess();
  SetCurrentDirectory(kProgramFolder);
  CPyrrinExt pyrrin;
  // Without this the XML parser tab does not list the device, as
  // LeavingTheXmlTabWithoutAnXmlDeviceWritesNothing shows.
  pyrrin.SetUseXML(1, 1);
  CWendrelExt wendrel;
  ASSERT_TRUE(wendrel.CreateDatabase(1, 1, ""));
  _tagUSERTABLEINFO roots[2] = {};
  std::snprintf(roots[0].szName, sizeof roots[0].szName, "Header");
  roots[0].nLength = 10;
  std::snprintf(roots[1].szName, sizeof roots[1].szName, "Total");
  roots[1].nLength = 12;
  char text[2048] = {};
  ASSERT_GT(wendrel.GetUserCreateQueryTest(1, roots, 2, text, sizeof text), 0u);
  // One statement a line.
  std::string statements = text;
  // SQLite treats a line break as mere white space, so each one becomes the ';' that separates
  // statements.
  std::replace(statements.begin(), statements.end(), '\n', ';');
  Sql(kDbFile, statements);
  wendrel.SetUserTableElements(1, roots, 2);
  // Makes sure that both tables really exist; otherwise a later check that they were dropped would
  // prove nothing.
  ASSERT_EQ(Tables(kDbFile).size(), 2u);
}

// The record holds the user tables' definitions, so dropping has to come first. Unticking only
// disables the button; the tables and the record go when OK is pressed.
TEST_F(PosTabs, ClearingUserTablesDropsThemBeforeTheirRecordGoes) {
  PutDevices({1}, {1});
  PutUserTables();
  Page page;
  page.steps = {[](Page& p) {
    Press(p, kPosTab6Id);
    EXPECT_TRUE(Enabled(p.GetControl(kPosUserTablesId)));
    Tick(p, kPosUseUserTablesId, false);
    EXPECT_FALSE(Enabled(p.GetControl(kPosUserTablesId)));
    Press(p, kPosOkId);
  }};
  EXPECT_EQ(page.DoModal(), IDOK);
  EXPECT_TRUE(Tables(kDbFile).empty());
  EXPECT_EQ(CWendrelExt().GetUserTableElementsCount(1), 0u);
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(PosTabs, UserTablesThatCannotBeDroppedKeepTheirRecord) {
  PutDevices({1}, {1});
  PutUserTables();
  Page page;
  page.steps = {[](Page& p) {
    Press(p, kPosTab6Id);
    fs::remove(Host(kDbFolder) / "PosDevice1.mdb");
    // fs::remove deletes a folder only when it is empty, hence the file first. Without the folder,
    // no new file can be made in the old one's place either.
    fs::remove(Host(kDbFolder));
    Tick(p, kPosUseUserTablesId, false);
    // The wrappers' report, then the error.
    EXPECT_EQ(PressAnswering(p, kPosOkId, {IDOK, IDOK}).back(), "Error, connect to a database!!");
    // The tick comes back, so the page again agrees with the record, which still has its two
    // elements.
    EXPECT_EQ(p.GetControl(kPosUseUserTablesId)->SendMessage(BM_GETCHECK), BST_CHECKED);
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(CWendrelExt().GetUserTableElementsCount(1), 2u);
}

// Tab 3 makes device 1 current, and tab 6 then has no device to show. Leaving tab 6 must not store
// its empty fields to the device that is still current.
TEST_F(PosTabs, LeavingTheXmlTabWithoutAnXmlDeviceWritesNothing) {
  PutDevices({1}, {1});
  UseAccess();
  CWendrelExt().SetXmlParserFile(1, "C:\\Xsl\\db.xsl");
  // Taken after all the setup, so any later difference comes from the page.
  const std::string before = Bytes(DeviceFile(1));
  Page page;
  page.steps = {[](Page& p) {
    Press(p, kPosTab3Id);
    EXPECT_EQ(p.GetCurDevice(), 1);
    Press(p, kPosTab6Id);
    EXPECT_TRUE(Entries(p.GetControl(kPosXmlDeviceId)).empty());
    Press(p, kPosTab1Id);
    Press(p, kPosApplyId);
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(Bytes(DeviceFile(1)), before);
}

TEST_F(PosTabs, XmlFilesAreChosenAndStored) {
  PutDevices({1}, {1});
  SetCurrentDirectory(kProgramFolder);
  CPyrrinExt().SetUseXML(1, 1);
  PutFile("C:\\Xsl\\text.xsl", "<xsl/>");
  PutFile("C:\\Xsl\\db.xsl", "<xsl/>");
  // Dialog answers are used in the order they are queued: the first goes to the text file's
  // button, the second to the database file's.
  dvr::script::AnswerFile(dvr::script::Kind::kOpenFile, "C:\\Xsl\\text.xsl");
  dvr::script::AnswerFile(dvr::script::Kind::kOpenFile, "C:\\Xsl\\db.xsl");
  Page page;
  page.steps = {[](Page& p) {
    Press(p, kPosTab6Id);
    EXPECT_EQ(Entries(p.GetControl(kPosXmlDeviceId)), Texts{"dev1"});
    // The second file's button stays disabled until its box is ticked, so the tick has to come
    // before that press.
    EXPECT_FALSE(Enabled(p.GetControl(kPosDbXmlBrowseId)));
    Press(p, kPosXmlBrowseId);
    Tick(p, kPosUseDbXmlId, true);
    EXPECT_TRUE(Enabled(p.GetControl(kPosDbXmlBrowseId)));
    EXPECT_TRUE(Enabled(p.GetControl(kPosDbXmlInfoId)));
    Press(p, kPosDbXmlBrowseId);
    Press(p, kPosOkId);
  }};
  EXPECT_EQ(page.DoModal(), IDOK);
  const auto asked = dvr::script::Asked();
  // One dialog for each browse press, and none from ticking the box or pressing OK.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].title, "Select File");
  EXPECT_NE(asked[0].flags & OFN_FILEMUSTEXIST, 0u);
  char path[260] = {};
  CPyrrinExt pyrrin;
  // Both wrappers have a getter of this name, but for different files: CPyrrinExt gives the first
  // one chosen, CWendrelExt the one for the database.
  pyrrin.GetXmlParserFile(1, path, sizeof path);
  EXPECT_STREQ(path, "C:\\Xsl\\text.xsl");
  CWendrelExt().GetXmlParserFile(1, path, sizeof path);
  EXPECT_STREQ(path, "C:\\Xsl\\db.xsl");
}

}  // namespace
}  // namespace corvane::pos::testing
