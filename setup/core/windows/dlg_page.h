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
// TakePageSkin (the skin draws the page picture into the window);
// CreateControls (which calls this base's first); then it loads its values. A
// page names its controls once in the control set (m_Controls, by id and
// member); GetControl and DestroyControls answer from it. This class's
// message map paints the page picture again, cancels the page on its close
// button and deletes the controls when the window goes; a page's constructor
// says which of the other shared behaviours it has (CSkinDialog's traits: the
// picture as the whole background, drag by the body, Enter and Escape kept
// from ending it). A page maps only its own messages and controls, and
// WM_DESTROY again where it has its own handler.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/skin_dialog.h"

class CDlgPage : public CSkinDialog {
 public:
  explicit CDlgPage(CWnd* pParent = nullptr, unsigned traits = kFixed);

  // The module (menu) id the page was opened with; returns it.
  int SetModuleId(int nModuleId);

  // The settings holder on the current file, the application's settings
  // copied from it. TRUE.
  BOOL OnInitDialog() override;
  // Builds the close button and the title where the skin has them; a
  // control that exists already is not built again.
  virtual void CreateControls();

  CSkinButton* GetCloseButton() const { return m_pCloseButton; }
  CSkinStatic* GetTitle() const { return m_pTitle; }
  // Skin text `textId` on the title; without one, when the skin engine
  // says the page is hosted by the setup frame, as the frame's text.
  void ShowTitleText(int textId);

  int m_nModuleId = 0;

 protected:
  // The skin draws the page picture (kMainPicture of the page set) into
  // the window now; the page's WM_PAINT paints it again.
  void TakePageSkin();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // The page picture taken by TakePageSkin; a page that took none gets the
  // dialog's own painting.
  afx_msg void OnPaint();
  // The controls go, then the dialog's own handling.
  afx_msg void OnDestroy();
  // The pages' keyboard button: the on-screen keyboard below the page.
  afx_msg void OnKeyboardButton();
  DECLARE_MESSAGE_MAP()

  CFont* m_pDialogFont = nullptr;
  BOOL m_bPageSkin = FALSE;  // TakePageSkin was called

 private:
  void CreateCloseButton(HBITMAP picture);
  void CreateTitle();

  CSkinButton* m_pCloseButton = nullptr;
  CSkinStatic* m_pTitle = nullptr;
};
