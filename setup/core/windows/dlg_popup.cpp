/*
 * Forwards the caller's parent and traits to CSkinDialog with kPopupTemplate.
 */
#include "setup/core/windows/dlg_popup.h"

#include "setup/core/windows/corvane_dialogs.h"

CDlgPopup::CDlgPopup(CWnd* pParent, unsigned traits) : CSkinDialog(kPopupTemplate, pParent, traits) {}
