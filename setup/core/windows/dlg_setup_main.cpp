/*
 * Hosts the section pages and ends the run. OnInitDialog copies the settings, builds the controls
 * and then branches on the program mode: a called setup opens its page there, a remote one starts
 * the worker, and the rest wait for OnShowWindow. In a remote run OnTimer opens the first page
 * once the worker's download flag is set. Later pages come from OnSection, and OpenSection does
 * each replacement, with m_pPreviousPage holding the old page until the new one has a window.
 */
#include "setup/core/windows/dlg_setup_main.h"

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/kernel.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/app_services.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/corvane_dialogs.h"
#include "setup/controls/delete_control.h"
#include "setup/core/windows/dlg_page.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/app/program_start.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/windows/wait_cursor.h"
#include "setup/core/skin_ids.h"

using corvane::controls::DeleteControl;

namespace {

// Timer 1: this platform's SetTimer refuses id 0 for a window.
constexpr UINT_PTR kDownloadTimer = 1;
// The worker's flag is polled from the frame's own timer, so the first page is created on the GUI
// thread.
constexpr UINT kDownloadPollMs = 100;
constexpr int kCameraSection = 3;

// The recorder, the authority tool and the backup program, with the text
// shown when each is missing.
struct Program {
  const char* file;
  int missingText;
};
constexpr Program kPrograms[] = {{"Halbrek.exe", kTextRecorderMissing},
                               {"Vornic.exe", kTextAuthorityMissing},
                               {"backup.exe", kTextBackupMissing}};

const char* SetupMainText(int id) { return Vizedod_54(id, kSkinSet); }

}  // namespace

// Two ranges are needed because the ids have a gap: sections 1 to 6 are 2002 to 2007, section 7 is
// 2011.
BEGIN_MESSAGE_MAP(CDlgSetupMain, CSetupWindow)
  ON_CONTROL_RANGE(BN_CLICKED, kSectionButton1, kSectionButton6, &CDlgSetupMain::OnSection)
  ON_CONTROL_RANGE(BN_CLICKED, kSectionButton7, kSectionButton7, &CDlgSetupMain::OnSection)
  ON_BN_CLICKED(kAuthorityButtonId, &CDlgSetupMain::OnAuthority)
  ON_BN_CLICKED(kBackupButtonId, &CDlgSetupMain::OnBackup)
  ON_BN_CLICKED(kExitButtonId, &CDlgSetupMain::OnExit)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(kRemoteProgressMessage, &CDlgSetupMain::OnRemoteProgress)
END_MESSAGE_MAP()

namespace {
// Section 1 stays off for the whole remote run; the others open once the
// download is done.
constexpr UINT kRemoteSwitched[] = {kSectionButton2, kSectionButton3, kSectionButton4,
                                    kSectionButton5, kSectionButton6, kSectionButton7};
constexpr UINT kRemoteKeptOff[] = {kSectionButton1};
}  // namespace

CDlgSetupMain::CDlgSetupMain(CWnd* pParent)
    : CSetupWindow(kSetupMainTemplate, pParent, {kRemoteSwitched, kRemoteKeptOff}, RemoteOwnerKind::kFrame) {
  RegisterCorvaneDialogs();
}

CDlgSetupMain::~CDlgSetupMain() {
  DeletePage(m_pPreviousPage);
  DeletePage(m_pPage);
}

BOOL CDlgSetupMain::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText("DVR Setting");
  {
    // A temporary holder reads the file and is gone before the controls are built; only the
    // application's copy stays.
    CConfigData settings;
    settings.Init(theApp.m_strConfigFileName.GetString(), 0);
    theApp.CopySettings(&settings);
  }
  CRect area;
  Vizedod_9(kFrameArea, &area, kSkinSet);
  SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER);

  m_nCurrentSection = theApp.m_nStartSection;
  CreateControls({kFrameStatusTextId, corvane::controls::ControlType::kStatic});
  HighlightSection(m_nCurrentSection);

  const int mode = theApp.m_nProgramMode;
  if ((mode == kModeRemoteSetup || mode == kModeCalledSetup) && theApp.m_hCallerWnd) {
    theApp.NotifyCallerMainWindow(m_hWnd);
    if (CSkinButton* first = GetButton(kSectionButtonIds[0])) first->EnableWindow(FALSE);
  }
  if (mode == kModeRemoteSetup) {
    // The connecting state comes before the worker starts, so it cannot overwrite a state the
    // worker sets later.
    m_RemoteSetup.ShowConnecting();
    StartRemoteWorker();
  } else if (mode == kModeCalledSetup) {
    // The section number itself serves as the module id here, while OnSection asks the skin for
    // the button's module.
    OpenSection(m_nCurrentSection);
  }
  CreateHintTip();
  return TRUE;
}

void CDlgSetupMain::CreateHintTip() {
  m_HintTip.Create(this);
  m_HintTip.SetDelay(1000);
  m_HintTip.SetBkColor(0xE7FFFF);
  m_HintTip.SetFontHeight(20);
  m_HintTip.AddTool(345, 0, 985, 105, " Go to 'General' section and then 'close'");
}

