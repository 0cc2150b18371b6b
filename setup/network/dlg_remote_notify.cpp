/*
 * Edits the remote settings on a private copy of the system record and of the network table, so
 * that closing without OK leaves the originals alone. The two setters make the copies and have to
 * run before the dialog opens; OnInitDialog then fills the combos and LoadSettings shows the copy.
 * The two use boxes and the server address write into the copy as they change, while the other
 * controls are read in OnOkButton. The CMS and stream popups work on the same copies. OnOkButton
 * finally carries the edited fields back and hands the CMS array over to the original record.
 */
#include "setup/network/dlg_remote_notify.h"

#include <algorithm>
#include <cstring>

#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/network/dlg_cms_list.h"
#include "setup/network/dlg_net_stream.h"
#include "setup/network/network_ids.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/controls/popup_text.h"
#include "setup/core/windows/popup_registry.h"

using namespace corvane::network;
using namespace corvane::controls;

namespace {

constexpr int kRemoteNotifyWidth = 360;
constexpr int kRemoteNotifyHeight = 651;
constexpr int kMainCodeLimit = 19;
constexpr int kNotifyIpLimit = 50;
constexpr int kServerIpLimit = 98;
// One less than the slot, which leaves room for the terminating zero.
constexpr int kEntryLimit = kBlockedAddressSize - 1;
// The index is the value stored in ModemSpeed, so the order must not change.
constexpr const char* kSpeeds[8] = {"MAX",       "56 Kbps",   "128 Kbps",  "256 Kbps",
                                    "512 Kbps", "1.54 Mbps", "3.36 Mbps", "5.60 Mbps"};

corvane::controls::SkinSource& RemoteNotifySkin() { return corvane::controls::EngineSkin(kRemoteSkinSet); }

// A box that was not made counts as not checked.
bool Checked(CSkinButton* box) { return box && box->GetCheck() == BST_CHECKED; }

}  // namespace

// Other folders open this popup by name.
[[maybe_unused]] const bool registeredRemoteNotify =
    RegisterPopupOpener<CDlgRemoteNotify>(PopupName::kRemoteNotify, [](CDlgRemoteNotify& popup, PopupRecords& records) {
      // Both setters copy at once: what changes in the records after this call is not seen by the
      // popup.
      popup.SetSettingsData(records.pSystem);
      popup.SetOwnerData(records.pNetTable);
    });

BEGIN_MESSAGE_MAP(CDlgRemoteNotify, CSkinPopup)
  ON_BN_CLICKED(kRemoteClose, &CDlgRemoteNotify::OnCloseButton)
  ON_BN_CLICKED(kRemoteOk, &CDlgRemoteNotify::OnOkButton)
  ON_BN_CLICKED(kRemoteNotify, &CDlgRemoteNotify::OnNotifyClick)
  ON_BN_CLICKED(kRemoteServer, &CDlgRemoteNotify::OnServerClick)
  ON_BN_CLICKED(kRemoteBlocking, &CDlgRemoteNotify::OnBlockingClick)
  ON_BN_CLICKED(kRemoteAdd, &CDlgRemoteNotify::OnAdd)
  ON_BN_CLICKED(kRemoteReplace, &CDlgRemoteNotify::OnReplace)
  ON_BN_CLICKED(kRemoteDelete, &CDlgRemoteNotify::OnDelete)
  ON_BN_CLICKED(kRemoteCms, &CDlgRemoteNotify::OnCmsList)
  ON_BN_CLICKED(kRemoteStreams, &CDlgRemoteNotify::OnStreams)
  ON_EN_CHANGE(kRemoteServerIp, &CDlgRemoteNotify::OnServerIpChange)
  ON_EN_CHANGE(kRemoteNotifyIp, &CDlgRemoteNotify::OnNotifyIpChange)
  ON_EN_CHANGE(kRemoteMainCode, &CDlgRemoteNotify::OnMainCodeChange)
  ON_NOTIFY(NM_CLICK, kRemoteList, &CDlgRemoteNotify::OnListClick)
