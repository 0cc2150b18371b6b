// The POS page's tab 2: the device whose parsing rules are edited, the
// buttons of the nine section kinds, and the parsing order.
#include "setup/pos/pos_parsing_tab.h"

#include <cstdlib>

#include "outside/pyrrin/pyrrin.h"
#include "setup/controls/number_text.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/pos/dlg_pos_ids.h"

using namespace corvane::pos;
using corvane::controls::SetNumberOf;

namespace {

constexpr int kParseOrderCount = 10;
constexpr int kParseOrderBytes = kParseOrderCount * static_cast<int>(sizeof(int));
constexpr int kShownParseOrder = 6;
constexpr int kDeviceSectionKinds = 6;  // kinds 1-6 follow the device; 7-9 stay enabled

// The captions the section list is opened with, by kind 1-9.
constexpr const char* kSectionListCaptions[9] = {"Line break", "Transaction break", "Include",    "Exclude",   "Invalid",
                                             "Replace",    "Event",             "Additional", "HideString"};

}  // namespace

void CPosParsingTab::Enter() {
  auto* combo = Control<CSkinCombo>(kPosParseDeviceId);
  FillDeviceCombo(combo, 2);
  const int entry = combo && combo->GetSafeHwnd() ? combo->GetCurSel() : -1;
  ChooseDevice(entry >= 0 ? static_cast<int>(combo->GetItemData(entry)) : -1);
}

void CPosParsingTab::OnDeviceChosen() {
  auto* combo = Control<CSkinCombo>(kPosParseDeviceId);
  const int entry = combo ? combo->GetCurSel() : -1;
  if (entry < 0) return;
  ChooseDevice(static_cast<int>(combo->GetItemData(entry)));
}

void CPosParsingTab::ChooseDevice(int nDevice) {
  StoreOrder();
  const BOOL loaded = nDevice >= 1 && Devices().LoadDevice(nDevice) != 0;
  const BOOL enable = loaded && Devices().GetUseExternal(nDevice) == 0;
  for (int k = 0; k < kDeviceSectionKinds; ++k) {
    if (CWnd* button = PageControl(kPosSectionButtonIds[k]); button && button->GetSafeHwnd()) {
      button->EnableWindow(enable);
    }
  }
  SetCurDevice(nDevice);
  LoadOrder();
}

void CPosParsingTab::LoadOrder() {
  m_nOrderDevice = -1;
  if (CurDevice() == -1) return;
  int order[kParseOrderCount] = {};
  Devices().GetParsingOrder(CurDevice(), order, kParseOrderBytes);
  SetNumberOf(PageControl(kPosOrderFirstId), 1);
  for (int i = 0; i < kShownParseOrder; ++i) SetNumberOf(PageControl(kPosOrderEditIds[i]), order[i]);
  SetNumberOf(PageControl(kPosOrderLastId), 8);
  m_nOrderDevice = CurDevice();
}

void CPosParsingTab::StoreOrder() {
  // Only the device whose order the edits were loaded with gets them: the
  // other tabs change CurDevice() without loading an order.
  if (m_nOrderDevice == -1) return;
  int order[kParseOrderCount] = {};
  for (int i = 0; i < kShownParseOrder; ++i) {
    CWnd* edit = PageControl(kPosOrderEditIds[i]);
    if (!edit || !edit->GetSafeHwnd()) continue;
    CString text;
    edit->GetWindowText(text);
    order[i] = std::atoi(text.GetString());
  }
  Devices().SetParsingOrder(m_nOrderDevice, order, kParseOrderBytes);
}

void CPosParsingTab::OnSectionButton(int nKind) {
  // Without a device there is nothing to edit: a list opened for index -1
  // would write a device file of its own.
  if (CurDevice() < 1 || nKind < 1 || nKind > 9) return;
  Host().OpenSectionList(nKind, kSectionListCaptions[nKind - 1]);
}

BOOL CPosParsingTab::Store() {
  if (CurTab() == 2) StoreOrder();
  return TRUE;
}

BOOL CPosParsingTab::OnCommand(UINT nId, UINT nCode) {
  if (nCode == BN_CLICKED) {
    for (int k = 1; k <= 9; ++k) {
      if (nId == kPosSectionButtonIds[k - 1]) return OnSectionButton(k), TRUE;
    }
  }
  static constexpr Command<CPosParsingTab> kCommands[] = {
      {kPosParseDeviceId, CBN_SELENDOK, &CPosParsingTab::OnDeviceChosen}};
  return Dispatch(*this, kCommands, nId, nCode);
}
