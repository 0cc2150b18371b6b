// What the camera page and the helpers it owns work on: its controls (by
// id), the camera records and the shown camera shared with the preview,
// the view, the flags of its life (visited cameras, copy to all, Apply),
// and the preview's sources. The page owns one; each helper (views,
// values, input source, motion areas, colours, popups, save) takes it.
//
// Threads: the page's thread, but for `sel`, which the preview's back ends
// share (see CameraSelection).
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc.h"
#include "setup/camera/preview/camera_selection.h"
#include "setup/camera/preview/preview_sources.h"
#include "setup/camera/webcam_string_file.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/camera_record.h"

class CDlgCameraListPanel;
class CDlgPage;
class CPloverinDll;
class CPreviewWnd;

namespace corvane::camera {

// The page's controls by id; each does nothing for a control the skin did
// not give the page.
class CameraControls {
 public:
  explicit CameraControls(const CDlgPage& page) : page_(page) {}
  CWnd* Get(UINT id) const;
  template <class T>
  T* As(UINT id) const {
    return static_cast<T*>(Get(id));
  }
  void SetCheck(UINT id, BOOL on) const;
  BOOL IsChecked(UINT id) const;
  // An item the list does not have leaves it without selection.
  void SelectItem(UINT id, int item) const;
  // The list's chosen item; -1 for none or no list.
  int ChosenItem(UINT id) const;
  // A colour or motion slider also shows its value beside it.
  void SetSlider(UINT id, int pos) const;
  void Enable(UINT id, BOOL enable) const;
  void SetText(UINT id, const char* text) const;

 private:
  const CDlgPage& page_;
};

struct ListPanelDeleter {
  void operator()(CDlgCameraListPanel* panel) const;
};

struct CameraPageState {
  explicit CameraPageState(CDlgPage& page);

  CAMERAREC* Current() const { return sel.cameras ? &sel.cameras[sel.current] : nullptr; }
  BOOL IsIpCamera() const;
  CPloverinDll* IpLibrary() { return preview.Ip().Library(); }
  CPreviewWnd* Preview() const;
  // A camera's TYPE, under the selection's lock (the callbacks read it).
  void SetCameraType(int camera, int type);
  int ProgramMode() const;
  BOOL IsLocalMode() const;

  CDlgPage& page;
  CameraControls ui;
  preview::CameraSelection sel;
  CWebcamStringFile layouts;
  preview::PreviewSources preview;
  PTZREC* ptz = nullptr;
  CSkinButton* cameraButtons[32] = {};
  int view = 1;
  int previousView = 0;
  BOOL filling = FALSE;  // the fills set controls; their handlers wait
  BOOL hybridUse = FALSE;
  BOOL soundUse = TRUE;
  int imageFormat = 0;
  int webcamAllowCount = 16;
  int deviceMapCount = 0;  // devices of IpDevMap.ini; 0 without a map
  BOOL visited[32] = {};
  BOOL cameraChanged = TRUE;
  // What the preview held right after GiveMotionAreas, for which camera.
  std::vector<RECT> givenMotionRects;
  int givenMotionCamera = -1;
  std::unique_ptr<CDlgCameraListPanel, ListPanelDeleter> listPanel;
};

}  // namespace corvane::camera
