// CDlgHoliday: the holiday list of one camera: each holiday is a date (one
// day of one year, or with the year "0000" that day of every year) with a
// recording code for each of its 24 hours. The editor (year, month and day
// boxes, a one-row hour matrix painted with the code chosen by six radio
// buttons) shows one holiday; the list shows them all.
//
// Use: create it, SetHolidayList with the camera record and the sensor
// count, DoModal, delete; the camera page saves the record.
//
// The list is the popup's copy: OK (and Enter) replaces the camera's
// holiday array by the list's rows; Close and Escape leave the record byte
// for byte as it was. Dates are composed zero-padded ("2026-03-07",
// "0000-12-25"); Add and Modify refuse a date the list has already, a
// missing month or day, and Add a row beyond the 255 the settings keep. A
// loaded year outside the year box's ten years is put into the box, so it
// is shown and kept. Codes outside 1 to 6 show empty and are written back
// as 0. Without sensors codes 2 and 5 cannot be chosen (hours holding them
// keep them).
//
// Skin (Corvane's set): 5150's single value is the background colour;
// 5153's two values the matrix's caption column width and row height.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/camera_record.h"
#include "setup/core/windows/skin_popup.h"

class CDlgHoliday : public CSkinPopup {
 public:
  CDlgHoliday();
  ~CDlgHoliday() override;

  void SetHolidayList(CAMERAREC* pCamera, int nSensorCount);

  void CreateControls() override;

  // The date Add and Modify put into a row for the boxes' texts ("" year
  // text: every year); empty when the month or day is missing.
  static CString ComposeDate(const char* pszYear, const char* pszMonth, const char* pszDay);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;

  afx_msg void OnSave();
  afx_msg void OnAdd();
  afx_msg void OnModify();
  afx_msg void OnDelete();
  afx_msg void OnCodeRadio(UINT nId);
  DECLARE_MESSAGE_MAP()

 private:
  struct Editor {
    int year = 0;
    int month = 0;
    int day = 0;
    int codes[24] = {};
  };
  void InitEditor();
  void LoadList();
  void ShowEditor();
  void EditorToday();
  void OnListClick();
  void LoadRow(int nRow, int nEmptyCode);
  void WriteRow(int nRow, const CString& date, bool bKeepUnknown);
  int SelectedRow() const;
  // The selected row for Modify and Delete; -1, after saying so when the
  // list is there, without one.
  int RowToChange() const;
  BOOL DateFromBoxes(CString& date);
  BOOL IsDuplicate(const CString& date, int nExceptRow) const;

  CSkinButton* m_pButtons[5] = {};  // 5151, 5152, 5164, 5165, 5166
  CScheduleCtrl* m_pMatrix = nullptr;
  CSkinCombo* m_pYear = nullptr;
  CSkinCombo* m_pMonth = nullptr;
  CSkinCombo* m_pDay = nullptr;
  CSkinButton* m_pCodes[6] = {};
  CSkinList* m_pList = nullptr;
  CSkinPanel* m_pPanel = nullptr;
  CSkinStatic* m_pLabels[3] = {};
  CFont m_ListFont;
  Editor m_Edit;
  int m_nSensorCount = 0;
  CAMERAREC* m_pCamera = nullptr;
  int m_nCurrentRow = 0;
};
