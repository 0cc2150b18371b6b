/*
 * Lets the operator edit seven day entries of three integers each in a modal popup. OnInitDialog
 * starts the popup, fills the hour and minute lists, and then has ShowTable copy the opener's
 * table into the controls. Nothing flows back until OnStore reads the controls and writes the
 * entries, so leaving any other way changes nothing. The table must be handed over before DoModal
 * and stay alive until it returns, because the popup holds only a pointer to it.
 */
#include "setup/system/dlg_shutdown_times.h"

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kShutdownTimesWidth = 308;
constexpr int kShutdownTimesHeight = 329;
constexpr int kShutdownTimesHours = 24;
constexpr int kShutdownTimesMinutes = 60;
constexpr UINT kFirstDayTextId = 113;  // day n: 112 + n

// Hour and minute ids alternate from one base, with days counted from 0: day 0 takes base and base
// + 1, day 3 takes base + 6 and base + 7.
UINT HourId(int day) { return static_cast<UINT>(kShutdownFirstHourId + 2 * day); }
UINT MinuteId(int day) { return static_cast<UINT>(kShutdownFirstHourId + 2 * day + 1); }

bool Usable(CWnd* control) { return control && control->GetSafeHwnd(); }

// The combo's selection, or `kept` when it has none.
int32_t SelectionOr(CSkinCombo* combo, int32_t kept) {
  // A combo that was never made counts like one without a selection, so the stored value survives
  // in both cases.
  if (!Usable(combo)) return kept;
  const int item = combo->GetCurSel();
  return item == CB_ERR ? kept : item;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgShutdownTimes, CSkinPopup)
  ON_BN_CLICKED(kShutdownCancelId, &CDlgShutdownTimes::OnCloseButton)
  ON_BN_CLICKED(kShutdownStoreId, &CDlgShutdownTimes::OnStore)
END_MESSAGE_MAP()

CDlgShutdownTimes::CDlgShutdownTimes(CWnd* pParent) : CSkinPopup(pParent, kDragsByBody | kIgnoresEndKeys) {}

CDlgShutdownTimes::~CDlgShutdownTimes() { DestroyControls(); }

BOOL CDlgShutdownTimes::OnInitDialog() {
  // Must come first: the loops below skip a combo that has no window yet, and its list would stay
  // empty without any error.
  StartPopup(kShutdownBackgroundId, kShutdownTimesWidth, kShutdownTimesHeight);
  // An item's index is its value.
  for (int day = 0; day < kDays; ++day) {
    // The test sits in the loop condition, so a missing combo ends only its own loop and the other
    // days are still filled.
    for (int h = 0; h < kShutdownTimesHours && Usable(m_pHourCombos[day]); ++h) {
      CString text;
      text.Format("%d", h);
      m_pHourCombos[day]->AddString(text);
    }
    for (int m = 0; m < kShutdownTimesMinutes && Usable(m_pMinuteCombos[day]); ++m) {
      CString text;
      text.Format("%d", m);
      m_pMinuteCombos[day]->AddString(text);
    }
  }
  // Only after the lists are filled, since SetCurSel on an empty list selects nothing.
  ShowTable();
  return TRUE;
}

void CDlgShutdownTimes::CreateControls() {
  CGdiHolder holder(&EngineSkin(kSkinSet));
  using Type = ControlType;
  m_Controls.Build({{kShutdownCancelId, Type::kButton, kTextCloseNoSave, {}, m_pCancelButton},
                    {kShutdownStoreId, Type::kButton, kTextOk, {}, m_pStoreButton}},
                   holder, this);
  // A line per day: whether the machine shuts down, and at what hour and minute.
  for (int day = 0; day < kDays; ++day) {
    const UINT dayId = static_cast<UINT>(kShutdownFirstDayId + day);
    m_Controls.Build({{dayId, Type::kCheck, kFirstDayTextId + static_cast<UINT>(day), SkinKind::kCheck, m_pDayChecks[day]},
                      {HourId(day), Type::kCombo, 0, SkinKind::kCombo, m_pHourCombos[day]},
                      {MinuteId(day), Type::kCombo, 0, SkinKind::kCombo, m_pMinuteCombos[day]}},
                     holder, this);
  }
  m_Controls.Build({{kShutdownLabel1Id, Type::kStatic, kTextShutdownHour, {}, m_pLabels[0]},
                    {kShutdownLabel2Id, Type::kStatic, kTextShutdownMinute, {}, m_pLabels[1]},
                    // The frame last: a window made later lies beneath those made before it.
                    {kShutdownPanelId, Type::kPanel, kTextShutdownPanel, {}, m_pPanel}},
                   holder, this);
}

void CDlgShutdownTimes::ShowTable() {
  if (!m_pTable) return;
  for (int day = 0; day < kDays; ++day) {
    // Three integers per day, so day 2 starts at offset 6.
    const int32_t* entry = m_pTable + 3 * day;
    // Any nonzero first integer ticks the day, even one that is not the day's own number; OnStore
    // then writes the proper number.
    SetTicked(m_pDayChecks[day], entry[0] != 0);
    // A value outside the list selects nothing (CB_ERR).
    if (Usable(m_pHourCombos[day])) m_pHourCombos[day]->SetCurSel(entry[1]);
    if (Usable(m_pMinuteCombos[day])) m_pMinuteCombos[day]->SetCurSel(entry[2]);
  }
}

void CDlgShutdownTimes::OnStore() {
  if (m_pTable) {
    for (int day = 0; day < kDays; ++day) {
      int32_t* entry = m_pTable + 3 * day;
      if (IsTicked(m_pDayChecks[day])) {
        // Stored numbers start at 1, which keeps the first day distinct from the 0 of a day that
        // is off.
        entry[0] = day + 1;
        entry[1] = SelectionOr(m_pHourCombos[day], entry[1]);
        entry[2] = SelectionOr(m_pMinuteCombos[day], entry[2]);
      } else {
        // The time is cleared as well, whatever the day's combos still show.
        entry[0] = entry[1] = entry[2] = 0;
      }
    }
  }
  // Without a table the popup also ends with 1, so the result alone does not tell that anything
  // was written.
  EndDialog(1);
}
