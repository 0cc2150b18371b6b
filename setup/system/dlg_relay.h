// CDlgRelay: the relay outputs' names and trigger times, opened from the
// sensor page over the settings model's relay records. One relay is shown
// at a time (picked in the list "RELAY1", "RELAY2", ...): its name, whether
// it uses a trigger time, and that time in seconds (0 to 60) on a slider;
// a button copies the shown relay's trigger use and time to every relay.
//
// Use: create it, SetRelayData with the first record, DoModal, delete;
// the sensor page saves the relays (CConfigData::SaveRelays) when the
// result is IDOK.
//
// The popup edits a copy of the records: OK (and Enter) commits the copy,
// the name being typed included; Close and Escape leave the records as
// they were. It lists only the relays the records hold: the stored
// RELAYCOUNT of the settings file (at most 16); with none the list is empty
// and the controls disabled. Names are at most 19 characters, as the
// record holds them. A stored time above 60 seconds is kept unless the
// slider is moved.
//
// Skin (Corvane's set): 9039's single value is the background colour;
// controls 10319 to 10330 where the skin defines them.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/sensor_record.h"
#include "setup/core/windows/skin_popup.h"

inline constexpr int kMaxPopupRelays = 16;

class CDlgRelay : public CSkinPopup {
 public:
  explicit CDlgRelay(CWnd* pParent = nullptr);
  ~CDlgRelay() override;

  void SetRelayData(RELAYREC* pRelays) { m_pRelays = pRelays; }

  void CreateControls() override;

  int GetRelayCount() const { return m_nCount; }
  int GetShownRelay() const { return m_nShown; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnSave();
  afx_msg void OnCopyToAll();
  afx_msg void OnUseCheck();
  afx_msg void OnSelectRelay();
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  void ShowRelay();
  void StoreName();
  void ShowTime(int nSeconds);

  CSkinButton* m_pCloseButton = nullptr;
  CSkinButton* m_pOkButton = nullptr;
  CSkinButton* m_pCopyButton = nullptr;
  CSkinButton* m_pUseCheck = nullptr;
  CSkinEdit* m_pNameEdit = nullptr;
  CSkinCombo* m_pList = nullptr;
  CSkinHScrollBar* m_pTime = nullptr;
  CSkinPanel* m_pPanel = nullptr;
  CSkinStatic* m_pLabels[4] = {};
  int m_nShown = 0;
  int m_nCount = 0;
  RELAYREC* m_pRelays = nullptr;
  RELAYREC m_Work[kMaxPopupRelays] = {};
};
