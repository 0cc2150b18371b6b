// The IP cameras' preview (modes 0 and 1 with the IP camera library): the
// IP camera library and the discovery library bound while the page lives,
// one channel of the library per camera that is not on the capture board,
// the ONVIF lookup of type-50 cameras' stream options, and the library's
// pictures drawn through the sink. A camera the library draws into a window
// itself (type 4) gets the preview window while it is shown.
//
// Threads: members on the page's thread; pictures and connection states on
// the library's threads.
#pragma once

#include <memory>

#include "setup/camera/preview/preview_backend.h"
#include "setup/camera/sirrahn_dll.h"
#include "setup/core/settings/camera_record.h"

class CConfigData;
class CPloverinDll;
class CPreviewWnd;
class CWnd;

namespace corvane::camera::preview {

struct CameraSelection;
class PreviewSink;

class IpCameraPreview : public PreviewBackend {
 public:
  // `owner` (the page) parents the search's splash screen and messages.
  IpCameraPreview(CWnd* owner, CameraSelection& selection, PreviewSink& sink, const CConfigData& settings);
  ~IpCameraPreview() override;

  // Binds the IP camera library and, with it, the discovery library.
  BOOL Open() override;
  // View 3: a camera the library draws itself gets the preview window; the
  // one shown before leaves it.
  void SelectCamera(int camera) override;
  // View 3 begins: every channel set up again (with the ONVIF lookup) and
  // the capture started on the shown camera.
  BOOL Start() override;
  void Stop() override;
  void Close() override;

  // The library's channels set up without capturing, when the page starts.
  void Prepare();
  // Every type-4 camera leaves the preview window but the shown one.
  void PlaceInPreview();
  // One channel per camera not on the board; with `searchOnvif` type-50
  // cameras first ask the discovery library for their stream options. 0
  // without records or without the library.
  int SetupChannels(BOOL searchOnvif);

  CPloverinDll* Library() const { return library_.get(); }
  // The library bound elsewhere (a test's), owned from now; null: none.
  void Attach(CPloverinDll* library);
  BOOL IsDiscoveryLoaded() const { return discoveryLoaded_; }
  BOOL HasError(int camera) const { return camera >= 0 && camera < 33 && errors_[camera] != 0; }

  // The library's callbacks (its threads).
  void OnImageData(int channel, const BYTE* pixels, int width, int height, int size, int format, int value,
                   int status);
  void OnDisplayData(const BYTE* record, const BYTE* pixels, int value);

 private:
  static void ImageDataProc(void* context, int channel, const BYTE* pixels, int width, int height, int size,
                            int format, int value, int status);
  static void DisplayDataProc(void* context, const BYTE* record, const BYTE* pixels, int value);
  void LookupOnvifStreams(const CAMERAEXREC& ex, char* first, char* second);
  BOOL IsSelectedIpCamera();
  BOOL IsNetworkChannel(int camera);
  // A camera the library draws itself, in use: the preview window and its
  // whole client area go to it.
  void GiveItThePreview(int camera, CPreviewWnd* preview);

  CWnd* owner_;
  CameraSelection& selection_;
  PreviewSink& sink_;
  const CConfigData& settings_;
  std::unique_ptr<CPloverinDll> library_;
  CSirrahnDll discovery_{};
  BOOL discoveryLoaded_ = FALSE;
  int errors_[33] = {};  // 1: the camera was left without a channel
};

}  // namespace corvane::camera::preview
