// CDlgColorPanel: the selected camera's four colour values (in the order
// of the colour record: brightness, contrast, saturation, hue), each with
// an up and a down button and a read-out. A press steps its value at once
// and every 200 ms while held, within 0 to 255; only the release sends the
// four values (IPanelHost::SetColour). While the panel is disabled, or
// waiting for the recorder's values of a newly selected camera, the
// buttons change nothing, nothing is sent and the read-outs show "*".
#pragma once

#include <array>

#include "viewer/panels/skinned_panel.h"

class CDlgColorPanel : public CSkinnedPanel {
 public:
  CDlgColorPanel();

  // A tile selected: a channel (low 16 bits) other than the held one
  // starts waiting; enables or disables the buttons; the values become 0
  // (shown as 0 when enabled and not waiting, else "*"). The channel is
  // kept when it lies in 0 to 35, else 0.
  void Update(int channelWord, int enable);
  // Enables or disables the buttons; while waiting and unless noQuery,
  // asks the host for the recorder's values (SetColour with -1).
  void Enable(int enable, int noQuery);
  // The recorder's answer: shown (low bytes), not sent; waiting ends.
  void SetValues(int value1, int value2, int value3, int value4);

  int Channel() const { return m_nChannel; }
  int IsWaiting() const { return m_bWaiting; }
  const std::array<BYTE, 4>& Values() const { return m_values; }

 protected:
  BOOL OnInitDialog() override;
  void OnRepeat(int id) override;
  void OnRepeatEnd(int id) override;

 private:
  void EnableButtons(int enable);
  void ShowValues();

  int m_nChannel = 0;
  int m_bEnabled = 1;
  int m_bWaiting = 1;
  std::array<BYTE, 4> m_values{};
};
