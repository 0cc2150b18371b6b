/*
 * Builds skin buttons into a row indexed by id plus two single members; Get turns an id into its
 * pointer, and Enable goes through it, so an absent button is skipped.
 */
#include "setup/core/windows/setup_buttons.h"

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/delete_control.h"
#include "setup/core/skin_ids.h"

void CSetupButtons::Create(CWnd* parent) {
  CGdiHolder holder(&corvane::controls::EngineSkin(kSkinSet));
  for (UINT id = kFirst; id <= kLast; ++id) holder.CreateSkinImageButton(m_pRow[id - kFirst], id, parent);
  holder.CreateSkinImageButton(m_pLogViewer, kLogViewerButtonId, parent);
  holder.CreateSkinImageButton(m_pBackupViewer, kBackupViewerButtonId, parent);
}

void CSetupButtons::Destroy() {
  // By reference, so that DeleteControl gets the member itself and not a loop copy.
  for (CSkinButton*& button : m_pRow) corvane::controls::DeleteControl(button);
  corvane::controls::DeleteControl(m_pLogViewer);
  corvane::controls::DeleteControl(m_pBackupViewer);
}

CSkinButton* CSetupButtons::Get(UINT nId) const {
  // kFirst lands in slot 0 and kLast in slot kLast - kFirst, the last of the row.
  if (nId >= kFirst && nId <= kLast) return m_pRow[nId - kFirst];
  if (nId == kLogViewerButtonId) return m_pLogViewer;
  if (nId == kBackupViewerButtonId) return m_pBackupViewer;
  return nullptr;
}

void CSetupButtons::Enable(UINT nId, BOOL bEnable) const {
  if (CSkinButton* button = Get(nId)) button->EnableWindow(bEnable);
}
