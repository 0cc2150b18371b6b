/*
 * Lets the user edit a device's user tables as rows of a grid and creates those tables in the
 * device's database. The stored elements become rows when the dialog opens; Create turns the rows
 * back into records, makes the tables and only then stores the records. A ROOT row has its name in
 * column 1, a SUB row in column 2, both their length in column 4, and a SUB row belongs to the
 * nearest ROOT above it. SetDevice and SetUtils have to come before DoModal, because the rows are
 * loaded while the dialog initialises. Check looks at the stored tables, not at the rows on
 * screen.
 */
#include "setup/pos/dlg_user_table.h"
#include "setup/pos/text_lines.h"

#include <cstdlib>
#include <cstring>

#include "platform/db/dialect.h"
#include "platform/ui/dialog/resources.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/number_text.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/pos/ado_connection.h"
#include "setup/pos/ado_recordset.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/pos_popup_ids.h"

using namespace corvane::pos;
using dvr::db::Backend;
using corvane::controls::NumberText;

namespace {

constexpr char kRoot[] = "ROOT";
constexpr char kSub[] = "SUB";
// A COLORREF holds blue, green, red from the high byte down, so this is red FF, green FF, blue E0:
// a pale yellow.
constexpr COLORREF kCellBackground = 0xE0FFFF;
constexpr int kColumns = 5;
// Room for Wendrel's answers, which it gives whole or not at all.
constexpr unsigned long kNamesSize = 16 * 1024;
constexpr unsigned long kStatementsSize = 64 * 1024;
constexpr unsigned long kConnectionSize = 512;
constexpr char kAskRecreate[] = "A database already exist. Are you sure to create a database newly?";


corvane::controls::SkinSource& Skin() { return corvane::controls::EngineSkin(kPosPopupSkinSet); }

// Template 139: the grid and the dialog's size (dialog units); the skin
// places the buttons.
void RegisterTemplate() {
  // The static initialiser runs once per process, so opening the dialog again does not register
  // the template twice.
  static const bool registered = [] {
    dvr::DialogTemplate dialog;
    dialog.style = WS_POPUP;
    dialog.cx = 340;
    dialog.cy = 250;
    dvr::DialogItem grid;
    grid.className = GRIDCTRL_CLASSNAME;
    grid.id = kUserTableGrid;
    grid.style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
    grid.x = 5;
    grid.y = 5;
    grid.cx = 330;
    grid.cy = 205;
    dialog.items.push_back(grid);
    dvr::ResourceTable table;
    table.dialogs.emplace_back(kUserTableTemplate, dialog);
    dvr::RegisterResources(table);
    return true;
  }();
  (void)registered;
}

// Every type other than 1 and 4 is treated as SQL Server, including 2 and 3, which CreateTables
// sends as one batch.
Backend BackendOf(int type) {
  if (type == 1) return Backend::kSqlite;
  if (type == 4) return Backend::kMariaDb;
  return dvr::db::SqlServerBackend();
}

// Copies at most N - 1 characters into a zeroed field, so the result is always terminated and a
// longer name is cut: a field of 4 would keep "ABC" of "ABCDE".
template <std::size_t N>
void PutName(char (&field)[N], const CString& text) {
  std::memset(field, 0, N);
  std::strncpy(field, text, N - 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgUserTable, CDialog)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
  ON_NOTIFY(1, kUserTableGrid, &CDlgUserTable::OnGridEdited)
  ON_NOTIFY(NM_CLICK, kUserTableGrid, &CDlgUserTable::OnGridClick)
  ON_BN_CLICKED(kUserTableClose, &CDlgUserTable::OnClose)
  ON_BN_CLICKED(kUserTableAdd, &CDlgUserTable::OnAdd)
  ON_BN_CLICKED(kUserTableDelete, &CDlgUserTable::OnDelete)
  ON_BN_CLICKED(kUserTableCreate, &CDlgUserTable::OnCreate)
  ON_BN_CLICKED(kUserTableCheck, &CDlgUserTable::OnCheck)
END_MESSAGE_MAP()

CDlgUserTable::CDlgUserTable(CWnd* pParent) : CDialog(kUserTableTemplate, pParent) {
  // The template and the grid's window class must both be registered before DoModal builds the
  // window from them.
  RegisterTemplate();
  CElementGrid::RegisterWindowClass();
}

CDlgUserTable::~CDlgUserTable() { m_Controls.DestroyAll(); }

// Both pointers are borrowed: the dialog never deletes them, so their owners must outlive it.
void CDlgUserTable::SetUtils(CWendrelExt* pWendrel, CPyrrinExt* pPyrrin) {
  m_pWendrel = pWendrel;
  m_pPyrrin = pPyrrin;
}

void CDlgUserTable::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kUserTableGrid, m_Grid);
}

