// CDlgPacingPanel: the pace of the selected site's live pictures: a level
// 0 to 9 (C+ and C-, wrapping; shown as level x 10, "*" for 0) and a
// divisor 0 to 3 (R+ lowers it, R- raises it, within the range; shown as
// "*", "1/2", "1/4", "1/8"). A press steps at once and every 200 ms while
// held; the release sends level and divisor (IPanelHost::SetPtzPacing)
// when the button's own value differs from the one last sent.
#pragma once

#include "viewer/panels/skinned_panel.h"

class CDlgPacingPanel : public CSkinnedPanel {
 public:
  CDlgPacingPanel();

  int Level() const { return m_nLevel; }
  int Divisor() const { return m_nDivisor; }

 protected:
  BOOL OnInitDialog() override;
  void OnRepeat(int id) override;
  void OnRepeatEnd(int id) override;

 private:
  void ShowValues();

  BYTE m_nLevel = 0;
  BYTE m_nDivisor = 0;
  BYTE m_nLastSentLevel = 255;  // nothing sent yet: the first release sends
  BYTE m_nLastSentDivisor = 255;
};
