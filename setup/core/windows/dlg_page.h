// CDlgPage: the base of every section page of Corvane (camera, disk,
// system, sensor, backup, user and POS pages).
//
// A page owns a settings holder on the current settings file, initialised
// in OnInitDialog, and the two controls every page shares: the close
// button (1201) and, when pages run as separate dialogs from the launcher
// (the application's m_nStartSection is 0), the title (1205). Both come
// from the loaded skin's page ids (set 0) and exist only when the skin has
// them.
//
// Every derived page, in its OnInitDialog: CDlgPage::OnInitDialog; skin
// ordinal 14 with its skin id and window; CreateControls (which calls this
// base's first); then it loads its values. Its WM_DESTROY calls
// DestroyControls. Its message map sends WM_LBUTTONDOWN to OnDragByBody and
// its close ids to OnCloseButton.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/skin_ids.h"

class CSkinButton;
class CSkinStatic;

class CDlgPage : public CDialog {
 public:
  explicit CDlgPage(CWnd* pParent = nullptr);
  ~CDlgPage() override;

  // The module (menu) id the page was opened with; returns it.
  int SetModuleId(int nModuleId);

  // The settings holder on the current file, the application's settings
  // copied from it. TRUE.
  BOOL OnInitDialog() override;
  // Builds the close button and the title where the skin has them; a
  // control that exists already is not built again.
  virtual void CreateControls();
  // Deletes them; harmless when there are none.
  virtual void DestroyControls();

  CSkinButton* GetCloseButton() const { return m_pCloseButton; }
  CSkinStatic* GetTitle() const { return m_pTitle; }

  int m_nModuleId = 0;
  CConfigData m_ConfigData;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void BeginModalState() override;
  void EndModalState() override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // The shared handlers derived pages map: a press on the body drags the
  // borderless page; a close button cancels it.
  afx_msg void OnDragByBody(UINT nFlags, CPoint point);
  afx_msg void OnCloseButton();
  DECLARE_MESSAGE_MAP()

  CFont* m_pDialogFont = nullptr;

 private:
  void CreateCloseButton(HBITMAP picture);
  void CreateTitle();

  CSkinButton* m_pCloseButton = nullptr;
  CSkinStatic* m_pTitle = nullptr;
};
