/*
 * Edits the mail settings of the system record and can send a test mail with the values being
 * edited. SetMailData copies the record into m_Copy, LoadSettings shows the copy, and the change
 * handlers keep it in step with the edits, so OK and the test mail need not read the edits again.
 * The send mode is the exception: it is taken from the combo when needed. Choosing a mode or
 * clicking the TLS box also rewrites other fields, which makes the order of those steps matter.
 */
#include "setup/network/dlg_mail.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "setup/controls/number_text.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/network/mail/smtp_connection.h"
#include "setup/network/network_ids.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/controls/popup_text.h"
#include "setup/core/windows/popup_registry.h"

using corvane::controls::SkinKind;

using namespace corvane::network;
using namespace corvane::controls;

namespace {

constexpr int kWidth = 413;
constexpr int kHeight = 345;
// The text limits count bytes of the stored text, not characters.
constexpr int kTextLimit = 40;
constexpr int kPasswordLimit = 20;
constexpr int kRecipientsLimit = 200;
constexpr int kPortTextLimit = 49;
// The combo's row index serves as the mode number, so this is also its row count.
constexpr int kModes = 5;
// Modes 0 and 1 send the test mail through this port, whatever the port field holds.
constexpr int kPlainPort = 25;

corvane::controls::SkinSource& Skin() { return corvane::controls::EngineSkin(kMailSkinSet); }

// These modes use an account and may run over TLS; 0 and 1 use neither.
bool IsLoginMode(int mode) { return mode >= 2 && mode <= 4; }

// The pieces of a recipients text between ";", without the blanks around
// them; empty pieces add nothing.
std::vector<CString> SplitRecipients(const CString& text) {
  // Traced with "a; b;;": the pieces are "a", " b" trimmed to "b", and two empty ones that are
  // dropped. Text without a ";" comes back as one piece, and an empty text gives an empty list.
  std::vector<CString> pieces;
  int start = 0;
  while (start <= text.GetLength()) {
    int end = text.Find(';', start);
    // The last piece has no ";" after it and runs to the end of the text. Setting start to end + 1
    // then passes the length and ends the loop.
    if (end < 0) end = text.GetLength();
    CString piece = text.Mid(start, end - start);
    piece.Trim(" \t");
    if (!piece.IsEmpty()) pieces.push_back(piece);
    start = end + 1;
  }
  return pieces;
}

}  // namespace

// Other folders open this popup by name.
[[maybe_unused]] const bool registeredMail =
    RegisterPopupOpener<CDlgMail>(PopupName::kMail, [](CDlgMail& popup, PopupRecords& records) {
      popup.SetMailData(records.pSystem);
    });

BEGIN_MESSAGE_MAP(CDlgMail, CSkinPopup)
  ON_BN_CLICKED(kMailCancel, &CDlgMail::OnCloseButton)
  ON_BN_CLICKED(kMailOk, &CDlgMail::OnOkButton)
  ON_BN_CLICKED(kMailTest, &CDlgMail::OnTestMail)
  ON_BN_CLICKED(kMailTls, &CDlgMail::OnTlsClick)
  ON_BN_CLICKED(kMailUnsettled, &CDlgMail::OnUnsettledClick)
  ON_CBN_SELCHANGE(kMailMode, &CDlgMail::OnModeChange)
  ON_EN_CHANGE(kMailServer, &CDlgMail::OnServerChange)
  ON_EN_CHANGE(kMailUser, &CDlgMail::OnUserChange)
  ON_EN_CHANGE(kMailPassword, &CDlgMail::OnPasswordChange)
  ON_EN_CHANGE(kMailSender, &CDlgMail::OnSenderChange)
  ON_EN_CHANGE(kMailRecipients, &CDlgMail::OnRecipientsChange)
  ON_EN_CHANGE(kMailPort, &CDlgMail::OnPortChange)
END_MESSAGE_MAP()

CDlgMail::CDlgMail(CWnd* pParent) : CSkinPopup(pParent, kDragsByBody | kIgnoresEndKeys), m_Gdi(&Skin()) {}

// Destroys the controls while m_Gdi, which they were built with, still exists; members of this
// class are gone before the base destructor runs.
CDlgMail::~CDlgMail() { DestroyControls(); }