END_MESSAGE_MAP()

CDlgRemoteNotify::CDlgRemoteNotify(CWnd* pParent)
    : CSkinPopup(pParent, kDragsByBody | kIgnoresEndKeys), m_Gdi(&RemoteNotifySkin()) {}

// The controls are destroyed first, then the copy with its own CMS array.
CDlgRemoteNotify::~CDlgRemoteNotify() {
  DestroyControls();
  FreeCopy();
}

// The CMS array hangs on a raw pointer and is deleted by hand before the record goes. After OK
// that pointer is null, so the array the page has taken over is not deleted here.
void CDlgRemoteNotify::FreeCopy() {
  if (!m_pCopy) return;
  delete[] m_pCopy->pCmsServers;
  m_pCopy.reset();
}

// May be called again: the earlier copy is freed first. With null there is no copy, and the popup
// then neither loads nor stores system settings.
void CDlgRemoteNotify::SetSettingsData(SYSTEMREC* pSystem) {
  FreeCopy();
  m_pSystem = pSystem;
  if (!pSystem) return;
  // This also copies the array pointer, so for a moment both records share one array. It has to be
  // replaced below, or FreeCopy would delete the page's own list.
  m_pCopy = std::make_unique<SYSTEMREC>(*pSystem);
  // The copy's own CMS list, so the list popup edits it and not the page's.
  const int count = pSystem->pCmsServers ? std::max(pSystem->COUNTCMSEX, 0) : 0;
  m_pCopy->pCmsServers = count ? new CMSSERVER[count]() : nullptr;
  m_pCopy->COUNTCMSEX = count;  // a count without an array is no list
  if (count) std::copy(pSystem->pCmsServers, pSystem->pCmsServers + count, m_pCopy->pCmsServers);
}

// The whole table is copied, but OK returns only its NetResolution.
void CDlgRemoteNotify::SetOwnerData(NETTABLE* pTable) {
  m_pTable = pTable;
  if (pTable) m_TableCopy = *pTable;
}

BOOL CDlgRemoteNotify::OnInitDialog() {
  StartPopup(kRemoteBackground, kRemoteSkinSet, ::GetSysColor(COLOR_BTNFACE), kRemoteNotifyWidth, kRemoteNotifyHeight);
  if (m_pMethod) {
    // The positions are not the stored values: entry 0 stands for NotifyMethod 0 and entry 1 for
    // 2.
    m_pMethod->AddString(RemoteNotifySkin().Text(kTextFirstMethod));
    m_pMethod->AddString(RemoteNotifySkin().Text(kTextSecondMethod));
  }
  if (m_pSpeed)
    for (int i = 0; i < 8; ++i) m_pSpeed->InsertString(i, kSpeeds[i]);
  // Loading and storing use the position as the number, so the entries must run from 0 upwards
  // without a gap.
  for (int hour = 0; hour < 24 && m_pHour; ++hour) m_pHour->AddString(std::to_string(hour).c_str());
  for (int minute = 0; minute < 60 && m_pMinute; ++minute) m_pMinute->AddString(std::to_string(minute).c_str());
  // Comes after the combos are filled, since an entry can be selected only once it exists.
  if (m_pCopy) LoadSettings();
  return TRUE;
}

