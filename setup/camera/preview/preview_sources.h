// The camera page's preview sources: the sink and the four back ends, and
// the order in which they open, start, stop and close over the page's life
// and its views. Which run depends on the program mode:
//   modes 0, 1: the capture board all the time; in view 3 the IP camera
//               library and the network client of the type-14 cameras;
//   mode 2:     the network client of the remote recorder (view 3);
//   mode 3:     the recorder's stream request and, in view 3, its shared
//               memory.
//
// Threads: every member on the page's thread.
#pragma once

#include "setup/camera/preview/board_preview.h"
#include "setup/camera/preview/ip_camera_preview.h"
#include "setup/camera/preview/network_preview.h"
#include "setup/camera/preview/preview_sink.h"
#include "setup/camera/preview/shared_memory_preview.h"

namespace corvane::camera::preview {

class PreviewSources {
 public:
  PreviewSources(CWnd* owner, CameraSelection& selection, const CWebcamStringFile& layouts,
                 const CConfigData& settings);

  PreviewSink& Sink() { return sink_; }
  BoardPreview& Board() { return board_; }
  IpCameraPreview& Ip() { return ip_; }
  NetworkPreview& Network() { return network_; }
  SharedMemoryPreview& SharedMemory() { return sharedMemory_; }

  // The page has its controls: what runs from the start.
  void Begin(CPreviewWnd* preview);
  // View 3 begins: the part before the page lays out its controls again,
  // and the part after.
  void EnterView3();
  void EnterView3Laid();
  // View 3 ends (or shows another camera).
  void LeaveView3();
  // The shown camera changed (any view; under the selection's lock).
  void SelectCamera(int camera);
  // The shown camera changed in view 3, after the page filled its view.
  void ShowCamera(int camera);
  // OK or Cancel: the pictures stop (the page's worker already has).
  void StopForClose();
  // The page's window ends: every source of callbacks first, then what
  // they use.
  void End();
  // The page object ends.
  void Release();
  void OnTimer(UINT_PTR timer, CPreviewWnd* preview);

 private:
  PreviewSink sink_;
  BoardPreview board_;
  IpCameraPreview ip_;
  NetworkPreview network_;
  SharedMemoryPreview sharedMemory_;
  CWnd* owner_;
};

}  // namespace corvane::camera::preview
