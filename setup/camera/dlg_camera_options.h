// The camera page's options that depend on the camera's kind: the stored
// resolution, the IP camera limit, the IVA options, the shared address of
// the first four cameras of the four-channel device, and the small option
// handlers of view 1 and view 3.
#pragma once

#include "platform/base/wintypes.h"

namespace corvane::camera {

struct CameraPageState;

// The camera's stored resolution selected in the list (none when no item
// has its value).
void SelectResolution(CameraPageState& s, int camera);
// The input source is disabled for a board camera once
// WEBCAMERA_ALLOW_COUNT cameras are IP cameras; an IP camera can always
// change its source.
void UpdateInputSourceEnable(CameraPageState& s);
// The IVA check box and its actions button from the shown camera's
// IVA_LIVE; at most one camera holds IVA_LIVE.
void UpdateIvaControls(CameraPageState& s);
void SetIvaLive(CameraPageState& s, int camera, int value);
// Cameras 0 to 3 of type 22 are one device: the address (KEY1) and
// connect mode of `camera` as stored go to the other three, in the file
// and in memory. FALSE when the file refused it (the records have it all
// the same, for the page's next save).
BOOL ShareFirstCamerasAddress(CameraPageState& s, int camera, int type);
// The option controls' changes to the shown camera's record.
void OnCameraMoveLevel(CameraPageState& s);
void OnPictureMode(CameraPageState& s, UINT id);
void OnCameraMoveCheck(CameraPageState& s);
void OnIvaLive(CameraPageState& s);

}  // namespace corvane::camera
