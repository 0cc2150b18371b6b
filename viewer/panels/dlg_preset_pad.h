// CDlgPresetPad: the PTZ panel's keypad for preset numbers. Digits build
// the number (a digit starts a new number when the number is 0 or has
// three digits already); Move sends PTZ command 18 with the number - 1,
// Save asks text 1381 (Yes/No) and on Yes sends command 19 with it; both
// clear the number when they sent. The pad stands on its skin element's
// rectangle in the parent, moved along by MoveBy.
#pragma once

#include "viewer/panels/skinned_panel.h"

class CDlgPresetPad : public CSkinnedPanel {
 public:
  CDlgPresetPad();

  // Moves the pad to its element's rectangle moved by (dx, dy).
  void MoveBy(int dx, int dy);
  // Nonzero shows the pad and repaints it at once; zero hides it.
  void Show(int show);
  int Number() const { return m_nNumber; }

 protected:
  BOOL OnInitDialog() override;
  void OnButtonClicked(int id) override;

 private:
  void AddDigit(int digit);
  void ShowNumber();

  int m_nNumber = 0;
};
