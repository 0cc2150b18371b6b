// The camera page's save path: copy to all cameras, the save of every
// camera, and the change log.
#pragma once

#include "platform/base/wintypes.h"

namespace corvane::camera {

struct CameraPageState;

// Copies the shown view's settings to every camera (after a Yes).
void CopyToAll(CameraPageState& s);
// Saves every camera; FALSE (with a message) when the settings model
// refused one: then nothing counts as applied.
BOOL SaveAll(CameraPageState& s);
void Apply(CameraPageState& s);
// OK or Cancel: the page's closing controls locked (modes 0 and 1) and
// the preview's pictures stopped.
void StopPreviewForClose(CameraPageState& s);
// One record per visited camera (and one for a copy to all).
void WriteChangeLog(CameraPageState& s);

}  // namespace corvane::camera
