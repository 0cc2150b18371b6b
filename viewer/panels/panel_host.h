// IPanelHost: what the main window's control panels ask of the window
// that holds them. Every request is for the selected tile; the main
// window passes it straight on to the connection manager (CLiveViewWnd)
// or keeps it in a member. The panels keep nothing of the profile
// themselves: the main window hands them its settings (SetMask, SetMute,
// SetInterval) and tells them the selected tile (Update, Enable,
// SetValues). Called on the window thread.
#pragma once

class IPanelHost {
 public:
  virtual ~IPanelHost() = default;

  // The selected tile's colour: four values 0 to 255 set them; four -1
  // ask the recorder for the current ones (the answer comes back as
  // CDlgColorPanel::SetValues). CLiveViewWnd::SetColour.
  virtual int SetColour(int value1, int value2, int value3, int value4) = 0;
  // A PTZ command for the selected tile: CLiveViewWnd::SendPtz (-1, ...).
  virtual int SendPtz(int command, int value1, int value2) = 0;
  // The live request's pace: level 0 to 9, divisor 0 to 3.
  // CLiveViewWnd::SetPtzPacing.
  virtual void SetPtzPacing(int level, int divisor) = 0;
  // The camera switching interval in ms: CLiveViewWnd::SetSwitchInterval.
  virtual void SetSwitchInterval(int milliseconds) = 0;
  // The caption and text-overlay flags: CLiveViewWnd::SetOverlayFlags.
  virtual void SetOverlayFlags(int flags) = 0;
  // The main window's quiet flag (no beeps, no restore from the tray on
  // events).
  virtual void SetQuiet(int quiet) = 0;
  // Shows (1) or hides (0) the preset keypad beside the PTZ panel.
  virtual void ShowPresetPad(int show) = 0;
};
