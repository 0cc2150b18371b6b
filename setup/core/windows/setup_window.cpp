/*
 * Builds the controls of a main window and forwards its remote-setup calls to m_RemoteSetup. That
 * owner is given StartRemoteWorker to start the worker, which gets OnSetupProc as its callback.
 * The callback reports into m_Remote, a reference to the owner's own state, while
 * kRemoteWorkerMessage arrives at OnRemoteWorker and goes back to the owner. DestroyWindow stops
 * the worker before the controls are deleted.
 */
#include "setup/core/windows/setup_window.h"

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_source.h"
#include "setup/core/app/program_start.h"
#include "setup/core/skin_ids.h"

using corvane::controls::ControlSpec;
using corvane::controls::ControlType;

namespace {

// In the order they are made (the later a sibling, the lower it lies).
constexpr ControlSpec kSetupButtons[] = {
    {kSectionButton1, ControlType::kImageButton},    {kSectionButton2, ControlType::kImageButton},
    {kSectionButton3, ControlType::kImageButton},    {kSectionButton4, ControlType::kImageButton},
    {kSectionButton5, ControlType::kImageButton},    {kSectionButton6, ControlType::kImageButton},
    {kAuthorityButtonId, ControlType::kImageButton}, {kBackupButtonId, ControlType::kImageButton},
    {kExitButtonId, ControlType::kImageButton},      {kSectionButton7, ControlType::kImageButton},
    {kLogViewerButtonId, ControlType::kImageButton}, {kBackupViewerButtonId, ControlType::kImageButton},
};

}  // namespace

BEGIN_MESSAGE_MAP(CSetupWindow, CDialog)
  ON_BN_CLICKED(kLogViewerButtonId, &CSetupWindow::OnLogViewer)
  ON_BN_CLICKED(kBackupViewerButtonId, &CSetupWindow::OnBackupViewer)
  ON_MESSAGE(kRemoteWorkerMessage, &CSetupWindow::OnRemoteWorker)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSetupWindow::CSetupWindow(UINT nTemplate, CWnd* pParent, RemoteButtonSet remoteButtons, RemoteOwnerKind kind)
    : CDialog(nTemplate, pParent),
      m_RemoteSetup(*this, m_Controls, remoteButtons, kind, [this] { return StartRemoteWorker(); }),
      m_Remote(m_RemoteSetup.State()) {}

// The derived window has deleted its pages by now; the controls go before
// the remote-setup side.
CSetupWindow::~CSetupWindow() { m_Controls.DestroyAll(); }

void CSetupWindow::CreateControls(const ControlSpec& own) {
  CGdiHolder holder(&corvane::controls::EngineSkin(kSkinSet));
  for (const ControlSpec& row : kSetupButtons) m_Controls.Build(row, holder, this);
  // Built last, so the window's own control lies below the shared buttons among its siblings.
  m_Controls.Build(own, holder, this);
}

CSkinButton* CSetupWindow::GetButton(UINT nId) const { return m_Controls.Get<CSkinButton>(nId); }

void CSetupWindow::ShowStatus(BOOL bShow, const char* text) { m_RemoteSetup.ShowStatus(bShow, text); }
void CSetupWindow::CloseStatus() { m_RemoteSetup.CloseStatus(); }
void CSetupWindow::EnableSections(int nState) { m_RemoteSetup.EnableSections(nState); }

void CSetupWindow::OnLogViewer() { RunProgramFromAppFolder("Corlith.exe"); }
void CSetupWindow::OnBackupViewer() { RunProgramFromAppFolder("Pendrex.exe"); }

// Virtual and reached through the lambda the constructor gives m_RemoteSetup, so a derived
// override is the one that runs once the window is constructed.
BOOL CSetupWindow::StartRemoteWorker() { return m_RemoteSetup.StartWorker(&CSetupWindow::OnSetupProc); }

void CSetupWindow::OnSetupProc(CWnd* owner, unsigned site, int code, unsigned char* /*data*/,
                               unsigned long /*length*/) {
  // The cast is unchecked: `owner` must be a CSetupWindow. Report takes the code first, the
  // reverse of the callback's order.
  static_cast<CSetupWindow*>(owner)->m_Remote.Report(code, static_cast<int>(site));
}

LRESULT CSetupWindow::OnRemoteWorker(WPARAM wParam, LPARAM lParam) {
  return m_RemoteSetup.OnWorkerMessage(wParam, lParam);
}

BOOL CSetupWindow::DestroyWindow() {
  // WM_DESTROY is sent from within the base call, so OnDestroy deletes the controls only after
  // Stop has returned.
  m_RemoteSetup.Stop();
  return CDialog::DestroyWindow();
}

void CSetupWindow::OnDestroy() {
  CDialog::OnDestroy();
  // The destructor calls DestroyAll again, which covers a window object that never received
  // WM_DESTROY.
  m_Controls.DestroyAll();
}
