// The camera page's popups: the camera list panel, the PTZ settings, the
// event actions of a camera's loss, motion, camera-move and IVA events, its
// holidays, and the settings of its input type. Each edits the shown
// camera's records (a popup a copy, committed on OK); the page saves them
// on Apply or OK.
#pragma once

#include "platform/base/wintypes.h"


namespace corvane::camera {

struct CameraPageState;
class CameraListPanelHost;

// The panel opens once while it has no window; the page's controls that
// save or leave it (views 2 and 3, copy to all, OK, Apply, close) stay
// disabled until the panel closes.
void ShowListPanel(CameraPageState& s, CameraListPanelHost& host);
void EnableListControls(CameraPageState& s, BOOL enable);
void OnPtzSettings(CameraPageState& s);
void OnLossActions(CameraPageState& s);
void OnMotionActions(CameraPageState& s);
void OnCameraMoveActions(CameraPageState& s);
void OnIvaActions(CameraPageState& s);
void OnHolidays(CameraPageState& s);
// The settings popup of the chosen input type (the file source's popup for
// type 4, the IP camera page otherwise). A popup that did not end with OK
// and left no address puts the camera back on the board.
void OnInputTypeSettings(CameraPageState& s);

}  // namespace corvane::camera
