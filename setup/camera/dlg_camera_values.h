// The camera page's value handlers: what a control's change does to the
// shown camera's record (in memory), and what it changes around it.
#pragma once

#include "platform/mfc.h"

namespace corvane::camera {

struct CameraPageState;

// The shown camera's use, under the selection's lock.
void OnUseChange(CameraPageState& s);
// A check box that sets a field of the record (and enables what hangs on it).
void OnRecordCheck(CameraPageState& s, UINT id);
// kSpeedOff / kSpeedOn: the frame lists follow the speed control.
void OnSpeedRadio(CameraPageState& s, UINT id);
void OnPtzUse(CameraPageState& s);
// A paint button of the record or the notify schedule.
void OnPaintColour(CameraPageState& s, UINT id);
// A list's choice into the record; FALSE when the list has none.
BOOL OnListChoice(CameraPageState& s, UINT id);
void OnNameChange(CameraPageState& s);
void OnCompressRateChange(CameraPageState& s);
// A resolution chosen: the IP camera's, or the board group's.
void OnResolution(CameraPageState& s, int value);
// The schedules' painted blocks into the record.
void OnScheduleNotify(CameraPageState& s, LPARAM lParam);
// A slider moved (WM_HSCROLL).
void OnSlider(CameraPageState& s, UINT code, CScrollBar* bar);

}  // namespace corvane::camera