// Call it before the popup runs. The pointer is kept and written through on OK, so the record must
// live that long. The mode is copied unchecked; LoadSettings deals with values outside 0 to 4.
void CDlgMail::SetMailData(SYSTEMREC* pSystem) {
  m_pSystem = pSystem;
  if (!pSystem) return;
  m_Copy.mode = pSystem->SendMode;
  std::memcpy(m_Copy.server, pSystem->SMTPServer, sizeof m_Copy.server);
  std::memcpy(m_Copy.recipients, pSystem->ToAddressEx, sizeof m_Copy.recipients);
  std::memcpy(m_Copy.sender, pSystem->FromAddressEx, sizeof m_Copy.sender);
  std::memcpy(m_Copy.user, pSystem->Set1, sizeof m_Copy.user);
  std::memcpy(m_Copy.password, pSystem->Set2, sizeof m_Copy.password);
  m_Copy.tls = pSystem->MAILSSL;
  m_Copy.port = pSystem->MAILSSLPORT;
}

// The combo gets its rows before LoadSettings, which selects one of them. The rows must stay in
// mode order, since the selected index is read back as the mode.
BOOL CDlgMail::OnInitDialog() {
  StartPopup(kPopupBackground, kMailSkinSet, RGB(255, 255, 255), kWidth, kHeight);
  if (m_pMode)
    for (int mode = 0; mode < kModes; ++mode) m_pMode->AddString(Skin().Text(kTextFirstMode + mode));
  LoadSettings();
  return TRUE;
}

void CDlgMail::CreateControls() {
  using Type = corvane::controls::ControlType;
  m_Controls.Build({{kMailCancel, Type::kButton, kTextClose, {}, m_pCancel},
                    {kMailOk, Type::kButton, kTextOk, {}, m_pOk},
                    {kMailTest, Type::kButton, kTextSendTest, {}, m_pTest},
                    {kMailTitle, Type::kPanel, kTextMailTitle, {}, m_pTitle}},
                   m_Gdi, this);
  // The label ids are consecutive from kMailFirstLabel, while their texts come from a table. The
  // count has to match the size of m_pLabels.
  for (int i = 0; i < 6; ++i)
    m_Controls.Build({static_cast<UINT>(kMailFirstLabel + i), Type::kStatic, static_cast<UINT>(kTextMailLabels[i]), {},
                      m_pLabels[i]},
                     m_Gdi, this);
  // The server edit is the one without ES_AUTOHSCROLL, so typing there does not scroll sideways.
  m_Controls.Build({{kMailServer, Type::kStyledEdit, 0, {}, m_pServer, 0},
                    {kMailUser, Type::kStyledEdit, 0, {}, m_pUser, ES_AUTOHSCROLL},
                    {kMailPassword, Type::kStyledEdit, 0, {}, m_pPassword, ES_PASSWORD | ES_AUTOHSCROLL},
                    {kMailSender, Type::kStyledEdit, 0, {}, m_pSender, ES_AUTOHSCROLL},
                    {kMailRecipients, Type::kStyledEdit, 0, {}, m_pRecipients, ES_AUTOHSCROLL},
                    {kMailPort, Type::kStyledEdit, 0, {}, m_pPort, ES_NUMBER | ES_AUTOHSCROLL},
                    {kMailMode, Type::kCombo, 0, SkinKind::kCombo, m_pMode},
                    {kMailTls, Type::kCheck, kTextTls, SkinKind::kCheck, m_pTls},
                    {kMailPortLabel, Type::kStatic, kTextPortLabel, {}, m_pPortLabel},
                    {kMailUnsettled, Type::kCheck, kTextUnsettled, SkinKind::kCheck, m_pUnsettled}},
                   m_Gdi, this);
}


void CDlgMail::Show(int textId) { AfxMessageBox(Skin().Text(textId), MB_OK); }

void CDlgMail::EnableLogin(BOOL enable) {
  for (CSkinEdit* edit : {m_pServer, m_pUser, m_pPassword})
    if (edit) edit->EnableWindow(enable);
}

void CDlgMail::EnableTlsAndPort(BOOL enable) {
  if (m_pTls) m_pTls->EnableWindow(enable);
  if (m_pPort) m_pPort->EnableWindow(enable);
}

// Brings the controls and the copy to the same cleared state. The copy is cleared explicitly, so
// this holds even where a control is missing. Mode 0 also drops the server name, as the host is
// looked up from the recipient; mode 1 keeps it and enables its edit.
void CDlgMail::ApplyModeClearing(int mode) {
  auto clear = [](CSkinEdit* edit) {
    if (!edit) return;
    edit->SetWindowText("");
    edit->EnableWindow(FALSE);
  };
  if (mode == 0) {
    clear(m_pServer);
    std::memset(m_Copy.server, 0, sizeof m_Copy.server);
  } else if (m_pServer) {
    m_pServer->EnableWindow(TRUE);
  }
  clear(m_pUser);
  clear(m_pPassword);
  std::memset(m_Copy.user, 0, sizeof m_Copy.user);
  std::memset(m_Copy.password, 0, sizeof m_Copy.password);
  // SetCheck raises no click notification, so the copy's flag is reset by hand on the next line.
  if (m_pTls) m_pTls->SetCheck(BST_UNCHECKED);
  m_Copy.tls = 0;
  clear(m_pPort);
  m_Copy.port = 0;
  EnableTlsAndPort(FALSE);
}