BOOL CDlgUserTable::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_Grid to its window; SetUpGrid and
  // LoadElements depend on that.
  CDialog::OnInitDialog();
  COLORREF background = 0;
  if (corvane::controls::SingleSkinValue(Skin(), kPosPopupBackground, &background)) {
    m_crBackground = background;
    m_bHasBackground = TRUE;
  }
  SetUpGrid();
  CreateButtons();
  LoadElements();
  return TRUE;
}

void CDlgUserTable::SetUpGrid() {
  m_Grid.SetVirtualMode(FALSE);
  m_Grid.SetRowCount(1);
  m_Grid.SetColumnCount(kColumns);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetFixedColumnCount(0);
  for (int column = 0; column < kColumns; ++column) m_Grid.SetItemText(0, column, Skin().Text(kTextHeadings[column]));
  LOGFONT font{};
  // Starting from the grid's own font keeps its face and size, and only the italic flag changes.
  if (CFont* current = m_Grid.GetFont()) current->GetLogFont(&font);
  font.lfItalic = TRUE;
  // The pairs are the ordinary cells, the heading row and the fixed columns. All get the font, but
  // only ordinary cells get the background colour.
  for (auto [fixedRow, fixedColumn] : {std::pair{FALSE, FALSE}, {TRUE, FALSE}, {FALSE, TRUE}}) {
    CGridDefaultCell* cell = m_Grid.GetDefaultCell(fixedRow, fixedColumn);
    cell->SetFont(&font);
    if (!fixedRow && !fixedColumn) cell->SetBackColor(kCellBackground);
  }
  m_Grid.AutoSize();
  // Makes row 1, which LoadElements uses for the first record and which stays blank for typing
  // when nothing is stored.
  m_Grid.AppendElementRow();
  m_Grid.AutoSize();
}

void CDlgUserTable::CreateButtons() {
  using Type = corvane::controls::ControlType;
  CGdiHolder holder(&Skin());
  m_Controls.Build({{kUserTableClose, Type::kButton, 228, {}, m_pButtons[0]},
                    {kUserTableAdd, Type::kButton, 741, {}, m_pButtons[1]},
                    {kUserTableDelete, Type::kButton, 742, {}, m_pButtons[2]},
                    {kUserTableCreate, Type::kButton, 279, {}, m_pButtons[3]},
                    {kUserTableCheck, Type::kButton, 529, {}, m_pButtons[4]}},
                   holder, this);
}

// Writes each record as a ROOT row followed by its SUB rows. Two records, the first with two subs,
// give ROOT in row 1, SUB in rows 2 and 3, and ROOT in row 4. The pSubs arrays filled in by the
// getter belong to this method, which frees them on the failure path as well.
void CDlgUserTable::LoadElements() {
  if (!m_pWendrel) return;
  const unsigned long count = m_pWendrel->GetUserTableElementsCount(m_nDevice);
  std::vector<_tagUSERTABLEINFO> records(count);
  if (count == 0 || m_pWendrel->GetUserTableElements(m_nDevice, records.data(), count) == 0) {
    for (auto& record : records) delete[] record.pSubs;
    return;  // an empty or damaged tree: the grid stays empty
  }
  int row = 1;
  for (unsigned long i = 0; i < count; ++i) {
    const _tagUSERTABLEINFO& record = records[i];
    // The first record needs no new row, since SetUpGrid has already appended one.
    if (i > 0) {
      m_Grid.AppendElementRow();
      row = m_Grid.GetRowCount() - 1;
    }
    m_Grid.SetItemText(row, 0, kRoot);
    // strnlen stops at the end of the field, so a name that fills it without a terminator is still
    // read within bounds.
    m_Grid.SetItemText(row, 1, CString(record.szName, static_cast<int>(strnlen(record.szName, sizeof record.szName))));
    // Only a root without subs shows a length; otherwise the lengths stand on the SUB rows.
    if (record.nSubCount <= 0 || !record.pSubs) {
      m_Grid.SetItemText(row, 4, NumberText(record.nLength));
      continue;
    }
    for (int s = 0; s < record.nSubCount; ++s) {
      const _tagUSERTABLEINFO& sub = record.pSubs[s];
      m_Grid.AppendElementRow();
      row = m_Grid.GetRowCount() - 1;
      m_Grid.SetItemText(row, 0, kSub);
      m_Grid.SetItemText(row, 2, CString(sub.szName, static_cast<int>(strnlen(sub.szName, sizeof sub.szName))));
      m_Grid.SetItemText(row, 4, NumberText(sub.nLength));
    }
  }
  for (auto& record : records) delete[] record.pSubs;
  m_Grid.AutoSize();
}

