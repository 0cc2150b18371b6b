// The camera page's records and the camera it shows, as the page and the
// preview's back ends share them.
//
// Threads: the page's thread changes `current`, a record's TYPE and USE and
// `preview` under `lock`, and reads them without it; the back ends' threads
// (picture callbacks, the shared-memory reader, the preview worker) read
// them only under `lock`.
#pragma once

#include <mutex>

#include "setup/core/settings/camera_record.h"

class CPreviewWnd;

namespace corvane::camera::preview {

// The records exist for 32 cameras whatever the count says.
inline constexpr int kMaxCameraRecords = 32;

struct CameraSelection {
  std::mutex lock;
  CAMERAREC* cameras = nullptr;  // the settings holder's, `count` of them used
  int count = 0;
  int current = 0;
  int previous = 0;  // the one shown before (the page's thread)
  // The preview as the callbacks see it: null while the page makes its
  // controls, so that no picture is drawn into a window being replaced.
  CPreviewWnd* preview = nullptr;
};

}  // namespace corvane::camera::preview
