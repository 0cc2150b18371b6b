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
// Every derived page, in its OnInitDialog: CDlgPage::OnInitDialog;
// TakePageSkin with its skin id (the skin draws the page picture into the
// window); CreateControls (which calls this base's first); then it loads
// its values. A page names its controls once in the control set
// (m_Controls, by id and member); GetControl and DestroyControls answer
// from it. Its message map takes the shared handlers of this class:
// ON_WM_PAINT and ON_WM_ERASEBKGND (the page picture), ON_WM_LBUTTONDOWN
// (drag by the body), ON_WM_DESTROY (the controls go) and its close ids to
// OnCloseButton.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/control_set.h"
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
  // Deletes every control of the control set (these two and the page's)
  // and clears its member; harmless when there are none.
  virtual void DestroyControls();

  // A control by id (null where none was built).
  CWnd* GetControl(UINT nId) const { return m_Controls.Get(nId); }

  CSkinButton* GetCloseButton() const { return m_pCloseButton; }
  CSkinStatic* GetTitle() const { return m_pTitle; }

  int m_nModuleId = 0;
  CConfigData m_ConfigData;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void BeginModalState() override;
  void EndModalState() override;

  // The skin draws picture `nSkinId` of `nSet` into the window now; the
  // page's WM_PAINT paints it again.
  void TakePageSkin(int nSkinId, int nSet);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // The shared handlers derived pages map: the page picture is all the
  // background there is; a press on the body drags the borderless page; a
  // close button cancels it; the window's end deletes the controls.
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnDragByBody(UINT nFlags, CPoint point);
  afx_msg void OnCloseButton();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CFont* m_pDialogFont = nullptr;
  corvane::controls::ControlSet m_Controls;
  int m_nPageSkinId = 0;
  int m_nPageSkinSet = 0;

 private:
  void CreateCloseButton(HBITMAP picture);
  void CreateTitle();

  CSkinButton* m_pCloseButton = nullptr;
  CSkinStatic* m_pTitle = nullptr;
};