void CDlgRemoteNotify::CreateControls() {
  using Type = corvane::controls::ControlType;
  m_Controls.Build({{kRemoteClose, Type::kButton, kTextClose, {}, m_pClose},
                    {kRemoteOk, Type::kButton, kTextOk, {}, m_pOk},
                    {kRemoteTitle, Type::kPanel, kTextRemoteTitle, {}, m_pTitle}},
                   m_Gdi, this);
  // kRemoteLabels and kTextRemoteLabels run in parallel: entry i of one is the control id for the
  // text in entry i of the other.
  for (int i = 0; i < 11; ++i)
    m_Controls.Build({static_cast<UINT>(kRemoteLabels[i]), Type::kStatic, static_cast<UINT>(kTextRemoteLabels[i]), {},
                      m_pLabels[i]},
                     m_Gdi, this);
  m_Controls.Build({{kRemoteMainCode, Type::kStyledEdit, 0, {}, m_pMainCode, 0},
                    {kRemoteNotifyIp, Type::kStyledEdit, 0, {}, m_pNotifyIp, ES_AUTOHSCROLL},
                    {kRemoteServerIp, Type::kStyledEdit, 0, {}, m_pServerIp, ES_AUTOHSCROLL},
                    {kRemoteEntry, Type::kStyledEdit, 0, {}, m_pEntry, 0},
                    {kRemoteSpeed, Type::kCombo, 0, SkinKind::kCombo, m_pSpeed},
                    {kRemoteNotify, Type::kCheck, kTextNotify, SkinKind::kCheck, m_pNotify},
                    {kRemoteMethod, Type::kCombo, 0, SkinKind::kCombo, m_pMethod},
                    {kRemoteServer, Type::kCheck, kTextServerUse, SkinKind::kCheck, m_pServer},
                    {kRemoteHour, Type::kCombo, 0, SkinKind::kCombo, m_pHour},
                    {kRemoteMinute, Type::kCombo, 0, SkinKind::kCombo, m_pMinute},
                    {kRemoteBlocking, Type::kCheck, kTextBlocking, SkinKind::kCheck, m_pBlocking},
                    {kRemoteAdd, Type::kButton, kTextAdd, {}, m_pAdd},
                    {kRemoteReplace, Type::kButton, kTextSet, {}, m_pReplace},
                    {kRemoteDelete, Type::kButton, kTextDelete, {}, m_pDelete}},
                   m_Gdi, this);
  // The list stands at the rectangle (and with the font) of 9931 and
  // answers to 9936.
  const ControlHook list = [this](const ControlSpec& row) -> CWnd* {
    // Stays null if the list cannot be made; the other methods therefore test m_pList.
    CSkinList* made = nullptr;
    m_Gdi.CreateSkinList(made, kRemoteListPlace, this);
    if (made) {
      // The list is created under the id of its place, but the message map listens for clicks from
      // kRemoteList, so it takes that id here.
      made->SetDlgCtrlID(static_cast<int>(row.id));
      made->InsertColumn(0, RemoteNotifySkin().Text(kTextBlockedColumn), LVCFMT_CENTER, 250);
    }
    return made;
  };
  m_Controls.Build({{kRemoteList, Type::kHook, 0, {}, m_pList},
                    {kRemoteCms, Type::kButton, kTextOpen, {}, m_pCms},
                    {kRemoteStreams, Type::kButton, kTextOpen, {}, m_pStreams}},
                   m_Gdi, this, list);
}

void CDlgRemoteNotify::EnableServer(BOOL enable) {
  for (CWnd* control : {static_cast<CWnd*>(m_pServerIp), static_cast<CWnd*>(m_pHour), static_cast<CWnd*>(m_pMinute)})
    if (control) control->EnableWindow(enable);
}

