// The camera page's picture colours on their way to the camera: what goes
// to the capture board, the IP camera library, the network client or, in
// program mode 3, the window of the program that started the setup. Each
// back end is called only while it exists.
#include "setup/camera/dlg_camera_colours.h"

#include <algorithm>
#include <array>

#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/dlg_camera_state.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/dlg_page.h"

namespace corvane::camera {
namespace {

constexpr DWORD kImageSettingsKind = 2;
constexpr int kRemoteDefaultColour = 127;

// A colour the IP camera library takes: a stored value below 1 means the
// camera's default.
int OrDefault(int value, int fallback) { return value < 1 ? fallback : value; }

}  // namespace

BOOL IsRemoteChannel(const CameraPageState& s) {
  return s.sel.cameras && CameraKindOf(s.layouts, s.sel.cameras[s.sel.current].TYPE) == CameraKind::kRemote;
}

void PushColoursToCamera(CameraPageState& s) {
  CAMERAREC* cam = s.Current();
  const int mode = theApp.m_nProgramMode;
  if (!cam || (mode != kModeLoginSetup && mode != kModeLocalSetup)) return;
  if (s.IsIpCamera()) {
    if (!s.IpLibrary()) return;
    s.IpLibrary()->SetBright(s.sel.current, OrDefault(cam->Bright, cam->DBright));
    s.IpLibrary()->SetContrast(s.sel.current, OrDefault(cam->Contrast, cam->DContrast));
    s.IpLibrary()->SetSaturation(s.sel.current, OrDefault(cam->SaturationU, cam->DSaturation));
    s.IpLibrary()->SetHue(s.sel.current, OrDefault(cam->Hue, cam->DHue));
  } else {
    BYTE adjustment[4] = {static_cast<BYTE>(cam->Bright), static_cast<BYTE>(cam->Contrast),
                          static_cast<BYTE>(cam->SaturationU), static_cast<BYTE>(cam->Hue)};
    s.preview.Board().SetColours(s.sel.current, adjustment);
  }
}

void SendColour(CameraPageState& s, UINT slider, int value, BOOL endOfScroll) {
  CAMERAREC* cam = s.Current();
  if (!cam) return;
  const int mode = theApp.m_nProgramMode;
  const int index = static_cast<int>(slider - camera_ids::kBright);  // bright, contrast, saturation, hue
  if (!s.IsIpCamera()) {
    if (mode == kModeCalledSetup) {
      SendImageSettingsToCaller(s);
    } else if (mode == kModeLoginSetup || mode == kModeLocalSetup) {
      s.preview.Board().SetColour(s.sel.current, index, value);
    }
    return;
  }
  if (endOfScroll) s.preview.Network().SendColour(index, value, IsRemoteChannel(s));
  if (s.IpLibrary()) {
    switch (index) {
      case 0: s.IpLibrary()->SetBright(s.sel.current, value < 0 ? cam->DBright : value); break;
      case 1: s.IpLibrary()->SetContrast(s.sel.current, value < 0 ? cam->DContrast : value); break;
      case 2: s.IpLibrary()->SetSaturation(s.sel.current, value < 0 ? cam->DSaturation : value); break;
      default: s.IpLibrary()->SetHue(s.sel.current, value < 0 ? cam->DHue : value); break;
    }
  }
}

void ShowColours(CameraPageState& s, int bright, int contrast, int saturation, int hue) {
  s.ui.SetSlider(camera_ids::kBright, bright);
  s.ui.SetSlider(camera_ids::kContrast, contrast);
  s.ui.SetSlider(camera_ids::kSaturation, saturation);
  s.ui.SetSlider(camera_ids::kHue, hue);
}

void OnDefaultColours(CameraPageState& s) {
  CAMERAREC* cam = s.Current();
  if (!cam) return;
  if (!s.IsIpCamera()) {
    cam->Bright = cam->DBright;
    cam->Contrast = cam->DContrast;
    cam->SaturationU = cam->SaturationV = cam->DSaturation;
    cam->Hue = cam->DHue;
    ShowColours(s, cam->Bright, cam->Contrast, cam->SaturationU, cam->Hue);
    PushColoursToCamera(s);
    return;
  }
  if (!s.IpLibrary()) return;
  if (IsRemoteChannel(s)) {
    cam->Bright = cam->Contrast = cam->SaturationU = cam->Hue = kRemoteDefaultColour;
    s.preview.Network().SetAllColours(static_cast<BYTE>(kRemoteDefaultColour));
  } else {
    s.IpLibrary()->SetDefaultColorValue(s.sel.current);
    int b = 0, c = 0, saturation = 0, h = 0;
    s.IpLibrary()->GetDefaultColorValue(s.sel.current, &b, &c, &saturation, &h);
    cam->Bright = b;
    cam->Contrast = c;
    cam->SaturationU = saturation;
    cam->Hue = h;
  }
  ShowColours(s, cam->Bright, cam->Contrast, cam->SaturationU, cam->Hue);
}

BOOL SendImageSettingsToCaller(CameraPageState& s) {
  CAMERAREC* cam = s.Current();
  if (!cam || !theApp.m_hCallerWnd) return FALSE;
  BYTE data[8] = {};
  const DWORD camera = static_cast<DWORD>(s.sel.current);
  for (int i = 0; i < 4; ++i) data[i] = static_cast<BYTE>(camera >> (8 * i));
  data[4] = static_cast<BYTE>(cam->Bright);
  data[5] = static_cast<BYTE>(cam->Contrast);
  data[6] = static_cast<BYTE>(cam->SaturationU);
  data[7] = static_cast<BYTE>(cam->Hue);
  COPYDATASTRUCT copy{kImageSettingsKind, sizeof data, data};
  ::SendMessage(theApp.m_hCallerWnd, WM_COPYDATA, static_cast<WPARAM>(s.page.m_hWnd), reinterpret_cast<LPARAM>(&copy));
  return TRUE;
}

void ShowAnsweredColours(CameraPageState& s) {
  const std::array<BYTE, 4> colour = s.preview.Network().Colours();
  ShowColours(s, colour[0], colour[1], colour[2], colour[3]);
}

}  // namespace corvane::camera
