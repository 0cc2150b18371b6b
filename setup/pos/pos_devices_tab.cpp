// The POS page's tab 1: the device list, the devices this recorder uses,
// renaming, the parse options of a device and saving both lists.
#include "setup/pos/pos_devices_tab.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "outside/pyrrin/pyrrin.h"
#include "setup/controls/has_window.h"
#include "setup/controls/skin_list.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_parse_option.h"

using namespace corvane::pos;
using corvane::controls::HasWindow;

namespace {

constexpr int kDeviceNameSize = 255;
constexpr char kNewDeviceName[] = "New Device";

int SelectedListRow(CListCtrl* list) { return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1; }

int ListRowDevice(CListCtrl* list, int row) { return static_cast<int>(list->GetItemData(row)); }

int FindDeviceRow(CListCtrl* list, int data) {
  for (int row = 0; row < list->GetItemCount(); ++row) {
    if (ListRowDevice(list, row) == data) return row;
  }
  return -1;
}

}  // namespace

void CPosDevicesTab::Fill() {
  auto* devices = Control<CSkinList>(kPosDeviceListId);
  auto* used = Control<CSkinList>(kPosUsedListId);
  CPyrrinExt pyrrin;
  char name[kDeviceNameSize + 1] = {};
  m_nDeviceSerial = pyrrin.GetMaxDeviceIndex();
  m_nStoredDeviceSerial = m_nDeviceSerial;
  if (HasWindow(devices)) {
    devices->DeleteAllItems();
    for (int i = 1; i <= m_nDeviceSerial; ++i) {
      if (pyrrin.GetDeviceName(i, name, kDeviceNameSize) != 0) AppendRow(devices, name, i);
    }
  }
  if (HasWindow(used)) {
    used->DeleteAllItems();
    const CString key = DeviceMapKey();
    const int count = pyrrin.GetMapDeviceLength(key.GetString());
    for (int p = 1; p <= count; ++p) {
      const int d = pyrrin.GetMapDeviceIndex(key.GetString(), p);
      const int row = HasWindow(devices) ? FindDeviceRow(devices, d) : -1;
      AppendRow(used, row >= 0 ? devices->GetItemText(row, 0).GetString() : "", d);
    }
  }
}

void CPosDevicesTab::OnNewDevice() {
  auto* devices = Control<CSkinList>(kPosDeviceListId);
  if (!HasWindow(devices)) return;
  ++m_nDeviceSerial;
  const int row = AppendRow(devices, kNewDeviceName, m_nDeviceSerial);
  if (row < 0) return;
  devices->EnsureVisible(row, FALSE);
  devices->SetItemState(-1, 0, LVIS_SELECTED);
  devices->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The operator names it in place.
  devices->SetFocus();
  devices->EditLabel(row);
}

BOOL CPosDevicesTab::OnEndLabelEdit(const NMHDR& notify) {
  const auto* info = reinterpret_cast<const NMLVDISPINFO*>(&notify);
  auto* devices = Control<CSkinList>(kPosDeviceListId);
  const int row = info->item.iItem;
  // A stored device in row 0 keeps its name. A device added since the page
  // opened is named in place there too: on a store without devices the
  // first one added is row 0, and would keep "New Device" for good. A
  // cancelled edit or an empty name changes nothing (an empty name would
  // delete the device on the next save while the used list still refers
  // to it).
  const bool keepsName = row == 0 && ListRowDevice(devices, row) <= m_nStoredDeviceSerial;
  if (!HasWindow(devices) || row < 0 || keepsName || !info->item.pszText || info->item.pszText[0] == '\0') return FALSE;
  // Names go through the parse options' 50-byte buffer: at most 49 bytes,
  // cut where a character starts.
  const std::string name = CutPosDeviceName(info->item.pszText);
  devices->SetItemText(row, 0, name.c_str());
  RenameUsedRows(ListRowDevice(devices, row), name.c_str());
  return TRUE;
}

// A rename still being typed when the page stores is taken as typed, as if
// the operator had pressed Enter: the editor goes with its focus.
void CPosDevicesTab::EndRename() {
  auto* devices = Control<CSkinList>(kPosDeviceListId);
  if (HasWindow(devices) && devices->GetEditControl()) devices->SetFocus();
}

BOOL CPosDevicesTab::IsRenameMessage(const MSG* pMsg) {
  auto* devices = Control<CSkinList>(kPosDeviceListId);
  CEdit* editor = HasWindow(devices) ? devices->GetEditControl() : nullptr;
  return editor && pMsg->hwnd == editor->GetSafeHwnd();
}

void CPosDevicesTab::RenameUsedRows(int nDevice, const char* name) {
  auto* used = Control<CSkinList>(kPosUsedListId);
  if (!HasWindow(used)) return;
  for (int r = 0; r < used->GetItemCount(); ++r) {
    if (ListRowDevice(used, r) == nDevice) used->SetItemText(r, 0, name);
  }
}

