// CDlgSound: the recorder's sound input, opened from the system page: the
// channel mode (1, 2, 4 or 16, radios enabled by how many capture devices
// the PC has), the volume (0 to 255) and the capture device or devices
// (two for mode 4); a button starts the sibling program Nimbrel.
//
// Use: create it, SetSoundData with the page's sound record, SetAudioInput
// with its three audio-input values (device count, first and second
// device index), DoModal, delete; the page saves both.
//
// The popup works on copies: OK checks first (mode 4 with one device in
// both lists shows text 778 and stays open) and only then writes the sound
// record and the three values; Cancel leaves them all as they were. A list
// without a selection (no capture device) leaves its stored index. Enter
// and Escape do nothing.
//
// Skin (Corvane's set): 9405's single value is the background colour.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/sensor_record.h"
#include "setup/core/windows/skin_popup.h"
#include "setup/system/audio_capture_devices.h"

class CDlgSound : public CSkinPopup {
 public:
  explicit CDlgSound(CWnd* pParent = nullptr);
  ~CDlgSound() override;

  void SetSoundData(SOUNDREC* pSound);
  void SetAudioInput(int* pDeviceCount, int* pFirstDevice, int* pSecondDevice);

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;

  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnChannelRadio(UINT nId);
  afx_msg void OnOkButton();
  afx_msg void OnStartTool();
  DECLARE_MESSAGE_MAP()

 private:
  void FillDevices();
  void ShowSoundValues();
  void ApplyMode(int nRadio);
  int SelectedDevice(CSkinCombo* pList, int nStored) const;

  CSkinButton* m_pCancelButton = nullptr;
  CSkinButton* m_pOkButton = nullptr;
  CSkinButton* m_pToolButton = nullptr;
  CSkinPanel* m_pPanels[2] = {};
  CSkinStatic* m_pLabels[2] = {};
  CSkinButton* m_pModes[4] = {};
  CSkinCombo* m_pFirstList = nullptr;
  CSkinCombo* m_pSecondList = nullptr;
  CSkinHScrollBar* m_pVolume = nullptr;
  SOUNDREC* m_pSound = nullptr;
  int m_nSoundUse = 0;
  int m_nChannelMode = 0;
  int m_nVolume = 0;
  int* m_pDeviceCount = nullptr;
  int* m_pFirstDevice = nullptr;
  int* m_pSecondDevice = nullptr;
  int m_nDeviceCount = 0;  // the copy of *m_pDeviceCount
  AUDIOCAPDEVICE m_Devices[kMaxAudioCaptureDevices] = {};
};
