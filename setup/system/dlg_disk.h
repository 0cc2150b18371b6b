// CDlgDisk: the recording disk page (page type 1). It lists the drives that
// can hold recordings (CDiskInfo) with their size, use and recording
// volumes, and acts on them at once through the recorder's file system
// (Haskel's CMP4DB inside CDiskInfo):
// - per drive, a number of volumes to add (the spin edit, taken with 3009;
//   the gauge previews the share they would take), then Create (3014) makes
//   them on every drive, adding to the database when some drive holds
//   volumes already, else on a new database;
// - Delete (3012) removes the selected drive's recorded files (M4DATA);
// - Clear (3013) forgets the selected drive's volumes in the database.
// Each confirmed operation writes a kind-202 record to c:\SettingLog.dat
// when it changed something. The only setting, the database's day limit
// (SYSTEM/DAYLIMITOFDB), is written when the window is destroyed, whatever
// closed it. There is no OK or Apply; Enter and Escape do not end the page.
//
// While volumes are created the page keeps dispatching messages (it
// repaints and shows progress); its commands, the list and the close
// button are disabled until the run ends, so nothing else touches the
// database meanwhile and the page cannot close under the run.
//
// Skin: page ids (set 0) 3001 to 3032 as the page builds them, 1101, 1201,
// 1205; texts 256, 258 to 273, 277, 287, 305, 309 to 315, 318, 380, 412,
// 476, 478, 542 to 544, 576, 590, 785, 829, 881, 882, 20640 to 20642. A
// control the skin lacks is not built and the operations on it are skipped.
//
// Threads: the GUI thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/log/setting_log.h"
#include "setup/core/windows/dlg_page.h"
#include "setup/system/disk_info.h"

class CDlgDisk : public CDlgPage {
 public:
  explicit CDlgDisk(CWnd* pParent = nullptr);
  ~CDlgDisk() override;

  void CreateControls() override;

  // A number of MB as the page shows it: decimal, "," between groups of
  // three digits, no decimals ("1,234,567").
  static CString FormatMegabytes(int64_t nMegabytes);

  // The list (one row per valid drive record, in record order), the
  // selected drive's details and the gauge, from the disk information.
  void FillDriveList();
  void ShowDriveDetails();
  void RefreshDriveRow(int nRow);

  // For tests: the controls as built (null where none was), the state.
  CSkinList* GetList() const;
  CNumSpinEdit* GetSpin() const;
  CRoundGauge* GetGauge() const;
  CSkinProgress* GetProgress() const;
  CDiskInfo& GetDiskInfo() { return m_DiskInfo; }
  BOOL IsCreating() const { return m_bCreating; }
  int GetPercentUsed() const { return m_nPercentUsed; }
  int GetPercentWithAdditions() const { return m_nPercentWithAdd; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg void OnDestroy();
  afx_msg void OnSetVolumes();
  afx_msg void OnDeleteRecordData();
  afx_msg void OnClearDatabase();
  afx_msg void OnAddVolumes();
  afx_msg void OnDayLimitCheck();
  void OnClickDriveList();
  void OnSpinNotify();
  DECLARE_MESSAGE_MAP()

  // Makes the volumes of the parsed request; the number made.
  int CreateVolumes(BOOL bAdd);
  // Dispatches the thread's pending messages for `nMilliseconds`.
  void PumpMessages(DWORD nMilliseconds);
  void LoadDayLimit();
  void SaveDayLimit();
  void WriteChangeLog(DWORD nOperation, const std::string& text);

 private:
  int SelectedRow() const;
  // The drive record a row shows; null for no such row.
  DRIVEINFO* RowDrive(int nRow);
  // The selected row's drive (the row in `pRow`); null, after saying so,
  // when no drive is selected.
  DRIVEINFO* SelectedDrive(int* pRow = nullptr);
  void WriteRow(int nRow, BOOL bInsert);
  void ShowDatabaseValues();
  // After a new scan: every row rewritten, or the list filled anew when
  // the valid drives changed.
  void RefreshAllRows();
  void SetStatus(int nTextId);
  void SetLabel(UINT nId, const char* text);
  void SetProgress(int nPos);
  void EnableCommands(BOOL bEnable);
  // The table's kHook rows: the gauge, the spin, the progress bar and
  // the page's statics; the list's styles, font and columns.
  CWnd* MakeControl(const corvane::controls::ControlSpec& row);
  CWnd* MakeGauge();
  CWnd* MakeSpin();
  CWnd* MakeProgress();
  void FinishList(CSkinList& list);
  void SetTitleText();
  static void ClearProgress(void* pContext, int nValue, int nPos);
  static void Message(int nTextId);
  static CString Number(int64_t nValue);
  static char DriveLetter(const DRIVEINFO& drive) { return drive.szRoot[0]; }

  static constexpr int kColumnExisting = 4;
  static constexpr int kColumnToAdd = 5;
  static constexpr int64_t kMegabytesPerVolume = 64;

  CNumSpinEdit* m_pSpin = nullptr;
  CFont* m_pListFont = nullptr;

  CDiskInfo m_DiskInfo;
  CSettingLog m_SettingLog;
  std::vector<int> m_RowRecords;  // row -> index into the drive records
  int m_nDayLimit = 0;
  int m_nPercentUsed = 0;
  int m_nPercentWithAdd = 0;
  BOOL m_bCreating = FALSE;
  CWnd* m_pSpinAfterWindow = nullptr;  // deleted with the page
};
