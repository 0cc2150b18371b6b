// The camera page's options that depend on the camera's kind: the stored
// resolution, the IP camera limit, the IVA options, the shared address of
// the first four cameras of the four-channel device, and the small option
// handlers of view 1 and view 3.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/profile/profile.h"
#include "platform/profile/profile_session.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/motion_detector.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview_wnd.h"
#include "setup/core/app/corvane_app.h"

namespace {

constexpr int kFourChannelType = 22;
constexpr int kFourChannelCameras = 4;
constexpr UINT kResolutionList = 5062;
constexpr UINT kPictureModeOn = 5073;
constexpr UINT kPictureModeOff = 5074;
constexpr UINT kCameraMoveCheck = 5134;
constexpr UINT kCameraMoveLevel = 5135;
constexpr UINT kCameraMoveActions = 5143;
constexpr UINT kFtpUpload = 5174;
constexpr UINT kIvaLive = 5176;
constexpr UINT kIvaActions = 5178;
constexpr int kLevelOffItem = 4;  // the level list's item shown while the check is off

}  // namespace

void CDlgCamera::SelectResolution(int camera) {
  auto* combo = static_cast<CComboBox*>(GetControl(kResolutionList));
  if (!combo || !m_pCameras || camera < 0 || camera >= m_nCameraCount) return;
  const CAMERAREC& cam = m_pCameras[camera];
  int count = combo->GetCount();
  int wanted = cam.Image_Resolution;
  if (!IsBoardCameraType(cam.TYPE)) {
    count = std::min(count, m_pIpLibrary ? m_pIpLibrary->GetResolutionRangeByType(cam.TYPE, -1) : 0);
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

void CDlgCamera::UpdateInputSourceEnable() {
  CAMERAREC* cam = Current();
  if (!cam) return;
  const int ipCameras = static_cast<int>(
      std::count_if(m_pCameras, m_pCameras + m_nCameraCount, [](const CAMERAREC& c) { return c.TYPE != 0; }));
  EnableControl(camera_ids::kInputSource, !(ipCameras >= m_nWebcamAllowCount && cam->TYPE == 0));
}

void CDlgCamera::UpdateIvaControls() {
  CAMERAREC* cam = Current();
  if (!cam) return;
  if (theApp.m_nProgramMode == 2) {
    EnableControl(kIvaLive, FALSE);
    EnableControl(kIvaActions, FALSE);
    return;
  }
  EnableControl(kIvaLive, TRUE);
  SetCheck(kIvaLive, cam->IVA_LIVE != 0);
  EnableControl(kIvaActions, cam->IVA_LIVE != 0);
}

void CDlgCamera::SetIvaLive(int camera, int value) {
  if (!m_pCameras || camera < 0 || camera >= m_nCameraCount) return;
  if (value == 0) {
    m_pCameras[camera].IVA_LIVE = 0;
  } else if (std::none_of(m_pCameras, m_pCameras + m_nCameraCount, [](const CAMERAREC& c) { return c.IVA_LIVE != 0; })) {
    m_pCameras[camera].IVA_LIVE = 1;
  }
  if (camera == m_nCamera) SetCheck(kIvaLive, m_pCameras[camera].IVA_LIVE != 0);
}

BOOL CDlgCamera::ShareFirstCamerasAddress(int camera, int type) {
  if (!m_pCameras || camera < 0 || camera >= kFourChannelCameras || camera >= m_nCameraCount ||
      type != kFourChannelType) {
    return TRUE;
  }
  constexpr char kFile[] = "Tobrin.dat";
  char section[32];
  std::snprintf(section, sizeof section, "CameraEx%d", camera + 1);
  // The whole field: an address as long as the record holds reaches the
  // other cameras uncut.
  char address[sizeof(CAMERAEXREC::KEY1)] = {};
  GetPrivateProfileString(section, "KEY1", "", address, sizeof address, kFile);
  const int connectMode = static_cast<int>(GetPrivateProfileInt(section, "CONNECT_MODE", 0, kFile));
  // One replacement of the file for the three cameras, whose result is
  // known: without the file's lock nothing is written key by key.
  dvr::ProfileWriteSession save(kFile);
  for (int i = 0; i < kFourChannelCameras && i < m_nCameraCount; ++i) {
    if (i == camera) continue;
    if (save.active()) {
      std::snprintf(section, sizeof section, "CameraEx%d", i + 1);
      WritePrivateProfileString(section, "KEY1", address, kFile);
      WritePrivateProfileString(section, "CONNECT_MODE", std::to_string(connectMode).c_str(), kFile);
    }
    // The records take the address even when the file refuses it, so the
    // page's Apply writes it again.
    CAMERAREC& other = m_pCameras[i];
    if (!other.pCameraEx) other.pCameraEx = new CAMERAEXREC{};
    std::snprintf(other.pCameraEx->KEY1, sizeof other.pCameraEx->KEY1, "%s", address);
    other.pCameraEx->CONNECT_MODE = connectMode;
  }
  return save.active() && save.Flush();
}

BOOL CDlgCamera::OnOptionCommand(UINT id, UINT code) {
  CAMERAREC* cam = Current();
  if (!cam) return FALSE;
  if (code == CBN_SELCHANGE && id == kCameraMoveLevel) {
    auto* combo = static_cast<CComboBox*>(GetControl(id));
    const int item = combo ? combo->GetCurSel() : -1;
    if (item >= 0) cam->CheckCheat = static_cast<int>(combo->GetItemData(item));
    return TRUE;
  }
  if (code != BN_CLICKED) return FALSE;
  switch (id) {
    case kPictureModeOn: cam->PICTUREMODE = 1; return TRUE;
    case kPictureModeOff: cam->PICTUREMODE = 0; return TRUE;
    case kCameraMoveCheck:
      if (IsChecked(id)) {
        EnableControl(kCameraMoveLevel, TRUE);
        EnableControl(kCameraMoveActions, TRUE);
        auto* combo = static_cast<CComboBox*>(GetControl(kCameraMoveLevel));
        const int item = combo ? combo->GetCurSel() : -1;
        cam->CheckCheat = item >= 0 ? static_cast<int>(combo->GetItemData(item)) : 0;
      } else {
        EnableControl(kCameraMoveLevel, FALSE);
        SelectItem(kCameraMoveLevel, kLevelOffItem);
        cam->CheckCheat = 0;
        EnableControl(kCameraMoveActions, FALSE);
      }
      return TRUE;
    case camera_ids::kAreaAction:
      if (CPreviewWnd* preview = GetPreview()) preview->ClearMaskArea();
      return TRUE;
    case kFtpUpload: cam->USE_FTP_UPLOAD = IsChecked(id); return TRUE;
    case kIvaLive:
      SetIvaLive(m_nCamera, IsChecked(id));
      UpdateIvaControls();
      return TRUE;
    case 5058: OnLossActions(); return TRUE;
    case camera_ids::kMotionActions: OnMotionActions(); return TRUE;
    case kCameraMoveActions: OnCameraMoveActions(); return TRUE;
    case kIvaActions: OnIvaActions(); return TRUE;
    case 5149: OnHolidays(); return TRUE;
    case 5132: OnInputTypeSettings(); return TRUE;
    default: return FALSE;
  }
}
