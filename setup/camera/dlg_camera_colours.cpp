// The camera page's picture colours on their way to the camera: what goes
// to the capture board, the IP camera library, the network client or, in
// program mode 3, the window of the program that started the setup. Each
// back end is called only while it exists.
#include "setup/camera/dlg_camera_colours.h"

#include <algorithm>
#include <array>

#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview/preview_sources.h"
#include "setup/core/app/corvane_app.h"

namespace corvane::camera {
namespace {

// This goes into dwData of the WM_COPYDATA message, where the receiving window can tell these
// eight bytes from other data.
constexpr DWORD kImageSettingsKind = 2;
constexpr int kRemoteDefaultColour = 127;

// A colour the IP camera library takes: a stored value below 1 means the
// camera's default.
int OrDefault(int value, int fallback) { return value < 1 ? fallback : value; }

}  // namespace

// The kind is looked up through the layout file from the record's TYPE. Send and OnDefaults ask
// this only after ShownCamera has given them a record.
BOOL CameraColours::IsRemoteChannel() const {
  return sel_.cameras && CameraKindOf(layouts_, sel_.cameras[sel_.current].TYPE) == CameraKind::kRemote;
}

// The whole record goes out at once, and only in the two setup modes tested here. An IP camera
// gets its default for a stored value below 1: Bright 0 with DBright 50 sends 50. The board gets
// the stored values as they are.
void CameraColours::PushToCamera() {
  CAMERAREC* cam = ShownCamera(sel_);
  const int mode = theApp.m_nProgramMode;
  if (!cam || (mode != kModeLoginSetup && mode != kModeLocalSetup)) return;
  if (IsIpCameraShown(sel_)) {
    if (!IpLibraryOf(sources_)) return;
    IpLibraryOf(sources_)->SetBright(sel_.current, OrDefault(cam->Bright, cam->DBright));
    IpLibraryOf(sources_)->SetContrast(sel_.current, OrDefault(cam->Contrast, cam->DContrast));
    IpLibraryOf(sources_)->SetSaturation(sel_.current, OrDefault(cam->SaturationU, cam->DSaturation));
    IpLibraryOf(sources_)->SetHue(sel_.current, OrDefault(cam->Hue, cam->DHue));
  } else {
    // The order is that of the slider index in Send. Each cast keeps the low eight bits, so 300
    // would arrive as 44.
    BYTE adjustment[4] = {static_cast<BYTE>(cam->Bright), static_cast<BYTE>(cam->Contrast),
                          static_cast<BYTE>(cam->SaturationU), static_cast<BYTE>(cam->Hue)};
    sources_.Board().SetColours(sel_.current, adjustment);
  }
}

// In called setup the whole record is sent and `value` is not used, so the record must already
// hold the new value when this is called.
void CameraColours::Send(UINT slider, int value, BOOL endOfScroll) {
  CAMERAREC* cam = ShownCamera(sel_);
  if (!cam) return;
  const int mode = theApp.m_nProgramMode;
  // This needs the four slider ids to be consecutive in this order; kHue, for example, gives 3.
  const int index = static_cast<int>(slider - camera_ids::kBright);  // bright, contrast, saturation, hue
  if (!IsIpCameraShown(sel_)) {
    if (mode == kModeCalledSetup) {
      SendToCaller();
    } else if (mode == kModeLoginSetup || mode == kModeLocalSetup) {
      sources_.Board().SetColour(sel_.current, index, value);
    }
    return;
  }
  // The network client gets a colour only when the scroll ends, while the IP library below follows
  // every step of the drag.
  if (endOfScroll) sources_.Network().SendColour(index, value, IsRemoteChannel());
  if (IpLibraryOf(sources_)) {
    switch (index) {
      // Only a negative value stands for the default here, so 0 is sent as 0, unlike in
      // PushToCamera.
      case 0: IpLibraryOf(sources_)->SetBright(sel_.current, value < 0 ? cam->DBright : value); break;
      case 1: IpLibraryOf(sources_)->SetContrast(sel_.current, value < 0 ? cam->DContrast : value); break;
      case 2: IpLibraryOf(sources_)->SetSaturation(sel_.current, value < 0 ? cam->DSaturation : value); break;
      default: IpLibraryOf(sources_)->SetHue(sel_.current, value < 0 ? cam->DHue : value); break;
    }
  }
}

void CameraColours::Show(int bright, int contrast, int saturation, int hue) {
  ui_.SetSlider(camera_ids::kBright, bright);
  ui_.SetSlider(camera_ids::kContrast, contrast);
  ui_.SetSlider(camera_ids::kSaturation, saturation);
  ui_.SetSlider(camera_ids::kHue, hue);
}

// The defaults come from the record for a board camera, from one fixed value for a remote channel,
// and from the library for other IP cameras. Without the library an IP camera's record and sliders
// stay as they were.
void CameraColours::OnDefaults() {
  CAMERAREC* cam = ShownCamera(sel_);
  if (!cam) return;
  if (!IsIpCameraShown(sel_)) {
    cam->Bright = cam->DBright;
    cam->Contrast = cam->DContrast;
    cam->SaturationU = cam->SaturationV = cam->DSaturation;
    cam->Hue = cam->DHue;
    Show(cam->Bright, cam->Contrast, cam->SaturationU, cam->Hue);
    // The push reads the record, so it has to follow the assignments above.
    PushToCamera();
    return;
  }
  if (!IpLibraryOf(sources_)) return;
  if (IsRemoteChannel()) {
    cam->Bright = cam->Contrast = cam->SaturationU = cam->Hue = kRemoteDefaultColour;
    sources_.Network().SetAllColours(static_cast<BYTE>(kRemoteDefaultColour));
  } else {
    // The library resets the camera first and is then asked for the values, which become the
    // record's and the sliders'. The locals start at 0, so a value the library does not write is
    // stored as 0.
    IpLibraryOf(sources_)->SetDefaultColorValue(sel_.current);
    int b = 0, c = 0, saturation = 0, h = 0;
    IpLibraryOf(sources_)->GetDefaultColorValue(sel_.current, &b, &c, &saturation, &h);
    cam->Bright = b;
    cam->Contrast = c;
    cam->SaturationU = saturation;
    cam->Hue = h;
  }
  Show(cam->Bright, cam->Contrast, cam->SaturationU, cam->Hue);
}

BOOL CameraColours::SendToCaller() {
  CAMERAREC* cam = ShownCamera(sel_);
  if (!cam || !theApp.m_hCallerWnd) return FALSE;
  BYTE data[8] = {};
  const DWORD camera = static_cast<DWORD>(sel_.current);
  // The camera index takes four bytes, lowest first: camera 5 becomes 5, 0, 0, 0. The colours
  // follow in bytes 4 to 7.
  for (int i = 0; i < 4; ++i) data[i] = static_cast<BYTE>(camera >> (8 * i));
  data[4] = static_cast<BYTE>(cam->Bright);
  data[5] = static_cast<BYTE>(cam->Contrast);
  data[6] = static_cast<BYTE>(cam->SaturationU);
  data[7] = static_cast<BYTE>(cam->Hue);
  // The message points at local data, which is enough because SendMessage returns only after the
  // receiver has handled it. Posting it would leave the pointers dangling.
  COPYDATASTRUCT copy{kImageSettingsKind, sizeof data, data};
  ::SendMessage(theApp.m_hCallerWnd, WM_COPYDATA, static_cast<WPARAM>(host_.PageWindow()),
                reinterpret_cast<LPARAM>(&copy));
  // TRUE means the message was sent; the receiver's own answer is not looked at.
  return TRUE;
}

// Only the sliders are set here; the camera's record keeps its values.
void CameraColours::ShowAnswered() {
  const std::array<BYTE, 4> colour = sources_.Network().Colours();
  Show(colour[0], colour[1], colour[2], colour[3]);
}

}  // namespace corvane::camera
