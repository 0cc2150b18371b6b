/*
 * Edits the disk warning settings of a SYSTEMREC so that nothing reaches the record before a save.
 * OnInitDialog takes a copy of the event action record and loads the three switches into the
 * checks, so SetWarningData has to come before DoModal. From then on the checks and m_pActionCopy
 * hold the pending state, and OnActions works on the copy. OnSave, which Enter also reaches
 * through OnOK, writes it all back, while any other ending leaves the copy to the destructor.
 */
#include "setup/system/dlg_disk_event_option.h"

#include "outside/vizedod/ordinals.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/core/skin_ids.h"
#include "setup/system/dlg_event_action.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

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
  ON_BN_CLICKED(kDiskEventCloseId, &CDlgDiskEventOption::OnCloseButton)
END_MESSAGE_MAP()

CDlgDiskEventOption::CDlgDiskEventOption(CWnd* pParent) : CSkinPopup(pParent) {}

CDlgDiskEventOption::~CDlgDiskEventOption() {
  DestroyControls();
  // Frees the copy of a popup that ended without saving; after a save into a record the pointer is
  // already null.
  FreeEventAction(m_pActionCopy);
}

void CDlgDiskEventOption::SetWarningData(SYSTEMREC* pSystem) {
  if (pSystem) m_pSystem = pSystem;
}

BOOL CDlgDiskEventOption::OnInitDialog() {
  StartPopup(kDiskEventBackgroundId, kWidth, kHeight);
  if (m_pSystem) {
    m_pActionCopy = CopyEventAction(m_pSystem->pDiskWarningAction);
    SetTicked(m_pPopupCheck, m_pSystem->DiskWarningPopup);
    SetTicked(m_pEventCheck, m_pSystem->DiskWarningEvent);
    // Sets the same state that OnEventCheck keeps up on later clicks, so the button matches the
    // tick from the start.
    EnableControl(m_pActionsButton, m_pSystem->DiskWarningEvent != 0);
    SetTicked(m_pRestartCheck, m_pSystem->DiskErrorRestart);
  }
  return TRUE;
}

void CDlgDiskEventOption::CreateControls() {
  CGdiHolder holder(&EngineSkin(kSkinSet));
  using Type = ControlType;
  m_Controls.Build({{kDiskEventOkId, Type::kButton, kTextOk, {}, m_pOkButton},
                    {kDiskEventCloseId, Type::kButton, kTextCloseNoSave, {}, m_pCloseButton},
                    {kDiskEventActionsId, Type::kButton, kTextActions, {}, m_pActionsButton},
                    {kDiskEventPopupId, Type::kCheck, kTextDiskEventPopup, SkinKind::kCheck, m_pPopupCheck},
                    {kDiskEventEventId, Type::kCheck, kTextDiskEventEvent, SkinKind::kCheck, m_pEventCheck},
                    {kDiskEventRestartId, Type::kCheck, kTextDiskEventRestart, SkinKind::kCheck, m_pRestartCheck},
                    // Last, so that it lies beneath the controls it frames.
                    {kDiskEventPanelId, Type::kPanel, kTextDiskEventPanel, {}, m_pPanel}},
                   holder, this);
}

void CDlgDiskEventOption::OnEventCheck() { EnableControl(m_pActionsButton, IsTicked(m_pEventCheck)); }

void CDlgDiskEventOption::OnActions() { RunWarningEventActions(m_pActionCopy, m_nUseEmail); }

// Enter takes the values as the OK button does, rather than ending the
// popup with IDOK and nothing written.
void CDlgDiskEventOption::OnOK() { OnSave(); }

void CDlgDiskEventOption::OnSave() {
  // Without a record there is nothing to write, yet the popup still ends with IDOK.
  if (m_pSystem) {
    m_pSystem->DiskWarningPopup = IsTicked(m_pPopupCheck);
    m_pSystem->DiskWarningEvent = IsTicked(m_pEventCheck);
    m_pSystem->DiskErrorRestart = IsTicked(m_pRestartCheck);
    CommitEventAction(m_pSystem->pDiskWarningAction, m_pActionCopy);
    // Cleared so that the destructor does not free what was just handed to CommitEventAction.
    m_pActionCopy = nullptr;
  }
  EndDialog(IDOK);
}

