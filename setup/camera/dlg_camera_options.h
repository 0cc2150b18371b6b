// The camera page's options that depend on the camera's kind: the stored
// resolution, the IP camera limit, the IVA options, the shared address of
// the first four cameras of the four-channel device, and the small option
// handlers of view 1 and view 3. It owns the IP camera limit and needs
// nothing of the page beyond its controls, records and IP camera library.
//
// Threads: the page's thread.
#pragma once

#include "platform/base/wintypes.h"
#include "setup/camera/camera_page_controls.h"

namespace corvane::camera {

class CameraOptions {
 public:
  CameraOptions(CameraControls& ui, preview::CameraSelection& sel, preview::PreviewSources& sources)
      : ui_(ui), sel_(sel), sources_(sources) {}

  // WEBCAMERA_ALLOW_COUNT: how many cameras may be IP cameras.
  void SetWebcamAllowCount(int count) { webcamAllowCount_ = count; }
  int WebcamAllowCount() const { return webcamAllowCount_; }

  // The camera's stored resolution selected in the list (none when no item
  // has its value).
  void SelectResolution(int camera);
  // The input source is disabled for a board camera once
  // WEBCAMERA_ALLOW_COUNT cameras are IP cameras; an IP camera can always
  // change its source.
  void UpdateInputSourceEnable();
  // The IVA check box and its actions button from the shown camera's
  // IVA_LIVE; at most one camera holds IVA_LIVE.
  void UpdateIvaControls();
  // Cameras 0 to 3 of type 22 are one device: the address (KEY1) and
  // connect mode of `camera` as stored go to the other three, in the file
  // and in memory. FALSE when the file refused it (the records have it all
  // the same, for the page's next save).
  BOOL ShareFirstCamerasAddress(int camera, int type);
  // The option controls' changes to the shown camera's record.
  void OnCameraMoveLevel();
  void OnPictureMode(UINT id);
  void OnCameraMoveCheck();
  void OnIvaLive();

 private:
  void SetIvaLive(int camera, int value);

  CameraControls& ui_;
  preview::CameraSelection& sel_;
  preview::PreviewSources& sources_;
  int webcamAllowCount_ = 16;
};

}  // namespace corvane::camera
