// CDlgSensor: the sensor section page. It shows one alarm input (sensor)
// at a time, chosen with one image radio button per sensor (at most 32),
// and edits, in place, the sensor records of the page's own settings
// holder: use, contact type, polling interval, name, linked cameras, force
// save and event switch. From it open the camera selection, the sensor's
// event actions and the relay outputs.
//
// Saving: Apply and OK write every sensor below the sensor count
// (Sensor%d and EVENT_SENSOR%d); Cancel writes nothing. The relay popup is
// the exception: its OK writes the relays (RELAY%d) at once, and a later
// Cancel of the page does not take that back.
//
// Change log: OK, and Cancel after an Apply, write one kind-205 record per
// sensor that was shown ("<user>, O|X, O|X, Local Sensor": use, event).
//
// Bad input is shown, never indexed past the lists: a camera list naming
// cameras beyond the channel count shows only the cameras below it, a
// contact type outside the list selects nothing, and a polling interval
// that is none of the ten values leaves the interval list as it was. The
// name holds at most 99 characters; the edit takes no more.
//
// Threads: the GUI thread.
#pragma once

#include <array>

#include "platform/mfc.h"
#include "setup/core/log/setting_log.h"
#include "setup/core/settings/sensor_record.h"
#include "setup/core/windows/dlg_page.h"

class CDlgSensor : public CDlgPage {
 public:
  static constexpr int kMaxSensors = 32;

  CDlgSensor();
  ~CDlgSensor() override;

  void CreateControls() override;

  // Makes sensor `index` (0 .. count - 1) the one shown.
  void ShowSensor(int index);
  void FillLists();
  void WriteChangeLog();

  // For tests.
  CWnd* GetSensorButton(int index) const;
  int GetCurrentSensor() const { return m_nSensor; }
  int GetSensorCount() const { return m_nSensorCount; }
  SENSORREC* GetSensors() const { return m_pSensors; }
  BOOL IsVisited(int index) const { return index >= 0 && index < kMaxSensors && m_bVisited[index]; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnSensorButton(UINT nID);
  afx_msg void OnApply();
  afx_msg void OnOkButton();
  afx_msg void OnUseCheck();
  afx_msg void OnForceSaveCheck();
  afx_msg void OnEventCheck();
  afx_msg void OnNameChange();
  afx_msg void OnTypeChange();
  afx_msg void OnIntervalChange();
  afx_msg void OnCameraButton();
  afx_msg void OnActionsButton();
  afx_msg void OnRelayButton();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableEditing(BOOL bUse, BOOL bEvent);
  // FALSE, after saying so, when the settings file refused a save.
  BOOL SaveAll();
  SENSORREC* Current() const;

  CWnd* m_SensorButtons[kMaxSensors] = {};
  SENSORREC* m_pSensors = nullptr;
  int m_nSensor = 0;
  int m_nSensorCount = 0;
  int m_nChannelCount = 0;
  std::array<BOOL, kMaxSensors> m_bVisited{};
  BOOL m_bApplied = FALSE;
  CSettingLog m_SettingLog;
};
