// The camera page's values: what a control's change does to the shown
// camera's record (in memory), and what it changes around it, the sliders
// among them. It keeps nothing of its own and reaches the page only
// through CameraValuesHost.
//
// Threads: the page's thread.
#pragma once

#include "platform/mfc.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/core/settings/camera_record.h"

namespace corvane::camera {

// What the values need of the page.
class CameraValuesHost {
 public:
  // The PTZ records beside the camera records (null while not loaded).
  virtual PTZREC* PtzRecords() = 0;
  // A colour slider moved: the colour goes where the pictures come from.
  virtual void SendColour(UINT slider, int value, BOOL endOfScroll) = 0;
  // The motion sliders moved while the board's motion test runs: the test
  // follows the new values.
  virtual void ResendBoardMotionTest() = 0;

 protected:
  ~CameraValuesHost() = default;
};

class CameraValues {
 public:
  CameraValues(CameraControls& ui, preview::CameraSelection& sel, preview::PreviewSources& sources,
               CConfigData& settings, CameraValuesHost& host)
      : ui_(ui), sel_(sel), sources_(sources), settings_(settings), host_(host) {}

  // The shown camera's use, under the selection's lock.
  void OnUseChange();
  // A check box that sets a field of the record (and enables what hangs on it).
  void OnRecordCheck(UINT id);
  // kSpeedOff / kSpeedOn: the frame lists follow the speed control.
  void OnSpeedRadio(UINT id);
  void OnPtzUse();
  // A paint button of the record or the notify schedule.
  void OnPaintColour(UINT id);
  // A list's choice into the record; FALSE when the list has none.
  BOOL OnListChoice(UINT id);
  void OnNameChange();
  void OnCompressRateChange();
  // A resolution chosen: the IP camera's, or the board group's.
  void OnResolution(int value);
  // The schedules' painted blocks into the record.
  void OnScheduleNotify(LPARAM lParam);
  // A slider moved (WM_HSCROLL).
  void OnSlider(UINT code, CScrollBar* bar);

 private:
  void OnSpeedControl(bool on);

  CameraControls& ui_;
  preview::CameraSelection& sel_;
  preview::PreviewSources& sources_;
  CConfigData& settings_;
  CameraValuesHost& host_;
};

}  // namespace corvane::camera
