// CDlgCameraFile: the popup of the camera page for a camera of type 4 (a
// camera whose pictures come from a file): the file's path, chosen with an
// open-file dialog, and a value from 0 to 100 set with a slider. They are
// the KEY1 and KEY2 of the camera's CAMERAEXREC.
//
// Use: create it, SetContext, SetCameraRecord with the camera page's
// record, DoModal, delete. The page saves the record with the camera.
//
// The popup edits its controls, not the record: OK (button 10201, and
// Enter, which takes the same path so that the values are never lost)
// stores the path (at most 255 characters) and the value; close (10200)
// and Escape leave KEY1 and KEY2 as they were. A camera without a
// CAMERAEXREC gets a zero-filled one at SetCameraRecord, which then belongs
// to the camera record whatever the result.
//
// Skin (Corvane's set, for places, fonts, colours and texts): 10209's
// single value is the background colour; 10200, 10201 and the panel 10202
// are always made, the others where the skin defines them.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/camera_record.h"
#include "setup/core/windows/skin_popup.h"

class CDlgCameraFile : public CSkinPopup {
 public:
  CDlgCameraFile();
  ~CDlgCameraFile() override;

  // Kept for the popup's callers; the popup does not use them.
  void SetContext(int nCameraCount, int nProgramMode);
  // Null is ignored.
  void SetCameraRecord(CAMERAREC* pCamera);

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnSelectFile();
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadValues();

  int m_nCameraCount = 0;
  int m_nProgramMode = 0;
  CSkinButton* m_pClose = nullptr;
  CSkinButton* m_pOk = nullptr;
  CSkinButton* m_pSelect = nullptr;
  CSkinPanel* m_pPanel = nullptr;
  CSkinStatic* m_pLabels[2] = {};
  CSkinEdit* m_pPath = nullptr;
  CSkinEdit* m_pValue = nullptr;
  CSkinHScrollBar* m_pSlider = nullptr;
  CAMERAREC* m_pCamera = nullptr;
};