// Takes the member by reference: OnExit and the destructor both pass m_pPage, so it must be null
// after the first deletion.
void CDlgSetupMain::DeletePage(CDlgPage*& page) { DeleteControl(page); }

void CDlgSetupMain::HighlightSection(int nSection) {
  if (nSection < 1 || nSection > 7) return;
  if (CSkinButton* button = GetButton(kSectionButtonIds[nSection - 1])) button->SetState(TRUE);
}

void CDlgSetupMain::OnSection(UINT nId) {
  int section = 0;
  // The table position gives the section: 2004 is at index 2, so section 3. An id not in the table
  // leaves 0 and is ignored.
  for (int i = 0; i < 7; ++i) {
    if (kSectionButtonIds[i] == nId) section = i + 1;
  }
  if (section == 0 || section == m_nCurrentSection) return;
  m_nCurrentSection = section;
  // Called by another program, section 1 is only remembered.
  if (theApp.m_nProgramMode == kModeCalledSetup && section == 1) return;
  CSkinButton* button = GetButton(nId);
  if (!button) return;
  // Off while the page is built, so another click on it cannot start a second opening.
  button->EnableWindow(FALSE);
  corvane::WaitCursor wait;
  OpenSection(Vizedod_49(static_cast<int>(nId), kSkinSet));
  button->EnableWindow(TRUE);
}

void CDlgSetupMain::OpenSection(int nModuleId) {
  if (Vizedod_48(nModuleId, kSkinSet) < 1) {
    AfxMessageBox(SetupMainText(kTextSectionRefused));
    return;
  }
  // The skin maps module to page type. With the default skin, button 2004 gives module 3, whose
  // type is the camera page.
  CDlgPage* page = CreatePage(Vizedod_43(nModuleId));
  if (!page) return;
  m_pPreviousPage = m_pPage;
  // Set before Create, so the page already knows its module while its window is being made.
  page->SetModuleId(nModuleId);
  if (!page->Create(kHostedPageTemplate, this)) {
    // The new page was never stored in m_pPage, so it is deleted here. Both members still point to
    // the old page; clearing one keeps the destructor from deleting it twice.
    delete page;
    m_pPreviousPage = nullptr;
    return;
  }
  m_pPage = page;
  m_pPage->ShowWindow(SW_SHOW);
  // The old page goes only after the new one is visible.
  DeletePage(m_pPreviousPage);
}

void CDlgSetupMain::OnAuthority() { RunProgramFromAppFolder("Vornic.exe"); }
void CDlgSetupMain::OnBackup() { RunProgramFromAppFolder("Backup.exe"); }

void CDlgSetupMain::OnPaint() {
  CPaintDC dc(this);
  Vizedod_58(kMainPicture, dc.GetSafeHdc(), 0, kSkinSet);
}

void CDlgSetupMain::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  // A remote run has no page until the download ends. In other modes a frame shown again keeps its
  // page, but tries the section again if none opened.
  if (theApp.m_nProgramMode == kModeRemoteSetup) {
    SetTimer(kDownloadTimer, kDownloadPollMs, nullptr);
  } else if (!m_pPage) {
    // Mode 3 opened the page already in OnInitDialog.
    OpenSection(m_nCurrentSection);
  }
}

void CDlgSetupMain::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kDownloadTimer || !m_Remote.bDownloadDone) return;
  // Stopped before OpenSection, whose message box runs a message loop in which further ticks would
  // open the section again.
  KillTimer(kDownloadTimer);
  if (!m_pPage) OpenSection(m_nCurrentSection);
}

void CDlgSetupMain::OnMouseMove(UINT nFlags, CPoint point) {
  if (theApp.m_nCameraHintState == 2) m_HintTip.RelayMouse(point.x, point.y);
  CDialog::OnMouseMove(nFlags, point);
}

LRESULT CDlgSetupMain::OnRemoteProgress(WPARAM wParam, LPARAM lParam) {
  // The page pointer and its window are checked because progress can arrive while no page is up.
  if (m_nCurrentSection == kCameraSection && theApp.m_nProgramMode == kModeCalledSetup && m_pPage && m_pPage->GetSafeHwnd()) {
    m_pPage->SendMessage(kRemoteProgressMessage, wParam, lParam);
  }
  return 0;
}

void CDlgSetupMain::OnExit() {
  DeletePage(m_pPage);
  corvane::WaitCursor wait;
  // EndRun gets the recorder's restart as a callback; when it answers false the frame stays open.
  if (!m_RemoteSetup.EndRun([this] { RestartProgram(0); })) return;
  // The dialog answers WM_CLOSE with Cancel, which ends the modal loop.
  SendMessage(WM_CLOSE);
}

void CDlgSetupMain::RestartProgram(int nProgram) {
  if (nProgram < 0 || nProgram > 2) return;
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectory(sizeof folder, folder);
  const CString path = CString(folder) + "\\" + kPrograms[nProgram].file;
  // Only the recorder, index 0, is probed; the other two start without this check.
  if (nProgram == 0 && ProbeProgramMarker(path.GetString())) return;
  const DWORD error = StartProgramWithArgs(path.GetString(), "");
  if (IsProgramMissing(error)) ::MessageBox(m_hWnd, SetupMainText(kPrograms[nProgram].missingText), "DVR Setup", MB_OK);
}