// Looks at the last row only, because OnAdd appends another only after this one passes. A row of
// any kind but ROOT is checked as a SUB row.
BOOL CDlgUserTable::ValidateLastRow() {
  const int row = m_Grid.GetRowCount() - 1;
  const char* problem = nullptr;
  if (m_Grid.GetItemText(row, 0) == kRoot) {
    if (m_Grid.GetItemText(row, 1).IsEmpty()) {
      problem = "The Root_Element Field is Empty!!";
    } else if (m_Grid.GetItemText(row, 4).IsEmpty()) {
      problem = "The Element_Len Field is Empty!!";
    }
  } else if (m_Grid.GetItemText(row, 2).IsEmpty()) {
    problem = "The Sub_Element Field is Empty!!";
  } else if (m_Grid.GetItemText(row, 4).IsEmpty()) {
    problem = "The Element_Len Field is Empty!!";
  }
  if (!problem) return TRUE;
  AfxMessageBox(problem, MB_OK);
  return FALSE;
}

void CDlgUserTable::OnAdd() {
  if (ValidateLastRow()) m_Grid.AppendElementRow();
}

void CDlgUserTable::OnDelete() {
  const int row = m_Grid.GetFocusCell().row;
  // Refuses the heading row and a negative row, so only element rows can be deleted.
  if (row < m_Grid.GetFixedRowCount() || row >= m_Grid.GetRowCount()) return;
  m_Grid.DeleteRow(row);
  m_Grid.Refresh();
}

void CDlgUserTable::OnGridEdited(NMHDR* pNotify, LRESULT* pResult) {
  const int row = reinterpret_cast<const GridCellNotify*>(pNotify)->iRow;
  // The kind is read after the edit, so a row just changed from ROOT to SUB is updated as a child.
  if (m_Grid.GetItemText(row, 0) == kRoot) {
    m_Grid.UpdateRootRow(row);
  } else {
    m_Grid.UpdateChildRow(row);
  }
  if (pResult) *pResult = 0;
}

void CDlgUserTable::OnGridClick(NMHDR* /*pNotify*/, LRESULT* pResult) {
  if (pResult) *pResult = 0;
}

void CDlgUserTable::OnClose() { EndDialog(IDCANCEL); }

// Groups the rows first, then builds the records. Rows ROOT, SUB, SUB, ROOT give rootRows {1, 4}
// and subRows {{2, 3}, {}}, so the first root gets two subs and the second a null pSubs. A SUB row
// above the first ROOT is skipped.
CDlgUserTable::Elements CDlgUserTable::ElementsFromRows() {
  Elements elements;
  std::vector<std::vector<int>> subRows;  // per root, its sub rows
  std::vector<int> rootRows;
  for (int row = m_Grid.GetFixedRowCount(); row < m_Grid.GetRowCount(); ++row) {
    const CString kind = m_Grid.GetItemText(row, 0);
    if (kind == kRoot) {
      rootRows.push_back(row);
      subRows.emplace_back();
    } else if (kind == kSub && !rootRows.empty()) {
      subRows.back().push_back(row);
    }
  }
  elements.roots.resize(rootRows.size());
  elements.subs.resize(rootRows.size());
  for (size_t i = 0; i < rootRows.size(); ++i) {
    _tagUSERTABLEINFO& root = elements.roots[i];
    root = _tagUSERTABLEINFO{};
    PutName(root.szName, m_Grid.GetItemText(rootRows[i], 1));
    // atoi gives 0 for a blank cell, as on a loaded root that has subs.
    root.nLength = std::atoi(m_Grid.GetItemText(rootRows[i], 4));
    for (int row : subRows[i]) {
      _tagUSERTABLEINFO sub{};
      PutName(sub.szName, m_Grid.GetItemText(row, 2));
      sub.nLength = std::atoi(m_Grid.GetItemText(row, 4));
      elements.subs[i].push_back(sub);
    }
    root.nSubCount = static_cast<int>(elements.subs[i].size());
    // Taken after the last push_back, since growing the list could move its buffer. The pointer
    // borrows from elements.subs, so the roots are usable only as long as that Elements object
    // lives.
    root.pSubs = elements.subs[i].empty() ? nullptr : elements.subs[i].data();
  }
  return elements;
}

// Loads the device's data before asking for the connection string. Callers close the connection
// only when this returns true.
bool CDlgUserTable::OpenDatabase(CAdoConnection& connection) {
  if (!m_pWendrel) return false;
  m_pWendrel->LoadData(m_nDevice);
  char text[kConnectionSize] = {};
  if (m_pWendrel->GetConnectionString(text, sizeof text) == 0) return false;
  return connection.Open(text) != 0;
}

// Needs an open connection and a non-null m_pWendrel, which the callers see to. A query that
// cannot be run counts as a table that is absent.
bool CDlgUserTable::TableExists(CAdoConnection& connection, const std::string& name) {
  const Backend backend = BackendOf(m_pWendrel->GetDatabaseTypeEx(m_nDevice));
  CAdoRecordset recordset;
  const bool exists =
      recordset.Open(&connection, dvr::db::TableExistsQuery(backend, name).c_str(), 2, 3, -1) && !recordset.IsEOF();
  recordset.Close();
  return exists;
}

