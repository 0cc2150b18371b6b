/*
 * Turns button events into PTZ commands by looking up the button's id in one table. Rows that
 * notify are held commands: OnButtonPress starts one and records it in m_nRunning, and
 * OnButtonRelease or OnHidden stops it and clears the record. The other rows act on
 * OnButtonClicked, which sends a two-state command or shows the keypad.
 */
#include "viewer/panels/dlg_ptz_panel.h"

#include <array>

#include "viewer/panels/panel_ids.h"

namespace {

constexpr int kCommandAutoPan = 9;
constexpr int kStart = 0, kStop = 1, kNoExtra = -1;

struct PtzRow {
  CSkinnedPanel::ButtonRow button;
  int command;
};

// Each row pairs a button with its command. The last button field is 1 for the held commands and 0
// for those that act on a click; Preset has command 0 because it sends none.
constexpr PtzRow kRows[] = {
    {{1009, 84, CSkinImageButton::kPush, 201, 1}, 1},   // NN
    {{IDC_PTZ_NORTH_EAST, 85, CSkinImageButton::kPush, 202, 1}, 2},
    {{1010, 86, CSkinImageButton::kPush, 203, 1}, 3},   // EE
    {{1015, 87, CSkinImageButton::kPush, 204, 1}, 4},   // SE
    {{1011, 88, CSkinImageButton::kPush, 205, 1}, 5},   // SS
    {{1014, 89, CSkinImageButton::kPush, 206, 1}, 6},   // SW
    {{1008, 90, CSkinImageButton::kPush, 207, 1}, 7},   // WW
    {{1012, 91, CSkinImageButton::kPush, 208, 1}, 8},   // NW
    {{1023, 80, CSkinImageButton::kPush, 177, 1}, 10},  // Z+
    {{1022, 81, CSkinImageButton::kPush, 178, 1}, 11},  // Z-
    {{1025, 82, CSkinImageButton::kPush, 195, 1}, 12},  // F+
    {{1024, 83, CSkinImageButton::kPush, 196, 1}, 13},  // F-
    {{IDC_PTZ_AUTO_PAN, 92, CSkinImageButton::kToggle, 197, 0}, kCommandAutoPan},
    {{IDC_PTZ_P1, 93, CSkinImageButton::kPush, 198, 0}, 14},
    {{IDC_PTZ_P2, 94, CSkinImageButton::kPush, 199, 0}, 15},
    {{IDC_PTZ_SECOND_P2, 95, CSkinImageButton::kPush, 200, 0}, 16},
    {{IDC_PTZ_TOUR, 97, CSkinImageButton::kPush, 210, 0}, 17},
    {{IDC_PTZ_PRESET, 96, CSkinImageButton::kToggle, 209, 0}, 0},
};

// The base class takes plain button rows, so this copies them out of kRows at compile time; a new
// button is added to kRows alone.
constexpr auto Buttons() {
  std::array<CSkinnedPanel::ButtonRow, std::size(kRows)> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = kRows[i].button;
  return rows;
}
constexpr auto kPtzPanelButtons = Buttons();

int CommandOf(int id) {
  for (const PtzRow& row : kRows)
    if (row.button.id == id) return row.command;
  // No row with a PTZ command uses 0, so it can stand for no command here and in m_nRunning.
  return 0;
}

// The held commands: the buttons that notify press and release.
bool IsHeldCommand(int id) {
  for (const PtzRow& row : kRows)
    if (row.button.id == id) return row.button.notify != 0;
  return false;
}

}  // namespace

CDlgPtzPanel::CDlgPtzPanel() : CSkinnedPanel(kPtzPanelTemplate, kSkinPtzPanel, 1, 1, 0, kPtzPanelButtons, {}) {}

void CDlgPtzPanel::Show(int show) {
  if (!show) {
    SetPresetCheck(0);
    ShowWindow(SW_HIDE);
    return;
  }
  ShowWindow(SW_SHOW);
  UpdateWindow();
}

void CDlgPtzPanel::Update(int channelWord, int enable) {
  m_bEnabled = enable ? 1 : 0;
  for (const auto& row : kPtzPanelButtons)
    if (CSkinImageButton* button = GetButton(row.id); button && button->GetSafeHwnd()) button->EnableWindow(m_bEnabled);
  const int channel = LOWORD(channelWord);
  m_nChannel = channel <= 35 ? channel : 0;
}

void CDlgPtzPanel::SetPresetCheck(int check) {
  if (CSkinImageButton* preset = GetButton(IDC_PTZ_PRESET)) preset->SetCheck(check ? 1 : 0);
  if (Host()) Host()->ShowPresetPad(check ? 1 : 0);
}

void CDlgPtzPanel::OnButtonPress(int id) {
  if (!IsHeldCommand(id) || !Host()) return;
  // Recorded so that a release or a hide knows which command to stop.
  m_nRunning = CommandOf(id);
  Host()->SendPtz(m_nRunning, kStart, kNoExtra);
}

void CDlgPtzPanel::OnButtonRelease(int id) {
  // The release must match the running command. After OnHidden has sent the stop, m_nRunning is 0,
  // which no held command equals, so a late release sends no second stop.
  if (!IsHeldCommand(id) || CommandOf(id) != m_nRunning || !Host()) return;
  Host()->SendPtz(m_nRunning, kStop, kNoExtra);
  m_nRunning = 0;
}

// A camera left moving would move until it reached its end stop.
void CDlgPtzPanel::OnHidden() {
  if (m_nRunning && Host()) Host()->SendPtz(m_nRunning, kStop, kNoExtra);
  // Cleared even without a host, so that no later release acts on the old command.
  m_nRunning = 0;
}

void CDlgPtzPanel::OnButtonClicked(int id) {
  if (!Host()) return;
  if (id == IDC_PTZ_PRESET) {
    Host()->ShowPresetPad(GetButton(id)->GetCheck() ? 1 : 0);
    return;
  }
  if (id == IDC_PTZ_AUTO_PAN) {
    // The value is inverted against the check: checked sends 0, as kStart, and unchecked sends 1,
    // as kStop.
    Host()->SendPtz(kCommandAutoPan, GetButton(id)->GetCheck() ? 0 : 1, kNoExtra);
    return;
  }
  // These four are push buttons without a check to read, so the panel keeps an on/off state for
  // each and picks the one to flip.
  int* state = nullptr;
  switch (id) {
    case IDC_PTZ_P1: state = &m_nP1; break;
    case IDC_PTZ_P2: state = &m_nP2; break;
    case IDC_PTZ_SECOND_P2: state = &m_nSecondP2; break;
    case IDC_PTZ_TOUR: state = &m_nTour; break;
    default: return;
  }
  *state = !*state;
  // Flipped before sending: the states begin at 0, so the first click sends 1 and the second 0.
  Host()->SendPtz(CommandOf(id), *state, kNoExtra);
}
