// CDlgBackup: the backup schedule page (page type 5). The operator keeps
// up to 20 timed backups that the sibling program Backup carries out (days,
// time, cameras or the other method, folder, folder size) and two start-up
// options of that program; Apply and OK write the schedule table (BACKUP)
// and the start-up record (GENERAL_SETUP) and register or remove Backup's
// automatic start (the Run value ZulmBackup). The close button writes
// nothing.
//
// The controls show one edit record; Add appends it as a new schedule,
// Change writes it over the current row's schedule, a click on a row loads
// that schedule into it. Enter and Escape do not end the page.
//
// Skin: page ids (set 0) 8001 to 8033 as the page builds them, 1202 to
// 1204; texts 225, 226, 229, 232 to 247, 320, 330, 362, 432, 493, 498,
// 499, 540, 545 to 552, 684 to 689, 767. A control the skin lacks is not
// built and the operations on it are skipped.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/backup_record.h"
#include "setup/core/windows/dlg_page.h"

class CGdiHolder;

class CDlgBackup : public CDlgPage {
 public:
  explicit CDlgBackup(CWnd* pParent = nullptr);
  ~CDlgBackup() override;

  void CreateControls() override;

  // The five texts of a schedule's row; `cameras` is the camera count.
  struct RowTexts {
    CString days, time, cameras, folder, size;
  };
  static RowTexts MakeRowTexts(const BACKUPREC& record, int cameras);

  // For tests: the list as built (null where none was), the state.
  CSkinList* GetList() const;
  const BACKUPREC& GetEditRecord() const { return m_EditRecord; }
  int GetScheduleCount() const { return m_nCount; }
  int GetCurrentRow() const { return m_nCurrentRow; }
  BACKUPREC* GetSchedules() const { return m_pBackup; }
  STARTUPREC* GetStartup() const { return m_pStartup; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  void FillScheduleList();
  void LoadSchedule(int nIndex);
  void ShowEditRecord();
  void SetBackupAutoStart(BOOL bOn);

  afx_msg void OnApply();
  afx_msg void OnDayBox(UINT nId);
  afx_msg void OnStartup();
  afx_msg void OnOverwrite();
  afx_msg void OnChooseCameras();
  afx_msg void OnBrowseFolder();
  afx_msg void OnAddSchedule();
  afx_msg void OnChangeSchedule();
  afx_msg void OnDeleteSchedule();
  afx_msg void OnHourChange();
  afx_msg void OnMinuteChange();
  afx_msg void OnMethodCameras();
  afx_msg void OnMethodOther();
  afx_msg void OnFolderSizeChange();
  void OnClickScheduleList();
  DECLARE_MESSAGE_MAP()

 private:
  int CameraCount() const;
  int SelectedRow() const;
  // The checks of Add and Change, with their messages; FALSE: refused.
  BOOL CheckEditRecord(const RowTexts& texts);
  void StoreEditRecord(BACKUPREC& slot) const;
  void SetRow(int nRow, const RowTexts& texts, BOOL bInsert);
  // The table's kHook rows, by their own kind; the list's styles, font
  // and columns.
  CWnd* MakeControl(const corvane::controls::ControlSpec& row, CGdiHolder& holder);
  void FinishList(CSkinList& list);
  // FALSE, after saying so, when the settings file refused the save.
  BOOL Save();

  CFont* m_pListFont = nullptr;

  BACKUPREC* m_pBackup = nullptr;
  STARTUPREC* m_pStartup = nullptr;
  int m_nCount = 0;
  BACKUPREC m_EditRecord{};
  int m_nCurrentRow = 0;
};
