// The camera page's value handlers: what a control's change does to the
// shown camera's record (in memory), and what it changes around it.
#pragma once

#include "platform/mfc.h"

namespace corvane::camera {

struct CameraPageState;

// MD_Compare: only inside the motion areas, or the whole picture.
inline constexpr int kCompareInAreas = 0;
inline constexpr int kCompareWholePicture = 1;

// A WM_COMMAND of the page's controls; TRUE when one of them took it.
BOOL OnValueCommand(CameraPageState& s, UINT id, UINT code);
void OnNameChange(CameraPageState& s);
void OnCompressRateChange(CameraPageState& s);
// A resolution chosen: the IP camera's, or the board group's.
void OnResolution(CameraPageState& s, int value);
// The schedules' painted blocks into the record.
void OnScheduleNotify(CameraPageState& s, LPARAM lParam);
// A slider moved (WM_HSCROLL).
void OnSlider(CameraPageState& s, UINT code, CScrollBar* bar);

}  // namespace corvane::camera
