// The camera page's input source (combo kInputSource): "Board" or one of
// the IP camera kinds of the device map or of the layout file; what a
// change of source does to the camera's record, its connection record and
// the lists that depend on the kind (resolution, quality, store options).
// It owns what it learnt of the device map; what a change of kind asks
// of the page's other parts goes through CameraSourceHost.
//
// Threads: the page's thread.
#pragma once

#include "platform/mfc.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/core/settings/camera_record.h"

namespace corvane::camera {

// What the input source needs of the page.
class CameraSourceHost {
 public:
  virtual int ShownView() const = 0;
  // A resolution chosen for the shown camera (its value into the records).
  virtual void OnResolution(int value) = 0;
  // The IVA check box and its actions button from the shown camera.
  virtual void UpdateIvaControls() = 0;

 protected:
  ~CameraSourceHost() = default;
};

class CameraSource {
 public:
  CameraSource(CameraControls& ui, preview::CameraSelection& sel, preview::PreviewSources& sources,
               const CWebcamStringFile& layouts, CConfigData& settings, CameraSourceHost& host)
      : ui_(ui), sel_(sel), sources_(sources), layouts_(layouts), settings_(settings), host_(host) {}

  // The input source list: "Board" and the IP camera kinds; the number of
  // kinds.
  int FillList();
  // The list shows the shown camera's source; `isIpCamera` (optional) says
  // whether it is not on the board.
  BOOL Sync(BOOL* isIpCamera);
  void OnChange();
  // A changed TYPE: a connection record for an IP camera, none for a board
  // camera.
  void UpdateIpRecord(int camera);
  // The camera's connection record read again from Tobrin.dat (the audio
  // method, type and index kept); unsaved edits are dropped.
  void ReloadCameraEx(int camera);
  void RefreshResolutionList(BOOL refill);
  void SetQualitySlider(int camera, BOOL useDefault);

 private:
  void SetWebcamSubtype(int value);
  void ApplyFourChannelType(int camera, int value, int oldType);
  int SelectTypeItem(int camera, int type);
  void FillResolutionList(CComboBox* combo, const CAMERAREC& cam);
  void ShowStoreOptions(BOOL show, BOOL enableQuality);

  CameraControls& ui_;
  preview::CameraSelection& sel_;
  preview::PreviewSources& sources_;
  const CWebcamStringFile& layouts_;
  CConfigData& settings_;
  CameraSourceHost& host_;
  int deviceMapCount_ = 0;  // devices of IpDevMap.ini; 0 without a map
};

}  // namespace corvane::camera
