// The main window's side of its control panels: their creation, what they
// ask of the window (IPanelHost, passed straight to the live view for the
// selected tile), the panel buttons and the panel lines of the window's
// life (settings, start, selection, colour answers, the tray).
#include "viewer/main/lyskor_dlg.h"
#include "viewer/main/main_window_ids.h"

void CLyskorDlg::PanelsCreate() {
  m_pacingPanel.Create(this, this);
  m_colorPanel.Create(this, this);
  m_ptzPanel.Create(this, this);
  m_viewPanel.Create(this, this);
  m_presetPad.Create(this, this);
}

// ---------------------------------------------------------------------------
// IPanelHost

int CLyskorDlg::SetColour(int value1, int value2, int value3, int value4) {
  return m_live.SetColour(-1, value1, value2, value3, value4);
}

int CLyskorDlg::SendPtz(int command, int value1, int value2) { return m_live.SendPtz(-1, command, value1, value2); }

void CLyskorDlg::SetPtzPacing(int level, int divisor) { m_live.SetPtzPacing(level, divisor); }

void CLyskorDlg::SetSwitchInterval(int milliseconds) { m_live.SetSwitchInterval(milliseconds); }

void CLyskorDlg::SetOverlayFlags(int flags) { m_live.SetOverlayFlags(static_cast<WORD>(flags)); }

void CLyskorDlg::ShowPresetPad(int show) {
  if (m_presetPad.GetSafeHwnd()) m_presetPad.Show(show);
}

// ---------------------------------------------------------------------------
// Showing

void CLyskorDlg::ShowPanel(int panel) {
  if (!m_pacingPanel.GetSafeHwnd()) return;
  // Hiding the PTZ panel also unchecks its Preset button and hides the keypad.
  m_ptzPanel.Show(0);
  m_viewPanel.Show(0);
  m_pacingPanel.ShowWindow(SW_HIDE);
  m_colorPanel.ShowWindow(SW_HIDE);
  m_nPanel = panel;
  const int tile = m_live.GetSelectedTile();
  switch (panel) {
    case kPanelSpeed:
      m_pacingPanel.ShowWindow(SW_SHOW);
      break;
    case kPanelColour:
      m_colorPanel.Enable(m_live.HasImageRight(tile), 0);
      m_colorPanel.ShowWindow(SW_SHOW);
      break;
    case kPanelPtz:
      m_ptzPanel.Update(tile, m_live.HasImageRight(tile));
      m_ptzPanel.Show(1);
      break;
    case kPanelDisplay:
      m_viewPanel.Show(1);
      break;
    default:
      m_nPanel = 0;
      break;
  }
}

void CLyskorDlg::OnSpeedPanel() { ShowPanel(kPanelSpeed); }
void CLyskorDlg::OnColourPanel() { ShowPanel(kPanelColour); }
void CLyskorDlg::OnPtzPanel() { ShowPanel(kPanelPtz); }
void CLyskorDlg::OnDisplayPanel() { ShowPanel(kPanelDisplay); }

// ---------------------------------------------------------------------------
// The panel lines

void CLyskorDlg::PanelsApplySettings() {
  if (!m_viewPanel.GetSafeHwnd()) return;
  m_viewPanel.SetMask(m_profile.general.caption);
  m_viewPanel.SetInterval(m_profile.general.switchInterval);
  m_viewPanel.SetMute(m_bQuiet);
}

void CLyskorDlg::PanelsOpenStart() { ShowPanel(kPanelSpeed); }

// The panels are children of this window and move with it; the keypad is
// put back on its element.
void CLyskorDlg::PanelsMove() { m_presetPad.MoveBy(0, 0); }

void CLyskorDlg::PanelsTileSelected(int tile, BOOL adjustable) {
  if (!m_colorPanel.GetSafeHwnd()) return;
  m_colorPanel.Update(tile, adjustable);
  m_ptzPanel.Update(tile, adjustable);
}

void CLyskorDlg::PanelsColourAnswer(int, BOOL imageRight, const BYTE* values) {
  if (!m_colorPanel.GetSafeHwnd()) return;
  m_colorPanel.Enable(imageRight, 1);
  m_colorPanel.SetValues(values[0], values[1], values[2], values[3]);
}

// A panel hidden while one of its buttons is held ends the repeat (or the
// running PTZ command) at once.
void CLyskorDlg::PanelsClose() { ShowPanel(0); }

void CLyskorDlg::PanelsLayOut(BOOL enlarged) {
  const int shown = m_nPanel;
  ShowPanel(enlarged ? 0 : shown);
  m_nPanel = shown;
}
