// The camera page's options that depend on the camera's kind: the stored
// resolution, the IP camera limit, the IVA options, the shared address of
// the first four cameras of the four-channel device, and the small option
// handlers of view 1 and view 3.
#include "setup/camera/dlg_camera_options.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/dlg_camera_state.h"
#include "setup/camera/motion_detector.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview_wnd.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_ex_section.h"

namespace corvane::camera {
namespace {

constexpr int kFourChannelType = 22;
constexpr int kFourChannelCameras = 4;
constexpr int kLevelOffItem = 4;  // the level list's item shown while the check is off

}  // namespace

void SelectResolution(CameraPageState& s, int camera) {
  auto* combo = static_cast<CComboBox*>(s.ui.Get(camera_ids::kResolution));
  if (!combo || !s.sel.cameras || camera < 0 || camera >= s.sel.count) return;
  const CAMERAREC& cam = s.sel.cameras[camera];
  int count = combo->GetCount();
  int wanted = cam.Image_Resolution;
  if (!IsBoardCameraType(cam.TYPE)) {
    count = std::min(count, s.IpLibrary() ? s.IpLibrary()->GetResolutionRangeByType(cam.TYPE, -1) : 0);
    wanted = cam.Web_Resolution;
  }
  combo->SetCurSel(-1);
  for (int i = 0; i < count; ++i) {
    if (static_cast<int>(combo->GetItemData(i)) == wanted) {
      combo->SetCurSel(i);
      return;
    }
  }
}

void UpdateInputSourceEnable(CameraPageState& s) {
  CAMERAREC* cam = s.Current();
  if (!cam) return;
  const int ipCameras = static_cast<int>(
      std::count_if(s.sel.cameras, s.sel.cameras + s.sel.count, [](const CAMERAREC& c) { return c.TYPE != 0; }));
  s.ui.Enable(camera_ids::kInputSource, !(ipCameras >= s.webcamAllowCount && cam->TYPE == 0));
}

void UpdateIvaControls(CameraPageState& s) {
  CAMERAREC* cam = s.Current();
  if (!cam) return;
  if (theApp.m_nProgramMode == kModeRemoteSetup) {
    s.ui.Enable(camera_ids::kIvaLive, FALSE);
    s.ui.Enable(camera_ids::kIvaActions, FALSE);
    return;
  }
  s.ui.Enable(camera_ids::kIvaLive, TRUE);
  s.ui.SetCheck(camera_ids::kIvaLive, cam->IVA_LIVE != 0);
  s.ui.Enable(camera_ids::kIvaActions, cam->IVA_LIVE != 0);
}

void SetIvaLive(CameraPageState& s, int camera, int value) {
  if (!s.sel.cameras || camera < 0 || camera >= s.sel.count) return;
  if (value == 0) {
    s.sel.cameras[camera].IVA_LIVE = 0;
  } else if (std::none_of(s.sel.cameras, s.sel.cameras + s.sel.count,
                          [](const CAMERAREC& c) { return c.IVA_LIVE != 0; })) {
    s.sel.cameras[camera].IVA_LIVE = 1;
  }
  if (camera == s.sel.current) s.ui.SetCheck(camera_ids::kIvaLive, s.sel.cameras[camera].IVA_LIVE != 0);
}

BOOL ShareFirstCamerasAddress(CameraPageState& s, int camera, int type) {
  if (!s.sel.cameras || camera < 0 || camera >= kFourChannelCameras || camera >= s.sel.count ||
      type != kFourChannelType) {
    return TRUE;
  }
  const corvane::CameraExSection first("Tobrin.dat", camera);
  // The whole field: an address as long as the record holds reaches the
  // other cameras uncut.
  const std::string address = first.Address();
  const int connectMode = first.ConnectMode();
  const int cameras = std::min(kFourChannelCameras, s.sel.count);
  // One replacement of the file for the three cameras, whose result is
  // known: without the file's lock nothing is written key by key.
  const BOOL stored = first.ShareAddress(cameras, address, connectMode);
  for (int i = 0; i < cameras; ++i) {
    if (i == camera) continue;
    // The records take the address even when the file refuses it, so the
    // page's Apply writes it again.
    CAMERAREC& other = s.sel.cameras[i];
    if (!other.pCameraEx) other.pCameraEx = new CAMERAEXREC{};
    std::snprintf(other.pCameraEx->KEY1, sizeof other.pCameraEx->KEY1, "%s", address.c_str());
    other.pCameraEx->CONNECT_MODE = connectMode;
  }
  return stored;
}

void OnCameraMoveLevel(CameraPageState& s) {
  auto* combo = static_cast<CComboBox*>(s.ui.Get(camera_ids::kCameraMoveLevel));
  const int item = combo ? combo->GetCurSel() : -1;
  if (item >= 0) s.Current()->CheckCheat = static_cast<int>(combo->GetItemData(item));
}

void OnPictureMode(CameraPageState& s, UINT id) { s.Current()->PICTUREMODE = id == camera_ids::kPictureModeOn ? 1 : 0; }

void OnCameraMoveCheck(CameraPageState& s) {
  CAMERAREC* cam = s.Current();
  if (s.ui.IsChecked(camera_ids::kCameraMoveCheck)) {
    s.ui.Enable(camera_ids::kCameraMoveLevel, TRUE);
    s.ui.Enable(camera_ids::kCameraMoveActions, TRUE);
    auto* combo = static_cast<CComboBox*>(s.ui.Get(camera_ids::kCameraMoveLevel));
    const int item = combo ? combo->GetCurSel() : -1;
    cam->CheckCheat = item >= 0 ? static_cast<int>(combo->GetItemData(item)) : 0;
  } else {
    s.ui.Enable(camera_ids::kCameraMoveLevel, FALSE);
    s.ui.SelectItem(camera_ids::kCameraMoveLevel, kLevelOffItem);
    cam->CheckCheat = 0;
    s.ui.Enable(camera_ids::kCameraMoveActions, FALSE);
  }
}

void OnIvaLive(CameraPageState& s) {
  SetIvaLive(s, s.sel.current, s.ui.IsChecked(camera_ids::kIvaLive));
  UpdateIvaControls(s);
}

}  // namespace corvane::camera
