/*
 * Edits four byte values through pairs of up and down buttons and shows them in four displays.
 * OnRepeat changes only the local copy and redraws it; OnRepeatEnd hands all four values to the
 * host. A change of channel runs in a fixed order: Update starts waiting, Enable asks the host for
 * the values, and SetValues stores the answer and is the one place that ends waiting. Until then
 * both button handlers return early.
 */
#include "viewer/panels/dlg_color_panel.h"

#include <algorithm>
#include <string>

#include "viewer/panels/panel_ids.h"

namespace {

constexpr CSkinnedPanel::ButtonRow kColorPanelButtons[] = {
    {IDC_COLOR_UP[0], kSkinColorUp[0], CSkinImageButton::kPush, kTipColorUp[0], 1},
    {IDC_COLOR_DOWN[0], kSkinColorDown[0], CSkinImageButton::kPush, kTipColorDown[0], 1},
    {IDC_COLOR_UP[1], kSkinColorUp[1], CSkinImageButton::kPush, kTipColorUp[1], 1},
    {IDC_COLOR_DOWN[1], kSkinColorDown[1], CSkinImageButton::kPush, kTipColorDown[1], 1},
    {IDC_COLOR_UP[2], kSkinColorUp[2], CSkinImageButton::kPush, kTipColorUp[2], 1},
    {IDC_COLOR_DOWN[2], kSkinColorDown[2], CSkinImageButton::kPush, kTipColorDown[2], 1},
    {IDC_COLOR_UP[3], kSkinColorUp[3], CSkinImageButton::kPush, kTipColorUp[3], 1},
    {IDC_COLOR_DOWN[3], kSkinColorDown[3], CSkinImageButton::kPush, kTipColorDown[3], 1},
};

// The value a button steps and the step: +1 up, -1 down; 0 for no value button.
int ValueOf(int id, int* delta) {
  for (int i = 0; i < 4; ++i) {
    // The comma expression stores the step and then yields the index, so the down button of value
    // 2 gives -1 and 2.
    if (id == IDC_COLOR_UP[i]) return *delta = 1, i;
    if (id == IDC_COLOR_DOWN[i]) return *delta = -1, i;
  }
  *delta = 0;
  return -1;
}

}  // namespace

CDlgColorPanel::CDlgColorPanel()
    : CSkinnedPanel(kColorPanelTemplate, kSkinColorPanel, 1, 1, 1, kColorPanelButtons, kSkinColorValue) {}

BOOL CDlgColorPanel::OnInitDialog() {
  CSkinnedPanel::OnInitDialog();
  // Values set before the window existed were stored but not drawn, because ShowValues returns
  // without a window; this call draws them.
  ShowValues();
  return TRUE;
}

void CDlgColorPanel::EnableButtons(int enable) {
  m_bEnabled = enable ? 1 : 0;
  // A button without a window is skipped, so this may run before the dialog exists; m_bEnabled
  // holds the state either way.
  for (const auto& row : kColorPanelButtons)
    if (CSkinImageButton* button = GetButton(row.id); button && button->GetSafeHwnd()) button->EnableWindow(m_bEnabled);
}

void CDlgColorPanel::ShowValues() {
  if (!GetSafeHwnd()) return;
  for (int i = 0; i < 4; ++i) {
    const std::string text = m_bEnabled && !m_bWaiting ? std::to_string(m_values[static_cast<std::size_t>(i)]) : "*";
    Display(i).SetText(text.c_str());
  }
}

void CDlgColorPanel::Update(int channelWord, int enable) {
  const int channel = LOWORD(channelWord);
  // Must compare before m_nChannel is overwritten below. With channel 3 held, the word 0x00020003
  // has low word 3 and starts no waiting.
  if (channel != m_nChannel) m_bWaiting = 1;
  EnableButtons(enable);
  m_values.fill(0);
  ShowValues();
  m_nChannel = channel <= 35 ? channel : 0;
}

void CDlgColorPanel::Enable(int enable, int noQuery) {
  EnableButtons(enable);
  ShowValues();
  // -1 lies outside 0 to 255, so the query cannot be mistaken for real values. Asking does not end
  // waiting, so another call before the answer asks again.
  if (m_bWaiting && !noQuery && Host()) Host()->SetColour(-1, -1, -1, -1);
}

void CDlgColorPanel::SetValues(int value1, int value2, int value3, int value4) {
  m_bWaiting = 0;
  // Only the low byte survives: 300 becomes 44 and -1 becomes 255.
  m_values = {static_cast<BYTE>(value1 & 0xFF), static_cast<BYTE>(value2 & 0xFF), static_cast<BYTE>(value3 & 0xFF),
              static_cast<BYTE>(value4 & 0xFF)};
  ShowValues();
}

void CDlgColorPanel::OnRepeat(int id) {
  int delta = 0;
  const int value = ValueOf(id, &delta);
  if (value < 0 || !m_bEnabled || m_bWaiting) return;
  BYTE& v = m_values[static_cast<std::size_t>(value)];
  // The sum is computed as int, so 255 + 1 is clamped to 255 and 0 - 1 to 0 before the cast could
  // wrap them.
  v = static_cast<BYTE>(std::clamp(v + delta, 0, 255));
  ShowValues();
}

// Values that never arrived are not the camera's: sending them would
// overwrite the camera's colour with zeros.
void CDlgColorPanel::OnRepeatEnd(int) {
  if (!m_bEnabled || m_bWaiting || !Host()) return;
  // One call carries all four values, whichever button was released.
  Host()->SetColour(m_values[0], m_values[1], m_values[2], m_values[3]);
}
