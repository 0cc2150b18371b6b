// The camera page's views: the fills of its three views from the shown
// camera's record, the enabling by camera kind and program mode, the fixed
// items of its lists, and the radios and frame buttons around a view change.
#pragma once

#include "platform/base/wintypes.h"

namespace corvane::camera {

struct CameraPageState;

// Camera `index` is now shown in the current view (after a selection).
void RefreshView(CameraPageState& s, int index);
// Fills the controls of a view from the shown camera's record.
void FillView(CameraPageState& s, int view);
void FillPtz(CameraPageState& s);
// An IP camera's PTZ kind: -2 none, -1 settable, 0 fixed, 1 as it is.
int IpPtzType(CameraPageState& s);
void EnableByCameraType(CameraPageState& s);
void ApplyProgramMode(CameraPageState& s);
// The fixed items of the page's lists (save frames, pre- and post-save,
// sound channels, input sources, camera-move levels), once per list.
void FillLists(CameraPageState& s);
void SetSliderRanges(CameraPageState& s);
// The view's and the shown camera's image radios checked, the others not.
void CheckImageRadios(CameraPageState& s);
void EnableViewRadios(CameraPageState& s, BOOL enable);
// The setup frame's section and program buttons, when the frame hosts the page.
void EnableFrameButtons(CameraPageState& s, BOOL enable);
void SetTitleText(CameraPageState& s);
// The item of a save-frame list that shows a stored value (-1: none).
int SaveFrameItem(int value);

}  // namespace corvane::camera
