/*
 * Shows the relay schedule as a paintable matrix and keeps the painted hours in a work copy until
 * OK. OnInitDialog fixes the row count first, as the window height, the matrix and all later loops
 * depend on it. Painting then comes back through OnNotify, which turns cell colours into 0 or 1 in
 * m_Work, and OnSave copies the rows into the system record. Without a matrix the record is never
 * written.
 */
#include "setup/system/dlg_relay_schedule.h"

#include <algorithm>
#include <string>

#include "outside/vizedod/ordinals.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/schedule_ctrl.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kRelayScheduleWidth = 600;
constexpr int kTextHourCaptions = 487;

// Window height and matrix bottom for 4, 8, 12 and 16 relays; other
// counts take the next larger.
struct Size {
  int relays;
  int height;
  int bottom;
};
constexpr Size kSizes[] = {{4, 258, 168}, {8, 370, 280}, {12, 450, 360}, {16, 538, 448}};

// Takes the first entry large enough: 6 relays get the entry for 8, height 370 and matrix bottom
// 280. No relays give the smallest size, and a count above 16 would give the largest.
const Size& SizeFor(int relays) {
  for (const Size& size : kSizes) {
    if (relays <= size.relays) return size;
  }
  return kSizes[3];
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgRelaySchedule, CSkinPopup)
  ON_BN_CLICKED(kSchedulePaintOnId, &CDlgRelaySchedule::OnPaintOn)
  ON_BN_CLICKED(kSchedulePaintOffId, &CDlgRelaySchedule::OnPaintOff)
  ON_BN_CLICKED(kScheduleCloseId, &CDlgRelaySchedule::OnCloseButton)
  ON_BN_CLICKED(kScheduleOkId, &CDlgRelaySchedule::OnSave)
END_MESSAGE_MAP()

CDlgRelaySchedule::CDlgRelaySchedule(CWnd* pParent) : CSkinPopup(pParent) {}

CDlgRelaySchedule::~CDlgRelaySchedule() { DestroyControls(); }

BOOL CDlgRelaySchedule::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  TakeBackground(kScheduleBackgroundId);
  // The record holds the rows of its own relays: the rows never go beyond
  // them, whatever the application's count says now.
  if (m_pSystem) {
    // Only the low byte of each count is used, so 0x104 would count as 4 relays.
    const int held = (m_pSystem->RelayCount & 0xFF) + (m_pSystem->RelayExCount & 0xFF);
    // With 9 relays in the application and 6 in the record there are 6 rows. The clamp also keeps
    // the rows inside m_Work.
    m_nRows = std::clamp(std::min(theApp.m_nRelayCount, held), 0, kMaxRelaySchedules);
    for (int r = 0; r < m_nRows; ++r) std::copy_n(m_pSystem->SCHRELAY[r], kScheduleHours, m_Work[r]);
  }
  // Both this size and CreateControls read m_nRows, so they have to come after the count above;
  // with m_nRows still 0 no matrix would be made.
  SetWindowPos(nullptr, 0, 0, kRelayScheduleWidth, SizeFor(m_nRows).height, SWP_NOMOVE | SWP_NOZORDER);
  CreateControls();
  SetTicked(m_pPaintOn, TRUE);
  if (m_pMatrix) {
    for (int r = 0; r < m_nRows; ++r) {
      for (int h = 0; h < kScheduleHours; ++h) {
        // Cells are set for 0 and 1 only. For another stored value, such as 5, the cell keeps the
        // colour it was made with, and m_Work keeps the 5.
        if (m_Work[r][h] == 0) m_pMatrix->SetCellValue(r, h, kScheduleOff);
        if (m_Work[r][h] == 1) m_pMatrix->SetCellValue(r, h, kScheduleOn);
      }
    }
    m_pMatrix->Redraw();
  }
  return TRUE;
}

