// CDlgRelaySchedule: the hours at which each relay output may switch, as a
// matrix of relays by 24 hours that the operator paints on (green) or off
// (grey) with the mouse, opened from the system page over its system
// record's relay schedule.
//
// Use: create it without parent, SetSystemData, DoModal, delete; the
// system page writes the schedule with its own save.
//
// The popup paints on a work copy; OK (and Enter) copies it into the
// record, Close and Escape leave the record as it was. Stored values other
// than 0 and 1 show green and are kept unless their cell is painted. Rows
// are the application's relay count, never more than the record's own
// relays (RelayCount + RelayExCount) nor than the 16 it holds; the window
// and matrix take the size for 4, 8, 12 or 16 relays, the next larger for
// other counts. Without the skin's matrix picture there is no matrix and OK
// leaves the schedule as it was.
//
// Skin (Corvane's set): 4115's single value is the background colour;
// 4116's two values are the caption column width and row height (else 30
// and 30); text 487 holds the hour captions split at '|'.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/system_record.h"
#include "setup/core/windows/skin_popup.h"

inline constexpr int kScheduleHours = 24;

class CDlgRelaySchedule : public CSkinPopup {
 public:
  explicit CDlgRelaySchedule(CWnd* pParent = nullptr);
  ~CDlgRelaySchedule() override;

  void SetSystemData(SYSTEMREC* pSystem) { m_pSystem = pSystem; }

  void CreateControls() override;

  int GetRowCount() const { return m_nRows; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;

  afx_msg void OnPaintOn();
  afx_msg void OnPaintOff();
  afx_msg void OnSave();
  DECLARE_MESSAGE_MAP()

 private:
  void ChoosePaint(BOOL bOn);

  CSkinButton* m_pPaintOn = nullptr;
  CSkinButton* m_pPaintOff = nullptr;
  CSkinButton* m_pCloseButton = nullptr;
  CSkinButton* m_pOkButton = nullptr;
  CScheduleCtrl* m_pMatrix = nullptr;
  CSkinPanel* m_pPanel = nullptr;
  int32_t m_Work[kMaxRelaySchedules][kScheduleHours] = {};
  int m_nRows = 0;
  SYSTEMREC* m_pSystem = nullptr;
};
