/*
 * Holds the overlay mask, the switching interval and the mute flag, and keeps the toggle buttons
 * in step with them. The setters store a value without telling the host, whereas OnButtonClicked
 * updates the same members from the buttons and does tell it. Loading settings through the setters
 * therefore sends nothing back.
 */
#include "viewer/panels/dlg_view_option_panel.h"

#include <algorithm>

#include "viewer/panels/panel_ids.h"

namespace {

constexpr int kMinInterval = 1000, kMaxInterval = 30000, kIntervalStep = 1000;

constexpr CSkinnedPanel::ButtonRow Option(int i) {
  // The id, skin and tip arrays are read with one index, as is kViewOptionBit later, so entry i
  // must mean the same option in all four.
  return {IDC_VIEW_OPTION[i], kSkinViewOption[i], CSkinImageButton::kToggle, kTipViewOption[i], 1};
}

constexpr CSkinnedPanel::ButtonRow kViewOptionPanelButtons[] = {
    Option(0), Option(1), Option(2), Option(3), Option(4), Option(5),
    {IDC_VIEW_FAST, 177, CSkinImageButton::kPush, 53, 1},
    {IDC_VIEW_SLOW, 178, CSkinImageButton::kPush, 54, 1},
    {IDC_VIEW_MUTE, 184, CSkinImageButton::kToggle, 74, 1},
};

}  // namespace

CDlgViewOptionPanel::CDlgViewOptionPanel()
    : CSkinnedPanel(kViewOptionPanelTemplate, kSkinViewOptionPanel, 1, 1, 0, kViewOptionPanelButtons, {}) {}

BOOL CDlgViewOptionPanel::OnInitDialog() {
  CSkinnedPanel::OnInitDialog();
  // Brings the buttons in line with the members as they stand when the dialog opens.
  CheckOptions();
  GetButton(IDC_VIEW_MUTE)->SetCheck(m_bMute);
  return TRUE;
}

void CDlgViewOptionPanel::CheckOptions() {
  // A mask of 0x05 checks the options whose bits are 0x01 and 0x04 and unchecks the other four.
  for (int i = 0; i < 6; ++i) GetButton(IDC_VIEW_OPTION[i])->SetCheck(m_nMask & kViewOptionBit[i] ? 1 : 0);
}

void CDlgViewOptionPanel::SetMask(WORD mask) {
  m_nMask = mask;
  CheckOptions();
}

void CDlgViewOptionPanel::SetMute(int mute) {
  m_bMute = mute ? 1 : 0;
  GetButton(IDC_VIEW_MUTE)->SetCheck(m_bMute);
}

void CDlgViewOptionPanel::SetInterval(int milliseconds) {
  // Out-of-range input is moved to the nearer limit: 500 becomes 1000 and 45000 becomes 30000.
  m_nInterval = std::clamp(milliseconds, kMinInterval, kMaxInterval);
}

void CDlgViewOptionPanel::Show(int show) {
  ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show) UpdateWindow();
}

void CDlgViewOptionPanel::OnButtonClicked(int id) {
  if (!Host()) return;
  if (id == IDC_VIEW_MUTE) {
    m_bMute = GetButton(id)->GetCheck() ? 1 : 0;
    Host()->SetQuiet(m_bMute);
    return;
  }
  if (id == IDC_VIEW_FAST || id == IDC_VIEW_SLOW) {
    // Fast shortens the interval. At 1000 it would give 0, which is clamped back to 1000, so the
    // next test finds no change and the host is not called.
    const int interval = std::clamp(m_nInterval + (id == IDC_VIEW_FAST ? -kIntervalStep : kIntervalStep),
                                    kMinInterval, kMaxInterval);
    if (interval == m_nInterval) return;
    m_nInterval = interval;
    Host()->SetSwitchInterval(m_nInterval);
    return;
  }
  for (int i = 0; i < 6; ++i) {
    if (id != IDC_VIEW_OPTION[i]) continue;
    const int bit = kViewOptionBit[i];
    // The bit is set from the button's check, not flipped, so mask and button cannot drift apart.
    // Unchecking 0x04 in mask 0x05 leaves 0x01.
    m_nMask = static_cast<WORD>(GetButton(id)->GetCheck() ? m_nMask | bit : m_nMask & ~bit);
    // The host receives the whole mask, not just the changed bit.
    Host()->SetOverlayFlags(m_nMask);
  }
}
