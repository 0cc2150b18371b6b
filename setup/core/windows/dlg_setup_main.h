// CDlgSetupMain: Corvane's main setup frame, when the skin gives a start
// section. A borderless window "DVR Setting" with a row of section
// buttons; the page of the chosen section lives inside it as a child, one
// page at a time. Program buttons start the sibling programs from
// Corvane's folder; the exit button ends the run by program mode:
//   mode 3  flushes the settings file when settings changed and tells the
//           caller window (0x7FE with 1 settings + 2 users changed);
//   mode 1  starts the recorder's main program again;
//   mode 2  sends the changes back to the remote recorder (through the
//           remote-setup worker);
//   mode 0  nothing more.
// The skin decides everything visible (set 1): the window 1501 and its
// picture 1101, buttons 2002-2011, 2019, 2020, the status text 1503, the
// module each section button opens and the page type of each module.
//
// Ownership: the application creates the frame on the heap, runs it
// modally and deletes it; the frame owns its controls and the hosted page.
// Threads: the GUI thread; in mode 2 the remote-setup worker reads and
// writes the remote-setup state.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/tool_tip_wnd.h"
#include "setup/core/windows/setup_window.h"
#include "setup/core/skin_ids.h"

class CDlgPage;

// Sent by the camera page's remote progress: wParam channel, lParam value.
inline constexpr UINT kRemoteProgressMessage = 0xFBE;

class CDlgSetupMain : public CSetupWindow {
 public:
  explicit CDlgSetupMain(CWnd* pParent = nullptr);
  ~CDlgSetupMain() override;

  // Opens the page of the skin's module `nModuleId` inside the frame and
  // deletes the page shown before. A module the skin refuses shows text
  // 588; a page type without a registered page opens nothing; in both
  // cases the page shown stays.
  void OpenSection(int nModuleId);
  // Shows section 1..7 as pressed (BM_SETSTATE 1).
  void HighlightSection(int nSection);
  // EnableSections, mode 2 only: 2 connecting (sections off, exit on), 1
  // download done (section 1 off, 2..7 and exit on, download-done flag set).
  // Starts the recorder (0), the authority tool (1) or the backup program
  // (2) from the current directory; a missing program shows text 306, 307
  // or 308 with the caption "DVR Setup". The recorder is not started while
  // its single-instance marker (a mutex named with its path) exists.
  void RestartProgram(int nProgram);

  int GetCurrentSection() const { return m_nCurrentSection; }
  CDlgPage* GetPage() const { return m_pPage; }
  CToolTipWnd& GetHintTip() { return m_HintTip; }

 protected:
  BOOL OnInitDialog() override;

  afx_msg void OnSection(UINT nId);
  afx_msg void OnAuthority();
  afx_msg void OnBackup();
  afx_msg void OnExit();
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnRemoteProgress(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateHintTip();
  void DeletePage(CDlgPage*& page);

  CToolTipWnd m_HintTip;
  int m_nCurrentSection = 0;
  CDlgPage* m_pPage = nullptr;
  CDlgPage* m_pPreviousPage = nullptr;
};
