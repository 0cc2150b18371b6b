// The camera page's side of the camera list panel and of the PTZ settings
// popup.
#include "setup/camera/camera_ids.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/dlg_camera_list_panel.h"
#include "setup/camera/dlg_ptz_setup.h"
#include "setup/controls/skin_button.h"

namespace {

// While the panel is open nothing may save the page or leave it.
constexpr UINT kListLockedControls[] = {5002, camera_ids::kView3, camera_ids::kCopyToAll, 1202, 1204};
constexpr UINT kLossEvent = 5057;
constexpr UINT kLossActions = 5058;

}  // namespace

void CDlgCamera::ListPanelDeleter::operator()(CDlgCameraListPanel* panel) const { delete panel; }

void CDlgCamera::ShowListPanel() {
  if (!m_pListPanel) m_pListPanel.reset(new CDlgCameraListPanel);
  if (m_pListPanel->IsOpen()) return;
  if (m_pListPanel->Open(this)) EnableListControls(FALSE);
}

void CDlgCamera::EnableListControls(BOOL enable) {
  for (UINT id : kListLockedControls) EnableControl(id, enable);
  if (CWnd* close = GetCloseButton()) close->EnableWindow(enable);
  EnableControl(kLossEvent, enable);
  EnableControl(kLossActions, enable && IsChecked(kLossEvent));
}

void CDlgCamera::OnPtzSettings() {
  if (!m_pCameras || !m_pPtz || m_nCamera < 0 || m_nCamera >= m_nCameraCount) return;
  auto* popup = new CDlgPtzSetup;
  popup->SetCamera(&m_pPtz[m_nCamera], m_pCameras[m_nCamera].TYPE, m_nCamera);
  popup->DoModal();
  delete popup;
}
