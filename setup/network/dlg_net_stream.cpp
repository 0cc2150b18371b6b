/*
 * Shows the stream code of each channel as a row of text and turns the text back into codes when
 * the operator confirms. The list itself is the working copy: the set buttons change only its
 * rows, and the table is written in OnOkButton alone. OnInitDialog first starts the popup and then
 * fills the combo and list from the table, so SetDataPtr has to be called before DoModal. Most
 * methods test the control pointers first, because a control may not have been made.
 */
#include "setup/network/dlg_net_stream.h"

#include <algorithm>

#include "setup/controls/number_text.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/network/network_ids.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/controls/popup_text.h"

using corvane::controls::SkinKind;

using namespace corvane::network;
using namespace corvane::controls;

namespace {

constexpr int kNetStreamWidth = 340;
constexpr int kNetStreamHeight = 450;
// The index is the stored code. CodeOf finds a code again by its text, so the texts must differ
// from each other.
constexpr const char* kStreams[3] = {"QCIF", "CIF", "Main Stream"};

corvane::controls::SkinSource& NetStreamSkin() { return corvane::controls::EngineSkin(kStreamSkinSet); }

// The code of a stream text; 0 ("QCIF") for anything else.
int CodeOf(const CString& text) {
  for (int code = 0; code < 3; ++code)
    if (text == kStreams[code]) return code;
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNetStream, CSkinPopup)
  ON_NOTIFY(NM_CLICK, kStreamList, &CDlgNetStream::OnListClick)
  ON_BN_CLICKED(kStreamApply, &CDlgNetStream::OnApply)
  ON_BN_CLICKED(kStreamApplyAll, &CDlgNetStream::OnApplyAll)
  ON_BN_CLICKED(kStreamOk, &CDlgNetStream::OnOkButton)
  ON_BN_CLICKED(kStreamClose, &CDlgNetStream::OnCloseButton)
END_MESSAGE_MAP()

// It cannot be dragged; only its own buttons end it.
CDlgNetStream::CDlgNetStream(CWnd* pParent) : CSkinPopup(pParent, kIgnoresEndKeys), m_Gdi(&NetStreamSkin()) {}

// The controls go first, while m_Gdi, which made them, still exists; members are destroyed after
// this body.
CDlgNetStream::~CDlgNetStream() { DestroyControls(); }

BOOL CDlgNetStream::OnInitDialog() {
  StartPopup(kStreamBackground, kStreamSkinSet, ::GetSysColor(COLOR_BTNFACE), kNetStreamWidth, kNetStreamHeight);
  FillList();
  return TRUE;
}

void CDlgNetStream::CreateControls() {
  using Type = corvane::controls::ControlType;
  m_Controls.Build({{kStreamTitle, Type::kPanel, kTextStreamTitle, {}, m_pTitle},
                    {kStreamChannelLabel, Type::kStatic, kTextChannel, {}, m_pChannelLabel},
                    {kStreamStreamLabel, Type::kStatic, kTextStream, {}, m_pStreamLabel},
                    {kStreamChannel, Type::kEdit, 0, {}, m_pChannel},
                    {kStreamCombo, Type::kCombo, 0, SkinKind::kCombo, m_pStream},
                    {kStreamList, Type::kList, 0, {}, m_pList},
                    {kStreamApply, Type::kButton, kTextSet, {}, m_pApply},
                    {kStreamApplyAll, Type::kButton, kTextSetAll, {}, m_pApplyAll},
                    {kStreamOk, Type::kButton, kTextOk, {}, m_pOk},
                    {kStreamClose, Type::kButton, kTextClose, {}, m_pClose}},
                   m_Gdi, this);
  // The columns have to exist before FillList sets the text of column 1.
  if (m_pList) {
    m_pList->InsertColumn(0, NetStreamSkin().Text(kTextChannel), LVCFMT_CENTER, 100);
    m_pList->InsertColumn(1, NetStreamSkin().Text(kTextStream), LVCFMT_CENTER, 200);
    m_pList->SendMessage(WM_SETREDRAW, TRUE, 0);
  }
}


void CDlgNetStream::FillList() {
  // The code is attached at the index AddString returns, so it stays with its text wherever the
  // combo puts it.
  if (m_pStream)
    for (int code = 0; code < 3; ++code) m_pStream->SetItemData(m_pStream->AddString(kStreams[code]), code);
  // The channel number is only shown; a channel is chosen by its row.
  if (m_pChannel) m_pChannel->EnableWindow(FALSE);
  if (!m_pList) return;
  // NetResolution is read up to this count, so a damaged ChannelCount of 40 gives 32 rows. Without
  // a table the list stays empty.
  const int count = m_pTable ? std::min<int>(m_pTable->ChannelCount, kMaxChannels) : 0;
  for (int row = 0; row < count; ++row) {
    const int code = m_pTable->NetResolution[row];
    m_pList->InsertItem(row, NumberText(row + 1));
    // A code above 2 has no text and appears as "QCIF". OK then stores it as 0, even if the
    // operator changed nothing.
    m_pList->SetItemText(row, 1, kStreams[code <= 2 ? code : 0]);
  }
  if (count > 0) m_pList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ShowRow(count > 0 ? 0 : -1);
  m_pList->EnableWindow(TRUE);
}

// A negative row means an empty list: no channel, and the first stream in the combo. For other
// rows the caller must have checked m_pList.
void CDlgNetStream::ShowRow(int row) {
  if (row < 0) {
    if (m_pChannel) m_pChannel->SetWindowText("");
    if (m_pStream) m_pStream->SetCurSel(0);
    return;
  }
  if (m_pChannel) m_pChannel->SetWindowText(m_pList->GetItemText(row, 0));
  // SelectString looks for an entry that begins with the text, from the top because of the -1. No
  // stream text is the beginning of another, so the match is unique.
  if (m_pStream) m_pStream->SelectString(-1, m_pList->GetItemText(row, 1));
}

void CDlgNetStream::OnListClick(NMHDR* /*pNotify*/, LRESULT* pResult) {
  const int row = m_pList ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1;
  // A click beside the rows leaves nothing selected; channel and stream then keep showing the last
  // row.
  if (row >= 0) ShowRow(row);
  if (pResult) *pResult = 0;
}

// Changes the list only. With no stream chosen in the combo the row stays as it is.
void CDlgNetStream::SetRow(int row) {
  const int choice = m_pStream ? m_pStream->GetCurSel() : CB_ERR;
  if (choice == CB_ERR || !m_pList) return;
  CString stream;
  m_pStream->GetLBText(choice, stream);
  m_pList->SetItemText(row, 0, NumberText(row + 1));
  m_pList->SetItemText(row, 1, stream);
}

void CDlgNetStream::OnApply() {
  const int row = m_pList ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (row >= 0) SetRow(row);
}

void CDlgNetStream::OnApplyAll() {
  if (!m_pList) return;
  for (int row = 0; row < m_pList->GetItemCount(); ++row) SetRow(row);
}

void CDlgNetStream::OnOkButton() {
  // Channels without a row keep their codes, and the bound on row keeps the write inside the
  // array.
  if (m_pTable && m_pList)
    for (int row = 0; row < m_pList->GetItemCount() && row < kMaxChannels; ++row)
      m_pTable->NetResolution[row] = static_cast<uint8_t>(CodeOf(m_pList->GetItemText(row, 1)));
  EndDialog(IDOK);
}
