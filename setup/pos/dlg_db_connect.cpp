#include "setup/pos/dlg_db_connect.h"

#include <cstdlib>
#include <cstring>

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/controls/popup_text.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/core/windows/popup_registry.h"

using corvane::controls::SkinKind;

using namespace corvane::pos;

namespace {

constexpr int kWidth = 344;
constexpr int kHeight = 365;
constexpr char kServerType[] = "MS SQL";

struct Label {
  int id;
  int text;
};
// The server type's label has a text of its own: 602 labels the system
// page's log size in this skin.
constexpr int kTextServerType = 20622;
constexpr Label kLabels[8] = {{kDbLabelMode, 531},   {kDbLabelFile, 598}, {kDbLabelSize, 601},
                              {kDbLabelUser, 600},   {kDbLabelPassword, 188}, {kDbLabelName, 599},
                              {kDbLabelType, kTextServerType},   {kDbLabelServer, 603}};

corvane::controls::SkinSource& Skin() { return corvane::controls::EngineSkin(kDbSkinSet); }

// A field of the record into the working copy, never past either.
template <std::size_t N>
void CopyField(char (&to)[N], const char (&from)[N]) {
  const std::size_t length = strnlen(from, N - 1);
  std::memcpy(to, from, length);
  std::memset(to + length, 0, N - length);
}

// An edit's whole text into a field, cut on a whole character.
template <std::size_t N>
void TakeText(char (&field)[N], CWnd* edit) {
  const CString text = corvane::controls::TextOf(edit);
  corvane::controls::StoreText(field, text.Left(corvane::controls::CutLength(text, static_cast<int>(N) - 1)));
}

}  // namespace

// Other folders open this popup by name.
[[maybe_unused]] const bool registeredDbConnect =
    RegisterPopupOpener<CDlgDbConnect>(PopupName::kDbConnect, [](CDlgDbConnect& popup, PopupRecords& records) {
      popup.SetConfigData(records.pSystem);
    });

BEGIN_MESSAGE_MAP(CDlgDbConnect, CSkinPopup)
  ON_BN_CLICKED(kDbClose, &CDlgDbConnect::OnCloseButton)
  ON_BN_CLICKED(kDbOk, &CDlgDbConnect::OnOkButton)
  ON_BN_CLICKED(kDbBrowse, &CDlgDbConnect::OnBrowse)
  ON_BN_CLICKED(kDbModeFile, &CDlgDbConnect::OnModeFile)
  ON_BN_CLICKED(kDbModeServer, &CDlgDbConnect::OnModeServer)
  ON_EN_CHANGE(kDbSize, &CDlgDbConnect::OnSizeChange)
  ON_EN_CHANGE(kDbUser, &CDlgDbConnect::OnUserChange)
  ON_EN_CHANGE(kDbPassword, &CDlgDbConnect::OnPasswordChange)
  ON_EN_CHANGE(kDbName, &CDlgDbConnect::OnNameChange)
  ON_EN_CHANGE(kDbServer, &CDlgDbConnect::OnServerChange)
END_MESSAGE_MAP()

CDlgDbConnect::CDlgDbConnect(CWnd* pParent) : CSkinPopup(pParent) {
  m_Controls.Own(m_pClose, kDbClose).Own(m_pOk, kDbOk).Own(m_pBrowse, kDbBrowse);
  for (int i = 0; i < 8; ++i) m_Controls.Own(m_pLabels[i], kLabels[i].id);
  m_Controls.Own(m_pPanels, {kDbPanelFile, kDbPanelServer}).Own(m_pFile, kDbFile).Own(m_pSize, kDbSize);
  m_Controls.Own(m_pUser, kDbUser).Own(m_pPassword, kDbPassword).Own(m_pName, kDbName).Own(m_pServer, kDbServer);
  m_Controls.Own(m_pModeFile, kDbModeFile).Own(m_pModeServer, kDbModeServer).Own(m_pServerType, kDbServerType);
}

CDlgDbConnect::~CDlgDbConnect() { DestroyControls(); }

void CDlgDbConnect::SetConfigData(SYSTEMREC* pSystem) {
  if (!pSystem) return;
  m_pSystem = pSystem;
  CopyField(m_szLogFile, pSystem->LogFile);
  m_nLogSize = static_cast<std::uint32_t>(pSystem->LOGSIZE);
  m_nLogMode = static_cast<std::uint32_t>(pSystem->LOGMODE);
  CopyField(m_szUser, pSystem->LOGUSER);
  CopyField(m_szPassword, pSystem->LOGPW);
  CopyField(m_szName, pSystem->LOGNAME);
  CopyField(m_szServer, pSystem->LOGSERVER);
}

BOOL CDlgDbConnect::OnInitDialog() {
  CSkinPopup::OnInitDialog();
  TakeBackground(kDbBackground, kDbSkinSet);
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
  CreateControls();
  FillServerTypes();
  LoadControls();
  return TRUE;
}

