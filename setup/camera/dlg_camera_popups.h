// The camera page's popups: the camera list panel, the PTZ settings, the
// event actions of a camera's loss, motion, camera-move and IVA events, its
// holidays, and the settings of its input type. Each edits the shown
// camera's records (a popup a copy, committed on OK); the page saves them
// on Apply or OK. It owns the list panel (and is its host); what a popup's
// end asks of the page's other parts goes through CameraPopupsHost.
//
// Threads: the page's thread.
#pragma once

#include <memory>

#include "platform/mfc.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/camera/dlg_camera_list_panel.h"
#include "setup/core/settings/camera_record.h"

namespace corvane::camera {

// What the popups need of the page.
class CameraPopupsHost {
 public:
  // The PTZ records beside the camera records (null while not loaded).
  virtual PTZREC* PtzRecords() = 0;
  // The page's close button (null where the skin has none).
  virtual CWnd* CloseButton() const = 0;
  // The camera's connection record read again from Tobrin.dat.
  virtual void ReloadCameraEx(int camera) = 0;
  // The first four cameras of the four-channel device share `camera`'s
  // address; FALSE when the file refused it.
  virtual BOOL ShareFirstCamerasAddress(int camera, int type) = 0;
  // The input source list's choice taken into the shown camera's record.
  virtual void OnInputSourceChange() = 0;

 protected:
  ~CameraPopupsHost() = default;
};

class CameraPopups : private CameraListPanelHost {
 public:
  CameraPopups(CameraControls& ui, preview::CameraSelection& sel, preview::PreviewSources& sources,
               CConfigData& settings, CameraPopupsHost& host);
  ~CameraPopups();

  // The panel opens once while it has no window; the page's controls that
  // save or leave it (views 2 and 3, copy to all, OK, Apply, close) stay
  // disabled until the panel closes.
  void ShowListPanel();
  CDlgCameraListPanel* ListPanel() const { return listPanel_.get(); }
  void OnPtzSettings();
  void OnLossActions();
  void OnMotionActions();
  void OnCameraMoveActions();
  void OnIvaActions();
  void OnHolidays();
  // The settings popup of the chosen input type (the file source's popup for
  // type 4, the IP camera page otherwise). A popup that did not end with OK
  // and left no address puts the camera back on the board.
  void OnInputTypeSettings();

 private:
  void OnListPanelClosed() override;
  void EnableListControls(BOOL enable);

  CameraControls& ui_;
  preview::CameraSelection& sel_;
  preview::PreviewSources& sources_;
  CConfigData& settings_;
  CameraPopupsHost& host_;
  std::unique_ptr<CDlgCameraListPanel> listPanel_;
};

}  // namespace corvane::camera
