// The POS page's tab 2: the device whose parsing rules are edited, the
// buttons of the nine section kinds, and the parsing order.
#include <cstdio>
#include <cstdlib>

#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/pos/dlg_pos.h"
#include "setup/pos/dlg_pos_ids.h"

using namespace corvane::pos;

namespace {

constexpr int kNameSize = 255;
constexpr int kOrderCount = 10;
constexpr int kOrderBytes = kOrderCount * static_cast<int>(sizeof(int));
constexpr int kShownOrder = 6;
constexpr int kFixedKinds = 6;  // kinds 1-6 follow the device; 7-9 stay enabled

// The captions the section list is opened with, by kind 1-9.
constexpr const char* kSectionCaptions[9] = {"Line break", "Transaction break", "Include",    "Exclude",   "Invalid",
                                             "Replace",    "Event",             "Additional", "HideString"};

void SetNumber(CWnd* edit, int value) {
  if (!edit || !edit->GetSafeHwnd()) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  edit->SetWindowText(text);
}

}  // namespace

void CDlgPos::FillDeviceCombo(CSkinCombo* combo, int nFilterTab) {
  if (!combo || !combo->GetSafeHwnd()) return;
  combo->ResetContent();
  const CString key = DeviceMapKey();
  const int count = m_devices.GetMapDeviceLength(key.GetString());
  char name[kNameSize + 1] = {};
  int chosen = -1;
  for (int p = 1; p <= count; ++p) {
    const int d = m_devices.GetMapDeviceIndex(key.GetString(), p);
    if (m_devices.GetDeviceName(d, name, kNameSize) == 0) continue;
    if (nFilterTab == 2 && m_devices.GetUseExternal(d) != 0) continue;
    if (nFilterTab == 6 && m_devices.GetUseXML(d) == 0) continue;
    const int entry = combo->AddString(name);
    combo->SetItemData(entry, static_cast<DWORD_PTR>(d));
    if (d == m_nCurDevice) chosen = entry;
  }
  combo->SetCurSel(chosen >= 0 ? chosen : 0);
}

void CDlgPos::PrepareParsingTab() {
  auto* combo = Control<CSkinCombo>(kPosParseDeviceId);
  FillDeviceCombo(combo, 2);
  const int entry = combo && combo->GetSafeHwnd() ? combo->GetCurSel() : -1;
  ChooseParseDevice(entry >= 0 ? static_cast<int>(combo->GetItemData(entry)) : -1);
}

void CDlgPos::OnParseDeviceChosen() {
  auto* combo = Control<CSkinCombo>(kPosParseDeviceId);
  const int entry = combo ? combo->GetCurSel() : -1;
  if (entry < 0) return;
  ChooseParseDevice(static_cast<int>(combo->GetItemData(entry)));
}

void CDlgPos::ChooseParseDevice(int nDevice) {
  StoreParsingOrder();
  const BOOL loaded = nDevice >= 1 && m_devices.LoadDevice(nDevice) != 0;
  const BOOL enable = loaded && m_devices.GetUseExternal(nDevice) == 0;
  for (int k = 0; k < kFixedKinds; ++k) {
    if (CWnd* button = GetControl(kPosSectionButtonIds[k]); button && button->GetSafeHwnd()) {
      button->EnableWindow(enable);
    }
  }
  m_nCurDevice = nDevice;
  LoadParsingOrder();
}

void CDlgPos::LoadParsingOrder() {
  m_nOrderDevice = -1;
  if (m_nCurDevice == -1) return;
  int order[kOrderCount] = {};
  m_devices.GetParsingOrder(m_nCurDevice, order, kOrderBytes);
  SetNumber(GetControl(kPosOrderFirstId), 1);
  for (int i = 0; i < kShownOrder; ++i) SetNumber(GetControl(kPosOrderEditIds[i]), order[i]);
  SetNumber(GetControl(kPosOrderLastId), 8);
  m_nOrderDevice = m_nCurDevice;
}

void CDlgPos::StoreParsingOrder() {
  // Only the device whose order the edits were loaded with gets them: the
  // other tabs change m_nCurDevice without loading an order.
  if (m_nOrderDevice == -1) return;
  int order[kOrderCount] = {};
  for (int i = 0; i < kShownOrder; ++i) {
    CWnd* edit = GetControl(kPosOrderEditIds[i]);
    if (!edit || !edit->GetSafeHwnd()) continue;
    CString text;
    edit->GetWindowText(text);
    order[i] = std::atoi(text.GetString());
  }
  m_devices.SetParsingOrder(m_nOrderDevice, order, kOrderBytes);
}

void CDlgPos::OnSectionButton(int nKind) {
  // Without a device there is nothing to edit: a list opened for index -1
  // would write a device file of its own.
  if (m_nCurDevice < 1 || nKind < 1 || nKind > 9) return;
  OpenSectionList(nKind, kSectionCaptions[nKind - 1]);
}
