// What a camera's TYPE makes of it: type 0 is a camera of the capture
// board; types 1 and more are the IP camera types of the layout file, each
// of a class that decides which of the camera page's controls it may use.
// The page, the preview and the PTZ popup ask here rather than comparing
// numbers themselves.
#pragma once

#include "setup/camera/webcam_string_file.h"
#include "setup/core/settings/camera_record.h"

inline constexpr int kBoardCameraType = 0;
// A channel of another recorder, shown through the network client.
inline constexpr int kNetworkChannelType = 14;

enum class CameraKind {
  kBoard,      // type 0 (or below)
  kOrdinary,   // class 0: an ordinary IP camera
  kMega,       // class 1
  kRemote,     // class 2: a channel of another recorder over the network
  kPanorama,   // class 3
};

inline bool IsBoardCameraType(int type) { return type <= kBoardCameraType; }

// An IP camera output format whose quality is fixed: such a camera stores
// without speed control, and its frame lists keep what they show.
inline constexpr int kFormatNoQuality = 9;
inline bool HasFixedQualityFormat(const CAMERAREC& camera) {
  return !IsBoardCameraType(camera.TYPE) && camera.pCameraEx && camera.pCameraEx->OUTPUT_FORMAT == kFormatNoQuality;
}

// The kind of `type` by the layout file's classes (the fixed table in
// program mode 2); a class the file gives beyond 3 counts as ordinary.
CameraKind CameraKindOf(const CWebcamStringFile& types, int type);
