// The POS page's tab 6: the XML parser files of a device (the text capture
// program's and the database's), and its user tables.
#include "setup/pos/pos_xml_tab.h"

#include <string>

#include "outside/pyrrin/pyrrin.h"
#include "outside/wendrel/wendrel.h"
#include "setup/controls/skin_combo.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/pos/ado_connection.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_tab_ids.h"
#include "setup/pos/dlg_user_table.h"
#include "setup/pos/text_lines.h"

using namespace corvane::pos;

namespace {

constexpr int kPathSize = 260;
constexpr int kStatementSize = 2048;
constexpr int kStringSize = 512;
constexpr char kConnectFailed[] = "Error, connect to a database!!";

}  // namespace

// A control the skin does not define counts as unchecked.
BOOL CPosXmlTab::IsChecked(UINT nId) {
  CWnd* check = PageControl(nId);
  return check && check->GetSafeHwnd() && check->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

void CPosXmlTab::EnableControl(UINT nId, BOOL bEnable) {
  if (CWnd* control = PageControl(nId); control && control->GetSafeHwnd()) control->EnableWindow(bEnable);
}

void CPosXmlTab::Enter() {
  // The combo may fall back to its first entry, so the device is read back from it and made
  // current only after its settings are loaded.
  FillDeviceCombo(Control<CSkinCombo>(kPosXmlDeviceId), 6);
  const int device = ComboDevice(kPosXmlDeviceId);
  if (device < 0) return;  // no XML device: nothing is loaded, so nothing is stored
  Data().LoadData(device);
  LoadSettings(device);
  SetCurDevice(device);
}

// Fills the controls and records in m_nXmlDevice which device they describe. StoreSettings relies
// on that, because the combo has already moved on by the time a device change is handled.
void CPosXmlTab::LoadSettings(int nDevice) {
  char path[kPathSize] = {};
  Devices().GetXmlParserFile(nDevice, path, sizeof path);
  SetPosTabText(kPosXmlFileId, path);
  m_bXmlLoaded = TRUE;
  m_nXmlDevice = nDevice;
  const BOOL useParser = Data().GetUseXmlParser(nDevice) != 0;
  // The buffer still holds the text capture program's file. Without this reset, that path would
  // appear in the database field whenever the database parser is off.
  path[0] = '\0';
  if (useParser) Data().GetXmlParserFile(nDevice, path, sizeof path);
  SetPosTabText(kPosDbXmlFileId, path);
  if (CWnd* check = PageControl(kPosUseDbXmlId); check && check->GetSafeHwnd()) {
    check->SendMessage(BM_SETCHECK, useParser ? BST_CHECKED : BST_UNCHECKED);
  }
  EnableControl(kPosDbXmlBrowseId, useParser);
  EnableControl(kPosDbXmlInfoId, useParser);
  const BOOL useTables = Data().GetUseUserTable(nDevice) != 0;
  if (CWnd* check = PageControl(kPosUseUserTablesId); check && check->GetSafeHwnd()) {
    check->SendMessage(BM_SETCHECK, useTables ? BST_CHECKED : BST_UNCHECKED);
  }
  EnableControl(kPosUserTablesId, useTables);
}

BOOL CPosXmlTab::StoreSettings() {
  // Only the device whose settings the tab shows gets them.
  if (!m_bXmlLoaded || m_nXmlDevice < 1) return TRUE;
  // Taken from m_nXmlDevice and not from the combo, which may already show the next device.
  const int device = m_nXmlDevice;
  // The text is a temporary CString that lives until the call ends. Keeping its GetString()
  // pointer in a variable would leave it dangling.
  Devices().SetXmlParserFile(device, PosTabText(kPosXmlFileId).GetString());
  Data().SetXmlParserFile(device, IsChecked(kPosUseDbXmlId) ? PosTabText(kPosDbXmlFileId).GetString() : "");
  // Only an unchecked box with tables still on record goes on to the drop. Both file settings are
  // already handed over at this point, so a failed drop below does not take them back.
  if (IsChecked(kPosUseUserTablesId) || Data().GetUserTableElementsCount(device) < 1) return TRUE;
  // The record of the tables goes only with the tables themselves.
  Data().LoadData(device);
  char connectionString[kStringSize] = {};
  char drops[kStatementSize] = {};
  CAdoConnection connection;
  // Each step runs only if the one before succeeded, so the database is opened only when there are
  // both a connection string and drop statements.
  bool dropped = Data().GetConnectionString(connectionString, sizeof connectionString) &&
                 Data().GetUserDropQueryEx(device, drops, sizeof drops) && connection.Open(connectionString);
  if (dropped) {
    // Type 1 gets one Execute per line and stops at the first failure: with three lines and the
    // second failing, the third is never sent. Other types get the whole text in one call.
    if (Data().GetDatabaseTypeEx(device) == 1) {
      for (const std::string& statement : SplitLines(drops)) {
        if (!connection.Execute(statement.c_str(), -1)) {
          dropped = false;
          break;
        }
      }
    } else {
      dropped = connection.Execute(drops, -1) != 0;
    }
    connection.Close();
  }
  // The box is checked and its button enabled again, so the controls agree with the record that
  // was kept. FALSE then holds the page or the device where it was.
  if (!dropped) {
    AfxMessageBox(kConnectFailed, MB_OK);
    if (CWnd* check = PageControl(kPosUseUserTablesId); check && check->GetSafeHwnd()) {
      check->SendMessage(BM_SETCHECK, BST_CHECKED);
    }
    EnableControl(kPosUserTablesId, TRUE);
    return FALSE;
  }
  // Reached only after the drop succeeded, so a failed one leaves the record in place for another
  // attempt.
  Data().SetUserTableElements(device, nullptr, 0);
  return TRUE;
}

void CPosXmlTab::OnDeviceChosen() {
  const int device = ComboDevice(kPosXmlDeviceId);
  if (device < 0) return;
  // The old device's controls must be stored before LoadSettings overwrites them. On refusal
  // SetCurDevice has not run yet, so refilling the combo selects the old device again.
  if (CurTab() == 6 && !StoreSettings()) {
    FillDeviceCombo(Control<CSkinCombo>(kPosXmlDeviceId), 6);
    return;
  }
  Data().LoadData(device);
  LoadSettings(device);
  SetCurDevice(device);
}

void CPosXmlTab::OnBrowseFile(UINT nEditId) {
  CFileDialog dialog(TRUE, "*.xsl", "*.xsl", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     "XSL File (*.xsl)|*.xsl|All files (*.*)|*.*||", Host().PageWindow());
  dialog.m_ofn.lpstrTitle = "Select File";
  if (dialog.DoModal() != IDOK) return;
  // Only the edit control changes here; StoreSettings later reads the path from it. Cancelling
  // leaves the text alone.
  SetPosTabText(nEditId, dialog.GetPathName().GetString());
}

void CPosXmlTab::OnBrowseXmlFile() { OnBrowseFile(kPosXmlFileId); }

void CPosXmlTab::OnBrowseDbXmlFile() { OnBrowseFile(kPosDbXmlFileId); }

void CPosXmlTab::OnInfo() { AfxMessageBox(SkinText(kTextXmlInfo), MB_OK); }

// Adjusts the buttons only. The choice itself is read from the box when the tab is stored.
void CPosXmlTab::OnUseDbXml() {
  const BOOL use = IsChecked(kPosUseDbXmlId);
  EnableControl(kPosDbXmlBrowseId, use);
  EnableControl(kPosDbXmlInfoId, use);
}

void CPosXmlTab::OnUseUserTables() { EnableControl(kPosUserTablesId, IsChecked(kPosUseUserTablesId)); }

void CPosXmlTab::OnUserTables() {
  const int device = ComboDevice(kPosXmlDeviceId);
  if (device < 0) return;
  CDlgUserTable dialog;
  dialog.SetDevice(device);
  // The dialog works on the page's own utilities, so it shares their state with this tab.
  dialog.SetUtils(&Data(), &Devices());
  dialog.DoModal();
}

BOOL CPosXmlTab::Store() { return StoreSettings(); }

BOOL CPosXmlTab::OnCommand(UINT nId, UINT nCode) {
  static constexpr Command<CPosXmlTab> kCommands[] = {
      {kPosXmlDeviceId, CBN_SELENDOK, &CPosXmlTab::OnDeviceChosen},
      {kPosXmlBrowseId, BN_CLICKED, &CPosXmlTab::OnBrowseXmlFile},
      {kPosDbXmlBrowseId, BN_CLICKED, &CPosXmlTab::OnBrowseDbXmlFile},
      {kPosXmlInfoId, BN_CLICKED, &CPosXmlTab::OnInfo},
      {kPosDbXmlInfoId, BN_CLICKED, &CPosXmlTab::OnInfo},
      {kPosUseDbXmlId, BN_CLICKED, &CPosXmlTab::OnUseDbXml},
      {kPosUseUserTablesId, BN_CLICKED, &CPosXmlTab::OnUseUserTables},
      {kPosUserTablesId, BN_CLICKED, &CPosXmlTab::OnUserTables}};
  return Dispatch(*this, kCommands, nId, nCode);
}
