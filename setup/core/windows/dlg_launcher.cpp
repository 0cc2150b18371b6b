/*
 * Runs the launcher window: a click on a section or program button is turned into the skin's
 * module number, and that module is either started as a separate program or shown as a modal page.
 * The button stays disabled until the call returns, and m_pPage points to the page during its
 * modal loop, which lets remote progress messages reach it. Hovering over a section button swaps
 * the description lines. The exit button ends the run by program mode before it closes the window.
 */
#include "setup/core/windows/dlg_launcher.h"

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/kernel.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_panel.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/corvane_dialogs.h"
#include "setup/controls/delete_control.h"
#include "setup/core/windows/dialog_keys.h"
#include "setup/core/windows/dlg_page.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/app/program_start.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/windows/wait_cursor.h"
#include "setup/core/skin_ids.h"

using corvane::controls::DeleteControl;

namespace {

// The platform's key table stops at F1.
constexpr WPARAM kKeyF4 = 0x73;
// Buttons switched by the remote-setup states; 2011 and 2019 stay off for
// the whole remote run (switched off once at the start).
constexpr UINT kRemoteButtons[] = {kSectionButton1, kSectionButton2, kSectionButton3, kSectionButton4, kSectionButton5,
                                   kSectionButton6, kAuthorityButtonId, kBackupButtonId, kBackupViewerButtonId};

const char* Text(int id) { return Vizedod_54(id, kSkinSet); }

}  // namespace

// Sections 1 and 4 have handlers of their own because they check something first. The other module
// buttons share OnModuleButton, which needs the range macro to learn the button's ID, even where
// the range holds a single one.
BEGIN_MESSAGE_MAP(CDlgLauncher, CSetupWindow)
  ON_BN_CLICKED(kSectionButton1, &CDlgLauncher::OnFirstSection)
  ON_CONTROL_RANGE(BN_CLICKED, kSectionButton2, kSectionButton3, &CDlgLauncher::OnModuleButton)
  ON_BN_CLICKED(kSectionButton4, &CDlgLauncher::OnSensors)
  ON_CONTROL_RANGE(BN_CLICKED, kSectionButton5, kBackupButtonId, &CDlgLauncher::OnModuleButton)
  ON_CONTROL_RANGE(BN_CLICKED, kSectionButton7, kSectionButton7, &CDlgLauncher::OnModuleButton)
  ON_BN_CLICKED(kExitButtonId, &CDlgLauncher::OnExit)
  ON_WM_PAINT()
  ON_MESSAGE(kRemoteProgressMessage, &CDlgLauncher::OnRemoteProgress)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgLauncher::CDlgLauncher(CWnd* pParent)
    : CSetupWindow(kLauncherTemplate, pParent, {kRemoteButtons, {}}, RemoteOwnerKind::kLauncher) {
  // In time for DoModal, which creates the window from the template.
  RegisterCorvaneDialogs();
}

CDlgLauncher::~CDlgLauncher() { DeleteControl(m_pPage); }

BOOL CDlgLauncher::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText("DVR Setting");
  Vizedod_14(kMainPicture, m_hWnd, kSkinSet);
  // OnSensors and OnExit later ask this object for the sensor and backup counts.
  m_ConfigData.Init(theApp.m_strConfigFileName.GetString(), 0);
  theApp.CopySettings(&m_ConfigData);
  CreateControls({kLauncherPanelId, corvane::controls::ControlType::kPanel});
  const int mode = theApp.m_nProgramMode;
  if (mode == kModeRemoteSetup || mode == kModeCalledSetup) theApp.NotifyCallerMainWindow(m_hWnd);
  if (mode == kModeRemoteSetup) {
    m_RemoteSetup.ShowConnecting();
    // Neither this button nor the log viewer's is in kRemoteButtons, so switching that list on
    // again leaves both of them off.
    m_Controls.Enable(kSectionButton7, FALSE);
    m_Controls.Enable(kLogViewerButtonId, FALSE);
    StartRemoteWorker();
  }
  return TRUE;
}

CSkinPanel* CDlgLauncher::GetPanel() const { return m_Controls.Get<CSkinPanel>(kLauncherPanelId); }

BOOL CDlgLauncher::PreTranslateMessage(MSG* pMsg) {
  // Only the exit button ends the launcher.
  if (IsDialogEndKey(pMsg)) return TRUE;
  // Alt+F4 comes as WM_SYSKEYDOWN, so IsDialogEndKey does not catch it. Swallowed here, before it
  // is dispatched, it never turns into a close command.
  if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == kKeyF4) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgLauncher::OnFirstSection() {
  // Checked at the click as well, because this button is in kRemoteButtons and can be enabled
  // during a remote run.
  if (theApp.m_nProgramMode == kModeRemoteSetup || theApp.m_nProgramMode == kModeCalledSetup) {
    AfxMessageBox(Text(kTextRemoteOnly));
    return;
  }
  OpenButtonModule(kSectionButton1);
}

void CDlgLauncher::OnModuleButton(UINT nId) { OpenButtonModule(nId); }

void CDlgLauncher::OnSensors() {
  // With no sensor configured the click does nothing and shows no message.
  if (m_ConfigData.GetSensorCount() >= 1) OpenButtonModule(kSectionButton4);
}

