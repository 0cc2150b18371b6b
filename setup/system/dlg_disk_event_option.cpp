#include "setup/system/dlg_disk_event_option.h"

#include "outside/vizedod/ordinals.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/delete_control.h"
#include "setup/system/dlg_event_action.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using corvane::controls::SkinKind;

using corvane::controls::DeleteControl;
using corvane::controls::EngineSkin;
using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kWidth = 345;
constexpr int kHeight = 189;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDiskEventOption, CSkinPopup)
  ON_BN_CLICKED(kDiskEventEventId, &CDlgDiskEventOption::OnEventCheck)
  ON_BN_CLICKED(kDiskEventActionsId, &CDlgDiskEventOption::OnActions)
  ON_BN_CLICKED(kDiskEventOkId, &CDlgDiskEventOption::OnSave)
  ON_BN_CLICKED(kDiskEventCloseId, &CDlgDiskEventOption::OnCloseButton4059)
END_MESSAGE_MAP()

CDlgDiskEventOption::CDlgDiskEventOption(CWnd* pParent) : CSkinPopup(pParent) {
  m_Controls.Own(m_pOkButton, kDiskEventOkId).Own(m_pCloseButton, kDiskEventCloseId);
  m_Controls.Own(m_pActionsButton, kDiskEventActionsId).Own(m_pPanel, kDiskEventPanelId);
  m_Controls.Own(m_pPopupCheck, kDiskEventPopupId).Own(m_pEventCheck, kDiskEventEventId);
  m_Controls.Own(m_pRestartCheck, kDiskEventRestartId);
}

CDlgDiskEventOption::~CDlgDiskEventOption() {
  DestroyControls();
  FreeEventAction(m_pActionCopy);
}

void CDlgDiskEventOption::SetWarningData(SYSTEMREC* pSystem) {
  if (pSystem) m_pSystem = pSystem;
}


BOOL CDlgDiskEventOption::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  TakeBackground(kDiskEventBackgroundId);
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
  CreateControls();
  if (m_pSystem) {
    m_pActionCopy = CopyEventAction(m_pSystem->pDiskWarningAction);
    SetTicked(m_pPopupCheck, m_pSystem->DiskWarningPopup);
    SetTicked(m_pEventCheck, m_pSystem->DiskWarningEvent);
    EnableControl(m_pActionsButton, m_pSystem->DiskWarningEvent != 0);
    SetTicked(m_pRestartCheck, m_pSystem->DiskErrorRestart);
  }
  return TRUE;
}

void CDlgDiskEventOption::CreateControls() {
  CGdiHolder holder(&EngineSkin(kSkinSet));
  holder.CreateSkinButton(m_pOkButton, kDiskEventOkId, kTextOk, this);
  holder.CreateSkinButton(m_pCloseButton, kDiskEventCloseId, kTextCloseNoSave, this);
  holder.CreateSkinButton(m_pActionsButton, kDiskEventActionsId, kTextActions, this);
  holder.CreateSkinCheckBox(m_pPopupCheck, kDiskEventPopupId, SkinKind::kCheck, kTextDiskEventPopup, this);
  holder.CreateSkinCheckBox(m_pEventCheck, kDiskEventEventId, SkinKind::kCheck, kTextDiskEventEvent, this);
  holder.CreateSkinCheckBox(m_pRestartCheck, kDiskEventRestartId, SkinKind::kCheck, kTextDiskEventRestart, this);
  // Last, so that it lies beneath the controls it frames.
  holder.CreateSkinPanel(m_pPanel, kDiskEventPanelId, kTextDiskEventPanel, this);
}




void CDlgDiskEventOption::OnEventCheck() { EnableControl(m_pActionsButton, IsTicked(m_pEventCheck)); }

void CDlgDiskEventOption::OnActions() { RunWarningEventActions(m_pActionCopy, m_nUseEmail); }

// Enter takes the values as the OK button does, rather than ending the
// popup with IDOK and nothing written.
void CDlgDiskEventOption::OnOK() { OnSave(); }

void CDlgDiskEventOption::OnSave() {
  if (m_pSystem) {
    m_pSystem->DiskWarningPopup = IsTicked(m_pPopupCheck);
    m_pSystem->DiskWarningEvent = IsTicked(m_pEventCheck);
    m_pSystem->DiskErrorRestart = IsTicked(m_pRestartCheck);
    CommitEventAction(m_pSystem->pDiskWarningAction, m_pActionCopy);
    m_pActionCopy = nullptr;
  }
  EndDialog(IDOK);
}

void CDlgDiskEventOption::OnCloseButton4059() { EndDialog(IDCANCEL); }