// Needs m_pCopy; OnInitDialog checks it. Values that a combo cannot show select nothing, and
// OnOkButton then keeps the stored ones.
void CDlgRemoteNotify::LoadSettings() {
  SYSTEMREC& s = *m_pCopy;
  // strnlen stops at the end of the field, so a text that fills it without a terminating zero is
  // not read beyond it. The other texts below are read in the same way.
  if (m_pMainCode) m_pMainCode->SetWindowText(CString(s.MainCode, static_cast<int>(strnlen(s.MainCode, sizeof s.MainCode))));
  if (m_pSpeed) m_pSpeed->SetCurSel(s.ModemSpeed >= 0 && s.ModemSpeed < 8 ? s.ModemSpeed : -1);
  if (m_pNotify) m_pNotify->SetCheck(s.NotifyUSE ? BST_CHECKED : BST_UNCHECKED);
  // 0 selects the first entry and 2 the second; a stored 1, for example, selects none.
  if (m_pMethod) m_pMethod->SetCurSel(s.NotifyMethod == 0 ? 0 : s.NotifyMethod == 2 ? 1 : -1);
  // Setting a check mark sends no click, so the handler is called to enable or disable the fields.
  // It reads the box and therefore has to follow SetCheck.
  OnNotifyClick();
  if (m_pNotifyIp) m_pNotifyIp->SetWindowText(CString(s.NotifyIP, static_cast<int>(strnlen(s.NotifyIP, sizeof s.NotifyIP))));
  if (m_pServer) m_pServer->SetCheck(s.ServerUse ? BST_CHECKED : BST_UNCHECKED);
  EnableServer(s.ServerUse ? TRUE : FALSE);
  if (m_pServerIp) m_pServerIp->SetWindowText(CString(s.ServerIP, static_cast<int>(strnlen(s.ServerIP, sizeof s.ServerIP))));
  // Minutes since midnight, 0 to 1439.
  const bool timeKnown = s.ServerIPCheckTime >= 0 && s.ServerIPCheckTime < 24 * 60;
  // 605 selects hour 10 and minute 5. An unknown time leaves both combos without a selection.
  if (m_pHour) m_pHour->SetCurSel(timeKnown ? s.ServerIPCheckTime / 60 : -1);
  if (m_pMinute) m_pMinute->SetCurSel(timeKnown ? s.ServerIPCheckTime % 60 : -1);
  if (m_pBlocking) m_pBlocking->SetCheck(s.PREVENTIP_USE ? BST_CHECKED : BST_UNCHECKED);
  OnBlockingClick();
  if (m_pList) {
    // A damaged count is brought into the bounds of PREVENTIP_DATA before it is used as an index.
    const int count = std::clamp(s.PREVENTIP_COUNT, 0, kMaxBlockedAddresses);
    for (int row = 0; row < count; ++row)
      m_pList->InsertItem(row, CString(s.PREVENTIP_DATA[row], static_cast<int>(strnlen(s.PREVENTIP_DATA[row], kBlockedAddressSize))));
  }
}

void CDlgRemoteNotify::OnNotifyClick() {
  const bool on = Checked(m_pNotify);
  // Written at once because OnOkButton decides by NotifyUSE whether it reads the method and the
  // address.
  if (m_pCopy) m_pCopy->NotifyUSE = on ? 1 : 0;
  if (m_pMethod) m_pMethod->EnableWindow(on);
  if (m_pNotifyIp) m_pNotifyIp->EnableWindow(on);
}

void CDlgRemoteNotify::OnServerClick() {
  const bool on = Checked(m_pServer);
  if (m_pCopy) m_pCopy->ServerUse = on ? 1 : 0;
  EnableServer(on);
}

// Only enables controls; the box itself is read at OK. Replace and Delete start disabled and wait
// for OnListClick to find a selected row.
void CDlgRemoteNotify::OnBlockingClick() {
  const bool on = Checked(m_pBlocking);
  for (CWnd* control : {static_cast<CWnd*>(m_pAdd), static_cast<CWnd*>(m_pEntry), static_cast<CWnd*>(m_pList)})
    if (control) control->EnableWindow(on);
  if (m_pReplace) m_pReplace->EnableWindow(FALSE);
  if (m_pDelete) m_pDelete->EnableWindow(FALSE);
}

// The edit keeps what was typed and only the copy gets the cut text, at most 98 characters. OK
// calls this with tell false, so the operator is not told again about a text already reported
// while typing.
void CDlgRemoteNotify::StoreServerAddress(bool tell) {
  if (!m_pServerIp || !m_pCopy) return;
  CString text;
  m_pServerIp->GetWindowText(text);
  if (text.GetLength() > kServerIpLimit) {
    text = text.Left(CutLength(text, kServerIpLimit));
    if (tell) AfxMessageBox(FormatSkinText(RemoteNotifySkin().Text(kTextAtMostCharacters), kServerIpLimit), MB_OK);
  }
  StoreText(m_pCopy->ServerIP, text);
}

