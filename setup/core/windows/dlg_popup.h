// CDlgPopup: the base of the popups a page opens. A popup works on the
// records of the page that opened it (its derived class takes pointers to
// them), so its settings holder is not initialised on a file here.
//
// The popup names its controls once in its control set (m_Controls, by id
// and member); GetControl and DestroyControls answer from it (CSkinDialog).
// A derived popup builds its controls in CreateControls, says in its
// constructor which of the shared behaviours it has (CSkinDialog's traits:
// none by default) and maps its close ids to OnCloseButton; Cancel ends the
// dialog with IDCANCEL.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/core/windows/skin_dialog.h"

class CDlgPopup : public CSkinDialog {
 public:
  explicit CDlgPopup(CWnd* pParent = nullptr, unsigned traits = kFixed);

  virtual void CreateControls() {}
};
