/*
 * Sorts a camera's type into a CameraKind; type 0 and below never reach the layout file's classes.
 */
#include "setup/camera/camera_types.h"

CameraKind CameraKindOf(const CWebcamStringFile& types, int type) {
  if (IsBoardCameraType(type)) return CameraKind::kBoard;
  switch (types.GetTypeClass(type)) {
    case 1: return CameraKind::kMega;
    case 2: return CameraKind::kRemote;
    case 3: return CameraKind::kPanorama;
    default: return CameraKind::kOrdinary;
  }
}
