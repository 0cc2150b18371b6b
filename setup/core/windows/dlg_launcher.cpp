#include "setup/core/windows/dlg_launcher.h"

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/kernel.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/corvane_dialogs.h"
#include "setup/core/windows/delete_control.h"
#include "setup/core/windows/dialog_keys.h"
#include "setup/core/windows/dlg_page.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/app/program_start.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/windows/wait_cursor.h"
#include "setup/core/skin_ids.h"

using corvane::DeleteControl;

namespace {

constexpr int kWindowPicture = 1101;
constexpr UINT kPanelId = 2018;
constexpr int kFirstDescriptionArea = 2011;
constexpr int kTextRemoteOnly = 580;
constexpr int kTextModuleRefused = 588;
constexpr int kTextConnecting = 582;
constexpr DWORD kRestartPauseMs = 2500;
// Buttons switched by the remote-setup states; 2011 and 2019 stay off for
// the whole remote run.
// The platform's key table stops at F1.
constexpr WPARAM kKeyF4 = 0x73;
constexpr UINT kRemoteButtons[] = {2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2020};

const char* Text(int id) { return Vizedod_54(id, kSkinSet); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgLauncher, CDialog)
  ON_BN_CLICKED(2002, &CDlgLauncher::OnFirstSection)
  ON_CONTROL_RANGE(BN_CLICKED, 2003, 2004, &CDlgLauncher::OnModuleButton)
  ON_BN_CLICKED(2005, &CDlgLauncher::OnSensors)
  ON_CONTROL_RANGE(BN_CLICKED, 2006, 2009, &CDlgLauncher::OnModuleButton)
  ON_CONTROL_RANGE(BN_CLICKED, 2011, 2011, &CDlgLauncher::OnModuleButton)
  ON_BN_CLICKED(kLogViewerButtonId, &CDlgLauncher::OnLogViewer)
  ON_BN_CLICKED(kBackupViewerButtonId, &CDlgLauncher::OnBackupViewer)
  ON_BN_CLICKED(kExitButtonId, &CDlgLauncher::OnExit)
  ON_WM_PAINT()
  ON_MESSAGE(kRemoteProgressMessage, &CDlgLauncher::OnRemoteProgress)
  ON_MESSAGE(kRemoteWorkerMessage, &CDlgLauncher::OnRemoteWorker)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgLauncher::CDlgLauncher(CWnd* pParent) : CDialog(kLauncherTemplate, pParent) { RegisterCorvaneDialogs(); }

CDlgLauncher::~CDlgLauncher() {
  DeleteControl(m_pPage);
  DestroyControls();
}

BOOL CDlgLauncher::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText("DVR Setting");
  Vizedod_14(kWindowPicture, m_hWnd, kSkinSet);
  m_ConfigData.Init(theApp.m_strConfigFileName.GetString(), 0);
  theApp.CopySettings(&m_ConfigData);
  CreateControls();
  const int mode = theApp.m_nProgramMode;
  if (mode == 2 || mode == 3) theApp.NotifyCallerMainWindow(m_hWnd);
  if (mode == 2) {
    ShowStatus(TRUE, Text(kTextConnecting));
    m_Buttons.Enable(2011, FALSE);
    m_Buttons.Enable(kLogViewerButtonId, FALSE);
    StartRemoteWorker();
  }
  return TRUE;
}

void CDlgLauncher::CreateControls() {
  CGdiHolder holder(&corvane::controls::EngineSkin(kSkinSet));
  m_Buttons.Create(this);
  holder.CreateSkinPanel(m_pPanel, kPanelId, 0, this);
}

void CDlgLauncher::DestroyControls() {
  m_Buttons.Destroy();
  DeleteControl(m_pPanel);
}

BOOL CDlgLauncher::PreTranslateMessage(MSG* pMsg) {
  // Only the exit button ends the launcher.
  if (IsDialogEndKey(pMsg)) return TRUE;
  if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == kKeyF4) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgLauncher::OnFirstSection() {
  if (theApp.m_nProgramMode == 2 || theApp.m_nProgramMode == 3) {
    AfxMessageBox(Text(kTextRemoteOnly));
    return;
  }
  OpenButtonModule(2002);
}

void CDlgLauncher::OnModuleButton(UINT nId) { OpenButtonModule(nId); }

void CDlgLauncher::OnSensors() {
  if (m_ConfigData.GetSensorCount() >= 1) OpenButtonModule(2005);
}

void CDlgLauncher::OpenButtonModule(UINT nId) {
  CSkinButton* button = GetButton(nId);
  if (button) button->EnableWindow(FALSE);
  {
    corvane::WaitCursor wait;
    OpenModule(Vizedod_49(static_cast<int>(nId), kSkinSet));
  }
  if (button && button->GetSafeHwnd()) button->EnableWindow(TRUE);
}

