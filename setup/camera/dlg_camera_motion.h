// The camera page's motion areas, masks and motion test (view 3): the
// helper the page owns for what it edits in the preview window.
#pragma once

#include "platform/base/wintypes.h"
#include "setup/core/settings/camera_record.h"

namespace corvane::camera {

struct CameraPageState;

// MD_Compare: only inside the motion areas, or the whole picture.
inline constexpr int kCompareInAreas = 0;
inline constexpr int kCompareWholePicture = 1;

// Hands the shown camera's motion areas (in MD_Base's picture) to the
// preview, scaled to its window, and notes what the preview then holds.
void GiveMotionAreas(CameraPageState& s, BOOL whole);
// The preview's motion areas in the shown camera's MD_Base picture: the
// stored ones while the preview holds what it was given, else the
// preview's scaled back. -1 when the preview has none to read.
int MotionAreasInBase(CameraPageState& s, RECTAREA* out, int max);
// The preview's motion areas and masks into the shown camera's record.
void TakeBackAreas(CameraPageState& s);
// MD_Compare 1 (whole picture) or 0 (areas), from its radios.
void SetCompareMode(CameraPageState& s, int mode);
void OnEditAreas(CameraPageState& s);
// The preview's masks cleared; its motion areas made one whole-picture
// area, or cleared.
void OnClearMasks(CameraPageState& s);
void OnWholeArea(CameraPageState& s);
void OnClearAreas(CameraPageState& s);
void OnShowMasks(CameraPageState& s);
void OnMaskEditing(CameraPageState& s);
// The motion test check box changed; 0 without a preview window.
int OnMotionTest(CameraPageState& s);
// The motion test record to the board (or the starter's window in mode
// 3); 0 without a preview window.
int SendBoardMotionTest(CameraPageState& s, int camera, int width, int height);
// The preview worker saw pictures come (`noVideo` FALSE) or go.
void ApplyWorkerState(CameraPageState& s, BOOL noVideo);

}  // namespace corvane::camera
