#include "setup/system/dlg_shutdown_times.h"

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/delete_control.h"
#include "setup/core/windows/dialog_keys.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using corvane::controls::SkinKind;

using corvane::controls::DeleteControl;
using corvane::controls::EngineSkin;
using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kWidth = 308;
constexpr int kHeight = 329;
constexpr int kHours = 24;
constexpr int kMinutes = 60;
constexpr UINT kFirstDayTextId = 113;  // day n: 112 + n

UINT HourId(int day) { return static_cast<UINT>(kShutdownFirstHourId + 2 * day); }
UINT MinuteId(int day) { return static_cast<UINT>(kShutdownFirstHourId + 2 * day + 1); }

bool Usable(CWnd* control) { return control && control->GetSafeHwnd(); }

// The combo's selection, or `kept` when it has none.
int32_t SelectionOr(CSkinCombo* combo, int32_t kept) {
  if (!Usable(combo)) return kept;
  const int item = combo->GetCurSel();
  return item == CB_ERR ? kept : item;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgShutdownTimes, CSkinPopup)
  ON_BN_CLICKED(kShutdownCancelId, &CDlgShutdownTimes::OnCancelButton)
  ON_BN_CLICKED(kShutdownStoreId, &CDlgShutdownTimes::OnStore)
END_MESSAGE_MAP()

CDlgShutdownTimes::CDlgShutdownTimes(CWnd* pParent) : CSkinPopup(pParent) {
  m_Controls.Own(m_pCancelButton, kShutdownCancelId).Own(m_pStoreButton, kShutdownStoreId);
  for (int day = 0; day < kDays; ++day) {
    m_Controls.Own(m_pDayChecks[day], static_cast<UINT>(kShutdownFirstDayId + day));
    m_Controls.Own(m_pHourCombos[day], HourId(day)).Own(m_pMinuteCombos[day], MinuteId(day));
  }
  m_Controls.Own(m_pPanel, kShutdownPanelId).Own(m_pLabels, kShutdownLabel1Id);
}

CDlgShutdownTimes::~CDlgShutdownTimes() { DestroyControls(); }


BOOL CDlgShutdownTimes::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  TakeBackground(kShutdownBackgroundId);
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
  CreateControls();
  // An item's index is its value.
  for (int day = 0; day < kDays; ++day) {
    for (int h = 0; h < kHours && Usable(m_pHourCombos[day]); ++h) {
      CString text;
      text.Format("%d", h);
      m_pHourCombos[day]->AddString(text);
    }
    for (int m = 0; m < kMinutes && Usable(m_pMinuteCombos[day]); ++m) {
      CString text;
      text.Format("%d", m);
      m_pMinuteCombos[day]->AddString(text);
    }
  }
  ShowTable();
  return TRUE;
}

BOOL CDlgShutdownTimes::PreTranslateMessage(MSG* pMsg) {
  if (IsDialogEndKey(pMsg)) return TRUE;
  return CSkinPopup::PreTranslateMessage(pMsg);
}

void CDlgShutdownTimes::CreateControls() {
  CGdiHolder holder(&EngineSkin(kSkinSet));
  holder.CreateSkinButton(m_pCancelButton, kShutdownCancelId, kTextCloseNoSave, this);
  holder.CreateSkinButton(m_pStoreButton, kShutdownStoreId, kTextOk, this);
  for (int day = 0; day < kDays; ++day) {
    holder.CreateSkinCheckBox(m_pDayChecks[day], static_cast<UINT>(kShutdownFirstDayId + day), SkinKind::kCheck,
                              kFirstDayTextId + static_cast<UINT>(day), this);
    holder.CreateSkinCombo(m_pHourCombos[day], HourId(day), SkinKind::kCombo, this);
    holder.CreateSkinCombo(m_pMinuteCombos[day], MinuteId(day), SkinKind::kCombo, this);
  }
  holder.CreateSkinStatic(m_pLabels[0], kShutdownLabel1Id, kTextShutdownHour, this);
  holder.CreateSkinStatic(m_pLabels[1], kShutdownLabel2Id, kTextShutdownMinute, this);
  // The frame last: a window made later lies beneath those made before it.
  holder.CreateSkinPanel(m_pPanel, kShutdownPanelId, kTextShutdownPanel, this);
}


void CDlgShutdownTimes::ShowTable() {
  if (!m_pTable) return;
  for (int day = 0; day < kDays; ++day) {
    const int32_t* entry = m_pTable + 3 * day;
    SetTicked(m_pDayChecks[day], entry[0] != 0);
    // A value outside the list selects nothing (CB_ERR).
    if (Usable(m_pHourCombos[day])) m_pHourCombos[day]->SetCurSel(entry[1]);
    if (Usable(m_pMinuteCombos[day])) m_pMinuteCombos[day]->SetCurSel(entry[2]);
  }
}

void CDlgShutdownTimes::OnCancelButton() { EndDialog(IDCANCEL); }

void CDlgShutdownTimes::OnStore() {
  if (m_pTable) {
    for (int day = 0; day < kDays; ++day) {
      int32_t* entry = m_pTable + 3 * day;
      if (IsTicked(m_pDayChecks[day])) {
        entry[0] = day + 1;
        entry[1] = SelectionOr(m_pHourCombos[day], entry[1]);
        entry[2] = SelectionOr(m_pMinuteCombos[day], entry[2]);
      } else {
        entry[0] = entry[1] = entry[2] = 0;
      }
    }
  }
  EndDialog(1);
}
