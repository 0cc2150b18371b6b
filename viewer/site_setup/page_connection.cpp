/*
 * Edits how a profile connects: to one site picked in a combo, or to several through a grid with a
 * row for each position. Show calls Refresh, which fills combo and grid from the shared profile;
 * OnSave reads them back, the grid through ReadPositions, and hands the result to CProfileStore.
 * Cameras count from 1 on the screen and from 0 in the profile, so both directions shift by one.
 * Two switches, auto login and connect type, live in a settings file and not in the profile;
 * WriteSettings stores them at the end of a save that was not refused.
 */
#include "viewer/site_setup/page_connection.h"

#include <cstdlib>
#include <cstring>

#include "platform/profile/profile.h"
#include "viewer/grid/grid_cell_combo.h"
#include "viewer/links/program_folder.h"
#include "viewer/profile/profile_store.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/skin/skin_text.h"

namespace {

// Row 0 is the header, so grid row r stands for positions[r - 1].
constexpr int kGridRows = kProfilePositions + 1;
constexpr int kGridColumns = 4;
constexpr int kColumnSite = 1;
constexpr int kColumnChoice = 2;
constexpr int kColumnList = 3;
constexpr char kSettingsSection[] = "SYSTEM";

// A field of `N` characters takes at most N - 1 of `text`: a longer key
// typed into the grid is cut rather than written past its field.
template <std::size_t N>
void CopyField(char (&field)[N], const char* text) {
  // strncpy adds no terminator when the text fills its N - 1 characters, so the last byte is set
  // by hand: 25 characters for a field of 20 leave 19 and the zero.
  std::strncpy(field, text, N - 1);
  field[N - 1] = '\0';
}

// Column 2 as a camera number from 0 to 32 (1-based; 0 names no camera);
// -1 when it holds no such number.
int ReadCameraNumber(const CString& text) {
  const char* s = text;
  while (*s == ' ') ++s;
  if (*s < '0' || *s > '9') return -1;
  // The loop stops as soon as the value passes 32, so a long row of digits cannot overflow: "999"
  // ends at 99 and gives -1. What follows the digits is ignored, so "12x" gives 12.
  long number = 0;
  while (*s >= '0' && *s <= '9' && number <= kPositionCameras) number = number * 10 + (*s++ - '0');
  return number <= kPositionCameras ? static_cast<int>(number) : -1;
}

}  // namespace

namespace lyskor {
namespace {
// The viewer's revision of the combo cell (RUNTIME_CLASS takes a bare name).
CRuntimeClass* ComboCellClass() { return RUNTIME_CLASS(CGridCellCombo); }
}  // namespace
}  // namespace lyskor

BEGIN_MESSAGE_MAP(CPageConnection, CSetupPage)
  ON_BN_CLICKED(IDC_CONN_SINGLE, &CPageConnection::OnSingleSite)
  ON_BN_CLICKED(IDC_CONN_MULTI, &CPageConnection::OnMultiSite)
  ON_BN_CLICKED(IDC_CONN_SAVE, &CPageConnection::OnSave)
  ON_BN_CLICKED(IDC_CONN_AUTOLOGIN, &CPageConnection::OnAutoLogin)
  ON_BN_CLICKED(IDC_CONN_CONNECTTYPE, &CPageConnection::OnConnectType)
END_MESSAGE_MAP()

CPageConnection::CPageConnection()
    : CSetupPage(kConnectionPageTemplate),
      m_grid(kGridRows, kGridColumns, 1, 1),
      m_bAutoLogin(0),
      m_bConnectType(0),
      m_strSettingsFile(LyskorSettingsFile()) {}


BOOL CPageConnection::Create(CWnd* parent) {
  // The template's grid control needs its window class registered before the page is created.
  lyskor::CGridCtrl::RegisterWindowClass();
  return CSetupPage::Create(parent);
}

void CPageConnection::Show(int nCmdShow) {
  ShowWindow(nCmdShow);
  // Read afresh each time the page is shown, so sites changed on another page appear here.
  if (nCmdShow == SW_SHOW) Refresh();
}