void CPosDevicesTab::OnDeleteDevice() {
  auto* devices = Control<CSkinList>(kPosDeviceListId);
  if (!HasWindow(devices)) return;
  const int row = SelectedListRow(devices);
  if (row <= 0) return;
  const int device = ListRowDevice(devices, row);
  devices->DeleteItem(row);
  auto* used = Control<CSkinList>(kPosUsedListId);
  if (!HasWindow(used)) return;
  for (int r = used->GetItemCount() - 1; r >= 0; --r) {
    if (ListRowDevice(used, r) == device) used->DeleteItem(r);
  }
}

void CPosDevicesTab::OnAddUsed() {
  auto* devices = Control<CSkinList>(kPosDeviceListId);
  auto* used = Control<CSkinList>(kPosUsedListId);
  if (!HasWindow(devices) || !HasWindow(used)) return;
  const int row = SelectedListRow(devices);
  if (row < 0) return;
  const int device = ListRowDevice(devices, row);
  if (FindDeviceRow(used, device) >= 0) {
    AfxMessageBox(SkinText(kTextAlreadyUsed), MB_OK);
    return;
  }
  const int added = AppendRow(used, devices->GetItemText(row, 0).GetString(), device);
  if (added >= 0) used->EnsureVisible(added, FALSE);
}

void CPosDevicesTab::OnRemoveUsed() {
  auto* used = Control<CSkinList>(kPosUsedListId);
  const int row = SelectedListRow(used);
  if (row >= 0) used->DeleteItem(row);
}

void CPosDevicesTab::OnParseOptions() {
  auto* devices = Control<CSkinList>(kPosDeviceListId);
  const int row = SelectedListRow(devices);
  if (row < 0) {
    AfxMessageBox(SkinText(kTextNoDeviceChosen), MB_OK);
    return;
  }
  char name[kPosNameMax + 1] = {};
  std::strncpy(name, devices->GetItemText(row, 0).GetString(), kPosNameMax);
  const int device = ListRowDevice(devices, row);
  CDlgPosParseOption dialog(Host().PageWindow());
  dialog.SetDeviceName(name);
  dialog.SetUtilsObject(&Devices());
  dialog.SetDeviceIndex(device);
  if (dialog.DoModal() != IDOK) return;
  devices->SetItemText(row, 0, name);
  RenameUsedRows(device, name);
}

int CPosDevicesTab::SaveLists() {
  auto* devices = Control<CSkinList>(kPosDeviceListId);
  auto* used = Control<CSkinList>(kPosUsedListId);
  if (!HasWindow(devices) || !HasWindow(used)) {
    Host().PageSettings().SetExternalPort(0);
    return 0;
  }
  if (used->GetItemCount() == 0) {
    Host().PageSettings().SetExternalPort(0);
  } else if (Host().PageSettings().GetExternalPort() == 0) {
    Host().PageSettings().SetExternalPort(9999);
  }
  CPyrrinExt pyrrin;
  int last = 0;
  int highest = 0;
  for (int row = 0; row < devices->GetItemCount(); ++row) {
    const int d = ListRowDevice(devices, row);
    for (int k = last + 1; k < d; ++k) pyrrin.SetDeviceName(k, "");
    pyrrin.SetDeviceName(d, devices->GetItemText(row, 0).GetString());
    pyrrin.CheckFileExist(d, 1);
    highest = std::max(highest, d);
    last = d;
  }
  // Indexes above the last row that an earlier list held (a device deleted
  // from the end) are freed too, so a later device of that index starts
  // empty rather than with the deleted one's settings.
  for (int k = last + 1; k <= m_nDeviceSerial; ++k) pyrrin.SetDeviceName(k, "");
  pyrrin.SetDeviceLength(devices->GetItemCount());
  pyrrin.SetMaxDeviceIndex(highest);
  const CString key = DeviceMapKey();
  for (int r = 0; r < used->GetItemCount(); ++r) {
    pyrrin.SetMapDeviceIndex(key.GetString(), r + 1, ListRowDevice(used, r));
  }
  pyrrin.SetMapDeviceLength(key.GetString(), used->GetItemCount());
  return 1;
}

BOOL CPosDevicesTab::Store() {
  SaveLists();
  return TRUE;
}

BOOL CPosDevicesTab::OnCommand(UINT nId, UINT nCode) {
  static constexpr Command<CPosDevicesTab> kCommands[] = {
      {kPosNewDeviceId, BN_CLICKED, &CPosDevicesTab::OnNewDevice},
      {kPosDeleteDeviceId, BN_CLICKED, &CPosDevicesTab::OnDeleteDevice},
      {kPosAddUsedId, BN_CLICKED, &CPosDevicesTab::OnAddUsed},
      {kPosRemoveUsedId, BN_CLICKED, &CPosDevicesTab::OnRemoveUsed},
      {kPosParseOptionsId, BN_CLICKED, &CPosDevicesTab::OnParseOptions}};
  return Dispatch(*this, kCommands, nId, nCode);
}

BOOL CPosDevicesTab::OnNotify(const NMHDR& header, LRESULT* pResult) {
  if (header.idFrom != kPosDeviceListId) return FALSE;
  if (header.code == LVN_ENDLABELEDIT) {
    *pResult = OnEndLabelEdit(header);
    return TRUE;
  }
  if (header.code == static_cast<UINT>(NM_DBLCLK)) {
    OnParseOptions();
    *pResult = 0;
    return TRUE;
  }
  return FALSE;
}
