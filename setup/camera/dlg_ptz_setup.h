// CDlgPtzSetup: how the recorder drives the pan/tilt/zoom head of one
// camera: the PTZ protocol, the camera's PTZ address, the serial line
// (port, baud rate, data bits, parity, stop bits) and the three option
// values the protocol defines. It can start the PTZ test program Griskel
// with the chosen settings and opens the preset tour dialog.
//
// Use (the camera page's button camera_ids::kPtzSettings): create it, SetCamera with the
// page's PTZREC of the camera, the camera's type and index, DoModal,
// delete. The popup edits a copy of the PTZREC: OK commits it into the
// page's record (the page saves it with the camera), close discards it.
// The option values and the tour flag are not part of the record: they go
// to the PTZ library Cordane at once (OK for the options, the tour check
// box as it is clicked, also when the popup is then closed).
//
// Values that fit no list item leave that list without a selection (a
// port that is not there selects the first port, a baud rate outside the
// four the first rate, as the lists start), and OK keeps the record's
// value for a list without a selection. A protocol name longer than the
// record keeps is cut to 49 characters. A camera type of 1 or more (an IP
// camera) disables the serial lists and the test. Enter and Escape do
// nothing.
//
// Skin (Corvane's set for everything): 9800's single value is the
// background colour, 9828's rectangle gives the popup's place; close 9801
// and OK 9802 are always made, the other controls where the skin defines
// them.
//
// Threads: the GUI thread. FillLists makes the program's folder the
// current directory.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/camera_record.h"
#include "setup/core/windows/skin_popup.h"

class CDlgPtzSetup : public CSkinPopup {
 public:
  CDlgPtzSetup();
  ~CDlgPtzSetup() override;

  void SetCamera(PTZREC* pRecord, int nCameraType, int nCameraIndex);

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnProtocolChange();
  afx_msg void OnTest();
  afx_msg void OnTourCheck();
  afx_msg void OnTourButton();
  DECLARE_MESSAGE_MAP()

 private:
  enum Combo { kProtocol, kAddress, kPort, kBaud, kDataBits, kParity, kStopBits, kOption1, kOption2, kOption3, kCombos };

  void FillLists();
  void LoadValues();
  void FillOptions(int nProtocol, BOOL bSelect);
  CSkinCombo* ComboAt(int nCombo) const;
  int Selection(int nCombo) const;

  CSkinButton* m_pClose = nullptr;
  CSkinButton* m_pOk = nullptr;
  CSkinButton* m_pTest = nullptr;
  CSkinButton* m_pTourCheck = nullptr;
  CSkinButton* m_pTourButton = nullptr;
  CSkinCombo* m_pCombos[kCombos] = {};
  CSkinPanel* m_pPanels[2] = {};
  CSkinStatic* m_pLabels[10] = {};
  PTZREC* m_pRecord = nullptr;
  PTZREC m_Edit{};  // the copy OK commits
  int m_nCameraType = -1;
  int m_nCameraIndex = 0;
};
