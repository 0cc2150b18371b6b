// CDlgShutdownTimes: the automatic shutdown times, one entry per day of
// the week (on or off, hour and minute), opened from the system page.
//
// Use: create it, SetShutdownTable with the settings record's 21 integers
// (seven entries {day, hour, minute}, day n holding n when shutdown is on
// that day and 0 when it is off), DoModal, delete. The popup does not own
// the table. Store (9101) writes every entry into the table and ends with
// 1: a day switched on becomes {n, hour, minute}, a day switched off
// {0, 0, 0}. An hour or minute combo without a selection (a stored hour of
// 24 or more, a minute of 60 or more) keeps the table's value for that day,
// so a damaged value is never replaced by -1. Cancel (9100) or closing
// leaves the table as it was. Nothing is written to the settings file; the
// system page does that. Enter and Escape do nothing.
//
// Skin (Corvane's set): 9102's single value is the background colour; the
// controls exist where the skin defines them.
//
// Threads: the GUI thread.
#pragma once

#include <cstdint>

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/windows/skin_popup.h"

class CDlgShutdownTimes : public CSkinPopup {
 public:
  static constexpr int kDays = 7;
  static constexpr int kTableSize = kDays * 3;

  explicit CDlgShutdownTimes(CWnd* pParent = nullptr);
  ~CDlgShutdownTimes() override;

  // The 21 integers edited by Store; null leaves the popup without table.
  void SetShutdownTable(int32_t* pTable) { m_pTable = pTable; }

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;
  void ShowTable();

  afx_msg void OnStore();
  DECLARE_MESSAGE_MAP()

 private:
  CSkinButton* m_pCancelButton = nullptr;
  CSkinButton* m_pStoreButton = nullptr;
  CSkinButton* m_pDayChecks[kDays] = {};
  CSkinCombo* m_pHourCombos[kDays] = {};
  CSkinCombo* m_pMinuteCombos[kDays] = {};
  CSkinPanel* m_pPanel = nullptr;
  CSkinStatic* m_pLabels[2] = {};
  int32_t* m_pTable = nullptr;
};
