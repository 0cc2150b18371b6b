/*
 * Edits a working copy of the log settings in a system record. SetConfigData fills the copy before
 * the dialog opens; OnInitDialog then builds the controls, fills the type list and shows the copy.
 * From there the change and click handlers write each control back into the copy at once, so
 * OnOkButton reads no controls and just moves the members into the record. Leaving the popup
 * another way drops the copy. Controls the skin does not define stay null, and their values pass
 * through unchanged.
 */
#include "setup/pos/dlg_db_connect.h"

#include <cstdlib>
#include <cstring>

#include "setup/controls/gdi_holder.h"
#include "setup/controls/number_text.h"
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
#include "setup/core/windows/popup_registry.h"

using corvane::controls::SkinKind;

using namespace corvane::pos;

namespace {

constexpr int kWidth = 344;
constexpr int kHeight = 365;
constexpr char kServerType[] = "MS SQL";

// The server type's label has a text of its own: 602 labels the system
// page's log size in this skin.
constexpr int kTextServerType = 20622;

corvane::controls::SkinSource& Skin() { return corvane::controls::EngineSkin(kDbSkinSet); }

// A field of the record into the working copy, never past either.
template <std::size_t N>
void CopyField(char (&to)[N], const char (&from)[N]) {
  // At most N - 1 characters are taken, so a record field without a terminator still gives a
  // terminated copy. "sa" in a 50 byte field becomes 2 copied and 48 zero bytes. Both arrays share
  // N, so fields of different sizes do not compile; the memcpy calls in OnOkButton rely on these
  // equal sizes.
  const std::size_t length = strnlen(from, N - 1);
  std::memcpy(to, from, length);
  std::memset(to + length, 0, N - length);
}

// An edit's whole text into a field, cut on a whole character.
template <std::size_t N>
void TakeText(char (&field)[N], CWnd* edit) {
  // One byte is left for the terminator. With N = 50, 48 letters followed by a two-byte character
  // make 50 bytes; cutting at 49 would split that character, so 48 are kept.
  const CString text = corvane::controls::TextOf(edit);
  corvane::controls::StoreText(field, text.Left(corvane::controls::CutLength(text, static_cast<int>(N) - 1)));
}

}  // namespace

// Other folders open this popup by name.
[[maybe_unused]] const bool registeredDbConnect =
    RegisterPopupOpener<CDlgDbConnect>(PopupName::kDbConnect, [](CDlgDbConnect& popup, PopupRecords& records) {
      popup.SetConfigData(records.pSystem);
    });

// OnCloseButton is inherited from CSkinPopup. The file edit and the server type list have no
// handlers: the path changes only through OnBrowse, and the type is not stored.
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

CDlgDbConnect::CDlgDbConnect(CWnd* pParent) : CSkinPopup(pParent) {}

CDlgDbConnect::~CDlgDbConnect() { DestroyControls(); }

void CDlgDbConnect::SetConfigData(SYSTEMREC* pSystem) {
  if (!pSystem) return;
  // The pointer is kept until OK, so the record must outlive the popup's run. Without a record the
  // popup still works, and OK writes nothing.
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
  // The order matters: the next two calls work on the controls, and LoadControls can select the
  // first server type only after FillServerTypes has added it.
  StartPopup(kDbBackground, kWidth, kHeight, kDbSkinSet);
  FillServerTypes();
  LoadControls();
  return TRUE;
}

