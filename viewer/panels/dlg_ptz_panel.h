// CDlgPtzPanel: the selected camera's pan, tilt, zoom and focus. The
// eight directions, zoom and focus start their command (value 0) on the
// press and stop it (value 1) on the release; a panel hidden while one is
// held stops it then, since its release will not come. Auto-pan (a
// toggle) sends command 9 with 0 when checked, 1 when not; P1, P2, the
// second P2 and Tour flip a state of their own and send it. Preset (a
// toggle) shows or hides the keypad (IPanelHost::ShowPresetPad). Every
// command goes with extra value -1.
#pragma once

#include "viewer/panels/skinned_panel.h"

class CDlgPtzPanel : public CSkinnedPanel {
 public:
  CDlgPtzPanel();

  // Hiding also unchecks Preset and hides the keypad; showing shows and
  // repaints at once.
  void Show(int show);
  // Enables or disables every button; the channel as the colour panel
  // takes it (low 16 bits, 0 to 35, else 0).
  void Update(int channelWord, int enable);
  // Checks or unchecks Preset and shows or hides the keypad with it.
  void SetPresetCheck(int check);

  int Channel() const { return m_nChannel; }
  int IsEnabled() const { return m_bEnabled; }

 protected:
  void OnButtonPress(int id) override;
  void OnButtonRelease(int id) override;
  void OnButtonClicked(int id) override;
  void OnHidden() override;

 private:
  int m_bEnabled = 1;
  int m_nChannel = 0;
  int m_nTour = 0;
  int m_nP1 = 0;
  int m_nP2 = 0;
  int m_nSecondP2 = 0;
  int m_nRunning = 0;  // the command of the held button, 0 none
};
