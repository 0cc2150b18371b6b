// The camera page's views: the fills of its three views from the shown
// camera's record, the enabling by camera kind and program mode, the fixed
// items of its lists, and the radios around a view change. It owns the
// view shown (and the one before) and which cameras were shown; what the
// camera's kind decides elsewhere on the page it asks of CameraViewsHost.
//
// Threads: the page's thread.
#pragma once

#include "platform/mfc.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/core/settings/camera_record.h"

namespace corvane::camera {

// What the views need of the page.
class CameraViewsHost {
 public:
  // The PTZ records beside the camera records (null while not loaded).
  virtual PTZREC* PtzRecords() = 0;
  // Camera button `index` (null where the page has none).
  virtual CWnd* CameraButton(int index) const = 0;
  // The input source's list filled, and showing the shown camera's source.
  virtual void FillInputSources() = 0;
  virtual void SyncInputSource() = 0;
  // The input source's list enabled by the IP camera limit.
  virtual void UpdateInputSourceEnable() = 0;
  // The resolution list filled for the shown camera's kind (`refill`), and
  // showing camera `camera`'s stored resolution.
  virtual void RefreshResolutionList(BOOL refill) = 0;
  virtual void SelectResolution(int camera) = 0;
  // The record's colours to the board or the IP camera.
  virtual void PushColoursToCamera() = 0;

 protected:
  ~CameraViewsHost() = default;
};

class CameraViews {
 public:
  CameraViews(CameraControls& ui, preview::CameraSelection& sel, preview::PreviewSources& sources,
              const CWebcamStringFile& layouts, CConfigData& settings, CameraViewsHost& host)
      : ui_(ui), sel_(sel), sources_(sources), layouts_(layouts), settings_(settings), host_(host) {}

  // From the page's settings when it opens: whether the recorder is set up
  // for IP cameras, and whether it records sound.
  void Configure(BOOL hybridUse, BOOL soundUse) {
    hybridUse_ = hybridUse;
    soundUse_ = soundUse;
  }
  int View() const { return view_; }
  int PreviousView() const { return previousView_; }
  // View `view` (1 .. 3) is shown from now on.
  void Change(int view) {
    previousView_ = view_;
    view_ = view;
  }
  BOOL IsVisited(int camera) const;

  // Camera `index` is now shown in the current view (after a selection).
  void RefreshView(int index);
  // Fills the controls of a view from the shown camera's record.
  void FillView(int view);
  void EnableByCameraType();
  void ApplyProgramMode();
  // The fixed items of the page's lists (save frames, pre- and post-save,
  // sound channels, input sources, camera-move levels), once per list.
  void FillLists();
  void SetSliderRanges();
  // The view's and the shown camera's image radios checked, the others not.
  void CheckImageRadios();
  void EnableViewRadios(BOOL enable);
  // The item of a save-frame list that shows a stored value (-1: none).
  static int SaveFrameItem(int value);

 private:
  void FillPtz();
  // An IP camera's PTZ kind: -2 none, -1 settable, 0 fixed, 1 as it is.
  int IpPtzType();

  CameraControls& ui_;
  preview::CameraSelection& sel_;
  preview::PreviewSources& sources_;
  const CWebcamStringFile& layouts_;
  CConfigData& settings_;
  CameraViewsHost& host_;
  int view_ = 1;
  int previousView_ = 0;
  BOOL visited_[preview::kMaxCameraRecords] = {};
  BOOL hybridUse_ = FALSE;
  BOOL soundUse_ = TRUE;
};

}  // namespace corvane::camera
