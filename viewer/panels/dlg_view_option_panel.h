// CDlgViewOptionPanel: what the tiles show and how fast positions switch
// cameras. Six toggles set the caption and overlay flags (position number
// 0x01, camera number 0x02, camera title 0x04, site name 0x08, frame time
// 0x10, the recorder's text overlay 0x20; IPanelHost::SetOverlayFlags);
// S-Fast and S-Slow move the switching interval by 1000 ms within 1000 to
// 30000 ms and send it when it changed; Mute sets the host's quiet flag.
#pragma once

#include "viewer/panels/skinned_panel.h"

class CDlgViewOptionPanel : public CSkinnedPanel {
 public:
  CDlgViewOptionPanel();

  // The profile's flags: each option's check from its bit.
  void SetMask(WORD mask);
  void SetMute(int mute);
  // The profile's switching interval (ms), kept within 1000 to 30000.
  void SetInterval(int milliseconds);
  // Nonzero shows the panel and repaints it at once; zero hides it.
  void Show(int show);

  WORD Mask() const { return m_nMask; }
  int Interval() const { return m_nInterval; }
  int IsMuted() const { return m_bMute; }

 protected:
  BOOL OnInitDialog() override;
  void OnButtonClicked(int id) override;

 private:
  void CheckOptions();

  WORD m_nMask = 0;
  int m_nInterval = 1000;
  int m_bMute = 0;
};