void CDlgDbConnect::CreateControls() {
  using namespace corvane::controls;
  corvane::controls::SkinSequence skin(Skin());
  CGdiHolder holder(&Skin());
  // OK and Close exist whether or not the skin places them.
  if (!m_pClose) m_pClose = MakePushButton(skin, kDbClose, skin.Text(kTextClose), skin.Rect(kDbClose), this, kDbClose);
  if (!m_pOk) m_pOk = MakePushButton(skin, kDbOk, skin.Text(kTextOk), skin.Rect(kDbOk), this, kDbOk);
  holder.CreateSkinButton(m_pBrowse, kDbBrowse, 330, this);
  corvane::controls::CreatePopupEdit(Skin(), m_pFile, kDbFile, ES_AUTOHSCROLL | ES_READONLY, this);
  corvane::controls::CreatePopupEdit(Skin(), m_pSize, kDbSize, ES_AUTOHSCROLL, this);
  corvane::controls::CreatePopupEdit(Skin(), m_pUser, kDbUser, ES_AUTOHSCROLL, this);
  corvane::controls::CreatePopupEdit(Skin(), m_pPassword, kDbPassword, ES_AUTOHSCROLL | ES_PASSWORD, this);
  corvane::controls::CreatePopupEdit(Skin(), m_pName, kDbName, ES_AUTOHSCROLL, this);
  corvane::controls::CreatePopupEdit(Skin(), m_pServer, kDbServer, ES_AUTOHSCROLL, this);
  holder.CreateSkinCombo(m_pServerType, kDbServerType, SkinKind::kCombo, this);
  if (!m_pModeFile) m_pModeFile = MakeSkinRadio(skin, kDbModeFile, 596, this, kDbModeGroup);
  if (!m_pModeServer) m_pModeServer = MakeSkinRadio(skin, kDbModeServer, 597, this, kDbModeGroup);
  for (int i = 0; i < 8; ++i) holder.CreateSkinStatic(m_pLabels[i], kLabels[i].id, kLabels[i].text, this);
  // Made after the controls and labels that stand on them, so they lie
  // beneath (a later sibling lies lower).
  const int panels[2] = {kDbPanelFile, kDbPanelServer};
  for (int i = 0; i < 2; ++i) {
    if (!m_pPanels[i] && skin.Defines(panels[i])) m_pPanels[i] = MakePanel(skin, panels[i], skin.Rect(panels[i]), this);
  }
}

void CDlgDbConnect::FillServerTypes() {
  if (m_pServerType && m_pServerType->GetSafeHwnd()) m_pServerType->AddString(kServerType);
}

void CDlgDbConnect::LoadControls() {
  using corvane::controls::SetTextOf;
  corvane::controls::SetTicked(m_pModeFile, m_nLogMode == 0);
  corvane::controls::SetTicked(m_pModeServer, m_nLogMode == 1);
  SetTextOf(m_pFile, m_szLogFile);
  CString size;
  size.Format("%d", static_cast<int>(m_nLogSize >> 20));
  SetTextOf(m_pSize, size);
  SetTextOf(m_pUser, m_szUser);
  SetTextOf(m_pPassword, m_szPassword);
  SetTextOf(m_pName, m_szName);
  if (m_pServerType && m_pServerType->GetSafeHwnd()) m_pServerType->SetCurSel(0);
  SetTextOf(m_pServer, m_szServer);
}

void CDlgDbConnect::OnSizeChange() {
  long megabytes = std::strtol(corvane::controls::TextOf(m_pSize), nullptr, 10);
  if (megabytes < 0) megabytes = 0;
  if (megabytes > kMaxLogSizeMb) megabytes = kMaxLogSizeMb;
  m_nLogSize = static_cast<std::uint32_t>(megabytes) << 20;
}

void CDlgDbConnect::OnUserChange() { TakeText(m_szUser, m_pUser); }
void CDlgDbConnect::OnPasswordChange() { TakeText(m_szPassword, m_pPassword); }
void CDlgDbConnect::OnNameChange() { TakeText(m_szName, m_pName); }
void CDlgDbConnect::OnServerChange() { TakeText(m_szServer, m_pServer); }

void CDlgDbConnect::OnModeFile() {
  if (corvane::controls::IsTicked(m_pModeFile)) m_nLogMode = 0;
}

void CDlgDbConnect::OnModeServer() {
  if (corvane::controls::IsTicked(m_pModeServer)) m_nLogMode = 1;
}

void CDlgDbConnect::OnBrowse() {
  if (!m_pBrowse) return;
  CFileDialog dialog(TRUE, "*.Dat", "*.Dat", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     "Exe File (*.Dat)|*.Dat|All files (*.*)|*.*||", this);
  dialog.m_ofn.lpstrTitle = "Select File";
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  corvane::controls::StoreText(m_szLogFile, path.Left(corvane::controls::CutLength(path, sizeof m_szLogFile - 1)));
  corvane::controls::SetTextOf(m_pFile, m_szLogFile);
}

void CDlgDbConnect::OnOkButton() {
  if (m_pSystem) {
    std::memcpy(m_pSystem->LogFile, m_szLogFile, sizeof m_szLogFile);
    std::memcpy(m_pSystem->LOGUSER, m_szUser, sizeof m_szUser);
    std::memcpy(m_pSystem->LOGPW, m_szPassword, sizeof m_szPassword);
    std::memcpy(m_pSystem->LOGNAME, m_szName, sizeof m_szName);
    std::memcpy(m_pSystem->LOGSERVER, m_szServer, sizeof m_szServer);
    m_pSystem->LOGSIZE = static_cast<int32_t>(m_nLogSize);
    m_pSystem->LOGMODE = static_cast<int32_t>(m_nLogMode);
  }
  EndDialog(IDOK);
}