// Finds the tables already there, asks once about all of them, drops them and then creates the
// whole set. Answering No changes nothing in the database and also returns false, so OnCreate
// reports it like a failure.
bool CDlgUserTable::CreateTables(const Elements& elements) {
  CAdoConnection connection;
  if (!OpenDatabase(connection)) return false;
  const int type = m_pWendrel->GetDatabaseTypeEx(m_nDevice);
  const Backend backend = BackendOf(type);
  const auto count = static_cast<unsigned long>(elements.roots.size());
  // Zero-filled so that it is terminated text even if the call below, whose result is not looked
  // at, writes nothing.
  std::vector<char> names(kNamesSize, 0);
  m_pWendrel->GetUserTableNamesByElements(m_nDevice, names.data(), kNamesSize, elements.roots.data(), count);
  std::vector<std::string> existing;
  for (const std::string& name : SplitLines(names.data())) {
    if (TableExists(connection, name)) existing.push_back(name);
  }
  bool ok = true;
  if (!existing.empty()) {
    ok = AfxMessageBox(kAskRecreate, MB_YESNO) == IDYES;
    // ok ends the loop at the first drop that fails, and the creation is then skipped; tables
    // dropped before that stay dropped.
    for (size_t i = 0; ok && i < existing.size(); ++i) {
      ok = connection.Execute(dvr::db::DropTableStatement(backend, existing[i]).c_str(), -1) != 0;
    }
  }
  if (ok) {
    std::vector<char> statements(kStatementsSize, 0);
    ok = m_pWendrel->GetUserCreateQueryTest(m_nDevice, elements.roots.data(), count, statements.data(),
                                            kStatementsSize) != 0;
    if (ok && (type == 2 || type == 3)) {
      // One text, each statement ended as both SQL Server and the
      // servers standing in for it read it.
      std::string text;
      // Statements A and B become "A;\nB;\n" and go to the server in one call.
      for (const std::string& statement : SplitLines(statements.data())) text += statement + ";\n";
      ok = connection.Execute(text.c_str(), -1) != 0;
    } else {
      for (const std::string& statement : SplitLines(statements.data())) {
        // The first statement that fails keeps the rest from running.
        if (!ok) break;
        ok = connection.Execute(statement.c_str(), -1) != 0;
      }
    }
  }
  connection.Close();
  return ok;
}

void CDlgUserTable::OnCreate() {
  if (!ValidateLastRow()) return;
  // Kept in a local so that the sub lists behind pSubs last through both CreateTables and
  // SetUserTableElements.
  const Elements elements = ElementsFromRows();
  if (!m_pWendrel || !CreateTables(elements)) {
    AfxMessageBox(Skin().Text(kTextNotCreated), MB_OK);
    return;
  }
  // The tables exist now; a device file that refuses the tree is said, and
  // the grid keeps it for another Create (which offers to make the tables
  // anew).
  if (!m_pWendrel->SetUserTableElements(m_nDevice, elements.roots.data(),
                                        static_cast<unsigned long>(elements.roots.size()))) {
    AfxMessageBox(Skin().Text(kTextSettingsNotSaved), MB_OK);
    return;
  }
  AfxMessageBox(Skin().Text(kTextCreated), MB_OK);
}

// Reports success only if every stored table is found. No stored names, or a connection that
// cannot be opened, leaves all false and gives the message for missing tables.
void CDlgUserTable::OnCheck() {
  bool all = false;
  if (m_pWendrel) {
    std::vector<char> names(kNamesSize, 0);
    m_pWendrel->GetUserTableNames(m_nDevice, names.data(), kNamesSize);
    const std::vector<std::string> stored = SplitLines(names.data());
    CAdoConnection connection;
    if (!stored.empty() && OpenDatabase(connection)) {
      all = true;
      // Once one table is missing, the && skips the queries for the remaining names.
      for (const std::string& name : stored) all = all && TableExists(connection, name);
      connection.Close();
    }
  }
  AfxMessageBox(Skin().Text(all ? kTextTablesExist : kTextTablesMissing), MB_OK);
}

void CDlgUserTable::OnPaint() { corvane::controls::PaintBackground(this, m_bHasBackground, m_crBackground); }

void CDlgUserTable::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/) {
  // The popup has no caption to drag, so a press on its background starts the system's move loop
  // as if a title bar had been pressed.
  SendMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void CDlgUserTable::OnDestroy() {
  CDialog::OnDestroy();
  // The destructor calls DestroyAll again, so it has to bear a second call.
  m_Controls.DestroyAll();
}
