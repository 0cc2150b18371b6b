// CDlgChannelSelect: the popup in which the operator ticks the channels a
// setting applies to (the backup, sensor and user pages open it): one check
// box per channel, four to a row, and the buttons Close, OK, clear all and
// tick all along the bottom. Enter and Escape do nothing; it ends only
// through its buttons.
//
// Use: create it, SetChannelCount, SetSelection with the opener's count
// and flag array, DoModal, delete. The boxes show the flags; OK writes flags
// 1..count (1 ticked, 0 not) and the number ticked; Close changes nothing.
// Flags beyond the count are never read or written.
//
// The popup holds 32 boxes: a count outside 0..32 is taken as the nearest
// of the two. The flag array must hold at least that many entries.
//
// Skin (Corvane's set): 9001 the size of one box cell and the boxes' font,
// 9002 the buttons' height, each button its own size, 9038 the panel's
// border value, 9039 the background colour, text 850 the boxes' caption.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/windows/skin_popup.h"

inline constexpr int kMaxSelectChannels = 32;

class CDlgChannelSelect : public CSkinPopup {
 public:
  CDlgChannelSelect();
  ~CDlgChannelSelect() override;

  void SetChannelCount(int nCount);
  void SetSelection(int* pSelectedCount, int* pFlags);

  void CreateControls() override;

  // For tests: the controls as built (null where none was).
  CSkinButton* GetBox(int nChannel) const;  // channel from 1
  CSkinButton* GetButton(UINT nId) const;
  CSkinPanel* GetPanel() const { return m_pPanel; }
  int GetChannelCount() const { return m_nChannelCount; }

 protected:
  BOOL OnInitDialog() override;
  void ShowSelection();

  afx_msg void OnSave();
  afx_msg void OnClearAll();
  afx_msg void OnSelectAll();
  DECLARE_MESSAGE_MAP()

 private:
  void TickAll(BOOL bTick);

  int m_nRowCount = 0;
  CSkinButton* m_pCloseButton = nullptr;
  CSkinButton* m_pOkButton = nullptr;
  CSkinButton* m_pClearButton = nullptr;
  CSkinButton* m_pSelectAllButton = nullptr;
  CSkinButton* m_pBoxes[kMaxSelectChannels] = {};
  CSkinPanel* m_pPanel = nullptr;
  int m_nChannelCount = 0;
  int* m_pSelectedCount = nullptr;
  int* m_pFlags = nullptr;
};
