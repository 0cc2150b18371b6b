// The camera page's picture colours (view 3): the shown camera's four
// colours shown on the sliders and sent to where the camera's pictures come
// from, chosen by camera type and program mode.
#pragma once

#include "platform/base/wintypes.h"

namespace corvane::camera {

struct CameraPageState;

// The shown camera is a channel of another recorder.
BOOL IsRemoteChannel(const CameraPageState& s);
// The record's colours to the board or the IP camera (modes 0 and 1).
void PushColoursToCamera(CameraPageState& s);
// Slider `slider` (kBright .. kHue) moved to `value`.
void SendColour(CameraPageState& s, UINT slider, int value, BOOL endOfScroll);
void ShowColours(CameraPageState& s, int bright, int contrast, int saturation, int hue);
// Button kDefaultColours.
void OnDefaultColours(CameraPageState& s);
// The colours the network client answered, on the sliders.
void ShowAnsweredColours(CameraPageState& s);
// Program mode 3: the shown camera's four colours to the starter's window
// (WM_COPYDATA kind 2); FALSE when that window is not known.
BOOL SendImageSettingsToCaller(CameraPageState& s);

}  // namespace corvane::camera
