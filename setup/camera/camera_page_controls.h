// What the camera page's parts share: the page's controls by id (with the
// flag that holds their change handlers while the page fills them) and the
// shown camera of the selection the page shares with the preview; the
// other pieces a part is given (the preview's sources, the settings, the
// layout file) are named here for the parts' headers.
//
// Threads: the page's thread; the selection's own rules hold for what the
// preview's back ends read (see CameraSelection).
#pragma once

#include <utility>

#include "platform/mfc.h"
#include "setup/camera/preview/camera_selection.h"
#include "setup/core/settings/camera_record.h"

class CConfigData;
class CDlgPage;
class CPloverinDll;
class CPreviewWnd;
class CWebcamStringFile;

namespace corvane::camera {

namespace preview {
class PreviewSources;
}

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
  // The live preview window; null while the view has none.
  CPreviewWnd* Preview() const;

  // While the page fills its controls from a record, the handlers of their
  // changes wait. SetFilling gives the flag as it was.
  BOOL IsFilling() const { return filling_; }
  BOOL SetFilling(BOOL on) { return std::exchange(filling_, on); }

 private:
  const CDlgPage& page_;
  BOOL filling_ = FALSE;
};

// The shown camera's record; null before the records are loaded.
CAMERAREC* ShownCamera(const preview::CameraSelection& sel);
// The shown camera is not on the board.
BOOL IsIpCameraShown(const preview::CameraSelection& sel);
// A camera's TYPE, under the selection's lock (the callbacks read it).
void SetCameraType(preview::CameraSelection& sel, int camera, int type);
// The IP camera library the preview's IP camera back end bound; null
// without it.
CPloverinDll* IpLibraryOf(preview::PreviewSources& sources);
// Program modes 0 and 1: the setup runs on the recorder PC itself.
BOOL IsLocalMode();

}  // namespace corvane::camera