// For modes 0 and 1 the clearing changes m_Copy before it is shown, so a stored account, TLS flag
// or port does not appear and is not written back on OK.
void CDlgMail::LoadSettings() {
  const int mode = m_Copy.mode;
  const bool known = mode >= 0 && mode < kModes;
  // An index of -1 leaves the combo without a selection, which OnOkButton takes as the sign to
  // keep the stored mode.
  if (m_pMode) m_pMode->SetCurSel(known ? mode : -1);
  if (mode == 0 || mode == 1) {
    ApplyModeClearing(mode);
  } else if (IsLoginMode(mode)) {
    EnableLogin(TRUE);
    EnableTlsAndPort(TRUE);
    if (m_pTls) m_pTls->SetCheck(BST_UNCHECKED);
  } else {
    // A mode this popup does not know: nothing of it is offered, nothing cleared.
    EnableLogin(FALSE);
    EnableTlsAndPort(FALSE);
  }
  const MailBlock shown = m_Copy;  // the edits' change handling copies back what they show
  if (m_pServer) m_pServer->SetWindowText(shown.server);
  if (m_pUser) m_pUser->SetWindowText(shown.user);
  if (m_pPassword) m_pPassword->SetWindowText(shown.password);
  if (m_pSender) m_pSender->SetWindowText(shown.sender);
  if (m_pRecipients) m_pRecipients->SetWindowText(shown.recipients);
  // Setting the tick in code does not run OnTlsClick, so the stored port is not replaced by 465.
  if (m_pTls && shown.tls) m_pTls->SetCheck(BST_CHECKED);
  SetNumberOf(m_pPort, shown.port);
}

// Runs when the operator picks a mode; SetCurSel in LoadSettings does not trigger it. Moving
// between login modes keeps server, user and password but starts again without TLS on port 25.
void CDlgMail::OnModeChange() {
  const int mode = m_pMode ? m_pMode->GetCurSel() : -1;
  if (mode == 0 || mode == 1) {
    ApplyModeClearing(mode);
  } else if (IsLoginMode(mode)) {
    EnableLogin(TRUE);
  }
  if (m_pTls) m_pTls->SetCheck(BST_UNCHECKED);
  // Called directly because unticking in code sends no click. It resets the TLS flag and writes
  // "25" into the port edit.
  OnTlsClick();
  // Every login mode can run over TLS, as when the popup opens.
  EnableTlsAndPort(IsLoginMode(mode) ? TRUE : FALSE);
  // Must follow OnTlsClick, which has just filled in "25". For modes 0 and 1 the edit is emptied
  // again and OnPortChange stores 0; for modes 2 to 4 it stores 25.
  if ((mode == 0 || mode == 1) && m_pPort) m_pPort->SetWindowText("");
  OnPortChange();
}

// Each click replaces a port typed earlier with the usual one for the choice. The changed edit
// notifies OnPortChange, which brings m_Copy.port along.
void CDlgMail::OnTlsClick() {
  m_Copy.tls = m_pTls && m_pTls->GetCheck() == BST_CHECKED ? 1 : 0;
  if (m_pPort) m_pPort->SetWindowText(m_Copy.tls ? "465" : "25");
}

void CDlgMail::OnUnsettledClick() {
  // Read and nothing more: what this box should control is not settled.
  if (m_pUnsettled) m_pUnsettled->GetCheck();
}

// Runs on each change of an edit. The reference to an array lets StoreText know the field's size.
// Too long a text is shortened in the copy alone; the edit keeps what was typed, so the message
// returns at the next change that is still over the limit.
template <std::size_t N>
void CDlgMail::TakeEdit(CSkinEdit* pEdit, char (&field)[N], int limit, int message) {
  if (!pEdit) return;
  CString text;
  pEdit->GetWindowText(text);
  if (text.GetLength() <= limit) {
    StoreText(field, text);
    return;
  }
  // Stored before the message, so the copy is already up to date while the box is open.
  StoreText(field, text.Left(CutLength(text, limit)));
  Show(message);
}

