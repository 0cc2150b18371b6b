#include "setup/system/dlg_channel_select.h"

#include <algorithm>

#include "setup/controls/skin_button.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/dialog_keys.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kColumns = 4;
constexpr int kEmptyWidth = 394;
constexpr int kEmptyHeight = 82;
constexpr int kBoxOrigin = 20;
constexpr int kBoxGapX = 2;
constexpr int kBoxGapY = 8;
constexpr int kPanelInset = 11;
constexpr int kButtonGap = 2;
constexpr int kButtonBottomGap = 8;

CRect SkinRect(SkinSequence& skin, int id) { return skin.Rect(static_cast<UINT>(id)); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgChannelSelect, CSkinPopup)
  ON_BN_CLICKED(kChannelCloseId, &CDlgChannelSelect::OnClose9002)
  ON_BN_CLICKED(kChannelOkId, &CDlgChannelSelect::OnSave)
  ON_BN_CLICKED(kChannelClearId, &CDlgChannelSelect::OnClearAll)
  ON_BN_CLICKED(kChannelTickAllId, &CDlgChannelSelect::OnSelectAll)
END_MESSAGE_MAP()

CDlgChannelSelect::CDlgChannelSelect() : CSkinPopup(nullptr) {
  m_Controls.Own(m_pCloseButton, kChannelCloseId).Own(m_pOkButton, kChannelOkId);
  m_Controls.Own(m_pClearButton, kChannelClearId).Own(m_pSelectAllButton, kChannelTickAllId);
  m_Controls.Own(m_pPanel, kChannelPanelId).Own(m_pBoxes, kChannelFirstBoxId);
}

CDlgChannelSelect::~CDlgChannelSelect() { DestroyControls(); }

void CDlgChannelSelect::SetChannelCount(int nCount) {
  // Beyond 32 there would be boxes the popup does not have, and flags it
  // would index past.
  m_nChannelCount = std::clamp(nCount, 0, kMaxSelectChannels);
}

void CDlgChannelSelect::SetSelection(int* pSelectedCount, int* pFlags) {
  m_pSelectedCount = pSelectedCount;
  m_pFlags = pFlags;
}

CSkinButton* CDlgChannelSelect::GetBox(int nChannel) const {
  return nChannel >= 1 && nChannel <= kMaxSelectChannels ? m_pBoxes[nChannel - 1] : nullptr;
}

CSkinButton* CDlgChannelSelect::GetButton(UINT nId) const {
  switch (nId) {
    case kChannelCloseId: return m_pCloseButton;
    case kChannelOkId: return m_pOkButton;
    case kChannelClearId: return m_pClearButton;
    case kChannelTickAllId: return m_pSelectAllButton;
    default: return nullptr;
  }
}

BOOL CDlgChannelSelect::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  m_nRowCount = (m_nChannelCount + kColumns - 1) / kColumns;
  SkinSequence skin(EngineSkin(kSkinSet));
  const CRect cell = SkinRect(skin, kChannelCellId);
  const CRect button = SkinRect(skin, kChannelCloseId);
  if (m_nRowCount == 0) {
    SetWindowPos(nullptr, 0, 0, kEmptyWidth, kEmptyHeight, SWP_NOMOVE | SWP_NOZORDER);
  } else {
    SetWindowPos(nullptr, 0, 0, kColumns * cell.Width() + 46,
                 button.Height() + m_nRowCount * (cell.Height() + kBoxGapY) + 37, SWP_NOMOVE | SWP_NOZORDER);
  }
  CreateControls();
  ShowSelection();
  return TRUE;
}

void CDlgChannelSelect::CreateControls() {
  SkinSequence skin(EngineSkin(kSkinSet));
  skin.PagePicture();
  CRect client;
  GetClientRect(&client);
  const int W = client.Width();
  const int H = client.Height();
  const CRect cell = SkinRect(skin, kChannelCellId);
  const int w = cell.Width();
  const int h = cell.Height();

  if (m_nRowCount >= 1) {
    const char* name = skin.Text(kTextChannel);
    for (int n = 1; n <= m_nChannelCount; ++n) {
      if (m_pBoxes[n - 1]) continue;
      const int c = (n - 1) % kColumns;
      const int r = (n - 1) / kColumns;
      const int left = kBoxOrigin + c * (w + kBoxGapX);
      const int top = kBoxOrigin + r * (h + kBoxGapY);
      CString caption;
      caption.Format("%s %d", name, n);
      m_pBoxes[n - 1] = MakeCheckBox(skin, static_cast<UINT>(kChannelTickAllId + n), SkinKind::kCheck, caption,
                                     CRect(left, top, left + w, top + h), this, kChannelCellId);
    }
  }

  const int buttonsHeight = SkinRect(skin, kChannelCloseId).Height();
  if (!m_pPanel) {
    m_pPanel = MakePanel(skin, kChannelPanelId,
                         CRect(kPanelInset, kPanelInset, W - kPanelInset, H - buttonsHeight - 16), this);
  }

  // Right to left along the bottom, each 2 pixels left of the one before.
  struct Button {
    CSkinButton*& slot;
    int id;
    int text;
  };
  Button buttons[] = {{m_pCloseButton, kChannelCloseId, kTextClose},
                      {m_pOkButton, kChannelOkId, kTextOk},
                      {m_pClearButton, kChannelClearId, kTextClearAll},
                      {m_pSelectAllButton, kChannelTickAllId, kTextTickAll}};
  int right = W - kPanelInset;
  for (Button& b : buttons) {
    const CRect size = SkinRect(skin, b.id);
    const CRect place(right - size.Width(), H - kButtonBottomGap - size.Height(), right, H - kButtonBottomGap);
    if (!b.slot) b.slot = MakePushButton(skin, static_cast<UINT>(b.id), skin.Text(b.text), place, this, b.id);
    right = place.left - kButtonGap;
  }

  TakeBackground(kChannelBackgroundId);
}

void CDlgChannelSelect::ShowSelection() {
  if (!m_pFlags) return;
  for (int n = 1; n <= m_nChannelCount; ++n) SetTicked(m_pBoxes[n - 1], m_pFlags[n - 1] == 1);
}

BOOL CDlgChannelSelect::PreTranslateMessage(MSG* pMsg) {
  if (IsDialogEndKey(pMsg)) return TRUE;
  return CDlgPopup::PreTranslateMessage(pMsg);
}



void CDlgChannelSelect::OnClose9002() { EndDialog(IDCANCEL); }

void CDlgChannelSelect::TickAll(BOOL bTick) {
  for (int n = 1; n <= m_nChannelCount; ++n) SetTicked(m_pBoxes[n - 1], bTick);
}

void CDlgChannelSelect::OnSelectAll() { TickAll(TRUE); }

void CDlgChannelSelect::OnClearAll() { TickAll(FALSE); }

void CDlgChannelSelect::OnSave() {
  int ticked = 0;
  for (int n = 1; n <= m_nChannelCount; ++n) {
    const BOOL on = IsTicked(m_pBoxes[n - 1]);
    if (m_pFlags) m_pFlags[n - 1] = on ? 1 : 0;
    ticked += on ? 1 : 0;
  }
  if (m_pSelectedCount) *m_pSelectedCount = ticked;
  EndDialog(IDOK);
}