// Each row names a control's id, type, text number and the member that receives its pointer. The
// two mode radios share kDbModeGroup, and the file edit is read-only.
void CDlgDbConnect::CreateControls() {
  using namespace corvane::controls;
  using Type = ControlType;
  SkinSequence skin(Skin());
  CGdiHolder holder(&Skin());
  // The frame panels are plain pictures, without the factory panel's
  // caption and font.
  const ControlHook panel = [&](const ControlSpec& row) -> CWnd* {
    // A panel the skin does not define stays a null pointer.
    return skin.Defines(row.id) ? MakePanel(skin, row.id, skin.Rect(row.id), this) : nullptr;
  };
  constexpr DWORD kField = ES_AUTOHSCROLL;
  // OK and Close exist whether or not the skin places them. The panels are
  // made after the controls and labels that stand on them, so they lie
  // beneath (a later sibling lies lower).
  m_Controls.Build({{kDbClose, Type::kPushButton, kTextClose, {}, m_pClose},
                    {kDbOk, Type::kPushButton, kTextOk, {}, m_pOk},
                    {kDbBrowse, Type::kButton, 330, {}, m_pBrowse},
                    {kDbFile, Type::kStyledEdit, 0, {}, m_pFile, kField | ES_READONLY},
                    {kDbSize, Type::kStyledEdit, 0, {}, m_pSize, kField},
                    {kDbUser, Type::kStyledEdit, 0, {}, m_pUser, kField},
                    {kDbPassword, Type::kStyledEdit, 0, {}, m_pPassword, kField | ES_PASSWORD},
                    {kDbName, Type::kStyledEdit, 0, {}, m_pName, kField},
                    {kDbServer, Type::kStyledEdit, 0, {}, m_pServer, kField},
                    {kDbServerType, Type::kCombo, 0, SkinKind::kCombo, m_pServerType},
                    {kDbModeFile, Type::kRadio, 596, {}, m_pModeFile, 0, 0, kDbModeGroup},
                    {kDbModeServer, Type::kRadio, 597, {}, m_pModeServer, 0, 0, kDbModeGroup},
                    {kDbLabelMode, Type::kStatic, 531, {}, m_pLabels[0]},
                    {kDbLabelFile, Type::kStatic, 598, {}, m_pLabels[1]},
                    {kDbLabelSize, Type::kStatic, 601, {}, m_pLabels[2]},
                    {kDbLabelUser, Type::kStatic, 600, {}, m_pLabels[3]},
                    {kDbLabelPassword, Type::kStatic, 188, {}, m_pLabels[4]},
                    {kDbLabelName, Type::kStatic, 599, {}, m_pLabels[5]},
                    {kDbLabelType, Type::kStatic, kTextServerType, {}, m_pLabels[6]},
                    {kDbLabelServer, Type::kStatic, 603, {}, m_pLabels[7]},
                    {kDbPanelFile, Type::kHook, 0, {}, m_pPanels[0]},
                    {kDbPanelServer, Type::kHook, 0, {}, m_pPanels[1]}},
                   holder, this, panel);
}

void CDlgDbConnect::FillServerTypes() {
  // A combo the skin leaves out has no window, so it is checked before use here and in
  // LoadControls.
  if (m_pServerType && m_pServerType->GetSafeHwnd()) m_pServerType->AddString(kServerType);
}

void CDlgDbConnect::LoadControls() {
  using corvane::controls::SetNumberOf;
  using corvane::controls::SetTextOf;
  corvane::controls::SetTicked(m_pModeFile, m_nLogMode == 0);
  corvane::controls::SetTicked(m_pModeServer, m_nLogMode == 1);
  SetTextOf(m_pFile, m_szLogFile);
  // Setting the text also fires the edit's change handler, so a size is rounded down to whole
  // megabytes by being shown: 5000000 >> 20 is 4, and OK then stores 4194304 even if nothing was
  // typed.
  SetNumberOf(m_pSize, static_cast<int>(m_nLogSize >> 20));
  SetTextOf(m_pUser, m_szUser);
  SetTextOf(m_pPassword, m_szPassword);
  SetTextOf(m_pName, m_szName);
  if (m_pServerType && m_pServerType->GetSafeHwnd()) m_pServerType->SetCurSel(0);
  SetTextOf(m_pServer, m_szServer);
}

void CDlgDbConnect::OnSizeChange() {
  // Text without a number gives 0, and "12abc" gives 12. Clamping comes before the shift: 2047 <<
  // 20 is 2146435072, which fits the record's signed 32-bit field, while 2048 << 20 would not.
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
  // The mode changes only if the click left this radio ticked.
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
  // The path edit has no change handler, so the working copy is set here and then shown. This way
  // the edit displays the path as it was cut to the field.
  corvane::controls::StoreText(m_szLogFile, path.Left(corvane::controls::CutLength(path, sizeof m_szLogFile - 1)));
  corvane::controls::SetTextOf(m_pFile, m_szLogFile);
}

void CDlgDbConnect::OnOkButton() {
  // Whole arrays are copied, zero tails included, so nothing of a longer earlier text remains in
  // the record. IDOK alone does not tell the caller that this ran: Enter in an edit ends the
  // dialog with the same result and leaves the record as it was.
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
