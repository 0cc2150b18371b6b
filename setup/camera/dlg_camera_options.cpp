// The camera page's options that depend on the camera's kind: the stored
// resolution, the IP camera limit, the IVA options, the shared address of
// the first four cameras of the four-channel device, and the small option
// handlers of view 1 and view 3.
#include "setup/camera/dlg_camera_options.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview/preview_sources.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_ex_section.h"

namespace corvane::camera {
namespace {

constexpr int kFourChannelType = 22;
constexpr int kFourChannelCameras = 4;
constexpr int kLevelOffItem = 4;  // the level list's item shown while the check is off

}  // namespace

void CameraOptions::SelectResolution(int camera) {
  auto* combo = static_cast<CComboBox*>(ui_.Get(camera_ids::kResolution));
  if (!combo || !sel_.cameras || camera < 0 || camera >= sel_.count) return;
  const CAMERAREC& cam = sel_.cameras[camera];
  int count = combo->GetCount();
  int wanted = cam.Image_Resolution;
  if (!IsBoardCameraType(cam.TYPE)) {
    count = std::min(count, IpLibraryOf(sources_) ? IpLibraryOf(sources_)->GetResolutionRangeByType(cam.TYPE, -1) : 0);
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

void CameraOptions::UpdateInputSourceEnable() {
  CAMERAREC* cam = ShownCamera(sel_);
  if (!cam) return;
  const int ipCameras = static_cast<int>(
      std::count_if(sel_.cameras, sel_.cameras + sel_.count, [](const CAMERAREC& c) { return c.TYPE != 0; }));
  ui_.Enable(camera_ids::kInputSource, !(ipCameras >= webcamAllowCount_ && cam->TYPE == 0));
}

void CameraOptions::UpdateIvaControls() {
  CAMERAREC* cam = ShownCamera(sel_);
  if (!cam) return;
  if (theApp.m_nProgramMode == kModeRemoteSetup) {
    ui_.Enable(camera_ids::kIvaLive, FALSE);
    ui_.Enable(camera_ids::kIvaActions, FALSE);
    return;
  }
  ui_.Enable(camera_ids::kIvaLive, TRUE);
  ui_.SetCheck(camera_ids::kIvaLive, cam->IVA_LIVE != 0);
  ui_.Enable(camera_ids::kIvaActions, cam->IVA_LIVE != 0);
}

void CameraOptions::SetIvaLive(int camera, int value) {
  if (!sel_.cameras || camera < 0 || camera >= sel_.count) return;
  if (value == 0) {
    sel_.cameras[camera].IVA_LIVE = 0;
  } else if (std::none_of(sel_.cameras, sel_.cameras + sel_.count,
                          [](const CAMERAREC& c) { return c.IVA_LIVE != 0; })) {
    sel_.cameras[camera].IVA_LIVE = 1;
  }
  if (camera == sel_.current) ui_.SetCheck(camera_ids::kIvaLive, sel_.cameras[camera].IVA_LIVE != 0);
}

BOOL CameraOptions::ShareFirstCamerasAddress(int camera, int type) {
  if (!sel_.cameras || camera < 0 || camera >= kFourChannelCameras || camera >= sel_.count ||
      type != kFourChannelType) {
    return TRUE;
  }
  const corvane::CameraExSection first("Tobrin.dat", camera);
  // The whole field: an address as long as the record holds reaches the
  // other cameras uncut.
  const std::string address = first.Address();
  const int connectMode = first.ConnectMode();
  const int cameras = std::min(kFourChannelCameras, sel_.count);
  // One replacement of the file for the three cameras, whose result is
  // known: without the file's lock nothing is written key by key.
  const BOOL stored = first.ShareAddress(cameras, address, connectMode);
  for (int i = 0; i < cameras; ++i) {
    if (i == camera) continue;
    // The records take the address even when the file refuses it, so the
    // page's Apply writes it again.
    CAMERAREC& other = sel_.cameras[i];
    if (!other.pCameraEx) other.pCameraEx = new CAMERAEXREC{};
    std::snprintf(other.pCameraEx->KEY1, sizeof other.pCameraEx->KEY1, "%s", address.c_str());
    other.pCameraEx->CONNECT_MODE = connectMode;
  }
  return stored;
}

void CameraOptions::OnCameraMoveLevel() {
  auto* combo = static_cast<CComboBox*>(ui_.Get(camera_ids::kCameraMoveLevel));
  const int item = combo ? combo->GetCurSel() : -1;
  if (item >= 0) ShownCamera(sel_)->CheckCheat = static_cast<int>(combo->GetItemData(item));
}

void CameraOptions::OnPictureMode(UINT id) {
  ShownCamera(sel_)->PICTUREMODE = id == camera_ids::kPictureModeOn ? 1 : 0;
}

void CameraOptions::OnCameraMoveCheck() {
  CAMERAREC* cam = ShownCamera(sel_);
  if (ui_.IsChecked(camera_ids::kCameraMoveCheck)) {
    ui_.Enable(camera_ids::kCameraMoveLevel, TRUE);
    ui_.Enable(camera_ids::kCameraMoveActions, TRUE);
    auto* combo = static_cast<CComboBox*>(ui_.Get(camera_ids::kCameraMoveLevel));
    const int item = combo ? combo->GetCurSel() : -1;
    cam->CheckCheat = item >= 0 ? static_cast<int>(combo->GetItemData(item)) : 0;
  } else {
    ui_.Enable(camera_ids::kCameraMoveLevel, FALSE);
    ui_.SelectItem(camera_ids::kCameraMoveLevel, kLevelOffItem);
    cam->CheckCheat = 0;
    ui_.Enable(camera_ids::kCameraMoveActions, FALSE);
  }
}

void CameraOptions::OnIvaLive() {
  SetIvaLive(sel_.current, ui_.IsChecked(camera_ids::kIvaLive));
  UpdateIvaControls();
}

}  // namespace corvane::camera