void CDlgRemoteNotify::OnServerIpChange() { StoreServerAddress(true); }

// Unlike the server address, the text is cut in the edit itself. Setting it raises the change
// message again; the second pass finds at most 50 characters and returns. The copy is not touched
// before OK.
void CDlgRemoteNotify::OnNotifyIpChange() {
  if (!m_pNotifyIp) return;
  CString text;
  m_pNotifyIp->GetWindowText(text);
  if (text.GetLength() <= kNotifyIpLimit) return;
  AfxMessageBox(RemoteNotifySkin().Text(kTextNotifyTooLong), MB_OK);
  m_pNotifyIp->SetWindowText(text.Left(CutLength(text, kNotifyIpLimit)));
}

void CDlgRemoteNotify::OnMainCodeChange() {
  // The field holds 19 characters: more never gets in.
  if (!m_pMainCode) return;
  CString text;
  m_pMainCode->GetWindowText(text);
  // The twentieth character is dropped without a message.
  if (text.GetLength() > kMainCodeLimit) m_pMainCode->SetWindowText(text.Left(CutLength(text, kMainCodeLimit)));
}

// -1 stands for no selection and for no list, so a row of 0 or more also tells the callers that
// m_pList exists.
int CDlgRemoteNotify::SelectedRow() const { return m_pList ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1; }

// Cut to what a slot of PREVENTIP_DATA can hold, so the list shows what OK will store.
CString CDlgRemoteNotify::EntryText() const {
  CString text;
  if (m_pEntry) m_pEntry->GetWindowText(text);
  return text.Left(CutLength(text, kEntryLimit));
}

void CDlgRemoteNotify::OnAdd() {
  if (!m_pList) return;
  // The record has a fixed number of slots, so a full list takes no further row and the entry
  // stays in the edit.
  if (m_pList->GetItemCount() >= kMaxBlockedAddresses) {
    AfxMessageBox(FormatSkinText(RemoteNotifySkin().Text(kTextAtMostCharacters), kMaxBlockedAddresses), MB_OK);
    return;
  }
  m_pList->InsertItem(m_pList->GetItemCount(), EntryText());
  if (m_pEntry) m_pEntry->SetWindowText("");
}

void CDlgRemoteNotify::OnReplace() {
  const int row = SelectedRow();
  if (row >= 0) m_pList->SetItemText(row, 0, EntryText());
}

void CDlgRemoteNotify::OnDelete() {
  const int row = SelectedRow();
  // The rows below move up, which closes the gap: OK stores the addresses by row number.
  if (row >= 0) m_pList->DeleteItem(row);
}

void CDlgRemoteNotify::OnListClick(NMHDR* /*pNotify*/, LRESULT* pResult) {
  const int row = SelectedRow();
  // A selected row is brought into the edit for changing; a click beside the rows empties it.
  if (m_pEntry) m_pEntry->SetWindowText(row >= 0 ? m_pList->GetItemText(row, 0) : CString());
  // Add and the pair Replace and Delete exclude each other: a selected row can be changed or
  // removed, and without one a new address can be added.
  if (m_pAdd) m_pAdd->EnableWindow(row < 0);
  if (m_pReplace) m_pReplace->EnableWindow(row >= 0);
  if (m_pDelete) m_pDelete->EnableWindow(row >= 0);
  if (pResult) *pResult = 0;
}

void CDlgRemoteNotify::OnCmsList() {
  CDlgCmsList list;
  // The list popup gets the copy, so its changes reach the page only when this popup is closed
  // with OK.
  list.SetServerList(m_pCopy.get());
  list.DoModal();
}

void CDlgRemoteNotify::OnStreams() {
  CDlgNetStream streams;
  // Without a table the stream popup gets null and shows no rows, instead of a copy that was not
  // filled.
  streams.SetDataPtr(m_pTable ? &m_TableCopy : nullptr);
  streams.DoModal();
}

