// The camera page's input source (combo kInputSource): "Board" or one of
// the IP camera kinds of the device map or of the layout file; what a
// change of source does to the camera's record, its connection record and
// the lists that depend on the kind (resolution, quality, store options).
#pragma once

#include "platform/mfc.h"
#include "setup/core/settings/camera_record.h"

namespace corvane::camera {

struct CameraPageState;

// The input source list: "Board" and the IP camera kinds; the number of
// kinds.
int FillInputSourceList(CameraPageState& s);
// The list shows the shown camera's source; `isIpCamera` (optional) says
// whether it is not on the board.
BOOL SyncInputSource(CameraPageState& s, BOOL* isIpCamera);
void SetWebcamSubtype(CameraPageState& s, int value);
void ApplyFourChannelType(CameraPageState& s, int camera, int value, int oldType);
int SelectTypeItem(CameraPageState& s, int camera, int type);
void OnInputSourceChange(CameraPageState& s);
// A changed TYPE: a connection record for an IP camera, none for a board
// camera.
void UpdateIpRecord(CameraPageState& s, int camera);
// The camera's connection record read again from Tobrin.dat (the audio
// method, type and index kept); unsaved edits are dropped.
void ReloadCameraEx(CameraPageState& s, int camera);
void RefreshResolutionList(CameraPageState& s, BOOL refill);
void FillResolutionList(CameraPageState& s, CComboBox* combo, const CAMERAREC& cam);
void SetQualitySlider(CameraPageState& s, int camera, BOOL useDefault);
void ShowStoreOptions(CameraPageState& s, BOOL show, BOOL enableQuality);

}  // namespace corvane::camera