BOOL CPageConnection::OnInitDialog() {
  CDialog::OnInitDialog();
  m_comboSite.SubclassDlgItem(IDC_CONN_SITE_COMBO, this);
  m_grid.SubclassDlgItem(IDC_CONN_GRID, this);
  SetUpGrid();
  SetSkinTexts(*this, {{IDC_CONN_SINGLE, kTextSingleMode}, {IDC_CONN_MULTI, kTextMultiMode},
                       {IDC_CONN_SAVE, kTextSave}});
  if (m_pProfile) SetMode(m_pProfile->connection != 0);
  // A missing entry counts as off, and any value but 0 as on.
  m_bAutoLogin = GetPrivateProfileInt(kSettingsSection, "AUTOLOGIN", 0, m_strSettingsFile.c_str()) != 0 ? 1 : 0;
  m_bConnectType = GetPrivateProfileInt(kSettingsSection, "CONNECTTYPE", 0, m_strSettingsFile.c_str()) != 0 ? 1 : 0;
  CheckDlgButton(IDC_CONN_AUTOLOGIN, m_bAutoLogin ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_CONN_CONNECTTYPE, m_bConnectType ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CPageConnection::SetUpGrid() {
  m_grid.SetRowCount(kGridRows);
  m_grid.SetColumnCount(kGridColumns);
  m_grid.SetFixedRowCount(1);
  m_grid.SetFixedColumnCount(1);
  m_grid.SetCompareFunction(lyskor::CGridCtrl::pfnCellNumericCompare);
  m_grid.GetDefaultCell(FALSE, FALSE)->SetBackColor(RGB(255, 255, 255));
  m_grid.SetItemText(0, kColumnSite, GetSkinText(kTextSite));
  m_grid.SetItemText(0, kColumnChoice, GetSkinText(kTextCameraChoice));
  m_grid.SetItemText(0, kColumnList, GetSkinText(kTextCameraList));

  CRect client;
  m_grid.GetClientRect(&client);
  // The widths take 1 + 4 + 2 + 3 tenths: a client width of 305 gives u = 30 and columns of 30,
  // 120, 60 and 90, with 5 pixels left over.
  const int u = client.Width() / 10;
  m_grid.SetColumnWidth(0, u);
  m_grid.SetColumnWidth(kColumnSite, 4 * u);
  m_grid.SetColumnWidth(kColumnChoice, 2 * u);
  m_grid.SetColumnWidth(kColumnList, 3 * u);

  CStringArray choices;
  for (int camera = 1; camera <= kPositionCameras; ++camera) {
    CString number;
    number.Format("%d", camera);
    choices.Add(number);
  }
  choices.Add(GetSkinText(kTextAllCameras));
  choices.Add(GetSkinText(kTextListedCameras));
  for (int row = 1; row < kGridRows; ++row) {
    CString number;
    number.Format("%d", row);
    m_grid.SetItemText(row, 0, number);
    // A profile without sites is never refreshed: its rows still read as
    // showing nothing, so that its switches can be saved.
    m_grid.SetItemText(row, kColumnSite, GetSkinText(kTextNoSite));
    // The cell types come before the cast below, which relies on GetCell returning a combo cell.
    m_grid.SetCellType(row, kColumnSite, lyskor::ComboCellClass());
    m_grid.SetCellType(row, kColumnChoice, lyskor::ComboCellClass());
    static_cast<lyskor::CGridCellCombo*>(m_grid.GetCell(row, kColumnChoice))->SetOptions(choices);
  }
}

void CPageConnection::SetMode(BOOL multiSite) {
  CheckRadioButton(IDC_CONN_SINGLE, IDC_CONN_MULTI, multiSite ? IDC_CONN_MULTI : IDC_CONN_SINGLE);
  m_grid.EnableWindow(multiSite);
  m_comboSite.EnableWindow(!multiSite);
}

void CPageConnection::OnSingleSite() { SetMode(FALSE); }
void CPageConnection::OnMultiSite() { SetMode(TRUE); }
// The member follows the box click by click, so both must start equal, as OnInitDialog sees to.
void CPageConnection::OnAutoLogin() { m_bAutoLogin = !m_bAutoLogin; }
void CPageConnection::OnConnectType() { m_bConnectType = !m_bConnectType; }

void CPageConnection::Refresh() {
  // Without sites the grid keeps what SetUpGrid wrote.
  if (!m_pProfile || !m_pProfile->sites || m_pProfile->siteCount == 0) return;
  m_comboSite.ResetContent();
  CStringArray sites;
  sites.Add(GetSkinText(kTextNoSite));
  for (int i = 0; i < m_pProfile->siteCount; ++i) {
    const char* key = m_pProfile->sites[i].key;
    const int line = m_comboSite.AddString(key);
    // If no key equals the profile's single site, nothing is selected and OnSave refuses single
    // mode until one is picked.
    if (std::strcmp(key, m_pProfile->singleSiteKey) == 0) m_comboSite.SetCurSel(line);
    sites.Add(key);
  }
  for (int row = 1; row < kGridRows; ++row) {
    const POSITION_INFO& position = m_pProfile->positions[row - 1];
    auto* cell = static_cast<lyskor::CGridCellCombo*>(m_grid.GetCell(row, kColumnSite));
    if (cell) cell->SetOptions(sites);
    // A position with no key, or with one the combo cannot find, shows as having no site.
    if (position.siteKey[0] == '\0' || m_comboSite.FindString(-1, position.siteKey) == CB_ERR) {
      m_grid.SetItemText(row, kColumnSite, GetSkinText(kTextNoSite));
      m_grid.SetItemText(row, kColumnChoice, "");
      m_grid.SetItemText(row, kColumnList, "");
      continue;
    }
    m_grid.SetItemText(row, kColumnSite, position.siteKey);
    if (position.cameraCount == 0) continue;
    if (position.cameraCount == 1) {
      CString number;
      number.Format("%d", position.cameras[0] + 1);
      m_grid.SetItemText(row, kColumnChoice, number);
    } else if (position.cameraCount >= kPositionCameras) {
      m_grid.SetItemText(row, kColumnChoice, GetSkinText(kTextAllCameras));
    } else {
      m_grid.SetItemText(row, kColumnChoice, GetSkinText(kTextListedCameras));
      // Cameras 0, 4 and 7 give "1,5,8".
      CString list;
      for (int slot = 0; slot < position.cameraCount; ++slot) {
        CString number;
        number.Format(slot == 0 ? "%d" : ",%d", position.cameras[slot] + 1);
        list += number;
      }
      m_grid.SetItemText(row, kColumnList, list);
    }
  }
  m_grid.Invalidate();
}

// Returns FALSE at the first row whose cameras cannot be read, and OnSave then stores nothing.
BOOL CPageConnection::ReadPositions() {
  const CString noSite = GetSkinText(kTextNoSite);
  const CString all = GetSkinText(kTextAllCameras);
  const CString listed = GetSkinText(kTextListedCameras);
  for (int row = 1; row < kGridRows; ++row) {
    if (!m_grid.GetCell(row, kColumnSite) || !m_grid.GetCell(row, kColumnChoice) || !m_grid.GetCell(row, kColumnList))
      continue;
    POSITION_INFO& position = m_pProfile->positions[row - 1];
    const CString site = m_grid.GetItemText(row, kColumnSite);
    // Only the key is cleared; Refresh takes an empty key as no site and looks at nothing else in
    // the position.
    if (site == noSite) {
      position.siteKey[0] = '\0';
      continue;
    }
    CopyField(position.siteKey, site);
    // Slots the row does not fill must read as kNoCamera; with all cameras chosen only the count
    // is set.
    std::memset(position.cameras, kNoCamera, sizeof position.cameras);
    const CString choice = m_grid.GetItemText(row, kColumnChoice);
    if (choice == all) {
      position.cameraCount = kPositionCameras;
    } else if (choice == listed) {
      // At most the 32 numbers a position holds are read, however long
      // the typed list is.
      uint8_t numbers[kPositionCameras];
      const CString list = m_grid.GetItemText(row, kColumnList);
      const int count = CProfileStore().ParseCameraList(list, numbers, ",", kPositionCameras);
      position.cameraCount = static_cast<uint16_t>(count);
      for (int slot = 0; slot < count; ++slot) {
        // The cast to a byte turns a typed 0 into 255, so the one test below refuses 0 as well as
        // 33 and above; 1 becomes 0 and 32 becomes 31.
        position.cameras[slot] = static_cast<uint8_t>(numbers[slot] - 1);
        if (position.cameras[slot] >= kPositionCameras) return FALSE;
      }
    } else {
      // An empty cell or one that starts with other text gives -1 and is refused; 7 is stored as
      // 6.
      const int number = ReadCameraNumber(choice);
      if (number < 0) return FALSE;
      position.cameraCount = 1;
      position.cameras[0] = static_cast<uint8_t>(number - 1);
    }
  }
  return TRUE;
}

void CPageConnection::OnSave() {
  if (m_pProfile) {
    m_pProfile->connection = IsDlgButtonChecked(IDC_CONN_MULTI) == BST_CHECKED ? 1 : 0;
    if (m_pProfile->connection != 0) {
      // Leaves before the store and the settings file are written, so a refused save changes
      // neither.
      if (!ReadPositions()) {
        AfxMessageBox(GetSkinText(kTextBadPositions));
        return;
      }
    } else {
      const int line = m_comboSite.GetCurSel();
      if (line == CB_ERR) {
        AfxMessageBox(GetSkinText(kTextNoSingleSite));
        return;
      }
      CString key;
      m_comboSite.GetLBText(line, key);
      CopyField(m_pProfile->singleSiteKey, key);
    }
    // In single mode the positions go out as the profile holds them, since the grid was not read.
    CProfileStore().SavePositions(m_nIndex, m_pProfile->connection, m_pProfile->singleSiteKey, kProfilePositions,
                                  m_pProfile->positions);
  }
  WriteSettings();
}

void CPageConnection::WriteSettings() {
  // Stored as "1" or "0", which GetPrivateProfileInt reads back in OnInitDialog.
  WritePrivateProfileString(kSettingsSection, "AUTOLOGIN", m_bAutoLogin ? "1" : "0", m_strSettingsFile.c_str());
  WritePrivateProfileString(kSettingsSection, "CONNECTTYPE", m_bConnectType ? "1" : "0", m_strSettingsFile.c_str());
}
