// CDlgVsSensor: the VS sensor settings of one camera (section VS_SENSOR%d
// of the settings file): whether the camera's VS sensor is used, its type,
// check interval, position text, force-save switch, and whether it raises
// an event with which actions. The IP camera page opens it for its camera.
//
// Use: create it, SetCameraIndex, DoModal, delete. The popup loads and
// saves the record itself through its own settings holder, with the
// application's camera count: OK (and Enter) saves and writes one
// change-log record of kind 205 ("<user id>, O|X, O|X, VS Sensor": use,
// event); the record is written only after a save that succeeded, so a
// refused save (a camera index not below the camera count) leaves no
// record. Confirming the event actions (button 10309) saves the whole
// record at once, which a later Cancel does not undo. Cancel (10301) and
// Escape save nothing.
//
// The record's event action record belongs to the popup and is freed when
// its window goes.
//
// Skin (Corvane's set): 9900's single value is the background colour; the
// buttons 10301 and 10302 are always made, the other controls where the
// skin defines them.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/log/setting_log.h"
#include "setup/core/settings/sensor_record.h"
#include "setup/core/windows/skin_popup.h"

class CDlgVsSensor : public CSkinPopup {
 public:
  explicit CDlgVsSensor(CWnd* pParent = nullptr);
  ~CDlgVsSensor() override;

  void SetCameraIndex(int nCamera) { m_nCamera = nCamera; }

  void CreateControls() override;

  // For tests: the record.
  const SENSORREC& GetRecord() const { return m_Record; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnDestroy();
  afx_msg void OnEventAction();
  afx_msg void OnUseClicked();
  afx_msg void OnForceSaveClicked();
  afx_msg void OnEventClicked();
  afx_msg void OnPositionChanged();
  afx_msg void OnTypeChanged();
  afx_msg void OnIntervalChanged();
  DECLARE_MESSAGE_MAP()

 private:
  void FillLists();
  void ShowValues();
  // The seven controls the use switch enables; 10309 only with the event.
  void EnableEditing(BOOL use);
  void WriteChangeLog();

  CSkinButton* m_pCancel = nullptr;
  CSkinButton* m_pOk = nullptr;
  CSkinButton* m_pForceSave = nullptr;
  CSkinButton* m_pUse = nullptr;
  CSkinButton* m_pEvent = nullptr;
  CSkinEdit* m_pPosition = nullptr;
  CSkinEdit* m_pCameraNumber = nullptr;
  CSkinButton* m_pActions = nullptr;
  CSkinCombo* m_pType = nullptr;
  CSkinCombo* m_pInterval = nullptr;
  CSkinPanel* m_pPanel = nullptr;
  CSkinStatic* m_pLabels[5] = {};
  SENSORREC m_Record{};
  SENSORREC* m_pRecord = &m_Record;
  CSettingLog m_SettingLog;
  int m_nCamera = 0;
};