void CDlgLauncher::OpenModule(int nModuleId) {
  if (Vizedod_42(nModuleId) == 1) {
    char command[vizedod::kCommandBufferSize] = {};
    if (Vizedod_44(nModuleId, command)) ::WinExec(command, SW_SHOWNORMAL);
    return;
  }
  if (Vizedod_48(nModuleId, kSkinSet) < 1) {
    AfxMessageBox(Text(kTextModuleRefused));
    return;
  }
  const int type = Vizedod_43(nModuleId);
  CDlgPage* page = CreatePage(type);
  if (!page) return;
  page->SetModuleId(nModuleId);
  m_pPage = page;
  m_nPageType = type;
  page->DoModal();
  m_pPage = nullptr;
  m_nPageType = 0;
  delete page;
}

void CDlgLauncher::OnLogViewer() { RunProgramFromAppFolder("Corlith.exe"); }
void CDlgLauncher::OnBackupViewer() { RunProgramFromAppFolder("Pendrex.exe"); }

void CDlgLauncher::OnPaint() {
  CPaintDC dc(this);
  Vizedod_58(kWindowPicture, dc.GetSafeHdc(), 0, kSkinSet);
  for (int i = 0; i < kDescriptionLines; ++i) {
    Vizedod_6(kFirstDescriptionArea + i, dc.GetSafeHdc(), m_strDescription[i].GetString(), kSkinSet);
  }
}

BOOL CDlgLauncher::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  const UINT id = static_cast<UINT>(wParam);
  if (header && header->code == corvane::controls::kSkinNotifyCode && id >= 2002 && id <= 2007 &&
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
  const int first = static_cast<int>(nButtonId - 2002) * kDescriptionLines + 1;
  for (int i = 0; i < kDescriptionLines; ++i) m_strDescription[i] = Text(first + i);
}

LRESULT CDlgLauncher::OnRemoteProgress(WPARAM wParam, LPARAM lParam) {
  if (m_pPage && m_nPageType == kPageTypeCamera && m_pPage->GetSafeHwnd()) {
    m_pPage->SendMessage(kRemoteProgressMessage, wParam, lParam);
  }
  return 0;
}

void CDlgLauncher::ShowStatus(BOOL bShow, const char* text) {
  m_Status.ShowStatus(bShow, text);
  EnableSections(2);
}

void CDlgLauncher::CloseStatus() {
  m_Status.EndStatus();
  EnableSections(1);
}

void CDlgLauncher::EnableSections(int nState) {
  if (theApp.m_nProgramMode != 2 || (nState != 1 && nState != 2)) return;
  for (UINT id : kRemoteButtons) m_Buttons.Enable(id, nState == 1);
  m_Buttons.Enable(kExitButtonId, TRUE);
}

void CDlgLauncher::OnExit() {
  corvane::WaitCursor wait;
  const int mode = theApp.m_nProgramMode;
  switch (mode) {
    case 3:
      EndCallerSession();
      break;
    case 1:
      PumpMessagesFor(kRestartPauseMs);
      RestartProgram();
      break;
    case 2:
      if (!ExitRemote()) return;
      break;
    default:
      break;
  }
  if (mode != 2 && m_ConfigData.GetBackupCount() > 0 && !FindWindowByTitle("Zulm Backup")) StartBackupProgram();
  SendMessage(WM_CLOSE);
}

BOOL CDlgLauncher::ExitRemote() {
  return EndRemoteSession(
      m_Remote, m_Worker, [this] { ShowStatus(TRUE, Text(kTextConnecting)); }, [this] { return StartRemoteWorker(); });
}

BOOL CDlgLauncher::StartRemoteWorker() { return m_Worker.Start(this, &CDlgLauncher::OnSetupProc); }

void CDlgLauncher::OnSetupProc(CWnd* owner, unsigned site, int code, unsigned char* /*data*/, unsigned long /*length*/) {
  static_cast<CDlgLauncher*>(owner)->m_Remote.Report(code, static_cast<int>(site));
}

LRESULT CDlgLauncher::OnRemoteWorker(WPARAM wParam, LPARAM lParam) {
  if (RemoteWorkerEventDone(wParam, lParam, m_Buttons, m_Status)) CloseStatus();
  return 0;
}

BOOL CDlgLauncher::DestroyWindow() {
  m_Worker.Stop();
  return CDialog::DestroyWindow();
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
    ::MessageBox(m_hWnd, Text(306), "DVR Setup", MB_OK);
  }
}

void CDlgLauncher::StartBackupProgram() {
  CString folder;
  if (!GetProgramFolder(folder)) return;
  const CString path = folder + "\\Backup.exe";
  ::ShellExecute(m_hWnd, "open", path.GetString(), "/A", folder.GetString(), SW_SHOWNORMAL);
}

void CDlgLauncher::OnDestroy() {
  CDialog::OnDestroy();
  DeleteControl(m_pPage);
  DestroyControls();
}