void CDlgRelaySchedule::CreateControls() {
  SkinnedBuild build(kSkinSet);
  using Type = ControlType;
  // The matrix has a row per relay, and is not made without relays.
  const ControlHook matrix = [&](const ControlSpec& row) -> CWnd* {
    // The null result leaves m_pMatrix null, which the other methods test before they use it.
    if (m_nRows <= 0 || !build.skin.Defines(row.id)) return nullptr;
    CRect rect = build.skin.Rect(row.id);
    // The skin gives the position and width, but its bottom edge is replaced so that the matrix
    // ends where the window height for this row count expects it.
    rect.bottom = SizeFor(m_nRows).bottom;
    std::string rows;
    // Builds the row captions from 1 upwards, each closed by a bar: two relays give "R 1|R 2|".
    for (int r = 1; r <= m_nRows; ++r) rows += "R " + std::to_string(r) + "|";
    return MakeScheduleMatrix(build.skin, row.id, rect, this, {kScheduleOn, m_nRows, kScheduleHours},
                              {build.skin.Text(kTextHourCaptions), rows.c_str(), kScheduleOn});
  };
  m_Controls.Build({{kSchedulePaintOnId, Type::kCheck, 130, SkinKind::kCheck, m_pPaintOn},
                    {kSchedulePaintOffId, Type::kCheck, 853, SkinKind::kCheck, m_pPaintOff},
                    {kScheduleCloseId, Type::kButton, kTextCloseNoSave, {}, m_pCloseButton},
                    {kScheduleOkId, Type::kButton, kTextOk, {}, m_pOkButton},
                    {kScheduleMatrixId, Type::kHook, 0, {}, m_pMatrix},
                    // Last, so that it lies beneath the controls it frames.
                    {kSchedulePanelId, Type::kPanel, 852, {}, m_pPanel}},
                   build.holder, this, matrix);
}

// Sets both boxes and the matrix's paint colour together, so that the ticked box always tells what
// the next stroke paints.
void CDlgRelaySchedule::ChoosePaint(BOOL bOn) {
  SetTicked(m_pPaintOn, bOn);
  SetTicked(m_pPaintOff, !bOn);
  if (m_pMatrix) m_pMatrix->SetPaintColor(bOn ? kScheduleOn : kScheduleOff);
}

// Exactly one of the two boxes stays ticked: unticking one ticks the other.
void CDlgRelaySchedule::OnPaintOn() { ChoosePaint(IsTicked(m_pPaintOn)); }

// Inverted, because a ticked "off" box means painting off; unticking it passes TRUE and so ticks
// the "on" box.
void CDlgRelaySchedule::OnPaintOff() { ChoosePaint(!IsTicked(m_pPaintOff)); }

// Carries the painted cells into m_Work. Only the range named by the notification is read, so an
// unknown stored value outside it survives, while a painted one becomes 0 or 1. The message is
// passed on to the base class in every case.
BOOL CDlgRelaySchedule::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* change = reinterpret_cast<const NMSCHEDULE*>(lParam);
  if (m_pMatrix && change && change->hdr.idFrom == static_cast<UINT_PTR>(kScheduleMatrixId)) {
    // The range is cut to the rows and hours m_Work holds: a first row of -1 starts at 0, and a
    // last row of 9 with 6 rows stops at 5.
    for (int r = std::max(change->nFirstRow, 0); r <= change->nLastRow && r < m_nRows; ++r) {
      for (int h = std::max(change->nFirstColumn, 0); h <= change->nLastColumn && h < kScheduleHours; ++h) {
        const COLORREF value = m_pMatrix->GetCellValue(r, h);
        // A cell in any other colour leaves its entry as it is.
        if (value == kScheduleOff) m_Work[r][h] = 0;
        if (value == kScheduleOn) m_Work[r][h] = 1;
      }
    }
  }
  return CDlgPopup::OnNotify(wParam, lParam, pResult);
}

// Enter confirms as the OK button does.
void CDlgRelaySchedule::OnOK() { OnSave(); }

// Copies only the m_nRows rows shown, so rows beyond them keep their stored hours. The popup ends
// with IDOK even when there is nothing to copy.
void CDlgRelaySchedule::OnSave() {
  if (m_pSystem && m_pMatrix) {
    for (int r = 0; r < m_nRows; ++r) std::copy_n(m_Work[r], kScheduleHours, m_pSystem->SCHRELAY[r]);
  }
  EndDialog(IDOK);
}
