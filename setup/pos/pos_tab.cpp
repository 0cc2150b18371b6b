// What the POS page's tabs share: the device combos, the texts of their
// controls and the rows of their lists.
#include "setup/pos/pos_tab.h"

#include "outside/pyrrin/pyrrin.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_list.h"
#include "setup/core/app/small_utils.h"

namespace {

// A device name as the device combos take it.
constexpr int kComboNameSize = 255;

}  // namespace

CString CPosTab::DeviceMapKey() {
  char folder[256] = {};
  GetProgramFolderPath(folder);
  return CString(folder);
}

// A negative `data` stands for the row's own number: appended to a list of two rows, -1 is stored
// as 2. When InsertItem fails, no item data is set and the negative row goes back to the caller.
int CPosTab::AppendRow(CSkinList* list, const char* text, int data) {
  const int row = list->InsertItem(list->GetItemCount(), text);
  if (row >= 0) list->SetItemData(row, static_cast<DWORD_PTR>(data < 0 ? row : data));
  return row;
}

void CPosTab::FillDeviceCombo(CSkinCombo* combo, int nFilterTab) const {
  if (!combo || !combo->GetSafeHwnd()) return;
  combo->ResetContent();
  CPyrrinExt& devices = Devices();
  const CString key = DeviceMapKey();
  const int count = devices.GetMapDeviceLength(key.GetString());
  char name[kComboNameSize + 1] = {};
  int chosen = -1;
  // Positions in the map count from 1 to `count`, and a position is not the device number. The
  // device number goes into the item data, so ComboDevice still finds the right device when
  // unnamed or filtered devices leave gaps.
  for (int p = 1; p <= count; ++p) {
    const int d = devices.GetMapDeviceIndex(key.GetString(), p);
    if (devices.GetDeviceName(d, name, kComboNameSize) == 0) continue;
    if (nFilterTab == 2 && devices.GetUseExternal(d) != 0) continue;
    if (nFilterTab == 6 && devices.GetUseXML(d) == 0) continue;
    const int entry = combo->AddString(name);
    combo->SetItemData(entry, static_cast<DWORD_PTR>(d));
    if (d == CurDevice()) chosen = entry;
  }
  // If the current device was skipped or is not in the map, the first entry is chosen instead.
  // CurDevice() itself stays as it was, so a caller must read ComboDevice and set the device. An
  // empty combo keeps no selection, which ComboDevice reports as -1.
  combo->SetCurSel(chosen >= 0 ? chosen : 0);
}

int CPosTab::ComboDevice(UINT nComboId) const {
  auto* combo = Control<CSkinCombo>(nComboId);
  const int entry = combo && combo->GetSafeHwnd() ? combo->GetCurSel() : -1;
  return entry >= 0 ? static_cast<int>(combo->GetItemData(entry)) : -1;
}

CString CPosTab::PosTabText(UINT nId) const {
  CString text;
  if (CWnd* control = PageControl(nId); control && control->GetSafeHwnd()) control->GetWindowText(text);
  return text;
}

void CPosTab::SetPosTabText(UINT nId, const char* text) const {
  if (CWnd* control = PageControl(nId); control && control->GetSafeHwnd()) control->SetWindowText(text);
}