void CDlgLauncher::OpenButtonModule(UINT nId) {
  CSkinButton* button = GetButton(nId);
  // For a page OpenModule returns only when the page closes, so a second click cannot open the
  // same module meanwhile.
  if (button) button->EnableWindow(FALSE);
  {
    corvane::WaitCursor wait;
    OpenModule(Vizedod_49(static_cast<int>(nId), kSkinSet));
  }
  if (button && button->GetSafeHwnd()) button->EnableWindow(TRUE);
}

void CDlgLauncher::OpenModule(int nModuleId) {
  // A result of 1 marks a program module: Vizedod_44 fills in its command line, and no page is
  // made.
  if (Vizedod_42(nModuleId) == 1) {
    char command[vizedod::kCommandBufferSize] = {};
    if (Vizedod_44(nModuleId, command)) ::WinExec(command, SW_SHOWNORMAL);
    return;
  }
  // Asked before a page is built, so a refusal leaves nothing to undo.
  if (Vizedod_48(nModuleId, kSkinSet) < 1) {
    AfxMessageBox(Text(kTextSectionRefused));
    return;
  }
  const int type = Vizedod_43(nModuleId);
  CDlgPage* page = CreatePage(type);
  if (!page) return;
  page->SetModuleId(nModuleId);
  // Set before DoModal, which returns only when the page closes: messages handled in its loop,
  // such as OnRemoteProgress, find the page here. Cleared before the delete, so that no handler
  // finds a dead page.
  m_pPage = page;
  m_nPageType = type;
  page->DoModal();
  m_pPage = nullptr;
  m_nPageType = 0;
  delete page;
}

void CDlgLauncher::OnPaint() {
  // CPaintDC also marks the window as painted; without it WM_PAINT would keep coming. The picture
  // is drawn first because the lines lie on top of it.
  CPaintDC dc(this);
  Vizedod_58(kMainPicture, dc.GetSafeHdc(), 0, kSkinSet);
  for (int i = 0; i < kDescriptionLines; ++i) {
    Vizedod_6(kFirstDescriptionArea + i, dc.GetSafeHdc(), m_strDescription[i].GetString(), kSkinSet);
  }
}

BOOL CDlgLauncher::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  const UINT id = static_cast<UINT>(wParam);
  // The move event can repeat while the mouse stays on one button, so the last section is
  // compared: moves over 2003, 2003 and 2004 load twice. Buttons outside sections 1 to 6 leave the
  // last lines standing.
  if (header && header->code == corvane::controls::kSkinNotifyCode && id >= kSectionButton1 && id <= kSectionButton6 &&
      reinterpret_cast<const NMSKINBUTTON*>(lParam)->nEvent == CSkinButton::kMouseMoved &&
      m_nHoveredSection != static_cast<int>(id)) {
    m_nHoveredSection = static_cast<int>(id);
    LoadDescriptions(id);
    for (int i = 0; i < kDescriptionLines; ++i) Vizedod_13(kFirstDescriptionArea + i, m_hWnd, 0, kSkinSet);
    // The lines are drawn by WM_PAINT over the re-applied areas.
    Invalidate(FALSE);
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CDlgLauncher::LoadDescriptions(UINT nButtonId) {
  // Each section owns a block of seven consecutive texts. With section 1 at 2002 and the first
  // text at 1, button 2003 gives 1 * 7 + 1 = 8 and so takes texts 8 to 14.
  const int first = static_cast<int>(nButtonId - kSectionButton1) * kDescriptionLines + kTextFirstDescription;
  for (int i = 0; i < kDescriptionLines; ++i) m_strDescription[i] = Text(first + i);
}

LRESULT CDlgLauncher::OnRemoteProgress(WPARAM wParam, LPARAM lParam) {
  // Only a camera page gets the progress; with another page or none open the message is dropped.
  if (m_pPage && m_nPageType == kPageTypeCamera && m_pPage->GetSafeHwnd()) {
    m_pPage->SendMessage(kRemoteProgressMessage, wParam, lParam);
  }
  return 0;
}

void CDlgLauncher::OnExit() {
  corvane::WaitCursor wait;
  // A false result keeps the launcher open and skips the backup start.
  if (!m_RemoteSetup.EndRun([this] { RestartProgram(); })) return;
  // A running backup program is recognised by its window title.
  if (theApp.m_nProgramMode != kModeRemoteSetup && m_ConfigData.GetBackupCount() > 0 && !FindWindowByTitle("Zulm Backup")) StartBackupProgram();
  // A dialog answers WM_CLOSE with IDCANCEL, which becomes DoModal's result.
  SendMessage(WM_CLOSE);
}

void CDlgLauncher::RestartProgram() {
  SetCurrentDirToProgramFolder();
  if (ProbeProgramMarker("Halbrek.exe")) {
    AfxMessageBox("Halbrek.exe");
    return;
  }
  CString folder;
  GetProgramFolder(folder);
  const CString path = folder + "\\Halbrek.exe";
  if (IsProgramMissing(StartProgramWithArgs(path.GetString(), ""))) {
    ::MessageBox(m_hWnd, Text(kTextRecorderMissing), "DVR Setup", MB_OK);
  }
}

void CDlgLauncher::StartBackupProgram() {
  CString folder;
  // Without the folder nothing is started; with it, it is also the new program's working
  // directory.
  if (!GetProgramFolder(folder)) return;
  const CString path = folder + "\\Backup.exe";
  ::ShellExecute(m_hWnd, "open", path.GetString(), "/A", folder.GetString(), SW_SHOWNORMAL);
}

void CDlgLauncher::OnDestroy() {
  CDialog::OnDestroy();
  DeleteControl(m_pPage);
  m_Controls.DestroyAll();
}
