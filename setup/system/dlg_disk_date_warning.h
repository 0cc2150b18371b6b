// CDlgDiskDateWarning: the disk warning (none, or at a fill level from 99
// down to 60 percent, with two two-way options) and the date warning (a
// start date, a time of day, a term and its event actions), opened from
// the system page.
//
// Use: create it without parent, SetUseEmail (only with a setting of 0 or
// 1), SetWarningData with the system page's record, DoModal, delete.
//
// The popup edits a copy of the record's disk and date warning fields and
// of the date warning's event action record, which button 9226 opens in
// the event action dialog (kind 1): typing the term changes only the
// copy; Save (and Enter) checks the date and writes the copy into the
// record; Close and Escape leave the record
// as it was. Save refuses a start date that is no calendar date (a month
// 13, a day 0, placeholders left in the edit) with a message and stays
// open, storing nothing. A combo without a selection (a stored hour of 24
// or more, a minute of 60 or more) leaves its field as stored. Unticking
// the date warning keeps the stored date and time. Nothing is written to
// the settings file; the system page does that.
//
// Skin (Corvane's set): 9203's single value is the background colour; the
// other controls exist where the skin defines them, except Save and Close,
// which are always made.
//
// Threads: the GUI thread.
#pragma once

#include <cstdint>

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/settings/system_record.h"
#include "setup/core/windows/skin_popup.h"

inline constexpr int kThresholdCount = 12;
inline constexpr int kThresholds[kThresholdCount] = {99, 98, 97, 96, 95, 90, 85, 80, 75, 70, 65, 60};
inline constexpr int kTermDigits = 7;

class CDlgDiskDateWarning : public CSkinPopup {
 public:
  explicit CDlgDiskDateWarning(CWnd* pParent = nullptr);
  ~CDlgDiskDateWarning() override;

  void SetUseEmail(int nUseEmail) { m_nUseEmail = nUseEmail; }
  // The record whose disk and date warning fields are edited; null is
  // ignored.
  void SetWarningData(SYSTEMREC* pSystem);

  void CreateControls() override;

  int GetTerm() const { return m_Edit.term; }

  // TRUE when year, month and day name a day of the Gregorian calendar
  // (years 1601 to 9999).
  static BOOL IsCalendarDate(int nYear, int nMonth, int nDay);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void FillCombos();
  void LoadValues();

  afx_msg void OnSave();
  afx_msg void OnEventAction();
  afx_msg void OnNoWarningRadio();
  afx_msg void OnWarnAtRadio();
  afx_msg void OnDateWarningCheck();
  afx_msg void OnEventCheck();
  afx_msg void OnTermChange();
  DECLARE_MESSAGE_MAP()

 private:
  // The fields the popup edits, copied from the record when it opens.
  struct Edit {
    int32_t threshold = 0;
    int32_t option = 0;
    int32_t save = 0;
    int32_t dateUse = 0;
    int32_t date[3] = {};
    int32_t time[2] = {};
    int32_t term = 0;
    int32_t eventUse = 0;
  };
  void EnableDateControls(BOOL bEnable);

  CSkinButton* m_pCloseButton = nullptr;
  CSkinButton* m_pSaveButton = nullptr;
  CSkinButton* m_pActionsButton = nullptr;
  CSkinButton* m_pNoWarningRadio = nullptr;
  CSkinButton* m_pWarnAtRadio = nullptr;
  CSkinButton* m_pOption0Radio = nullptr;
  CSkinButton* m_pOption1Radio = nullptr;
  CSkinButton* m_pSave1Radio = nullptr;
  CSkinButton* m_pSave0Radio = nullptr;
  CSkinButton* m_pDateCheck = nullptr;
  CSkinButton* m_pEventCheck = nullptr;
  CSkinMaskEdit* m_pDateEdit = nullptr;
  CSkinEdit* m_pTermEdit = nullptr;
  CSkinCombo* m_pHourCombo = nullptr;
  CSkinCombo* m_pMinuteCombo = nullptr;
  CSkinCombo* m_pThresholdCombo = nullptr;
  CSkinPanel* m_pPanels[3] = {};
  CSkinStatic* m_pLabels[6] = {};
  SYSTEMREC* m_pSystem = nullptr;
  EVENTACTION* m_pActionCopy = nullptr;
  int m_nUseEmail = -1;
  Edit m_Edit;
};
