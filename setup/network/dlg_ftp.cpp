/*
 * Shows the FTP fields of the system record and writes them back on OK. SetDataPtr copies the
 * fields into m_Copy before the popup runs, and LoadSettings fills the controls from that copy.
 * The texts and the port are read from the edits when OK is pressed, whereas the passive box also
 * updates the copy at each click. The record is written in OnOkButton after every field has been
 * taken, so closing any other way leaves it as it was.
 */
#include "setup/network/dlg_ftp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "setup/controls/number_text.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/network/network_ids.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/controls/popup_text.h"
#include "setup/core/windows/popup_registry.h"

using corvane::controls::SkinKind;

using namespace corvane::network;
using namespace corvane::controls;

namespace {

constexpr int kFtpWidth = 335;
constexpr int kFtpHeight = 250;
constexpr int kAddressLimit = 255;
// Limits count bytes, not characters: a two-byte UTF-8 letter uses two of the 40.
constexpr int kUserLimit = 40;
constexpr int kFtpPasswordLimit = 20;

corvane::controls::SkinSource& FtpSkin() { return corvane::controls::EngineSkin(kFtpSkinSet); }

}  // namespace

// Other folders open this popup by name.
[[maybe_unused]] const bool registeredFtp =
    RegisterPopupOpener<CDlgFtp>(PopupName::kFtp, [](CDlgFtp& popup, PopupRecords& records) {
      // A null record is accepted: SetDataPtr then copies nothing and the popup opens with empty
      // fields.
      popup.SetDataPtr(records.pSystem);
    });

BEGIN_MESSAGE_MAP(CDlgFtp, CSkinPopup)
  ON_BN_CLICKED(kFtpPassive, &CDlgFtp::OnPassive)
  ON_BN_CLICKED(kFtpOk, &CDlgFtp::OnOkButton)
  ON_BN_CLICKED(kFtpClose, &CDlgFtp::OnCloseButton)
END_MESSAGE_MAP()

// Only the popup's own buttons close it.
CDlgFtp::CDlgFtp(CWnd* pParent) : CSkinPopup(pParent, kDragsByBody | kIgnoresEndKeys), m_Gdi(&FtpSkin()) {}

// The controls were built with m_Gdi, a member of this class that is gone before the base
// destructor runs. Destroying them here ends them while m_Gdi still exists.
CDlgFtp::~CDlgFtp() { DestroyControls(); }

// Call it before DoModal, as OnInitDialog shows what was copied here. The pointer is kept for OK,
// so the record must outlive the popup. The copy's arrays take their sizes from the record's
// fields, which makes the block copies match exactly.
void CDlgFtp::SetDataPtr(SYSTEMREC* pSystem) {
  m_pSystem = pSystem;
  if (!pSystem) return;
  std::memcpy(m_Copy.address, pSystem->FTP_ADDERESS, sizeof m_Copy.address);
  m_Copy.port = pSystem->FTP_PORT;
  std::memcpy(m_Copy.user, pSystem->FTP_USER, sizeof m_Copy.user);
  std::memcpy(m_Copy.password, pSystem->FTP_PASSWORD, sizeof m_Copy.password);
  m_Copy.passive = pSystem->FTP_PASSIVE;
}

// StartPopup comes first because LoadSettings skips controls that do not exist yet.
BOOL CDlgFtp::OnInitDialog() {
  StartPopup(kPopupBackground, kFtpSkinSet, RGB(255, 255, 255), kFtpWidth, kFtpHeight);
  if (m_pSystem) LoadSettings();
  return TRUE;
}

