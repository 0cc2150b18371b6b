/*
 * Collects a number digit by digit and sends it with one of two commands. Every click enters
 * through OnButtonClicked: digits go to AddDigit, while Move and Save only choose a command and
 * then share one sending path. m_nNumber is the only state, with 0 meaning that no number is
 * entered.
 */
#include "viewer/panels/dlg_preset_pad.h"

#include <string>

#include "viewer/panels/panel_ids.h"
#include "viewer/skin/skin_element.h"
#include "viewer/skin/skin_text.h"

namespace {

constexpr int kCommandMoveToPreset = 18;
constexpr int kCommandSavePreset = 19;

// Digits 1 to 9 take consecutive ids and skin elements, so digit 3 is the first plus 2; zero has
// its own. OnButtonClicked relies on this to turn an id back into a digit.
constexpr CSkinnedPanel::ButtonRow Digit(int digit) {
  return digit == 0 ? CSkinnedPanel::ButtonRow{IDC_PRESET_ZERO, kSkinPresetZero, CSkinImageButton::kPush, 0, 0}
                    : CSkinnedPanel::ButtonRow{IDC_PRESET_DIGIT_FIRST + digit - 1,
                                               kSkinPresetDigitFirst + digit - 1, CSkinImageButton::kPush, 0, 0};
}

constexpr CSkinnedPanel::ButtonRow kPresetPadButtons[] = {
    Digit(1), Digit(2), Digit(3), Digit(4), Digit(5), Digit(6), Digit(7), Digit(8), Digit(9), Digit(0),
    {IDC_PRESET_MOVE, kSkinPresetMove, CSkinImageButton::kPush, 0, 0},
    {IDC_PRESET_SAVE, kSkinPresetSave, CSkinImageButton::kPush, 0, 0},
};
constexpr int kPresetPadDisplays[] = {kSkinPresetNumber};

}  // namespace

CDlgPresetPad::CDlgPresetPad()
    : CSkinnedPanel(kPresetPadTemplate, kSkinPresetPad, 0, 0, 0, kPresetPadButtons, kPresetPadDisplays) {}

BOOL CDlgPresetPad::OnInitDialog() {
  CSkinnedPanel::OnInitDialog();
  ShowNumber();
  return TRUE;
}

void CDlgPresetPad::MoveBy(int dx, int dy) {
  if (!GetSafeHwnd()) return;
  // Starts from the skin rectangle, not the current position, so offsets do not add up: MoveBy(10,
  // 0) called twice leaves the pad 10 to the right.
  CRect area = lyskor::SkinRect(kSkinPresetPad);
  area.OffsetRect(dx, dy);
  MoveWindow(&area, TRUE);
}

void CDlgPresetPad::Show(int show) {
  ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show) UpdateWindow();
}

void CDlgPresetPad::ShowNumber() {
  if (GetSafeHwnd()) Display(0).SetText(m_nNumber ? std::to_string(m_nNumber).c_str() : "");
}

void CDlgPresetPad::AddDigit(int digit) {
  // Keys 1, 2, 3 give 1, 12, 123, and a following 4 starts again at 4. The number therefore stays
  // within 0 to 999, and leading zeros vanish.
  m_nNumber = m_nNumber == 0 || m_nNumber >= 100 ? digit : m_nNumber * 10 + digit;
  ShowNumber();
}

void CDlgPresetPad::OnButtonClicked(int id) {
  if (id >= IDC_PRESET_DIGIT_FIRST && id < IDC_PRESET_DIGIT_FIRST + 9) return AddDigit(id - IDC_PRESET_DIGIT_FIRST + 1);
  if (id == IDC_PRESET_ZERO) return AddDigit(0);
  int command = 0;
  if (id == IDC_PRESET_MOVE) {
    command = kCommandMoveToPreset;
  } else if (id == IDC_PRESET_SAVE) {
    // Asked even without a number, as the operator expects the question.
    if (AfxMessageBox(GetSkinText(kTextSavePreset), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    command = kCommandSavePreset;
  }
  // Without a number or a host nothing is sent, and the number stays as entered.
  if (command == 0 || m_nNumber <= 0 || !Host()) return;
  // The host gets a zero-based preset: 1 is sent as 0 and 999 as 998.
  Host()->SendPtz(command, 0, m_nNumber - 1);
  m_nNumber = 0;
  ShowNumber();
}
