// The one sink of the camera page's preview pictures: whichever back end
// delivers, the picture of the shown camera is drawn into the preview
// window here, under the selection's lock; an IP camera's pictures also go
// through the motion detector while its motion test runs. What a picture
// asks of a window (colours, texts, timers, enabling) is posted to the
// page's thread as a PreviewAction, which the page hands back to the
// members marked "page's thread".
//
// Also here: the connection texts, the no-picture timer and the preview
// worker, which tells the page when pictures come and go.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/mfc.h"
#include "setup/camera/page_thread.h"
#include "setup/camera/preview/camera_selection.h"

class CMotionDetector;
class CPreviewWnd;
class CWebcamStringFile;

namespace corvane::camera::preview {

// What a back end's thread asks of the page's own thread.
enum class PreviewAction : WPARAM {
  kKillNoPictureTimer, kBackground, kNoVideo, kStatus, kMotion, kWorkerState, kColours, kSiteConnected,
};
inline constexpr UINT kPreviewActionMessage = WM_APP + 0x120;

inline constexpr UINT_PTR kNoPictureTimer = 1;
inline constexpr UINT kNoPictureMs = 3000;

class PreviewSink {
 public:
  // `owner` is the page: its window takes the posted actions and the
  // no-picture timer. The selection and the layouts outlive the sink.
  PreviewSink(CWnd* owner, CameraSelection& selection, const CWebcamStringFile& layouts);
  ~PreviewSink();
  PreviewSink(const PreviewSink&) = delete;
  PreviewSink& operator=(const PreviewSink&) = delete;

  // ---- any thread ----
  // A picture of `camera` (BGR, rows bottom-up for a positive height, top-down for a negative
  // one); `noPicture` or no data: the camera sends none.
  void Draw(int camera, BOOL noPicture, int width, int height, const BYTE* data, DWORD size, int extra);
  void Post(PreviewAction action, LPARAM value = 0);
  BOOL IsNoVideo() const { return noVideo_; }
  // The last picture's size (under the selection's lock).
  void LastSize(int* width, int* height);
  // The cells the last analysed IP picture changed, in the preview's
  // coordinates (a copy).
  std::vector<RECT> LastChangedCells();
  // The board's motion test is drawn: its pictures' motion flag is shown.
  void SetBoardMotionTest(BOOL on) { boardMotionTest_ = on; }
  BOOL IsBoardMotionTest() const { return boardMotionTest_; }

  // ---- page's thread ----
  // The preview as the callbacks see it (null while controls are remade).
  void Share(CPreviewWnd* preview);
  // The preview's client rectangle, for the detector of IP pictures.
  void TakePreviewSize(CPreviewWnd* preview);
  // The detector made on first use for the preview's window (owned).
  CMotionDetector* Detector(CPreviewWnd* preview);
  CMotionDetector* GetDetector() const { return detector_.get(); }
  void DeleteDetector();
  void SetAnalyseMotion(bool on) { analyseMotion_ = on; }
  // The connection text of `status` (1 connecting, 2 connected, 3
  // disconnected) over the shown camera's preview.
  void ShowStatus(CPreviewWnd* preview, int camera, int status);
  // The cells of a posted kMotion drawn (`showCells`) and the corner mark.
  void ShowMotion(CPreviewWnd* preview, BOOL showCells, BOOL motion);
  void ArmNoPictureTimer(int camera);
  // The no-picture timer ran out: the preview says so.
  void OnNoPictureTimer(CPreviewWnd* preview);
  void StartWorker();
  void StopWorker();
  BOOL IsWorkerRunning() const { return worker_.IsRunning(); }
  // The worker applies its next state whatever it saw before.
  void ForgetWorkerState() { workerSeenNoVideo_ = -1; }

 private:
  void AnalyseMotion(int camera, int width, int height, const BYTE* data, DWORD size);
  static unsigned WorkerProc(void* sink);
  void Worker();

  CWnd* owner_;
  CameraSelection& selection_;
  const CWebcamStringFile& layouts_;
  std::unique_ptr<CMotionDetector> detector_;
  std::atomic<BOOL> noVideo_{FALSE};
  std::atomic<BOOL> boardMotionTest_{FALSE};
  std::atomic<bool> noPictureArmed_{false};
  std::atomic<bool> analyseMotion_{false};  // an IP camera's motion test runs
  // Under the selection's lock.
  CRect previewClient_;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  std::vector<BYTE> upright_;
  std::vector<RECT> changedCells_;      // for the page's thread to draw
  std::vector<RECT> lastChangedCells_;  // kept
  std::atomic<int> workerSeenNoVideo_{-1};  // -1: unknown, the worker applies its enabling
  CPageThread worker_;
};

}  // namespace corvane::camera::preview