void CDlgMail::OnServerChange() { TakeEdit(m_pServer, m_Copy.server, kTextLimit, kTextServerTooLong); }
void CDlgMail::OnUserChange() { TakeEdit(m_pUser, m_Copy.user, kTextLimit, kTextTextTooLong); }
void CDlgMail::OnPasswordChange() { TakeEdit(m_pPassword, m_Copy.password, kPasswordLimit, corvane::network::kTextPasswordTooLong); }
void CDlgMail::OnSenderChange() { TakeEdit(m_pSender, m_Copy.sender, kTextLimit, kTextSenderTooLong); }
// The limit covers the whole list, separators included.
void CDlgMail::OnRecipientsChange() {
  TakeEdit(m_pRecipients, m_Copy.recipients, kRecipientsLimit, kTextRecipientsTooLong);
}

void CDlgMail::OnPortChange() {
  if (!m_pPort) return;
  CString text;
  m_pPort->GetWindowText(text);
  // An empty field gives 0, which the login modes of the test mail refuse.
  m_Copy.port = std::atoi(text.Left(kPortTextLimit));
}

// The texts, the port and the TLS flag are already in the copy, so the mode is all that is still
// read from a control. Without a record the popup closes with IDOK and stores nothing.
void CDlgMail::OnOkButton() {
  // Nothing selected (a stored mode this popup does not know): the stored mode stays.
  const int selected = m_pMode ? m_pMode->GetCurSel() : -1;
  if (selected >= 0) m_Copy.mode = selected;
  if (m_pSystem) {
    m_pSystem->SendMode = m_Copy.mode;
    std::memcpy(m_pSystem->SMTPServer, m_Copy.server, sizeof m_Copy.server);
    std::memcpy(m_pSystem->ToAddressEx, m_Copy.recipients, sizeof m_Copy.recipients);
    std::memcpy(m_pSystem->FromAddressEx, m_Copy.sender, sizeof m_Copy.sender);
    std::memcpy(m_pSystem->Set1, m_Copy.user, sizeof m_Copy.user);
    std::memcpy(m_pSystem->Set2, m_Copy.password, sizeof m_Copy.password);
    m_pSystem->MAILSSL = m_Copy.tls;
    m_pSystem->MAILSSLPORT = m_Copy.port;
  }
  EndDialog(IDOK);
}

// Connects according to the mode, sends one message to every recipient and reports the outcome in
// a box. The popup stays open and the record is not written. The calls run in the handler itself,
// so the window does not respond until they return.
void CDlgMail::OnTestMail() {
  // Read from the combo, because m_Copy.mode keeps the loaded value until OK.
  const int mode = m_pMode ? m_pMode->GetCurSel() : -1;
  const CString server = m_pServer ? m_Copy.server : "";
  const CString sender = m_pSender ? m_Copy.sender : "";
  const CString user = m_pUser ? m_Copy.user : "";
  const CString password = m_pPassword ? m_Copy.password : "";
  const int tls = m_pTls ? m_Copy.tls : 0;
  const int port = m_pPort ? m_Copy.port : 0;
  std::vector<CString> recipients = SplitRecipients(m_pRecipients ? m_Copy.recipients : "");
  // With no recipient entered the mail goes to the sender. This also guarantees the front element
  // that mode 0 takes below.
  if (recipients.empty()) recipients.push_back(sender);
  if (mode < 0 || mode >= kModes) return Show(kTextTestFailed);

  CSMTPConnection smtp;
  BOOL connected = FALSE;
  if (mode == 0) {
    CString host;
    CSMTPConnection::LookupMailExchanger(recipients.front(), host);
    connected = smtp.Connect(host, kPlainPort);
  } else if (mode == 1) {
    connected = smtp.Connect(server, kPlainPort);
  } else if (port > 0 && port <= 65535) {
    // The login method is the mode less one: 2 gives 1, 3 gives 2, 4 gives 3. A port outside 1 to
    // 65535 skips this branch, so connected stays FALSE and the failure text is shown.
    connected = smtp.Connect(server, mode - 1, user, password, tls, port);
  }
  if (!connected) return Show(kTextTestFailed);

  CMailMessage message;
  message.m_From = CMailAddress(sender, Skin().Text(kTextTestSenderName));
  message.m_strSubject = Skin().Text(kTextTestSubject);
  message.SetBody(Skin().Text(kTextTestBody));
  // The address also serves as the recipient's display name, since the field holds no names.
  for (const CString& piece : recipients) message.AddRecipient(CMailAddress(piece, piece));
  if (!smtp.SendMail(message)) return Show(kTextTestFailed);
  // The connection ends before the box opens, so it is not held while the operator reads the
  // message.
  smtp.Disconnect();
  Show(kTextTestSent);
}
