/*
 * Edits relay names and trigger times on a work copy, one relay at a time. OnInitDialog copies the
 * records into m_Work, then FillList and ShowRelay fill the controls. m_nShown ties the controls
 * to one entry of m_Work: the check box and the slider write to it at once, while a typed name
 * stays in its edit box until StoreName fetches it, on a new selection or on saving. OnSave is the
 * one place that writes back to the caller's records.
 */
#include "setup/system/dlg_relay.h"

#include <algorithm>
#include <cstdio>

#include "outside/vizedod/ordinals.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kRelayWidth = 335;
constexpr int kRelayHeight = 220;
constexpr int kMaxSeconds = 60;
constexpr int kStartSeconds = 5;
constexpr int kMsPerSecond = 1000;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgRelay, CSkinPopup)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(kRelayCloseId, &CDlgRelay::OnCloseButton)
  ON_BN_CLICKED(kRelayOkId, &CDlgRelay::OnSave)
  ON_BN_CLICKED(kRelayCopyId, &CDlgRelay::OnCopyToAll)
  ON_BN_CLICKED(kRelayUseId, &CDlgRelay::OnUseCheck)
  ON_CBN_SELCHANGE(kRelayListId, &CDlgRelay::OnSelectRelay)
END_MESSAGE_MAP()

CDlgRelay::CDlgRelay(CWnd* pParent) : CSkinPopup(pParent) {}

// The controls go while the members of this class still exist; a base class destructor would run
// only after they are gone.
CDlgRelay::~CDlgRelay() { DestroyControls(); }

BOOL CDlgRelay::OnInitDialog() {
  StartPopup(kChannelBackgroundId, kRelayWidth, kRelayHeight);
  // The records hold the stored RELAYCOUNT relays, not the total with the
  // extra outputs: only those can be edited and saved.
  m_ConfigData.Init(theApp.m_strConfigFileName.GetString(), FALSE);
  // The count bounds every later access to m_Work. Without records it is 0, so the copy below
  // moves nothing and the handlers return early; a stored count of 20 is cut to the 16 entries
  // m_Work has.
  m_nCount = m_pRelays ? std::clamp(m_ConfigData.GetRelayCount(1), 0, kMaxPopupRelays) : 0;
  std::copy(m_pRelays, m_pRelays + m_nCount, m_Work);
  // The list must be filled first, because ShowRelay takes the relay to show from the list's
  // selection.
  FillList();
  ShowRelay();
  return TRUE;
}

void CDlgRelay::CreateControls() {
  SkinnedBuild build(kSkinSet);
  using Type = ControlType;
  m_Controls.Build({{kRelayCloseId, Type::kButton, kTextCloseNoSave, {}, m_pCloseButton},
                    {kRelayOkId, Type::kButton, kTextOk, {}, m_pOkButton},
                    {kRelayCopyId, Type::kButton, kTextTickAll, {}, m_pCopyButton},
                    {kRelayUseId, Type::kCheck, 878, SkinKind::kCheck, m_pUseCheck},
                    {kRelayNameId, Type::kEdit, 0, {}, m_pNameEdit},
                    {kRelayListId, Type::kCombo, 0, SkinKind::kCombo, m_pList},
                    {kRelayTimeId, Type::kScrollBar, 0, {}, m_pTime},
                    {10326, Type::kStatic, 877, {}, m_pLabels[0]},
                    {10327, Type::kStatic, 876, {}, m_pLabels[1]},
                    {10328, Type::kStatic, 165, {}, m_pLabels[2]},
                    {kRelayTimeLabelId, Type::kStatic, kTextDelayUnit, {}, m_pLabels[3]},
                    // Last, so that it lies beneath the controls it frames.
                    {kRelayPanelId, Type::kPanel, 879, {}, m_pPanel}},
                   build.holder, this);
  if (m_pNameEdit && m_pNameEdit->GetSafeHwnd()) m_pNameEdit->LimitText(kRelayNameLength);
}

// Rewrites the label that CreateControls made with the bare unit text, so that it reads as a
// number followed by the unit, such as 5 and the unit.
void CDlgRelay::ShowTime(int nSeconds) {
  if (!m_pLabels[3] || !m_pLabels[3]->GetSafeHwnd()) return;
  CString text;
  text.Format("%d %s", nSeconds, Vizedod_54(kTextDelayUnit, kSkinSet));
  m_pLabels[3]->SetText(text);
}