// Each row ties a control id to its type, text, skin kind and the member that receives the
// control; the edit rows end with an extra edit style.
void CDlgFtp::CreateControls() {
  using Type = corvane::controls::ControlType;
  // Own edits rather than the factory's: none of them scrolls sideways,
  // the port takes digits only and the password is masked.
  m_Controls.Build({{kFtpTitle, Type::kPanel, kTextFtpTitle, {}, m_pTitle},
                    {kFtpAddressLabel, Type::kStatic, kTextServerAddress, {}, m_pLabels[0]},
                    {kFtpPortLabel, Type::kStatic, kTextPort, {}, m_pLabels[1]},
                    {kFtpUserLabel, Type::kStatic, kTextUserName, {}, m_pLabels[2]},
                    {kFtpPasswordLabel, Type::kStatic, kTextPassword, {}, m_pLabels[3]},
                    {kFtpAddress, Type::kStyledEdit, 0, {}, m_pAddress, 0},
                    {kFtpPort, Type::kStyledEdit, 0, {}, m_pPort, ES_NUMBER},
                    {kFtpUser, Type::kStyledEdit, 0, {}, m_pUser, 0},
                    {kFtpPassword, Type::kStyledEdit, 0, {}, m_pPassword, ES_PASSWORD},
                    {kFtpPassive, Type::kCheck, kTextPassiveMode, SkinKind::kCheck, m_pPassive},
                    {kFtpClose, Type::kButton, kTextClose, {}, m_pClose},
                    {kFtpOk, Type::kButton, kTextOk, {}, m_pOk}},
                   m_Gdi, this);
}


void CDlgFtp::LoadSettings() {
  if (m_pPassive) m_pPassive->SetCheck(m_Copy.passive ? BST_CHECKED : BST_UNCHECKED);
  if (m_pAddress) m_pAddress->SetWindowText(m_Copy.address);
  if (m_pUser) m_pUser->SetWindowText(m_Copy.user);
  if (m_pPassword) m_pPassword->SetWindowText(m_Copy.password);
  SetNumberOf(m_pPort, m_Copy.port);
}

// Changes the copy alone; the record follows on OK.
void CDlgFtp::OnPassive() {
  if (m_pPassive) m_Copy.passive = m_pPassive->GetCheck() == BST_CHECKED ? 1 : 0;
}

// A missing edit gives an empty text. CutLength may go below the limit to keep a character whole:
// 39 letters plus a two-byte "é" make 41 bytes, and with a limit of 40 the result is the 39
// letters.
CString CDlgFtp::TakeText(CSkinEdit* pEdit, int limit, int message) {
  CString text;
  if (pEdit) pEdit->GetWindowText(text);
  if (text.GetLength() <= limit) return text;
  AfxMessageBox(FtpSkin().Text(message), MB_OK);
  return text.Left(CutLength(text, limit));
}

void CDlgFtp::OnOkButton() {
  // The address takes 254 characters without a word; 255 or more are cut
  // to 255 with the message.
  CString address;
  if (m_pAddress) m_pAddress->GetWindowText(address);
  if (address.GetLength() > kAddressLimit - 1) {
    AfxMessageBox(FtpSkin().Text(kTextTextTooLong), MB_OK);
    address = address.Left(CutLength(address, kAddressLimit));
  }
  StoreText(m_Copy.address, address);
  CString port;
  if (m_pPort) m_pPort->GetWindowText(port);
  // An empty port field gives 0.
  m_Copy.port = std::atoi(port);
  StoreText(m_Copy.user, TakeText(m_pUser, kUserLimit, kTextTextTooLong));
  StoreText(m_Copy.password, TakeText(m_pPassword, kFtpPasswordLimit, corvane::network::kTextPasswordTooLong));
  if (m_pPassive) m_Copy.passive = m_pPassive->GetCheck() == BST_CHECKED ? 1 : 0;
  // The record is touched only here, after the last message box has been answered. Without a
  // record the popup still ends with IDOK.
  if (m_pSystem) {
    std::memcpy(m_pSystem->FTP_ADDERESS, m_Copy.address, sizeof m_Copy.address);
    m_pSystem->FTP_PORT = m_Copy.port;
    std::memcpy(m_pSystem->FTP_USER, m_Copy.user, sizeof m_Copy.user);
    std::memcpy(m_pSystem->FTP_PASSWORD, m_Copy.password, sizeof m_Copy.password);
    m_pSystem->FTP_PASSIVE = m_Copy.passive;
  }
  EndDialog(IDOK);
}
