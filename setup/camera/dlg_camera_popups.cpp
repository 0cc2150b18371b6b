// The camera page's side of the camera list panel and of the PTZ settings
// popup.
#include <cstdio>

#include "platform/profile/profile.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/dlg_camera_file.h"
#include "setup/camera/dlg_camera_list_panel.h"
#include "setup/camera/dlg_ip_camera.h"
#include "setup/camera/dlg_ptz_setup.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/core/windows/popup_registry.h"

namespace {

// While the panel is open nothing may save the page or leave it.
constexpr UINT kListLockedControls[] = {5002, camera_ids::kView3, camera_ids::kCopyToAll, 1202, 1204};
constexpr UINT kLossEvent = 5057;
constexpr UINT kLossActions = 5058;

// Event kinds of the action popup.
constexpr int kLossEventKind = 2;
constexpr int kCameraEventKind = 3;
constexpr int kIvaEventKind = 8;
constexpr int kCameraMoveSubKind = 6;
constexpr int kFileSourceType = 4;

// The popup on `action` with the application's relay outputs; it edits
// a copy and commits it into `action` on OK.
void RunEventActions(EVENTACTION* action, int kind, int useEmail, int useFtp, int relayOption, int subKind) {
  if (!action) return;
  PopupRecords records;
  records.nRelayCount = theApp.m_nRelayCount;
  records.nUseEmail = useEmail;
  records.nUseFtp = useFtp;
  records.pAction = action;
  records.nRelayOption = relayOption;
  records.nSubKind = subKind;
  records.nEventKind = kind;
  OpenPopup(PopupName::kEventAction, records);
}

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

void CDlgCamera::OnLossActions() {
  if (CAMERAREC* cam = Current()) {
    RunEventActions(cam->pLossAction, kLossEventKind, m_ConfigData.GetUseEmail() == 1, -1, -1, -1);
  }
}

void CDlgCamera::OnMotionActions() {
  if (CAMERAREC* cam = Current()) {
    RunEventActions(cam->pMotionAction, kCameraEventKind, m_ConfigData.GetUseEmail() == 1, m_ConfigData.GetUseFtp(), 1,
                    -1);
  }
}

void CDlgCamera::OnCameraMoveActions() {
  if (CAMERAREC* cam = Current()) {
    RunEventActions(cam->pCameraMoveAction, kCameraEventKind, m_ConfigData.GetUseEmail() == 1, -1, 1,
                    kCameraMoveSubKind);
  }
}

void CDlgCamera::OnIvaActions() {
  if (CAMERAREC* cam = Current()) {
    RunEventActions(cam->pIvaAction, kIvaEventKind, m_ConfigData.GetUseEmail() == 1, m_ConfigData.GetUseFtp(), -1, -1);
  }
}

void CDlgCamera::OnHolidays() {
  CAMERAREC* cam = Current();
  if (!cam) return;
  PopupRecords records;
  records.pCamera = cam;
  records.nSensorCount = theApp.m_nSensorCount;
  OpenPopup(PopupName::kHoliday, records);
}

void CDlgCamera::OnInputTypeSettings() {
  CAMERAREC* cam = Current();
  auto* combo = static_cast<CComboBox*>(GetControl(camera_ids::kInputSource));
  if (!cam || !combo || combo->GetCurSel() < 0) return;
  const int type = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
  const bool ipPage = type != kFileSourceType;
  INT_PTR result;
  if (!ipPage) {
    auto* popup = new CDlgCameraFile;
    popup->SetContext(m_nCameraCount, theApp.m_nProgramMode);
    popup->SetCameraRecord(cam);
    result = popup->DoModal();
    delete popup;
  } else {
    auto* popup = new CDlgIpCamera;
    popup->SetCameraRecord(cam);
    popup->SetChannel(m_nCamera);
    if (m_pIpLibrary) popup->SetDefaultCodec(m_pIpLibrary->GetDefaultCodec(type));
    result = popup->DoModal();
    delete popup;
    // The IP camera page writes into the file: what it stored is taken into
    // the page's record, so that Apply does not write the old values back.
    ReloadCameraEx(m_nCamera);
    if (result == IDOK) {
      char section[32];
      std::snprintf(section, sizeof section, "Camera%d", m_nCamera + 1);
      cam->Web_Resolution =
          static_cast<int>(GetPrivateProfileInt(section, "Web_Resolution", cam->Web_Resolution, "Tobrin.dat"));
      if (!ShareFirstCamerasAddress(m_nCamera, type)) AfxMessageBox(SkinText(camera_ids::kTextSettingsNotSaved));
    }
  }
  if (result != IDOK && (!cam->pCameraEx || cam->pCameraEx->KEY1[0] == '\0')) {
    SelectItem(camera_ids::kInputSource, 0);
    SetCameraType(m_nCamera, 0);
    SetWebcamSubtype(0);
    if (ipPage) OnInputSourceChange();
  }
}
