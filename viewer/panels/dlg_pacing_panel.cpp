/*
 * Steps a level and a divisor from four buttons and passes them to the host together. While a
 * button is held, OnRepeat changes the members and redraws; OnRepeatEnd then compares against the
 * pair last sent, so a hold of many steps costs at most one call to the host.
 */
#include "viewer/panels/dlg_pacing_panel.h"

#include <algorithm>
#include <string>

#include "viewer/panels/panel_ids.h"

namespace {

constexpr CSkinnedPanel::ButtonRow kPacingPanelButtons[] = {
    {IDC_PACING_LEVEL_UP, kSkinPacingLevelUp, CSkinImageButton::kPush, 179, 1},
    {IDC_PACING_LEVEL_DOWN, kSkinPacingLevelDown, CSkinImageButton::kPush, 180, 1},
    {IDC_PACING_DIVISOR_DOWN, kSkinPacingDivisorDown, CSkinImageButton::kPush, 191, 1},
    {IDC_PACING_DIVISOR_UP, kSkinPacingDivisorUp, CSkinImageButton::kPush, 192, 1},
};
// The order fixes the indices in ShowValues: Display(0) is the level, Display(1) the divisor.
constexpr int kPacingPanelDisplays[] = {kSkinPacingLevel, kSkinPacingDivisor};
// Indexed directly by m_nDivisor, so OnRepeat must keep that within 0 to 3.
constexpr const char* kDivisorTexts[] = {"*", "1/2", "1/4", "1/8"};

bool IsLevelButton(int id) { return id == IDC_PACING_LEVEL_UP || id == IDC_PACING_LEVEL_DOWN; }

}  // namespace

CDlgPacingPanel::CDlgPacingPanel()
    : CSkinnedPanel(kPacingPanelTemplate, kSkinPacingPanel, 1, 1, 1, kPacingPanelButtons, kPacingPanelDisplays) {}

BOOL CDlgPacingPanel::OnInitDialog() {
  CSkinnedPanel::OnInitDialog();
  ShowValues();
  return TRUE;
}

void CDlgPacingPanel::ShowValues() {
  Display(0).SetText(m_nLevel ? std::to_string(m_nLevel * 10).c_str() : "*");
  Display(1).SetText(kDivisorTexts[m_nDivisor]);
}

void CDlgPacingPanel::OnRepeat(int id) {
  switch (id) {
    case IDC_PACING_LEVEL_UP: m_nLevel = static_cast<BYTE>(m_nLevel == 9 ? 0 : m_nLevel + 1); break;
    case IDC_PACING_LEVEL_DOWN: m_nLevel = static_cast<BYTE>(m_nLevel == 0 ? 9 : m_nLevel - 1); break;
    // The subtraction is done as int, so 0 - 1 is -1 and becomes 0 here, not 255.
    case IDC_PACING_DIVISOR_DOWN: m_nDivisor = static_cast<BYTE>(std::max(m_nDivisor - 1, 0)); break;
    case IDC_PACING_DIVISOR_UP: m_nDivisor = static_cast<BYTE>(std::min(m_nDivisor + 1, 3)); break;
    default: return;
  }
  ShowValues();
}

void CDlgPacingPanel::OnRepeatEnd(int id) {
  if (!Host()) return;
  // Only the released button's own value counts. A level held through ten steps wraps back to
  // where it began and sends nothing.
  const bool changed = IsLevelButton(id) ? m_nLevel != m_nLastSentLevel : m_nDivisor != m_nLastSentDivisor;
  if (!changed) return;
  Host()->SetPtzPacing(m_nLevel, m_nDivisor);
  // Both are recorded because both went out. After a first release sends level 1 and divisor 0,
  // lowering the divisor from 0 sends nothing.
  m_nLastSentLevel = m_nLevel;
  m_nLastSentDivisor = m_nDivisor;
}
