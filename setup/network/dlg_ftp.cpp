#include "setup/network/dlg_ftp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "setup/controls/skin_button.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/network/network_ids.h"
#include "setup/network/popup_parts.h"
#include "setup/core/windows/dialog_keys.h"
#include "setup/network/popup_text.h"

using namespace corvane::network;

namespace {

constexpr int kWidth = 335;
constexpr int kHeight = 250;
constexpr int kAddressLimit = 255;
constexpr int kUserLimit = 40;
constexpr int kPasswordLimit = 20;

corvane::controls::SkinSource& Skin() { return corvane::controls::EngineSkin(kFtpSkinSet); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgFtp, CDlgPopup)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
  ON_BN_CLICKED(kFtpPassive, &CDlgFtp::OnPassive)
  ON_BN_CLICKED(kFtpOk, &CDlgFtp::OnOkButton)
  ON_BN_CLICKED(kFtpClose, &CDlgFtp::OnCloseButton)
END_MESSAGE_MAP()

CDlgFtp::CDlgFtp(CWnd* pParent) : CDlgPopup(pParent), m_Gdi(&Skin()) {}

CDlgFtp::~CDlgFtp() { DestroyControls(); }

void CDlgFtp::SetDataPtr(SYSTEMREC* pSystem) {
  m_pSystem = pSystem;
  if (!pSystem) return;
  std::memcpy(m_Copy.address, pSystem->FTP_ADDERESS, sizeof m_Copy.address);
  m_Copy.port = pSystem->FTP_PORT;
  std::memcpy(m_Copy.user, pSystem->FTP_USER, sizeof m_Copy.user);
  std::memcpy(m_Copy.password, pSystem->FTP_PASSWORD, sizeof m_Copy.password);
  m_Copy.passive = pSystem->FTP_PASSIVE;
}

BOOL CDlgFtp::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  m_crBackground = BackgroundColour(Skin(), kPopupBackground, m_crBackground);
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
  CreateControls();
  if (m_pSystem) LoadSettings();
  return TRUE;
}

void CDlgFtp::CreateControls() {
  m_Gdi.CreateSkinPanel(m_pTitle, kFtpTitle, kTextFtpTitle, this);
  const int labels[4][2] = {{kFtpAddressLabel, kTextServerAddress},
                            {kFtpPortLabel, kTextPort},
                            {kFtpUserLabel, kTextUserName},
                            {kFtpPasswordLabel, kTextPassword}};
  for (int i = 0; i < 4; ++i) m_Gdi.CreateSkinStatic(m_pLabels[i], labels[i][0], labels[i][1], this);
  // Own edits rather than the factory's: none of them scrolls sideways,
  // the port takes digits only and the password is masked.
  struct EditSpec {
    CSkinEdit** slot;
    int id;
    DWORD style;
  } edits[] = {{&m_pAddress, kFtpAddress, 0},
               {&m_pPort, kFtpPort, ES_NUMBER},
               {&m_pUser, kFtpUser, 0},
               {&m_pPassword, kFtpPassword, ES_PASSWORD}};
  for (const auto& e : edits) CreatePopupEdit(Skin(), *e.slot, e.id, e.style, this);
  if (Skin().Defines(kFtpPassive))
    m_Gdi.CreateSkinCheckBox(m_pPassive, kFtpPassive, 1, kTextPassiveMode, this);  // the square check images
  m_Gdi.CreateSkinButton(m_pClose, kFtpClose, kTextClose, this);
  m_Gdi.CreateSkinButton(m_pOk, kFtpOk, kTextOk, this);
}

void CDlgFtp::DestroyControls() {
  DeleteControl(m_pTitle);
  for (auto*& label : m_pLabels) DeleteControl(label);
  DeleteControl(m_pAddress);
  DeleteControl(m_pPort);
  DeleteControl(m_pUser);
  DeleteControl(m_pPassword);
  DeleteControl(m_pPassive);
  DeleteControl(m_pClose);
  DeleteControl(m_pOk);
}

void CDlgFtp::OnDestroy() {
  CDlgPopup::OnDestroy();
  DestroyControls();
}

BOOL CDlgFtp::PreTranslateMessage(MSG* pMsg) {
  // Only the popup's own buttons close it.
  if (IsDialogEndKey(pMsg)) return TRUE;
  return CDlgPopup::PreTranslateMessage(pMsg);
}

void CDlgFtp::LoadSettings() {
  if (m_pPassive) m_pPassive->SetCheck(m_Copy.passive ? BST_CHECKED : BST_UNCHECKED);
  if (m_pAddress) m_pAddress->SetWindowText(m_Copy.address);
  if (m_pUser) m_pUser->SetWindowText(m_Copy.user);
  if (m_pPassword) m_pPassword->SetWindowText(m_Copy.password);
  CString port;
  port.Format("%d", m_Copy.port);
  if (m_pPort) m_pPort->SetWindowText(port);
}

void CDlgFtp::OnLButtonDown(UINT nFlags, CPoint point) { OnDragByBody(nFlags, point); }

void CDlgFtp::OnPaint() { PaintBackground(*this, m_crBackground); }

void CDlgFtp::OnPassive() {
  if (m_pPassive) m_Copy.passive = m_pPassive->GetCheck() == BST_CHECKED ? 1 : 0;
}

CString CDlgFtp::TakeText(CSkinEdit* pEdit, int limit, int message) {
  CString text;
  if (pEdit) pEdit->GetWindowText(text);
  if (text.GetLength() <= limit) return text;
  AfxMessageBox(Skin().Text(message), MB_OK);
  return text.Left(CutLength(text, limit));
}

void CDlgFtp::OnOkButton() {
  // The address takes 254 characters without a word; 255 or more are cut
  // to 255 with the message.
  CString address;
  if (m_pAddress) m_pAddress->GetWindowText(address);
  if (address.GetLength() > kAddressLimit - 1) {
    AfxMessageBox(Skin().Text(kTextTextTooLong), MB_OK);
    address = address.Left(CutLength(address, kAddressLimit));
  }
  StoreText(m_Copy.address, address);
  CString port;
  if (m_pPort) m_pPort->GetWindowText(port);
  m_Copy.port = std::atoi(port);
  StoreText(m_Copy.user, TakeText(m_pUser, kUserLimit, kTextTextTooLong));
  StoreText(m_Copy.password, TakeText(m_pPassword, kPasswordLimit, kTextPasswordTooLong));
  if (m_pPassive) m_Copy.passive = m_pPassive->GetCheck() == BST_CHECKED ? 1 : 0;
  if (m_pSystem) {
    std::memcpy(m_pSystem->FTP_ADDERESS, m_Copy.address, sizeof m_Copy.address);
    m_pSystem->FTP_PORT = m_Copy.port;
    std::memcpy(m_pSystem->FTP_USER, m_Copy.user, sizeof m_Copy.user);
    std::memcpy(m_pSystem->FTP_PASSWORD, m_Copy.password, sizeof m_Copy.password);
    m_pSystem->FTP_PASSIVE = m_Copy.passive;
  }
  EndDialog(IDOK);
}
