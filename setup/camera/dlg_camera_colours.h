// The camera page's picture colours (view 3): the shown camera's four
// colours shown on the sliders and sent to where the camera's pictures come
// from, chosen by camera type and program mode. It keeps nothing of its
// own and reaches the page only through CameraColoursHost.
//
// Threads: the page's thread.
#pragma once

#include "platform/base/wintypes.h"
#include "setup/camera/camera_page_controls.h"

namespace corvane::camera {

// What the colours need of the page.
class CameraColoursHost {
 public:
  // The page's window, as the starter's window is told it (mode 3).
  virtual HWND PageWindow() const = 0;

 protected:
  ~CameraColoursHost() = default;
};

class CameraColours {
 public:
  CameraColours(CameraControls& ui, preview::CameraSelection& sel, preview::PreviewSources& sources,
                const CWebcamStringFile& layouts, CameraColoursHost& host)
      : ui_(ui), sel_(sel), sources_(sources), layouts_(layouts), host_(host) {}

  // The shown camera is a channel of another recorder.
  BOOL IsRemoteChannel() const;
  // The record's colours to the board or the IP camera (modes 0 and 1).
  void PushToCamera();
  // Slider `slider` (kBright .. kHue) moved to `value`.
  void Send(UINT slider, int value, BOOL endOfScroll);
  void Show(int bright, int contrast, int saturation, int hue);
  // Button kDefaultColours.
  void OnDefaults();
  // The colours the network client answered, on the sliders.
  void ShowAnswered();
  // Program mode 3: the shown camera's four colours to the starter's window
  // (WM_COPYDATA kind 2); FALSE when that window is not known.
  BOOL SendToCaller();

 private:
  CameraControls& ui_;
  preview::CameraSelection& sel_;
  preview::PreviewSources& sources_;
  const CWebcamStringFile& layouts_;
  CameraColoursHost& host_;
};

}  // namespace corvane::camera
