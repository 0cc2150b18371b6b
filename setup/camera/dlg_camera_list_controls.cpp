// The camera page's side of the camera list panel.
#include "setup/camera/camera_ids.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/dlg_camera_list_panel.h"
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
