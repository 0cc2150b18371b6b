// The camera page's motion areas, masks and motion test (view 3): what the
// page edits in the preview window. It keeps what the preview was last
// given (to tell an untouched area from a drawn one) and reaches the page
// only through CameraMotionHost.
//
// Threads: the page's thread.
#pragma once

#include <vector>

#include "platform/base/wintypes.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/core/settings/camera_record.h"

namespace corvane::camera {

// MD_Compare: only inside the motion areas, or the whole picture.
inline constexpr int kCompareInAreas = 0;
inline constexpr int kCompareWholePicture = 1;

// What the motion areas need of the page.
class CameraMotionHost {
 public:
  // The page's window, as the starter's window is told it (mode 3).
  virtual HWND PageWindow() const = 0;
  // The recorder's image format, which the detector works in.
  virtual int ImageFormat() const = 0;

 protected:
  ~CameraMotionHost() = default;
};

class CameraMotion {
 public:
  CameraMotion(CameraControls& ui, preview::CameraSelection& sel, preview::PreviewSources& sources,
               CameraMotionHost& host)
      : ui_(ui), sel_(sel), sources_(sources), host_(host) {}

  // Camera `index` is now shown (under the selection's lock): the motion
  // test ends, and the preview's detector, motion areas and masks become
  // the camera's.
  void ShowCamera(int index);
  // Hands the shown camera's motion areas (in MD_Base's picture) to the
  // preview, scaled to its window, and notes what the preview then holds.
  void GiveAreas(BOOL whole);
  // The preview's motion areas and masks into the shown camera's record.
  void TakeBackAreas();
  // MD_Compare 1 (whole picture) or 0 (areas), from its radios.
  void SetCompareMode(int mode);
  void OnEditAreas();
  // The preview's masks cleared; its motion areas made one whole-picture
  // area, or cleared.
  void OnClearMasks();
  void OnWholeArea();
  void OnClearAreas();
  void OnShowMasks();
  void OnMaskEditing();
  // The motion test check box changed; 0 without a preview window.
  int OnMotionTest();
  // The motion test record to the board (or the starter's window in mode
  // 3); 0 without a preview window.
  int SendBoardMotionTest(int camera, int width, int height);
  // The preview worker saw pictures come (`noVideo` FALSE) or go.
  void ApplyWorkerState(BOOL noVideo);

 private:
  // The preview's motion areas in the shown camera's MD_Base picture: the
  // stored ones while the preview holds what it was given, else the
  // preview's scaled back. -1 when the preview has none to read.
  int AreasInBase(RECTAREA* out, int max);
  void UpdateControls();
  void ConfigureDetectorForPicture();

  CameraControls& ui_;
  preview::CameraSelection& sel_;
  preview::PreviewSources& sources_;
  CameraMotionHost& host_;
  // What the preview held right after GiveAreas, for which camera.
  std::vector<RECT> givenRects_;
  int givenCamera_ = -1;
};

}  // namespace corvane::camera