void CDlgRelay::FillList() {
  if (m_pList && m_pList->GetSafeHwnd()) {
    for (int n = 1; n <= m_nCount; ++n) {
      CString item;
      item.Format("RELAY%d", n);
      m_pList->AddString(item);
    }
    // Here m_nShown is still 0, so the first relay is selected; -1 leaves an empty list without a
    // selection.
    m_pList->SetCurSel(m_nCount > 0 ? m_nShown : -1);
  }
  if (m_pTime) {
    m_pTime->SetRange(0, kMaxSeconds);
    // This start value stays visible only when there are no relays; otherwise ShowRelay replaces
    // it with the stored time.
    m_pTime->SetPos(kStartSeconds);
  }
  ShowTime(kStartSeconds);
  // The OK and Close buttons are left out of this list, so the popup can still be ended; OK then
  // copies no records.
  if (m_nCount == 0) {
    for (CWnd* control : {static_cast<CWnd*>(m_pList), static_cast<CWnd*>(m_pNameEdit),
                          static_cast<CWnd*>(m_pUseCheck), static_cast<CWnd*>(m_pTime),
                          static_cast<CWnd*>(m_pCopyButton)}) {
      EnableControl(control, FALSE);
    }
  }
}

// Loads one entry of m_Work into the controls and writes nothing back. If the list has no
// selection, the relay shown before stays the current one.
void CDlgRelay::ShowRelay() {
  if (m_nCount == 0) return;
  if (m_pList && m_pList->GetSafeHwnd() && m_pList->GetCurSel() >= 0) m_nShown = m_pList->GetCurSel();
  const RELAYREC& relay = m_Work[m_nShown];
  if (m_pNameEdit && m_pNameEdit->GetSafeHwnd()) m_pNameEdit->SetWindowText(relay.RELAY_NAME);
  SetTicked(m_pUseCheck, relay.TRIGGER_USE != 0);
  // TRIGGER_VAL is in milliseconds and the division drops the rest: 2500 shows as 2 seconds. The
  // stored 2500 itself stays until the slider is moved.
  const int seconds = relay.TRIGGER_VAL / kMsPerSecond;
  if (m_pTime) m_pTime->SetPos(seconds);
  ShowTime(seconds);
  EnableControl(m_pTime, relay.TRIGGER_USE != 0);
}

void CDlgRelay::StoreName() {
  if (m_nCount == 0 || !m_pNameEdit || !m_pNameEdit->GetSafeHwnd()) return;
  CString name;
  m_pNameEdit->GetWindowText(name);
  // Writes to the entry of m_nShown, which must still be the relay the name was typed for. Longer
  // text is cut to the field and always terminated.
  std::snprintf(m_Work[m_nShown].RELAY_NAME, sizeof m_Work[m_nShown].RELAY_NAME, "%s", name.GetString());
}

void CDlgRelay::OnSelectRelay() {
  // The name has to be stored before ShowRelay moves m_nShown to the new selection; the other way
  // round it would be lost, as ShowRelay overwrites the edit box.
  StoreName();
  ShowRelay();
}

void CDlgRelay::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // The bar's message names the bar's window object itself.
  const void* from = pScrollBar;
  if (m_pTime && from == static_cast<const void*>(m_pTime) && m_nCount > 0) {
    // The position is stored as milliseconds, 7 becoming 7000, and only while the trigger time is
    // in use.
    if (m_Work[m_nShown].TRIGGER_USE) m_Work[m_nShown].TRIGGER_VAL = m_pTime->GetPos() * kMsPerSecond;
    ShowTime(m_pTime->GetPos());
  }
  CDlgPopup::OnHScroll(nSBCode, nPos, pScrollBar);
}

// Only the use flag changes. TRIGGER_VAL is left alone, so unticking and ticking again brings back
// the same time.
void CDlgRelay::OnUseCheck() {
  if (m_nCount == 0) return;
  m_Work[m_nShown].TRIGGER_USE = IsTicked(m_pUseCheck) ? 1 : 0;
  EnableControl(m_pTime, m_Work[m_nShown].TRIGGER_USE);
}

// Copies the use flag and the time but not the name. It works on m_Work only, so Close still
// discards the result; the shown entry is merely copied onto itself.
void CDlgRelay::OnCopyToAll() {
  if (m_nCount == 0) return;
  for (int i = 0; i < m_nCount; ++i) {
    m_Work[i].TRIGGER_USE = m_Work[m_nShown].TRIGGER_USE;
    m_Work[i].TRIGGER_VAL = m_Work[m_nShown].TRIGGER_VAL;
  }
}

// Enter takes the values as the OK button does (the name typed included).
void CDlgRelay::OnOK() { OnSave(); }

void CDlgRelay::OnSave() {
  // The name being typed is not yet in m_Work, so it must be fetched before the copy. With no
  // relays both steps do nothing and the result is still IDOK.
  StoreName();
  std::copy(m_Work, m_Work + m_nCount, m_pRelays);
  EndDialog(IDOK);
}
