// The camera page's popups: the camera list panel, the PTZ settings, the
// event actions, the holidays and the input type's settings.
#include "setup/camera/dlg_camera_popups.h"

#include <cstdio>

#include "setup/camera/camera_ids.h"
#include "setup/camera/dlg_camera_file.h"
#include "setup/camera/dlg_camera_list_panel.h"
#include "setup/camera/dlg_camera_options.h"
#include "setup/camera/dlg_camera_source.h"
#include "setup/camera/dlg_camera_state.h"
#include "setup/camera/dlg_ip_camera.h"
#include "setup/camera/dlg_ptz_setup.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/windows/dlg_page.h"
#include "setup/core/windows/popup_registry.h"
#include "setup/core/windows/skin_text_format.h"

namespace corvane::camera {
namespace {

// While the panel is open nothing may save the page or leave it.
constexpr UINT kListLockedControls[] = {camera_ids::kView2, camera_ids::kView3, camera_ids::kCopyToAll, camera_ids::kOk,
                                        camera_ids::kApply};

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

void ShowListPanel(CameraPageState& s, CameraListPanelHost& host) {
  if (!s.listPanel) s.listPanel.reset(new CDlgCameraListPanel);
  if (s.listPanel->IsOpen()) return;
  if (s.listPanel->Open(&host)) EnableListControls(s, FALSE);
}

void EnableListControls(CameraPageState& s, BOOL enable) {
  for (UINT id : kListLockedControls) s.ui.Enable(id, enable);
  if (CWnd* close = s.page.GetCloseButton()) close->EnableWindow(enable);
  s.ui.Enable(camera_ids::kLossEvent, enable);
  s.ui.Enable(camera_ids::kLossActions, enable && s.ui.IsChecked(camera_ids::kLossEvent));
}

void OnPtzSettings(CameraPageState& s) {
  if (!s.sel.cameras || !s.ptz || s.sel.current < 0 || s.sel.current >= s.sel.count) return;
  auto* popup = new CDlgPtzSetup;
  popup->SetCamera(&s.ptz[s.sel.current], s.sel.cameras[s.sel.current].TYPE, s.sel.current);
  popup->DoModal();
  delete popup;
}

void OnLossActions(CameraPageState& s) {
  if (CAMERAREC* cam = s.Current()) {
    RunEventActions(cam->pLossAction, kLossEventKind, s.page.m_ConfigData.GetUseEmail() == 1, -1, -1, -1);
  }
}

void OnMotionActions(CameraPageState& s) {
  if (CAMERAREC* cam = s.Current()) {
    CConfigData& settings = s.page.m_ConfigData;
    RunEventActions(cam->pMotionAction, kCameraEventKind, settings.GetUseEmail() == 1, settings.GetUseFtp(), 1, -1);
  }
}

void OnCameraMoveActions(CameraPageState& s) {
  if (CAMERAREC* cam = s.Current()) {
    RunEventActions(cam->pCameraMoveAction, kCameraEventKind, s.page.m_ConfigData.GetUseEmail() == 1, -1, 1,
                    kCameraMoveSubKind);
  }
}

void OnIvaActions(CameraPageState& s) {
  if (CAMERAREC* cam = s.Current()) {
    CConfigData& settings = s.page.m_ConfigData;
    RunEventActions(cam->pIvaAction, kIvaEventKind, settings.GetUseEmail() == 1, settings.GetUseFtp(), -1, -1);
  }
}

void OnHolidays(CameraPageState& s) {
  CAMERAREC* cam = s.Current();
  if (!cam) return;
  PopupRecords records;
  records.pCamera = cam;
  records.nSensorCount = theApp.m_nSensorCount;
  OpenPopup(PopupName::kHoliday, records);
}

void OnInputTypeSettings(CameraPageState& s) {
  CAMERAREC* cam = s.Current();
  auto* combo = static_cast<CComboBox*>(s.ui.Get(camera_ids::kInputSource));
  if (!cam || !combo || combo->GetCurSel() < 0) return;
  const int type = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
  const bool ipPage = type != kFileSourceType;
  INT_PTR result;
  if (!ipPage) {
    auto* popup = new CDlgCameraFile;
    popup->SetContext(s.sel.count, theApp.m_nProgramMode);
    popup->SetCameraRecord(cam);
    result = popup->DoModal();
    delete popup;
  } else {
    auto* popup = new CDlgIpCamera;
    popup->SetCameraRecord(cam);
    popup->SetChannel(s.sel.current);
    if (s.IpLibrary()) popup->SetDefaultCodec(s.IpLibrary()->GetDefaultCodec(type));
    result = popup->DoModal();
    delete popup;
    // The IP camera page writes into the file: what it stored is taken into
    // the page's record, so that Apply does not write the old values back.
    ReloadCameraEx(s, s.sel.current);
    if (result == IDOK) {
      cam->Web_Resolution = corvane::camera_page_settings::LoadWebResolution("Tobrin.dat", s.sel.current, cam->Web_Resolution);
      if (!ShareFirstCamerasAddress(s, s.sel.current, type)) AfxMessageBox(SkinText(camera_ids::kTextSettingsNotSaved));
    }
  }
  if (result != IDOK && (!cam->pCameraEx || cam->pCameraEx->KEY1[0] == '\0')) {
    s.ui.SelectItem(camera_ids::kInputSource, 0);
    s.SetCameraType(s.sel.current, 0);
    SetWebcamSubtype(s, 0);
    if (ipPage) OnInputSourceChange(s);
  }
}

}  // namespace corvane::camera
