// CDlgLauncher: Corvane's main window when the skin is a launcher skin
// without a start section. A skinned dialog "DVR Setting" with section
// and program buttons and a panel; each section's page runs as a separate
// modal dialog. While the mouse is over a section button, seven lines that
// describe that section are drawn under the buttons. Enter, Escape and
// Alt+F4 do not close it: only the exit button does, ending the run by
// program mode as the main setup frame does, and then (except in remote
// setup) starting the backup program when a backup schedule exists and it
// does not run yet.
//
// Ownership: the application creates it on the heap, runs it modally and
// deletes it; it owns its controls and the page it runs.
// Threads: the GUI thread; in mode 2 the remote-setup worker shares the
// remote-setup state.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/windows/setup_window.h"

class CDlgPage;

inline constexpr int kDescriptionLines = 7;

class CDlgLauncher : public CSetupWindow {
 public:
  explicit CDlgLauncher(CWnd* pParent = nullptr);
  ~CDlgLauncher() override;

  // Runs the skin's module: a program module's command line is started; a
  // page module's page runs modally and is deleted afterwards. A module
  // the skin refuses shows text 588; a page type without a registered page
  // opens nothing.
  void OpenModule(int nModuleId);
  // Starts "Halbrek.exe" from Corvane's folder unless its marker mutex
  // "Halbrek.exe" exists, in which case the name is shown instead.
  void RestartProgram();
  // Opens "Backup.exe" of Corvane's folder with "/A".
  void StartBackupProgram();

  CSkinPanel* GetPanel() const;
  int GetHoveredSection() const { return m_nHoveredSection; }
  const CString& GetDescription(int nLine) const { return m_strDescription[nLine]; }
  CDlgPage* GetPage() const { return m_pPage; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Loads the seven description lines of section button `nButtonId`.
  virtual void LoadDescriptions(UINT nButtonId);

  afx_msg void OnFirstSection();
  afx_msg void OnModuleButton(UINT nId);
  afx_msg void OnSensors();
  afx_msg void OnExit();
  afx_msg void OnPaint();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg LRESULT OnRemoteProgress(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void OpenButtonModule(UINT nId);

  CString m_strDescription[kDescriptionLines];
  int m_nHoveredSection = 0;
  CConfigData m_ConfigData;
  CDlgPage* m_pPage = nullptr;
  int m_nPageType = 0;
};
