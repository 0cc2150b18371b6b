// The POS page's tab 6: the XML parser files of a device (the text capture
// program's and the database's), and its user tables.
#include <string>

#include "setup/controls/skin_combo.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/pos/ado_connection.h"
#include "setup/pos/dlg_pos.h"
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

// A control that is absent or has no window counts as unticked, so callers need no test of their
// own.
BOOL CDlgPos::IsPosTabChecked(UINT nId) {
  CWnd* check = GetControl(nId);
  return check && check->GetSafeHwnd() && check->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

void CDlgPos::EnablePosTabControl(UINT nId, BOOL bEnable) {
  if (CWnd* control = GetControl(nId); control && control->GetSafeHwnd()) control->EnableWindow(bEnable);
}

void CDlgPos::PrepareXmlTab() {
  FillDeviceCombo(Control<CSkinCombo>(kPosXmlDeviceId), 6);
  const int device = ComboDevice(kPosXmlDeviceId);
  if (device < 0) return;  // no XML device: nothing is loaded, so nothing is stored
  // The device's data is loaded before LoadXmlSettings asks m_data about it, the same order as in
  // OnXmlDeviceChosen.
  m_data.LoadData(device);
  LoadXmlSettings(device);
  m_nCurDevice = device;
}

// Fills the tab from two sources: the text capture program's file from m_devices, the database's
// file and the two check boxes from m_data. It also notes the device in m_nXmlDevice, which
// StoreXmlSettings writes back to even after the combo has moved on.
void CDlgPos::LoadXmlSettings(int nDevice) {
  char path[kPathSize] = {};
  m_devices.GetXmlParserFile(nDevice, path, sizeof path);
  SetPosTabText(kPosXmlFileId, path);
  m_bXmlLoaded = TRUE;
  m_nXmlDevice = nDevice;
  const BOOL useParser = m_data.GetUseXmlParser(nDevice) != 0;
  // Cleared because the buffer still holds the first file's path, which would otherwise show in
  // the database edit when the parser is off.
  path[0] = '\0';
  if (useParser) m_data.GetXmlParserFile(nDevice, path, sizeof path);
  SetPosTabText(kPosDbXmlFileId, path);
  if (CWnd* check = GetControl(kPosUseDbXmlId); check && check->GetSafeHwnd()) {
    check->SendMessage(BM_SETCHECK, useParser ? BST_CHECKED : BST_UNCHECKED);
  }
  EnablePosTabControl(kPosDbXmlBrowseId, useParser);
  EnablePosTabControl(kPosDbXmlInfoId, useParser);
  const BOOL useTables = m_data.GetUseUserTable(nDevice) != 0;
  if (CWnd* check = GetControl(kPosUseUserTablesId); check && check->GetSafeHwnd()) {
    check->SendMessage(BM_SETCHECK, useTables ? BST_CHECKED : BST_UNCHECKED);
  }
  EnablePosTabControl(kPosUserTablesId, useTables);
}

// Returns FALSE only when the user tables could not be dropped; both parser paths have been stored
// by then.
BOOL CDlgPos::StoreXmlSettings() {
  // Only the device whose settings the tab shows gets them.
  if (!m_bXmlLoaded || m_nXmlDevice < 1) return TRUE;
  const int device = m_nXmlDevice;
  m_devices.SetXmlParserFile(device, PosTabText(kPosXmlFileId).GetString());
  m_data.SetXmlParserFile(device, IsPosTabChecked(kPosUseDbXmlId) ? PosTabText(kPosDbXmlFileId).GetString() : "");
  // There is something to drop only when the box is unticked and the device still has recorded
  // elements.
  if (IsPosTabChecked(kPosUseUserTablesId) || m_data.GetUserTableElementsCount(device) < 1) return TRUE;
  // The record of the tables goes only with the tables themselves.
  m_data.LoadData(device);
  char connectionString[kStringSize] = {};
  char drops[kStatementSize] = {};
  CAdoConnection connection;
  // The connection is opened last, only once both its string and the drop text are at hand.
  bool dropped = m_data.GetConnectionString(connectionString, sizeof connectionString) &&
                 m_data.GetUserDropQueryEx(device, drops, sizeof drops) && connection.Open(connectionString);
  if (dropped) {
    // Type 1 gets its statements singly, one per line, and stops at the first that fails; those
    // before it have already run. Other types take the whole text in one call.
    if (m_data.GetDatabaseTypeEx(device) == 1) {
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
  // One message serves a missing connection string, missing drop text, a failed connection and a
  // failed drop. The box is ticked again because the record of the tables stays.
  if (!dropped) {
    AfxMessageBox(kConnectFailed, MB_OK);
    if (CWnd* check = GetControl(kPosUseUserTablesId); check && check->GetSafeHwnd()) {
      check->SendMessage(BM_SETCHECK, BST_CHECKED);
    }
    EnablePosTabControl(kPosUserTablesId, TRUE);
    return FALSE;
  }
  m_data.SetUserTableElements(device, nullptr, 0);
  return TRUE;
}

void CDlgPos::OnXmlDeviceChosen() {
  const int device = ComboDevice(kPosXmlDeviceId);
  if (device < 0) return;
  // The combo already shows the new device here, while the store goes to the one in m_nXmlDevice.
  // If it is refused, nothing is loaded and the tab keeps the old device's settings.
  if (m_nCurTab == 6 && !StoreXmlSettings()) {
    FillDeviceCombo(Control<CSkinCombo>(kPosXmlDeviceId), 6);
    return;
  }
  m_data.LoadData(device);
  LoadXmlSettings(device);
  m_nCurDevice = device;
}

void CDlgPos::OnBrowseXmlFile(UINT nEditId) {
  CFileDialog dialog(TRUE, "*.xsl", "*.xsl", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     "XSL File (*.xsl)|*.xsl|All files (*.*)|*.*||", this);
  dialog.m_ofn.lpstrTitle = "Select File";
  if (dialog.DoModal() != IDOK) return;
  // The path goes only into the edit; no settings are written here.
  SetPosTabText(nEditId, dialog.GetPathName().GetString());
}

void CDlgPos::OnXmlInfo() { AfxMessageBox(SkinText(kTextXmlInfo), MB_OK); }

// Leaves the path in the edit, so unticking and ticking again keeps it. StoreXmlSettings is what
// writes an empty path for an unticked box.
void CDlgPos::OnUseDbXml() {
  const BOOL use = IsPosTabChecked(kPosUseDbXmlId);
  EnablePosTabControl(kPosDbXmlBrowseId, use);
  EnablePosTabControl(kPosDbXmlInfoId, use);
}

void CDlgPos::OnUseUserTables() { EnablePosTabControl(kPosUserTablesId, IsPosTabChecked(kPosUseUserTablesId)); }

void CDlgPos::OnUserTables() {
  const int device = ComboDevice(kPosXmlDeviceId);
  if (device < 0) return;
  CDlgUserTable dialog;
  dialog.SetDevice(device);
  dialog.SetUtils(&m_data, &m_devices);
  dialog.DoModal();
}