void CDlgRemoteNotify::OnOkButton() {
  if (m_pCopy) {
    SYSTEMREC& s = *m_pCopy;
    CString text;
    if (m_pMainCode) {
      m_pMainCode->GetWindowText(text);
      StoreText(s.MainCode, text.Left(CutLength(text, kMainCodeLimit)));
    }
    // No speed selected (a stored speed this popup cannot show): it stays.
    const int speed = m_pSpeed ? m_pSpeed->GetCurSel() : -1;
    if (speed >= 0) s.ModemSpeed = speed;
    // When notification is off, method and address are not read, so the stored ones survive.
    if (s.NotifyUSE) {
      const int method = m_pMethod ? m_pMethod->GetCurSel() : -1;
      // Position 0 gives 0 and position 1 gives 2, the reverse of LoadSettings.
      if (method == 0 || method == 1) s.NotifyMethod = method * 2;
      if (m_pNotifyIp) {
        m_pNotifyIp->GetWindowText(text);
        StoreText(s.NotifyIP, text.Left(CutLength(text, kNotifyIpLimit)));
      }
    }
    if (s.ServerUse) {
      // Reads the edit once more, this time without a message about its length.
      StoreServerAddress(false);
      // Only a whole time replaces the stored one.
      const int hour = m_pHour ? m_pHour->GetCurSel() : -1, minute = m_pMinute ? m_pMinute->GetCurSel() : -1;
      if (hour >= 0 && minute >= 0) s.ServerIPCheckTime = hour * 60 + minute;
    }
    if (m_pList) {
      // Clears all slots first; otherwise, after a deletion, an old address would remain behind
      // the last row.
      std::memset(s.PREVENTIP_DATA, 0, sizeof s.PREVENTIP_DATA);
      const int count = std::min(m_pList->GetItemCount(), kMaxBlockedAddresses);
      for (int row = 0; row < count; ++row) StoreText(s.PREVENTIP_DATA[row], m_pList->GetItemText(row, 0));
      s.PREVENTIP_COUNT = count;
    }
    s.PREVENTIP_USE = Checked(m_pBlocking) ? 1 : 0;

    // Back into the page's record: exactly the fields these popups edit.
    SYSTEMREC& r = *m_pSystem;
    // m_pSystem is set whenever m_pCopy exists, so it needs no check of its own. The field is
    // copied whole, including the bytes after the text.
    std::memcpy(r.MainCode, s.MainCode, sizeof r.MainCode);
    r.ModemSpeed = s.ModemSpeed;
    r.NotifyUSE = s.NotifyUSE;
    r.NotifyMethod = s.NotifyMethod;
    std::memcpy(r.NotifyIP, s.NotifyIP, sizeof r.NotifyIP);
    r.ServerUse = s.ServerUse;
    std::memcpy(r.ServerIP, s.ServerIP, sizeof r.ServerIP);
    r.ServerIPCheckTime = s.ServerIPCheckTime;
    r.PREVENTIP_USE = s.PREVENTIP_USE;
    r.PREVENTIP_COUNT = s.PREVENTIP_COUNT;
    std::memcpy(r.PREVENTIP_DATA, s.PREVENTIP_DATA, sizeof r.PREVENTIP_DATA);
    // The page's old array is freed before its pointer is overwritten. The record then takes the
    // copy's array together with its count.
    delete[] r.pCmsServers;
    r.pCmsServers = s.pCmsServers;
    r.COUNTCMSEX = s.COUNTCMSEX;
    // The array now belongs to the page's record. Without this the destructor would delete it
    // through FreeCopy and leave the page a dangling pointer.
    s.pCmsServers = nullptr;
    s.COUNTCMSEX = 0;
  }
  // Stands outside the block above because the table can be set without a system record.
  if (m_pTable) std::memcpy(m_pTable->NetResolution, m_TableCopy.NetResolution, sizeof m_pTable->NetResolution);
  EndDialog(IDOK);
}
